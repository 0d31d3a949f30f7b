// JSON, backslash, CSS and percent escapes applied to a text in place.
#include <string>

#include "core/StrStore.h"
#include "core/Utf16.h"
#include "core/Utf8.h"
#include "core/WideText.h"
#include "text/Escapes.h"
#include "text/NumberSyntax.h"
#include "text/TextEncoding.h"

namespace {

// Null means the character needs no short escape, which callers use as their test. The slash is
// escaped too, so "</" comes out as "<\/". Control characters without a short form also give null;
// appendJsonEscaped deals with them itself.
const wchar_t *jsonEscapeOf(wchar_t c)
{
    switch (c) {
    case L'\\': return L"\\\\";
    case 0x08: return L"\\b";
    case 0x0C: return L"\\f";
    case 0x0A: return L"\\n";
    case 0x0D: return L"\\r";
    case 0x09: return L"\\t";
    case L'"': return L"\\\"";
    case L'/': return L"\\/";
    default: return nullptr;
    }
}

bool isBase64Byte(unsigned char b, bool alsoWhitespace)
{
    return isBase64Char(b) || b == '=' || (alsoWhitespace && isHtmlWhitespace(b));
}

}  // namespace

StrStore &escapeJson(StrStore &text)
{
    const wchar_t *string = text.getString();
    const size_t stringLength = text.length();
    bool any = false;
    for (size_t i = 0; i < stringLength && !any; ++i)
        any = jsonEscapeOf(string[i]) != nullptr;
    // Text without such characters keeps its buffer and nothing is allocated.
    if (!any)
        return text;
    // One pass gives what replacing the backslash first and then the others gives.
    StrStore result(0, static_cast<size_t>(stringLength + stringLength / 4 + 8));
    for (size_t i = 0; i < stringLength; ++i) {
        const wchar_t *escape = jsonEscapeOf(string[i]);
        if (escape != nullptr)
            result.append(escape);
        else
            result.appendChar(string[i]);
    }
    return text.move(result);
}

// Plain characters are copied in runs, with run marking the first one not yet written. For a"b the
// quote at index 1 first flushes a, then adds its escape and sets run to 2; the final append
// writes b.
StrStore &appendJsonEscaped(StrStore &out, const wchar_t *text, size_t n, uint32_t options)
{
    static const wchar_t hex[] = L"0123456789abcdef";
    size_t run = 0;
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        const wchar_t *escape = jsonEscapeOf(c);
        const bool control = escape == nullptr && (options & 1) != 0 && isControlChar(c);
        if (escape == nullptr && !control)
            continue;
        out.append(text + run, i - run);
        run = i + 1;
        if (escape != nullptr) {
            out.append(escape);
        } else {
            const wchar_t unit[] = {L'\\', L'u', L'0', L'0', hex[(c >> 4) & 0xF], hex[c & 0xF], 0};
            out.append(unit);
        }
    }
    return out.append(text + run, n - run);
}

// Both modes decode an escaped apostrophe and backslash; mode 0 adds the double quote, \a and
// whatever controlEscapeValue knows.
StrStore &unescapeBackslashes(StrStore &text, int32_t mode)
{
    if (!text.hasChar(L'\\'))
        return text;
    const wchar_t *string = text.getString();
    const size_t stringLength = text.length();
    StrStore result(0, static_cast<size_t>(stringLength + 1));
    bool replaced = false;
    for (size_t i = 0; i < stringLength; ++i) {
        const wchar_t c = string[i];
        // A backslash at the very end has no partner and is kept, which also keeps the read of
        // string[i + 1] inside the text.
        if (c != L'\\' || i + 1 == stringLength) {
            result.appendChar(c);
            continue;
        }
        const wchar_t next = string[i + 1];
        wchar_t decoded = 0;
        if (next == L'\'' || next == L'\\') {
            decoded = next;
        } else if (mode == 0) {
            decoded = next == L'"' ? L'"' : next == L'a' ? 0x07 : controlEscapeValue(next);
        }
        // Zero marks a pair that is not an escape, so no escape can produce a null character.
        if (decoded != 0) {
            result.appendChar(decoded);
            replaced = true;
        } else {
            // The pair is kept whole: its second character never starts an escape.
            result.appendChar(c);
            result.appendChar(next);
        }
        // Both characters are used up either way: two backslashes followed by n give one backslash
        // and an n, not a line feed.
        ++i;
    }
    if (replaced)
        text.move(result);
    return text;
}

StrStore &decodeCssEscapes(StrStore &text)
{
    if (!text.hasChar(L'\\'))
        return text;
    StrStore result(0, static_cast<size_t>(text.length() + 1));
    const wchar_t *p = text.getString();
    // The scan ends at the first null character, not at the stored length.
    while (*p != 0) {
        const wchar_t *after = nullptr;
        uint32_t codePoint = 0;
        if (tryReadCssEscape(p, &after, &codePoint)) {
            // An escape for code point 0 is consumed but writes nothing, so no null lands inside
            // the text.
            if (codePoint != 0)
                result.appendChar(static_cast<wchar_t>(codePoint));
            p = after;
        } else {
            result.appendChar(*p++);
        }
    }
    return text.move(result);
}

// Option bits: 0 leaves plus signs alone, 1 returns the count, 2 fails on a bad escape, 3 accepts
// only decoded bytes that base64 text can hold, 4 adds whitespace to those. The text is replaced
// only at the end, so each failure leaves it as it was.
int64_t urlDecode(StrStore &text, uint32_t options)
{
    const bool plusIsSpace = !(options & 0x01);
    const bool wantCount = (options & 0x02) != 0;
    const bool strict = (options & 0x04) != 0;
    const bool base64Only = (options & 0x08) != 0;
    const bool base64Whitespace = (options & 0x10) != 0;
    // The sense of the result depends on the options: a count (0 on failure), in strict mode 1 for
    // success, otherwise 0 when something was decoded and 1 when nothing was or decoding failed.
    auto result = [&](int64_t decoded, bool failed) -> int64_t {
        if (wantCount)
            return failed ? 0 : decoded;
        if (strict)
            return failed ? 0 : 1;
        return decoded > 0 && !failed ? 0 : 1;
    };
    if (!text.hasChar(L'%') && !(plusIsSpace && text.hasChar(L'+')))
        return result(0, false);

    const wchar_t *string = text.getString();
    const size_t stringLength = text.length();
    // Everything is gathered as UTF-8 before converting back, so that neighbouring escapes can
    // form one character: %C3%A9 adds two bytes that become U+00E9.
    std::string bytes;
    bytes.reserve(stringLength);
    int64_t decoded = 0;
    for (size_t i = 0; i < stringLength; ++i) {
        const wchar_t c = string[i];
        if (c == L'%') {
            unsigned char byte = 0;
            if (isPercentEscapeAt(string + i))
                byte = static_cast<unsigned char>(digitRunValue(string + i + 1, string + i + 3, 16));
            // Zero stands for a malformed escape and for %00 alike: strict mode fails on both,
            // otherwise the percent sign is kept and the characters after it are read as ordinary
            // ones.
            if (byte == 0) {
                if (strict)
                    return result(0, true);
                bytes += '%';
                continue;
            }
            if (base64Only && !isBase64Byte(byte, base64Whitespace))
                return result(0, true);
            bytes += static_cast<char>(byte);
            ++decoded;
            // Together with the loop's own step this passes the percent sign and its two digits.
            i += 2;
        } else if (c == L'+' && plusIsSpace) {
            if (base64Only && !isBase64Byte(' ', base64Whitespace))
                return result(0, true);
            bytes += ' ';
            ++decoded;
        } else if (c > 0xFF && strict) {
            return result(0, true);
        } else {
            // Characters that need no decoding keep their own UTF-8 form, so that they come
            // back unchanged.
            size_t units;
            codePointAt(string, stringLength, i, units);
            appendUtf8(bytes, string + i, units);
            i += units - 1;
        }
    }
    if (decoded == 0)
        return result(0, false);
    StrStore decodedText;
    if (setFromUtf8(decodedText, bytes.data(), static_cast<int64_t>(bytes.size()), 0) < 0)
        return result(0, true);  // decoded bytes that are not UTF-8: the text stays as it was
    text.move(decodedText);
    // The count is of decoded escapes and plus signs, not of resulting characters: %C3%A9 counts
    // as 2.
    return result(decoded, false);
}
