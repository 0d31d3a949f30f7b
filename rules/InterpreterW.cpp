/*
 * Holds the interpreter's status, its configuration handle and its own attached store of user
 * functions. A user function call first settles whether the old status survives, then records an
 * error for a name the store does not define, and finally answers from the status alone.
 */
#include "rules/InterpreterW.h"

#include "rules/VarStore.h"
#include "rules/ZrProgramStore.h"

InterpreterW::InterpreterW() = default;

InterpreterW::~InterpreterW()
{
    destroy();
}

void InterpreterW::destroy()
{
    functions.reset();
    status.clear();
}

void InterpreterW::reset(int flags)
{
    if (flags & 1) variables.clear();
    status.clear();
}

void InterpreterW::setConfigHandle(int64_t handle)
{
    configHandle = handle < 0 ? -1 : handle;
}

void InterpreterW::setFunctionsProgram(const ZrProgramStore *program)
{
    functions.reset(program != nullptr ? program->attach() : nullptr);
}

bool InterpreterW::callUserFunction(VarStore &, const wchar_t *name, int64_t, int flags)
{
    if ((flags & 2) == 0) status.clear();
    bool defined = functions != nullptr && name != nullptr && functions->hasFunction(name);
    if (!defined && (flags & 1) == 0) {
        StrStore text(L"call to undefined function '");
        text.append(name != nullptr ? name : L"").append(L"()'");
        status.setError(undefinedFunctionError, text);
    }
    // With flag 2 an error from an earlier step is still in the status, so the call returns false
    // even for a defined function.
    return !status.isSet();
}
