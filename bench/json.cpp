// Reading a generated JSON object of 50,000 keys (about 1 MB, as a large JSON-LD script might
// be) into a rule value, and writing that value as JSON again.
#include <benchmark/benchmark.h>

#include <string>

#include "core/StrStore.h"
#include "rules/lang/VarStore.h"

namespace {

constexpr int keyCount = 50000;

// Keys and values of realistic length; every fifth value is a nested object.
std::wstring generatedObject()
{
    std::wstring text = L"{";
    for (int i = 0; i < keyCount; i++) {
        const std::wstring n = std::to_wstring(i);
        if (i > 0)
            text += L",";
        text += L"\"property" + n + L"\":";
        if (i % 5 == 0)
            text += L"{\"@type\":\"Thing\",\"id\":" + n + L"}";
        else
            text += L"\"value of property " + n + L"\"";
    }
    text += L"}";
    return text;
}

const std::wstring &source()
{
    static const std::wstring text = generatedObject();
    return text;
}

void BM_JsonReadObject(benchmark::State &state)
{
    const std::wstring &text = source();
    for (auto _ : state) {
        VarStore value;
        if (!value.fromJsonWcs(text.c_str()) || value.arraySize() != keyCount)
            state.SkipWithError("the generated object does not read");
        benchmark::DoNotOptimize(value.getArray());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonReadObject)->Unit(benchmark::kMillisecond);

void BM_JsonWriteObject(benchmark::State &state)
{
    VarStore value;
    value.fromJsonWcs(source().c_str());
    StrStore out;
    for (auto _ : state) {
        value.toJson(out, false);
        benchmark::DoNotOptimize(out.getString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_JsonWriteObject)->Unit(benchmark::kMillisecond);

}  // namespace
