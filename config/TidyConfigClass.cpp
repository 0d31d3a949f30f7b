/*
 * Holds the Tidy settings as plain values that can be reset in parts, read from a markup element
 * and copied whole. Construction goes through resetToDefault, and so does loading when the element
 * has a reset key. Copying gives the new object its own profile list, while loading touches
 * neither that list nor the window position and size.
 */
#include "config/TidyConfigClass.h"

#include "config/OptionKeys.h"

namespace {

StrStoreEx *copyProfile(const StrStoreEx *profile)
{
    // A null entry stays null; any other becomes a new object, which the receiver must own.
    return profile ? new StrStoreEx(*profile) : nullptr;
}

}  // namespace

TidyConfigClass::TidyConfigClass()
{
    resetToDefault(2);
}

TidyConfigClass::TidyConfigClass(const TidyConfigClass &other)
{
    *this = other;
}

TidyConfigClass &TidyConfigClass::operator=(const TidyConfigClass &other)
{
    if (&other == this)
        return *this;
    spareText = other.spareText;
    spareText2 = other.spareText2;
    toolActiveProfile = other.toolActiveProfile;
    activeProfile = other.activeProfile;
    flags = other.flags;
    timeout = other.timeout;
    windowLeft = other.windowLeft;
    windowTop = other.windowTop;
    windowWidth = other.windowWidth;
    windowHeight = other.windowHeight;
    toolIndent = other.toolIndent;
    toolWrap = other.toolWrap;
    toolForceOutput = other.toolForceOutput;
    toolDoctype = other.toolDoctype;
    spareText3 = other.spareText3;
    profiles.copyFrom(other.profiles, copyProfile, other.profiles.getCount());
    profilesLoaded = other.profilesLoaded;
    return *this;
}

void TidyConfigClass::resetValues()
{
    activeProfile = L"Default";
    toolActiveProfile = activeProfile;
    flags = 0x0FFF0000;
    timeout = 20;
    toolIndent = 2;
    toolWrap = 128;
    toolForceOutput = L"-";
    toolDoctype = L"auto";
}

void TidyConfigClass::resetToDefault(uint32_t resetFlags)
{
    // The flags combine: 10 (2 and 8) only empties the profiles, while 14 also restores the values
    // through flag 4 and still keeps the window.
    if (resetFlags & 2) {
        profiles.clear();
        profilesLoaded = 0;
        if (!(resetFlags & 8)) {
            resetValues();
            windowLeft = 20;
            windowTop = 20;
            windowWidth = 900;
            windowHeight = 700;
        }
    }
    if (resetFlags & 4)
        resetValues();
}

void TidyConfigClass::load(const ZrNodeClass &element)
{
    // The reset comes before the keys are read, since afterwards it would overwrite the values
    // just loaded.
    if (hasResetKey(element))
        resetToDefault(4);
    loadTextKey(element, L"activeprofile", activeProfile);
    loadDigitsKey(element, L"tidyflags", flags);
    loadDigitsKey(element, L"timeout", timeout);
    loadTextKey(element, L"toolactiveprofile", toolActiveProfile);
    loadTextKey(element, L"tooldoctype", toolDoctype);
    loadTextKey(element, L"toolforceoutput", toolForceOutput);
    loadDigitsKey(element, L"toolindent", toolIndent);
    loadDigitsKey(element, L"toolwrap", toolWrap);
}
