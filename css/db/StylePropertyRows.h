#pragma once
// The rows of the CSS property database as static data: the property and descriptor table, the
// function table and an index of both by lower-case name. Written from data/css by qmcssdbgen
// at build time (StylePropertyRowsData.cpp in the build tree).
#include <cstdint>
#include <span>

#include "vocab/StyleContexts.h"

// The record flag word.
namespace StylePropertyFlag {
enum : uint32_t {
    shorthand = 0x1,
    experimental = 0x2,
    obsolete = 0x4,
    proprietary = 0x10,
    described = 0x80,  // the first text is a description, not a note
    function = 0x400,
    avoid = 0x1000,
    pseudoElementFunction = 0x10000,  // set with function
    pseudoClassFunction = 0x20000,    // set with function
};
}

// The context ids a record's kind uses: the block in which its name is valid (the numbers are
// those of StyleDeclContext); 0, 2 and 27 only mean something to a look-up.
namespace StyleRecordKind {
enum : uint8_t {
    any = 0,                // in a look-up: every kind
    anyDescriptor = 2,      // in a look-up: every descriptor kind
    // a property, and most functions
    styleRule = static_cast<uint8_t>(StyleDeclContext::styleRule),
    colorProfile = static_cast<uint8_t>(StyleDeclContext::colorProfile),
    container = static_cast<uint8_t>(StyleDeclContext::container),
    counterStyle = static_cast<uint8_t>(StyleDeclContext::counterStyle),
    fontFeatureValues = static_cast<uint8_t>(StyleDeclContext::fontFeatureValues),
    fontFace = static_cast<uint8_t>(StyleDeclContext::fontFace),
    fontPaletteValues = static_cast<uint8_t>(StyleDeclContext::fontPaletteValues),
    function = static_cast<uint8_t>(StyleDeclContext::function),
    media = static_cast<uint8_t>(StyleDeclContext::media),
    unassigned = 27,        // no block has it; never a descriptor
    page = static_cast<uint8_t>(StyleDeclContext::page),
    property = static_cast<uint8_t>(StyleDeclContext::property),
    supports = static_cast<uint8_t>(StyleDeclContext::supports),
    viewTransition = static_cast<uint8_t>(StyleDeclContext::viewTransition),
    viewport = static_cast<uint8_t>(StyleDeclContext::viewport),
};
}

struct StylePropertyRowData {
    const wchar_t *name;
    uint8_t kind;
    uint32_t flags;
    const wchar_t *grammar[2];  // null where absent; the first is the one messages show
    const wchar_t *standard[2];     // the grammar's standard title, or null
    const wchar_t *firstText;   // the description, or the note of a row without one
    const wchar_t *secondText;  // the note of a row that also has a description
    const wchar_t *syntax;      // a proprietary property's value syntax
};

// A lower-case name and its rows in table order: positions in the property table followed by
// the function table (a function row's position is the property table's size plus its own).
struct StyleNameIndexEntry {
    const wchar_t *name;
    uint16_t first;  // into styleNameIndexRows()
    uint16_t count;
};

std::span<const StylePropertyRowData> stylePropertyTableRows();
std::span<const StylePropertyRowData> styleFunctionTableRows();
// Sorted by name (wcscmp order).
std::span<const StyleNameIndexEntry> styleNameIndex();
std::span<const uint16_t> styleNameIndexRows();

// The property numbering (css/db/StylePropertyIds.h). A name and its property id; `mozOnly`: a
// legacy name that counts only when a "-moz-" prefix was removed from it.
struct StylePropertyIdName {
    const wchar_t *name;
    uint16_t id;
    bool mozOnly;
};
// An id that stands for every name beginning with the prefix.
struct StylePropertyIdFamily {
    const wchar_t *prefix;
    uint16_t id;
};

// Index = property id (0 to the last); null for 0, an id without a name and a family's id.
std::span<const wchar_t *const> stylePropertyNamesById();
// Sorted by name (wcscmp order); the families are not in it.
std::span<const StylePropertyIdName> stylePropertyIdNames();
std::span<const StylePropertyIdFamily> stylePropertyIdFamilies();
