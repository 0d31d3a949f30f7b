/*
 * Checks the parser for SVG path data, the message built from a failed parse, and the tests for a
 * single number or percentage. A parser is given one text and then asked for its result: the
 * cursor and error offset tell where it stopped, and the describing function turns that state into
 * a sentence. Each case uses a fresh parser, so no progress or position carries over from an
 * earlier text.
 */
#include "vocab/SvgPathParser.h"

#include <gtest/gtest.h>

#include <string>

#include "core/StrStore.h"

namespace {

struct PathCase {
    const wchar_t *data;
    bool valid;
    const wchar_t *rest;  // where a failed parse stopped
    // True once at least one complete command was read, even if a later one fails: "M 10 10 x" has
    // progress, "M 10" has none. Blank data is valid without progress.
    bool progress;
};

TEST(SvgPathData, ValidityAndStoppingPlace)
{
    // A bad argument puts the cursor back at the start of its command, so "L 20,,20" is reported
    // whole. Complete coordinates are kept, so "M 10 20 30" stops at the unpaired "30". Arc flags
    // are single digits 0 or 1 and need no separator: "01" is two flags, but in "-300 1 50" the
    // rotation is -300, the first flag is 1 and the 5 cannot be the second.
    const PathCase cases[] = {
        {L"M 10 10 L 20 20 Z", true, L"", true},
        {L"m10-10l.5.5", true, L"", true},
        {L"M0,0 C 1 2 3 4 5 6 7 8 9 10 11 12", true, L"", true},
        {L"M1e2,1E-2", true, L"", true},
        {L"M 0 0 A 25 25 -30 0 1 50 -25", true, L"", true},
        {L"M0 0 a25,25 -30 0,1 50,-25", true, L"", true},
        {L"", true, L"", false},
        {L"   ", true, L"", false},
        {L"M0,0z m1,1", true, L"", true},
        {L"M 0 0 A 25 25 -30 01 50 -25", true, L"", true},
        {L"L 10 10", true, L"", true},
        {L"M5. 1", true, L"", true},
        {L"M.5.5", true, L"", true},
        {L"M5e1,1", true, L"", true},
        {L"M0 0 Z Z", true, L"", true},
        {L"M0,0L10,10z", true, L"", true},
        {L" M 1 1 H 5 V 5 S 1 1 2 2 Q 1 1 2 2 T 3 3 Z ", true, L"", true},
        {L"M 0 0 A 25 25 -30 0 2 50 -25", false, L"A 25 25 -30 0 2 50 -25", true},
        {L"M 0 0 A -25 25 0 0 1 50 50", false, L"A -25 25 0 0 1 50 50", true},
        {L"M 0 0 A 25 25 -30,0 1 50 -25", true, L"", true},
        {L"M 0 0 A 25 25 -300 1 50 -25", false, L"A 25 25 -300 1 50 -25", true},
        {L"M10,10,", false, L",", true},
        {L"M 10,10 L 20,,20", false, L"L 20,,20", true},
        {L"M 10 10 Lx", false, L"Lx", true},
        {L"M 10 20 30", false, L"30", true},
        {L"M0 0 L10 10,", false, L",", true},
        {L"x", false, L"x", false},
        {L"M 10", false, L"M 10", false},
        {L"M5e,1", false, L"M5e,1", false},
        {L"M 10 10 x", false, L"x", true},
    };
    for (const PathCase &c : cases) {
        const StrStore text(c.data);
        SvgPathParser parser;
        EXPECT_EQ(parser.parsePathData(text), c.valid) << c.data;
        // The stopping place is compared for failed parses only.
        if (!c.valid) {
            EXPECT_STREQ(parser.cursor, c.rest) << c.data;
        }
        EXPECT_EQ(parser.hasProgress(), c.progress) << c.data;
    }
    SvgPathParser none;
    EXPECT_TRUE(none.parsePathData(StrStore(0, 0, 0)));
    EXPECT_FALSE(none.hasProgress());
}

TEST(SvgPathData, ProblemTexts)
{
    const struct {
        const wchar_t *data;
        const wchar_t *text;
        int64_t offset;
    } cases[] = {
        {L"M10,10,", L"An SVG path data parsing error occurred in or near \",\". Is there an extra or misplaced comma?",
         6},
        {L"M 10,10 L 20,,20", L"An SVG path data parsing error occurred in or near \"L 20,,20\".", 8},
        {L"M 1 1 Lx  \t y\n z ", L"An SVG path data parsing error occurred in or near \"Lx y z\".", 6},
    };
    for (const auto &c : cases) {
        const StrStore text(c.data);
        SvgPathParser parser;
        EXPECT_FALSE(parser.parsePathData(text));
        EXPECT_EQ(parser.getErrorOffset(), c.offset) << c.data;
        // The earlier content shows that the description replaces the text instead of adding to
        // it.
        StrStore out(L"old");
        describePathDataError(parser, out);
        EXPECT_STREQ(out.getString(), c.text) << c.data;
    }
    // The quoted rest is cut to 80 characters.
    const StrStore longText((L"M0 0 L" + std::wstring(200, L'x')).c_str());
    SvgPathParser parser;
    EXPECT_FALSE(parser.parsePathData(longText));
    StrStore out;
    describePathDataError(parser, out);
    // The L, 76 x's and the three dots make up the 80 characters.
    EXPECT_EQ(std::wstring(out.getString()),
              L"An SVG path data parsing error occurred in or near \"L" + std::wstring(76, L'x') + L"...\".");
}

TEST(SvgPathData, LongPathsParseWithoutDeepCalls)
{
    // Each round adds two line segments and a close, 900,005 characters in the end. A parser
    // calling itself for each segment could run out of stack here.
    std::wstring data = L"M0,0";
    for (int i = 0; i < 100000; ++i)
        data += L"L1,1 2,2z";
    SvgPathParser parser;
    EXPECT_TRUE(parser.parsePathData(StrStore(data.c_str())));
}

TEST(SvgNumbers, WholeTextIsOneNumber)
{
    for (const wchar_t *number : {L"0", L"-1.5", L"+.5", L"5.", L"1e-3", L"2E+2", L"007"})
        EXPECT_TRUE(isSvgNumber(number)) << number;
    // Nothing may surround the number, not even a blank, and an exponent mark needs digits after
    // it.
    for (const wchar_t *other : {L"", L" 1", L"1 ", L"1e", L".", L"-", L"1px", L"1,2", L"1%"})
        EXPECT_FALSE(isSvgNumber(other)) << other;
    EXPECT_FALSE(isSvgNumber(nullptr));
    // A percentage is one such number directly followed by exactly one percent sign.
    EXPECT_TRUE(isSvgPercentage(L"50%"));
    EXPECT_TRUE(isSvgPercentage(L"-2.5e1%"));
    EXPECT_FALSE(isSvgPercentage(L"50"));
    EXPECT_FALSE(isSvgPercentage(L"50 %"));
    EXPECT_FALSE(isSvgPercentage(L"50%%"));
    EXPECT_FALSE(isSvgPercentage(L"%"));
    EXPECT_FALSE(isSvgPercentage(nullptr));
}

}  // namespace
