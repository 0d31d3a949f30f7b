// The HTTP response-header checker over large header blocks: one pass over the lines, and
// megabyte lines read once. No engine is attached, so the texts are built and then dropped.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/headers/HTTPHeaderCheckClass.h"

namespace {

const wchar_t *const kMix[] = {
    L"Cache-Control: public, max-age=3600, must-revalidate",
    L"Link: </a.css>; rel=preload; as=style, </b.js>; rel=\"preload\"; title=\"x, y\"",
    L"Accept-CH: DPR, Width, Sec-CH-UA-Model, Unknown",
    L"Content-Encoding: gzip, br",
    L"Clear-Site-Data: \"cache\", cookies, \"storage\"",
    L"Refresh: 5; url=/next",
    L"Expires: Wed, 21 Oct 2015 07:28:00 GMT",
    L"X-Unknown-Header: some value",
    L"Speculation-Rules: \"/rules.json\", /other.json",
    L"Warning: 199 - \"stale\"",
};

void checkAll(HTTPHeaderCheckClass &checker, const std::vector<std::wstring> &lines)
{
    for (const std::wstring &line : lines)
        checker.checkLine(line.c_str(), line.size());
}

}  // namespace

static void BM_HeaderBlock(benchmark::State &state)
{
    std::vector<std::wstring> lines;
    for (int64_t i = 0; i < state.range(0); i++)
        lines.emplace_back(kMix[i % (sizeof kMix / sizeof kMix[0])]);
    for (auto _ : state) {
        HTTPHeaderCheckClass checker(nullptr);
        checkAll(checker, lines);
        benchmark::DoNotOptimize(checker.getSeenFlags());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_HeaderBlock)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One header line of about a megabyte: many links, many directives, or one long value.
static void BM_MegabyteLine(benchmark::State &state)
{
    std::wstring line;
    switch (state.range(0)) {
    case 0:
        line = L"Link: ";
        while (line.size() < 1000000)
            line += L"</a.css>; rel=\"preload\"; title=\"a, b\", ";
        break;
    case 1:
        line = L"Cache-Control: ";
        while (line.size() < 1000000)
            line += L"max-age=60, no-cache, private=x, ";
        break;
    default: line = L"Refresh: 5; url=" + std::wstring(1000000, L'x'); break;
    }
    for (auto _ : state) {
        HTTPHeaderCheckClass checker(nullptr);
        checker.checkLine(line.c_str(), line.size());
        benchmark::DoNotOptimize(checker.getSeenFlags());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_MegabyteLine)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
