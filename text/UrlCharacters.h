#pragma once
// Character classes of URLs, the percent-encoder of the URL parser, the relative-scheme table
// and quick tests on link texts. Code points are 32-bit values.
#include <cstddef>
#include <cstdint>

#include "core/Utf16.h"

class StrStore;

inline bool isUrlAsciiLetter(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
inline bool isUrlAsciiLower(uint32_t c)
{
    return c >= 'a' && c <= 'z';
}
inline bool isUrlAsciiUpper(uint32_t c)
{
    return c >= 'A' && c <= 'Z';
}
inline bool isUrlAsciiDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}
inline bool isUrlAsciiAlphanumeric(uint32_t c)
{
    return isUrlAsciiLetter(c) || isUrlAsciiDigit(c);
}
inline bool isUrlHexDigit(uint32_t c)
{
    return isUrlAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Callers test isUrlHexDigit first.
inline uint32_t urlHexDigitValue(uint32_t c)
{
    return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
}

bool isUrlUnreserved(uint32_t c);  // RFC 3986 unreserved
bool isUrlGenDelim(uint32_t c);    // RFC 3986 gen-delims
bool isUrlSubDelim(uint32_t c);    // RFC 3986 sub-delims
// The URL code points of the URL Standard (without '%').
bool isUrlCodePoint(uint32_t c);
// Every character unreserved, a delimiter or '%'; null counts as safe.
bool isUrlSafeText(const wchar_t *text);

// Appends the code point, as '%' and two upper-case hexadecimal digits per UTF-8 byte when it
// is in the encode set: the simple set (below U+0020, above U+007E) or the default set (the
// simple set, space, '"', '#', '<', '>', '?' and '`'). A code point without a UTF-8 form is
// written as the encoded U+FFFD.
void percentEncodeCodePoint(uint32_t c, StrStore &target, bool simpleSet);

// Removes the C0 controls and spaces at both ends, as a URL parser does; a wider space
// (U+2003, U+00A0) is part of the URL.
void stripUrlEdges(StrStore &text);

// Whether the URL begins with the prefix (lower-case ASCII, such as "javascript:") as a browser
// reads it: past the C0 controls and spaces at its start, with every ASCII tab and newline
// skipped, ignoring ASCII case.
bool urlBeginsWithNoCase(const wchar_t *text, size_t n, const wchar_t *prefix);

// Begins with "data:" ignoring case.
bool startsWithDataScheme(const wchar_t *text);
// "X:" followed somewhere by a backslash, or a leading "\\".
bool isWindowsPath(const wchar_t *text);

// The relative schemes with their default ports ("http" 80, "https" 443, "ftp" 21, "file"
// none, "gopher" 70, "ws" 80, "wss" 443).
bool isRelativeSchemeName(const wchar_t *scheme);
// The default port text of a relative scheme; null for "file" and for other schemes.
const wchar_t *getRelativeSchemeDefaultPort(const wchar_t *scheme);
// A relative scheme then ':', ignoring case; null gives false.
bool startsWithRelativeScheme(const wchar_t *text);
