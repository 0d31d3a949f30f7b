/*
 * Each scanner moves a pointer over null-terminated text, past white space, signs and digit runs,
 * and judges the shape by what it stops at. parseInteger, parseSignedInteger and parseSignedDigits
 * find their digits with takeDigitRun and turn them into a number with digitRunValue.
 * checkHtmlInteger does the core work for font sizes, relative lengths and percentages, whose
 * checks first take off their sign or suffix. Nothing is kept between calls, so results travel
 * only through return values and out pointers.
 */
#include "text/NumberSyntax.h"

#include <climits>
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/IntStore.h"
#include "core/NumberFormat.h"
#include "core/StrStore.h"
#include "core/WideText.h"

namespace {

const wchar_t *skipHtmlWhitespace(const wchar_t *p)
{
    while (isHtmlWhitespace(*p))
        ++p;
    return p;
}

const wchar_t *skipDigits(const wchar_t *p)
{
    while (isDigitChar(*p))
        ++p;
    return p;
}

void setInfo(int32_t *info, int32_t bits)
{
    if (info != nullptr)
        *info = bits;
}

// Absolute and relative units that a pixel value is sometimes written with.
const wchar_t *const htmlIntegerUnits[] = {L"in", L"cm", L"mm", L"pt", L"pc", L"em", L"ex", L"px", L""};

bool isHtmlIntegerUnit(const wchar_t *text)
{
    // The empty entry ends the loop, so a new unit has to go before it.
    for (const wchar_t *const *unit = htmlIntegerUnits; (*unit)[0] != 0; ++unit) {
        if (equalsAsciiNoCase(text, *unit))
            return true;
    }
    return false;
}

// The digit run at p: digits its start and p past it; false when no digit stands there.
bool takeDigitRun(const wchar_t *&p, const wchar_t *&digits)
{
    if (!isDigitChar(*p))
        return false;
    digits = p;
    p = skipDigits(p);
    return true;
}

}  // namespace

int hexDigitValue(wchar_t c)
{
    if (isDigitChar(c))
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// Stops early at a character that is no digit in the base, so last is only an upper bound.
int64_t digitRunValue(const wchar_t *first, const wchar_t *last, int base)
{
    int64_t value = 0;
    for (const wchar_t *p = first; p < last; ++p) {
        int d = hexDigitValue(*p);
        if (d < 0 || d >= base)
            break;
        // Tests before multiplying, as signed overflow is undefined. With 922337203685477580 read
        // so far, a next digit 7 still fits, while 8 lowers the bound to 922337203685477579 and
        // saturates.
        if (value > (INT64_MAX - d) / base)
            return INT64_MAX;
        value = value * base + d;
    }
    return value;
}

// With info and end both null the reading is strict, and trailing text makes it fail. Given info,
// the same oddities are reported as bits and the result is true. "12px" is refused in the first
// case and gives 12 with numberTrailingText in the second. value can be written even when the
// result is false, so it counts only after true.
bool parseInteger(int64_t *value, const wchar_t *text, int32_t *info, const wchar_t **end, uint32_t options)
{
    setInfo(info, 0);
    if (text == nullptr)
        return false;
    const wchar_t *p = skipHtmlWhitespace(text);
    if (*p == 0)
        return false;
    int32_t bits = 0;
    if (*p == L'+') {
        // Without info a plus sign could not be reported, so it is refused even when end is given.
        if (info == nullptr)
            return false;
        bits |= numberPlusSign;
        ++p;
    }
    const wchar_t *digits = nullptr;
    if (!takeDigitRun(p, digits))
        return false;
    if (end != nullptr)
        *end = p;
    if (*p != 0) {
        if (!(options & 1) || *skipHtmlWhitespace(p) != 0)
            bits |= numberTrailingText;
    }
    if (value != nullptr)
        *value = digitRunValue(digits, p, 10);
    if (info == nullptr && end == nullptr)
        return bits == 0;
    // Set after the strict return, so a long run alone does not fail there. Leading zeros count as
    // digits: "000012" gets the bit.
    if (p - digits > 5)
        bits |= numberManyDigits;
    setInfo(info, bits);
    return true;
}

// Fails only when no digit follows the optional sign. "-12px" gives -12 with numberMinusSign and
// numberTrailingText, and the caller decides whether the rest matters.
bool parseSignedInteger(int64_t *value, const wchar_t *text, int32_t *info)
{
    setInfo(info, 0);
    if (text == nullptr)
        return false;
    const wchar_t *p = skipHtmlWhitespace(text);
    int32_t bits = 0;
    if (*p == L'-') {
        bits |= numberMinusSign;
        ++p;
    } else if (*p == L'+') {
        bits |= numberPlusSign;
        ++p;
    }
    const wchar_t *digits = nullptr;
    if (!takeDigitRun(p, digits))
        return false;
    if (*p != 0)
        bits |= numberTrailingText;
    if (p - digits > 5)
        bits |= numberManyDigits;
    if (value != nullptr) {
        // digitRunValue is never negative, so the negation cannot overflow; a negative overflow
        // ends at -INT64_MAX here, not at INT64_MIN as in parseLeadingInteger.
        int64_t v = digitRunValue(digits, p, 10);
        *value = (bits & numberMinusSign) ? -v : v;
    }
    setInfo(info, bits);
    return true;
}

int64_t parseLeadingInteger(const wchar_t *text, const wchar_t **end)
{
    if (text == nullptr) {
        if (end != nullptr)
            *end = nullptr;
        return 0;
    }
    const wchar_t *p = text;
    while (isWhitespaceChar(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    const wchar_t *digits = p;
    p = skipDigits(p);
    // Set before the digits are checked: without any, end still stands past the white space and
    // the sign.
    if (end != nullptr)
        *end = p;
    if (p == digits)
        return 0;
    // Like the C library: a negative overflow saturates at the smallest value.
    uint64_t magnitude = 0;
    // The negative range reaches one further, so "-9223372036854775808" is read exactly.
    const uint64_t limit = negative ? uint64_t{INT64_MAX} + 1 : uint64_t{INT64_MAX};
    for (const wchar_t *q = digits; q < p; ++q) {
        uint64_t d = static_cast<uint64_t>(*q - L'0');
        if (magnitude > (limit - d) / 10) {
            magnitude = limit;
            // p is already past the whole run, so end is right even when the value saturates
            // early.
            break;
        }
        magnitude = magnitude * 10 + d;
    }
    // A magnitude of 2 to the 63rd does not fit int64_t, so it is mapped to INT64_MIN directly
    // instead of being negated.
    if (negative)
        return magnitude == uint64_t{INT64_MAX} + 1 ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

// Takes no white space before the sign. Without option 1 something must follow the digits: "5"
// fails and "5x" succeeds with end at the x. checkNumber reads exponents with it.
bool parseSignedDigits(int64_t *value, const wchar_t *text, const wchar_t **end, uint32_t options)
{
    if (text == nullptr)
        return false;
    const wchar_t *p = text;
    int64_t sign = 1;
    if (*p == L'+') {
        ++p;
    } else if (*p == L'-') {
        sign = -1;
        ++p;
    }
    const wchar_t *digits = nullptr;
    if (!takeDigitRun(p, digits))
        return false;
    if (*p == 0 && !(options & 1))
        return false;
    if (end != nullptr)
        *end = p;
    if (value != nullptr)
        *value = sign * digitRunValue(digits, p, 10);
    return true;
}

bool isAllDigits(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    // An empty text gives true, as its run of no digits already stands at the terminator.
    return *skipDigits(text) == 0;
}

// Options: 0x1 and 0x2 skip white space before and after, 0x4 allows and 0x8 requires '-', 0x10
// allows and 0x20 requires a point, 0x40 allows and 0x80 requires '%', 0x400 allows text after the
// number, 0x800 allows '+', 0x1000 allows an exponent. With 0x100 and 0x200 together, a percentage
// above 100 returns 1, apart from 0 and the negative codes. end stays null on failure.
int32_t checkNumber(const wchar_t *text, uint32_t options, const wchar_t **end)
{
    const bool detailed = (options & 0x100) != 0;
    if (end != nullptr)
        *end = nullptr;
    if (text == nullptr)
        return detailed ? numberNullText : 0;
    const wchar_t *p = text;
    if (options & 0x1)
        p = skipHtmlWhitespace(p);
    const wchar_t *start = p;
    int32_t error = 0;
    int digits = 0, minus = 0, points = 0, percents = 0;
    bool anyTaken = false;  // a digit, sign or point was scanned
    // Leaves p on the first character that is no part of the number. A sign is accepted only as
    // the first character, and a point needs a digit behind it: ".5" passes, "5." does not.
    for (; error == 0; ++p) {
        wchar_t c = *p;
        if (isDigitChar(c)) {
            ++digits;
        } else if (c == L'-' && (options & 0xC)) {
            if (anyTaken)
                error = numberMisplacedMinus;
            ++minus;
        } else if (c == L'.' && (options & 0x30)) {
            if (points > 0)
                error = numberTwoPoints;
            else if (!isDigitChar(p[1]))
                error = numberPointWithoutDigit;
            ++points;
        } else if (c == L'+' && (options & 0x800)) {
            if (anyTaken)
                error = numberMisplacedPlus;
        } else {
            break;
        }
        anyTaken = true;
    }
    if (error == 0) {
        if ((options & 0x1000) && (*p == L'e' || *p == L'E')) {
            const wchar_t *after = nullptr;
            // An 'e' without digits behind it is not taken. In "2em" p stays on the 'e', which
            // then counts as text after the number.
            if (parseSignedDigits(nullptr, p + 1, &after, 1))
                p = after;
        }
        if ((options & 0xC0) && *p == L'%') {
            ++percents;
            ++p;
        }
        if (options & 0x2)
            p = skipHtmlWhitespace(p);
        // These checks overwrite each other, so the last one that fails decides the code: extra
        // text wins over a missing '%', which wins over a missing point. Only numberNoDigits gives
        // way to an earlier error.
        if ((options & 0x8) && minus == 0)
            error = numberMinusRequired;
        if ((options & 0x20) && points != 1)
            error = numberPointRequired;
        if ((options & 0x80) && percents == 0)
            error = numberPercentRequired;
        if (error == 0 && digits == 0)
            error = numberNoDigits;
        if (*p != 0 && !(options & 0x400))
            error = numberExtraText;
    }
    if (error != 0)
        return detailed ? error : 0;
    if (end != nullptr)
        *end = p;
    if (!detailed)
        return 1;
    if ((options & 0x200) && percents == 1) {
        const wchar_t *percent = std::wcschr(start, L'%');
        // The end pointer of this constructor is inclusive, so percent - 1 leaves the '%' out:
        // "150%" is converted as "150".
        StrStore number(start, percent - 1, StrStore::allocExact);
        if (percent > start && wcstodC(number.getString(), nullptr) > 100.0)
            return 1;
    }
    return 0;
}

// Options: 0x01 several zeros, 0x02 a sign, 0x04 white space around, 0x08 a fraction, 0x20 an
// exponent, 0x40 letters behind it; 0x10 stands for the first five together. Zeros on both sides
// of the point are counted as one total, so "0.0" needs 0x01 as well as 0x08.
bool isZeroNumber(const wchar_t *text, int32_t *info, uint32_t options)
{
    setInfo(info, 0);
    if (text == nullptr)
        return false;
    if (options & 0x10)
        options |= 0x01 | 0x02 | 0x04 | 0x08 | 0x20;
    const wchar_t *p = text;
    if (options & 0x04)
        p = skipHtmlWhitespace(p);
    if ((options & 0x02) && (*p == L'+' || *p == L'-'))
        ++p;
    int zeros = 0;
    while (*p == L'0') {
        ++zeros;
        ++p;
    }
    // The bit here means more than one zero before the point, not more than five digits.
    if (zeros > 1)
        setInfo(info, numberManyDigits);
    if ((options & 0x08) && *p == L'.') {
        ++p;
        while (*p == L'0') {
            ++zeros;
            ++p;
        }
    }
    if ((options & 0x20) && (*p == L'e' || *p == L'E')) {
        ++p;
        if (*p == L'-')
            ++p;
        p = skipDigits(p);
    }
    if (options & 0x40) {
        while (*p != 0 && isAlphaChar(*p))
            ++p;
    }
    if (options & 0x04)
        p = skipHtmlWhitespace(p);
    if (*p != 0)
        return false;
    return (options & 0x01) ? zeros >= 1 : zeros == 1;
}

bool isNegativeNotZero(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    const wchar_t *p = skipHtmlWhitespace(text);
    // The letters of a unit are skipped, so "-0px" is zero and gives false, while "-2px" gives
    // true.
    return *p == L'-' && !isZeroNumber(p + 1, nullptr, 0x08 | 0x20 | 0x40);
}

// Accepts a positive integer without sign or white space; zero is refused. Its own bits are 0x1
// for leading zeros, 0x2 for a value from 1 to 7 under option 1, and 0x4 for a unit, so 0x1 and
// 0x2 do not mean numberPlusSign and numberTrailingText. A text with a unit stays invalid: "12px"
// under option 4 returns false, with bit 0x4 and "px" in unit.
bool checkHtmlInteger(const wchar_t *text, int32_t *info, uint32_t options, StrStore *unit)
{
    setInfo(info, 0);
    if (unit != nullptr)
        unit->clear();
    if (text == nullptr || text[0] == 0)
        return false;
    const wchar_t *p = text;
    while (*p == L'0')
        ++p;
    const bool leadingZero = p > text;
    if (*p == 0 || isZeroNumber(p, nullptr, 0x10))
        return false;
    const wchar_t *digits = p;
    p = skipDigits(p);
    int32_t bits = 0;
    bool valid = false;
    if (*p == 0 && p > digits) {
        valid = true;
        if (leadingZero)
            bits |= 0x1;
    } else if ((options & 0x04) && isHtmlIntegerUnit(p)) {
        if (unit != nullptr)
            unit->setString(p);
        bits |= 0x4;
    }
    if (valid && (options & 0x01)) {
        int64_t value = digitRunValue(digits, p, 10);
        if (value >= 1 && value <= 7)
            bits |= 0x2;
        else
            valid = false;
    }
    if ((options & 0x02) && leadingZero)
        valid = false;
    // Counts from the start of the text, so leading zeros are included.
    if (valid && p - text > 5)
        bits |= numberManyDigits;
    setInfo(info, bits);
    return valid;
}

bool checkSignedFontSize(const wchar_t *text, int32_t *info, uint32_t options)
{
    setInfo(info, 0);
    if (text == nullptr || (text[0] != L'+' && text[0] != L'-'))
        return false;
    // Refuses zero as well, so "+0" fails. Once it passes, only digits follow the sign, which lets
    // the code below take everything up to the terminator as the value.
    if (!checkHtmlInteger(text + 1, info, 0, nullptr))
        return false;
    if (options & 0x01) {
        const wchar_t *p = text + 1;
        while (*p == L'0')
            ++p;
        int64_t value = digitRunValue(p, p + std::wcslen(p), 10);
        return value >= 0 && value <= 6;
    }
    return true;
}

bool checkRelativeLength(const wchar_t *text, int32_t *info)
{
    setInfo(info, 0);
    if (text == nullptr)
        return false;
    size_t n = std::wcslen(text);
    if (n == 0 || text[n - 1] != L'*')
        return false;
    // A lone '*' is a complete relative length.
    if (n == 1)
        return true;
    // The end pointer is inclusive: for "12*" n is 3 and text + 1 is the last digit. The return
    // for n == 1 keeps it from falling before text.
    StrStore number(text, text + n - 2, StrStore::allocExact);
    return checkHtmlInteger(number.getString(), info, 0, nullptr);
}

bool checkPercentage(const wchar_t *text, int32_t *info, uint32_t options)
{
    setInfo(info, 0);
    if (text == nullptr)
        return false;
    size_t n = std::wcslen(text);
    if (n == 0 || text[n - 1] != L'%')
        return false;
    StrStore rest(0, n);
    rest.append(text, static_cast<int64_t>(n - 1));
    // The '-' is dropped before the digits are checked, since the checks below take no sign. Where
    // it is not allowed it stays and makes them fail.
    if (rest.startsWithChar(L'-') && (options & 0x06))
        rest.eraseRange(0, 1);
    else if (options & 0x02)
        return false;
    // checkHtmlInteger refuses zero, so "0%" and "00%" are let in by the second test.
    if (checkHtmlInteger(rest.getString(), nullptr, 0, nullptr) || isZeroNumber(rest.getString(), nullptr, 0x01)) {
        const wchar_t *p = rest.getString();
        // Keeps one digit when all are zeros. "0100%" leaves three digits and no bit, "1000%"
        // leaves four and sets 0x2.
        while (*p == L'0' && p[1] != 0)
            ++p;
        if (std::wcslen(p) > 3)
            setInfo(info, 0x2);
        return true;
    }
    if (checkNumber(rest.getString(), 0x20, nullptr) == 1) {
        // The bit reports a fraction such as "12.5%" even when the missing option 1 makes it
        // invalid.
        setInfo(info, 0x1);
        return (options & 0x01) != 0;
    }
    return false;
}

// Options: 0x001 does not take the letter O for a zero, 0x002 nothing may follow, 0x004 "##"
// required, 0x008 exactly six digits, 0x010 '#' allowed, 0x020 a letter O makes it invalid, 0x040
// a '#' must have been seen, 0x080 six or three digits, 0x100 the caller has already seen the '#',
// 0x200 '#' required. Info bit 0x1 reports a letter O, 0x2 a '#' that was skipped.
bool checkHexDigits(const wchar_t *text, size_t *count, int32_t *info, uint32_t options)
{
    setInfo(info, 0);
    if (count != nullptr)
        *count = 0;
    if (text == nullptr || text[0] == 0)
        return false;
    const wchar_t *p = text;
    int32_t bits = 0;
    if (options & 0x004) {
        if (p[0] != L'#' || p[1] != L'#')
            return false;
        p += 2;
        options = (options & ~uint32_t{0x014}) | 0x100;
        bits |= 0x2;
    }
    bool hash = (options & 0x100) != 0;
    if (options & 0x210) {
        if (*p == L'#') {
            hash = true;
            bits |= 0x2;
            ++p;
        } else if (options & 0x200) {
            setInfo(info, bits);
            return false;
        }
    }
    size_t taken = 0;
    bool mistypedZero = false;
    for (;; ++p, ++taken) {
        if (isHexDigitChar(*p))
            continue;
        if (!(options & 0x001) && (*p == L'O' || *p == L'o')) {
            mistypedZero = true;
            bits |= 0x1;
            continue;
        }
        break;
    }
    // count and info are set before the remaining rules, so a caller can still see what was found
    // when one of them fails.
    if (count != nullptr)
        *count = taken;
    setInfo(info, bits);
    if (taken == 0)
        return false;
    if ((options & 0x002) && *p != 0)
        return false;
    if ((options & 0x008) && taken != 6)
        return false;
    if ((options & 0x020) && mistypedZero)
        return false;
    if ((options & 0x040) && !hash)
        return false;
    if (options & 0x080)
        return taken == 6 || taken == 3;
    return true;
}

bool parseIntText(const wchar_t *text, int32_t *flags, uint32_t options)
{
    int32_t bits = 0;
    // Passing bits selects the tolerant reading of parseInteger: a plus sign or trailing text ends
    // up in flags and does not fail.
    bool found = parseInteger(nullptr, text, &bits, nullptr, options);
    if (flags != nullptr)
        *flags = bits;
    return found;
}

bool isUnicodeRangeHex(const StrStoreBase &text, uint32_t options)
{
    const wchar_t *p = text.getString();
    size_t digits = 0;
    while (isHexDigitChar(p[digits]))
        ++digits;
    size_t wildcards = 0;
    if (options & 1) {
        while (p[digits + wildcards] == L'?')
            ++wildcards;
    }
    // At least one digit must come first, and digits and wildcards together must fill the text, at
    // most six characters.
    if (digits == 0 || digits + wildcards != text.length() || digits + wildcards > 6)
        return false;
    int64_t value = digitRunValue(p, p + digits, 16);
    // Only six digits can pass the last code point: "10FFFF" is accepted, "110000" is not.
    if (wildcards == 0)
        return digits < 6 || value < 0x110000;
    if (wildcards == 5)
        return value < 2;
    return true;
}

// A text that is not empty gives at least one entry: "abc" yields a single 0. "1, -2;3" yields 1
// and -2 and stops at the semicolon.
int64_t parseIntegerList(const StrStoreBase &text, IntStore &out)
{
    out.clear();
    if (text.length() == 0)
        return 0;
    const wchar_t *p = text.getString();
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
        // Going on only before a digit, or a '-' with a digit, means that each further round
        // consumes something, so the loop ends.
        if (!isDigitChar(*p) && !(*p == L'-' && isDigitChar(p[1])))
            break;
    }
    return static_cast<int64_t>(out.size());
}
