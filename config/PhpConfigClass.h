#pragma once
// Settings kept for the PHP tool.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class PhpConfigClass {
public:
    PhpConfigClass();

    void resetToDefault(uint32_t flags);
    // "exepath" is taken only while no executable path is set.
    void load(const ZrNodeClass &element);

    StrStore executablePath;
    StrStore commandArgs;
    uint32_t flags;
    int32_t timeout;
};
