/*
 * Classifies characters and short texts, counts words and characters, builds word forms for
 * messages, compares texts by character frequency and splits off tokens. The functions keep no
 * state between calls and share little beyond the character predicates. Several of the whole-text
 * tests run through two templates that take the rule for one character as a lambda: one needs
 * every character to fit, the other a single one. Functions that fill a StrStore clear it first,
 * so its former content is replaced.
 */
#include "text/TextUtils.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/WideText.h"

namespace {

bool isAlnumChar(wchar_t c)
{
    return std::iswalnum(static_cast<wint_t>(c)) != 0;
}

char upperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

// ---- XML names ---------------------------------------------------------------------------

bool isNameStartCharExtended(wchar_t c)
{
    // The gaps matter: U+00D7, U+00F7 and U+037E are not name characters, and U+D800 to U+DFFF are
    // left out, so a surrogate half is refused.
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool isNameStartChar(wchar_t c)
{
    return isAsciiLetter(c) || c == L':' || c == L'_' || isNameStartCharExtended(c);
}

bool isXmlNameChar(wchar_t c)
{
    // The additions may continue a name but not start one, such as digits, "-", "." and the
    // combining marks U+0300 to U+036F.
    return isNameStartChar(c) || c == L'-' || c == L'.' || isDigitChar(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           c == 0x203F || c == 0x2040;
}

bool startsWithXmlNameAndSpace(const wchar_t *text)
{
    if (text == nullptr || !isNameStartChar(text[0]))
        return false;
    const wchar_t *p = text + 1;
    // The terminator is not a name character, so the loop cannot run past the end. For "ab c" it
    // stops at the space.
    while (isXmlNameChar(*p))
        ++p;
    return isXmlSpaceChar(*p);
}

// ---- character classes -------------------------------------------------------------------

namespace {

// A text of one character or more (just one under flags bit 1), each of which fits.
template <typename Fits>
bool allCharactersFit(const wchar_t *text, uint32_t flags, Fits fits)
{
    if (text == nullptr || text[0] == 0)
        return false;
    // Reading text[1] is allowed because text[0] is known not to be the terminator.
    if ((flags & 1) && text[1] != 0)
        return false;
    for (const wchar_t *p = text; *p != 0; ++p)
        if (!fits(*p))
            return false;
    return true;
}

// The text holds a character that fits.
template <typename Fits>
bool anyCharacterFits(const wchar_t *text, Fits fits)
{
    if (text == nullptr)
        return false;
    for (; *text != 0; ++text)
        if (fits(*text))
            return true;
    return false;
}

}  // namespace

bool isNameTokenText(const wchar_t *text, uint32_t flags)
{
    return allCharactersFit(text, flags, [](wchar_t c) {
        return isDigitChar(c) || isAlphaChar(c) || c == L'-' || c == L'.' || c == L'_' || c == L':';
    });
}

bool isUnquotedAttributeValueText(const wchar_t *text, uint32_t flags)
{
    return allCharactersFit(text, flags, [](wchar_t c) {
        return !(isHtmlWhitespace(c) || c == L'"' || c == L'\'' || c == L'=' || c == L'<' || c == L'>' || c == L'`');
    });
}

bool containsAsciiNoCase(std::wstring_view text, std::wstring_view part)
{
    // Written as a sum because text.size() - part.size() would wrap around when the part is the
    // longer one.
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (equalsAsciiNoCase(text.substr(i, part.size()), part))
            return true;
    return false;
}

bool isHashDelimitedName(const wchar_t *text)
{
    // Requiring a letter second means the last character cannot be the opening "#" itself, so the
    // shortest match is "#a#". Characters in between are not checked.
    if (text == nullptr || text[0] != L'#' || !isAlphaChar(text[1]))
        return false;
    return text[std::wcslen(text) - 1] == L'#';
}

bool containsLetter(const wchar_t *text)
{
    return anyCharacterFits(text, [](wchar_t c) { return isAlphaChar(c); });
}

bool containsAsciiDigit(const wchar_t *text)
{
    return anyCharacterFits(text, [](wchar_t c) { return isDigitChar(c); });
}

bool isThreeOrFourCapitals(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    size_t n = std::wcslen(text);
    // The length is tested before trimming, so trailing white space counts towards it: "ABC "
    // passes, "ABC" with two spaces is refused for its length, and "AB " fails once trimmed to
    // two.
    if (n != 3 && n != 4)
        return false;
    while (n > 0 && isWhitespaceChar(text[n - 1]))
        --n;
    if (n < 3)
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (!isUpperAsciiChar(text[i]))
            return false;
    }
    return true;
}

bool isTextOfKind(const wchar_t *text, int kind)
{
    if (text == nullptr)
        return false;
    // An empty text counts as all digits, since the loop finds nothing to refuse.
    if (kind == 2) {
        for (; *text != 0; ++text) {
            if (!isDigitChar(*text))
                return false;
        }
        return true;
    }
    if (kind != 4)
        return false;
    // A list of words: letter, then alphanumerics or '-', separated by white space.
    const wchar_t *p = text;
    if (*p == 0)
        return true;
    // Each round reads one word and the white space after it. The sole way to false is a word that
    // ends exactly at the terminator: "ab c-1" gives false, while "ab,", " ab" and "ab " give
    // true.
    for (;;) {
        if (!isAlphaChar(*p))
            return true;
        ++p;
        while (isAlnumChar(*p) || *p == L'-')
            ++p;
        if (*p == 0)
            return false;
        if (!isHtmlWhitespace(*p))
            return true;
        while (isHtmlWhitespace(*p))
            ++p;
        if (*p == 0)
            return true;  // trailing white space
    }
}

int64_t countWords(const wchar_t *text)
{
    if (text == nullptr)
        return 0;
    int64_t words = 0;
    bool inWord = false;
    for (; *text != 0; ++text) {
        // A word is counted at its first character, so runs of white space and white space at
        // either end add nothing.
        if (isWhitespaceChar(*text)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++words;
        }
    }
    return words;
}

int64_t countChar(const wchar_t *text, wchar_t c)
{
    if (text == nullptr)
        return 0;
    int64_t n = 0;
    for (; *text != 0; ++text) {
        if (*text == c)
            ++n;
    }
    return n;
}

// ---- words for messages ------------------------------------------------------------------

const wchar_t *getIndefiniteArticle(const wchar_t *word)
{
    if (word == nullptr)
        return L"a";
    // Leading signs are skipped, so "<input>" is judged by its "i" and gives "an". A text without
    // letters reaches the terminator and gets "a".
    while (*word != 0 && !isAlphaChar(*word))
        ++word;
    switch (std::towlower(static_cast<wint_t>(*word))) {
    case L'a':
    case L'e':
    case L'i':
    case L'o':
    case L'u': return L"an";
    default: return L"a";
    }
}

const wchar_t *getIndefiniteArticleFor(const StrStore *word)
{
    return word == nullptr ? L"" : getIndefiniteArticle(word->getString());
}

void makePlural(StrStore &out, const wchar_t *word, int64_t n)
{
    out.clear();
    if (word == nullptr)
        return;
    out.append(word);
    // Zero takes the plural too: 0 and 2 add the "s", 1 does not.
    if (n != 1)
        out.appendChar(L's');
}

void makePluralY(StrStore &out, const wchar_t *stem, int64_t n)
{
    out.clear();
    out.append(stem);
    // The stem comes without its ending: "entr" becomes "entry" for 1 and "entries" for any other
    // count.
    out.append(n == 1 ? L"y" : L"ies");
}

// ---- similarity ----------------------------------------------------------------------------

void buildCharacterHistogram(int32_t counts[256], const wchar_t *text)
{
    // Clearing comes before the null test, so a null text gives a histogram of zeros.
    std::memset(counts, 0, 256 * sizeof(int32_t));
    if (text == nullptr)
        return;
    for (; *text != 0; ++text) {
        // Characters from 256 up are ignored, which keeps the index inside the array. The test
        // against 0 matters where wchar_t is signed.
        if (*text >= 0 && *text < 256)
            ++counts[*text];
    }
}

int32_t characterHistogramSimilarity(const int32_t counts[256], const wchar_t *text)
{
    int32_t other[256];
    buildCharacterHistogram(other, text);
    int32_t score = 0;
    for (int c = 0; c < 256; ++c) {
        int32_t a = counts[c];
        int32_t b = other[c];
        // Each shared occurrence adds 1 and each surplus one subtracts 1. "aab" against "ab"
        // scores 1 - 1 for "a" and 1 - 0 for "b", so 1. Equal texts score their number of counted
        // characters, and texts with nothing in common go negative.
        score += (a < b ? a : b) - std::abs(a - b);
    }
    return score;
}

// ---- small conversions -------------------------------------------------------------------

void getTextBeforeParenthesis(StrStore &out, const wchar_t *text)
{
    out.clear();
    if (text == nullptr)
        return;
    const wchar_t *paren = std::wcschr(text, L'(');
    // Without a parenthesis, or with one in first place, out stays empty. "foo(bar)" gives "foo".
    if (paren != nullptr && paren > text)
        out.append(text, static_cast<int64_t>(paren - text));
}

int mapTriState(int v)
{
    if (v == 0)
        return 0;
    // 3 becomes 2, and every other value except 0 becomes 1, negative ones included.
    return v == 3 ? 2 : 1;
}

int64_t findNarrowNoCase(const char *text, const char *sub)
{
    if (text == nullptr || sub == nullptr)
        return -1;
    size_t n = std::strlen(sub);
    if (n == 0)
        return 0;
    char first = upperAscii(sub[0]);
    for (const char *p = text; *p != 0; ++p) {
        if (upperAscii(*p) != first)
            continue;
        // The first byte has already matched, so comparing starts at 1. The test of p[i] against 0
        // keeps the loop inside the text when sub is longer than what is left.
        size_t i = 1;
        while (i < n && p[i] != 0 && upperAscii(p[i]) == upperAscii(sub[i]))
            ++i;
        if (i == n)
            return p - text;
    }
    return -1;
}

int readQuotedToken(const wchar_t **cursor, const wchar_t **tokenEnd, const wchar_t **next)
{
    // Both outputs are cleared up front, so they are null whenever -1 is returned. Either pointer
    // may be null if the caller has no use for it.
    if (tokenEnd != nullptr)
        *tokenEnd = nullptr;
    if (next != nullptr)
        *next = nullptr;
    if (cursor == nullptr || *cursor == nullptr)
        return -1;
    const wchar_t *p = *cursor;
    // White space is skipped even when no token follows, so *cursor then rests on the terminator.
    while (*p != 0 && isWhitespaceChar(*p))
        ++p;
    *cursor = p;
    if (*p == 0)
        return -1;
    if (isQuoteChar(*p)) {
        wchar_t quote = *p;
        const wchar_t *start = p + 1;
        *cursor = start;
        const wchar_t *close = std::wcschr(start, quote);
        if (close != nullptr) {
            // tokenEnd is inclusive and points at the last character. An empty token cannot
            // express that and gets start, just like a token of one character; next tells them
            // apart, being start + 1 for the empty one and start + 2 for the other.
            if (tokenEnd != nullptr)
                *tokenEnd = close == start ? start : close - 1;
            if (next != nullptr)
                *next = close + 1;
            return 1;
        }
        const wchar_t *end = start + std::wcslen(start);
        if (tokenEnd != nullptr)
            *tokenEnd = end == start ? start : end - 1;
        // next rests on the terminator, so a further call from there returns -1.
        if (next != nullptr)
            *next = end;
        return 2;
    }
    const wchar_t *q = p;
    // Quotes inside a plain token do not end it. At least one character is taken, so q - 1 is
    // never before p.
    while (*q != 0 && !isWhitespaceChar(*q))
        ++q;
    if (tokenEnd != nullptr)
        *tokenEnd = q - 1;
    if (next != nullptr)
        *next = q;
    return 0;
}
