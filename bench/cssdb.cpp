// The CSS property database: making one (as every configuration does) and finding every one of
// its 861 names, through the index and by the in-order scan the index stands in for; and the
// property numbering of every numbered name.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyStore.h"

namespace {

// One lookup to replay. The filter keeps a name to records of its own sort, function or property.
struct Query {
    std::wstring name;
    uint32_t filter;
};

// Walks a store of its own in index order and copies each name into a std::wstring, so the queries
// stay usable after that store is destroyed on return.
std::vector<Query> everyName()
{
    StylePropertyStore store;
    // Must come before the walk, as the searched stores also load the functions and the queries
    // should cover the same records.
    store.loadFunctions();
    std::vector<Query> queries;
    for (size_t i = 0; i < store.getCount(); ++i) {
        const StylePropertyClass *record = store.getAt(i);
        queries.push_back({record->getName(), record->isFunction() ? StyleLookupFilter::functionsOnly
                                                                   : StyleLookupFilter::propertiesOnly});
    }
    return queries;
}

void BM_MakeDatabase(benchmark::State &state)
{
    // The store is built and destroyed inside the timed loop, so both costs are measured.
    for (auto _ : state) {
        StylePropertyStore store;
        benchmark::DoNotOptimize(store.getCount());
    }
}
BENCHMARK(BM_MakeDatabase)->Unit(benchmark::kMicrosecond);

void BM_MakeDatabaseWithFunctions(benchmark::State &state)
{
    // Differs from BM_MakeDatabase only by loadFunctions, so the gap between the two times is the
    // cost of that call.
    for (auto _ : state) {
        StylePropertyStore store;
        store.loadFunctions();
        benchmark::DoNotOptimize(store.getCount());
    }
}
BENCHMARK(BM_MakeDatabaseWithFunctions)->Unit(benchmark::kMicrosecond);

void BM_FindEveryName(benchmark::State &state)
{
    // Queries and store are made before the timed loop, which leaves only the lookups in the
    // measurement.
    const std::vector<Query> queries = everyName();
    StylePropertyStore store;
    store.loadFunctions();
    for (auto _ : state)
        for (const Query &query : queries)
            benchmark::DoNotOptimize(store.find(query.name, StyleRecordKind::any, query.filter));
    // One item is one lookup: 10 iterations over 861 queries count as 8610 items.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queries.size()));
}
BENCHMARK(BM_FindEveryName)->Unit(benchmark::kMicrosecond);

// Uses the same queries, order, kind and filters as BM_FindEveryName, so the two rates can be
// compared directly.
void BM_FindEveryNameByScan(benchmark::State &state)
{
    const std::vector<Query> queries = everyName();
    StylePropertyStore store;
    store.loadFunctions();
    for (auto _ : state)
        for (const Query &query : queries)
            benchmark::DoNotOptimize(store.findByScan(query.name, StyleRecordKind::any, query.filter));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * queries.size()));
}
BENCHMARK(BM_FindEveryNameByScan)->Unit(benchmark::kMicrosecond);

void BM_PropertyIdOfEveryName(benchmark::State &state)
{
    std::vector<std::wstring> names;
    // Ids run from 1 up to and including the last one; an id whose name is null is skipped.
    for (uint32_t id = 1; id <= kLastStylePropertyId; ++id)
        if (const wchar_t *name = getStylePropertyNameById(id))
            names.emplace_back(name);
    for (auto _ : state)
        for (const std::wstring &name : names)
            benchmark::DoNotOptimize(getStylePropertyId(name, 0));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_PropertyIdOfEveryName)->Unit(benchmark::kMicrosecond);

}  // namespace
