/*
 * Gives the JSHint settings their defaults and overlays them with the keys present in an options
 * element.
 */
#include "config/JSHintConfigClass.h"

#include "config/OptionKeys.h"

JSHintConfigClass::JSHintConfigClass()
{
    resetToDefault(2);
}

void JSHintConfigClass::resetToDefault(uint32_t resetFlags)
{
    if (!(resetFlags & 6))
        return;
    options = L"--browser=true --devel=true --esversion=11";
    flags = 0xFFFF;
    timeout = 20;
}

void JSHintConfigClass::load(const ZrNodeClass &element)
{
    // The reset comes first, so keys in the same element still override the defaults it restores.
    if (hasResetKey(element))
        resetToDefault(2);
    loadTextKey(element, L"jshintoptions", options);
    loadDigitsKey(element, L"jshintflags", flags);
    loadDigitsKey(element, L"timeout", timeout);
}
