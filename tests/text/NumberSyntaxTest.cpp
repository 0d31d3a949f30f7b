/*
 * Runs tables of texts through the number parsers and syntax checkers and compares the return
 * value, the parsed value and the info bits with the expected ones. In most tables a row pairs a
 * text with option bits; a loop makes the call and then checks its outputs. Outputs are preset to
 * values such as -1 or 99, so a row can tell a value that was written from one left alone. Option
 * bits and info bits belong to the function at hand: 0x1 means something different from one
 * function to the next.
 */
#include "text/NumberSyntax.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntStore.h"
#include "core/StrStore.h"

// Without an info pointer the parser is strict: "+42" and "42px" fail. With one they would be
// accepted and reported through bits: 0x1 for a plus sign, 0x2 for text left after the number,
// 0x80 for a long number such as 1234567. Option 1 accepts whitespace after the number, so " 42 "
// gives info 0 with it and 0x2 without. A number too large for 64 bits stops at INT64_MAX.
TEST(NumberSyntaxTest, ParseIntegerBits)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        // False passes a null info pointer, which selects the strict mode; the info column is then
        // not compared.
        bool withInfo;
        bool result;
        int32_t info;
        // Compared on failing rows too: "42px" fails but still stores 42, while "+42" in strict
        // mode fails before anything is stored and leaves -1.
        int64_t value;
    };
    // clang-format off
    const Case cases[] = {
        {L" 42 ", 1, true, true, 0, 42},
        {L" 42 ", 0, true, true, 0x2, 42},
        {L" 42 x", 1, true, true, 0x2, 42},
        {L"+42", 0, false, false, 0, -1},
        {L"+42", 0, true, true, 0x1, 42},
        {L"1234567", 0, true, true, 0x80, 1234567},
        {L"12345", 0, true, true, 0, 12345},
        {L"42", 0, false, true, 0, 42},
        {L"42px", 0, false, false, 0, 42},
        {L"  ", 0, true, false, 0, -1},
        {L"x1", 0, true, false, 0, -1},
        {L"99999999999999999999999", 0, true, true, 0x80, INT64_MAX},
    };
    // clang-format on
    for (const Case &c : cases) {
        int64_t value = -1;
        int32_t info = -1;
        bool result = parseInteger(&value, c.text, c.withInfo ? &info : nullptr, nullptr, c.options);
        EXPECT_EQ(result, c.result) << c.text;
        if (c.withInfo) {
            EXPECT_EQ(info, c.info) << c.text;
        }
        EXPECT_EQ(value, c.value) << c.text;
    }
    EXPECT_FALSE(parseInteger(nullptr, nullptr, nullptr, nullptr, 0));
    const wchar_t *end = nullptr;
    // An end pointer also makes trailing text acceptable: "12ab" succeeds here without an info
    // pointer, where "42px" above fails with neither. The value pointer may be null.
    EXPECT_TRUE(parseInteger(nullptr, L"12ab", nullptr, &end, 0));
    EXPECT_STREQ(end, L"ab");
    int32_t flags = -1;
    // Option 1 covers the trailing space, so just the plus bit 0x1 is set and 0x2 stays clear.
    EXPECT_TRUE(parseIntText(L"+7 ", &flags, 1));
    EXPECT_EQ(flags, 0x1);
}

// Covers three readers of signed text that differ in strictness. parseSignedInteger reports the
// sign and trailing text in info bits, parseLeadingInteger skips whitespace and returns the number
// itself, and parseSignedDigits insists on a sign when its option is 0.
TEST(NumberSyntaxTest, SignedIntegersAndLeadingIntegers)
{
    int64_t value = 0;
    int32_t info = 0;
    EXPECT_TRUE(parseSignedInteger(&value, L"-12", &info));
    EXPECT_EQ(value, -12);
    EXPECT_EQ(info, 0x4);
    // The digits must follow the sign directly; a space between them makes the parse fail.
    EXPECT_FALSE(parseSignedInteger(&value, L"- 12", &info));
    EXPECT_TRUE(parseSignedInteger(&value, L"+3x", &info));
    EXPECT_EQ(value, 3);
    EXPECT_EQ(info, 0x1 | 0x2);

    const wchar_t *end = nullptr;
    // The vertical tab is skipped like the space before it, and end stops at the first character
    // after the digits.
    EXPECT_EQ(parseLeadingInteger(L" \x0B-17,", &end), -17);
    EXPECT_STREQ(end, L",");
    // Without digits the result is 0 and end has already moved past the sign, so a caller can't
    // tell "-x" from a real zero by the return value alone.
    EXPECT_EQ(parseLeadingInteger(L"-x", &end), 0);
    EXPECT_STREQ(end, L"x");
    // A value below the range stops at INT64_MIN instead of wrapping, and a null end pointer is
    // accepted.
    EXPECT_EQ(parseLeadingInteger(L"-99999999999999999999", nullptr), INT64_MIN);

    EXPECT_TRUE(parseSignedDigits(&value, L"-5x", &end, 0));
    EXPECT_EQ(value, -5);
    // With option 0 an unsigned "5" is refused; the plus sign is then read with option 1.
    EXPECT_FALSE(parseSignedDigits(&value, L"5", &end, 0));
    EXPECT_TRUE(parseSignedDigits(&value, L"+5", &end, 1));
    EXPECT_EQ(value, 5);
    // Empty text passes because it holds no character that isn't a digit, but null fails. A caller
    // that needs a number must test for emptiness itself.
    EXPECT_TRUE(isAllDigits(L""));
    EXPECT_FALSE(isAllDigits(L"1 "));
    EXPECT_FALSE(isAllDigits(nullptr));
}

// Bit 0x0100 changes what the result means. Without it 1 is success and 0 is failure; with it 0 is
// success and a failure gives one of the named codes. The null text shows both: option 0 gives 0,
// 0x0100 gives numberNullText. The other bits permit or require parts, such as 0x0004 for a minus
// and 0x0008 for a compulsory one.
TEST(NumberSyntaxTest, CheckNumberCodes)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        int32_t result;
    };
    // "1..2" fails at the first point, which has no digit after it, so the code is
    // numberPointWithoutDigit; "1.2.3" gets as far as a second point. The percentages with 0x0200
    // give 1 above 100, as for 150%, and 0 for 50%. Space on both sides needs both low bits:
    // 0x0103 accepts " 5 " and 0x0102 reports extra text.
    const Case cases[] = {
        {L"-1.5", 0x0014, 1},
        {L"1.5", 0x0104, numberExtraText},
        {L"1.", 0x0110, numberPointWithoutDigit},
        {L"1..2", 0x0110, numberPointWithoutDigit},
        {L"1.2.3", 0x0110, numberTwoPoints},
        {L"150%", 0x0340, 1},
        {L"50%", 0x0340, 0},
        {L"100.5%", 0x0350, 1},
        {L"1e5", 0x1000, 1},
        {L"1e", 0x1000, 0},
        {L"1e-5x", 0x1400, 1},
        {L"", 0x0100, numberNoDigits},
        {nullptr, 0x0100, numberNullText},
        {nullptr, 0, 0},
        {L"1-", 0x0104, numberMisplacedMinus},
        {L"1+", 0x0900, numberMisplacedPlus},
        {L"+1", 0x0900, 0},
        {L"5", 0x0108, numberMinusRequired},
        {L"5", 0x0120, numberPointRequired},
        {L"5", 0x01C0, numberPercentRequired},
        {L"-", 0x0104, numberNoDigits},
        {L" 5 ", 0x0103, 0},
        {L" 5 ", 0x0102, numberExtraText},
        {L"5px", 0x0500, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkNumber(c.text, c.options, nullptr), c.result)
            << (c.text ? c.text : L"(null)") << " " << c.options;

    const wchar_t *end = nullptr;
    EXPECT_EQ(checkNumber(L"12px", 0x400, &end), 1);
    EXPECT_STREQ(end, L"px");
    // A failed check sets end to null, so the pointer left by the call before doesn't survive.
    EXPECT_EQ(checkNumber(L"x", 0, &end), 0);
    EXPECT_EQ(end, nullptr);
    EXPECT_EQ(checkNumber(L"-2.5", 0x14, nullptr), 1);
}

// Each spelling of zero beyond a plain "0" needs its option bit: 0x01 for repeated zeros, 0x02 for
// a sign, 0x04 for spaces, 0x08 for a point, 0x20 for an exponent, 0x40 for a unit. Bits combine:
// "0.0" fails with 0x08 because of its second zero and passes with 0x09. Bit 0x10 alone accepts
// "+0.00e5".
TEST(NumberSyntaxTest, ZeroTests)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool result;
        // Info 0x80 marks repeated leading zeros whether or not the options accept them, so "00"
        // reports it on both the failing and the passing row.
        int32_t info;
    };
    const Case cases[] = {
        {L"00", 0, false, 0x80}, {L"00", 0x01, true, 0x80}, {L"-0", 0x02, true, 0},      {L"0em", 0x40, true, 0},
        {L" 0 ", 0x04, true, 0}, {L"0", 0, true, 0},        {L"0.", 0x08, true, 0},      {L"0.0", 0x08, false, 0},
        {L"0.0", 0x09, true, 0}, {L"0e-3", 0x20, true, 0},  {L"+0.00e5", 0x10, true, 0}, {L"1", 0x10, false, 0},
        {L"0px", 0, false, 0},   {L"", 0x01, false, 0},
    };
    for (const Case &c : cases) {
        int32_t info = -1;
        EXPECT_EQ(isZeroNumber(c.text, &info, c.options), c.result) << c.text << " " << c.options;
        EXPECT_EQ(info, c.info) << c.text;
    }
    EXPECT_TRUE(isNegativeNotZero(L"-5"));
    // A decimal point keeps "-0.0" from being treated as zero here, unlike "-0" and "-0px". The
    // space in front is skipped.
    EXPECT_TRUE(isNegativeNotZero(L" -0.0"));
    EXPECT_FALSE(isNegativeNotZero(L"-0"));
    EXPECT_FALSE(isNegativeNotZero(L"-0px"));
    EXPECT_FALSE(isNegativeNotZero(L"5"));
    EXPECT_TRUE(isZeroNumber(L"0", nullptr, 0));
}

// In checkHtmlInteger option 0x01 sets an upper limit of 7, 0x02 refuses leading zeros and 0x04
// reports a unit. Zero fails in all its spellings here. A unit is dealt with before the leading
// zero: "010PX" with 0x06 reports 0x4 alone, not 0x1 as well.
TEST(NumberSyntaxTest, HtmlIntegersFontSizesAndRelativeLengths)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool result;
        int32_t info;
        const wchar_t *unit;
    };
    const Case cases[] = {
        {L"100", 0, true, 0, L""},
        {L"0100", 0, true, 0x1, L""},
        {L"0100", 0x02, false, 0x1, L""},
        {L"100px", 0x04, false, 0x4, L"px"},
        {L"010PX", 0x06, false, 0x4, L"PX"},
        {L"100px", 0, false, 0, L""},
        {L"-5", 0, false, 0, L""},
        {L"1.5", 0, false, 0, L""},
        {L"123456", 0, true, 0x80, L""},
        {L"7", 0x01, true, 0x2, L""},
        {L"8", 0x01, false, 0, L""},
        {L"007", 0x03, false, 0x3, L""},
        {L"0", 0, false, 0, L""},
        {L"000", 0, false, 0, L""},
        {L"0.0", 0, false, 0, L""},
        {L"", 0, false, 0, L""},
        {L"100vw", 0x04, false, 0, L""},
    };
    for (const Case &c : cases) {
        int32_t info = -1;
        // The old text shows that the unit is emptied on rows without a recognised one, including
        // failures such as "100vw". A recognised unit keeps its own case, as in "PX".
        StrStore unit(L"old");
        EXPECT_EQ(checkHtmlInteger(c.text, &info, c.options, &unit), c.result) << c.text;
        EXPECT_EQ(info, c.info) << c.text;
        EXPECT_STREQ(unit.getString(), c.unit) << c.text;
    }
    // The sign is compulsory and the number may not be zero. With option 1 "-06" passes despite
    // its leading zero, while "-7" is too large.
    EXPECT_TRUE(checkSignedFontSize(L"+2", nullptr, 0));
    EXPECT_FALSE(checkSignedFontSize(L"+0", nullptr, 0));
    EXPECT_FALSE(checkSignedFontSize(L"2", nullptr, 0));
    EXPECT_TRUE(checkSignedFontSize(L"-06", nullptr, 1));
    EXPECT_FALSE(checkSignedFontSize(L"-7", nullptr, 1));
    // The star is what matters: the number before it may be missing, but if present it may not be
    // zero.
    EXPECT_TRUE(checkRelativeLength(L"*", nullptr));
    EXPECT_TRUE(checkRelativeLength(L"2*", nullptr));
    EXPECT_FALSE(checkRelativeLength(L"0*", nullptr));
    EXPECT_FALSE(checkRelativeLength(L"2", nullptr));
}

// Info describes the text apart from the verdict: "12.5%" reports 0x1 when refused and when option
// 0x01 accepts it. Option 0x04 permits a minus and 0x02 demands one, so "5%" fails with 0x02. The
// size bit 0x2 goes by value, since "1000%" sets it and "0050%", with as many digits, doesn't.
TEST(NumberSyntaxTest, Percentages)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool result;
        int32_t info;
    };
    const Case cases[] = {
        {L"50%", 0, true, 0},      {L"0%", 0, true, 0},         {L"1000%", 0, true, 0x2}, {L"0050%", 0, true, 0},
        {L"12.5%", 0, false, 0x1}, {L"12.5%", 0x01, true, 0x1}, {L"-5%", 0, false, 0},    {L"-5%", 0x04, true, 0},
        {L"-5%", 0x02, true, 0},   {L"5%", 0x02, false, 0},     {L"%", 0, false, 0},      {L"50", 0, false, 0},
    };
    for (const Case &c : cases) {
        int32_t info = -1;
        EXPECT_EQ(checkPercentage(c.text, &info, c.options), c.result) << c.text << " " << c.options;
        EXPECT_EQ(info, c.info) << c.text;
    }
    EXPECT_TRUE(checkPercentage(L"2.5%", nullptr, 1));
}

// A letter O counts as a zero by default and sets info 0x1. Option 0x020 refuses such text but
// still counts its six digits; 0x001 stops at the letter, so "00O0O0" gives a count of 2. Option
// 0x004 wants two hash signs, and 0x200 wants one.
TEST(NumberSyntaxTest, HexDigits)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool result;
        size_t count;
        int32_t info;
    };
    const Case cases[] = {
        {L"#fff", 0x090, true, 3, 0x2},   {L"#ffff", 0x090, false, 4, 0x2},
        {L"00O0O0", 0, true, 6, 0x1},     {L"00O0O0", 0x020, false, 6, 0x1},
        {L"00O0O0", 0x001, true, 2, 0},   {L"##ffffff", 0x004, true, 6, 0x2},
        {L"#ffffff", 0x004, false, 0, 0}, {L"fff", 0x200, false, 0, 0},
        {L"fff", 0x040, false, 3, 0},     {L"#fffx", 0x012, false, 3, 0x2},
        {L"abcdef", 0x008, true, 6, 0},   {L"abcde", 0x008, false, 5, 0},
        {L"xyz", 0, false, 0, 0},         {L"", 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        // Neither preset value is a possible expectation below, so a row that expects 0 proves the
        // output was written even on failure.
        size_t count = 99;
        int32_t info = -1;
        EXPECT_EQ(checkHexDigits(c.text, &count, &info, c.options), c.result) << c.text << " " << c.options;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_EQ(info, c.info) << c.text;
    }
}

TEST(NumberSyntaxTest, UnicodeRangeHex)
{
    struct Case {
        const wchar_t *text;
        uint32_t options;
        bool result;
    };
    const Case cases[] = {
        {L"41", 0, true},      {L"10FFFF", 0, true}, {L"110000", 0, false}, {L"1234567", 0, false},
        {L"4?", 0, false},     {L"4??", 1, true},    {L"1?????", 1, true},  {L"2?????", 1, false},
        {L"??????", 1, false}, {L"", 0, false},      {L"4g", 0, false},     {L"12345??", 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isUnicodeRangeHex(StrStore(c.text), c.options), c.result) << c.text;
}

// Empty entries are skipped, so "1,,2" gives two values. Reading stops at text that isn't a number
// and keeps what it has: "1 x 2" gives 1. A bad first entry gives a single 0, unlike empty text,
// which gives none. Values too large for 32 bits become INT32_MAX.
TEST(NumberSyntaxTest, IntegerLists)
{
    struct Case {
        const wchar_t *text;
        std::vector<int32_t> values;
    };
    const Case cases[] = {
        {L"12, 34", {12, 34}},
        {L"1, 2,3", {1, 2, 3}},
        {L"1,,2", {1, 2}},
        {L"1 x 2", {1}},
        {L"x", {0}},
        {L"", {}},
        {L"-3,-4", {-3, -4}},
        {L"5,-", {5}},
        {L"2011082901,99999999999", {2011082901, INT32_MAX}},
    };
    for (const Case &c : cases) {
        IntStore out;
        // The leftover value must be gone afterwards: the list replaces the store's content and
        // doesn't add to it.
        out.add(77);
        EXPECT_EQ(parseIntegerList(StrStore(c.text), out), static_cast<int64_t>(c.values.size())) << c.text;
        std::vector<int32_t> got(out.getData(), out.getData() + out.size());
        EXPECT_EQ(got, c.values) << c.text;
    }
}
