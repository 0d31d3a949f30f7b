/*
 * Steps a cursor over CSS escapes, name characters and identifiers in zero-terminated text. Each
 * function returns true with the cursor past what it took, or false with the cursor untouched;
 * none decodes the escape.
 */
#include "vocab/CssEscapes.h"

#include "core/WideText.h"

bool consumeCssHexEscape(const wchar_t *&cursor)
{
    if (*cursor != L'\\' || !isHexDigitChar(cursor[1]))
        return false;
    const wchar_t *p = cursor + 1;
    for (int n = 0; n < 6 && isHexDigitChar(*p); ++n)
        ++p;
    // One white-space character after the digits belongs to the escape, with CR LF taken as one:
    // "\26 B" leaves the cursor at B.
    if (*p == L'\r') {
        ++p;
        if (*p == L'\n')
            ++p;
    } else if (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\f') {
        ++p;
    }
    cursor = p;
    return true;
}

bool consumeCssEscape(const wchar_t *&cursor)
{
    if (*cursor != L'\\')
        return false;
    if (consumeCssHexEscape(cursor))
        return true;
    const wchar_t next = cursor[1];
    if (next == 0 || next == L'\n' || next == L'\r' || next == L'\f')
        return false;
    cursor += 2;
    return true;
}

bool consumeCssNameStart(const wchar_t *&cursor)
{
    if (isAsciiLetter(*cursor) || *cursor == L'_') {
        ++cursor;
        return true;
    }
    return consumeCssEscape(cursor);
}

bool consumeCssNameChar(const wchar_t *&cursor)
{
    const wchar_t c = *cursor;
    if (isAsciiLetterOrDigit(c) || c == L'-' || c == L'_' || isCssNonAscii(static_cast<uint32_t>(c))) {
        ++cursor;
        return true;
    }
    return consumeCssEscape(cursor);
}

bool consumeCssIdentifier(const wchar_t *&cursor)
{
    // Works on a copy, so a lone "-" or "--" fails without moving the caller's cursor.
    const wchar_t *p = cursor;
    if (*p == L'-')
        ++p;
    if (!consumeCssNameStart(p))
        return false;
    while (consumeCssNameChar(p)) {
    }
    cursor = p;
    return true;
}
