// Parsing and serialising 10^5 URLs of the kinds documents link to, and resolving them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/StrStore.h"
#include "text/UrlClass.h"
#include "text/UrlResolution.h"

namespace {

constexpr int urlCount = 100000;

std::vector<StrStore> sampleUrls()
{
    const wchar_t *const shapes[] = {
        L"https://www.example.org/path/to/page%d.html?query=%d&x=y#section",
        L"HTTP://Host.Example.COM:8080/a/./b/../c%d?q=%d",
        L"http://[2001:db8::%x]/index.htm",
        L"mailto:user%d@example.org?subject=hello",
        L"ftp://user:pass@ftp.example.net/pub/file%d.tar.gz",
        L"images/photo%d.jpg?size=%d",
    };
    std::vector<StrStore> urls;
    urls.reserve(urlCount);
    wchar_t text[256];
    for (int i = 0; i < urlCount; ++i) {
        std::swprintf(text, 256, shapes[i % 6], i, i);
        urls.emplace_back(text);
    }
    return urls;
}

void BM_ParseAndSerialize(benchmark::State &state)
{
    const std::vector<StrStore> urls = sampleUrls();
    UrlClass base(StrStore(L"https://example.org/dir/page.html"), nullptr);
    UrlClass url;
    StrStore out;
    for (auto _ : state) {
        for (const StrStore &text : urls) {
            url.parse(text, &base);
            url.serialize(out, 0, nullptr);
            benchmark::DoNotOptimize(out.getString());
        }
    }
    state.SetItemsProcessed(state.iterations() * urlCount);
}
BENCHMARK(BM_ParseAndSerialize)->Unit(benchmark::kMillisecond);

void BM_ResolveRelative(benchmark::State &state)
{
    const std::vector<StrStore> urls = sampleUrls();
    StrStore out;
    for (auto _ : state) {
        for (const StrStore &text : urls) {
            resolveRelativeUrl(out, L"http://example.org/a/b/page.htm?x=1", text.getString(), 0x6);
            benchmark::DoNotOptimize(out.getString());
        }
    }
    state.SetItemsProcessed(state.iterations() * urlCount);
}
BENCHMARK(BM_ResolveRelative)->Unit(benchmark::kMillisecond);

void BM_ParseLongPath(benchmark::State &state)
{
    std::wstring text = L"http://h/";
    for (int i = 0; i < 100000; ++i)
        text += L"seg/./x/../";
    const StrStore longUrl(text.c_str());
    UrlClass url;
    StrStore out;
    for (auto _ : state) {
        url.parse(longUrl, nullptr);
        url.serialize(out, 0, nullptr);
        benchmark::DoNotOptimize(out.getString());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_ParseLongPath)->Unit(benchmark::kMillisecond);

}  // namespace
