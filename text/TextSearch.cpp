/*
 * Finds characters and substrings in wide C strings and tests how a text begins or ends, with or
 * without regard to case. The functions keep no state and leave the text unchanged. Positions
 * count from the start of the whole text, even when the search began further in. A null text gives
 * -1, null or false, according to the return type.
 */
#include "text/TextSearch.h"

#include <cwchar>
#include <cwctype>

#include "core/StrStore.h"
#include "core/WideText.h"

int64_t findCharIndex(const wchar_t *text, wchar_t c, int64_t start)
{
    if (text == nullptr || start < 0)
        return -1;
    // wcsnlen stops at the terminator, so a start past the end is refused before text + start is
    // formed. A start equal to the length is allowed.
    if (::wcsnlen(text, static_cast<size_t>(start)) < static_cast<size_t>(start))
        return -1;
    const wchar_t *p = std::wcschr(text + start, c);
    // wcschr finds the terminator when c is 0; testing *p turns that into -1.
    return p && *p ? p - text : -1;
}

const wchar_t *findCharPtr(const wchar_t *text, wchar_t c)
{
    if (text == nullptr || c == 0)
        return nullptr;
    return std::wcschr(text, c);
}

int64_t findSubstringEx(const wchar_t *text, const wchar_t *sub, uint32_t options)
{
    if (text == nullptr || sub == nullptr || sub[0] == 0)
        return -1;
    bool ignoreCase = (options & 0x4) != 0;
    if (options & 0x2) {
        size_t n = std::wcslen(text), m = std::wcslen(sub);
        if (m > n)
            return -1;
        const wchar_t *tail = text + n - m;
        bool equal = ignoreCase ? equalsNoCase(tail, sub) : std::wcscmp(tail, sub) == 0;
        return equal ? static_cast<int64_t>(n - m) : -1;
    }
    return ignoreCase ? findStringNoCase(text, sub) : findString(text, sub);
}

int64_t findNoCaseFromEx(const wchar_t *text, const wchar_t *sub, int64_t start, size_t n)
{
    if (text == nullptr || sub == nullptr || sub[0] == 0)
        return -1;
    size_t length = std::wcslen(sub);
    if (n == 0 || n > length)
        n = length;
    // A negative start means the beginning here, whereas findCharIndex refuses it.
    if (start < 0)
        start = 0;
    if (::wcsnlen(text, static_cast<size_t>(start)) < static_cast<size_t>(start))
        return -1;
    wint_t first = std::towlower(static_cast<wint_t>(sub[0]));
    for (const wchar_t *p = text + start; *p; ++p) {
        if (std::towlower(static_cast<wint_t>(*p)) == first && equalsNNoCase(p, sub, n))
            return p - text;
    }
    return -1;
}

int64_t findNoCaseFrom(const wchar_t *text, const StrStore &sub, int64_t start)
{
    return findNoCaseFromEx(text, sub.getString(), start, 0);
}

int64_t lastIndexOfString(const wchar_t *text, const wchar_t *sub, uint32_t options)
{
    if (text == nullptr || sub == nullptr || sub[0] == 0)
        return -1;
    size_t n = std::wcslen(text), m = std::wcslen(sub);
    if (m > n)
        return -1;
    // Offsets run from n - m down to 0: with n = 5 and m = 2 they are 3, 2, 1, 0. The decrement
    // sits in the test because i is unsigned.
    for (size_t i = n - m + 1; i-- > 0;) {
        // Option 0x2 asks for an exact-case comparison here, while in findSubstringEx the same bit
        // ties the match to the end.
        bool equal = (options & 0x2) ? std::wcsncmp(text + i, sub, m) == 0 : equalsNNoCase(text + i, sub, m);
        if (equal)
            return static_cast<int64_t>(i);
    }
    return -1;
}

bool endsWithNoCase(const wchar_t *text, const wchar_t *suffix)
{
    if (text == nullptr || suffix == nullptr)
        return false;
    size_t n = std::wcslen(text), m = std::wcslen(suffix);
    return m <= n && equalsNoCase(text + n - m, suffix);
}

bool beginsWithNoCaseAfterHtmlSpace(const wchar_t *text, const wchar_t *prefix, size_t n)
{
    if (text == nullptr || prefix == nullptr)
        return false;
    while (isHtmlWhitespace(*text))
        ++text;
    size_t length = std::wcslen(prefix);
    if (n == 0 || n > length)
        n = length;
    return equalsNNoCase(text, prefix, n);
}
