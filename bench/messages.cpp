/*
 * Measures the message store in three ways: inserting errors that arrive in different line orders,
 * formatting a full store through a template, and counting the heap bytes a kept message costs.
 * Each benchmark installs the permissive engine hook before it creates a store and puts the
 * previous hook back at the end, because the hook is state shared beyond one benchmark. The first
 * two get their messages from one fill helper, while the heap benchmark builds its own texts.
 */
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>

#include "api/EngineLink.h"
#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"

namespace {

// An engine that lets every error through, as a run with a very high maximum does.
int64_t unlimited(EngineRequest &request)
{
    // Options read as the largest 32-bit signed number, so a limit taken from one is not reached
    // here. Lookups of functions, programs and jobs get -1, and other questions get 0.
    switch (request.question) {
    case EngineQuestion::optionValue: return request.number == kFlagOutput ? 0x3DE0076B : 0x7FFFFFFF;
    case EngineQuestion::findAddingFunction:
    case EngineQuestion::findMessageIdProgram:
    case EngineQuestion::jobHandle: return -1;
    default: return 0;
    }
}

// Only its address is used: it gives the stores a non-null engine pointer with no engine object
// behind it.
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
        // A new store in each iteration makes every fill start from empty; its construction and
        // destruction are part of the time.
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
        // Message numbers start at 1, so the loop includes count() itself.
        for (uint64_t i = 1; i <= store.count(); i++) {
            store.formatMessage(out, static_cast<int64_t>(i), L"\n%Type%%where2%: %category2%%msgtext%", 0);
            benchmark::DoNotOptimize(out.length());
        }
    }
    setEngineHook(previous);
    state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}
BENCHMARK(BM_MsgStoreListFormat)->Unit(benchmark::kMillisecond);

// The heap a kept message costs, record and text, when the messages of a page repeat two
// texts of one check, one of them with a line number inside ("heap_bytes_per_message").
static void BM_MsgStoreKeptMessageHeap(benchmark::State &state)
{
    EngineHook previous = setEngineHook(&unlimited);
    const int64_t n = state.range(0);
    double perMessage = 0;
    for (auto _ : state) {
        // Read before the store exists, so the store's own structures are shared out over the
        // messages too.
        const size_t before = mallinfo2().uordblks;
        auto store = std::make_unique<MsgStore>(reinterpret_cast<ValEngine *>(&engineTag));
        for (int64_t i = 0; i < n; i++) {
            const int64_t line = i / 2 + 1;
            std::wstring text =
                i % 2 == 0 ? L"The <b> element must have an end tag (</b>) but the end tag was not found, is "
                             L"misplaced, misspelled, or was not seen due to other errors."
                           : L"The <p> element (with parent <b>) cannot be used here. It is contained in a <b> "
                             L"element (which was started in line " +
                                 std::to_wstring(line) + L") where it must not be used.";
            auto *m = new MessageClass(store.get());
            LocStore where(line, i % 2 == 0 ? 5 : 2);
            m->set(&where, static_cast<int32_t>(i + 1), 1, MessageClass::typeError, text.c_str(), 2008071000);
            store->add_TakesMessage(&m);
        }
        // Must be read while the store is still alive; the temporary texts are already freed by
        // then.
        perMessage = static_cast<double>(mallinfo2().uordblks - before) / static_cast<double>(n);
        benchmark::DoNotOptimize(store->count());
    }
    setEngineHook(previous);
    state.counters["heap_bytes_per_message"] = perMessage;
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
// At a million messages the line numbers inside the second text reach six digits.
BENCHMARK(BM_MsgStoreKeptMessageHeap)->Arg(250000)->Arg(1000000)->Unit(benchmark::kMillisecond);
