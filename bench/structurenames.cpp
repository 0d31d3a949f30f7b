// Tag names counted by the document outline: a page of many distinct names (generated or
// templated markup) and one of a few names used over and over.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "api/StructureStore.h"
#include "core/ErrorStore.h"
#include "core/StrStoreEx.h"

namespace {

void addElements(StructureStore &store, const std::vector<std::wstring> &names)
{
    for (const std::wstring &name : names) {
        StrStoreEx tagName(name.c_str());
        StructureItem item;
        item.kind = StructureItem::kindStartTag;
        item.text = &tagName;
        item.setOption(0, 0);
        store.addItem(&item);
        StructureItem end;
        end.kind = StructureItem::kindEndTag;
        end.text = &tagName;
        end.setEndTagInSource();
        store.addItem(&end);
    }
}

void runNames(benchmark::State &state, const std::vector<std::wstring> &names)
{
    for (auto _ : state) {
        ErrorStore error;
        StructureStore store(nullptr, nullptr);
        store.reset(&error);
        addElements(store, names);
        benchmark::DoNotOptimize(store.getNameCount());
        benchmark::DoNotOptimize(store.getNameEntry(0));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(names.size()));
}

void BM_DistinctTagNames(benchmark::State &state)
{
    std::vector<std::wstring> names;
    // Descending, so that a sorted insert would move the whole list each time.
    for (int64_t i = state.range(0); i > 0; i--)
        names.push_back(L"x-el-" + std::to_wstring(i));
    runNames(state, names);
}
BENCHMARK(BM_DistinctTagNames)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RepeatedTagNames(benchmark::State &state)
{
    static const wchar_t *const kNames[] = {L"div", L"p", L"span", L"a", L"li", L"td", L"img", L"b"};
    std::vector<std::wstring> names;
    for (int64_t i = 0; i < state.range(0); i++)
        names.push_back(kNames[i % 8]);
    runNames(state, names);
}
BENCHMARK(BM_RepeatedTagNames)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
