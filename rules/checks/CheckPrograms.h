#pragma once
// The numbered HTML check programs and their dispatcher (InterpreterW::runProgram). The
// programs read and report through the interpreter of the run; each answers the dispatcher's
// value of its number.
#include <cstdint>

class InterpreterW;

// Hands the dispatcher to the interpreter; installEngineLayers() calls it once.
void registerCheckPrograms();

namespace checks {

// The dispatcher itself: gates, the table of numbers and the result rule.
int64_t runProgram(InterpreterW &interpreter, int32_t number, int32_t mode);
// Numbers the table knows (a number in the table may still have no body yet).
bool isKnownProgram(int32_t number);

// Program 28: the Common Look and Feel category filter and the engine's two category lists.
int64_t runProgram28(InterpreterW &interpreter);
// Programs 3 to 7: the alternative text of the attribute whose program runs.
int64_t runProgram3(InterpreterW &interpreter);
int64_t runProgram4(InterpreterW &interpreter);
int64_t runProgram5(InterpreterW &interpreter);
int64_t runProgram6(InterpreterW &interpreter);
int64_t runProgram7(InterpreterW &interpreter);

}  // namespace checks
