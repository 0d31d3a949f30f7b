#pragma once
// Free helpers on wide characters and wide C strings. Case-insensitive forms use the C
// library's wide functions under the process locale; the ASCII tests never depend on it.
// Lists are arrays of wide strings ended by an empty entry (a null entry also ends them).
#include <cstddef>
#include <cstdint>
#include <cwctype>

class StrStoreBase;

// Tag selecting the list form that ends at a null pointer instead of an empty entry.
struct NullEndedList {};
inline constexpr NullEndedList nullEndedList{};

// wcscasecmp and wcsncasecmp with ASCII folded without the locale; same results.
int caseCompare(const wchar_t *a, const wchar_t *b);
int caseCompareN(const wchar_t *a, const wchar_t *b, size_t n);
int compareNoCase(const wchar_t *a, const wchar_t *b);
int compareNNoCase(const wchar_t *a, const wchar_t *b, size_t n);
int compareNNoCaseA(const char *a, const char *b, size_t n);
bool equalsNoCase(const wchar_t *a, const wchar_t *b);
bool equalsNNoCase(const wchar_t *a, const wchar_t *b, size_t n);
bool beginsWith(const wchar_t *text, const wchar_t *prefix);
// Both not null and their first n characters equal (case-sensitive).
bool beginsWith(const wchar_t *text, const wchar_t *prefix, size_t n);
bool beginsWithNoCase(const wchar_t *text, const wchar_t *prefix);
bool isInListNoCase(const wchar_t *text, const wchar_t *const *list);
bool isInListNoCase(const StrStoreBase *text, const wchar_t *const *list);
bool isInListWithFlags(const wchar_t *text, const wchar_t *const *list, int flags);  // 1: exact
bool wcsContainsChar(const wchar_t *text, wchar_t c);
bool containsCharNoCase(const wchar_t *text, wchar_t c);
bool beginsWithUrlScheme(const wchar_t *text);

// First occurrence at or after start; n is the length of the text to find, 0 = all of it.
int64_t findString(const wchar_t *text, const wchar_t *find, int64_t start = 0, size_t n = 0);
int64_t findStringNoCase(const wchar_t *text, const wchar_t *find, int64_t start = 0);

inline bool isHtmlWhitespace(wchar_t c)
{
    return c == 32 || c == 9 || c == 10 || c == 12 || c == 13;
}
inline bool isXmlSpaceChar(wchar_t c)
{
    return c == 32 || c == 9 || c == 10 || c == 13;
}
// The white space of texts: Unicode's breaking white space, as the C library's UTF-8 locales
// class it, but without the locale, so that a text trims alike wherever it runs. The no-break
// spaces (U+00A0, U+2007, U+202F) and U+0085 are not white space here.
inline bool isWhitespaceChar(wchar_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 9 && c <= 13);
    if (c < 0x1680)
        return false;
    return c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x2028 || c == 0x2029 || c == 0x205F ||
           c == 0x3000;
}
inline bool isDigitChar(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
inline bool isHexDigitChar(wchar_t c)
{
    return isDigitChar(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}
// A '%' and two hexadecimal digits at p; nothing is read past the first character that fails,
// so a 0-terminated text is never overrun.
inline bool isPercentEscapeAt(const wchar_t *p)
{
    return p[0] == L'%' && isHexDigitChar(p[1]) && isHexDigitChar(p[2]);
}
inline bool isLowerAsciiChar(wchar_t c)
{
    return c >= L'a' && c <= L'z';
}
inline bool isUpperAsciiChar(wchar_t c)
{
    return c >= L'A' && c <= L'Z';
}
inline bool isAsciiLetter(wchar_t c)
{
    return isLowerAsciiChar(c) || isUpperAsciiChar(c);
}
inline bool isAsciiLetterOrDigit(wchar_t c)
{
    return isAsciiLetter(c) || isDigitChar(c);
}
inline bool isAlphaChar(wchar_t c)
{
    return std::iswalpha(static_cast<wint_t>(c)) != 0;
}
inline bool isQuoteChar(wchar_t c)
{
    return c == L'"' || c == L'\'';
}
inline bool isBase64Char(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || c == L'+' || c == L'/';
}
inline bool isBelowSpaceChar(wchar_t c)
{
    return c >= 0 && c < 32;
}
inline bool isControlChar(wchar_t c)
{
    return (c >= 0 && c < 32) || (c >= 127 && c <= 159);
}

// Tests at a position of a 0-terminated text (a null pointer is never a match).
bool isLineBreakAt(const wchar_t *p);
bool isBlankAt(const wchar_t *p);
bool isBackslashEscapeAt(const wchar_t *p);
