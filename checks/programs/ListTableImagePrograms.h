#pragma once
// Links and images (66, 75, 76, 78, 79), lists, description lists and figures (81, 82, 83),
// layout tables, header references and class values (77, 86, 87), and image sizes and formats
// (16384, 524288, 1048576).
#include <cstdint>

class InterpreterW;

namespace checks {

int64_t runProgram66(InterpreterW &interpreter);
int64_t runProgram75(InterpreterW &interpreter);
int64_t runProgram76(InterpreterW &interpreter);
int64_t runProgram78(InterpreterW &interpreter);
int64_t runProgram79(InterpreterW &interpreter);
int64_t runProgram81(InterpreterW &interpreter);
int64_t runProgram82(InterpreterW &interpreter);
int64_t runProgram83(InterpreterW &interpreter);
int64_t runProgram77(InterpreterW &interpreter);
int64_t runProgram86(InterpreterW &interpreter);
int64_t runProgram87(InterpreterW &interpreter);
int64_t runProgram16384(InterpreterW &interpreter);
int64_t runProgram524288(InterpreterW &interpreter);
int64_t runProgram1048576(InterpreterW &interpreter);

}  // namespace checks
