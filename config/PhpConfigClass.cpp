/*
 * Sets defaults for the PHP tool, then lets load overlay the keys found on an options element.
 */
#include "config/PhpConfigClass.h"

#include "config/OptionKeys.h"

PhpConfigClass::PhpConfigClass()
{
    resetToDefault(2);
}

void PhpConfigClass::resetToDefault(uint32_t resetFlags)
{
    if (!(resetFlags & 6))
        return;
    executablePath.clear();
    commandArgs = L"-l -d display_errors=on";
    flags = 0x3FFF0000;
    timeout = 20;
}

void PhpConfigClass::load(const ZrNodeClass &element)
{
    if (hasResetKey(element))
        resetToDefault(2);
    loadTextKey(element, L"commandargs", commandArgs);
    // A reset has just emptied the path, so exepath is taken again; without one, a path already
    // set wins.
    if (executablePath.isEmpty())
        loadTextKey(element, L"exepath", executablePath);
    loadDigitsKey(element, L"phpflags", flags);
    loadDigitsKey(element, L"timeout", timeout);
}
