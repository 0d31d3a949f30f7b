/*
 * Gives the JSLint settings their defaults and overlays them with the keys present in an options
 * element, accepting two spellings of the flags key.
 */
#include "config/JSLintConfigClass.h"

#include "config/OptionKeys.h"

JSLintConfigClass::JSLintConfigClass()
{
    resetToDefault(2);
}

void JSLintConfigClass::resetToDefault(uint32_t resetFlags)
{
    if (!(resetFlags & 6))
        return;
    options = L"--browser --devel --white --this --single";
    flags = 0x3FFF0000;
    timeout = 20;
}

void JSLintConfigClass::load(const ZrNodeClass &element)
{
    if (hasResetKey(element))
        resetToDefault(2);
    loadTextKey(element, L"jslintoptions", options);
    // Presence alone decides: once jslintflags exists, jslineflags is not consulted, even if no
    // number was read.
    if (hasKey(element, L"jslintflags"))
        loadDigitsKey(element, L"jslintflags", flags);
    else
        loadDigitsKey(element, L"jslineflags", flags);
    loadDigitsKey(element, L"timeout", timeout);
}
