#pragma once
// Running out of memory is never silent. Every failed allocation is counted, whether it shows as
// std::bad_alloc or as EOutOfMemoryError, so that a caller can tell a run that ran out from one
// that did not even when something in between caught the exception. A reserve block, given back
// at the first failure, leaves room to report it.
#include <cstddef>
#include <cstdint>

// Installs the handler of failed operator new and takes a reserve of that size; a program
// that runs jobs calls it once at start-up.
void installOutOfMemoryHandling(size_t reserveBytes);

// Failures counted so far in the process.
uint64_t outOfMemoryCount();

// Counts a failure and gives the reserve back (EOutOfMemoryError calls it when it is made).
void noteOutOfMemory();

// Takes the reserve again once a failure was dealt with; false when there is no room for it.
bool restoreMemoryReserve();
