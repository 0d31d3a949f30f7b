#pragma once
// Settings kept for the external JavaScript engine tool.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class JavaScriptConfigClass {
public:
    JavaScriptConfigClass();

    void resetToDefault(uint32_t flags);
    void load(const ZrNodeClass &element);

    StrStore spareText;
    StrStore commandArgs;
    StrStore activeProfile;
    uint32_t flags;
    int32_t timeout;
};
