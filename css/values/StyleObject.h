#pragma once
// The record of one declaration as the value checks see it, and at the same time the cursor over
// its value tokens that every value grammar walks. The parser fills in name, value, flags,
// context and rule (css/syntax/ParsedStyleSheet.h); the same record serves, with other flag
// bits, for values that do not come from a style sheet: attribute values, media features,
// conditions, preludes, keyframe selectors and the arguments of a function notation.
//
// A token is a span of the value text (offset, length, kind, marks): its characters and places
// stay in the text; owned copies are made only on demand. The token list is made on the first
// cursor operation by the style sheet's token scanner (css/syntax/StyleScanner.h) in its value
// mode, and released with releaseTokens() when the check ends. A quoted token spans its quotes.
//
// Grammar primitives follow one pattern: save = getPos(); try the parts, each moving the cursor;
// on success accept() (the text's read position follows the cursor), on failure
// restorePos(save). Probes run under a StyleObjectQuietGuard, so that a failed try says nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/CheckMessage.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleTokenizer.h"

class StylePropertyStore;

class StyleObject;
class StyleValueReporter;
class StyleListMatcher;
class StyleRunnerHost;
class StyleValueDepth;
struct StyleValueRange;

// flagsA: the declaration's flag word (StyleDeclaration::flags), shared with the parser, whose
// bits keep their names from css/syntax/ParsedStyleSheet.h.
namespace StyleFlagA {
enum : uint32_t {
    important = declImportant,
    valid = 0x2,  // the value was accepted
    nameHack = declNameHack,
    proprietaryValue = 0x1000,   // the value is or holds a proprietary value (a vendor-prefixed one)
    absoluteUnit = 0x2000,       // the value uses cm, mm, in, pt, pc or px
    vendorNotesGiven = 0x10000,  // the vendor-prefix notes were given for this declaration
    varUsed = 0x20000,           // var(), env() or if() used: failures are not errors
    valueHack = declValueHack,
    transitionNone = 0x200000,  // a transition item used the keyword none
    attributeValue = 0x400000,  // the value came from an HTML or SVG attribute
    functionArgs = 0x800000,    // the arguments of a function notation, pseudo-class or pseudo-element
    pseudoElementArgs = 0x20800000,
    pseudoClassArgs = 0x40800000,
    pseudoElementBit = 0x20000000,
    pseudoClassBit = 0x40000000,
    lengthTried = 0x1000000,          // a <length> was tried: the invalid-value text asks for a unit
    keywordSuggested = 0x2000000,     // a keyword suggestion was attached
    customPropertyValue = 0x4000000,  // the value of a custom property declaration
    supportsCondition = 0x8000000,    // an @supports condition
    mediaQueryList = 0x10000000,      // a <media-query-list>
};
}  // namespace StyleFlagA

// flagsB: the value engine's own flag word.
namespace StyleFlagB {
enum : uint32_t {
    overflowMarker1 = 0x1,  // once-per-declaration markers of the overflow grammars
    overflowMarker2 = 0x2,
    quiet = 0x4,               // no message may be given
    missingComma = 0x8,        // a comma list stopped where one more item followed without a comma
    timeUnitHintGiven = 0x10,  // once-per-declaration markers of three advisories
    varNoteGiven = 0x20,
    envNoteGiven = 0x100,
    argumentRunnerState = 0x400,  // state of the function-argument runner
    hasOuter = 0x800,             // outer is set
    mediaFeature = 0x1000,
    layerNameList = 0x2000,
    timelineName = 0x4000,
    argumentFailed = 0x8000,  // set along the outer chain when a function argument failed
    callerReports = 0x10000,  // the caller reports invalid values itself
    containerCondition = 0x20000,
    backgroundMarker = 0x40000,
    attributeTokens = 0x80000,     // tokenise as an attribute value
    fromSyntaxBuiltin = 0x100000,  // the value comes from the rule language's attribute-syntax built-in
    viewportUnit = 0x200000,       // a viewport-percentage unit was used (set along the outer chain)
    hasContextText = 0x400000,
    channelKeywords = 0x1F800000,  // 0x800000 to 0x10000000: relative-colour channel keywords
    preludeValue = 0x20000000,     // an @function or @property prelude value
    keyframeSelector = 0x40000000,
};
}  // namespace StyleFlagB

// One value token: a span of the value text.
struct StyleValueToken {
    enum : uint8_t {
        quoted = 0x1,
        numberNoted = 0x2,  // the notes on the writing of its number were given
        typeHinted = 0x4,   // the hint on the type it should have was given
    };
    uint32_t offset = 0;  // in the value text
    uint32_t length = 0;
    StyleTokenKind kind = StyleTokenKind::delim;
    uint8_t status = 0;     // cached answers of the token tests
    uint8_t valueType = 0;  // the value-type code of the type it matched (StyleValueTypes.h)
    // The type the value needed where a math function stood (StyleCalcEngine.h); 0 none.
    uint8_t expectedType = 0;
    // Bit-fields share one word so that the token stays 16 bytes.
    uint32_t marks : 4 = 0;
    // A function token's record of its checks (StyleFunctionState in StyleFunctionObject.h).
    uint32_t functionState : 28 = 0;
};
static_assert(sizeof(StyleValueToken) == 16, "a value token is a 16-byte span");
// The kind of an unquoted value token from its text.
StyleTokenKind styleValueTokenKind(std::wstring_view text);

// A deferred value note: reported by the declaration check after the grammar ran.
struct StylePendingNote {
    int32_t number = 0;
    int64_t integer = 0;
    int64_t token = -1;  // the value token a grammar's try left it on (-1: none)
    StrStore text;
    LocStore where;
};

// A grammar run on the object's cursor; a light reference to any callable bool(StyleObject &).
class StyleGrammarRef {
public:
    StyleGrammarRef() = default;
    template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, StyleGrammarRef> &&
             !std::is_convertible_v<F, bool (*)(StyleObject &)>)
        StyleGrammarRef(F &&callable)  // built from lambdas and functions alike
        : object(const_cast<void *>(static_cast<const void *>(&callable))),
          call([](void *o, StyleObject &style) { return (*static_cast<std::remove_reference_t<F> *>(o))(style); })
    {}
    StyleGrammarRef(bool (*function)(StyleObject &))
        : object(reinterpret_cast<void *>(function)),
          call([](void *o, StyleObject &style) { return reinterpret_cast<bool (*)(StyleObject &)>(o)(style); })
    {}
    explicit operator bool() const { return call != nullptr; }
    bool operator()(StyleObject &style) const { return call(object, style); }

private:
    void *object = nullptr;
    bool (*call)(void *, StyleObject &) = nullptr;
};

class StyleObject : public StyleDeclaration {
public:
    StyleObject();
    explicit StyleObject(StyleValueReporter *reporter);
    ~StyleObject() override;

    // The parsed sheet's maker of declaration records.
    static const StyleDeclarationMaker make;

    // ---- Names and texts ----
    // Recomputes the vendor-prefix kind, the unprefixed name and the property id from the
    // property name (css/db/StylePropertyNames.h); returns the id. A name without a prefix
    // leaves an earlier unprefixed name in place.
    uint32_t updatePropertyId();
    uint32_t getPropertyId() const { return propertyid; }
    bool isPropertyId(uint32_t id) const { return propertyid == id; }
    bool isPropertyIdEither(uint32_t id1, uint32_t id2) const { return propertyid == id1 || propertyid == id2; }
    bool hasPropertyId() const { return propertyid != 0; }
    uint8_t getVendorPrefixKind() const { return prefixkind; }
    // The name after a removed vendor prefix; null when none was removed.
    const StrStore *getUnprefixedName() const;

    // A record outside a sheet: the name and the value keep the places of their characters.
    // Setting the name also computes the property id.
    void setPropertyNameSpan(const StrStoreEx &name);
    // The part [start, end) of a located text as the name (clamped to the text).
    void setPropertyName(const StrStoreEx &text, size_t start, size_t end);
    // A plain name without places; null is the empty name.
    void setPropertyNameText(const wchar_t *text);
    void setValue(const StrStoreEx &value);
    // [start, end) of the text.
    void setValueSpan(const StrStoreEx &text, int64_t start, int64_t end);
    // The same without a copy, for a short-lived record: the text must outlive it. No name.
    void viewValueSpan(const StrStoreEx &text, int64_t start, int64_t end);
    void setAttributeValueText(const StrStoreEx &value)
    {
        setValue(value);
        setAttributeValue();
    }
    void setMediaFeature(const StrStoreEx &name, const StrStoreEx &value);

    std::wstring_view getValueText() const { return valueText(); }
    // The value as a located copy.
    CssString getTextLoc() const { return valueString(); }
    // The name as written.
    std::wstring_view asPropertyName() const { return nameText(); }
    // The name to show and compare: escapes decoded.
    std::wstring_view getPropertyNameText() const;
    const StrStore &getLowerPropertyName() const;

    StyleValueReporter *getValArgs() const { return state ? state->reporter : nullptr; }
    void setReporter(StyleValueReporter *to);

    // ---- Vendor prefixes and contexts ----
    bool hasValueKind() const { return prefixkind != 0; }
    bool isValueKind4() const { return prefixkind == 4; }  // -moz-
    bool isValueKind5() const { return prefixkind == 5; }  // -ms-
    bool isValueKind8() const { return prefixkind == 8; }  // -webkit-
    // The kind as the one-bit mask of the vendor-prefix vocabulary (0 for other names).
    uint32_t getPrefixBit() const;
    uint8_t getAuxByte() const { return atRulePrefixKind; }
    // "@", the enclosing at-rule's vendor prefix and the effective context's at-rule name
    // ("@-webkit-keyframes"); empty for a context without a name.
    StrStore &getContextAtRuleName(StrStore &out) const;

    void setContextId(StyleDeclContext id) { context = id; }
    void setInnerContextId(StyleDeclContext id) { secondContext = id; }
    void setContextPrefixKind(uint8_t kind) { atRulePrefixKind = kind; }
    uint8_t getContextId() const { return static_cast<uint8_t>(context); }
    StyleDeclContext effectiveContext() const
    {
        return secondContext != StyleDeclContext::none ? secondContext : context;
    }
    uint8_t getEffectiveContextId() const
    {
        return secondContext != StyleDeclContext::none ? static_cast<uint8_t>(secondContext) : getContextId();
    }
    bool isContextId(uint8_t id) const { return getContextId() == id; }
    bool isEffectiveContextId(uint8_t id) const { return getEffectiveContextId() == id; }
    bool isInAtRule() const { return getContextId() > 1; }
    bool isDescriptorContext() const;
    bool isFeatureValuesBlock() const { return getContextId() >= 11 && getContextId() <= 17; }
    bool isFontFaceContext() const { return getContextId() == 19; }
    bool isMediaContext() const { return getContextId() == 25; }
    bool isPropertyContext() const { return getContextId() == 48; }
    bool isViewportContext() const { return getContextId() == 55; }
    bool isPageContext() const { return getContextId() == 28 || (getContextId() >= 30 && getContextId() <= 45); }

    // ---- Kinds ----
    bool isAttributeValue() const { return (flags & StyleFlagA::attributeValue) != 0; }
    bool isFunctionArgs() const { return (flags & StyleFlagA::functionArgs) != 0; }
    bool isPseudoClassArgs() const { return (flags & StyleFlagA::pseudoClassArgs) == StyleFlagA::pseudoClassArgs; }
    bool isPseudoElementArgs() const
    {
        return (flags & StyleFlagA::pseudoElementArgs) == StyleFlagA::pseudoElementArgs;
    }
    bool isSupportsCondition() const { return (flags & StyleFlagA::supportsCondition) != 0; }
    bool isMediaQueryList() const { return (flags & StyleFlagA::mediaQueryList) != 0; }
    bool isContainerCondition() const { return (flagsB & StyleFlagB::containerCondition) != 0; }
    bool isPreludeValue() const { return (flagsB & StyleFlagB::preludeValue) != 0; }
    bool isKeyframeSelector() const { return (flagsB & StyleFlagB::keyframeSelector) != 0; }
    bool isMediaFeature() const { return (flagsB & StyleFlagB::mediaFeature) != 0; }
    bool isLayerNameList() const { return (flagsB & StyleFlagB::layerNameList) != 0; }
    bool isTimelineName() const { return (flagsB & StyleFlagB::timelineName) != 0; }
    bool isPlainDeclaration() const { return !isFunctionArgs() && !isAttributeValue(); }
    // Function arguments whose name equals the text exactly.
    bool isFunctionNamed(std::wstring_view name) const;
    // This or any outer object.
    bool inFunctionNamed(std::wstring_view name) const;
    bool inCalcSize() const { return inFunctionNamed(L"calc-size"); }
    bool isOuterCalcSize() const { return hasOuter() && state->outer->isFunctionNamed(L"calc-size"); }
    bool inContainerCondition() const;
    bool inMediaQueryList() const;
    // This or any outer object holds a value from an HTML attribute.
    bool inAttributeValue() const;

    // ---- Outer chain ----
    bool hasOuter() const { return (flagsB & StyleFlagB::hasOuter) != 0 && state && state->outer != nullptr; }
    StyleObject *getOuter() const { return hasOuter() ? state->outer : nullptr; }
    // The type a math function in the token being checked must compute (a value-type code, 0
    // not known): the value-type checker's wanted types as one, for the hints on its operands.
    uint8_t getMathResultType() const { return state ? state->mathResultType : 0; }
    void setMathResultType(uint8_t code)
    {
        if (state)
            state->mathResultType = code;
    }
    void setOuter(StyleObject *to);
    StyleObject *getOutermost();

    // ---- Flags ----
    uint32_t getFlagsA() const { return flags; }
    uint32_t getFlagsB() const { return flagsB; }
    void setFlagsA(uint32_t bits) { flags |= bits; }
    void clearFlagsA(uint32_t bits) { flags &= ~bits; }
    void setFlagsB(uint32_t bits) { flagsB |= bits; }
    void clearFlagsB(uint32_t bits) { flagsB &= ~bits; }
    bool isValid() const { return (flags & StyleFlagA::valid) != 0; }
    void setValid() { flags |= StyleFlagA::valid; }
    void clearValid() { flags &= ~StyleFlagA::valid; }
    bool isVarUsed() const { return (flags & StyleFlagA::varUsed) != 0; }
    void setVarUsed() { flags |= StyleFlagA::varUsed; }
    bool isImportant() const { return (flags & StyleFlagA::important) != 0; }
    void setFlag0x1000() { flags |= StyleFlagA::proprietaryValue; }
    bool isProprietaryValue() const { return (flags & StyleFlagA::proprietaryValue) != 0; }
    bool isPlainValue() const { return (flags & (StyleFlagA::nameHack | StyleFlagA::proprietaryValue)) == 0; }
    void setAbsoluteUnit() { flags |= StyleFlagA::absoluteUnit; }
    bool usesAbsoluteUnit() const { return (flags & StyleFlagA::absoluteUnit) != 0; }
    void setCustomPropertyValue() { flags |= StyleFlagA::customPropertyValue; }
    bool isCustomPropertyValue() const { return (flags & StyleFlagA::customPropertyValue) != 0; }
    void setAttributeValue() { flags |= StyleFlagA::attributeValue; }
    void setFunctionArgs() { flags |= StyleFlagA::functionArgs; }
    void setLengthTried() { flags |= StyleFlagA::lengthTried; }
    bool isLengthTried() const { return (flags & StyleFlagA::lengthTried) != 0; }
    bool isCallerReporting() const { return (flagsB & StyleFlagB::callerReports) != 0; }
    void setCallerReporting() { flagsB |= StyleFlagB::callerReports; }
    bool hasMissingComma() const { return (flagsB & StyleFlagB::missingComma) != 0; }
    void setFromSyntaxBuiltin() { flagsB |= StyleFlagB::fromSyntaxBuiltin; }
    bool isFromSyntaxBuiltin() const { return (flagsB & StyleFlagB::fromSyntaxBuiltin) != 0; }
    // Also along the whole outer chain.
    void setViewportUnit();
    bool usesViewportUnit() const { return (flagsB & StyleFlagB::viewportUnit) != 0; }
    // Words naming the syntactic context in messages; not owned.
    void setContextText(const wchar_t *text);
    const wchar_t *getContextTextSet() const;

    // ---- Quiet mode ----
    bool isQuiet() const { return (flagsB & StyleFlagB::quiet) != 0; }
    bool isReporting() const { return !isQuiet(); }
    void setQuiet(bool on)
    {
        if (on)
            flagsB |= StyleFlagB::quiet;
        else
            flagsB &= ~StyleFlagB::quiet;
    }
    void makeQuiet() { setQuiet(true); }

    // ---- Once per declaration, deferred notes ----
    void addIssuedMessage(int32_t number);
    bool hasIssuedMessage(int32_t number) const;
    // Options: 0 append; 1 clear the list first; 2 and 4: replace the list, except that 325
    // and 366 are not added beside a 333 already there.
    int addPendingNote(int32_t number, const StrStoreEx *text, int64_t integer, int options);
    size_t pendingNoteCount() const;
    // A grammar's try on a value token: the first try that decides a token leaves its note, so
    // a note is added only while none is pending. A commit past the token (a later try took
    // it) drops the note.
    void addTryNote(int32_t number, const StrStoreEx *text, uint64_t tokenIndex);
    // -1 when there is no such note.
    int32_t pendingNoteNumber(size_t index) const;
    const StylePendingNote *pendingNoteAt(size_t index) const;

    // ---- Words of messages ----
    // "descriptor", "declaration", "media feature", "size feature", "" or "property".
    const wchar_t *getNodeKindText() const;
    // "descriptors" or "properties".
    const wchar_t *getNodeKindPlural() const;
    // "descriptor value", "declaration value", "media feature value", "attribute value",
    // "value", "keyframe selector" or "property value".
    const wchar_t *getValueKindText() const;
    // "pseudo-class", "pseudo-element", "function", a syntactic context, the context text set,
    // else the value-kind word.
    const wchar_t *getContextText() const;
    // Message flags: 3, or 1 for an attribute value.
    int getMessageFlags() const { return isAttributeValue() ? 1 : 3; }
    // The category of list and separator messages.
    enum class ListCategory { general, svg, none };
    ListCategory getListCategory() const;
    // The property name when it has places, else the value text.
    LocStore getLocation() const;
    LocStore getValueLocation() const;

    // ---- Token cursor ----
    // Scans the value text into the token list (emptying it first); the cursor goes to 0.
    void tokenize();
    bool isTokenized() const { return tokenized; }
    // The token list, made on first use.
    const std::vector<StyleValueToken> &getTokens();
    // Frees the token list; the next cursor operation makes it again.
    void releaseTokens();
    // Once a declaration's check is over: frees the token list and the name caches, so that a
    // sheet's records keep only what later questions read (texts, flags, property id, notes).
    void releaseCheckState();
    uint64_t tokenCount()
    {
        ensureTokens();
        return state->tokens.size();
    }
    uint64_t getPos() const { return tokenpos; }
    void setPos(uint64_t pos) { tokenpos = static_cast<uint32_t>(pos); }
    int64_t tokensLeft();
    const StyleValueToken *nextToken();
    const StyleValueToken *peekToken();
    const StyleValueToken *lastToken();
    const StyleValueToken *tokenBeforeLast();
    const StyleValueToken *tokenAt(uint64_t index)
    {
        ensureTokens();
        const std::vector<StyleValueToken> &tokens = state->tokens;
        return index < tokens.size() ? &tokens[index] : nullptr;
    }
    const StyleValueToken *firstToken() { return tokenAt(0); }
    const StyleValueToken *finalToken();
    // The token after the given one; the first token when the given one is none or not ours;
    // none after the last. Throws when there is no token list.
    const StyleValueToken *getValueToken(const StyleValueToken *token) const;
    bool ungetToken();
    void ungetTwoTokens();
    void ungetTokens(uint64_t count);
    void skipToken();
    bool atEnd();
    bool hasMore() { return !atEnd(); }
    // Takes the next token when it is an unquoted ",".
    bool acceptComma();
    void moveToEnd();
    void setPosIfValid(uint64_t pos);
    void consumeAll();

    // Commit and roll back.
    bool reject() const { return false; }
    bool restorePos(uint64_t saved)
    {
        tokenpos = static_cast<uint32_t>(saved);
        return false;
    }
    bool accept()
    {
        syncTextPos();
        return true;
    }
    bool acceptAt(uint64_t pos)
    {
        tokenpos = static_cast<uint32_t>(pos);
        return accept();
    }
    bool acceptOrRestore(bool ok, uint64_t saved) { return ok ? accept() : restorePos(saved); }
    bool acceptIf(bool ok)
    {
        if (ok)
            syncTextPos();
        return ok;
    }
    // The value text's read position follows the cursor: the start of the token at the cursor,
    // the end of the text past the last token, 0 without tokens. Grammars commit far more often
    // than anyone reads the position: a commit notes the cursor, the read works out the place.
    void syncTextPos()
    {
        if (state) {
            state->texttoken = tokenpos;
            if (state->tryNoteToken < tokenpos)
                dropTryNote();
        } else if (tokenpos > 0)
            setTextPosToEnd();
    }
    uint64_t getTextPos() const;

    // ---- Tokens ----
    // Inline, as are tokenAt() and isDelimiter(): the grammars ask them of nearly every token.
    std::wstring_view tokenText(const StyleValueToken &token) const
    {
        return valueText().substr(token.offset, token.length);
    }
    bool isQuoted(const StyleValueToken &token) const { return (token.marks & StyleValueToken::quoted) != 0; }
    // One unquoted character.
    bool isDelimiter(const StyleValueToken &token, wchar_t c) const
    {
        return !isQuoted(token) && token.length == 1 && valueText()[token.offset] == c;
    }
    // The keyword, ignoring ASCII case; a quoted token is never a keyword.
    bool isKeyword(const StyleValueToken &token, std::wstring_view keyword) const;
    bool isFunctionToken(const StyleValueToken &token) const { return token.kind == StyleTokenKind::function; }
    // The function's name (before "("), empty for other tokens.
    std::wstring_view functionName(const StyleValueToken &token) const;
    // The index of the token in the list.
    uint64_t tokenIndex(const StyleValueToken &token) const;
    LocStore tokenLocation(const StyleValueToken &token) const;
    // Just after the token's last character.
    LocStore tokenEndLocation(const StyleValueToken &token) const;
    bool tokenHasLocation(const StyleValueToken &token) const;
    // An owned, located copy.
    CssString tokenString(const StyleValueToken &token) const;
    // The first unquoted token from first up to end (0: the token count) that is the keyword.
    const StyleValueToken *findKeywordToken(std::wstring_view keyword, uint64_t first, uint64_t end, uint64_t *index);
    // Any token is var(), env() or if(); computed once. computedNow tells whether this call did.
    bool usesVarFunction(bool *computedNow = nullptr);

    // ---- Reporting ----
    // Gives a check message while reporting; at the token (null: no place).
    int32_t report(CheckMessage message, const StyleValueToken *at, const CheckArgs &args = {}, CheckParts parts = {});
    int32_t reportAt(CheckMessage message, const LocStore *where, const CheckArgs &args = {}, CheckParts parts = {});
    // Counts the document's counter up and answers whether the note is still within its limit.
    bool countNote(const wchar_t *counter, int64_t limit);
    bool referenceLinks() const;
    bool compatibilityNotes() const;
    // While reference links are on: the browser-support sentence for the feature, or (feature
    // null or empty) for the declaration's own name ("name()" for function arguments).
    void appendSupportLinkFor(StrStore &text, const wchar_t *feature) const;
    bool svgAttributeValue() const;

    // ---- Grammar primitives ----
    bool matchKeyword(const wchar_t *text, size_t length) { return matchKeywordText(std::wstring_view(text, length)); }
    bool matchKeywordText(std::wstring_view keyword);
    // The text of a token of owner (this object or another).
    bool matchKeywordToken(const StyleObject &owner, const StyleValueToken &token);
    // A table ended by an empty text.
    bool matchKeywordTable(const wchar_t *const *table);
    bool matchKeywordTableIndex(const wchar_t *const *table, const wchar_t **matched);
    // A keyword; when it fails at another token while reporting: "Expected 'x' here.".
    bool matchDelimiter(const wchar_t *text, size_t length);

    // Punctuation flags: 1 report a missing one; 2 (comma) optional inside SVG attribute values.
    enum : int { reportMissing = 0x1, svgOptional = 0x2 };
    bool matchColon(int options);
    bool matchComma(int options);
    bool matchLeftParen(int options);
    bool matchRightParen(int options);
    bool matchSemicolon(int options);
    bool matchSlash();
    bool matchCommaQuiet() { return matchComma(0); }
    bool expectComma() { return matchComma(reportMissing); }
    bool expectCommaSvg() { return matchComma(reportMissing | svgOptional); }
    // A comma, or in an SVG attribute value any other token (put back).
    bool matchCommaOrSvgSpace();
    // "The <name> value was specified earlier ..." at the last token; earlier may be null.
    void reportDuplicateComponent(const wchar_t *name, const wchar_t *earlier);

    // ---- Lists ----
    // Options: matchCommaList 0x2 lets spaces separate the items of an SVG attribute value;
    // matchSpaceList 0x1 reports commas between the items.
    bool matchCommaList(StyleGrammarRef item, uint64_t minimum, uint64_t maximum, uint64_t *count, int options);
    bool matchSpaceList(StyleGrammarRef item, uint64_t minimum, uint64_t maximum, uint64_t *count, int options);
    // ---- The value-type checker (StyleValueTypes.h: masks, options, results) ----
    // The next token is a value of the types of the mask or a keyword of the table (ended by an
    // empty text; may be null); on success the cursor stays after it.
    bool matchValueType(const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                        StyleValueRange *range = nullptr);
    // The token just consumed and further ones, from minimum to maximum (0: no limit) of them.
    bool matchValueTypeRepeat(const wchar_t *const *keywords, uint32_t mask, uint64_t minimum, uint64_t maximum,
                              uint32_t options, StyleValueRange *range = nullptr);
    // The checker: in token mode the token just consumed, else the value text. The host (may be
    // null) checks text after the value in text mode and answers the option tests.
    int checkValueTypes(const wchar_t *const *keywords, uint32_t mask, uint32_t options, StyleValueRange *range,
                        StyleRunnerHost *host = nullptr);
    // The <image> try: an image function notation.
    bool matchImageFunction(const StyleValueToken &token, bool commit);
    void setTokenValueType(const StyleValueToken &token, uint8_t code);
    // The token of this object's list at the place of the given one, to record what a check
    // found on it (its computed and expected types).
    StyleValueToken &editToken(const StyleValueToken &token) { return const_cast<StyleValueToken &>(ownToken(token)); }
    // The function-state word of a token of this object's list (StyleFunctionObject.h); a copy
    // of a token stands for the token of its place.
    uint32_t tokenFunctionState(const StyleValueToken &token) { return ownToken(token).functionState; }
    void setTokenFunctionState(const StyleValueToken &token, uint32_t state)
    {
        const_cast<StyleValueToken &>(ownToken(token)).functionState = state;
    }
    // The token of this object's list at the place of the given one (itself when it is ours).
    const StyleValueToken &ownToken(const StyleValueToken &token);

    // ---- Function notations (StyleFunctionObject.cpp) ----
    // The token's function notation, checked by its argument grammar (context: one of the grid
    // grammars' contexts, or null). Callers that need the verdict use StyleFunctionObject.
    void checkFunction(const StyleValueToken &token, const wchar_t *context = nullptr);
    // The same, reporting an unknown or custom function name (the scan after a failed value).
    void checkFunctionReportingUnknown(const StyleValueToken &token);
    // The run's value counter (levels and steps); every recursion over value text holds a level.
    StyleValueDepth &valueDepth();
    // The budget of a value object with that reporter.
    static StyleValueDepth &valueDepthOf(StyleValueReporter *reporter);
    // Drops every deferred note of that number.
    void removePendingNote(int32_t number);

    // ---- Value helpers: notes, words of value messages, token queries, setup ----
    // (StyleObjectValueHelpers.cpp, StyleObjectValueWords.cpp)
    // Value notes are the deferred notes. Flags: 1 clear the list first; 2 a 325 or 366 is not
    // added beside a 333 (the answer is still true); 2 and 4 together otherwise clear first.
    bool addValueNote(int32_t number, const StrStoreEx *text, int64_t extra, int flags);
    // Removes the first note of that number.
    void removeValueNote(int32_t number);
    void removeLineClampNote() { removeValueNote(384); }
    bool hasValueNote(int32_t number) const;
    // Null when out of range.
    const wchar_t *getValueNoteText(size_t index) const;

    // A row of the message tables as words, through the reporter (empty without one).
    StrStore wording(CheckMessage message, const CheckArgs &args, CheckParts parts = {}) const;
    // A replacement value was already suggested for the declaration.
    bool hasValueSuggestion() const { return (flags & StyleFlagA::keywordSuggested) != 0; }
    // A hint about the value ("Should this value be ..."); true when one was appended.
    bool appendValueHint(StrStore &text);
    // "shorthand ", "experimental shorthand ", "experimental " or null.
    const wchar_t *getShorthandWording(StylePropertyStore &database) const;
    // "of the \"name\" " + the shorthand wording (with a database) + the node word.
    void appendOfThePropertyText(StrStore &message, StylePropertyStore *database) const;
    // Flags of appendInvalidValueText.
    enum : int { invalidOrMisplaced = 0x2, noOtherProperty = 0x4, withGrammar = 0x1 };
    // Out flags: a value hint was appended; another property's grammar took the value.
    enum : int { valueHintGiven = 0x1, otherPropertySuggested = 0x2 };
    // "The value [\"v\" ]of the ... is missing.|is invalid (or misplaced).|is invalid." with
    // the suggestions the database allows; answers the out flags.
    int appendInvalidValueText(StrStore &message, StylePropertyStore *database, const wchar_t *value, int flags);
    // Quietly from the start, the other grammar on the value; when it takes it, "Should the
    // property for this value be \"name\" instead?".
    bool suggestOtherProperty(StrStore &message, StyleGrammarRef grammar, const wchar_t *name);
    // While reference links are on: the support note of the feature, else the fixed link or
    // support note of the declaration's property.
    void appendSupportLink(StrStore &message, const wchar_t *feature);
    // 16 for a style sheet's value; for an HTML attribute's, 70 while the run checks an
    // attribute's CSS value, else 0.
    int32_t getValueMessageCategory() const;
    // When reporting: the first unquoted keyword `wrong` gets "Should this be \"right\" instead
    // of \"wrong\"?" as the message given.
    void suggestKeyword(const wchar_t *wrong, const wchar_t *right,
                        CheckMessage message = CheckMessage::cssSuggestKeyword);
    // Takes the run of tokens that are exactly the unquoted character, reporting each while
    // reporting (false when quiet and one was found); the cursor ends one token back.
    bool checkExtraCharacter(wchar_t c);

    const StyleValueToken *findKeywordToken(std::wstring_view keyword)
    {
        return findKeywordToken(keyword, 0, 0, nullptr);
    }
    bool hasIdentToken();
    // The function notation of that name (a vendor prefix allowed); its place into where.
    bool hasFunctionToken(std::wstring_view name, LocStore *where);
    // Names ended by a null.
    bool hasFunctionTokenIn(const wchar_t *const *names, LocStore *where);
    bool hasDashedFunctionToken();
    // [a, b) and [c, d) hold pairwise the same tokens (text and quoting).
    bool tokenRangesEqual(uint64_t a, uint64_t b, uint64_t c, uint64_t d);
    // A comma taken; else true only while the run checks an attribute's CSS value.
    bool acceptListComma();
    // Only while the run checks an attribute's CSS value: a comma taken.
    bool acceptAttributeListComma();
    void rewind();

    void setAttributeValue(const StrStoreEx &value) { setAttributeValueText(value); }
    // name(arguments) with the arguments starting at argumentsAt: the name becomes the function
    // name and the value the arguments, which are tokenised; false when the arguments begin less
    // than two characters after the start.
    bool setFunctionParts(const StrStoreEx &text, size_t argumentsAt);
    // The state bits of the declaration that function arguments carry over.
    void inheritDeclarationFlags(const StyleObject &declaration);

private:
    void setOwnedTexts(const StrStoreEx *nameText, int64_t nameStart, int64_t nameEnd, const StrStoreEx *valueText,
                       int64_t valueStart, int64_t valueEnd);
    bool matchPunctuation(wchar_t c, int options, CheckMessage around, CheckMessage after);
    int checkValueTypeToken(const wchar_t *const *keywords, uint32_t mask, uint32_t options, StyleValueRange *range,
                            StyleRunnerHost *host, const StyleValueToken &token);
    void reportValueTypeError(const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                              const StyleValueToken &token);
    std::wstring acceptableValuesText(const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                                      size_t &count) const;
    void ensureTokens()
    {
        if (!tokenized)
            tokenize();
    }

    // What a record needs only now and then (owned texts, name caches, notes), behind one
    // pointer made on first use: a sheet keeps one record per declaration.
    struct Extras;
    Extras &extras() const;

    // What only a running check reads (the token list, the text's read position, the object of
    // an enclosing function notation, the reporter), behind one pointer: made when the check
    // first needs it and given back once the tokens are released, so that the records a sheet
    // keeps go without it. An outer object or a reporter keeps it while either is set.
    struct CheckState {
        std::vector<StyleValueToken> tokens;
        StyleObject *outer = nullptr;
        StyleValueReporter *reporter = nullptr;
        // The reporter's value counter, asked once per token list instead of at every token.
        StyleValueDepth *depth = nullptr;
        // The read position: textpos, or while texttoken is not noTextToken, the place of the
        // cursor noted then.
        uint32_t textpos = 0;
        uint32_t texttoken = noTextToken;
        // The token of the pending note a grammar's try left (addTryNote), else noTextToken.
        uint32_t tryNoteToken = noTextToken;
        uint8_t mathResultType = 0;
    };
    static constexpr uint32_t noTextToken = UINT32_MAX;
    void setTextPosToEnd();
    void dropTryNote();
    // The noted cursor's place, made fixed before the token list changes.
    void fixTextPos();
    CheckState &checkState();
    // States given back on this thread, kept with their token buffers for the next checks: a
    // declaration and the function notations in its value each hold one at a time.
    struct SpareStates;
    static SpareStates &spareStates();
    // The token list; an empty one without a check state.
    const std::vector<StyleValueToken> &tokenList() const;
    void dropCheckState();

    mutable std::unique_ptr<Extras> more;
    std::unique_ptr<CheckState> state;
    // The token position fits 32 bits: spans of a source text do.
    uint32_t tokenpos = 0;
    uint32_t flagsB = 0;
    uint32_t propertyid = 0;
    uint8_t prefixkind = 0;
    uint8_t usesvarcache = 255;
    bool tokenized : 1 = false;
    mutable bool unescapedchecked : 1 = false;
    // An owned text joins a name and a value that may come one with places and one without.
    bool nameplaced : 1 = true;
    bool valueplaced : 1 = true;
    // The once-per-declaration marks most declarations get, as bits: a list for them cost a
    // sheet of "px" values two heap blocks a declaration.
    uint8_t issuedbits = 0;
};
// A sheet keeps one record per declaration.
static_assert(sizeof(StyleObject) <= 80, "a declaration record stays within 80 bytes");

// A sheet's declaration record as the value engine's object, or null. The records the checker
// makes are exactly of this class, which a type compare answers without a full cast.
inline StyleObject *asStyleObject(StyleDeclaration *declaration)
{
    if (declaration == nullptr)
        return nullptr;
    if (typeid(*declaration) == typeid(StyleObject))
        return static_cast<StyleObject *>(declaration);
    return dynamic_cast<StyleObject *>(declaration);
}

// Quiet while it lives; puts the previous state back.
class StyleObjectQuietGuard {
public:
    explicit StyleObjectQuietGuard(StyleObject &object) : object(object), wasQuiet(object.isQuiet())
    {
        object.makeQuiet();
    }
    StyleObjectQuietGuard(const StyleObjectQuietGuard &) = delete;
    StyleObjectQuietGuard &operator=(const StyleObjectQuietGuard &) = delete;
    ~StyleObjectQuietGuard() { object.setQuiet(wasQuiet); }

private:
    StyleObject &object;
    bool wasQuiet;
};

// Quiet while it lives; with mode bit 1 and a tokenised value, also from the start, the cursor
// put back afterwards.
class StyleObjectRewindGuard {
public:
    enum : int { rewindCursor = 0x1 };
    StyleObjectRewindGuard(StyleObject &object, int mode)
        : object(object), mode(object.isTokenized() ? mode : 0), wasQuiet(object.isQuiet()), saved(object.getPos())
    {
        object.makeQuiet();
        if ((this->mode & rewindCursor) != 0)
            object.rewind();
    }
    StyleObjectRewindGuard(const StyleObjectRewindGuard &) = delete;
    StyleObjectRewindGuard &operator=(const StyleObjectRewindGuard &) = delete;
    ~StyleObjectRewindGuard()
    {
        object.setQuiet(wasQuiet);
        if ((mode & rewindCursor) != 0)
            object.setPos(saved);
    }

private:
    StyleObject &object;
    int mode;
    bool wasQuiet;
    uint64_t saved;
};

// The at-rule name of the declaration's block: flag 1 puts "@" in front of a name, flag 2 gives
// a name only for @font-face, flag 4 takes the effective block.
StrStore &getAtRuleContextName(StrStore &out, const StyleObject &declaration, int flags);
// The text is one url() notation.
bool isStyleUrlValue(const StyleObject &declaration, std::wstring_view text);
