#pragma once
// Numbers and units of CSS values: the number reader, the unit tables and the flag word that
// the number recognisers (lengths, flex, numbers, percentages, angles, times, frequencies,
// resolutions) fill in for their callers. The number's text and value come from the CSS side's
// one number reader (readStyleNumberText), which the token scanner reads numbers with too: no
// locale changes a value.
#include <cstddef>
#include <cstdint>

#include "css/syntax/StyleNumberText.h"

// A value text: length characters from text (no end mark needed).
struct StyleValueText {
    const wchar_t *text = nullptr;
    size_t length = 0;
    wchar_t at(size_t pos) const { return pos < length ? text[pos] : 0; }
};

// The flag word of the number reader and the recognisers.
namespace StyleNumberFlag {
// The number's own bits, with the scanner's meanings (css/syntax/StyleNumberText.h).
constexpr uint64_t spaceBefore = StyleNumberInfo::skippedBefore;
constexpr uint64_t negative = StyleNumberInfo::negative;
constexpr uint64_t atEnd = StyleNumberInfo::atEnd;  // a recogniser also sets it when only white space follows
constexpr uint64_t decimalPoint = StyleNumberInfo::point;
constexpr uint64_t noNumber = StyleNumberInfo::notFound;
constexpr uint64_t textAfter = StyleNumberInfo::textAfter;  // read option styleNumberTextAfter
constexpr uint64_t spaceAfterNumber = StyleNumberInfo::spaceAfter;
constexpr uint64_t zero = StyleNumberInfo::zero;
constexpr uint64_t outsideZeroToOne = StyleNumberInfo::outsideZeroToOne;
constexpr uint64_t integerAbove760 = StyleNumberInfo::above760;
constexpr uint64_t zeroToHundred = StyleNumberInfo::zeroToHundred;
// The recognisers' own meaning of the scanner's exponent-letter bit: an exponent was read.
constexpr uint64_t exponent = StyleNumberInfo::exponentLetter;
constexpr uint64_t spaceBeforeUnit = 0x20000;
constexpr uint64_t textAfterUnit = 0x40000;
constexpr uint64_t spaceAfterUnit = 0x80000;
constexpr uint64_t unit = 0x100000;
constexpr uint64_t unknownUnit = 0x200000;
// Length units (and the math-function mark of flex and number at the same place).
constexpr uint64_t absoluteUnit = 0x400000;
constexpr uint64_t mathNumber = 0x400000;  // flex, number, angle, time, frequency, resolution
constexpr uint64_t pixels = 0x800000;
constexpr uint64_t fontOrViewportUnit = 0x1000000;  // ch, rem, q, vw, vh, vmin, vmax
constexpr uint64_t turnUnit = 0x1000000;            // angles
constexpr uint64_t viewportUnit = 0x2000000;
constexpr uint64_t level4Unit = 0x4000000;           // cap, ic, lh, rcap, rch, rex, ric, rlh, vi, vb
constexpr uint64_t dynamicViewportUnit = 0x8000000;  // sv*, lv*, dv*
constexpr uint64_t containerUnit = 0x10000000;
constexpr uint64_t classicViewportUnit = 0x20000000;  // vw vh vmin vmax and the sv lv dv h/w units
constexpr uint64_t mathLength = 0x40000000;           // lengths and percentages
// Any of these makes a length unit recognised.
constexpr uint64_t lengthUnitBits =
    unit | absoluteUnit | pixels | fontOrViewportUnit | level4Unit | dynamicViewportUnit | containerUnit;
}  // namespace StyleNumberFlag

// Read options.
enum : uint32_t { styleNumberTextAfter = 0x1 };

struct StyleNumberRead {
    double value = 0;
    uint64_t flags = 0;
    size_t begin = 0;  // where the number's text starts (after white space and comments)
    size_t end = 0;    // after the number; where reading stopped when there was none
};

bool isStyleSpace(wchar_t c);
// Skips white space and comments from pos; true when any was skipped.
bool skipStyleSpace(StyleValueText t, size_t &pos);
bool isAsciiLetter(wchar_t c);

// A number at pos after white space and comments: optional sign, digits, an optional decimal
// point with digits and an optional exponent ("e" with at least one digit; "1em" is 1 and em).
// A '.' starts a number only before a digit; "1." is 1 and ends after the point.
StyleNumberRead readStyleNumber(StyleValueText t, size_t pos, uint32_t options = 0);
// A double as an integer for messages: cut toward zero, saturating at the int64 bounds, 0 for
// NaN.
int64_t saturatingInteger(double value);

// ---- Units ----
struct StyleUnit {
    const wchar_t *name;  // as a message writes it
    uint8_t length;
    uint64_t bits;
    bool setsAbsoluteFlag;  // marks the declaration as using an absolute unit
};

// The length unit whose letters (ignoring ASCII case) begin at pos: by the first letter, then
// in table order; the first match wins. Null when none.
const StyleUnit *matchLengthUnit(StyleValueText t, size_t pos);
enum class StyleUnitFamily : uint8_t { angle, time, frequency, resolution };
const StyleUnit *matchUnit(StyleUnitFamily family, StyleValueText t, size_t pos);
// The whole text is a length unit keyword (a unit written apart from its number).
bool isLengthUnitKeyword(StyleValueText t);
// The units "em ex px in cm mm pt pc" of SVG attribute values.
bool isSvgLengthUnit(const StyleUnit &unit);
