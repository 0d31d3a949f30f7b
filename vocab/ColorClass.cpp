/*
 * Holds a colour as packed RGB, with its HSL source values when it was built from them, and writes
 * it in the text form chosen by format flags. The free functions turn hexadecimal digits, HSL and
 * HWB into channels, and compute brightness, luminance and contrast from packed colours. HSL and
 * HWB share one path: hslToRgbFractions gives fractions and rgbFromFractions rounds and packs
 * them. format() rebuilds the public text member on each call, so formatFlags must be set before
 * it.
 */
#include "vocab/ColorClass.h"

#include <cmath>
#include <iterator>

#include "core/AsciiCase.h"
#include "core/NumberFormat.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "vocab/NamedColors.h"

namespace {

int channel(int32_t packed, int shift)
{
    return (static_cast<uint32_t>(packed) >> shift) & 0xFF;
}

bool digitsRepeat(int value)
{
    return (value >> 4) == (value & 0xF);
}

bool canShorten(uint32_t rgb)
{
    return digitsRepeat((rgb >> 16) & 0xFF) && digitsRepeat((rgb >> 8) & 0xFF) && digitsRepeat(rgb & 0xFF);
}

// The alpha byte of the long form; alpha is kept to 0-1 so that a stray value cannot spill
// into the digits.
unsigned alphaByte(double alpha)
{
    if (!(alpha > 0))
        return 0;
    if (alpha >= 1)
        return 255;
    // Adding 0.5 before truncation rounds to nearest: alpha 0.5 gives 128, written as 80.
    return static_cast<unsigned>(0.5 + 255 * alpha);
}

double linearChannel(int byte)
{
    double c = byte / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int fractionToByte(double fraction)
{
    double value = 0.5 + fraction * 255;
    if (!(value > 0))  // also NaN
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<int>(value);
}

// An integer of a rounded double as text; "%.0f" never overflows an integer type.
void appendRounded(StrStore &text, double value)
{
    // Adding 0.0 turns the negative zero that -0.3 rounds to into plain zero, so no "-0" is
    // printed.
    text.appendFormatDouble(L"%.0f", std::round(value) + 0.0);
}

}  // namespace

ColorClass::ColorClass(int32_t packed) : rgb(static_cast<uint32_t>(packed)) {}

ColorClass::ColorClass(double hueDegrees, double saturationPercent, double lightnessPercent)
    : hue(hueDegrees), saturation(saturationPercent), lightness(lightnessPercent), isHsl(true)
{
    rgb = static_cast<uint32_t>(hslToRgb(hueDegrees, saturationPercent / 100, lightnessPercent / 100));
}

ColorClass::ColorClass(const ColorClass &other)
{
    copyValues(other);
}

void ColorClass::copyValues(const ColorClass &other)
{
    rgb = other.rgb;
    isHsl = other.isHsl;
    hue = other.hue;
    saturation = other.saturation;
    lightness = other.lightness;
    alpha = other.alpha;
}

// The first matching flag wins, in the order alternatives, rgb, hsl, short only, short. With none
// of them, or with formatShort on a colour that cannot be shortened, the long form is written. An
// hsl or short-only request that does not fit leaves the text empty, which formatAlternativesList
// uses to drop that form.
const StrStore &ColorClass::format()
{
    text.clearAndReserve(32);
    if (formatFlags & formatAlternatives) {
        formatAlternativesList();
    } else if (formatFlags & formatRgb) {
        text.append(alpha != 1 ? L"rgba(" : L"rgb(");
        text.appendInt(static_cast<int>((rgb >> 16) & 0xFF));
        text.appendChar(L',');
        text.appendInt(static_cast<int>((rgb >> 8) & 0xFF));
        text.appendChar(L',');
        text.appendInt(static_cast<int>(rgb & 0xFF));
        if (alpha != 1) {
            text.appendChar(L',');
            text.appendFormatDouble(L"%.2f", alpha);
        }
        text.appendChar(L')');
    } else if (formatFlags & formatHsl) {
        if (isHsl) {
            text.append(L"hsl(");
            appendRounded(text, hue);
            text.appendChar(L',');
            appendRounded(text, saturation);
            text.append(L"%,");
            appendRounded(text, lightness);
            text.append(L"%)");
        }
    } else if (formatFlags & formatShortOnly) {
        if (canShorten(rgb) && alpha == 1)
            appendShortForm();
    } else if ((formatFlags & formatShort) && canShorten(rgb)) {
        appendShortForm();
        if (formatFlags & formatShortAndLong) {
            ColorClass longForm(*this);
            // Both short flags are cleared so that the nested call reaches the long form; the
            // letter case carries over.
            longForm.formatFlags = formatFlags & ~(formatShort | formatShortAndLong);
            text.append(textRow(TextRow::colorFormatOr));
            text.append(longForm.format());
        }
    } else {
        appendLongForm();
    }
    return text;
}

// Each kind replaces the copy's whole flag word, and none holds formatAlternatives, so the nested
// format() cannot come back here. For opaque 0xFF0000 the forms are "rgb(255,0,0)", "#FF0000" and
// "#F00"; an HSL colour puts its hsl() form in front only with formatHslFirst.
void ColorClass::formatAlternativesList()
{
    ColorClass copy(*this);
    StringArrayStore forms;
    const uint32_t kinds[] = {formatHsl, formatRgb, 0, formatShortOnly};
    for (uint32_t kind : kinds) {
        if (kind == formatHsl && !(formatFlags & formatHslFirst))
            continue;
        copy.formatFlags = kind;
        if (copy.format().isNotEmpty())
            forms.appendString(&copy.text);
    }
    forms.join(text, 0x01 | 0x10);
}

void ColorClass::appendShortForm()
{
    // Takes the low digit of each channel: 0xAABBCC gives 0xA00, 0xB0 and 0xC, so 0xABC.
    // Meaningful only after canShorten.
    const unsigned digits = ((rgb >> 8) & 0xF00) | ((rgb >> 4) & 0xF0) | (rgb & 0xF);
    text.appendChar(L'#');
    text.appendFormat(digits, (formatFlags & formatLowerCase) ? L"%03lx" : L"%03lX");
}

void ColorClass::appendLongForm()
{
    const bool lower = (formatFlags & formatLowerCase) != 0;
    text.appendChar(L'#');
    text.appendFormat(rgb & 0xFFFFFF, lower ? L"%06lx" : L"%06lX");
    if (alpha != 1)
        text.appendFormat(alphaByte(alpha), lower ? L"%02lx" : L"%02lX");
}

StrStore &colorToText(StrStore &out, int32_t packed)
{
    ColorClass color(packed);
    color.format();
    out.move(color.text);
    return out;
}

double getPerceivedBrightness(int32_t packed)
{
    if (packed < 0)
        return 0;
    // The weights add up to 1000, so the result stays within 0-255; pure red gives 76.245.
    return (299.0 * channel(packed, 16) + 587.0 * channel(packed, 8) + 114.0 * channel(packed, 0)) / 1000;
}

int getColorDifference(int32_t first, int32_t second)
{
    int sum = 0;
    for (int shift : {16, 8, 0})
        sum += std::abs(channel(first, shift) - channel(second, shift));
    return sum;
}

double getRelativeLuminance(int32_t packed)
{
    return 0.2126 * linearChannel(channel(packed, 16)) + 0.7152 * linearChannel(channel(packed, 8)) +
           0.0722 * linearChannel(channel(packed, 0));
}

double getContrastRatio(int32_t first, int32_t second)
{
    const double l1 = getRelativeLuminance(first);
    const double l2 = getRelativeLuminance(second);
    // The lighter colour goes on top, so argument order does not matter and the ratio runs from 1
    // to 21, black on white.
    return l1 > l2 ? (l1 + 0.05) / (l2 + 0.05) : (l2 + 0.05) / (l1 + 0.05);
}

StrStore contrastRatioText(double ratio)
{
    double shown = std::round(ratio * 100) / 100;
    // A ratio of 4.497 would round to 4.5 and read as a pass; it is cut to 4.49 instead.
    for (const double threshold : {kContrastLarge, kContrastAA, kContrastAAA})
        if (ratio < threshold && shown >= threshold)
            shown = std::floor(ratio * 100) / 100;
    wchar_t buffer[64];
    int length = formatWideC(buffer, std::size(buffer), L"%.2f", shown);
    if (length < 0)
        return StrStore();
    // The point written by "%.2f" stops the loop, so zeros of the whole part survive: "10.00"
    // becomes "10." and then "10".
    while (buffer[length - 1] == L'0')
        length--;
    if (buffer[length - 1] == L'.')
        length--;
    buffer[length] = 0;
    return StrStore(buffer);
}

bool parseHexColorDigits(const wchar_t *digits, int count, int *red, int *green, int *blue, double *alpha)
{
    if (digits == nullptr)
        return false;
    int *channels[] = {red, green, blue};
    if (count == 3 || count == 4) {
        for (int i = 0; i < count; ++i) {
            int d = hexDigitValue(digits[i]);
            if (d < 0)
                return false;
            // Multiplying by 17 doubles the digit: A is 10, and 170 is 0xAA.
            if (i < 3)
                *channels[i] = d * 17;
            else
                *alpha = d * 17 / 255.0;
        }
        if (count == 3)
            *alpha = 1.0;
        return true;
    }
    if (count == 6 || count == 8) {
        for (int i = 0; i < count / 2; ++i) {
            int high = hexDigitValue(digits[2 * i]);
            // The second digit is read only after a good first one, so a text that ends early is
            // not read past its end mark.
            int low = high < 0 ? -1 : hexDigitValue(digits[2 * i + 1]);
            if (low < 0)
                return false;
            if (i < 3)
                *channels[i] = high * 16 + low;
            else
                *alpha = (high * 16 + low) / 255.0;
        }
        if (count == 6)
            *alpha = 1.0;
        return true;
    }
    return false;
}

double normalizeHue(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double hue = std::fmod(degrees, 360.0);
    if (hue < 0)
        hue += 360;
    // A tiny negative hue rounds up to 360 itself.
    if (hue >= 360 || hue == 0)
        hue = 0;
    return hue;
}

// t is a hue in turns, wrapped once, which is enough for the third added or taken by
// hslToRgbFractions. The channel climbs from m1 to m2 over the first sixth, holds m2 up to a half,
// falls back by two thirds and then stays at m1.
double hueToChannel(double m1, double m2, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t * 6 < 1)
        return m1 + (m2 - m1) * t * 6;
    if (t * 2 < 1)
        return m2;
    if (t * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3 - t) * 6;
    return m1;
}

void hslToRgbFractions(double *red, double *green, double *blue, double hueDegrees, double saturation, double lightness)
{
    // Hue 120 with saturation 1 and lightness 0.5 gives m2 = 1 and m1 = 0, so red and blue come
    // out as 0 and green as 1.
    const double h = normalizeHue(hueDegrees) / 360;
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    *red = hueToChannel(m1, m2, h + 1.0 / 3);
    *green = hueToChannel(m1, m2, h);
    *blue = hueToChannel(m1, m2, h - 1.0 / 3);
}

int32_t rgbFromFractions(double red, double green, double blue)
{
    return fractionToByte(red) << 16 | fractionToByte(green) << 8 | fractionToByte(blue);
}

int32_t hslToRgb(double hueDegrees, double saturation, double lightness)
{
    double r, g, b;
    hslToRgbFractions(&r, &g, &b, hueDegrees, saturation, lightness);
    return rgbFromFractions(r, g, b);
}

int32_t hwbToRgb(double hueDegrees, double whiteness, double blackness)
{
    double r, g, b;
    hslToRgbFractions(&r, &g, &b, hueDegrees, 1, 0.5);
    // fmax and fmin pass over NaN, so a NaN share counts as 0.
    whiteness = std::fmin(std::fmax(whiteness, 0.0), 1.0);
    blackness = std::fmin(std::fmax(blackness, 0.0), 1.0);
    const double sum = whiteness + blackness;
    // Too much of both leaves no hue: 0.8 and 0.4 become 2/3 and 1/3, scale falls to 0 and the
    // result is the grey 0xAAAAAA.
    if (sum > 1) {
        whiteness /= sum;
        blackness /= sum;
    }
    const double scale = 1 - whiteness - blackness;
    return rgbFromFractions(r * scale + whiteness, g * scale + whiteness, b * scale + whiteness);
}

const wchar_t *getNamedColorHex(const wchar_t *name)
{
    if (name == nullptr || *name == 0)
        return nullptr;
    for (const NamedColorHex *entry = namedColorHexTable; *entry->name; ++entry) {
        if (equalsAsciiNoCase(name, entry->name))
            return entry->hex;
    }
    return nullptr;
}
