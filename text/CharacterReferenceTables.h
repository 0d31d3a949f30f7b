#pragma once
// Constant tables of HTML character reference names. The lists end with an extra entry whose
// name is empty; the two packed tables have only their rows.
#include <cstddef>
#include <cstdint>

#include "core/PackedTexts.h"

// The columns of the packed tables.
enum ReferenceColumn : size_t {
    referenceName = 0,  // without '&' and ';'
    referenceText = 1,  // the named references: the replacement, code points above U+FFFF as
                        // UTF-16 surrogate pairs; the others: the code points, "U+" and five
                        // upper-case hex digits each, space-separated
};

struct XmlPredefinedEntity {
    const wchar_t *name;
    uint32_t codePoint;
};

inline constexpr size_t namedCharacterReferenceCount = 2125;
inline constexpr size_t legacyReferenceNameCount = 106;
inline constexpr size_t xmlPredefinedEntityCount = 5;
inline constexpr size_t html5OnlyReferenceCount = 1879;

// Every reference of the HTML standard that ends in ';', sorted by code units of the name.
extern const TextTableView<2> NamedCharacterReferenceTable;

// Names the HTML standard also recognises without the ';'.
extern const wchar_t *const LegacyReferenceNames[legacyReferenceNameCount + 1];

// quot, amp, apos, lt, gt.
extern const XmlPredefinedEntity XmlPredefinedEntities[xmlPredefinedEntityCount + 1];

// Names that HTML 4.01 did not define, in case-insensitive order; AMP, COPY, GT, LT, QUOT and
// REG stand twice.
extern const TextTableView<2> Html5OnlyReferenceTable;

// The entity sets of HTML 4.01 by name, in case-insensitive order with the upper-case spelling
// first: Latin-1 (with amp, gt, lt and quot; 100 names), symbols (124) and special (32).
inline constexpr size_t html4Latin1EntityCount = 100;
inline constexpr size_t html4SymbolEntityCount = 124;
inline constexpr size_t html4SpecialEntityCount = 32;
extern const wchar_t *const Html4Latin1EntityNames[html4Latin1EntityCount + 1];
extern const wchar_t *const Html4SymbolEntityNames[html4SymbolEntityCount + 1];
extern const wchar_t *const Html4SpecialEntityNames[html4SpecialEntityCount + 1];
