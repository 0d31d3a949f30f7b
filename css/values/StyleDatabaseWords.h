#pragma once
// The property database's records as the explanatory part of CSS messages: what a value can be,
// what a property or function does, its status, why a descriptor is dropped, and whether a
// two-dimensional transform function was meant in its three-dimensional form. Each call only
// builds text; the caller raises the message. The sentences are rows of
// data/messages/css-value-words.msgsrc, worded through the declaration's reporter; the records'
// own texts (grammars, descriptions, notes) come from css/db.
#include <cstdint>

#include "core/StrStore.h"
#include "css/db/StylePropertyStore.h"

class StyleObject;
class StyleGrammarRef;

// The option bits of getStyleInvalidValueText.
namespace StyleWordsOption {
enum : uint32_t {
    endSpace = 0x1,           // end a non-empty text with one space
    full = 0x2,               // the value syntax, the record's texts and the context note (and statusNote)
    description = 0x4,        // the record's first text instead of the full text
    appended = 0x8,           // the text follows other text: separators apply even to an empty text
    missingOrInvalid = 0x10,  // the opening sentences of the invalid-value form, then as full
    noOpening = 0x20,         // for checkStyleFunctionSyntax: no "The ...() syntax is invalid."
    noRecordTexts = 0x40,     // with full: leave out the record's first and second text
    noValueHint = 0x80,
    statusNote = 0x100,  // the obsolete or experimental note
};
}

// Fills `text` (cleared first) with the database's words on the declaration's value. Function
// arguments are handed to checkStyleFunctionSyntax.
StrStore &getStyleInvalidValueText(StylePropertyStore &database, StrStore &text, StyleObject &declaration,
                                   uint32_t options);

// For function arguments (the declaration's name is the function's): "The name() syntax is
// invalid." (unless noOpening), then the three-dimensional question for matrix(), rotate(),
// scale() and translate(), else the function record's syntax and its note. Never the record's
// description. `text` is cleared first.
StrStore &checkStyleFunctionSyntax(StylePropertyStore &database, StrStore &text, StyleObject &declaration,
                                   uint32_t options);

// Runs the three-dimensional function's argument grammar quietly on the arguments from their
// start (the cursor is put back afterwards); when it accepts them, appends "Should this function
// be name() instead?" and answers true.
bool suggestStyle3dFunction(StyleObject &declaration, StrStore &text, StyleGrammarRef grammar, const wchar_t *name3d);

// The @property syntax link, the @viewport dropping note or the @-ms-viewport page.
StrStore &appendStyleContextNote(StrStore &text, StyleObject &declaration);

// "Note that this <kind> is obsolete." or "... is experimental." as a word, as the record is.
void appendStyleStatusNote(StrStore &text, const StyleObject &declaration, const StylePropertyClass &record);

// "experimental shorthand ", "experimental ", "shorthand " or null, for the record of the
// declaration's unprefixed name in its block.
const wchar_t *getStyleShorthandWording(StylePropertyStore &database, const StyleObject &declaration);

// The record of the declaration (css/values/StyleDeclarationLookup.h), or null.
const StylePropertyClass *findStyleRecordOf(StylePropertyStore &database, const StyleObject &declaration);
