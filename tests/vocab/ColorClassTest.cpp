/*
 * Checks colour arithmetic, the text forms of a colour and the named colours. A colour is one
 * integer with red in the highest of its three bytes. The arithmetic cases pin rounding, clamping
 * and odd input such as infinity. The format cases set alpha and the flag bits on a colour object,
 * call format() and compare the text. Two tests switch the numeric locale, which belongs to the
 * whole process, and have to put it back for the tests that run after them.
 */
#include "vocab/ColorClass.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

TEST(ColorArithmetic, BrightnessDifferenceAndContrast)
{
    // Black and white give (1 + 0.05) / (0 + 0.05) = 21, and the order of the two colours makes no
    // difference.
    EXPECT_DOUBLE_EQ(getContrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(getContrastRatio(0xFFFFFF, 0x000000), 21.0);
    EXPECT_DOUBLE_EQ(getContrastRatio(0x336699, 0x336699), 1.0);
    EXPECT_EQ(getColorDifference(0x000000, 0xFFFFFF), 765);
    // The differences of the channels are added without their signs: 32 + 0 + 32 = 64.
    EXPECT_EQ(getColorDifference(0x102030, 0x302010), 64);
    EXPECT_DOUBLE_EQ(getPerceivedBrightness(0xFFFFFF), 255.0);
    EXPECT_DOUBLE_EQ(getPerceivedBrightness(-1), 0.0);
    EXPECT_DOUBLE_EQ(getPerceivedBrightness(0x0000FF), 114 * 255 / 1000.0);
    // The WCAG 2.0 threshold 0.03928: a channel of 10 (0.0392) is on the linear side.
    EXPECT_DOUBLE_EQ(getRelativeLuminance(0x0A0A0A), 10 / 255.0 / 12.92);
    EXPECT_NEAR(getContrastRatio(0x767676, 0xFFFFFF), 4.54, 0.005);
}

TEST(ColorArithmetic, ARatioNeverPrintsAtAThresholdItIsBelow)
{
    // A ratio is rounded to two decimals unless that would lift it to a threshold: 4.456 becomes
    // 4.46, but 4.498 would become 4.50 and is cut to 4.49. The same holds at 3 and 7. Zeros at
    // the end are dropped, so 7.004 prints as 7.
    const struct {
        double ratio;
        const char *text;
    } cases[] = {
        {21.0, "21"},    {1.0, "1"},      {4.5, "4.5"},     {4.498, "4.49"}, {4.4951, "4.49"}, {4.494, "4.49"},
        {4.456, "4.46"}, {2.996, "2.99"}, {6.9951, "6.99"}, {7.004, "7"},    {3.0, "3"},       {10.5, "10.5"},
    };
    for (const auto &c : cases) {
        const StrStore text = contrastRatioText(c.ratio);
        EXPECT_EQ(std::wstring(text.getString()), std::wstring(c.text, c.text + std::strlen(c.text))) << c.ratio;
    }
    EXPECT_EQ(std::wstring(contrastRatioText(getContrastRatio(0xFEFEFE, 0xCC4B37)).getString()), L"4.49");
    // A locale with a decimal comma changes nothing.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        EXPECT_EQ(std::wstring(contrastRatioText(4.456).getString()), L"4.46");
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(ColorArithmetic, HslAndHwbConversions)
{
    EXPECT_EQ(hslToRgb(0, 1, 0.5), 0xFF0000);
    // Full saturation at a lightness of 0.25 gives a green of 0.5, and 127.5 rounds up to 128,
    // which is 0x80.
    EXPECT_EQ(hslToRgb(120, 1, 0.25), 0x008000);
    EXPECT_EQ(hslToRgb(-120, 1, 0.5), hslToRgb(240, 1, 0.5));
    // The hue wraps round the circle: 600 - 360 = 240, which is blue.
    EXPECT_EQ(hslToRgb(600, 1, 0.5), 0x0000FF);
    // White and black shares that add up to more than 1 are scaled down: 0.6 / 1.2 = 0.5, a grey
    // of 0x80.
    EXPECT_EQ(hwbToRgb(0, 0.6, 0.6), 0x808080);
    EXPECT_EQ(hwbToRgb(120, 0, 0), 0x00FF00);
    // The constructor takes saturation and lightness in percent, while hslToRgb takes fractions.
    EXPECT_EQ(ColorClass(0, 100, 50).rgb, 0xFF0000u);
}

TEST(ColorArithmetic, HugeAndNonFiniteHuesEndAtOnce)
{
    EXPECT_DOUBLE_EQ(normalizeHue(-120), 240);
    EXPECT_DOUBLE_EQ(normalizeHue(720), 0);
    EXPECT_DOUBLE_EQ(normalizeHue(359.5), 359.5);
    // At this size neighbouring doubles lie far more than 360 apart, so taking off 360 at a time
    // would never end.
    const double hue = normalizeHue(1e300);
    EXPECT_GE(hue, 0);
    EXPECT_LT(hue, 360);
    EXPECT_DOUBLE_EQ(normalizeHue(-1e-20), 0);  // rounds up to 360 itself
    EXPECT_DOUBLE_EQ(normalizeHue(std::numeric_limits<double>::infinity()), 0);
    EXPECT_DOUBLE_EQ(normalizeHue(std::nan("")), 0);
    EXPECT_EQ(hslToRgb(std::nan(""), 1, 0.5), 0xFF0000);
}

TEST(ColorArithmetic, FractionsOutsideTheRangeAreClamped)
{
    // 2 is clamped to 1 and -1 to 0, and 0.5 gives 127.5, rounded to 0x80. NaN on the next line
    // counts as 0.
    EXPECT_EQ(rgbFromFractions(2, 0.5, -1), 0xFF8000);
    EXPECT_EQ(rgbFromFractions(-0.5, -3, std::nan("")), 0);
    EXPECT_EQ(rgbFromFractions(1, 1, 1), 0xFFFFFF);
}

TEST(ColorArithmetic, HexadecimalDigits)
{
    EXPECT_EQ(hexDigitValue(L'7'), 7);
    EXPECT_EQ(hexDigitValue(L'f'), 15);
    EXPECT_EQ(hexDigitValue(L'B'), 11);
    EXPECT_EQ(hexDigitValue(L'g'), -1);

    int r = -1, g = -1, b = -1;
    double a = -1;
    // In the short form each digit is doubled, so "A" is AA, or 170. Without alpha digits alpha is
    // still written, as 1.
    ASSERT_TRUE(parseHexColorDigits(L"FfA", 3, &r, &g, &b, &a));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 170);
    EXPECT_DOUBLE_EQ(a, 1.0);
    ASSERT_TRUE(parseHexColorDigits(L"ff000080", 8, &r, &g, &b, &a));
    EXPECT_DOUBLE_EQ(a, 128 / 255.0);
    // The fourth digit is alpha and is doubled too: 88 in hexadecimal is 136.
    ASSERT_TRUE(parseHexColorDigits(L"0f08", 4, &r, &g, &b, &a));
    EXPECT_EQ(g, 255);
    EXPECT_DOUBLE_EQ(a, 136 / 255.0);
    EXPECT_FALSE(parseHexColorDigits(L"12345", 5, &r, &g, &b, &a));
    EXPECT_FALSE(parseHexColorDigits(nullptr, 3, &r, &g, &b, &a));
    // The channels before the bad digit stay written.
    r = g = b = -1;
    // Red is stored before the "x" ends the reading, and green keeps its -1. After false a caller
    // must not take the outputs as unchanged.
    EXPECT_FALSE(parseHexColorDigits(L"12x456", 6, &r, &g, &b, &a));
    EXPECT_EQ(r, 0x12);
    EXPECT_EQ(g, -1);
    // A text shorter than its count stops at its end.
    EXPECT_FALSE(parseHexColorDigits(L"12", 6, &r, &g, &b, &a));
}

struct FormatCase {
    int32_t color;
    uint32_t flags;
    double alpha;
    const wchar_t *expected;
};

TEST(ColorClassFormat, TextForms)
{
    // Flag 0x01 asks for small letters, 0x02 for the short form and 0x04 for the long one. For
    // 0x123456, which has no short form, 0x02 falls back on six digits, but 0x20 gives no text.
    // 0x20 also gives none when the colour is not opaque. 0x08 lists several forms and keeps
    // capitals even with 0x01. Without flags, alpha 0.5 becomes the two last digits 80.
    const FormatCase cases[] = {
        {0xAABBCC, 0x02 | 0x04, 1, L"#ABC or #AABBCC"},
        {0xAABBCC, 0x01 | 0x02 | 0x04, 1, L"#abc or #aabbcc"},
        {0xAABBCC, 0x02, 1, L"#ABC"},
        {0x123456, 0x02, 1, L"#123456"},
        {0x123456, 0x20, 1, L""},
        {0x112233, 0x20, 1, L"#123"},
        {0x112233, 0x20, 0.5, L""},
        {0x112233, 0x02, 0.5, L"#123"},
        {0xFF0000, 0x08, 1, L"rgb(255,0,0), #FF0000, or #F00"},
        {0x123456, 0x08, 1, L"rgb(18,52,86) or #123456"},
        {0x123456, 0x08 | 0x40, 1, L"rgb(18,52,86) or #123456"},  // not an HSL colour
        {0xFF0000, 0x08 | 0x01, 1, L"rgb(255,0,0), #FF0000, or #F00"},
        {0x123456, 0x10, 0.5, L"rgba(18,52,86,0.50)"},
        {0x123456, 0, 0.5, L"#12345680"},
        {0x0000AB, 0x01, 1, L"#0000ab"},
        {0x123456, 0x80, 1, L""},
        {0x000000, 0, 1, L"#000000"},
    };
    for (const FormatCase &c : cases) {
        ColorClass color(c.color);
        color.alpha = c.alpha;
        color.formatFlags = c.flags;
        EXPECT_STREQ(color.format().getString(), c.expected) << std::hex << c.color << " " << c.flags;
    }
}

TEST(ColorClassFormat, HslFormsRoundHalfAwayFromZero)
{
    // The values end in a half on purpose: 120.5 and 24.5 become 121 and 25, where rounding to
    // even would give 120 and 24.
    ColorClass color(120.5, 50.4, 24.5);
    color.formatFlags = 0x80;
    EXPECT_STREQ(color.format().getString(), L"hsl(121,50%,25%)");
    ColorClass green(120, 100, 25);
    green.formatFlags = 0x08 | 0x40;
    EXPECT_STREQ(green.format().getString(), L"hsl(120,100%,25%), rgb(0,128,0), or #008000");
    green.formatFlags = 0x08;
    EXPECT_STREQ(green.format().getString(), L"rgb(0,128,0) or #008000");
    // A hue of -0.4 rounds to zero and must not be printed as "-0".
    ColorClass negative(-0.4, 0, 0);
    negative.formatFlags = 0x80;
    EXPECT_STREQ(negative.format().getString(), L"hsl(0,0%,0%)");
}

TEST(ColorClassFormat, CopiesTakeTheColourButNotTheTextOrFlags)
{
    ColorClass source(0xABCDEF);
    source.alpha = 0.25;
    source.formatFlags = 0x10;
    // Fills the text of the source, so that the empty text of the copy shows that it was left out.
    source.format();
    ColorClass copy(source);
    EXPECT_TRUE(copy.text.isEmpty());
    EXPECT_EQ(copy.formatFlags, 0u);
    EXPECT_EQ(copy.rgb, 0xABCDEFu);
    EXPECT_DOUBLE_EQ(copy.getAlpha(), 0.25);
    StrStore out;
    EXPECT_STREQ(colorToText(out, 0x0A0B0C).getString(), L"#0A0B0C");
}

TEST(ColorClassFormat, AlphaIsWrittenWithAPointUnderAnyLocale)
{
    // The string behind setlocale's answer may be overwritten by the next call, so the name is
    // copied before the locale is changed.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no German locale installed";
    ColorClass color(0x123456);
    color.alpha = 0.25;
    color.formatFlags = ColorClass::formatRgb;
    const std::wstring text = color.format().getString();
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text, L"rgba(18,52,86,0.25)");
}

TEST(NamedColors, HexValuesIgnoringCase)
{
    EXPECT_STREQ(getNamedColorHex(L"AliceBlue"), L"F0F8FF");
    EXPECT_STREQ(getNamedColorHex(L"REBECCAPURPLE"), L"663399");
    EXPECT_STREQ(getNamedColorHex(L"yellowgreen"), L"9ACD32");
    EXPECT_STREQ(getNamedColorHex(L"grey"), L"808080");
    EXPECT_EQ(getNamedColorHex(L"transparent"), nullptr);
    EXPECT_EQ(getNamedColorHex(L""), nullptr);
    EXPECT_EQ(getNamedColorHex(nullptr), nullptr);
}

}  // namespace
