#pragma once
// Settings kept for the JSLint tool.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class JSLintConfigClass {
public:
    JSLintConfigClass();

    void resetToDefault(uint32_t flags);
    // "jslineflags" is read only when "jslintflags" is absent.
    void load(const ZrNodeClass &element);

    StrStore options;
    uint32_t flags;
    int32_t timeout;
};
