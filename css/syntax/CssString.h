#pragma once
// The text unit of the CSS checker: a located text with what the checker learns about it as a
// token (quoted or not, vendor prefix, value type, cached function-token answers), and CSS
// escapes decoded with the written form kept beside, so that messages still point at the
// characters as written. Also the raw-text readers of names, escapes, quoted strings and
// comments that work on a cursor into a wide text.
#include <cstdint>
#include <memory>

#include "core/StrStoreEx.h"

// Marks of the located text's user flag word.
enum : uint32_t {
    cssMarkQuoted = 0x1,
    cssMarkDoubleQuoted = 0x4,
    cssMarkUnescaped = 0x8,
};

// Cached answers and scanner marks of a token.
enum : uint32_t {
    cssTokenFunction = 0x40000,
    cssTokenNotFunction = 0x80000,
    cssTokenDashedFunction = 0x100000,
    cssTokenNotDashedFunction = 0x200000,
    cssTokenTypeConflict = 0x400000,  // also: the expected type is ambiguous and not compared
};

// What the value checks record on a function token, in the same word as the cached answers.
enum : uint32_t {
    cssStatusSyntaxReported = 0x1,  // its invalid-syntax message was issued
    cssKindVar = 0x2,
    cssKindCalc = 0x4,
    cssKindEnv = 0x8,
    cssKindClamp = 0x10,
    cssKindMax = 0x20,
    cssKindMin = 0x40,
    cssStatusCheckedWithMessages = 0x80,
    cssKindAttr = 0x100,
    cssStatusUnknownReported = 0x200,
    cssKindTrigonometric = 0x400,  // sin, cos, tan, asin, acos, atan, atan2
    cssKindAbs = 0x800,
    cssKindSign = 0x1000,
    cssKindRound = 0x2000,
    cssKindRem = 0x4000,
    cssKindMod = 0x8000,
    cssKindExponential = 0x10000,  // exp, log, pow, sqrt, hypot
    cssStatusArgumentsChecked = 0x20000,
    cssFunctionKinds = 0x1fd7e,
};

// Value-type codes of a token.
enum : uint32_t {
    cssTypeNone = 0,
    cssTypeColor = 1,
    cssTypeKeyword = 2,
    cssTypePercentage = 3,
    cssTypeString = 4,
    cssTypeNumber = 99,
    cssTypeAngle = 100,
    cssTypeFlex = 101,
    cssTypeFrequency = 102,
    cssTypeLength = 103,
    cssTypeResolution = 104,
    cssTypeTime = 105,
    cssTypeLengthPercentage = 201,
};
// "<length>" ..., "(not set)" for 0 and "(not available)" for a code without a name.
const wchar_t *getValueTypeName(uint32_t code);

// The vendor-prefix kind of a token that was not looked at yet (kinds 0-10 as vocab/VendorPrefixes.h).
inline constexpr uint8_t kPrefixUndetermined = 11;

// What CssString::isFunctionNamed found.
struct CssPrefixMatch {
    enum : uint32_t { acceptPrefix = 0x1, noClosingParenthesis = 0x2 };
    uint32_t options = 0;
    int32_t prefixKind = 0;
    const wchar_t *afterPrefix = nullptr;
    void allowPrefix() { options |= acceptPrefix; }
    void allowOpenEnd() { options |= noClosingParenthesis; }
};

class StringArrayStore;

class CssString : public StrStoreEx {
public:
    CssString();
    explicit CssString(const wchar_t *text);
    explicit CssString(const StrStoreEx &located);
    CssString(const CssString &other);
    CssString &operator=(const CssString &other);
    ~CssString();

    void assignText(const StrStoreEx &located);
    void reset();
    void shrinkToFit();

    // ---- Escapes ----
    // Decodes the escapes once, keeping the text as written in written().
    void unescape();
    int64_t unescapedLength() const;
    const CssString *getWritten() const { return written.get(); }
    // The place of the character at ptr (into this text), from the written text when unescaped.
    void getLocationOf(LocStore &out, const wchar_t *ptr) const;
    void setCharLocation(const LocStore &location, int64_t index);

    // ---- Classification ----
    bool isQuotedToken() const { return (getUserFlags() & cssMarkQuoted) != 0; }
    bool isIdentifier() const;
    // Option 1: none of "and", "not", "only", "or", "layer".
    bool isMediaIdentifier(uint32_t options) const;
    bool isCustomIdent() const;
    bool isDashedIdent() const;
    bool isFunctionToken();
    bool testFunctionToken() const;
    bool isDashedFunction();
    bool isFunctionNamed(const wchar_t *at, const wchar_t *name, size_t nameLength, CssPrefixMatch *match) const;
    bool isFunctionInList(const wchar_t *const *names) const;
    int32_t getVendorPrefixKind(const wchar_t **rest) const;
    void splitVendorPrefix();
    const StrStore *getUnprefixed() const { return unprefixed.get(); }
    uint8_t getPrefixKind() const { return prefixkind; }

    bool setValueType(uint32_t code);
    uint32_t getValueType() const { return valuetype; }
    void markTypeConflict() { tokenflags |= cssTokenTypeConflict; }
    uint32_t getTokenFlags() const { return tokenflags; }
    void addTokenFlags(uint32_t bits) { tokenflags |= bits; }

    // The text equals text ignoring case; null counts as the empty text.
    static bool equalsText(const StrStoreBase &string, const wchar_t *text);

    // ---- Token tests of the value checks. A quoted string passes none unless said. ----
    bool isString() const { return isQuotedToken(); }
    bool isNotString() const { return !isQuotedToken(); }
    // Once unescaped, the text is the decoded one and the written one is kept beside it.
    bool hasUnescaped() const { return written != nullptr; }
    const CssString &getUnescaped() const { return *this; }
    const StrStore &getPlainName() const { return unprefixed ? *unprefixed : static_cast<const StrStore &>(*this); }
    bool isBadString() const { return false; }
    // Resets what the token learnt before new text comes in; keeps the text, scanstart,
    // sourceptr and the expected type.
    void clearTokenState();
    // target = [start, end) of source with the places of its characters (cleared first, or not
    // for copySpan); setFromIndexes takes -1 as the end of the source.
    static void setFromSpan(const StrStoreEx &source, CssString &target, const wchar_t *start, const wchar_t *end);
    static void setFromIndexes(CssString &target, const StrStoreEx &source, int64_t first, int64_t end);
    static void copySpan(const StrStoreEx &source, CssString &target, const wchar_t *start, const wchar_t *end);

    // The whole text is the one character: the ...Char forms take a quoted string too.
    bool isOnlyChar(wchar_t c) const { return length() == 1 && getString()[0] == c; }
    bool isChar(wchar_t c) const { return !isQuotedToken() && isOnlyChar(c); }
    bool isColonChar() const { return isOnlyChar(L':'); }
    bool isColon() const { return isChar(L':'); }
    bool isLeftBraceChar() const { return isOnlyChar(L'{'); }
    bool isLeftBrace() const { return isChar(L'{'); }
    bool isLeftParenChar() const { return isOnlyChar(L'('); }
    bool isLeftParen() const { return isChar(L'('); }
    bool isLeftBracketChar() const { return isOnlyChar(L'['); }
    bool isLeftBracket() const { return isChar(L'['); }
    bool isMinusChar() const { return isOnlyChar(L'-'); }
    bool isMinus() const { return isChar(L'-'); }
    bool isPlusChar() const { return isOnlyChar(L'+'); }
    bool isPlus() const { return isChar(L'+'); }
    bool isRightBraceChar() const { return isOnlyChar(L'}'); }
    bool isRightBrace() const { return isChar(L'}'); }
    bool isRightParenChar() const { return isOnlyChar(L')'); }
    bool isRightParen() const { return isChar(L')'); }
    bool isRightBracketChar() const { return isOnlyChar(L']'); }
    bool isRightBracket() const { return isChar(L']'); }
    bool isSemicolonChar() const { return isOnlyChar(L';'); }
    bool isSemicolon() const { return isChar(L';'); }
    bool isSlashChar() const { return isOnlyChar(L'/'); }
    bool isSlash() const { return isChar(L'/'); }
    bool isAsteriskChar() const { return isOnlyChar(L'*'); }
    bool isAsterisk() const { return isChar(L'*'); }
    bool isCommaChar() const { return isOnlyChar(L','); }
    bool isComma() const { return isChar(L','); }

    // Keywords fold ASCII case only: "AUTO" is auto under any locale.
    bool isKeyword(const wchar_t *word) const;
    bool isKeywordN(const wchar_t *word, size_t length) const;
    bool isKeywordText(const StrStoreBase &word) const;
    bool isKeywordCase(const wchar_t *word, size_t length) const;
    // A table ended by an empty entry (or a null one).
    bool isKeywordInTable(const wchar_t *const *table) const { return findKeywordInTable(table, nullptr); }
    bool findKeywordInTable(const wchar_t *const *table, const wchar_t **entry) const;
    // In the list ignoring case, quoted or not; false without a list.
    bool isInNameList(const StringArrayStore *list) const;
    // The same text ignoring case, and both quoted or both not.
    bool equalsToken(const CssString &other) const;
    bool isAll() const { return isKeywordN(L"all", 3); }
    bool isAnd() const { return isKeywordN(L"and", 3); }
    bool isAuto() const { return isKeywordN(L"auto", 4); }
    bool isCenter() const { return isKeywordN(L"center", 6); }
    bool isNone() const { return isKeywordN(L"none", 4); }
    bool isNormal() const { return isKeywordN(L"normal", 6); }
    bool isNotKeyword() const { return isKeywordN(L"not", 3); }
    bool isOr() const { return isKeywordN(L"or", 2); }

    // Numbers; none is a quoted string.
    bool isPlainNumber() const;  // HTML white space, a sign, digits and nothing else
    bool isPositiveInteger(int64_t *value) const;
    bool isNumberToken() const;     // '-', '+', '.', an exponent; nothing after
    bool isPercentageText() const;  // an optional '-', a number, '%'
    // Options of the zero test: 0x10 any number of zeros, a sign, white space, a point and an
    // exponent; 0x40 unit letters after; 0x1 more than one leading zero.
    bool isZero(uint32_t options) const;

    // Function notations.
    bool isVarLike();  // var(), env() or a dashed function
    bool hasFunctionKind() const { return (tokenflags & cssFunctionKinds) != 0; }
    bool hasFunctionKind(uint32_t kind) const { return (tokenflags & kind) != 0; }
    void setFunctionKind(uint32_t kind) { tokenflags |= kind & cssFunctionKinds; }
    void setCalcKind() { setFunctionKind(cssKindCalc); }
    // The text before the first '(', or empty.
    void getFunctionName(StrStore &out) const;

    // The vendor-prefix kind, determined on first use (getPrefixKind answers 11 until then).
    uint8_t resolvePrefixKind();
    bool isMozPrefixed() { return resolvePrefixKind() == 4; }
    bool isMsPrefixed() { return resolvePrefixKind() == 5; }
    bool isOPrefixed() { return resolvePrefixKind() == 6; }
    bool isWebkitPrefixed() { return resolvePrefixKind() == 8; }

    // Value types and marks.
    bool hasValueType() const { return valuetype != cssTypeNone; }
    bool isDimensionType() const;
    bool isNumberType() const { return valuetype == cssTypeNumber; }
    bool isPercentageType() const { return valuetype == cssTypePercentage; }
    int32_t getExpectedType() const { return expectedtype; }
    void setExpectedType(int32_t code) { expectedtype = code; }
    bool hasExpectedType() const { return expectedtype != 0; }
    bool isTypeCheckOff() const { return (tokenflags & cssTokenTypeConflict) != 0; }
    int32_t getMarkWord() const { return markword; }
    void setMarkWord(int32_t value) { markword = value; }
    void addMark(int32_t bits) { markword |= bits; }
    bool isSyntaxReported() const { return (tokenflags & cssStatusSyntaxReported) != 0; }
    void setSyntaxReported() { tokenflags |= cssStatusSyntaxReported; }
    bool isCheckedWithMessages() const { return (tokenflags & cssStatusCheckedWithMessages) != 0; }
    void setCheckedWithMessages() { tokenflags |= cssStatusCheckedWithMessages; }
    bool isUnknownReported() const { return (tokenflags & cssStatusUnknownReported) != 0; }
    void setUnknownReported() { tokenflags |= cssStatusUnknownReported; }
    bool isArgumentsChecked() const { return (tokenflags & cssStatusArgumentsChecked) != 0; }
    void setArgumentsChecked() { tokenflags |= cssStatusArgumentsChecked; }

    // Where the token is: its first character (of the written text when unescaped) with the
    // length of the token; a quoted string's place covers its quotes.
    using StrStoreEx::getLocation;
    void fillLocation(LocStore &out) const;
    void getLocation(LocStore &out) const;
    // The character at index of the (decoded) text; the quotes widen only index 0. Nothing for a
    // negative index.
    void getLocationAt(LocStore &out, int64_t index, int options) const;

    int64_t scanstart = 0;
    const wchar_t *sourceptr = nullptr;
    int32_t calctype = 0;

private:
    void clearTokenFields();

    std::unique_ptr<StrStore> unprefixed;
    std::unique_ptr<CssString> written;
    uint32_t valuetype = 0;
    uint32_t tokenflags = 0;
    int32_t expectedtype = 0;
    int32_t markword = 0;
    uint8_t prefixkind = kPrefixUndetermined;
};

bool isDigitOrPoint(wchar_t c);
// A custom property name: more than two characters, the first two '-'.
bool isCustomPropertyName(const StrStoreBase &name);
// The vendor-prefix kind of a plain text (0 to 10).
int32_t prefixKindOf(const StrStoreBase &text);
bool isDimensionCode(int32_t code);
bool isNumberCode(int32_t code);
bool isPercentageCode(int32_t code);
// The at-rule contexts that group rules (@container, @document, @layer, @media, @scope,
// @supports), and the page-margin boxes.
bool isGroupContextId(int id);
bool isPageMarginContextId(int id);

// The feature value blocks of @font-feature-values (context ids 11 to 17).
bool isFontFeatureValuesBlockContext(int context);

// ---- Raw text: cursors into a NUL-ended wide text, advanced in place ----
// Inline: the scans ask at nearly every character.
inline bool isCssWhiteSpace(wchar_t c)
{
    return c <= L' ' && (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f');
}
inline bool isCssNameChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_' ||
           c > 0xA0;
}
bool isCssIdentStart(const wchar_t *text);
bool isCssIdentStartOrEscape(const wchar_t *text);
bool isDashedFunctionStart(const wchar_t *text);
// A backslash that starts a valid escape: not followed by a line break, form feed or the end.
bool isValidCssEscape(const wchar_t *text);
bool skipCssNameChar(const wchar_t *&cursor);
void skipCssEscape(const wchar_t *&cursor);
void skipCssQuoted(const wchar_t *&cursor);
void skipCssComment(const wchar_t *&cursor);
void skipCssSpaceAndComments(const wchar_t *&cursor);
