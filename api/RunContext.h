#pragma once
// The engine's record of one run: the configuration, job and result handles it works on.
#include <cstdint>

class ValidatorBaseClass;

class RunContext {
public:
    // Looks each index >= 0 up with its kind and stores what is found (null for a miss); a
    // negative index leaves its slot as it is.
    void setHandles(int64_t configIndex, int64_t jobIndex, int64_t resultIndex);

    ValidatorBaseClass *configuration = nullptr;
    ValidatorBaseClass *job = nullptr;
    ValidatorBaseClass *result = nullptr;
};
