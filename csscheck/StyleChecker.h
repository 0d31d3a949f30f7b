#pragma once
// The CSS checker of one run, embedded in the engine: it parses the style text of the document
// (a whole style sheet, <style> elements, style attributes) into the parsed sheet and runs the
// check pass over it. The parser and the sheet sit below the engine (css/syntax); this class
// adapts them: it turns their reports into the run's messages at their places in the document.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/QueryGrammar.h"
#include "css/syntax/StyleAccessibilityOptions.h"
#include "css/syntax/StyleNesting.h"
#include "css/syntax/StyleSheetParser.h"
#include "css/values/StylePositions.h"

class InterpreterW;
class CssString;
class StrStoreEx;
class StyleGrammarRef;
class StyleObject;
class StyleSelectorSimple;
struct StyleDispatchRecord;
class SymbolValueEntry;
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
    // A counter that one check bumps at every declaration it sees: its variable is kept while
    // the store keeps its entries, so that a repeat neither names nor searches it.
    struct KeptCounter {
        std::wstring name;
        uint64_t marker = 0;  // the store's entries marker when the entry was found; none is 0
        SymbolValueEntry *entry = nullptr;
    };
    int64_t addMsgCount(KeptCounter &counter);
    // Adds delta to the counter of that name (up to a first NUL) and answers the new value. The
    // counters bumped last are kept: checks bump the same few at one declaration after another.
    int64_t addToCounter(const wchar_t *name, int64_t delta);
    // The same for a reporter of the engine's run: through the checker that checks for it, else
    // the interpreter's variable; 1 without either.
    static int64_t bumpRunCounter(ValEngine &engine, const wchar_t *name, int64_t delta);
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
        // Copied on first use only: most declarations never need the name as a string.
        const StrStore &getPropertyName() const;
        std::wstring_view getPropertyNameView() const { return nameview; }
        // The value as written when the check began, even after a check replaced the record's text.
        std::wstring_view getValueText() const { return valuetext; }
        // Copies the value text out of the record, before a check replaces the record's text.
        void keepValueText();
        bool isAccepted() const { return accepted; }
        void setNotValidHere() { accepted = false; }

    private:
        StyleObject &declaration;
        std::wstring_view nameview;
        mutable StrStore propertyname;
        mutable bool namecopied = false;
        std::wstring_view valuetext;
        std::wstring keptvalue;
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
    bool isStandardsMode() const;
    bool isRefLinksOn() const;

    // ---- Per-property notes and vendor-prefixed names (csscheck/StylePropertyNotes.h) ----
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

    // ---- Property support and status notes (csscheck/StylePropertySupportNotes.cpp) ----
    // Mode bits of addPropertySupportNote.
    enum SupportMode : uint32_t {
        supportPrefixedToo = 0x1,  // also for a vendor-prefixed name
        supportNotWidely = 0x2,    // closes "is not widely supported."; a warning
        supportUpToThree = 0x4,    // shown up to 3 times, else once
        supportLimited = 0x8,      // closes "has limited or no support."; a warning
        supportMayNotYet = 0x10,   // "may not yet be widely supported." instead of "relatively new"
    };
    // Mode bits of the status notes (deprecated, non-standard, obsolete).
    enum StatusMode : uint32_t {
        statusPlainOnly = 0x1,        // skip what is no ordinary declaration (prefixed names)
        deprecatedSupportLink = 0x2,  // deprecated: the property's support link
        deprecatedNoClosing = 0x4,    // deprecated: no closing sentence
        deprecatedWarning = 0x8,      // deprecated: a warning, not a message
        deprecatedLimited = 0x10,     // deprecated: "and may have limited or no support"
        deprecatedNoSupport = 0x20,   // deprecated: "has no known support, and should probably be removed"
        nonstandardProduction = 0x2,  // non-standard: " and should not be used on production sites"
        nonstandardCareful = 0x4,     // non-standard: " and should not be used without careful consideration"
        obsoleteNotInUse = 0x2,       // obsolete: no browser still in use supports it
        obsoleteDropped = 0x4,        // obsolete: dropped from the web standards
    };
    // The support note of the declaration's property (mode: StyleSupportMode bits). Message id 0
    // lets the property's row choose; a positive id also keys the once-a-document counter.
    void addPropertySupportNote(StyleObject &declaration, int32_t messageId, uint32_t mode);
    // "Some browsers ... this <kind>." with reference links on, else "Browser support may be limited.".
    void appendSupportWording(StrStore &text, const wchar_t *kindWord);
    // A caller-worded warning; in standards-compliant mode an error under standardsId (when
    // positive). Category 0: 16 (50 for that error). mode bit 1: up to 3 times, else once.
    void addGenericPropertyWarning(StyleObject &declaration, int32_t messageId, int32_t standardsId, int32_t category,
                                   const wchar_t *text, const wchar_t *link, uint32_t mode);
    // The overflow properties' note: it issues no message.
    void addOverflowNote(StyleObject &declaration, int32_t messageId);
    // Status notes; mode bits as the notes' StyleStatusMode names them.
    void addDeprecatedPropertyNote(StyleObject &declaration, int32_t messageId, int32_t standardsId,
                                   const wchar_t *extra, uint32_t mode);
    void addExperimentalPropertyNote(StyleObject &declaration, int32_t messageId);
    void addNonStandardPropertyNote(StyleObject &declaration, int32_t messageId, int32_t standardsId,
                                    const wchar_t *extra, uint32_t mode);
    void addObsoletePropertyNote(StyleObject &declaration, int32_t messageId, int32_t standardsId, uint32_t mode);
    // The options the value checks ask of nearly every declaration, read once while a sheet is
    // checked (a run does not change its options); null outside that.
    struct PassOptions {
        bool compatibilityNotes = false;
        bool referenceLinks = false;
        StyleAccessibilityOptions accessibility;
    };
    const PassOptions *passOptions() const { return passOptionsRead ? &*passOptionsRead : nullptr; }
    // Advice shared by property families.
    void addScrollbarColorNote(StyleObject &declaration);
    void addIeScrollbarPropertyNote(StyleObject &declaration);
    void addShapesCompatNote(StyleObject &declaration);

private:
    // Whether the declaration's rule also declares word-wrap.
    bool ruleDeclaresWordWrap(const StyleObject &declaration);

public:
    // ---- Prefixed forms a rule lacks or that are useless (csscheck/StyleVendorPrefixNotes.cpp) ----
    // Mode bits of the missing-form notes.
    enum VendorNoteMode : uint32_t {
        vendorNoteSvgMayApply = 0x1,  // skip rules for SVG-only elements; the conditional opening
        vendorNoteConsider = 0x2,     // the "consider adding" wording
        vendorNoteAsMessage = 0x4,    // a message, not a warning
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
    // ---- Advisories of a few properties beside their grammar (csscheck/StylePropertyAdvisories.cpp) ----
    // After the property's grammar: the advice of the property id, if it has any.
    void addPropertyAdvisories(checkStyleDeclarationArgsClass &args, uint32_t propertyId);
    // background and background-image: the mobile tip on url() images and the accessibility note.
    void addBackgroundImageNotes(StyleObject &declaration);

private:
    void addMissingPrefixNote(StyleObject &declaration, int32_t messageId, const wchar_t *extra,
                              const std::vector<std::wstring> &missing, uint32_t mode);
    std::unordered_map<std::wstring, bool> svgOnlyElements;  // by type selector name as written
private:
    struct PropertyNoteState;
    std::shared_ptr<PropertyNoteState> propertynotes;  // made on first use
    PropertyNoteState &propertyNoteState();

public:
    // ---- Notes of the pseudo-class checks (csscheck/StylePseudoClassNotes.cpp) ----
    // :focus and :focus-visible, and :valid, :invalid, :user-valid and :user-invalid, given what
    // the pseudo-class's argument object tells: its name, its place (the colon included) and
    // whether it stands in an @supports selector() test.
    void addFocusPseudoClassNotes(std::wstring_view name, const LocStore &where, bool inSupportsSelector);
    void addValidityPseudoClassNote(const LocStore &where, bool inSupportsSelector);
    // ---- Pseudo-classes and pseudo-elements (csscheck/StylePseudoChecks.cpp) ----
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

    // ---- Notes of pseudo names and the compound-wide checks (csscheck/StylePseudoNotes.cpp) ----
    // A pseudo-class whose outcome is known (name: without its stray characters): the notes of
    // the name, else its level note by the flag word.
    void notePseudoClassName(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view name);
    void notePseudoClassLevel(checkStyleSelectorSimpleBaseArgsClass &args);
    // The note of a pseudo-class or pseudo-element the dispatch checks by name (lower: the name
    // folded; passed: its argument was accepted).
    void notePseudoClassCheck(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view lower, bool passed);
    void notePseudoElementCheck(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view lower, bool passed);
    // :not() inside a :not() argument (before the argument is read), and an argument that made
    // a rule of more than one selector (argument: null when none was made).
    void noteNestedNot(checkStyleSelectorSimpleBaseArgsClass &args);
    void noteNotSelectorList(checkStyleSelectorSimpleBaseArgsClass &args, const StyleRule *argument);
    // A pseudo-element whose outcome is known: the two-colon note of CSS 2.1 names and the level
    // notes.
    void notePseudoElementLevel(checkStyleSelectorSimpleBaseArgsClass &args, std::wstring_view name);
    // Records the name in the compound's exclusive-pair word and reports a completed pair.
    void checkExclusivePseudoClasses(checkStyleSelectorSimpleP1ColonArgsClass &args, std::wstring_view name);
    // Repeated names among the compound's pseudo-classes (pseudo-elements for such an object),
    // reported at the current name; linear in the number of names.
    void checkDuplicatePseudos(checkStyleSelectorSimpleBaseArgsClass &args);

    // ---- Function notations ----
    // The function notation of a text met outside any value (a functional pseudo-class's
    // argument, a whole notation); inSupports: it stands in an @supports selector() condition.
    // context is one of the grid grammars' contexts or null. Answers whether it was accepted.
    bool checkFunctionText(const StrStoreEx &text, const wchar_t *context, bool inSupports);
    // A declaration read inside a style() condition joins the sheet's declarations, so that the
    // check pass checks it like any other (after those already parsed).
    void addQueuedDeclaration(const StyleObject &declaration);
    // A selector list a value grammar read (a selector() condition, an @scope boundary) as a rule
    // of the sheet, with no parent: the sheet keeps a copy of the located text, and the check
    // pass checks the rule's selectors like an argument's. Null while no document is checked.
    StyleRule *addFunctionArgumentRule(const StrStoreEx &text, uint32_t origin);
    // The run's counter of nested values and matcher steps, shared by every value check.
    StyleValueDepth &getValueDepth() { return valueDepth; }

    // ---- Name suggestions (csscheck/StyleNameSuggestions.cpp) ----
    // A known property name close to an unknown one, or a description of what was meant (it then
    // begins with a double quote); empty when none. The declaration may be null.
    void suggestPropertyName(StrStore &suggestion, StrStore name, const StyleObject *declaration);
    // A known media feature name close to an unknown one; empty when none.
    void suggestMediaFeature(StrStore &suggestion, std::wstring_view name);
    std::wstring suggestMediaFeature(std::wstring_view name);

    // ---- Links (csscheck/StyleLinks.cpp) ----
    // The url() links of a style attribute's value go to the document's links as "CSS url()",
    // each with the insecure-content note. Never throws.
    void collectStyleLinks(const StrStoreEx &text);
    // The note on an http: or ftp: URL on a page served (or presumed served) with HTTPS, up to
    // five times a document, at the place (null: none).
    static void checkInsecureLink(ValEngine &engine, std::wstring_view url, const LocStore *where);

private:
    struct NameSuggestionState;
    std::shared_ptr<NameSuggestionState> namesuggestions;  // made on first use
    // The counters of the support and obsolete notes by property id: the declarations of a
    // sheet repeat a few properties, and a counter's name stays the same from one to the next.
    enum NoteCounterKind : uint8_t { supportNoteCounter, obsoleteNoteCounter };
    struct NoteCounter {
        KeptCounter counter;
        const wchar_t *rowCounter = nullptr;  // the note row's own name, else null
        std::wstring written;                 // the property name as written that the name holds
        int32_t id = 0;
        bool named = false;
    };
    std::vector<NoteCounter> notecounters[2];
    // Bumped by every custom property of a sheet.
    KeptCounter customPropertyCounter{L"csscustompropertyused_msgcount"};
    // Bumped by every block with a background colour and no colour, and by every one with the
    // reverse.
    KeptCounter backgroundNoColorCounter{L"stylebackgroundcolornocolor_msgcount"};
    KeptCounter colorNoBackgroundCounter{L"stylecolornobackgroundcolor_msgcount"};
    KeptCounter recentcounters[8];
    size_t nextrecent = 0;
    int64_t addToKept(KeptCounter &counter, int64_t delta);
    KeptCounter &noteCounter(NoteCounterKind kind, uint32_t propertyId, const wchar_t *rowCounter,
                             std::wstring_view written, int32_t id);
    NameSuggestionState &suggestionState();

public:
    // How often each at-rule and style rule was met in the document.
    StyleAtRuleCounts atrulecounts;

    // ---- Descriptors, @page and whole blocks (csscheck/StyleDescriptorChecks.cpp,
    // csscheck/StylePageChecks.cpp, csscheck/StyleBlockChecks.cpp) ----
    // A declaration of a descriptor at-rule's block (its context picks the at-rule's table).
    void checkDescriptor(checkStyleDeclarationArgsClass &args);
    // A declaration in @page (marginBox false) or in one of its margin boxes.
    void checkStylePageProperty(checkStyleDeclarationArgsClass &args, bool marginBox);
    // The selector of an @page rule, and one of an @keyframes block.
    void checkPageSelector(StyleSelectorSimple &part);
    void checkKeyframeSelector(StyleSelectorSimple &part);
    // The checks of one rule's block as a whole: colour pairs and contrast, shorthands beside
    // their longhands, duplicate names, the descriptors an at-rule requires.
    void checkStyleRuleBlock(StyleRule &rule);

private:
    void checkFontFaceDescriptor(checkStyleDeclarationArgsClass &args);
    // The grammar on the declaration through the value runner (options: StyleRunOption).
    void runDescriptorGrammar(checkStyleDeclarationArgsClass &args, StyleGrammarRef grammar, int options);

public:
private:
    void parse(StyleParseArgs &args, const StrStoreEx &source);
    // The grammar of a dispatch record on the declaration, through the value runner (options
    // added to the record's, as the runner's StyleRunOption).
    void runPropertyGrammar(checkStyleDeclarationArgsClass &args, const StyleDispatchRecord &record, int options = 0);
    void reportMsoProperty(checkStyleDeclarationArgsClass &args);
    void reportTabStopsProperty(checkStyleDeclarationArgsClass &args);
    void reportVarPrefixProperty(checkStyleDeclarationArgsClass &args);
    void runUnknownPropertyEvent(checkStyleDeclarationArgsClass &args, StrStore &text, int32_t category);

    ValEngine *valargs = nullptr;
    const void *boundResult = nullptr;
    ParsedStyleSheet sheet;
    StyleRule *attributeRule = nullptr;
    StyleValueDepth valueDepth;
    std::optional<PassOptions> passOptionsRead;
};

// Gives the engine its CSS checker: called once at start-up.
void installStyleChecker();
