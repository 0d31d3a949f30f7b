#pragma once
// The query grammars' tokenizer: typed CSS tokens of a text, with their places and numeric
// values (declaration values are tokenised by StyleScanner.h). It reads as far as the query
// grammars need: a function notation such as calc(1px + 2em) is one token up to its matching
// ")"; comments separate tokens and are dropped; white space is dropped. Whether a token is a
// length, a ratio or a math function the value recognisers judge (QueryValues.h).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"

enum class StyleTokenKind : uint8_t { ident, function, number, percentage, dimension, string, delim };

struct StyleToken {
    StyleTokenKind kind = StyleTokenKind::delim;
    size_t begin = 0;  // in the text
    size_t end = 0;    // one past the last character
    // Numeric tokens: the value, whether it was written without a point or exponent, and where
    // the unit of a dimension starts.
    double value = 0;
    bool integer = false;
    bool negative = false;  // written with a leading "-"
    size_t unitBegin = 0;

    std::wstring_view text(std::wstring_view source) const { return source.substr(begin, end - begin); }
    std::wstring_view unit(std::wstring_view source) const
    {
        return kind == StyleTokenKind::dimension ? source.substr(unitBegin, end - unitBegin) : std::wstring_view();
    }
    bool isDelim(std::wstring_view source, wchar_t c) const
    {
        return kind == StyleTokenKind::delim && end == begin + 1 && source[begin] == c;
    }
};

std::vector<StyleToken> tokenizeStyle(std::wstring_view text);

// The code points of a name: a letter, '_' or any non-ASCII one starts it; digits and '-' also
// continue it.
inline bool isStyleNameStart(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c >= 0x80;
}
inline bool isStyleNameChar(wchar_t c)
{
    return isStyleNameStart(c) || (c >= L'0' && c <= L'9') || c == L'-';
}

// The query grammar's names for the tokens.
using QueryToken = StyleToken;
using QueryTokenKind = StyleTokenKind;
inline std::vector<QueryToken> tokenizeQuery(std::wstring_view text)
{
    return tokenizeStyle(text);
}

// ASCII case folding only: "PROJECTİON" is no media type.
inline bool equalsNoCase(std::wstring_view text, std::wstring_view word)
{
    return equalsAsciiNoCase(text, word);
}
// The same with a NUL-ended word, read no further than the text: the tables of names that are
// searched entry by entry are not measured first.
inline bool equalsNoCase(std::wstring_view text, const wchar_t *word)
{
    size_t i = 0;
    for (; i < text.size(); ++i)
        if (word[i] == 0 || asciiToLower(text[i]) != asciiToLower(word[i]))
            return false;
    return word[i] == 0;
}
