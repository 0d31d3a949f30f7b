#pragma once
// Character classes of the string checks: HTML white space (tab, line feed, form feed,
// carriage return, space) and the C library's wide classes, which the checks name "wide".
#include <cwctype>

#include "core/WideText.h"  // the ASCII classes and the white space of texts

inline bool isHtmlSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r';
}
inline bool isWideLetter(wchar_t c)
{
    return std::iswalpha(static_cast<wint_t>(c)) != 0;
}
inline bool isWideLetterOrDigit(wchar_t c)
{
    return std::iswalnum(static_cast<wint_t>(c)) != 0;
}
