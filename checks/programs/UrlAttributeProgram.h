#pragma once
// Program 53: the URL syntax of the attribute whose program runs (one URL, or for "ping" and
// "itemtype" a space-separated list of them), reported as the configuration's URL errors.
#include <cstdint>

class InterpreterW;

namespace checks {

int64_t runProgram53(InterpreterW &interpreter);

}  // namespace checks
