#pragma once
// The one reader of CSS number text, under the scanner's number reading and the value
// recognisers': at pos exactly (no white space skipped) an optional sign, digits, '.' with
// digits, and an exponent ("e" with an optionally signed integer; else the "e" is no part of the
// number). A number starts with a digit, or '.' before a digit, after the sign: ".foo" is none.
// A '.' that no digit follows still belongs to the number and ends it ("1." is 1).
#include <cstddef>
#include <cstdint>

struct StyleNumberText {
    size_t begin = 0;  // the sign or the first digit
    size_t end = 0;    // one past the number
    size_t intBegin = 0, intEnd = 0;
    size_t fracBegin = 0, fracEnd = 0;
    bool negative = false;  // written with '-'
    bool point = false;
    bool pointWithoutDigits = false;  // "1." and the like
    bool exponentLetter = false;      // an 'e' or 'E' followed the digits, read or not
    bool exponent = false;            // an exponent was read
    bool zeroDigits = false;          // every digit is a zero
    double value = 0;                 // converted without the locale; out of range: +-inf or +-0
};
// False when no number starts at pos. convert: fill in value as well.
// The text is [0, limit) of text.
bool readStyleNumberText(const wchar_t *text, size_t limit, size_t pos, StyleNumberText &out, bool convert = true);

// What is known about a number read from text: the scanner's information word, and the low
// bits of the value recognisers' flag word (css/values/StyleNumbers.h names them there from
// here). Each bit has this one meaning in both.
namespace StyleNumberInfo {
constexpr uint32_t skippedBefore = 0x1;  // white space or a comment stood before the number
constexpr uint32_t negative = 0x2;       // written with '-'; never for zero
constexpr uint32_t atEnd = 0x4;          // the text ends right after the number
constexpr uint32_t point = 0x8;
constexpr uint32_t notFound = 0x40;
// Asked for only: after optional white space and comments, more text follows.
constexpr uint32_t textAfter = 0x80;
constexpr uint32_t spaceAfter = 0x100;  // white space follows the number directly
// Every digit is a zero ("-0.0e5"); "1e-400" is not zero, though its value reads as 0.
constexpr uint32_t zero = 0x800;
constexpr uint32_t outsideZeroToOne = 0x1000;  // the value is below 0 or above 1
// The value's integer part (cut toward zero, sign kept) is above 760: "7.61e2" and "761.5"
// are, "-800" and "760.9" are not.
constexpr uint32_t above760 = 0x2000;
constexpr uint32_t zeroToHundred = 0x4000;  // 0 <= value <= 100
// The scanner's: an 'e' or 'E' followed the digits, whether an exponent was read or not (the
// recognisers' word has its own bit here: an exponent was read).
constexpr uint32_t exponentLetter = 0x8000;
}  // namespace StyleNumberInfo

// The bits above the number's own text gives: negative, point, zero, outsideZeroToOne,
// above760, zeroToHundred, atEnd, spaceAfter and, when asked, textAfter. The number must be
// converted; the text is [0, limit).
uint32_t styleNumberInfo(const wchar_t *text, size_t limit, const StyleNumberText &number, bool askTextAfter);
