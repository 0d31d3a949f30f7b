// Loading the default configuration (its load programs included; it should stay under 20 ms)
// and looking elements up in it, as the engine does per tag.
#include <benchmark/benchmark.h>

#include <clocale>
#include <string>
#include <vector>

#include "api/EngineLifecycle.h"
#include "cli/EngineLayers.h"
#include "config/CfgStore.h"

namespace {

std::wstring configurationPath()
{
    std::string path = std::string(QM_BENCH_BINARY_DIR) + "/qmcheckV260.cfg";
    return std::wstring(path.begin(), path.end());
}

// The load programs call the engine's built-ins: without its layers they would stop early.
void setUp()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    installEngineLayers();
    ZEQInitializeEngine();
}

void BM_LoadDefaultConfiguration(benchmark::State &state)
{
    setUp();
    std::wstring path = configurationPath();
    for (auto _ : state) {
        CfgStore cfg;
        if (cfg.load(path.c_str(), StrStore(), StrStore(), -1, nullptr) != 0)
            state.SkipWithError("no configuration file");
        benchmark::DoNotOptimize(cfg.getCount(CfgStore::tagNames));
    }
}
BENCHMARK(BM_LoadDefaultConfiguration)->Unit(benchmark::kMillisecond);

// A million element lookups: the cached name lookup, the active definitions and the
// attribute cache of each.
void BM_MillionElementLookups(benchmark::State &state)
{
    setUp();
    CfgStore cfg;
    if (cfg.load(configurationPath().c_str(), StrStore(), StrStore(), -1, nullptr) != 0) {
        state.SkipWithError("no configuration file");
        return;
    }
    const std::vector<const wchar_t *> names = {L"div", L"p",   L"a",      L"span",          L"td",   L"TR",
                                                L"li",  L"img", L"Script", L"unknown-thing", L"font", L"section"};
    PointerArrayManagerT<TagStore> active(false), exact(false);
    for (auto _ : state) {
        int64_t found = 0;
        for (int k = 0; k < 1000000; k++) {
            const wchar_t *name = names[static_cast<size_t>(k) % names.size()];
            TagStore *entry = cfg.findTagName(name);
            if (entry == nullptr)
                continue;
            int64_t after = 0;
            cfg.collectTagEntries(after, name, active, &exact, true);
            found += static_cast<int64_t>(cfg.getAttributeCache(entry->getId())->attributes.getCount()) + after;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_MillionElementLookups)->Unit(benchmark::kMillisecond);

}  // namespace
