#pragma once
// The CSS checker of one run, embedded in the engine: it parses the style text of the document
// (a whole style sheet, <style> elements, style attributes) into the parsed sheet and runs the
// check pass over it. The parser and the sheet sit below the engine (css/syntax); this class
// adapts them: it turns their reports into the run's messages at their places in the document.
#include <cstdint>
#include <memory>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/QueryGrammar.h"
#include "css/syntax/StyleSheetParser.h"

class InterpreterW;
class StrStoreEx;
class ValEngine;

class StyleChecker {
public:
    explicit StyleChecker(ValEngine *owner);
    StyleChecker(const StyleChecker &) = delete;
    StyleChecker &operator=(const StyleChecker &) = delete;
    ~StyleChecker();

    // Binds the checker to the engine's current result: a new result starts an empty sheet.
    void refreshSettings();
    // Parses and checks the job's whole document as a style sheet.
    void checkStyleSheet(uint32_t flags);
    // The check pass over the rules and declarations parsed so far.
    void checkStyleRules();
    // Parses a tag's style attribute as a block of declarations (mode: the parse flags).
    int parseStyleAttribute(const StrStoreEx &tagName, const StrStoreEx &value, uint32_t mode);
    // Parses the content of a <style> element.
    void parseStyleElement(const StrStoreEx &text, bool ampRuntime);
    // Whether the text is a media query list (mode 0 an HTML attribute, 1 an @media prelude);
    // the grammar's own messages go to the run's interpreter at the text's places.
    bool checkMediaQueryList(const StrStoreEx &text, uint32_t mode);
    // Whether the value of "sizes", "imagesizes" or "heights" is a source size list.
    bool checkSizesAttribute(const StrStoreEx &value, const SourceSizeContext &context);

    // The rule of the style attribute parsed last (null when none in this document).
    const StyleRule *lastAttributeRule() const { return attributeRule; }
    // Just after the last character of the CSS text parsed last; invalid when there is none.
    LocStore currentEndLocation() const;

    // ---- Accessors ----
    ValEngine *getEngine() const { return valargs; }
    InterpreterW *getInterpreter() const;
    bool isMessageLimitReached() const;
    const ParsedStyleSheet &parsedSheet() const { return sheet; }

    // ---- Messages ----
    // Adds 1 to the rule-language counter of that name and answers the new value.
    int64_t addMsgCount(const wchar_t *key);
    int64_t addMsgCount(const StrStore &key);
    StrStore &appendSupportNote(StrStore &message, const wchar_t *feature, uint32_t options);
    StrStore &appendIfMoreInfo(StrStore &message, const wchar_t *text);
    StrStore &appendVisitLink(StrStore &message, const wchar_t *link, int force);
    StrStore &appendVisitLinks(StrStore &message, const wchar_t *link1, const wchar_t *link2, int force);

    // How often each at-rule and style rule was met in the document.
    StyleAtRuleCounts atrulecounts;

private:
    void parse(StyleParseArgs &args, const StrStoreEx &source);

    ValEngine *valargs = nullptr;
    const void *boundResult = nullptr;
    ParsedStyleSheet sheet;
    StyleRule *attributeRule = nullptr;
};

// Gives the engine its CSS checker: called once at start-up.
void installStyleChecker();
