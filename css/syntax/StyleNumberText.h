#pragma once
// The one reader of CSS number text, under the scanner's number reading and the value
// recognisers': at pos exactly (no white space skipped) an optional sign, digits, '.' with
// digits, and an exponent ("e" with an optionally signed integer; else the "e" is no part of the
// number). A number starts with a digit, or '.' before a digit, after the sign: ".foo" is none.
// A '.' that no digit follows still belongs to the number and ends it ("1." is 1).
#include <cstddef>

struct StyleNumberText {
    size_t begin = 0;  // the sign or the first digit
    size_t end = 0;    // one past the number
    size_t intBegin = 0, intEnd = 0;
    size_t fracBegin = 0, fracEnd = 0;
    bool negative = false;            // written with '-'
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
