#pragma once
// What the style-sheet message builders ask of a declaration (a StyleObject of the CSS value
// engine, which sits above the engine): installed by the CSS library at start-up. A builder
// given a declaration while nothing is installed fails with an Exception naming the call.
#include <cstdint>

class StrStore;
class StyleChecker;
class StyleObject;

struct StyleObjectCalls {
    // Where a value is: 0 a property or descriptor value, 1 function arguments, 2 the arguments
    // of a pseudo-class or pseudo-element.
    enum ArgumentKind : int { plainValue = 0, functionArguments = 1, pseudoArguments = 2 };
    // The syntactic context a 390 message names, when the first of these applies.
    enum Context : int {
        noContext = 0,
        layerNameList,
        supportsCondition,
        mediaQueryList,
        containerCondition,
        timelineName
    };

    // "pseudo-class", "function", "<media-query-list>" ... or the kind of value.
    const wchar_t *(*contextText)(const StyleObject *style) = nullptr;
    // "property", "descriptor", "media feature" ...
    const wchar_t *(*nodeKindText)(const StyleObject *style) = nullptr;
    int (*argumentKind)(const StyleObject *style) = nullptr;
    int (*context)(const StyleObject *style) = nullptr;
    // The value came from an HTML attribute (a style attribute or an SVG presentation attribute).
    bool (*isInHtmlAttribute)(const StyleObject *style) = nullptr;
    bool (*hasFlag0x8)(const StyleObject *style) = nullptr;
    // The number of the declaration's property in the property table, -1 for none.
    int32_t (*propertyNumber)(const StyleObject *style) = nullptr;
    // Appends a hint such as a missing semicolon to text; true when it did.
    bool (*appendValueHint)(StyleChecker *checker, StyleObject *style, StrStore &text, const wchar_t *text1,
                            int mode) = nullptr;
    // What the invalid-value report asks: the property name as written, the value text (copied into
    // out), and whether the value uses var(), env() or if() (asking may give the var() notes once).
    void (*propertyNameText)(const StyleObject *style, StrStore &out) = nullptr;
    void (*valueText)(const StyleObject *style, StrStore &out) = nullptr;
    bool (*usesVarFunction)(StyleObject *style) = nullptr;
};

void setStyleObjectCalls(const StyleObjectCalls &calls);
// Null until the CSS library is installed.
const StyleObjectCalls *styleObjectCalls();
