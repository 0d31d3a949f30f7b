#pragma once
// The evaluator's guard of one nesting level.
#include "rules/interp/InterpreterW.h"

// One evaluation level for the time of a scope; ok() is false when the limit was reached.
class NestingLevel {
public:
    NestingLevel(InterpreterW &interpreter, ZrProgramStore &view)
        : interpreter(interpreter), entered(interpreter.enterLevel(view))
    {}
    ~NestingLevel()
    {
        if (entered)
            interpreter.leaveLevel();
    }
    NestingLevel(const NestingLevel &) = delete;
    NestingLevel &operator=(const NestingLevel &) = delete;
    bool ok() const { return entered; }

private:
    InterpreterW &interpreter;
    bool entered;
};
