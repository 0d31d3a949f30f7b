#pragma once
// Lookups in the engine's table of live handles.
#include <cstdint>

class ValidatorBaseClass;

// The handle at the index when its kind is the one asked for (0 configuration, 1 job, 2 result);
// null otherwise, also for an index outside the table. No handle table exists yet, so every
// lookup answers null.
ValidatorBaseClass *getHandleOfType(int64_t index, int kind);
