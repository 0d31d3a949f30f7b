// Recovery from missing or extra quotation marks: when an open quoted string meets what looks
// like the next attribute or the real end of the tag, the scanner and the tag parser take the
// string as closed. Also the look-ups of configured names these guesses rely on.
#include <cwchar>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"

static bool isConfiguredAttributeValue(const ValEngine &engine, const wchar_t *value, size_t length);

namespace {

bool isBlank(wchar_t c)
{
    return isHtmlWhitespace(c);
}

bool isNameLetter(wchar_t c)
{
    return isAsciiLetter(c) || (c > 127 && isAlphaChar(c));
}

// After the white space at p: a name of letters and ':' beginning with a letter, '=' directly
// after it, and then a quotation mark, a number (optionally a percentage) that ends there, or
// a word the configuration knows as an attribute value; the name must be a configured
// attribute.
bool looksLikeAttribute(const ValEngine &engine, const wchar_t *p, const wchar_t *end)
{
    while (p < end && isBlank(*p))
        p++;
    const wchar_t *name = p;
    if (p >= end || !isNameLetter(*p))
        return false;
    while (p < end && (isNameLetter(*p) || *p == L':'))
        p++;
    const wchar_t *nameEnd = p;
    if (p >= end || *p != L'=')
        return false;
    p++;
    bool value = false;
    if (p < end && isQuoteChar(*p)) {
        value = true;
    } else if (p < end && isDigitChar(*p)) {
        while (p < end && isDigitChar(*p))
            p++;
        if (p < end && *p == L'%')
            p++;
        value = p >= end || isBlank(*p) || *p == L'>';
    } else if (p < end && isNameLetter(*p)) {
        const wchar_t *word = p;
        while (p < end && isNameLetter(*p))
            p++;
        value = isConfiguredAttributeValue(engine, word, static_cast<size_t>(p - word));
    }
    return value && isConfiguredAttributeName(engine, name, static_cast<size_t>(nameEnd - name));
}

bool isConfiguredName(const CfgStore *cfg, CfgStore::Table table, const wchar_t *name, size_t length)
{
    if (cfg == nullptr || length == 0)
        return false;
    StrStore key;
    key.setStringN(name, length);
    return cfg->searchForNameFirst(table, key.getString()) >= 0;
}

// Back from p (exclusive) within [lineStart, p): past white space, then to a quotation mark
// (quote, or either mark when quote is not one), then to the '=' before it. Null when the line
// holds no such place.
const wchar_t *equalsBeforeQuote(const wchar_t *lineStart, const wchar_t *p, wchar_t quote, const wchar_t **mark)
{
    const bool anyMark = quote != L'"' && quote != L'\'';
    const wchar_t *q = p;
    while (q > lineStart && isBlank(q[-1]))
        q--;
    while (q > lineStart && !(anyMark ? isQuoteChar(q[-1]) : q[-1] == quote))
        q--;
    if (q <= lineStart)
        return nullptr;
    if (mark != nullptr)
        *mark = q - 1;
    q--;
    while (q > lineStart && q[-1] != L'=')
        q--;
    return q > lineStart ? q - 1 : nullptr;
}

}  // namespace

bool isConfiguredAttributeName(const ValEngine &engine, const wchar_t *name, size_t length)
{
    return isConfiguredName(engine.run().cfg, CfgStore::attributes, name, length);
}

static bool isConfiguredAttributeValue(const ValEngine &engine, const wchar_t *value, size_t length)
{
    return isConfiguredName(engine.run().cfg, CfgStore::attributeValues, value, length);
}

bool isConfiguredElementName(const ValEngine &engine, const wchar_t *name, size_t length)
{
    return isConfiguredName(engine.run().cfg, CfgStore::tagNames, name, length);
}

bool isAttributeAhead(const ValEngine &engine, const wchar_t *from, const wchar_t *lineEnd, const wchar_t **out)
{
    if (out != nullptr)
        *out = nullptr;
    if (from == nullptr || !looksLikeAttribute(engine, from, lineEnd))
        return false;
    if (out != nullptr) {
        const wchar_t *equals = equalsBeforeQuote(engine.htmlRun().scan.lineStart, from,
                                                  static_cast<wchar_t>(engine.htmlRun().scan.quoteChar), nullptr);
        if (equals != nullptr)
            *out = equals + 1;
    }
    return true;
}

bool isAttributeAheadInText(const ValEngine &engine, const StrStoreEx &text, int64_t from)
{
    if (from < 0 || static_cast<size_t>(from) >= text.length())
        return false;
    return looksLikeAttribute(engine, text.getString() + from, text.getString() + text.length());
}

bool isQuoteRecoveryAllowed(const ValEngine &engine)
{
    const HtmlScanState &s = engine.htmlRun().scan;
    if (!s.inQuote || s.quoteStart == nullptr || s.quoteLineStart == nullptr)
        return true;
    // Event-handler values are script: their quoting is not guessed at.
    const wchar_t *p = s.quoteStart;
    while (p > s.quoteLineStart && isBlank(p[-1]))
        p--;
    if (p > s.quoteLineStart && p[-1] == L'=') {
        p--;
        while (p > s.quoteLineStart && isBlank(p[-1]))
            p--;
        const wchar_t *nameEnd = p;
        while (p > s.quoteLineStart && !isBlank(p[-1]) && p[-1] != L'=' && !isQuoteChar(p[-1]) && p[-1] != L'<')
            p--;
        if (nameEnd - p >= 2 && asciiToLower(p[0]) == L'o' && asciiToLower(p[1]) == L'n')
            return false;
    }
    // An SSI directive inside the value: not at its "-->".
    const bool sameLine = s.quoteLineStart == s.lineStart;
    const wchar_t *quoteTextEnd = sameLine ? s.cursor : s.quoteLineEnd;
    bool ssi = false;
    for (const wchar_t *q = s.quoteStart; !ssi && q + 5 <= quoteTextEnd; ++q)
        ssi = std::wmemcmp(q, L"<!--#", 5) == 0;
    for (const wchar_t *q = s.lineStart; !ssi && !sameLine && q + 5 <= s.cursor; ++q)
        ssi = std::wmemcmp(q, L"<!--#", 5) == 0;
    if (!ssi)
        return true;
    return !(s.cursor - s.lineStart >= 2 && s.cursor[-1] == L'-' && s.cursor[-2] == L'-');
}

bool isTagEndAhead(const ValEngine &engine, const wchar_t *greaterThan, const wchar_t **out, uint32_t *second)
{
    if (out != nullptr)
        *out = nullptr;
    if (second != nullptr)
        *second = 0;
    const HtmlScanState &s = engine.htmlRun().scan;
    const wchar_t quote = static_cast<wchar_t>(s.quoteChar);
    bool ahead = greaterThan + 1 >= s.lineEnd;
    if (!ahead) {
        const wchar_t *p = greaterThan + 1;
        while (p < s.lineEnd && *p != L'<' && *p != quote)
            p++;
        if (p < s.lineEnd && *p == L'<') {
            const wchar_t *q = p + 1;
            if (q < s.lineEnd && *q == L'/') {
                ahead = true;
            } else if (s.lineEnd - q >= 2 && q[0] == L'!' && q[1] == L'-') {
                ahead = true;
            } else if (s.lineEnd - q >= 4 && q[0] == L'?' && asciiToLower(q[1]) == L'p' && asciiToLower(q[2]) == L'h' &&
                       asciiToLower(q[3]) == L'p') {
                ahead = true;
            } else {
                const wchar_t *name = q;
                while (q < s.lineEnd && (isNameLetter(*q) || isDigitChar(*q) || *q == L':'))
                    q++;
                ahead = q > name && (q >= s.lineEnd || isBlank(*q) || *q == L'>') &&
                        isConfiguredElementName(engine, name, static_cast<size_t>(q - name));
            }
        }
    }
    if (!ahead || out == nullptr)
        return ahead;
    const wchar_t *mark = nullptr;
    const wchar_t *equals = equalsBeforeQuote(s.lineStart, greaterThan, quote, &mark);
    if (equals == nullptr)
        return true;
    const wchar_t *valueStart = equals + 1;
    if (*valueStart != quote) {
        *out = valueStart;
        return true;
    }
    // A doubled mark: the questioned value starts at the second one.
    const wchar_t *next = valueStart + 1;
    while (next <= mark && *next != quote)
        next++;
    if (next <= mark) {
        *out = next;
        if (second != nullptr)
            *second = 0x1;
    } else {
        *out = valueStart;
    }
    return true;
}

bool isServerCodeStart(const ValEngine &engine, const wchar_t *lessThan)
{
    if (engine.run().hasResponseHeaders)
        return false;
    // "<%" then two hexadecimal digits inside a value is a percent-escaped URL.
    if (engine.htmlRun().scan.inQuote && engine.htmlRun().scan.lineEnd - lessThan >= 4 && isHexDigitChar(lessThan[2]) &&
        isHexDigitChar(lessThan[3]))
        return false;
    return true;
}
