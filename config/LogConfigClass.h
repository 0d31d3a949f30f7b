#pragma once
// The log file of a configuration.
#include <cstdint>

#include "core/StrStore.h"

class LogConfigClass {
public:
    LogConfigClass();

    void resetToDefault(uint32_t flags);

    StrStore logFile;
    int32_t logFlags;
};
