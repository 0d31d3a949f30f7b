/*
 * Overlays the security flag word from an options element, after any reset.
 */
#include "config/SecurityConfigClass.h"

#include "config/OptionKeys.h"

void SecurityConfigClass::load(const ZrNodeClass &element)
{
    if (hasResetKey(element))
        resetToDefault(2);
    loadDigitsKey(element, L"securityflags", securityFlags);
}
