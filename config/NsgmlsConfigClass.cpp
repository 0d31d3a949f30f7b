/*
 * Gives the nsgmls settings their defaults and overlays them with the keys present in an options
 * element.
 */
#include "config/NsgmlsConfigClass.h"

#include "config/OptionKeys.h"

NsgmlsConfigClass::NsgmlsConfigClass()
{
    resetToDefault(2);
}

void NsgmlsConfigClass::resetToDefault(uint32_t resetFlags)
{
    // Bit 2 or 4 restores the four settings below; the spare texts are not touched.
    if (!(resetFlags & 6))
        return;
    commandArgs = L"-E20";
    flags = 0x3FFF0000;
    timeout = 20;
    activeProfile = L"Default";
}

void NsgmlsConfigClass::load(const ZrNodeClass &element)
{
    // Resetting before the reads lets the element's own keys win.
    if (hasResetKey(element))
        resetToDefault(2);
    loadTextKey(element, L"activeprofile", activeProfile);
    loadTextKey(element, L"commandargs", commandArgs);
    loadDigitsKey(element, L"nsgmlsflags", flags);
    loadDigitsKey(element, L"timeout", timeout);
}
