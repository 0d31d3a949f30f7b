#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "api/EngineLink.h"
#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"

namespace {

// An engine that lets every error through, as a run with a very high maximum does.
int64_t unlimited(EngineRequest &request)
{
    switch (request.question) {
    case EngineQuestion::optionValue:
        return request.number == kFlagOutput ? 0x3DE0076B : 0x7FFFFFFF;
    case EngineQuestion::findAddingFunction:
    case EngineQuestion::findMessageIdProgram:
    case EngineQuestion::jobHandle:
        return -1;
    default:
        return 0;
    }
}

int engineTag;

// Adds n errors; order 0 in document order, 1 scattered over the lines, 2 in reverse.
void fill(MsgStore &store, int64_t n, int order)
{
    for (int64_t i = 0; i < n; i++) {
        int64_t line = order == 0 ? i + 1 : order == 1 ? (i * 7919) % n + 1 : n - i;
        auto *m = new MessageClass(&store);
        LocStore where(line, 1 + i % 40);
        m->set(&where, static_cast<int32_t>(i + 1), 1, MessageClass::typeError, L"An error in the document.",
               2008071000);
        store.add_TakesMessage(&m);
    }
}

}  // namespace

static void BM_MsgStoreInsert(benchmark::State &state)
{
    EngineHook previous = setEngineHook(&unlimited);
    for (auto _ : state) {
        MsgStore store(reinterpret_cast<ValEngine *>(&engineTag));
        fill(store, state.range(0), static_cast<int>(state.range(1)));
        benchmark::DoNotOptimize(store.count());
    }
    setEngineHook(previous);
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_MsgStoreInsert)
    ->Args({1000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);

static void BM_MsgStoreListFormat(benchmark::State &state)
{
    EngineHook previous = setEngineHook(&unlimited);
    MsgStore store(reinterpret_cast<ValEngine *>(&engineTag));
    fill(store, 10000, 1);
    StrStore out;
    for (auto _ : state) {
        for (uint64_t i = 1; i <= store.count(); i++) {
            store.formatMessage(out, static_cast<int64_t>(i), L"\n%Type%%where2%: %category2%%msgtext%", 0);
            benchmark::DoNotOptimize(out.length());
        }
    }
    setEngineHook(previous);
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_MsgStoreListFormat)->Unit(benchmark::kMillisecond);
