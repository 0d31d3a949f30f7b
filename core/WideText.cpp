#include "core/WideText.h"

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <strings.h>

#include "core/AsciiCase.h"
#include "core/StrStore.h"

namespace {

// The ASCII fold of each ASCII character, read where a pair is known ASCII: one load instead of
// a test and an add per character.
struct AsciiFoldTable {
    unsigned char folded[128];
    constexpr AsciiFoldTable() : folded()
    {
        for (int c = 0; c < 128; c++)
            folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
};
constexpr AsciiFoldTable kAsciiFold;

// Both characters ASCII, tested at once.
bool bothAscii(wchar_t x, wchar_t y)
{
    return (static_cast<uint32_t>(x) | static_cast<uint32_t>(y)) < 0x80;
}

// The rest of a compare from a differing pair beyond ASCII, for at most n characters: each pair
// folded as the library folds a character, ASCII by ASCII rules, and the difference of the
// first folds that differ as the library gives it. Apart, so that the compares' loops over
// ASCII stay without a frame.
[[gnu::noinline]] int compareRestFolded(const wchar_t *a, const wchar_t *b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const wchar_t x = a[i], y = b[i];
        if (x == y) {
            if (x == 0)
                return 0;
            continue;
        }
        const auto fx = static_cast<wint_t>(foldAsciiThenWide(x)), fy = static_cast<wint_t>(foldAsciiThenWide(y));
        if (fx != fy)
            return static_cast<int>(fx - fy);
    }
    return 0;
}

// Names and keywords are nearly always ASCII: those pairs are folded here. From a differing
// pair beyond ASCII on, the characters are folded one at a time as the library folds, but ASCII
// keeps the ASCII fold under every locale, as the case-blind keys do (foldAsciiThenWide). Equal
// characters, ASCII or not, fold alike, so they are stepped over unfolded: most pairs compared
// are spelt alike. Bounded, it stops after n characters; unbounded, the loop has no count.
template <bool Bounded>
inline int compareFolded(const wchar_t *a, const wchar_t *b, size_t n)
{
    for (size_t i = 0; !Bounded || i < n; ++i) {
        const wchar_t x = a[i], y = b[i];
        if (x == y) {
            if (x == 0)
                return 0;
            continue;
        }
        if (!bothAscii(x, y))
            return compareRestFolded(a + i, b + i, Bounded ? n - i : SIZE_MAX);
        const int fx = kAsciiFold.folded[x], fy = kAsciiFold.folded[y];
        if (fx != fy)
            return fx - fy;
    }
    return 0;
}

}  // namespace

int caseCompare(const wchar_t *a, const wchar_t *b)
{
    return compareFolded<false>(a, b, 0);
}

int caseCompareN(const wchar_t *a, const wchar_t *b, size_t n)
{
    return compareFolded<true>(a, b, n);
}

int compareNoCase(const wchar_t *a, const wchar_t *b)
{
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    return caseCompare(a, b);
}

int compareNNoCase(const wchar_t *a, const wchar_t *b, size_t n)
{
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    return caseCompareN(a, b, n);
}

int compareNNoCaseA(const char *a, const char *b, size_t n)
{
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    return strncasecmp(a, b, n);
}

bool equalsNoCase(const wchar_t *a, const wchar_t *b)
{
    return a != nullptr && b != nullptr && caseCompare(a, b) == 0;
}

bool equalsNNoCase(const wchar_t *a, const wchar_t *b, size_t n)
{
    return a != nullptr && b != nullptr && caseCompareN(a, b, n) == 0;
}

bool beginsWith(const wchar_t *text, const wchar_t *prefix)
{
    if (text == nullptr || prefix == nullptr)
        return false;
    // Stops at the first difference: most texts asked about differ at once.
    for (; *prefix != 0; ++text, ++prefix)
        if (*text != *prefix)
            return false;
    return true;
}

bool beginsWith(const wchar_t *text, const wchar_t *prefix, size_t n)
{
    return text != nullptr && prefix != nullptr && std::wcsncmp(text, prefix, n) == 0;
}

bool beginsWithNoCase(const wchar_t *text, const wchar_t *prefix)
{
    if (text == nullptr || prefix == nullptr)
        return false;
    // caseCompareN over the prefix, without measuring it first.
    for (size_t i = 0; prefix[i] != 0; ++i) {
        const wchar_t x = text[i], y = prefix[i];
        if (x == y)
            continue;
        if (!bothAscii(x, y))
            return caseCompareN(text + i, prefix + i, std::wcslen(prefix + i)) == 0;
        if (kAsciiFold.folded[x] != kAsciiFold.folded[y])
            return false;
    }
    return true;
}

bool isInListNoCase(const wchar_t *text, const wchar_t *const *list)
{
    if (text == nullptr || list == nullptr)
        return false;
    for (; *list != nullptr && (*list)[0] != 0; ++list) {
        if (caseCompare(text, *list) == 0)
            return true;
    }
    return false;
}

bool isInListNoCase(const StrStoreBase *text, const wchar_t *const *list)
{
    return text != nullptr && isInListNoCase(text->getString(), list);
}

bool isInListWithFlags(const wchar_t *text, const wchar_t *const *list, int flags)
{
    if (text == nullptr || list == nullptr)
        return false;
    for (; *list != nullptr && (*list)[0] != 0; ++list) {
        bool equal = (flags & 1) ? std::wcscmp(text, *list) == 0 : caseCompare(text, *list) == 0;
        if (equal)
            return true;
    }
    return false;
}

bool wcsContainsChar(const wchar_t *text, wchar_t c)
{
    return text != nullptr && c != 0 && std::wcschr(text, c) != nullptr;
}

bool containsCharNoCase(const wchar_t *text, wchar_t c)
{
    if (text == nullptr || c == 0)
        return false;
    wint_t upper = std::towupper(static_cast<wint_t>(c));
    for (; *text; ++text) {
        if (*text == c || std::towupper(static_cast<wint_t>(*text)) == upper)
            return true;
    }
    return false;
}

bool beginsWithUrlScheme(const wchar_t *text)
{
    static const wchar_t *const schemes[] = {L"http:", L"https:",  L"mailto:", L"ftp:", L"mms:",
                                             L"rtsp:", L"telnet:", L"gopher:", L""};
    if (text == nullptr)
        return false;
    for (const wchar_t *const *s = schemes; (*s)[0]; ++s) {
        if (beginsWithNoCase(text, *s))
            return true;
    }
    return false;
}

int64_t findString(const wchar_t *text, const wchar_t *find, int64_t start, size_t n)
{
    if (text == nullptr || find == nullptr)
        return -1;
    if (n == 0)
        n = std::wcslen(find);
    if (n == 0)
        return -1;
    if (start < 0)
        start = 0;
    // A start beyond the end finds nothing, and nothing past the terminator is read.
    if (::wcsnlen(text, static_cast<size_t>(start)) < static_cast<size_t>(start))
        return -1;
    for (const wchar_t *p = text + start; *p; ++p) {
        if (*p == find[0] && std::wcsncmp(p, find, n) == 0)
            return p - text;
    }
    return -1;
}

int64_t findStringNoCase(const wchar_t *text, const wchar_t *find, int64_t start)
{
    if (text == nullptr || find == nullptr || find[0] == 0)
        return -1;
    if (start < 0)
        start = 0;
    if (::wcsnlen(text, static_cast<size_t>(start)) < static_cast<size_t>(start))
        return -1;
    size_t n = std::wcslen(find);
    // Folded as caseCompareN folds, so that an ASCII word is found under any locale.
    const wchar_t first = foldAsciiThenWide(find[0]);
    for (const wchar_t *p = text + start; *p; ++p) {
        if (foldAsciiThenWide(*p) == first && caseCompareN(p, find, n) == 0)
            return p - text;
    }
    return -1;
}

bool isLineBreakAt(const wchar_t *p)
{
    return p != nullptr && (*p == 10 || *p == 13 || *p == 12);
}

bool isBlankAt(const wchar_t *p)
{
    return p != nullptr && (*p == 32 || *p == 9 || isLineBreakAt(p));
}

bool isBackslashEscapeAt(const wchar_t *p)
{
    return p != nullptr && p[0] == L'\\' && p[1] != 0 && !isLineBreakAt(p + 1);
}
