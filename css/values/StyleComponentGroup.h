#pragma once
// An unordered group (a || b || c): a loop that tries, in a fixed order, each component not yet
// taken, for at most as many passes as there are components. While reporting, when nothing new
// matches and a token other than a comma follows (and the value uses no var(), env() or if()),
// the components already taken are tried once more in the duplicate order; the first that
// matches again is consumed and reported at its first token, and the loop gets one more pass.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/CheckMessage.h"

class StyleObject;

struct StyleGroupComponent {
    bool (*match)(StyleObject &object);
    // The error for the component given twice; the component is not tried again without one.
    CheckMessage duplicate;
    bool reportsDuplicate = false;
};

// duplicateOrder: indexes into components. Answers the bit mask of the components taken (bit i
// for component i); the cursor stays after them, or (none taken) back where it was. firstTokens
// (may be null, one per component) receives the token index where each was first taken.
// After a shorthand matched part of a value that uses var(), env() or if(): what is left may be
// what the variable stands for, so the value is judged as one with variables (no leftover
// error). Answers matched.
bool acceptVariableRest(StyleObject &object, bool matched);

uint32_t matchComponentGroup(StyleObject &object, std::span<const StyleGroupComponent> components,
                             std::span<const size_t> duplicateOrder, uint64_t *firstTokens = nullptr);
