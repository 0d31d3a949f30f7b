#pragma once
// The rows of the CSS property database as static data: the property and descriptor table, the
// function table and an index of both by lower-case name. Written from data/css by qmcssdbgen
// at build time (StylePropertyRowsData.cpp in the build tree).
#include <cstddef>
#include <cstdint>
#include <span>

#include "css/db/StyleDatabaseTexts.h"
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
    any = 0,            // in a look-up: every kind
    anyDescriptor = 2,  // in a look-up: every descriptor kind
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
    unassigned = 27,  // no block has it; never a descriptor
    page = static_cast<uint8_t>(StyleDeclContext::page),
    property = static_cast<uint8_t>(StyleDeclContext::property),
    supports = static_cast<uint8_t>(StyleDeclContext::supports),
    viewTransition = static_cast<uint8_t>(StyleDeclContext::viewTransition),
    viewport = static_cast<uint8_t>(StyleDeclContext::viewport),
};
}

// The texts are offsets in the database's block of texts (StyleDatabaseTexts.h), 0 for none.
struct StylePropertyRowData {
    uint32_t nameAt;
    uint8_t kind;
    uint32_t flags;
    uint32_t grammarAt[2];   // the first is the one messages show
    uint32_t standardAt[2];  // the grammar's standard title
    uint32_t firstTextAt;    // the description, or the note of a row without one
    uint32_t secondTextAt;   // the note of a row that also has a description
    uint32_t syntaxAt;       // a proprietary property's value syntax

    const wchar_t *name() const { return styleDatabaseText(nameAt); }
    // Null where absent (i is 0 or 1).
    const wchar_t *grammar(size_t i) const { return styleDatabaseText(grammarAt[i]); }
    const wchar_t *standard(size_t i) const { return styleDatabaseText(standardAt[i]); }
    const wchar_t *firstText() const { return styleDatabaseText(firstTextAt); }
    const wchar_t *secondText() const { return styleDatabaseText(secondTextAt); }
    const wchar_t *syntax() const { return styleDatabaseText(syntaxAt); }
};

// A lower-case name and its rows in table order: positions in the property table followed by
// the function table (a function row's position is the property table's size plus its own).
struct StyleNameIndexEntry {
    uint32_t nameAt;
    uint16_t first;  // into styleNameIndexRows()
    uint16_t count;

    const wchar_t *name() const { return styleDatabaseText(nameAt); }
};

std::span<const StylePropertyRowData> stylePropertyTableRows();
std::span<const StylePropertyRowData> styleFunctionTableRows();
// Sorted by name (wcscmp order).
std::span<const StyleNameIndexEntry> styleNameIndex();
std::span<const uint16_t> styleNameIndexRows();

// The property numbering (css/db/StylePropertyIds.h). A name and its property id; `mozOnly`: a
// legacy name that counts only when a "-moz-" prefix was removed from it.
struct StylePropertyIdName {
    uint32_t nameAt;
    uint16_t id;
    bool mozOnly;

    const wchar_t *name() const { return styleDatabaseText(nameAt); }
};
// An id that stands for every name beginning with the prefix.
struct StylePropertyIdFamily {
    uint32_t prefixAt;
    uint16_t id;

    const wchar_t *prefix() const { return styleDatabaseText(prefixAt); }
};

// Index = property id (0 to the last); null for 0, an id without a name and a family's id.
StyleDatabaseTextList stylePropertyNamesById();
// Sorted by name (wcscmp order); the families are not in it.
std::span<const StylePropertyIdName> stylePropertyIdNames();
std::span<const StylePropertyIdFamily> stylePropertyIdFamilies();
