/*
 * Keeps the validator's options as packed flag words and a few limits, and answers whether a
 * numbered program flag is on. The constructor fills in the defaults, load replaces them from an
 * element's keys, and isProgramFlagSet maps a number to one word and one bit of the current state.
 */
#include "config/ValidatorConfigClass.h"

#include "config/OptionKeys.h"
#include "config/ZrNodeClass.h"

ValidatorConfigClass::ValidatorConfigClass()
{
    // The integer members have no initialisers, so this call gives them their first values; it
    // must pass one of the bits tested by the guard.
    resetToDefault(1);
}

void ValidatorConfigClass::resetToDefault(uint32_t flags)
{
    if (!(flags & 7))
        return;
    entityFlags = 0x3FFE000F;
    outputFlags = 0x3DE0076B;
    lineLength = 70;
    validatorFlags = 0x3B01C916;
    validatorFlags2 = 0x3F8D8000;
    validatorFlags3 = 0xFFF7;
    styleCheckerFlags = 0x3FFF0001;
    programFlags500 = 0x7FFFFFFF;
    programFlags = 0x7FFFFFFF;
    for (int32_t &word : programFlags2to6)
        word = 0x7FFFFFFF;
    cssCheckerFlags = 0xFFFB9F;
    cssCheckerFlags2 = 0x7FFFFFFF;
    for (int32_t &word : checkerFlags3to6)
        word = 0x7FFFFFFF;
    jsonCheckerFlags = 0xFFFF;
    html5Doctype = 0;
    maximumErrors = 10;
    maximumWarnings = 10;
}

void ValidatorConfigClass::load(const ZrNodeClass &element)
{
    if (hasResetKey(element))
        resetToDefault(1);
    loadDigitsKey(element, L"csscheckerflagsV180", cssCheckerFlags);
    loadDigitsKey(element, L"csscheckerflags2", cssCheckerFlags2);
    loadDigitsKey(element, L"entityflags", entityFlags);
    loadDigitsKey(element, L"jsoncheckerflags", jsonCheckerFlags);
    loadTextKey(element, L"errorsorwarningssound", errorsOrWarningsSound);
    loadDigitsKey(element, L"linelength", lineLength);
    loadDigitsKey(element, L"maximumerrors", maximumErrors);
    loadDigitsKey(element, L"maximumwarnings", maximumWarnings);
    loadTextKey(element, L"noerrorsorwarningssound", noErrorsOrWarningsSound);
    loadDigitsKey(element, L"outputflags", outputFlags);
    loadDigitsKey(element, L"programflags", programFlags);
    // The array starts with word 2, so a key's number less two is its index.
    loadDigitsKey(element, L"programflags2", programFlags2to6[0]);
    loadDigitsKey(element, L"programflags3", programFlags2to6[1]);
    loadDigitsKey(element, L"programflags4", programFlags2to6[2]);
    loadDigitsKey(element, L"programflags5", programFlags2to6[3]);
    loadDigitsKey(element, L"programflags500", programFlags500);
    loadDigitsKey(element, L"programflags6", programFlags2to6[4]);
    loadDigitsKey(element, L"stylecheckerflags", styleCheckerFlags);
    loadDigitsKey(element, L"validatorflags", validatorFlags);
    loadDigitsKey(element, L"validatorflags2", validatorFlags2);
    loadDigitsKey(element, L"validatorflags3", validatorFlags3);
    loadNumberKey(element, L"doctype_html5", html5Doctype);
}

bool ValidatorConfigClass::isProgramFlagSet(uint32_t number) const
{
    int32_t word;
    uint32_t bit;
    if (number <= 30) {
        word = programFlags;
        // Number 0 takes bit 31 because 1 to 30 fill bits 0 to 29. The default 0x7FFFFFFF leaves
        // bit 31 clear, so 0 answers false by default.
        bit = number == 0 ? 31 : number - 1;
    } else if (number <= 180) {
        // Number 95 lies 64 past 31, giving group 2 and bit 4, in the word loaded from
        // programflags4.
        uint32_t group = (number - 31) / 30;
        word = programFlags2to6[group];
        bit = (number - 31) % 30;
    } else if (number >= 500 && number <= 529) {
        word = programFlags500;
        bit = number - 500;
    } else if (number >= 600 && number <= 629) {
        // The default 0xFFFB9F has bits 5, 6, 10 and 24 to 29 clear, so 605, 606, 610 and 624 to
        // 629 start out false.
        word = cssCheckerFlags;
        bit = number - 600;
    } else if (number >= 630 && number <= 659) {
        word = cssCheckerFlags2;
        bit = number - 630;
    } else if (number >= 660 && number <= 779) {
        // Number 700 lies 40 past 660, giving index 1 and bit 10.
        word = checkerFlags3to6[(number - 660) / 30];
        bit = (number - 660) % 30;
    } else {
        return true;
    }
    return (static_cast<uint32_t>(word) >> bit) & 1u;
}
