#pragma once
// Recognisers for the shapes of numbers in attribute values, CSS and rule literals. They never
// throw and never change their input; what was special about a value comes back as info bits.
// Every out pointer may be null; info and count are set to 0 first. A null text gives false.
// Digit runs too long for 64 bits saturate; nothing here depends on the process locale.
#include <cstddef>
#include <cstdint>

class IntStore;
class StrStore;
class StrStoreBase;

// Info bits of the integer readers.
enum : int32_t {
    numberPlusSign = 0x1,
    numberTrailingText = 0x2,
    numberMinusSign = 0x4,
    numberManyDigits = 0x80,  // more than 5 digits
};

// Result codes of checkNumber with its detailed option 0x0100.
enum : int32_t {
    numberInvalid = -1,
    numberMisplacedMinus = -2,
    numberTwoPoints = -3,
    numberMinusRequired = -4,
    numberPointRequired = -5,
    numberPercentRequired = -6,
    numberExtraText = -7,
    numberNoDigits = -8,
    numberNullText = -9,
    numberMisplacedPlus = -10,
    numberPointWithoutDigit = -11,
};

// Unsigned decimal integer after HTML white space; option 1 allows trailing white space.
bool parseInteger(int64_t *value, const wchar_t *text, int32_t *info, const wchar_t **end, uint32_t options);
bool parseSignedInteger(int64_t *value, const wchar_t *text, int32_t *info);
// The C-style leading integer after plain white space; 0 when there are no digits.
int64_t parseLeadingInteger(const wchar_t *text, const wchar_t **end);
// Option 1: digits may end the text.
bool parseSignedDigits(int64_t *value, const wchar_t *text, const wchar_t **end, uint32_t options);
bool isAllDigits(const wchar_t *text);
// 0-15, or -1 for a character that is no hexadecimal digit.
int hexDigitValue(wchar_t c);
// Without option 0x0100: 1 valid, 0 invalid; with it 0 valid or one of the codes above.
int32_t checkNumber(const wchar_t *text, uint32_t options, const wchar_t **end);
bool isZeroNumber(const wchar_t *text, int32_t *info, uint32_t options);
bool isNegativeNotZero(const wchar_t *text);
// Options: 1 value 1 to 7, 2 leading zeros invalid, 4 recognise a unit.
bool checkHtmlInteger(const wchar_t *text, int32_t *info, uint32_t options, StrStore *unit);
bool checkSignedFontSize(const wchar_t *text, int32_t *info, uint32_t options);
bool checkRelativeLength(const wchar_t *text, int32_t *info);
// Options: 1 a fraction is accepted, 2 '-' required, 4 '-' allowed.
bool checkPercentage(const wchar_t *text, int32_t *info, uint32_t options);
bool checkHexDigits(const wchar_t *text, size_t *count, int32_t *info, uint32_t options);
// parseInteger without value and end, its bits in flags; true when digits were found.
bool parseIntText(const wchar_t *text, int32_t *flags, uint32_t options);

// Saturating value of a run of digits (base 10 or 16) from first up to, not including, last.
int64_t digitRunValue(const wchar_t *first, const wchar_t *last, int base);
// The hexadecimal part of a CSS unicode range; option 1 allows '?' wildcards.
bool isUnicodeRangeHex(const StrStoreBase &text, uint32_t options);
// Integers separated by commas and HTML white space into out; returns their number.
int64_t parseIntegerList(const StrStoreBase &text, IntStore &out);
