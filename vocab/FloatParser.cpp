/*
 * Reads a number from left to right: white space, sign, integer digits, fraction, exponent. Two
 * answers are kept apart on the way: the return value of parse says whether a number could be
 * read, and valid says whether the text is also well formed. checkTrailing applies the rule for
 * what follows the number, and result picks between the answers by the options.
 */
#include "vocab/FloatParser.h"

#include <cmath>

#include "core/WideText.h"

namespace {

// Digit runs saturate instead of overflowing; in-range values are exact.
uint64_t readDigitRun(const wchar_t *&p)
{
    // Below this limit there is room for times ten plus 9. UINT64_MAX is not below it, so a
    // saturated run stays there while its remaining digits are still consumed.
    constexpr uint64_t limit = UINT64_MAX / 10 - 1;
    uint64_t n = 0;
    for (; isDigitChar(*p); ++p)
        n = n < limit ? n * 10 + static_cast<uint64_t>(*p - L'0') : UINT64_MAX;
    return n;
}

}  // namespace

bool FloatParser::parse()
{
    valid = true;
    cursor = text;
    if (text == nullptr) {
        valid = false;
        return false;
    }
    auto fail = [this] {
        valid = false;
        return false;
    };
    *value = 1;
    if (!(options & noLeadingSpace)) {
        while (isHtmlWhitespace(*cursor))
            ++cursor;
    }
    if (*cursor == 0)
        return fail();

    // Carries the sign into the fraction, as digits are added to a value that may be negative:
    // "-1.25" goes -1, then 2 / -10, then 5 / -100.
    double divisor = 1;
    if (*cursor == L'-') {
        *value = -1;
        divisor = -1;
        if (*++cursor == 0)
            return fail();
    } else if (*cursor == L'+') {
        if (*++cursor == 0)
            return fail();
        // The number is still read, so "+5" gives 5 and true from parse, but valid is false.
        if (!(options & plusAllowed))
            valid = false;
    }

    if (*cursor == L'.' && isDigitChar(cursor[1])) {
        *value = 0;
    } else {
        if (!isDigitChar(*cursor))
            return fail();
        *value = static_cast<double>(readDigitRun(cursor)) * *value;
        if (*cursor == 0)
            return true;
    }

    if (*cursor == L'.') {
        ++cursor;
        // "1." keeps the value 1 and counts as read, though not as valid.
        if (*cursor == 0) {
            valid = false;
            return true;
        }
        if (!isDigitChar(*cursor)) {
            valid = false;
            return checkTrailing();
        }
        for (; isDigitChar(*cursor); ++cursor) {
            divisor *= 10;
            *value += (*cursor - L'0') / divisor;
        }
        if (*cursor == 0)
            return true;
    }

    if (*cursor == L'e' || *cursor == L'E') {
        if (*++cursor == 0) {
            valid = false;
            return true;
        }
        double sign = 1;
        if (*cursor == L'-' || *cursor == L'+') {
            sign = *cursor == L'-' ? -1 : 1;
            if (*++cursor == 0) {
                valid = false;
                return true;
            }
        }
        if (!isDigitChar(*cursor)) {
            valid = false;
        } else {
            // Any exponent beyond this gives infinity or zero all the same.
            const uint64_t exponent = readDigitRun(cursor);
            const double power = exponent > 100000 ? 100000.0 : static_cast<double>(exponent);
            *value *= std::pow(10.0, power * sign);
        }
    }
    return checkTrailing();
}

// Without mustEnd the rest of the text is ignored and valid is left as it is, so "1.5abc" reads as
// a valid 1.5.
bool FloatParser::checkTrailing()
{
    if (!(options & mustEnd))
        return true;
    if (options & trailingSpaceAllowed) {
        while (isHtmlWhitespace(*cursor))
            ++cursor;
    }
    if (*cursor != 0)
        valid = false;
    return *cursor == 0;
}

// validOnly is tested first and overrides strict. For "+5" without plusAllowed the answer is true
// by default and false with either flag.
bool FloatParser::result(bool parsed) const
{
    if (options & validOnly)
        return valid;
    if (!(options & strict))
        return parsed;
    return parsed && valid;
}

bool parseFloatingPointNumber(double *value, const wchar_t *text, uint32_t options)
{
    FloatParser parser(value, text, options);
    return parser.result(parser.parse());
}

bool parseFloatingPointNumberPlus(double *value, const wchar_t *text, uint32_t options)
{
    return parseFloatingPointNumber(value, text, options | FloatParser::plusAllowed);
}
