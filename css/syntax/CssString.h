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
    cssTokenTypeConflict = 0x400000,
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
};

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

    int64_t scanstart = 0;
    const wchar_t *sourceptr = nullptr;
    int32_t calctype = 0;

private:
    void clearTokenFields();

    std::unique_ptr<StrStore> unprefixed;
    std::unique_ptr<CssString> written;
    uint32_t valuetype = 0;
    uint32_t tokenflags = 0;
    uint8_t prefixkind = kPrefixUndetermined;
};

// The feature value blocks of @font-feature-values (context ids 11 to 17).
bool isFontFeatureValuesBlockContext(int context);

// ---- Raw text: cursors into a NUL-ended wide text, advanced in place ----
bool isCssWhiteSpace(wchar_t c);
bool isCssNameChar(wchar_t c);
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
