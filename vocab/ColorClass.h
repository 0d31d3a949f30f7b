#pragma once
// Colour values and arithmetic: WCAG brightness, difference, luminance and contrast, the HSL
// and HWB conversions of the CSS colour functions, hexadecimal digits, the text forms in which
// a colour is suggested back, and the CSS named colours.
#include <cstdint>

#include "core/StrStore.h"
#include "text/NumberSyntax.h"

// A packed colour is 0xRRGGBB in an int32_t; a negative value means no colour.
class ColorClass {
public:
    // Format flags.
    enum : uint32_t {
        formatLowerCase = 0x01,
        formatShort = 0x02,         // "#RGB" when every channel's two digits repeat
        formatShortAndLong = 0x04,  // with formatShort: "#RGB or #RRGGBB"
        formatAlternatives = 0x08,  // several forms, "A, B, or C"
        formatRgb = 0x10,
        formatShortOnly = 0x20,  // empty when the colour cannot be shortened
        formatHslFirst = 0x40,   // with formatAlternatives
        formatHsl = 0x80,        // empty for a colour that is not an HSL colour
    };

    explicit ColorClass(int32_t packed);
    // Saturation and lightness in percent.
    ColorClass(double hueDegrees, double saturationPercent, double lightnessPercent);
    // Copies the colour (copyValues), never the text or the format flags.
    ColorClass(const ColorClass &other);
    ColorClass &operator=(const ColorClass &) = delete;

    void copyValues(const ColorClass &other);
    double getAlpha() const { return alpha; }
    // Rebuilds text from the colour and formatFlags.
    const StrStore &format();

    StrStore text;
    double hue = 0;
    double saturation = 0;
    double lightness = 0;
    double alpha = 1.0;
    uint32_t formatFlags = 0;
    uint32_t rgb = 0;
    bool isHsl = false;

private:
    void formatAlternativesList();
    void appendShortForm();
    void appendLongForm();
};

// "#" and six upper-case digits.
StrStore &colorToText(StrStore &out, int32_t packed);

double getPerceivedBrightness(int32_t packed);
int getColorDifference(int32_t first, int32_t second);
double getRelativeLuminance(int32_t packed);
double getContrastRatio(int32_t first, int32_t second);
// The least contrast ratios the checks ask of a pair: large text at level AA (and a pair that is
// not text), text at AA (large text at AAA), text at AAA.
inline constexpr double kContrastLarge = 3.0;
inline constexpr double kContrastAA = 4.5;
inline constexpr double kContrastAAA = 7.0;
// The ratio as a report prints it: two decimals, trailing zeros and point dropped (4.50 reads
// 4.5), rounded down where rounding would reach one of those thresholds the ratio is below.
StrStore contrastRatioText(double ratio);

// count 3, 4, 6 or 8 digits into channels 0-255 and alpha 0-1; false for another count or a
// bad digit (the channels read before it stay written).
bool parseHexColorDigits(const wchar_t *digits, int count, int *red, int *green, int *blue, double *alpha);

// Degrees in [0, 360); a non-finite hue gives 0.
double normalizeHue(double degrees);
// Saturation, lightness, whiteness and blackness are fractions 0-1.
void hslToRgbFractions(double *red, double *green, double *blue, double hueDegrees, double saturation,
                       double lightness);
double hueToChannel(double m1, double m2, double t);
// Each fraction to 0-255, rounded, clamped at both ends.
int32_t rgbFromFractions(double red, double green, double blue);
int32_t hslToRgb(double hueDegrees, double saturation, double lightness);
int32_t hwbToRgb(double hueDegrees, double whiteness, double blackness);

// Six upper-case hexadecimal digits (no '#') of a CSS named colour, ignoring ASCII case; null
// for any other name.
const wchar_t *getNamedColorHex(const wchar_t *name);
