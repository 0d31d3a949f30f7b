#pragma once
// Texts and limits of the output; set through the engine only, so there are no keys.
#include <cstdint>

#include "core/StrStore.h"

class OutputConfigClass {
public:
    OutputConfigClass();

    void resetToDefault(uint32_t flags);
    // Style 2 "\r", style 3 "\n", anything else "\r\n".
    const wchar_t *getLineEnd() const;

    StrStore dateFormat;
    StrStore timeFormat;
    int32_t lineEndStyle;
    int32_t limit;
};
