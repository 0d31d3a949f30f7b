/*
 * Measures the core containers under the engine's typical loads: appending, sorted insertion, and
 * filling and searching a symbol table. The append, sorted insert and fill benchmarks build a new
 * container in each iteration, so growth and destruction are part of their time. The two symbol
 * table benchmarks for lookup and counting keep one table for the whole run and time a single
 * operation per iteration. Input items and names are prepared before the timed loop.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/IntStore.h"
#include "core/PointerArrayManagerT.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

struct Payload {
    int64_t value;
};

// Compares instead of subtracting, since a 64-bit difference could overflow or change sign when
// narrowed to int32_t.
int32_t comparePayloads(const Payload *a, const Payload *b)
{
    return a->value < b->value ? -1 : (a->value > b->value ? 1 : 0);
}

}  // namespace

static void BM_PointerArrayPush(benchmark::State &state)
{
    Payload shared{1};
    for (auto _ : state) {
        // Every slot gets the address of the same local object, so the array must not delete what
        // it holds.
        PointerArrayManagerT<Payload> a(false);
        for (int64_t i = 0; i < state.range(0); i++)
            a.push(&shared);
        benchmark::DoNotOptimize(a.getCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PointerArrayPush)->Arg(1000)->Arg(100000);

// Sorted inserts in scattered order, as the symbol table's buckets and sorted lists do.
static void BM_PointerArrayInsertSorted(benchmark::State &state)
{
    std::vector<Payload> items(size_t(state.range(0)));
    // 7919 is a prime that divides neither size used, so the values are a permutation without
    // duplicates. For 1,000 items they run 0, 919, 838, 757.
    for (size_t i = 0; i < items.size(); i++)
        items[i].value = int64_t((i * 7919) % items.size());
    for (auto _ : state) {
        PointerArrayManagerT<Payload> a(false);
        for (auto &item : items)
            a.insertSorted(&item, comparePayloads);
        benchmark::DoNotOptimize(a.getCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PointerArrayInsertSorted)->Arg(1000)->Arg(20000);

static void BM_IntStoreAdd(benchmark::State &state)
{
    for (auto _ : state) {
        IntStore a;
        for (int64_t i = 0; i < state.range(0); i++)
            a.add(int32_t(i));
        benchmark::DoNotOptimize(a.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_IntStoreAdd)->Arg(1000)->Arg(1000000);

namespace {

// Builds n distinct names in scattered order, for n not a multiple of 7919. With n = 100 they
// start avar_0, bvar_19, cvar_38.
std::vector<std::wstring> variableNames(size_t n)
{
    std::vector<std::wstring> names;
    for (size_t i = 0; i < n; i++)
        names.push_back(std::wstring(1, wchar_t(L'a' + i % 26)) + L"var_" + std::to_wstring(i * 7919 % n));
    return names;
}

}  // namespace

// Lookups of names already in the table, in an order that defeats a one-slot cache.
static void BM_SymbolTableFind(benchmark::State &state)
{
    auto names = variableNames(size_t(state.range(0)));
    SymbolValueStore table;
    for (auto &name : names)
        table.findOrAdd(name.c_str(), name.size())->value.setInt(int64_t(1));
    // The index runs on across iterations and wraps around, so neighbouring lookups ask for
    // different names, and each of them is in the table.
    size_t i = 0;
    for (auto _ : state) {
        const std::wstring &name = names[i++ % names.size()];
        benchmark::DoNotOptimize(table.find(name.c_str(), name.size()));
    }
}
BENCHMARK(BM_SymbolTableFind)->Arg(100)->Arg(10000);

// The same name again and again, as a loop over one counter does.
static void BM_SymbolTableRepeatedCounter(benchmark::State &state)
{
    SymbolValueStore table;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.addToInt(L"img_msgcount", 1));
}
BENCHMARK(BM_SymbolTableRepeatedCounter);

static void BM_SymbolTableFill(benchmark::State &state)
{
    auto names = variableNames(size_t(state.range(0)));
    for (auto _ : state) {
        SymbolValueStore table;
        for (auto &name : names)
            table.findOrAdd(name.c_str(), name.size());
        benchmark::DoNotOptimize(table.bucketSize(0));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SymbolTableFill)->Arg(10000);
