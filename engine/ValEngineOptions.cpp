#include "engine/ValEngine.h"

bool ValEngine::isOptionSet(int32_t, uint32_t) const
{
    // Options live in the run's configuration copy; without one nothing is set.
    return false;
}

void ValEngine::setRunOption(int32_t, uint32_t, bool) {}
