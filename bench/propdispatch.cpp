// The property dispatch: 100,000 declarations over every property id (806 names, the families'
// and a vendor-prefixed one among them), each looked up and run through its record's grammar as
// the declaration checks do. Counters: "time_per_declaration" (mean over the 100,000) and
// "max_ns_declaration" (the slowest id, each timed alone, best of five), with its id in the
// label. Aim: 2 us per declaration on average, none above 50 us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/AttachedEngine.h"
#include "core/StrStoreEx.h"
#include "css/db/StylePropertyDispatch.h"
#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "csscheck/StyleChecker.h"

namespace {

constexpr size_t kDeclarations = 100000;

// A value the id's record takes when there is one: its first keyword, a length, a colour.
std::wstring valueFor(const StyleDispatchRecord &record)
{
    if (record.kind == StyleDispatchKind::color)
        return L"#336699";
    if (record.kind == StyleDispatchKind::valueTypes) {
        if (record.types.keywords != nullptr && record.types.keywords[0][0] != 0)
            return record.types.keywords[0];
        return (record.types.mask & 0x1) != 0 ? L"12px" : L"1";
    }
    return L"inherit";
}

std::wstring nameFor(uint32_t id)
{
    const auto names = stylePropertyNamesById();
    if (id == kMsoStylePropertyId)
        return L"mso-ansi-language";
    if (id == kVarStylePropertyId)
        return L"var-x";
    const wchar_t *name = id < names.size() ? names[id] : nullptr;
    return name != nullptr ? name : L"-webkit-zzqq";
}

struct Declarations {
    std::vector<std::unique_ptr<StyleObject>> list;
    explicit Declarations(size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const uint32_t id = static_cast<uint32_t>(i % kLastStylePropertyId) + 1;
            auto style = std::make_unique<StyleObject>();
            const std::wstring name = nameFor(id);
            style->setPropertyNameText(name.c_str());
            style->setValue(StrStoreEx(StrStore(valueFor(styleDispatchRecord(id)).c_str())));
            style->setContextId(StyleDeclContext::styleRule);
            list.push_back(std::move(style));
        }
    }
};

void dispatch(StyleChecker &checker, StyleObject &style)
{
    clearValid(style);
    StyleChecker::checkStyleDeclarationArgsClass args(style);
    checker.checkStyleProperty(args);
    style.releaseTokens();
}

void BM_PropertyDispatch(benchmark::State &state)
{
    AttachedEngine attached;
    StyleChecker checker(&attached.engine);
    Declarations declarations(kDeclarations);
    for (auto _ : state) {
        for (auto &style : declarations.list)
            dispatch(checker, *style);
        attached.result.messages = std::make_unique<MsgStore>(&attached.engine);
    }
    state.counters["time_per_declaration"] =
        benchmark::Counter(static_cast<double>(kDeclarations) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Declarations one(kLastStylePropertyId);
    double slowest = 0;
    uint32_t slowestId = 0;
    for (uint32_t i = 0; i < kLastStylePropertyId; ++i) {
        double best = 1e18;
        for (int pass = 0; pass < 5; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            dispatch(checker, *one.list[i]);
            const auto end = std::chrono::steady_clock::now();
            best = std::min(best, std::chrono::duration<double, std::nano>(end - start).count());
        }
        if (best > slowest) {
            slowest = best;
            slowestId = i + 1;
        }
    }
    state.counters["max_ns_declaration"] = slowest;
    state.SetLabel("slowest id " + std::to_string(slowestId));
}
BENCHMARK(BM_PropertyDispatch)->Unit(benchmark::kMillisecond);

}  // namespace
