#include "text/CharsetSniffing.h"

#include <cstring>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "text/CodePages.h"
#include "text/TextEncoding.h"

namespace {

bool isSpaceByte(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// First occurrence of word (ASCII case ignored) at or after text, or null.
const char *findAsciiNoCase(const char *text, const char *word)
{
    for (const char *p = text; *p; ++p) {
        if (beginsWithAsciiNoCase(p, word))
            return p;
    }
    return nullptr;
}

bool isNameChar(wchar_t c)
{
    return isAlphaChar(c) || isDigitChar(c) || c == L'-' || c == L'_' || c == L'.';
}

// The end of a tag whose name ends at p: its '>' outside quoted values, or the text's end.
const char *tagEnd(const char *p)
{
    for (char quote = 0; *p != 0; ++p) {
        if (quote != 0) {
            if (*p == quote)
                quote = 0;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        } else if (*p == '>') {
            return p;
        }
    }
    return p;
}

// The first "charset=" (ASCII case ignored) between from and end, or null.
const char *findCharsetBefore(const char *from, const char *end)
{
    for (const char *p = from; p + 8 <= end; ++p) {
        if (beginsWithAsciiNoCase(p, "charset="))
            return p;
    }
    return nullptr;
}

// The name after "charset=" in the attributes of the first meta element that has one, from at
// most 32 bytes. Text outside the tags never counts: a paragraph may well mention a charset.
bool metaCharsetName(const char *text, StrStore &name)
{
    // Stop at the first meta that has one: searching on for the next would read the whole page.
    const char *charset = nullptr;
    for (const char *meta = findAsciiNoCase(text, "<meta"); meta != nullptr;
         meta = findAsciiNoCase(meta + 5, "<meta")) {
        const char after = meta[5];
        if (after == '/' || after == '>' || isSpaceByte(after))
            charset = findCharsetBefore(meta + 5, tagEnd(meta + 5));
        if (charset != nullptr)
            break;
    }
    if (charset == nullptr)
        return false;
    const char *start = charset + 8;
    // A name is ASCII: the bytes of the document's own encoding that may follow within the
    // window are no part of it, and not UTF-8.
    size_t n = 0;
    while (n < 32 && start[n] != 0 && static_cast<unsigned char>(start[n]) < 0x80)
        ++n;
    const bool cutAtByte = n < 32 && start[n] != 0;
    StrStore window;
    if (setFromUtf8(window, start, static_cast<int64_t>(n), 2) < 0)
        return false;
    const wchar_t *p = window.getString();
    while (*p && isWhitespaceChar(*p))
        ++p;
    if (!isAlphaChar(*p) && !isQuoteChar(*p))
        return false;
    if (isQuoteChar(*p))
        ++p;
    const wchar_t *end = p;
    while (*end && isNameChar(*end))
        ++end;
    // A name that runs into a byte of another character is none.
    if (*end == 0 && cutAtByte)
        return false;
    name.setStringN(p, static_cast<size_t>(end - p));
    return true;
}

bool isLineEndByte(char c)
{
    return c == '\r' || c == '\n' || c == 0;
}

bool cssCharsetName(const char *text, StrStore &name)
{
    const char *p = text;
    while (!isLineEndByte(*p) && *p != '"')
        ++p;
    if (*p != '"')
        return false;
    const char *start = ++p;
    while (!isLineEndByte(*p) && *p != '"')
        ++p;
    if (*p != '"')
        return false;
    return setFromUtf8(name, start, p - start, 2) >= 0;
}

bool xmlEncodingName(const char *text, StrStore &name)
{
    const char *p = text + 5;  // after "<?xml"
    while (*p != '?' && *p != '>' && *p != '\r' && *p != '\n' && *p != 0)
        ++p;
    if (p[0] != '?' || p[1] != '>')
        return false;
    const char *end = p;
    const char *found = nullptr;
    for (const char *q = text + 5; q + 8 <= end; ++q) {
        if (beginsWithAsciiNoCase(q, "encoding")) {
            found = q + 8;
            break;
        }
    }
    if (found == nullptr)
        return false;
    while (found < end && *found != '"' && *found != '\'')
        ++found;
    if (found == end)
        return false;
    char quote = *found;
    const char *start = found + 1;
    const char *close = start;
    while (close < end && *close != quote)
        ++close;
    if (close == end)
        return false;
    return setFromUtf8(name, start, close - start, 2) >= 0;
}

}  // namespace

bool isAcceptableDeclaredCharset(const wchar_t *name, uint32_t *refusedFlags)
{
    if (name == nullptr || equalsAsciiNoCase(name, L"utf-8") || !beginsWithAsciiNoCase(name, L"utf"))
        return true;
    for (const wchar_t *wide : {L"utf-16", L"utf-32", L"utf16", L"utf32"}) {
        if (beginsWithAsciiNoCase(name, wide)) {
            if (refusedFlags)
                *refusedFlags |= 1;
            return false;
        }
    }
    return true;
}

bool sniffCharset(const char *bytes, EncodingSpec &out, int documentType)
{
    if (bytes == nullptr)
        return false;
    const char *text = bytes;
    while (isSpaceByte(*text))
        ++text;
    StrStore name;
    if (std::strncmp(text, "<?xml", 5) == 0) {
        if (!xmlEncodingName(text, name))
            return false;
    } else if (documentType == 1 || beginsWithAsciiNoCase(text, "<!DOCTYPE ") || beginsWithAsciiNoCase(text, "<html") ||
               beginsWithAsciiNoCase(text, "<?php")) {
        if (!metaCharsetName(text, name))
            return false;
    } else if (std::strncmp(text, "@charset", 8) == 0) {
        if (!cssCharsetName(text, name))
            return false;
    } else {
        return false;
    }
    if (!isAcceptableDeclaredCharset(name.getString(), &out.flags))
        return false;
    return out.set(codePageFromCharsetName(name.getString()), name);
}
