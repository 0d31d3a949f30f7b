// The evaluator on a loop of a million iterations with integer arithmetic, string
// concatenation and array appends, run as one program.
#include <benchmark/benchmark.h>

#include "core/StrStoreEx.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The program is tokenised once, before the timed loop, so the time covers execution together with
// building and destroying the InterpreterW that every run gets for itself.
void BM_ForLoopMillionIterations(benchmark::State &state)
{
    ZrProgramStore program(nullptr, 1);
    // Each pass adds a remainder from 0 to 6, and seven passes in a row add 21, so $sum ends at
    // 2,999,997 and fits a 32-bit integer.
    program.tokenize(StrStoreEx(StrStore(L"$sum = 0; $text = ''; $list = 0; $list.resetArray();\n"
                                         L"for ($i = 0; $i < 1000000; $i++) {\n"
                                         L"    $sum = $sum + ($i * 3) % 7;\n"
                                         L"    $text = 'n' + $i;\n"
                                         L"    $list[] = $text;\n"
                                         L"}\n")),
                     0);
    if (program.hasError())
        state.SkipWithError("the program does not tokenise");
    for (auto _ : state) {
        InterpreterW interpreter;
        interpreter.executeProgram(&program, InterpreterW::programStartOfValidation);
        if (interpreter.getStatus().isSet() || interpreter.getVariables().getArraySize(L"list") != 1000000)
            state.SkipWithError("the loop did not run through");
        benchmark::DoNotOptimize(interpreter.getVariables().getVariableInt(L"sum"));
    }
    // The state counts whole program runs, so the factor 1e6 turns them into loop passes; two runs
    // in four seconds show as 500,000 per second.
    state.counters["iterations/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ForLoopMillionIterations)->Unit(benchmark::kMillisecond);

}  // namespace
