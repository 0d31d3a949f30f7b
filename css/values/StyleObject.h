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
#include <typeinfo>
#include <vector>

#include "core/CheckMessage.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleTokenizer.h"
#include "css/values/StyleValueToken.h"

class StylePropertyStore;

class StyleObject;
class StyleReporter;
class StyleListMatcher;
class StyleRunnerHost;
class StyleValueDepth;
struct StyleValueRange;

class StyleObject : public StyleDeclaration {
public:
    StyleObject();
    explicit StyleObject(StyleReporter *reporter);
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

    StyleReporter *getValArgs() const { return state ? state->reporter : nullptr; }
    void setReporter(StyleReporter *to);

    // ---- Vendor prefixes and contexts ----
    bool hasValueKind() const { return prefixkind != 0; }
    bool isValueKind4() const { return prefixkind == 4; }  // -moz-
    bool isValueKind5() const { return prefixkind == 5; }  // -ms-
    bool isValueKind8() const { return prefixkind == 8; }  // -webkit-
    // The kind as the one-bit mask of the vendor-prefix vocabulary (0 for other names).
    uint32_t getPrefixBit() const;
    uint8_t getAuxByte() const { return atRulePrefixKind; }

    void setContextId(StyleDeclContext id) { context = id; }

    // ---- Kinds ----
    // Function arguments whose name equals the text exactly.
    bool isFunctionNamed(std::wstring_view name) const;
    bool isOuterCalcSize() const { return hasOuter() && state->outer->isFunctionNamed(L"calc-size"); }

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

    // ---- Flags ----
    uint32_t getFlagsB() const { return flagsB; }
    void setFlagsB(uint32_t bits) { flagsB |= bits; }
    void clearFlagsB(uint32_t bits) { flagsB &= ~bits; }
    void setAttributeValue() { flags |= StyleFlagA::attributeValue; }
    // Also along the whole outer chain.
    void setViewportUnit();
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
    const StylePendingNote *pendingNoteAt(size_t index) const;

    // ---- Words of messages ----
    // "descriptor", "declaration", "media feature", "size feature", "" or "property".
    const wchar_t *getNodeKindText() const;
    // The category of list and separator messages.
    enum class ListCategory { general, svg, none };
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
    // The index of the token in the list.
    uint64_t tokenIndex(const StyleValueToken &token) const;
    LocStore tokenLocation(const StyleValueToken &token) const;
    // Just after the token's last character.
    LocStore tokenEndLocation(const StyleValueToken &token) const;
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

    // ---- Grammar primitives (StylePrimitives.h) ----
    // Punctuation flags: 1 report a missing one; 2 (comma) optional inside SVG attribute values.
    enum : int { reportMissing = 0x1, svgOptional = 0x2 };

    // ---- The value-type checker (StyleValueTypes.h: masks, options, results) ----
    // The next token is a value of the types of the mask or a keyword of the table (ended by an
    // empty text; may be null); on success the cursor stays after it.
    bool matchValueType(const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                        StyleValueRange *range = nullptr);
    // The token just consumed and further ones, from minimum to maximum (0: no limit) of them.
    bool matchValueTypeRepeat(const wchar_t *const *keywords, uint32_t mask, uint64_t minimum, uint64_t maximum,
                              uint32_t options, StyleValueRange *range = nullptr);
    void setTokenValueType(const StyleValueToken &token, uint8_t code);
    // The token of this object's list at the place of the given one (itself when it is ours).
    const StyleValueToken &ownToken(const StyleValueToken &token);

    // ---- Value helpers (StyleObjectValueHelpers.h, StyleObjectValueWords.h) ----
    // Drops every deferred note of that number.
    void removePendingNote(int32_t number);
    // Removes the first note of that number.
    void removeValueNote(int32_t number);

    // Flags of appendInvalidValueText.
    enum : int { invalidOrMisplaced = 0x2, noOtherProperty = 0x4, withGrammar = 0x1 };
    // Out flags: a value hint was appended; another property's grammar took the value.
    enum : int { valueHintGiven = 0x1, otherPropertySuggested = 0x2 };

    const StyleValueToken *findKeywordToken(std::wstring_view keyword)
    {
        return findKeywordToken(keyword, 0, 0, nullptr);
    }
    void rewind();

    void setAttributeValue(const StrStoreEx &value) { setAttributeValueText(value); }
    // The state bits of the declaration that function arguments carry over.
    void inheritDeclarationFlags(const StyleObject &declaration);

private:
    void setOwnedTexts(const StrStoreEx *nameText, int64_t nameStart, int64_t nameEnd, const StrStoreEx *valueText,
                       int64_t valueStart, int64_t valueEnd);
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
        StyleReporter *reporter = nullptr;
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
