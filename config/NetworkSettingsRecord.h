#pragma once
// Four network texts and a flag word kept for the engine's options 7002, 7003, 7006, 7007 and 1004.
#include <cstdint>

#include "core/StrStore.h"

class NetworkSettingsRecord {
public:
    NetworkSettingsRecord() = default;
    NetworkSettingsRecord(const NetworkSettingsRecord &other) { *this = other; }
    NetworkSettingsRecord &operator=(const NetworkSettingsRecord &other);

    // The second text becomes "80" and the flag word 0x7FFE; the others are kept.
    void reset();

    StrStore texts[4];
    uint32_t flags = 0;
};
