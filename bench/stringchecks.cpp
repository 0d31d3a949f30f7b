// The numbered checks that run per attribute value: language codes (check 3) and ARIA role
// numbers (check 34) are hash look-ups that allocate nothing per call; the link types of a
// token list (checkArray 2) and a single link type (checkArray 6) are hashed too.
#include <benchmark/benchmark.h>

#include <iterator>
#include <vector>

#include "core/StrStore.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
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
            sum += checkStringExRP(interpreter, 0, number, &values[static_cast<size_t>(i) % count]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

const wchar_t *const kLanguages[] = {L"en", L"en-US", L"fr-CA", L"zh-Hant-TW", L"ast", L"english", L"x-klingon", L"DE"};
const wchar_t *const kRoles[] = {L"navigation", L"button", L"doc-toc", L"graphics-symbol",
                                 L"nosuchrole", L"Main",   L"generic", L"presentation"};

void BM_LanguageCodeCheckMillionCalls(benchmark::State &state)
{
    runMillion(state, 3, kLanguages, std::size(kLanguages));
}
BENCHMARK(BM_LanguageCodeCheckMillionCalls)->Unit(benchmark::kMillisecond);

void BM_AriaRoleCheckMillionCalls(benchmark::State &state)
{
    runMillion(state, 34, kRoles, std::size(kRoles));
}
BENCHMARK(BM_AriaRoleCheckMillionCalls)->Unit(benchmark::kMillisecond);

// Token arrays as the rule programs split them from rel values.
std::vector<VarStore> tokenArrays(std::initializer_list<std::initializer_list<const wchar_t *>> lists)
{
    std::vector<VarStore> arrays;
    for (const auto &tokens : lists) {
        VarStore array;
        array.makeArray();
        for (const wchar_t *token : tokens)
            array.addArrayText(token);
        arrays.push_back(std::move(array));
    }
    return arrays;
}

void runTokenMillion(benchmark::State &state, int32_t number, std::vector<VarStore> &arrays)
{
    if (!areVocabularySetsBuilt())
        buildVocabularySets();
    InterpreterW interpreter;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < 1000000; i++)
            sum += checkArrayRP(interpreter, 0, number, arrays[static_cast<size_t>(i) % arrays.size()], nullptr);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

void BM_LinkTypeSingleTokenCheckMillionCalls(benchmark::State &state)
{
    std::vector<VarStore> arrays = tokenArrays({{L"stylesheet"},
                                                {L"icon"},
                                                {L"Canonical"},
                                                {L"nosuchtype"},
                                                {L"preload"},
                                                {L"apple-touch-icon"},
                                                {L"next"},
                                                {L"me"}});
    runTokenMillion(state, 6, arrays);
}
BENCHMARK(BM_LinkTypeSingleTokenCheckMillionCalls)->Unit(benchmark::kMillisecond);

void BM_LinkTypeListCheckMillionCalls(benchmark::State &state)
{
    std::vector<VarStore> arrays = tokenArrays({{L"stylesheet"},
                                                {L"alternate", L"stylesheet"},
                                                {L"icon"},
                                                {L"preload", L"nosuchtype"},
                                                {L"shortcut", L"icon"},
                                                {L"canonical"}});
    runTokenMillion(state, 2, arrays);
}
BENCHMARK(BM_LinkTypeListCheckMillionCalls)->Unit(benchmark::kMillisecond);

}  // namespace
