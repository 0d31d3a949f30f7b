// StrStore members that apply the number syntax checks to the text.
#include <cstdint>

#include "core/IntStore.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "text/NumberSyntax.h"

bool StrStoreBase::parseInt(int32_t *flags, uint32_t options) const
{
    return parseIntText(getString(), flags, options);
}

bool StrStoreBase::parseSignedInt(int64_t *value, int32_t *flags) const
{
    return parseSignedInteger(value, getString(), flags);
}

// Makes the same call as parseSignedInt, so the two give equal results.
bool StrStoreBase::checkSignedInt(int64_t *value, int32_t *flags) const
{
    return parseSignedInteger(value, getString(), flags);
}

int32_t StrStoreBase::parseNumber(uint32_t options, const wchar_t **end) const
{
    return checkNumber(getString(), options, end);
}

bool StrStoreBase::isNumber(uint32_t options, int32_t *info) const
{
    return isZeroNumber(getString(), info, options);
}

bool StrStoreBase::isNumberEx(uint32_t options, int32_t *info) const
{
    return checkPercentage(getString(), info, options);
}

bool StrStoreBase::parseCssLength(uint32_t options, int32_t *info, StrStore *unit) const
{
    return checkHtmlInteger(getString(), info, options, unit);
}

bool StrStoreBase::isUnicodeRangeHex(uint32_t options) const
{
    const wchar_t *p = getString();
    size_t digits = 0;
    while (isHexDigitChar(p[digits]))
        ++digits;
    size_t wildcards = 0;
    if (options & 1) {
        while (p[digits + wildcards] == L'?')
            ++wildcards;
    }
    // Comparing with the full length rejects anything left over after the digits and wildcards.
    if (digits == 0 || digits + wildcards != stringLength || digits + wildcards > 6)
        return false;
    int64_t value = digitRunValue(p, p + digits, 16);
    // Five digits reach at most FFFFF, so only six can exceed the last code point, 10FFFF.
    if (wildcards == 0)
        return digits < 6 || value < 0x110000;
    if (wildcards == 5)
        return value < 2;
    return true;
}

// Replaces the contents of out and returns the number of values. Non-empty text gives at least one
// entry, because a value is added before the check for a further one.
int64_t StrStoreBase::parseIntegerList(IntStore &out) const
{
    out.clear();
    if (stringLength == 0)
        return 0;
    const wchar_t *p = getString();
    for (;;) {
        int64_t value = parseLeadingInteger(p, &p);
        while (*p == L',' || isHtmlWhitespace(*p))
            ++p;
        // The list holds 32-bit values: clamp rather than wrap into a different number.
        if (value > INT32_MAX)
            value = INT32_MAX;
        else if (value < INT32_MIN)
            value = INT32_MIN;
        out.add(static_cast<int32_t>(value));
        // Another value must start with a digit or with a minus sign directly before a digit;
        // anything else ends the list without an error.
        if (!isDigitChar(*p) && !(*p == L'-' && isDigitChar(p[1])))
            break;
    }
    return static_cast<int64_t>(out.size());
}
