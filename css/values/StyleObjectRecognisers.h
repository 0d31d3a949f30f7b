#pragma once
// The number, unit and colour recognisers on one token of a declaration record: the record
// takes their deferred notes and marks, its reporter their advice and counters.
#include <cstdint>

#include "css/values/StyleObject.h"

enum class StyleTokenRecogniser : uint8_t {
    length,
    flex,
    number,
    percentage,
    angle,
    time,
    timeOrNegative,  // a negative time passes
    frequency,
    resolution,
    color,
};

// options as the recogniser's (StyleRecognisers.h); flags (may be null) get its flag word.
bool recogniseToken(StyleObject &object, const StyleValueToken &token, StyleTokenRecogniser recogniser,
                    uint64_t *flags, uint32_t options);
