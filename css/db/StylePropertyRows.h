#pragma once
// The rows of the CSS property database as static data: the property and descriptor table, the
// function table and an index of both by lower-case name. Written from data/css by qmcssdbgen
// at build time (StylePropertyRowsData.cpp in the build tree).
#include <cstdint>
#include <span>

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

// The context ids a record's kind uses: the block in which its name is valid.
namespace StyleRecordKind {
enum : uint8_t {
    any = 0,                // in a look-up: every kind
    anyDescriptor = 2,      // in a look-up: every descriptor kind
    styleRule = 1,          // a property, and most functions
    colorProfile = 5,
    container = 6,
    counterStyle = 7,
    fontFeatureValues = 9,
    fontFace = 19,
    fontPaletteValues = 20,
    function = 21,
    media = 25,
    unassigned = 27,        // no block has it; never a descriptor
    page = 28,
    property = 48,
    supports = 53,
    viewTransition = 54,
    viewport = 55,
};
}

struct StylePropertyRowData {
    const wchar_t *name;
    uint8_t kind;
    uint32_t flags;
    const wchar_t *grammar[2];  // null where absent; the first is the one messages show
    const wchar_t *spec[2];     // the grammar's specification name, or null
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
