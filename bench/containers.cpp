#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/IntStore.h"
#include "core/PointerArrayManagerT.h"

namespace {

struct Payload {
    int64_t value;
};

int32_t comparePayloads(const Payload *a, const Payload *b)
{
    return a->value < b->value ? -1 : (a->value > b->value ? 1 : 0);
}

}  // namespace

static void BM_PointerArrayPush(benchmark::State &state)
{
    Payload shared{1};
    for (auto _ : state) {
        PointerArrayManagerT<Payload> a(false);
        for (int64_t i = 0; i < state.range(0); i++) a.push(&shared);
        benchmark::DoNotOptimize(a.getCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PointerArrayPush)->Arg(1000)->Arg(100000);

// Sorted inserts in scattered order, as the symbol table's buckets and sorted lists do.
static void BM_PointerArrayInsertSorted(benchmark::State &state)
{
    std::vector<Payload> items(size_t(state.range(0)));
    for (size_t i = 0; i < items.size(); i++) items[i].value = int64_t((i * 7919) % items.size());
    for (auto _ : state) {
        PointerArrayManagerT<Payload> a(false);
        for (auto &item : items) a.insertSorted(&item, comparePayloads);
        benchmark::DoNotOptimize(a.getCount());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PointerArrayInsertSorted)->Arg(1000)->Arg(20000);

static void BM_IntStoreAdd(benchmark::State &state)
{
    for (auto _ : state) {
        IntStore a;
        for (int64_t i = 0; i < state.range(0); i++) a.add(int32_t(i));
        benchmark::DoNotOptimize(a.size());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_IntStoreAdd)->Arg(1000)->Arg(1000000);
