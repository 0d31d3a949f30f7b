/*
 * Cuts a piece of CSS text into a flat list of tokens that hold positions in that text, not
 * copies. The loop in tokenizeStyle drops white space and comments, looks at the next characters
 * to choose a kind, and lets a skip helper find the token's end. A function with all its arguments
 * is one token, so whoever needs the arguments must tokenize that part again. Nothing is reported:
 * unclosed comments and argument lists run to the end of the text, and other characters become
 * delimiters.
 */
#include "css/syntax/StyleTokenizer.h"

#include "core/AsciiCase.h"
#include "css/syntax/StyleNumberText.h"

namespace {

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// A backslash at the end of the text or before a line feed starts no escape.
bool startsEscape(std::wstring_view s, size_t i)
{
    return i + 1 < s.size() && s[i] == L'\\' && s[i + 1] != L'\n';
}

bool startsIdent(std::wstring_view s, size_t i)
{
    if (i >= s.size())
        return false;
    if (s[i] == L'-') {
        if (i + 1 >= s.size())
            return false;
        return s[i + 1] == L'-' || isStyleNameStart(s[i + 1]) || startsEscape(s, i + 1);
    }
    return isStyleNameStart(s[i]) || startsEscape(s, i);
}

bool startsNumber(std::wstring_view s, size_t i)
{
    if (i >= s.size())
        return false;
    if (s[i] == L'+' || s[i] == L'-')
        ++i;
    if (i < s.size() && isDigit(s[i]))
        return true;
    return i + 1 < s.size() && s[i] == L'.' && isDigit(s[i + 1]);
}

size_t skipName(std::wstring_view s, size_t i)
{
    while (i < s.size()) {
        if (startsEscape(s, i))
            i += 2;
        else if (isStyleNameChar(s[i]))
            ++i;
        else
            break;
    }
    return i;
}

// s[i] must be the opening quote. An unclosed string stops before the line feed, which stays
// unread; a backslash takes the next character along, so an escaped quote or line feed does not
// end it.
size_t skipString(std::wstring_view s, size_t i)
{
    const wchar_t quote = s[i++];
    while (i < s.size() && s[i] != quote && s[i] != L'\n')
        i += s[i] == L'\\' && i + 1 < s.size() ? 2 : 1;
    return i < s.size() && s[i] == quote ? i + 1 : i;
}

size_t skipComment(std::wstring_view s, size_t i)
{
    const size_t close = s.find(L"*/", i + 2);
    return close == std::wstring_view::npos ? s.size() : close + 2;
}

// Past the ")" that closes the "(" before i, or the end of the text. A loop with a counter, so
// deep nesting costs no stack.
size_t skipArguments(std::wstring_view s, size_t i)
{
    // The opening parenthesis is already behind i. For "b(c)d)e" the depth goes 2, 1, 0 and the
    // result points at the "e".
    size_t depth = 1;
    while (i < s.size()) {
        const wchar_t c = s[i];
        if (c == L'"' || c == L'\'') {
            i = skipString(s, i);
            continue;
        }
        if (c == L'/' && i + 1 < s.size() && s[i + 1] == L'*') {
            i = skipComment(s, i);
            continue;
        }
        if (c == L'\\' && i + 1 < s.size()) {
            i += 2;
            continue;
        }
        ++i;
        if (c == L'(')
            ++depth;
        else if (c == L')' && --depth == 0)
            break;
    }
    return i;
}

// The one number reader's number; a '.' that no digit follows is left to the next token here.
size_t readNumber(std::wstring_view s, size_t i, StyleToken &t)
{
    StyleNumberText number;
    readStyleNumberText(s.data(), s.size(), i, number);
    t.value = number.value;
    // Whether a number is an integer depends on its spelling: "1." is one, while "1.0" and "1e3"
    // are not.
    t.integer = !number.exponent && (!number.point || number.pointWithoutDigits);
    t.negative = number.negative;
    return number.pointWithoutDigits ? number.end - 1 : number.end;
}

}  // namespace

std::vector<StyleToken> tokenizeStyle(std::wstring_view s)
{
    std::vector<StyleToken> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const wchar_t c = s[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == L'/' && i + 1 < s.size() && s[i + 1] == L'*') {
            i = skipComment(s, i);
            continue;
        }
        StyleToken t;
        t.begin = i;
        if (startsNumber(s, i)) {
            i = readNumber(s, i, t);
            // The sign or unit must touch the number: "10px" is one dimension with unitBegin 2,
            // but "10 %" gives a number and a delimiter.
            if (i < s.size() && s[i] == L'%') {
                t.kind = StyleTokenKind::percentage;
                ++i;
            } else if (startsIdent(s, i)) {
                t.kind = StyleTokenKind::dimension;
                t.unitBegin = i;
                i = skipName(s, i);
            } else {
                t.kind = StyleTokenKind::number;
            }
        } else if (startsIdent(s, i)) {
            i = skipName(s, i);
            t.kind = StyleTokenKind::ident;
            // Only a parenthesis directly behind the name makes a function. In "a (b)" the
            // parentheses become delimiters and "b" gets its own token.
            if (i < s.size() && s[i] == L'(') {
                t.kind = StyleTokenKind::function;
                i = skipArguments(s, i + 1);
            }
        } else if (c == L'"' || c == L'\'') {
            t.kind = StyleTokenKind::string;
            i = skipString(s, i);
        } else {
            t.kind = StyleTokenKind::delim;
            ++i;
        }
        t.end = i;
        tokens.push_back(t);
    }
    return tokens;
}
