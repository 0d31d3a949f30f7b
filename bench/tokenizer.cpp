// Tokenising a generated user-functions file of 10,000 lines, as qmcheck does once per
// configuration; reports tokens per second.
#include <benchmark/benchmark.h>

#include <string>

#include "core/StrStoreEx.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

constexpr int functionCount = 500;  // 20 lines each

// Event functions with the constructs real rule files use: comments, variables, built-in calls
// with literal arguments, comparisons, else chains, string literals and member calls.
std::wstring userFunctions()
{
    std::wstring text;
    for (int i = 0; i < functionCount; i++) {
        const std::wstring n = std::to_wstring(i);
        text += L"// event function " + n + L": counts and checks the element\n";
        text += L"function onStartTag_e" + n + L"() {\n";
        text += L"    $count" + n + L"++;\n";
        text += L"    $v = CurrentAttValue2;\n";
        text += L"    if (checkStringEx(1, 3, $v) == 0) {\n";
        text += L"        MessageEx(" + n + L", 'bad value \"' + $v + '\" in element " + n + L"', MSG_WARNING);\n";
        text += L"    } elseif ($v.hasValue('auto')) {\n";
        text += L"        setFlag(1, 0x20, TRUE);\n";
        text += L"    } elseif (getAttValueEx('class', 1) != 'x') {\n";
        text += L"        $list[] = getValueInt(-3);\n";
        text += L"    } else {\n";
        text += L"        /* nothing to report */\n";
        text += L"        $total = $total + 1.5 * $count" + n + L";\n";
        text += L"    }\n";
        text += L"    while ($i < 10) { $i += 1; }\n";
        text += L"    if (hasAtt('id') && isHTML5OrHigherTypeDocWithAssume) {\n";
        text += L"        runProgram(26);\n";
        text += L"    }\n";
        text += L"}\n";
        text += L"\n";
    }
    return text;
}

void BM_TokenizeUserFunctions(benchmark::State &state)
{
    const StrStoreEx source{StrStore(userFunctions().c_str())};
    uint64_t tokens = 0;
    for (auto _ : state) {
        ZrProgramStore program(nullptr, 1);
        StrStoreEx text(source);
        program.tokenize(text, ZrProgramStore::buildFunctionTable);
        if (program.hasError())
            state.SkipWithError("the generated file does not tokenise");
        tokens += program.getCount();
        benchmark::DoNotOptimize(program.getToken(0));
    }
    state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.length() * sizeof(wchar_t)));
}
BENCHMARK(BM_TokenizeUserFunctions)->Unit(benchmark::kMillisecond);

}  // namespace
