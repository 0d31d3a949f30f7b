#pragma once
// The number, unit and colour recognisers on one token of a declaration record: the record
// takes their deferred notes and marks, its reporter their advice and counters.
#include <cstdint>

#include "css/values/StyleObject.h"

class StyleRunnerHost;

// A grammar's try of the token (beside the recogniser's own options): the recogniser reports
// as with styleRecogniseReport, but a match does not mark the declaration valid and a failure
// leaves its note only as the first try of the declaration (StyleObject::addTryNote).
inline constexpr uint32_t styleRecogniseTry = 0x80000000;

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

// options as the recogniser's (StyleRecognisers.h); flags (may be null) get its flag word. The
// host (may be null) answers the option tests: the compatibility notes by family, standards
// mode and the program flags; without one only the reporter's compatibility option is read.
// value (may be null) gets the number read by the number and percentage recognisers.
bool recogniseToken(StyleObject &object, const StyleValueToken &token, StyleTokenRecogniser recogniser, uint64_t *flags,
                    uint32_t options, const StyleRunnerHost *host = nullptr, double *value = nullptr);

// The notes on how a number at begin of the token is written (a point without digits after it,
// too many digits), once per token, while the record reports: for grammars that read a number
// themselves, as the recognisers do.
void noteStyleNumberWriting(StyleObject &object, const StyleValueToken &token, size_t begin = 0);
