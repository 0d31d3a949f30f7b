/*
 * Pins the exact answers of the number, percentage, number list, character and month parsers
 * against small tables of input. Most rows give a text, a set of option bits and the expected
 * answer, and the same text often comes back with other bits, so a pair of rows shows what one bit
 * changes. Failure messages print the text and the options, since the loops otherwise hide which
 * row went wrong. The later tests also check what is left behind: the cursor position, and fields
 * a parser must not touch.
 */
#include "vocab/FloatParser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/ErrorStore.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/NumberLists.h"

namespace {

struct FloatCase {
    const wchar_t *text;
    uint32_t options;
    bool expected;
    double value;  // checked when the answer is true
};

TEST(FloatParser, HtmlFloatingPointNumbers)
{
    // Without options the parser takes the longest number it can, so "1e" and "1ex" both give 1;
    // 0x08 refuses the unfinished exponent and 0x01 refuses leftovers. Adding 0x02 to 0x01 lets
    // "1.5  " pass. The thirty digit row expects 2^64, the double nearest to the largest uint64_t,
    // not 1.23e29.
    const FloatCase cases[] = {
        {L"  1.5", 0, true, 1.5},
        {L"  1.5", 0x10, false, 0},
        {L".5", 0, true, 0.5},
        {L"-.5", 0, true, -0.5},
        {L"-0", 0, true, 0},
        {L"1.", 0, true, 1},
        {L"1.", 0x08, false, 0},
        {L"1.", 0x20, false, 0},
        {L"+1", 0, true, 1},
        {L"+1", 0x08, false, 0},
        {L"+1", 0x0C, true, 1},
        {L"1e3", 0, true, 1000},
        {L"2.5E-1", 0, true, 0.25},
        {L"1e", 0, true, 1},
        {L"1e", 0x08, false, 0},
        {L"1e+", 0x20, false, 0},
        {L"1ex", 0, true, 1},
        {L"1ex", 0x01, false, 0},
        {L"1.5abc", 0, true, 1.5},
        {L"1.5abc", 0x01, false, 0},
        {L"1.5  ", 0x03, true, 1.5},
        {L"1.5  ", 0x01, false, 0},
        {L"1.x", 0x08, false, 0},
        {L"", 0, false, 0},
        {L" \t", 0, false, 0},
        {L"-", 0, false, 0},
        {L"+", 0, false, 0},
        {L"abc", 0, false, 0},
        {L".x", 0, false, 0},
        {nullptr, 0, false, 0},
        {L"123456789012345678901234567890", 0x08, true, 1.8446744073709552e19},  // saturates
        {L"1e99999999999999999999", 0x08, true, INFINITY},
        {L"1e-99999999999999999999", 0x08, true, 0},
    };
    for (const FloatCase &c : cases) {
        // No row expects -7, so a parser that answers true without storing a number fails the
        // comparison below.
        double value = -7;
        EXPECT_EQ(parseFloatingPointNumber(&value, c.text, c.options), c.expected)
            << (c.text ? c.text : L"(null)") << " " << c.options;
        if (c.expected) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    double value = 0;
    // The same options refuse "+1" in the table above; this entry point accepts the plus sign.
    EXPECT_TRUE(parseFloatingPointNumberPlus(&value, L"+2", 0x08));
    EXPECT_DOUBLE_EQ(value, 2);
}

TEST(FloatParser, TheCursorStopsAfterTheNumber)
{
    double value = 0;
    FloatParser parser(&value, L"12.5e1px", 0);
    EXPECT_TRUE(parser.parse());
    EXPECT_STREQ(parser.cursor, L"px");
    EXPECT_DOUBLE_EQ(value, 125);
    // The cursor is moved past "px" to the terminator, so the trailing check, run alone under the
    // new option, has nothing left to object to.
    parser.options = FloatParser::mustEnd;
    parser.cursor += 2;
    EXPECT_TRUE(parser.checkTrailing());
}

struct ListCase {
    const wchar_t *text;
    uint32_t options;
    int64_t count;
    size_t stop;  // characters read
};

TEST(NumberLists, CountsNumbersAndStopsWhereReadingStopped)
{
    // A separator counts as read only if it is acceptable where it stands: "1,2," stops at 3,
    // before the last comma, while the blank ending "1 2 " is consumed. With option 2 the hyphen
    // in "1-2" starts a second number; without it reading stops at 1.
    const ListCase cases[] = {
        {L"1,2 3", 0, 3, 5}, {L"1 2 ", 0, 2, 4},  {L"1,2,", 0, 2, 3}, {L"1-2", 2, 2, 3},
        {L"1-2", 0, 1, 1},   {L"1,,2", 0, 1, 1},  {L" 5", 0, 1, 2},   {L"1e3,2.5", 0, 2, 7},
        {L"1.,2", 1, 0, 0},  {L"1.,2", 0, 2, 4},  {L"+1 2", 0, 2, 4}, {L"+1 2", 1, 0, 0},
        {L"+1 2", 3, 2, 4},  {L"1 , 2", 3, 2, 5}, {L"1x", 3, 1, 1},   {L"", 0, 0, 0},
    };
    for (const ListCase &c : cases) {
        const wchar_t *p = c.text;
        EXPECT_EQ(countNumberList(&p, c.options), c.count) << c.text << " " << c.options;
        EXPECT_EQ(static_cast<size_t>(p - c.text), c.stop) << c.text << " " << c.options;
    }
    // A pointer to a null text and a null pointer are different inputs, and both must count 0.
    const wchar_t *none = nullptr;
    EXPECT_EQ(countNumberList(&none, 0), 0);
    EXPECT_EQ(countNumberList(nullptr, 0), 0);
}

TEST(NumberLists, Percentages)
{
    const struct {
        const wchar_t *text;
        uint32_t options;
        bool expected;
    } cases[] = {
        {L"50%", 11, true},   {L"+50%", 11, true}, {L"50%", 0, true}, {L"50 %", 11, false},
        {L"50%x", 11, false}, {L"50%x", 0, true},  {L"%", 11, false}, {L"50% ", 11, true},
        {L"50% ", 9, false},  {L"1.%", 11, false}, {L"1.%", 0, true}, {L"-2.5%", 11, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPercentageValue(c.text, c.options), c.expected) << c.text << " " << c.options;
}

TEST(NumberLists, CustomElementNameCharacters)
{
    // Several values sit on range edges whose neighbours are refused below: U+037F against U+037E,
    // U+3001 against U+3000, U+FFFD against U+FFFE.
    for (uint32_t c : {U'-', U'.', U'0', U'9', U'_', U'a', U'z', U'\u00B7', U'\u00C0', U'\u037F', U'\u200C', U'\u3001',
                       U'\uFFFD', U'\U00010000', U'\U000EFFFF'})
        EXPECT_TRUE(isCustomElementNameChar(c)) << std::hex << c;
    for (uint32_t c : {U'A', U'Z', U':', U' ', U'\u00D7', U'\u037E', U'\u2000', U'\u3000', U'\uFFFE', U'\U000F0000'})
        EXPECT_FALSE(isCustomElementNameChar(c)) << std::hex << c;
}

TEST(NumberLists, QuietMediaTypeTestAndMonthRecords)
{
    EXPECT_TRUE(isValidMimeTypeQuiet(L"text/html; charset=utf-8"));
    EXPECT_FALSE(isValidMimeTypeQuiet(L"text/"));
    EXPECT_FALSE(isValidMimeTypeQuiet(L""));
    EXPECT_FALSE(isValidMimeTypeQuiet(nullptr));

    DateTimeValue date;
    // The day is preset because a month text has none; it must survive the parse.
    date.day = 9;
    EXPECT_TRUE(parseMonthToDate(L"2024-02", nullptr, nullptr, &date));
    EXPECT_EQ(date.year, 2024u);
    EXPECT_EQ(date.month, 2u);
    EXPECT_EQ(date.day, 9u);
    ErrorStore problems;
    DateTimeValue untouched;
    EXPECT_FALSE(parseMonthToDate(L"2024-13", &problems, nullptr, &untouched));
    StrStore text;
    EXPECT_STREQ(problems.getText(text).getString(), L"bad month (must be between 1 and 12 inclusive)");
    EXPECT_EQ(untouched.year, 0u);
}

}  // namespace
