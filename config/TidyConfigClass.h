#pragma once
// Settings kept for the Tidy tool, with its list of profiles.
#include <cstdint>

#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"

class ZrNodeClass;

class TidyConfigClass {
public:
    TidyConfigClass();
    TidyConfigClass(const TidyConfigClass &other);
    TidyConfigClass &operator=(const TidyConfigClass &other);

    // Flag 2: empty the profiles and (unless flag 8) restore every value including the window;
    // flag 4: every value but the window.
    void resetToDefault(uint32_t flags);
    void load(const ZrNodeClass &element);
    const wchar_t *getActiveProfile() const { return activeProfile.getString(); }
    void setActiveProfile(const wchar_t *profile) { activeProfile = profile ? profile : L""; }

    StrStore spareText;
    StrStore spareText2;
    StrStore toolActiveProfile;
    StrStore activeProfile;
    uint32_t flags = 0;
    int32_t timeout = 0;
    int32_t windowLeft = 0;
    int32_t windowTop = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t toolIndent = 0;
    int32_t toolWrap = 0;
    StrStore toolForceOutput;
    StrStore toolDoctype;
    StrStore spareText3;
    PointerArrayManagerT<StrStoreEx> profiles;
    uint8_t profilesLoaded = 0;

private:
    void resetValues();
};
