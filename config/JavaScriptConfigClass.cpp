/*
 * Gives the JavaScript engine settings their defaults and overlays them with the keys present in
 * an options element.
 */
#include "config/JavaScriptConfigClass.h"

#include "config/OptionKeys.h"

JavaScriptConfigClass::JavaScriptConfigClass()
{
    resetToDefault(2);
}

void JavaScriptConfigClass::resetToDefault(uint32_t resetFlags)
{
    if (!(resetFlags & 6))
        return;
    // The two literals join into one argument string; the escaped quotes keep the output format
    // and the file name single arguments.
    commandArgs = L"-nologo -nofilelisting -nocontext -output-format "
                  L"\"__FILE__(__LINE__:__COL__):__ERROR_PREFIX__: __ERROR_MSG__\" --process \"%FILE%\"";
    activeProfile = L"Default";
    flags = 0x3FFE0000;
    timeout = 20;
}

void JavaScriptConfigClass::load(const ZrNodeClass &element)
{
    if (hasResetKey(element))
        resetToDefault(2);
    loadTextKey(element, L"activeprofile", activeProfile);
    loadTextKey(element, L"commandargs", commandArgs);
    loadDigitsKey(element, L"jsflags", flags);
    loadDigitsKey(element, L"timeout", timeout);
}
