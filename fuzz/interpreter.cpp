// Any bytes as rule text run in an interpreter without an engine. Bytes that are UTF-8 are
// decoded; any other bytes become one character each. The text up to a line "%%" is the
// user-functions program (tokenised with its function table), the rest the program that runs;
// without such a line the whole text is both. A step budget bounds loops that never end.
// Invariant: every nesting level a run enters is left again.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/StrStoreEx.h"
#include "fuzz/DefaultArguments.h"
#include "fuzz/FuzzText.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    std::setlocale(LC_ALL, "C.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    registerGeneralBuiltins();
    // writeFile prints to the console; the fuzzer's own output stays readable.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        brokenInvariant("cannot silence the standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StrStore text;
    decodeFuzzText(data, size, text);
    StrStore functionsText(text), mainText(text);
    const int64_t separator = text.find(L"\n%%\n");
    if (separator >= 0) {
        functionsText.setStringN(text.getString(), static_cast<size_t>(separator));
        mainText.setString(text.getString() + separator + 4);
    }
    ZrProgramStore functions(nullptr, 1);
    functions.tokenize(StrStoreEx(functionsText), ZrProgramStore::buildFunctionTable);
    ZrProgramStore program(nullptr, 1);
    program.tokenize(StrStoreEx(mainText), 0);
    if (functions.hasError() || program.hasError())
        return 0;

    InterpreterW interpreter;
    interpreter.setStepBudget(20000);
    interpreter.setFunctionsProgram(&functions);
    interpreter.executeProgram(&program, InterpreterW::programStartOfValidation);
    if (interpreter.getNesting() != 0)
        brokenInvariant("a program run left nesting levels entered");
    // The first user function, as an event calls it.
    if (functions.getFunctionCount() > 0) {
        VarStore result;
        interpreter.callUserFunction(result, functions.getFunctionName(0)->getString(), -1, 1 | 2 | 8);
        if (interpreter.getNesting() != 0)
            brokenInvariant("a user-function call left nesting levels entered");
    }
    return 0;
}
