// Name suggestions and the url() links of style attributes.
// BM_UnknownPropertyNames asks a suggestion for N distinct unknown property names (the closest-
// name search over every known name, once per name): time per name should stay flat up to
// 100,000. BM_UnknownNameRepeated asks for one name N times (answered from the run's memory).
// BM_StyleAttributeUrls collects the links of one style attribute of N url() notations, and
// BM_StyleAttributeUrlsUnterminated the same with a string left open at its end: time per url()
// flat up to 100,000. BM_StyleHeavyPageLinks collects the links of N style attributes of a page;
// BM_QmcheckStyleHeavyPage validates such a page with qmcheck (start-up included).
// Counters: "suggested", "links", "ns_per_name", "ns_per_url", "ns_per_attribute".
#include <benchmark/benchmark.h>

#include <string>

#include "AttachedEngine.h"
#include "QmcheckRun.h"
#include "core/StrStoreEx.h"
#include "csscheck/StyleChecker.h"
#include "engine/LinksTable.h"
#include "rules/lang/VarStore.h"

namespace {

benchmark::Counter perItem(size_t count)
{
    return benchmark::Counter(static_cast<double>(count) * 1e-9,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Distinct names that are no property: letters from the number.
std::wstring unknownName(size_t i)
{
    std::wstring name = L"zq-";
    do {
        name.push_back(static_cast<wchar_t>(L'a' + i % 26));
        i /= 26;
    } while (i != 0);
    return name + L"-colr";
}

void BM_UnknownPropertyNames(benchmark::State &state)
{
    installEngineLayers();
    const size_t count = static_cast<size_t>(state.range(0));
    int64_t suggested = 0;
    for (auto _ : state) {
        StyleChecker checker(nullptr);
        StrStore suggestion;
        suggested = 0;
        for (size_t i = 0; i < count; ++i) {
            checker.suggestPropertyName(suggestion, StrStore(unknownName(i).c_str()), nullptr);
            suggested += suggestion.isEmpty() ? 0 : 1;
        }
    }
    state.counters["suggested"] = static_cast<double>(suggested);
    state.counters["ns_per_name"] = perItem(count);
    state.SetComplexityN(static_cast<int64_t>(count));
}
BENCHMARK(BM_UnknownPropertyNames)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

void BM_UnknownNameRepeated(benchmark::State &state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    StyleChecker checker(nullptr);
    StrStore suggestion;
    for (auto _ : state)
        for (size_t i = 0; i < count; ++i)
            checker.suggestPropertyName(suggestion, StrStore(L"border-radious"), nullptr);
    state.counters["ns_per_name"] = perItem(count);
}
BENCHMARK(BM_UnknownNameRepeated)->Arg(100000)->Unit(benchmark::kMillisecond);

int64_t linkCount(ValEngine &engine)
{
    const VarStore *column = engine.rules().linksTable.variable(LinksTable::links);
    return column != nullptr ? static_cast<int64_t>(column->arraySize()) : 0;
}

void collectAttribute(benchmark::State &state, const std::wstring &value, size_t count)
{
    StrStoreEx text;
    text.setText(value.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    int64_t links = 0;
    for (auto _ : state) {
        AttachedEngine attached;
        attached.job.settings.documentFlags |= 0x100;  // the insecure-content note runs too
        StyleChecker checker(&attached.engine);
        checker.collectStyleLinks(text);
        links = linkCount(attached.engine);
    }
    state.counters["links"] = static_cast<double>(links);
    state.counters["ns_per_url"] = perItem(count);
    state.SetComplexityN(static_cast<int64_t>(count));
}

std::wstring manyUrls(size_t count)
{
    std::wstring value = L"background-image: ";
    for (size_t i = 0; i < count; ++i)
        value += (i % 2 == 0 ? L"url(http://a.example/" : L"URL('i/") + std::to_wstring(i) +
                 (i % 2 == 0 ? L".png), " : L".png'), ");
    return value;
}

void BM_StyleAttributeUrls(benchmark::State &state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    collectAttribute(state, manyUrls(count), count);
}
BENCHMARK(BM_StyleAttributeUrls)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity(benchmark::oN);

void BM_StyleAttributeUrlsUnterminated(benchmark::State &state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    collectAttribute(state, manyUrls(count) + L"url('open", count);
}
BENCHMARK(BM_StyleAttributeUrlsUnterminated)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StyleHeavyPageLinks(benchmark::State &state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<StrStoreEx> attributes(count);
    for (size_t i = 0; i < count; ++i) {
        const std::wstring value = L"color: red; margin: 0 auto; background: url(img/" + std::to_wstring(i) +
                                   L".png) no-repeat; font: 12px/1.5 sans-serif";
        attributes[i].setText(value.c_str(), false);
        attributes[i].setBaseLoc(LocStore(static_cast<int64_t>(i) + 1, 10));
    }
    int64_t links = 0;
    for (auto _ : state) {
        AttachedEngine attached;
        StyleChecker checker(&attached.engine);
        for (const StrStoreEx &value : attributes)
            checker.collectStyleLinks(value);
        links = linkCount(attached.engine);
    }
    state.counters["links"] = static_cast<double>(links);
    state.counters["ns_per_attribute"] = perItem(count);
}
BENCHMARK(BM_StyleHeavyPageLinks)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_QmcheckStyleHeavyPage(benchmark::State &state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    for (size_t i = 0; i < count; ++i)
        page += "<p style=\"color: #333; margin: 0 auto; background: url(img/" + std::to_string(i) +
                ".png) no-repeat; colour: red\">x</p>\n";
    page += "</body></html>\n";
    qmbench::measurePage(state, "qm-bench-style-heavy.html", page, {}, "qmcheck");
}
BENCHMARK(BM_QmcheckStyleHeavyPage)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
