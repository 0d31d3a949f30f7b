/*
 * Decodes JSON strings and CSS escapes, encodes text for URLs and CSV, and checks base64. The
 * functions keep no state between calls. The decoders walk through zero-terminated text and report
 * where they stopped, so a caller can go on from there. Encoded text goes into a store supplied by
 * the caller, whose old content is lost, except that csvQuote() hands back its input when there is
 * nothing to change.
 */
#include "text/Escapes.h"

#include <cwchar>
#include <string>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "core/WideText.h"
#include "text/NumberSyntax.h"

namespace {

// Control characters end a run, so a raw line break inside a string is reported as an unterminated
// string.
bool isJsonPlainChar(wchar_t c)
{
    return c != L'"' && c != L'\\' && !isControlChar(c);
}

bool isUnreservedByte(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '_' ||
           b == '.' || b == '~';
}

}  // namespace

bool readJsonString(StrStore *out, const wchar_t *text, const wchar_t **end, uint32_t *errors, uint32_t options)
{
    // The outputs are reset before any test, so every early return leaves them defined.
    if (out != nullptr)
        out->clear();
    if (end != nullptr)
        *end = nullptr;
    if (errors != nullptr)
        *errors = 0;
    if (text == nullptr)
        return false;
    // Unknown escapes are tolerated only when there is a store to keep them in and bit 0 is clear.
    // This is also why the default case below can use out untested.
    const bool lenient = out != nullptr && !(options & 1);
    auto fail = [&](const wchar_t *at, uint32_t bit) {
        if (end != nullptr)
            *end = at;
        if (errors != nullptr)
            *errors |= bit;
        return false;
    };
    const wchar_t *p = text;
    while (isWhitespaceChar(*p))
        ++p;
    // False with no error bit and a null end means that no string starts here, in contrast to a
    // string that is broken.
    if (*p != L'"')
        return false;
    ++p;
    for (;;) {
        const wchar_t *run = p;
        while (*p != 0 && isJsonPlainChar(*p))
            ++p;
        if (out != nullptr)
            out->append(run, p - run);
        if (*p == L'"') {
            if (end != nullptr)
                *end = p + 1;
            return true;
        }
        if (*p != L'\\')
            return fail(p, jsonStringUnterminated);
        const wchar_t *backslash = p;
        wchar_t decoded = controlEscapeValue(p[1]);
        switch (p[1]) {
        case L'\\':
        case L'"':
        case L'/': decoded = p[1]; break;
        case L'b':
        case L'f':
        case L'n':
        case L'r':
        case L't': break;
        case L'u': {
            size_t count = 0;
            checkHexDigits(p + 2, &count, nullptr, 0x1);
            if (count < 4)
                return fail(backslash, jsonStringBadEscape);
            // A surrogate pair stays two code units, as written.
            if (out != nullptr)
                out->appendChar(static_cast<wchar_t>(digitRunValue(p + 2, p + 6, 16)));
            p += 6;
            continue;
        }
        default:
            if (!lenient)
                return fail(backslash, jsonStringBadEscape);
            // Only the backslash is consumed, so \q is kept as written, its 'q' being read as
            // plain text in the next round. A backslash at the end of the text then fails as
            // unterminated.
            out->appendChar(L'\\');
            p += 1;
            continue;
        }
        if (out != nullptr)
            out->appendChar(decoded);
        p += 2;
    }
}

wchar_t controlEscapeValue(wchar_t letter)
{
    switch (letter) {
    case L'b': return 0x08;
    case L'f': return 0x0C;
    case L'n': return 0x0A;
    case L'r': return 0x0D;
    case L't': return 0x09;
    default: return 0;
    }
}

// at must point to the backslash. \41 followed by a blank and 'b' gives 0x41 and leaves after on
// the 'b', as one blank belongs to the escape. A seventh hex digit is ordinary text again.
uint32_t readCssEscape(const wchar_t *at, const wchar_t **after)
{
    const wchar_t *p = at + 1;
    const wchar_t *digits = p;
    while (p - digits < 6 && isHexDigitChar(*p))
        ++p;
    uint32_t value;
    if (p > digits) {
        value = static_cast<uint32_t>(digitRunValue(digits, p, 16));
        if (isBlankAt(p))
            ++p;  // of CR LF only the CR
    } else if (*p == 0) {
        // p stays on the closing zero, so the caller cannot run past the end.
        value = 0xFFFD;
    } else {
        // A character that is no hex digit stands for itself.
        value = static_cast<uint32_t>(*p);
        ++p;
    }
    if (after != nullptr)
        *after = p;
    return value;
}

// When no escape starts here, after and codePoint keep their old values.
bool tryReadCssEscape(const wchar_t *at, const wchar_t **after, uint32_t *codePoint)
{
    if (!isBackslashEscapeAt(at))
        return false;
    uint32_t value = readCssEscape(at, after);
    if (codePoint != nullptr)
        *codePoint = value;
    return true;
}

StrStore &urlEncode(StrStore &out, const wchar_t *text, uint32_t options)
{
    // Cleared before text is read, so text must not point into out.
    out.clear();
    if (text == nullptr || text[0] == 0)
        return out;
    // The encoder never refuses: a lone surrogate is written as U+FFFD.
    std::string bytes;
    appendUtf8(bytes, text, std::wcslen(text));
    // Room for the worst case, in which each byte becomes three characters, as C3 becomes "%C3".
    out.reserve(bytes.size() * 3 + 1);
    for (unsigned char b : bytes) {
        if (isUnreservedByte(b)) {
            out.appendChar(static_cast<wchar_t>(b));
        } else if (b == ' ' && !(options & 1)) {
            // A '+' in the text is itself written as %2B, so the two stay distinct. With bit 0 set
            // a space becomes %20.
            out.appendChar(L'+');
        } else {
            out.appendPercentHex(b);
        }
    }
    return out;
}

bool checkBase64(const StrStore &text, ErrorStore *errors, uint32_t options)
{
    const StrStore *checked = &text;
    StrStore compact;
    bool excludingWhitespace = false;
    // The copy is made only if there is white space to drop; without bit 0 white space stays in
    // and fails the test of characters.
    if ((options & 1) && text.containsHtmlWhitespace()) {
        for (size_t i = 0; i < text.length(); ++i) {
            if (!isHtmlWhitespace(text.getString()[i]))
                compact.appendChar(text.getString()[i]);
        }
        checked = &compact;
        excludingWhitespace = true;
    }
    const size_t length = checked->length();
    // Tested first, so an unpadded "QUI" is reported by its length 3. An empty text passes this
    // test and the next.
    if (length % 4 != 0) {
        if (errors != nullptr) {
            StrStore problem(excludingWhitespace ? textRow(TextRow::base64Base64StringLengthExcludingWhitespace)
                                                 : L"base64 string length");
            problem.append(L" is ");
            problem.appendULong(static_cast<unsigned long>(length));
            problem.append(textRow(TextRow::base64ButMustMultiple4));
            errors->addProblem(problem);
        }
        return false;
    }
    const wchar_t *p = checked->getString();
    while (isBase64Char(*p))
        ++p;
    if (*p == 0)
        return true;
    const wchar_t *equals = p;
    while (*p == L'=')
        ++p;
    // Padding may only close the text and has at most two signs: "QQ==" passes, "Q===" and "QQ=A"
    // do not.
    if (*p == 0 && p - equals <= 2)
        return true;
    if (errors != nullptr)
        errors->addProblemText(L"invalid base64 string");
    return false;
}

// Doubles the quotes inside a field, so a"b becomes a""b, and adds none around it. Use the
// returned pointer and not out: without a quote it is text itself, null included, and out is left
// untouched. text must not be out, which is cleared before the copy.
const StrStore *csvQuote(StrStore &out, const StrStore *text)
{
    if (text == nullptr || !text->hasChar(L'"'))
        return text;
    out.clear();
    out.reserve(text->length() + 8);
    for (size_t i = 0; i < text->length(); ++i) {
        wchar_t c = text->getString()[i];
        out.appendChar(c);
        if (c == L'"')
            out.appendChar(L'"');
    }
    return &out;
}
