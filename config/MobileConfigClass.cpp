/*
 * Loads the mobile flag word, after restoring its default when the element asks.
 */
#include "config/MobileConfigClass.h"

#include "config/OptionKeys.h"

void MobileConfigClass::load(const ZrNodeClass &element)
{
    if (hasResetKey(element))
        resetToDefault(2);
    loadDigitsKey(element, L"mobileflags", mobileFlags);
}
