// The accessibility notes on CSS. BM_CalcUnitSearch runs the calc() font-size note's search for a
// relative unit over a text of N characters made of unit names that no digit precedes (the
// search's longest walk); time per character should stay flat as N grows to 1M.
// BM_HoverNotes gives the :hover note N times on one reporter: one counter step each.
#include <benchmark/benchmark.h>

#include <string>

#include "css/syntax/StyleReporter.h"
#include "css/values/StyleAccessibilityNotes.h"

namespace {

void BM_CalcUnitSearch(benchmark::State &state)
{
    std::wstring text;
    while (text.size() < static_cast<size_t>(state.range(0)))
        text += L"-em x-vh -rem ";
    for (auto _ : state)
        benchmark::DoNotOptimize(calcTextHasRelativeUnit(text));
    state.counters["time_per_char"] = benchmark::Counter(
        static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalcUnitSearch)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMicrosecond);

// Counts in one variable and keeps no message.
class CountingReporter : public SilentStyleReporter {
public:
    int64_t bumpCounter(const wchar_t *, int64_t delta) override { return count += delta; }
    StyleAccessibilityOptions accessibilityOptions() const override
    {
        StyleAccessibilityOptions o;
        o.accessibility = o.mobile = true;
        return o;
    }
    int64_t count = 0;
};

void BM_HoverNotes(benchmark::State &state)
{
    for (auto _ : state) {
        CountingReporter reporter;
        for (int64_t i = 0; i < state.range(0); ++i)
            addHoverNote(reporter, nullptr);
        benchmark::DoNotOptimize(reporter.count);
    }
}
BENCHMARK(BM_HoverNotes)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
