#pragma once
// Settings kept for the JSHint tool.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class JSHintConfigClass {
public:
    JSHintConfigClass();

    void resetToDefault(uint32_t flags);
    void load(const ZrNodeClass &element);

    StrStore options;
    uint32_t flags;
    int32_t timeout;
};
