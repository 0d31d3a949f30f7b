#pragma once
// Constant tables of HTML character reference names. Each table ends with an extra entry whose
// name is null (the named references) or empty (the others).
#include <cstddef>
#include <cstdint>

struct NamedCharacterReference {
    const wchar_t *name;         // without '&' and ';'
    const wchar_t *replacement;  // code points above U+FFFF as UTF-16 surrogate pairs
};

struct XmlPredefinedEntity {
    const wchar_t *name;
    uint32_t codePoint;
};

struct Html5OnlyReference {
    const wchar_t *name;
    const wchar_t *codePoints;  // "U+" and five upper-case hex digits, space-separated
};

inline constexpr size_t namedCharacterReferenceCount = 2125;
inline constexpr size_t legacyReferenceNameCount = 106;
inline constexpr size_t xmlPredefinedEntityCount = 5;
inline constexpr size_t html5OnlyReferenceCount = 1879;

// Every reference of the HTML standard that ends in ';', sorted by code units of the name.
extern const NamedCharacterReference NamedCharacterReferenceTable[namedCharacterReferenceCount + 1];

// Names the HTML standard also recognises without the ';'.
extern const wchar_t *const LegacyReferenceNames[legacyReferenceNameCount + 1];

// quot, amp, apos, lt, gt.
extern const XmlPredefinedEntity XmlPredefinedEntities[xmlPredefinedEntityCount + 1];

// Names that HTML 4.01 did not define, in case-insensitive order; AMP, COPY, GT, LT, QUOT and
// REG stand twice.
extern const Html5OnlyReference Html5OnlyReferenceTable[html5OnlyReferenceCount + 1];

// The entity sets of HTML 4.01 by name, in case-insensitive order with the upper-case spelling
// first: Latin-1 (with amp, gt, lt and quot; 100 names), symbols (124) and special (32).
inline constexpr size_t html4Latin1EntityCount = 100;
inline constexpr size_t html4SymbolEntityCount = 124;
inline constexpr size_t html4SpecialEntityCount = 32;
extern const wchar_t *const Html4Latin1EntityNames[html4Latin1EntityCount + 1];
extern const wchar_t *const Html4SymbolEntityNames[html4SymbolEntityCount + 1];
extern const wchar_t *const Html4SpecialEntityNames[html4SpecialEntityCount + 1];
