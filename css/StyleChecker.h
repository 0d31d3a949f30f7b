#pragma once
// The CSS checker of one run, embedded in the engine: it parses the style text of the document
// (a whole style sheet, <style> elements, style attributes) into the parsed sheet and runs the
// check pass over it. The parser and the sheet sit below the engine (css/syntax); this class
// adapts them: it turns their reports into the run's messages at their places in the document.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/QueryGrammar.h"
#include "css/syntax/StyleNesting.h"
#include "css/syntax/StyleSheetParser.h"
#include "css/values/StylePositions.h"

class InterpreterW;
class CssString;
class StrStoreEx;
class StyleObject;
class StyleSelectorSimple;
struct StyleDispatchRecord;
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
    // A text as the value of the property (or "-qor-" pseudo-property) through the property
    // dispatch (flags and answer of engine/StyleLink.h's StyleValueCheckFlag / StyleValueAnswer).
    int checkValueAsProperty(const wchar_t *property, const StrStoreEx &value, uint32_t flags);

    // The rule of the style attribute parsed last (null when none in this document).
    const StyleRule *lastAttributeRule() const { return attributeRule; }
    // Just after the last character of the CSS text parsed last; invalid when there is none.
    LocStore currentEndLocation() const;

    // ---- Accessors ----
    ValEngine *getEngine() const { return valargs; }
    InterpreterW *getInterpreter() const;
    bool isMessageLimitReached() const;
    const ParsedStyleSheet &parsedSheet() const { return sheet; }
    // "*" or a prefix an @namespace rule of the document declared.
    bool isKnownNamespacePrefix(std::wstring_view name) const { return sheet.isNamespacePrefixKnown(name); }

    // ---- Messages ----
    // Adds 1 to the rule-language counter of that name and answers the new value.
    int64_t addMsgCount(const wchar_t *key);
    int64_t addMsgCount(const StrStore &key);
    StrStore &appendSupportNote(StrStore &message, const wchar_t *feature, uint32_t options);
    StrStore &appendIfMoreInfo(StrStore &message, const wchar_t *text);
    StrStore &appendVisitLink(StrStore &message, const wchar_t *link, int force);
    StrStore &appendVisitLinks(StrStore &message, const wchar_t *link1, const wchar_t *link2, int force);

    // ---- Declaration checks ----
    // What every check of one declaration is handed: the declaration, its name (escapes decoded)
    // and value, and whether the block it stands in accepts the name (true until a check says no).
    class checkStyleDeclarationArgsClass {
    public:
        explicit checkStyleDeclarationArgsClass(StyleObject &declaration);
        StyleObject &getStyleObject() const { return declaration; }
        const StrStore &getPropertyName() const { return propertyname; }
        const std::wstring &getValueText() const { return valuetext; }
        bool isAccepted() const { return accepted; }
        void setNotValidHere() { accepted = false; }

    private:
        StyleObject &declaration;
        StrStore propertyname;
        std::wstring valuetext;
        bool accepted = true;
    };
    // The whole check of one declaration: the pseudo-element limits of its rule, the check of
    // the block it stands in, then the report of a name not accepted or of its value's problems.
    void checkStyleDeclaration(StyleObject &declaration);
    void checkPseudoElementProperty(StyleObject &declaration);
    // The per-property check of a declaration in a block of properties.
    void checkStyleProperty(checkStyleDeclarationArgsClass &args);
    void checkStylePropertyUnknown(checkStyleDeclarationArgsClass &args);
    // The unknown / not-valid-here message, which the onUnknownCSSPropertyMessage event may
    // rewrite or cancel.
    void reportInvalidProperty(checkStyleDeclarationArgsClass &args);
    // Composes the hint for a rejected name into `hint`; bit 0 of the result: the hint is the
    // whole explanation.
    uint32_t checkStyleDeclarationSyntax(StrStore &hint, checkStyleDeclarationArgsClass &args);
    void checkProprietaryValue(checkStyleDeclarationArgsClass &args);
    void reportProprietaryValue(checkStyleDeclarationArgsClass &args);
    // Hints for a value that did not match: "clear: all", "display: hidden", a table display
    // value without "table-", a colour written without '#'. The dispatch calls them.
    void checkValueHints(StyleObject &declaration);
    void checkColorValueHint(StyleObject &declaration);
    // The once-a-document notes on "display: none" and "visibility: hidden" (mobile, search
    // engines, accessibility), as their options are on.
    void checkHiddenContentNotes(StyleObject &declaration);
    // Adds the missing-semicolon question to the message when the text before its first ':' is
    // a property name (flags bit 0: in front). Answers whether it did.
    bool addMissingSemicolonHint(const StyleObject *declaration, StrStore &message, const wchar_t *text,
                                 uint32_t flags) const;
    // The name of the declaration checked last.
    const StrStore &getCurrentPropertyName() const { return propertyname; }
    bool isStandardsMode() const;
    bool isRefLinksOn() const;

    // ---- Per-property notes and vendor-prefixed names (css/StylePropertyNotes.h) ----
    // The notes of the property id (support, prefixed forms, obsolescence, advisories) that go
    // before its grammar runs (beforeGrammar) or after it, in their order, each under its condition.
    void addPropertyNotes(checkStyleDeclarationArgsClass &args, int propertyId, bool beforeGrammar);
    // The reports of a vendor-prefixed or proprietary name ("-moz-x", "-o-x", "-foo-x") and of a
    // custom property ("--x"), each kind shown a limited number of times.
    void checkVendorPrefixedProperty(checkStyleDeclarationArgsClass &args);
    // The warning for a form of a property no browser supports: `forms` (a form mask of
    // StylePropertyNotes.h) names the forms that have an effect.
    void addNoEffectNote(StyleObject &declaration, uint32_t forms, int32_t messageId);
    // A custom property declaration ("--name: value").
    void noteCustomPropertyUsed(checkStyleDeclarationArgsClass &args);

    // ---- Prefixed forms a rule lacks or that are useless (css/StyleVendorPrefixNotes.cpp) ----
    // Mode bits of the missing-form notes.
    enum VendorNoteMode : uint32_t {
        vendorNoteSvgMayApply = 0x1, // skip rules for SVG-only elements; the conditional opening
        vendorNoteConsider = 0x2,    // the "consider adding" wording
        vendorNoteAsMessage = 0x4,   // a message, not a warning
    };
    // The forms of `forms` (a StyleForm mask) that no declaration of the rule with the same
    // property id has. Every declaration looked at is marked, so that a block yields one note.
    void addVendorPrefixNote(StyleObject &declaration, uint32_t forms, int32_t messageId, const wchar_t *extra,
                             uint32_t mode);
    // The names of the list (ended by a null or empty entry) that no declaration of the rule has.
    void addMissingCounterpartNote(StyleObject &declaration, const wchar_t *const *names, int32_t messageId,
                                   const wchar_t *extra, uint32_t mode);
    // The prefixed form is obsolete or useless.
    void addUselessPrefixNote(StyleObject &declaration, int32_t messageId, const wchar_t *extra);
    // Every selector of the rule has as subject an element that the configuration defines for SVG
    // and not for HTML (false for a rule without selectors).
    bool allSelectorsTargetSvgOnly(const StyleRule &rule);
    // ---- Advisories of a few properties beside their grammar (css/StylePropertyAdvisories.cpp) ----
    // After the property's grammar: the advice of the property id, if it has any.
    void addPropertyAdvisories(checkStyleDeclarationArgsClass &args, uint32_t propertyId);
    // background and background-image: the mobile tip on url() images and the accessibility note.
    void addBackgroundImageNotes(StyleObject &declaration);

private:
    void addMissingPrefixNote(StyleObject &declaration, int32_t messageId, const wchar_t *extra,
                              const std::vector<std::wstring> &missing, uint32_t mode);
    std::unordered_map<std::wstring, bool> svgOnlyElements; // by type selector name as written
private:
    struct PropertyNoteState;
    std::shared_ptr<PropertyNoteState> propertynotes; // made on first use
public:
    // ---- Notes of the pseudo-class checks (css/StylePseudoClassNotes.cpp) ----
    // :focus and :focus-visible, and :valid, :invalid, :user-valid and :user-invalid, given what
    // the pseudo-class's argument object tells: its name, its place (the colon included) and
    // whether it stands in an @supports selector() test.
    void addFocusPseudoClassNotes(std::wstring_view name, const LocStore &where, bool inSupportsSelector);
    void addValidityPseudoClassNote(const LocStore &where, bool inSupportsSelector);
    // ---- Pseudo-classes and pseudo-elements (css/StylePseudoChecks.cpp) ----
    // One compound's pseudo names: the name being checked, its classification word and where
    // the compound's rule stands among the selector arguments.
    class checkStyleSelectorSimpleBaseArgsClass {
    public:
        explicit checkStyleSelectorSimpleBaseArgsClass(StyleSelectorSimple *part) : part(part) {}
        virtual ~checkStyleSelectorSimpleBaseArgsClass() = default;
        virtual const CssString *getNameToken() const = 0;
        // The name token's place widened by its colons.
        virtual LocStore getLocation() const = 0;
        virtual bool isPseudoElement() const = 0;
        virtual void setNameToken(const CssString *) {}

        StyleRule *getRule() const;
        // The rule or any rule it is an argument of.
        bool isInHas() const;
        bool isInNot() const;
        // The rule itself.
        bool isDirectlyInNot() const;
        bool isInIs() const;
        bool isInWhere() const;
        bool isInSupportsSelector() const;
        void clearState() { state = 0; }

        StyleSelectorSimple *part;
        uint32_t flags = 0;  // the pseudo flag word of the current name
        int state = 0;
    };
    class checkStyleSelectorSimpleP1ColonArgsClass : public checkStyleSelectorSimpleBaseArgsClass {
    public:
        using checkStyleSelectorSimpleBaseArgsClass::checkStyleSelectorSimpleBaseArgsClass;
        const CssString *getNameToken() const override { return name; }
        LocStore getLocation() const override;
        bool isPseudoElement() const override { return false; }
        void setNameToken(const CssString *token) override { name = token; }

        uint32_t exclusive = 0;  // the exclusive pseudo-classes met so far in the compound
        const CssString *name = nullptr;
    };
    class checkStyleSelectorSimpleP2ColonArgsClass : public checkStyleSelectorSimpleBaseArgsClass {
    public:
        using checkStyleSelectorSimpleBaseArgsClass::checkStyleSelectorSimpleBaseArgsClass;
        const CssString *getNameToken() const override { return name; }
        LocStore getLocation() const override;
        bool isPseudoElement() const override { return true; }
        void setNameToken(const CssString *token) override { name = token; }

        const CssString *name = nullptr;
    };
    // Every pseudo-class (pseudo-element) token of the compound, in source order.
    void checkStyleSelectorSimpleP1Colon(checkStyleSelectorSimpleP1ColonArgsClass &args);
    void checkStyleSelectorSimpleP2Colon(checkStyleSelectorSimpleP2ColonArgsClass &args);
    // A rule of its own for the selector argument of the part's pseudo token: the token's
    // characters [begin, end), origin as StyleRuleArgs. Past the value nesting limit no rule is
    // made (null) and the depth error is raised once at the token.
    StyleRule *addSelectorArgumentRule(StyleSelectorSimple &part, const CssString &token, size_t begin, size_t end,
                                       uint32_t origin);
    // The accessibility notes of :focus and :focus-visible, and of the validity pseudo-classes.
    void addFocusPseudoClassNotes(checkStyleSelectorSimpleP1ColonArgsClass &args);
    void addValidityPseudoClassNote(checkStyleSelectorSimpleP1ColonArgsClass &args);

    // ---- Function notations ----
    // The function notation of a text met outside any value (a functional pseudo-class's
    // argument, a whole notation); inSupports: it stands in an @supports selector() condition.
    // context is one of the grid grammars' contexts or null. Answers whether it was accepted.
    bool checkFunctionText(const StrStoreEx &text, const wchar_t *context, bool inSupports);
    // A declaration read inside a style() condition joins the sheet's declarations, so that the
    // check pass checks it like any other (after those already parsed).
    void addQueuedDeclaration(const StyleObject &declaration);
    // The run's counter of nested values and matcher steps, shared by every value check.
    StyleValueDepth &getValueDepth() { return valueDepth; }
    // The position grammar trees, built on first need and kept for the checker's life.
    StylePositionTrees &getPositionTrees() { return positionTrees; }

    // How often each at-rule and style rule was met in the document.
    StyleAtRuleCounts atrulecounts;

private:
    void parse(StyleParseArgs &args, const StrStoreEx &source);
    void numberDeclarations(size_t from);
    // The checks of blocks whose issues have not come: they accept every declaration.
    void checkDescriptorStandIn(checkStyleDeclarationArgsClass &args);
    void checkStylePageStandIn(checkStyleDeclarationArgsClass &args, bool marginBox);
    // The grammar of a dispatch record on the declaration, through the value runner.
    void runPropertyGrammar(checkStyleDeclarationArgsClass &args, const StyleDispatchRecord &record);
    void reportMsoProperty(checkStyleDeclarationArgsClass &args);
    void reportTabStopsProperty(checkStyleDeclarationArgsClass &args);
    void reportVarPrefixProperty(checkStyleDeclarationArgsClass &args);
    // The misspelling table's suggestion for an unknown name; none until the table comes.
    const wchar_t *suggestPropertyName(const StrStore &name);
    void runUnknownPropertyEvent(checkStyleDeclarationArgsClass &args, StrStore &text, int32_t category);

    ValEngine *valargs = nullptr;
    const void *boundResult = nullptr;
    ParsedStyleSheet sheet;
    StyleRule *attributeRule = nullptr;
    StrStore propertyname;
    StyleValueDepth valueDepth;
    StylePositionTrees positionTrees;
};

// Gives the engine its CSS checker: called once at start-up.
void installStyleChecker();
