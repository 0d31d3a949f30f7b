/*
 * Holds the nsgmls settings as public fields, filled with defaults on construction and overlaid by
 * load.
 */
#pragma once
// Settings kept for the nsgmls tool.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class NsgmlsConfigClass {
public:
    NsgmlsConfigClass();

    void resetToDefault(uint32_t flags);
    void load(const ZrNodeClass &element);
    const wchar_t *getActiveProfile() const { return activeProfile.getString(); }
    // Null is stored as an empty name, not as the default profile.
    void setActiveProfile(const wchar_t *profile) { activeProfile = profile ? profile : L""; }

    StrStore spareText;
    StrStore commandArgs;
    StrStore spareText2;
    // Has no initializer, so the constructor's reset must set it.
    uint32_t flags;
    int32_t timeout;
    StrStore activeProfile;
};
