#pragma once
// ID bookkeeping and references (70, 71, 80, 90), input attributes by type, progress and meter
// (72, 73, 74, 92), and the event-handler, identical-sibling and data- prefix checks (88, 89,
// 100).
#include <cstdint>

class InterpreterW;

namespace checks {

// Program 70: the current tag's id into "labelableidarray".
int64_t runProgram70(InterpreterW &interpreter);
// Program 71: menu, list, label, form and popover target references, once at the end.
int64_t runProgram71(InterpreterW &interpreter);
// Program 80: "idattused" = $value is in "idattusedarray", ignoring case.
int64_t runProgram80(InterpreterW &interpreter);
// Program 90: $value used before (with and without case) and where it was used first.
int64_t runProgram90(InterpreterW &interpreter);

// Program 72: attributes that do not apply to the input's type ("inputtype").
int64_t runProgram72(InterpreterW &interpreter);
// Programs 73 and 74: value against max of a closed <progress>; the limits of a closed <meter>.
int64_t runProgram73(InterpreterW &interpreter);
int64_t runProgram74(InterpreterW &interpreter);
// Program 92: min, max and value of date, time and number inputs against each other.
int64_t runProgram92(InterpreterW &interpreter);

// Program 88: redundant mouse and keyboard handlers (WCAG 2).
int64_t runProgram88(InterpreterW &interpreter);
// Program 89: 1 and rp89["line"] when an earlier sibling equals the element just started.
int64_t runProgram89(InterpreterW &interpreter);
// Program 100: framework attributes without the data- prefix.
int64_t runProgram100(InterpreterW &interpreter);

}  // namespace checks
