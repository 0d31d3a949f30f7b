// StrStore members for HTML escaping and numeric character references.
#include <cwchar>

#include "core/StrStore.h"
#include "core/Utf16.h"

StrStore &StrStore::setHtmlEscaped(const StrStore &source, size_t *count, uint32_t options)
{
    // Bits 0x02 and 0x04 switch replacements off, while 0x08, 0x10 and 0x40 switch some on. With
    // 0x02 alone both angle brackets stay; adding 0x08 escapes '<' again but not '>'.
    const bool ltGt = !(options & 0x02);
    const bool lt = ltGt || (options & 0x08);
    const bool quotes = !(options & 0x04);
    // Bit 0x10 has no effect when 0x04 has turned quotes off.
    const bool apostrophe = quotes && (options & 0x10);
    const wchar_t *apostropheText = (options & 0x20) ? L"&apos;" : L"&#39;";
    const bool whiteSpace = (options & 0x40) != 0;
    size_t replaced = 0;
    // Built aside: the source may be this string. One pass gives the same text as replacing
    // '&' first and the others after it.
    StrStore result(0, source.length() + 1);
    const wchar_t *p = source.getString();
    for (size_t i = 0; i < source.length(); ++i) {
        const wchar_t *replacement = nullptr;
        switch (p[i]) {
        // An ampersand is replaced even when it begins an existing reference, so escaping a text
        // twice changes it twice.
        case L'&': replacement = L"&amp;"; break;
        case L'<': replacement = lt ? L"&lt;" : nullptr; break;
        case L'>': replacement = ltGt ? L"&gt;" : nullptr; break;
        case L'"': replacement = quotes ? L"&quot;" : nullptr; break;
        case L'\'': replacement = apostrophe ? apostropheText : nullptr; break;
        case L'\n': replacement = whiteSpace ? L"&#xA;" : nullptr; break;
        case L'\r': replacement = whiteSpace ? L"&#xD;" : nullptr; break;
        case L'\t': replacement = whiteSpace ? L"&#x9;" : nullptr; break;
        default: break;
        }
        if (replacement != nullptr) {
            result.append(replacement);
            ++replaced;
        } else {
            result.appendChar(p[i]);
        }
    }
    if (count != nullptr)
        *count = replaced;
    return move(result);
}

StrStore &StrStore::htmlEscape(uint32_t options)
{
    return setHtmlEscaped(*this, nullptr, options);
}

int64_t StrStore::setNumericReferences(const StrStore &source, size_t *count, uint32_t options)
{
    size_t written = 0;
    const size_t n = source.length();
    if (n == 0) {
        clear();
        if (count != nullptr)
            *count = 0;
        return 0;
    }
    StrStore result(0, size_t{2048});
    const wchar_t *p = source.getString();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = static_cast<uint32_t>(p[i]);
        // With bit 0x01 ASCII is copied and not counted; without it even 'A' becomes a reference,
        // 65 in decimal.
        if ((options & 0x01) && c < 128) {
            result.appendChar(p[i]);
            continue;
        }
        // A high surrogate at the end sees 0 as its partner, fails the pair test and is written
        // under its own number.
        const uint32_t next = i + 1 < n ? static_cast<uint32_t>(p[i + 1]) : 0;
        if (isHighSurrogate(c) && isLowSurrogate(next)) {
            // A pair gives one reference and counts once: D83D DE00 becomes 1f600 in hex or 128512
            // in decimal. The extra step skips the low half.
            c = combineSurrogates(c, next);
            ++i;
        }
        if (options & 0x02) {
            result.append(L"&#x");
            result.appendFormat(c, L"%lx");
        } else {
            result.append(L"&#");
            result.appendULong(c);
        }
        result.appendChar(L';');
        ++written;
    }
    // source may be this string, so the text is replaced only after the loop has read all of it.
    move(result);
    if (count != nullptr)
        *count = written;
    return static_cast<int64_t>(written);
}
