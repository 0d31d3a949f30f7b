#pragma once
// Programs 84/85 (attributes naming IDs) and 91 (usemap attributes): they only record the
// attribute; the engine judges the references at the end of the document.
#include <cstdint>

class InterpreterW;

namespace checks {

int64_t runProgram84(InterpreterW &interpreter, int32_t number);
int64_t runProgram84(InterpreterW &interpreter);
int64_t runProgram85(InterpreterW &interpreter);
int64_t runProgram91(InterpreterW &interpreter);

}  // namespace checks
