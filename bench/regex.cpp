// matchRegEx called 100,000 times on one pattern from a rule-language loop, with the
// interpreter's compiled-pattern cache; and, for comparison, the same searches compiling the
// pattern each time.
#include <benchmark/benchmark.h>

#include <string>

#include "core/StrStoreEx.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/RegexSearch.h"

namespace {

// The rule program below spells out the same pattern, so the two must be changed together for the
// comparison to hold.
constexpr const wchar_t *kPattern = L"^[a-z]+-[0-9]{2,}$";

void BM_MatchRegExInALoop(benchmark::State &state)
{
    // The program calls matchRegEx, so the built-in functions are registered before it runs.
    registerGeneralBuiltins();
    ZrProgramStore program(nullptr, 1);
    program.tokenize(StrStoreEx(StrStore(L"$n = 0; for ($i = 0; $i < 100000; $i++) {\n"
                                         L"    $n = $n + matchRegEx('^[a-z]+-[0-9]{2,}$', 1, 'Item-' + $i);\n"
                                         L"}\n")),
                     0);
    for (auto _ : state) {
        // A new interpreter each time starts with no variables and none of the state the last one
        // gathered.
        InterpreterW interpreter;
        interpreter.executeProgram(&program, InterpreterW::programStartOfValidation);
        if (interpreter.getStatus().isSet() || interpreter.getVariables().getVariableInt(L"n") != 99990)
            state.SkipWithError("the loop did not count the matches");
    }
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MatchRegExInALoop)->Unit(benchmark::kMillisecond);

void BM_SearchCompilingEachTime(benchmark::State &state)
{
    std::wstring subject;
    int64_t matches = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100000; i++) {
            subject = L"item-" + std::to_wstring(i);
            // The pattern goes in as text on each call, with no interpreter in between.
            matches += regexSearch(subject.c_str(), kPattern, kRegexIgnoreCase) ? 1 : 0;
        }
    }
    // Using the total keeps the compiler from discarding the searches.
    benchmark::DoNotOptimize(matches);
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 100000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SearchCompilingEachTime)->Unit(benchmark::kMillisecond);

}  // namespace
