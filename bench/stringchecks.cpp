// The numbered string checks that run per attribute value: language codes (check 3) and ARIA
// role numbers (check 34) are hash look-ups that allocate nothing per call.
#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "core/StrStore.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/VocabularySets.h"

namespace {

void runMillion(benchmark::State &state, int32_t number, const wchar_t *const *texts, size_t count)
{
    if (!areVocabularySetsBuilt())
        buildVocabularySets();
    InterpreterW interpreter;
    std::vector<StrStore> values(texts, texts + count);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < 1000000; i++)
            sum += interpreter.checkStringExRP(0, number, &values[static_cast<size_t>(i) % count]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

const wchar_t *const kLanguages[] = {L"en", L"en-US", L"fr-CA", L"zh-Hant-TW", L"ast", L"english", L"x-klingon",
                                     L"DE"};
const wchar_t *const kRoles[] = {L"navigation", L"button", L"doc-toc", L"graphics-symbol", L"nosuchrole",
                                 L"Main", L"generic", L"presentation"};

void BM_LanguageCodeCheckMillionCalls(benchmark::State &state)
{
    runMillion(state, 3, kLanguages, std::size(kLanguages));
}
BENCHMARK(BM_LanguageCodeCheckMillionCalls)->Unit(benchmark::kMillisecond);

void BM_AriaRoleCheckMillionCalls(benchmark::State &state) { runMillion(state, 34, kRoles, std::size(kRoles)); }
BENCHMARK(BM_AriaRoleCheckMillionCalls)->Unit(benchmark::kMillisecond);

}  // namespace
