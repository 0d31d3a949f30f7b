/*
 * Answers yes-or-no questions about single characters and about the start of a link text, and
 * writes a character in percent-encoded form. The class tests build on the inline ASCII tests of
 * the header, and isUrlSafeText combines three of them. The relative-scheme questions read one
 * constant table, so a change to a row changes their answers together. Nothing is remembered
 * between calls.
 */
#include "text/UrlCharacters.h"

#include <cwchar>
#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/Utf8.h"
#include "core/WideText.h"

namespace {

struct RelativeScheme {
    const wchar_t *name;
    const wchar_t *defaultPort;
};

// Names must be in lower case, because findRelativeScheme compares them exactly. A null port marks
// a scheme that is relative but has no default port.
const RelativeScheme relativeSchemes[] = {
    {L"http", L"80"},   {L"https", L"443"}, {L"ftp", L"21"},  {L"file", nullptr},
    {L"gopher", L"70"}, {L"ws", L"80"},     {L"wss", L"443"},
};

const RelativeScheme *findRelativeScheme(const wchar_t *scheme)
{
    if (scheme == nullptr || scheme[0] == 0)
        return nullptr;
    for (const RelativeScheme &row : relativeSchemes) {
        if (std::wcscmp(row.name, scheme) == 0)
            return &row;
    }
    return nullptr;
}

// U+007F is in the set through the upper bound. '%' is not, so existing escapes pass through
// without being escaped twice.
bool inDefaultEncodeSet(uint32_t c)
{
    return c < 0x20 || c > 0x7E || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || c == '?' || c == '`';
}

}  // namespace

bool isUrlUnreserved(uint32_t c)
{
    return isUrlAsciiAlphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool isUrlGenDelim(uint32_t c)
{
    return c == '#' || c == '/' || c == ':' || c == '?' || c == '@' || c == '[' || c == ']';
}

bool isUrlSubDelim(uint32_t c)
{
    switch (c) {
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=': return true;
    default: return false;
    }
}

bool isUrlCodePoint(uint32_t c)
{
    if (c < 0x80) {
        if (isUrlAsciiAlphanumeric(c))
            return true;
        switch (c) {
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case '-':
        case '.':
        case '/':
        case ':':
        case ';':
        case '=':
        case '?':
        case '@':
        case '_':
        case '~': return true;
        default: return false;
        }
    }
    if (c < 0xA0 || c > 0x10FFFD || isSurrogate(c))
        return false;
    // U+FDD0 to U+FDEF are noncharacters in the middle of the first plane, so they need a test of
    // their own.
    if (c >= 0xFDD0 && c <= 0xFDEF)
        return false;
    // Catches the last two values of each plane, which are noncharacters: both 0x1FFFE and 0x1FFFF
    // give 0xFFFE under the mask.
    return (c & 0xFFFE) != 0xFFFE;
}

void stripUrlEdges(StrStore &text)
{
    const wchar_t *s = text.getString();
    auto isEdge = [](wchar_t c) { return c >= 0 && c <= 0x20; };
    size_t end = static_cast<size_t>(text.length());
    while (end > 0 && isEdge(s[end - 1]))
        --end;
    size_t first = 0;
    while (first < end && isEdge(s[first]))
        ++first;
    // Both indexes refer to the unshifted text, so the tail is cut before the head. For "  ab "
    // end is 4 and first is 2, which leaves "ab".
    if (end < text.length())
        text.truncateTo(end);
    if (first > 0)
        text.eraseRange(0, static_cast<int64_t>(first));
}

bool isUrlSafeText(const wchar_t *text)
{
    if (text == nullptr)
        return true;
    for (; *text; ++text) {
        uint32_t c = static_cast<uint32_t>(*text);
        if (!isUrlUnreserved(c) && !isUrlSubDelim(c) && !isUrlGenDelim(c) && c != '%')
            return false;
    }
    return true;
}

void percentEncodeCodePoint(uint32_t c, StrStore &target, bool simpleSet)
{
    bool encode = simpleSet ? (c < 0x20 || c > 0x7E) : inDefaultEncodeSet(c);
    if (!encode) {
        target.appendChar(static_cast<wchar_t>(c));
        return;
    }
    // The encoder writes U+FFFD for a lone surrogate or a value beyond Unicode.
    wchar_t unit = static_cast<wchar_t>(c);
    std::string bytes;
    appendUtf8(bytes, &unit, 1);
    // U+00E9, for example, has the UTF-8 bytes C3 A9 and is written as "%C3%A9".
    for (unsigned char byte : bytes)
        target.appendPercentHex(byte);
}

bool urlBeginsWithNoCase(const wchar_t *text, size_t n, const wchar_t *prefix)
{
    const auto at = [text](size_t i) { return static_cast<uint32_t>(text[i]); };
    size_t i = 0;
    while (i < n && at(i) <= 0x20)
        ++i;
    for (const wchar_t *p = prefix; *p != 0; ++p, ++i) {
        // Runs before each prefix character, so a line break inside "java\nscript:" does not stop
        // it from matching "javascript:".
        while (i < n && (at(i) == '\t' || at(i) == '\n' || at(i) == '\r'))
            ++i;
        if (i >= n || asciiToLower(text[i]) != *p)
            return false;
    }
    return true;
}

bool startsWithDataScheme(const wchar_t *text)
{
    return beginsWithAsciiNoCase(text, L"data:");
}

bool isWindowsPath(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return false;
    if (text[0] == L'\\' && text[1] == L'\\')
        return true;
    // text[1] is at worst the terminator, since an empty text has already returned. "C:\a" passes
    // and "C:/a" does not.
    return text[1] == L':' && std::wcschr(text, L'\\') != nullptr;
}

bool isRelativeSchemeName(const wchar_t *scheme)
{
    return findRelativeScheme(scheme) != nullptr;
}

const wchar_t *getRelativeSchemeDefaultPort(const wchar_t *scheme)
{
    const RelativeScheme *row = findRelativeScheme(scheme);
    return row != nullptr ? row->defaultPort : nullptr;
}

bool startsWithRelativeScheme(const wchar_t *text)
{
    if (text == nullptr || !isUrlAsciiLetter(static_cast<uint32_t>(text[0])))
        return false;
    for (const RelativeScheme &row : relativeSchemes) {
        size_t n = std::wcslen(row.name);
        // text[n] is read only after the name has matched, so it is at worst the terminator. The
        // ':' test keeps "https:" from matching the row "http".
        if (beginsWithAsciiNoCase(text, row.name) && text[n] == L':')
            return true;
    }
    return false;
}
