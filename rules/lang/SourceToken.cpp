// The rule language's lexer. It is a loop over the characters, never recursive: comments
// restart the loop, so a text of a million comments or brackets costs no stack.
#include "rules/lang/SourceToken.h"

#include <cwctype>

#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

// The token part of an excerpt is cut here: a megabyte literal would otherwise be copied into
// every message about it.
constexpr int64_t excerptTokenLimit = 200;
constexpr int64_t excerptContext = 40;

bool isLexSpace(wchar_t c)
{
    return c == 9 || c == 10 || c == 13 || c == 32;
}
// Every locale classes ASCII as the C locale does; only other characters need the locale's
// tables, which cost a call each.
bool isWordStart(wchar_t c)
{
    return c < 128 ? c == L'_' || isAsciiLetter(c) : isAlphaChar(c);
}
bool isWordChar(wchar_t c)
{
    return c < 128 ? c == L'_' || isAsciiLetterOrDigit(c) : std::iswalnum(static_cast<wint_t>(c)) != 0;
}

size_t skipSpace(const wchar_t *s, size_t n, size_t i)
{
    while (i < n && isLexSpace(s[i]))
        i++;
    return i;
}

// Digits and points, any number of them, with one exponent letter anywhere and a sign right
// after it.
size_t scanDecimal(const wchar_t *s, size_t n, size_t i)
{
    bool exponent = false;
    while (i < n) {
        wchar_t c = s[i];
        if (isDigitChar(c) || c == L'.') {
            i++;
        } else if ((c == L'e' || c == L'E') && !exponent) {
            exponent = true;
            i++;
            if (i < n && (s[i] == L'+' || s[i] == L'-'))
                i++;
        } else {
            break;
        }
    }
    return i;
}

// The length of the operator or punctuation token at s[i], 0 when c begins none. In plain
// mode a sign that begins a number gives the length of the whole number.
size_t operatorLength(const wchar_t *s, size_t n, size_t i, bool operatorMode)
{
    const wchar_t c = s[i];
    const wchar_t next = i + 1 < n ? s[i + 1] : 0;
    const wchar_t after = i + 2 < n ? s[i + 2] : 0;
    switch (c) {
    case L'!': return next == L'=' ? (after == L'=' ? 3 : 2) : 1;
    case L'%':
    case L'*':
    case L'^':
    case L'/': return next == L'=' ? 2 : 1;
    case L'&':
    case L'|': return next == c || next == L'=' ? 2 : 1;
    case L'+':
    case L'-':
        if (next == L'=')
            return 2;
        if (operatorMode)
            return next == c ? 2 : 1;
        if (isDigitChar(next) || next == L'.' || next == L'e' || next == L'E')
            return scanDecimal(s, n, i + 1) - i;
        return 1;
    case L'<':
        if (next == L'<')
            return after == L'=' ? 3 : 2;
        return next == L'=' || next == L'>' ? 2 : 1;
    case L'>':
        if (next == L'>')
            return after == L'=' ? 3 : 2;
        return next == L'=' ? 2 : 1;
    case L'=':
        if (next == L'=')
            return after == L'=' ? 3 : 2;
        return next == L'>' ? 2 : 1;
    case L'#':
    case L'$':
    case L'(':
    case L')':
    case L',':
    case L':':
    case L';':
    case L'@':
    case L'[':
    case L']':
    case L'{':
    case L'}':
    case L'.': return 1;
    default: return 0;
    }
}

wchar_t escapedChar(wchar_t c, bool doubleQuoted)
{
    if (c == L'\'' || c == L'\\')
        return c;
    if (!doubleQuoted)
        return 0;
    switch (c) {
    case L'"': return L'"';
    case L'a': return 7;
    case L'b': return 8;
    case L'f': return 12;
    case L'n': return 10;
    case L'r': return 13;
    case L't': return 9;
    default: return 0;
    }
}

// Left to right, each backslash pairing with the character after it; a pair that is no escape
// stays as it is.
void replaceEscapes(StrStore &token, bool doubleQuoted)
{
    wchar_t *d = token.data();
    const size_t n = token.length();
    size_t w = 0;
    for (size_t r = 0; r < n; r++) {
        const wchar_t c = d[r];
        if (c != L'\\' || r + 1 == n) {
            d[w++] = c;
            continue;
        }
        const wchar_t next = d[++r];
        if (const wchar_t decoded = escapedChar(next, doubleQuoted)) {
            d[w++] = decoded;
        } else {
            d[w++] = c;
            d[w++] = next;
        }
    }
    token.truncateTo(w);
}

bool finish(bool result, uint32_t found, uint32_t *lexFlags, StrStoreEx &source)
{
    if (lexFlags != nullptr)
        *lexFlags = found;
    source.setUserFlags(found);
    return result;
}

bool readToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status, uint32_t mode,
               int64_t &start)
{
    const wchar_t *s = source.getString();
    const size_t n = source.length();
    size_t i = static_cast<size_t>(source.getPos());
    start = static_cast<int64_t>(i);
    if (status.isSet()) {
        token.clear();
        return finish(false, 0, lexFlags, source);
    }
    uint32_t found = 0;
    size_t end = 0;
    for (;;) {
        i = skipSpace(s, n, i);
        start = static_cast<int64_t>(i);
        if (i >= n) {
            token.clear();
            source.setPos(static_cast<int64_t>(n));
            return finish(true, sourceTokenLast, lexFlags, source);
        }
        const wchar_t c = s[i];
        const wchar_t next = i + 1 < n ? s[i + 1] : 0;
        if (c == L'/' && next == L'*') {
            size_t close = i + 2;
            while (close + 1 < n && !(s[close] == L'*' && s[close + 1] == L'/'))
                close++;
            if (close + 1 >= n) {
                token.clear();
                source.setPos(static_cast<int64_t>(n));
                status.setError(unendedCommentError, textRow(TextRow::programUnendedComment));
                return finish(false, 0, lexFlags, source);
            }
            i = close + 2;
            continue;
        }
        if (c == L'/' && next == L'/') {
            while (i < n && s[i] != L'\r' && s[i] != L'\n')
                i++;
            if (i < n)
                i++;
            continue;
        }
        if (isWordStart(c)) {
            end = i + 1;
            while (end < n && isWordChar(s[end]))
                end++;
            token.setStringN(s + i, end - i);
        } else if (c == L'0' && (next == L'x' || next == L'X')) {
            end = i + 2;
            while (end < n && isHexDigitChar(s[end]))
                end++;
            token.setStringN(s + i, end - i);
        } else if (isDigitChar(c) || (c == L'.' && isDigitChar(next))) {
            end = scanDecimal(s, n, i);
            token.setStringN(s + i, end - i);
        } else if (c == L'"' || c == L'\'') {
            size_t close = i + 1;
            while (close < n && s[close] != c)
                close += s[close] == L'\\' ? 2 : 1;
            if (close >= n) {
                token.clear();
                source.setPos(static_cast<int64_t>(n));
                status.setError(unendedStringError, textRow(TextRow::programUnendedString));
                return finish(false, 0, lexFlags, source);
            }
            token.setStringN(s + i + 1, close - i - 1);
            if (token.hasChar(L'\\'))
                replaceEscapes(token, c == L'"');
            found = sourceTokenString | (c == L'"' ? uint32_t{sourceTokenDoubleQuoted} : 0u);
            end = close + 1;
        } else if (size_t length = operatorLength(s, n, i, (mode & sourceOperatorMode) != 0)) {
            end = i + length;
            token.setStringN(s + i, length);
        } else {
            token.clear();
            source.setPos(static_cast<int64_t>(i + 1));
            StrStore text(textRow(TextRow::programCannotDetermineTokenType));
            appendSourceExcerpt(text, source, static_cast<int64_t>(i), 1);
            text.appendChar(L'"');
            status.setError(unknownTokenError, text);
            return finish(false, 0, lexFlags, source);
        }
        break;
    }
    end = skipSpace(s, n, end);
    if (end >= n)
        found |= sourceTokenLast;
    source.setPos(static_cast<int64_t>(end));
    return finish(true, found, lexFlags, source);
}

}  // namespace

bool getSourceToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status, uint32_t mode,
                    int64_t &start)
{
    try {
        return readToken(token, lexFlags, source, status, mode, start);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::getSourceTokenFault, e);
    }
}

bool getSourceToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status, uint32_t mode)
{
    int64_t start = 0;
    return getSourceToken(token, lexFlags, source, status, mode, start);
}

void appendSourceExcerpt(StrStore &out, const StrStoreBase &source, int64_t offset, int64_t length)
{
    if (length < 0)
        length = 0;
    StrStore piece(0, 0, 0);
    StrStore excerpt;
    const int64_t before = offset < excerptContext ? offset : excerptContext;
    source.getSubstring(piece, offset - before, before, 2);
    excerpt.append(piece);
    excerpt.append(L" [[[ ");
    source.getSubstring(piece, offset, length < excerptTokenLimit ? length : excerptTokenLimit, 2);
    excerpt.append(piece);
    if (length > excerptTokenLimit)
        excerpt.append(L"...");
    excerpt.append(L" ]]] ");
    source.getSubstring(piece, offset + length, excerptContext, 2);
    excerpt.append(piece);
    excerpt.keepPrintable();
    out.append(excerpt);
}
