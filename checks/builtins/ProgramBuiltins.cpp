// runProgram runs numbered check programs in the order written; setValueInt sets a numbered
// engine integer to each of its values in turn. Both take their leading integer literals
// from the call token when the tokenizer prepared them.
#include <cstdio>
#include <string>

#include "checks/builtins/ValidatorHandlers.h"
#include "core/Exception.h"
#include "core/StandardOutput.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/ProgramDispatch.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Later programs of a list: the exception is written out and the list goes on.
void reportLaterProgram(int64_t number, const Exception &caught)
{
    std::wstring text = L"Exception: 2020101900: " + std::to_wstring(number) + L", " + caught.getText() + L"\n";
    StrStore wide(text.c_str());
    std::string utf8;
    wide.getStdStringA(utf8);
    checkWrite(stderr, std::fputs(utf8.c_str(), stderr) != EOF);
    std::fflush(stderr);
}

int64_t runFirst(InterpreterW &interpreter, int64_t number)
{
    try {
        return interpreter.runProgram(static_cast<int32_t>(number));
    } catch (const Exception &e) {
        rethrowForProgram(number, e);
    }
}

}  // namespace

int64_t process_runProgram(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for runProgram()";
    InterpreterW &interpreter = call.interpreter;
    int64_t result = 0;
    if (call.intParamsWhole())
        return runLiteralPrograms(interpreter, call.view, call.token);
    // Leading literals may have been taken even though a later argument is no literal.
    const uint64_t taken = call.intParamCount();
    if (!call.open(context))
        return 0;
    if (taken == 0 && call.view.acceptRightParenthesis())
        return 0;
    bool first = true;
    auto runOne = [&](int64_t number) {
        if (first) {
            result = runFirst(interpreter, number);
            first = false;
            return;
        }
        try {
            result = interpreter.runProgram(static_cast<int32_t>(number));
        } catch (const Exception &e) {
            reportLaterProgram(number, e);
        }
    };
    for (uint64_t i = 0; i < taken; i++)
        runOne(call.intParam(i));
    bool more = taken == 0;
    if (!more)
        more = !call.view.acceptRightParenthesis();
    if (!more)
        return result;
    for (;;) {
        int64_t number = 0;
        if (!call.argInt(number))
            return result;
        runOne(number);
        if (call.failed())
            return result;
        if (!call.view.acceptComma())
            break;
    }
    call.close(context);
    return result;
}

int64_t process_setValueInt(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for setValueInt()";
    InterpreterW &interpreter = call.interpreter;
    const uint64_t taken = call.intParamCount();
    if (call.intParamsWhole()) {
        if (taken < 2)
            return -1;
        int64_t result = 0;
        for (uint64_t i = 1; i < taken; i++)
            result = interpreter.setValueInt(call.intParam(0), call.intParam(i));
        return result;
    }
    if (!call.open(context))
        return -1;
    int64_t number = 0;
    uint64_t next = 0;
    if (taken > 0) {
        number = call.intParam(0);
        next = 1;
    } else if (!call.argInt(number) || !call.comma(context)) {
        return -1;
    }
    int64_t result = -1;
    // Values the tokenizer took already, then the evaluated rest.
    for (; next < taken; next++)
        result = interpreter.setValueInt(number, call.intParam(next));
    if (taken > 1 && call.view.acceptRightParenthesis())
        return result;
    for (;;) {
        int64_t value = 0;
        if (!call.argInt(value))
            return -1;
        result = interpreter.setValueInt(number, value);
        if (call.failed())
            return result;
        if (!call.view.acceptComma())
            break;
    }
    if (!call.close(context))
        return -1;
    return result;
}
