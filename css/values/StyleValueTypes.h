#pragma once
// The value-type checker's words: the type mask (which basic types a value may be), the option
// word, the results and the numeric range a grammar may add. The checker itself is
// StyleObject::checkValueTypes (StyleValueTypes.cpp).
#include <cstdint>

#include "css/values/StyleObject.h"

class StrStore;

namespace StyleValueMask {
enum : uint32_t {
    length = 0x1,
    percentage = 0x2,
    number = 0x4,
    color = 0x8,
    url = 0x10,  // a url() or other notation of the function-token reader
    angle = 0x20,
    time = 0x40,
    frequency = 0x80,
    noWideKeywordsInTable = 0x100,  // table entries that are CSS-wide keywords do not count
    string = 0x200,
    wideKeywords = 0x1000,
    reportWideKeyword = 0x8000,  // a CSS-wide keyword here is reported (and not accepted by this bit)
    image = 0x10000,
    timeSecondOption = 0x20000,
    integer = 0x40000,
    flex = 0x80000,
    zero = 0x100000,  // the number 0 without a unit
    resolution = 0x200000,
};
}

namespace StyleValueOption {
enum : uint32_t {
    report = 0x1,      // messages of a failed or doubtful value may be given
    descriptor = 0x2,  // the failure message says "descriptor"
    notNegative = 0x4,
    // A math function for a <length> may not mix in a percentage.
    noPercentageInMath = 0x8,
    probe = 0x400,       // no valid flag, no text after the token, no failure report
    truth = 0x1000,      // fold the result to 1 or 0
    tokenMode = 0x2000,  // the token just consumed instead of the value text
    reportNegative = 0x20000,
    opacityNotes = 0x40000,
    clfWidth = 0x80000,
    colorForeground = 0x100000,
    colorBackground = 0x200000,
    colorTransparentNote = 0x400000,
    nonNegative = 0x1000000,  // negatives reported even without reportNegative; "non-negative" in the list
    noZero = 0x8000000,
    oneCharacter = 0x10000000,
    quiet = 0x20000000,
    resolutionOption2 = 0x40000000,
};
}

namespace StyleValueResult {
enum : int { matched = 1, notMatched = 2, alreadyValid = 3, imageRoot = 4, excluded = 5 };
}

// 1, 3 and 4 are true; with the truth option the checker answers this.
inline int foldValueTypeResult(int result, uint32_t options)
{
    if ((options & StyleValueOption::truth) == 0)
        return result;
    return result == StyleValueResult::matched || result == StyleValueResult::alreadyValid ||
                   result == StyleValueResult::imageRoot
               ? 1
               : 0;
}

// The value-type codes a matched token records.
namespace StyleValueTypeCode {
enum : uint8_t {
    none = 0,
    color = 1,
    keyword = 2,
    percentage = 3,
    string = 4,
    number = 99,
    angle = 100,
    flex = 101,
    frequency = 102,
    length = 103,
    resolution = 104,
    time = 105,
    lengthPercentage = 201,  // an expectation only: <length> and <percentage> both
};
}

// A numeric range a grammar adds to the check; both bounds inclusive.
struct StyleValueRange {
    enum : uint32_t {
        hasMinimum = 0x1,
        hasMaximum = 0x2,
        anyNumberNoun = 0x4,  // the message says "an integer or floating point number"
        zeroLength = 0x8,     // set by the checker: the matched length was zero
        percentage1 = 0x40,   // set by the checker: the match was a percentage
        percentage2 = 0x80,
    };
    uint32_t flags = 0;
    int32_t messageId = -1;
    double minimum = 0;
    double maximum = 0;
    double value = 0;  // the matched percentage

    void setMinimum(double to)
    {
        minimum = to;
        flags |= hasMinimum;
    }
    void setMaximum(double to)
    {
        maximum = to;
        flags |= hasMaximum;
    }
    void setNumberNoun() { flags |= anyNumberNoun; }
    int32_t getMessageId() const { return messageId; }
    bool hasBounds() const { return (flags & (hasMinimum | hasMaximum)) != 0; }
    bool matchedZeroLength() const { return (flags & zeroLength) != 0; }
    bool matchedPercentage() const { return (flags & (percentage1 | percentage2)) != 0; }
    bool contains(double v) const
    {
        if ((flags & hasMinimum) != 0 && v < minimum)
            return false;
        if ((flags & hasMaximum) != 0 && v > maximum)
            return false;
        return true;
    }
};

// The checker: in token mode the token just consumed, else the value text. The host (may be
// null) checks text after the value in text mode and answers the option tests.
int checkValueTypes(StyleObject &object, const wchar_t *const *keywords, uint32_t mask, uint32_t options,
                    StyleValueRange *range, StyleRunnerHost *host = nullptr);
