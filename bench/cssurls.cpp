// url() in values. BM_CssUrlTokens dispatches every token of one value of N url() notations
// (unquoted, so that each takes the escape walk, the quoting advice and its counter) while
// reporting: time per url() should stay flat as N grows to 10,000. BM_CssUrlDataUri does the same
// with one quoted data: URI of N bytes: time per byte should stay flat up to 10 MB.
// BM_QmcheckDataUri runs the built qmcheck --css on a sheet whose one declaration holds a data:
// URI of N bytes, so that the run's own format check reads it too (start-up included).
// Counters: "links" (handed on per iteration), "ns_per_url" or "ns_per_byte".
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "QmcheckRun.h"
#include "core/StrStoreEx.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"

namespace {

class CountingReporter : public SilentStyleReporter {
public:
    void addLink(const StyleLinkRecord &) override { ++links; }
    int64_t bumpCounter(const wchar_t *, int64_t delta) override { return counted += delta; }
    int64_t links = 0;
    int64_t counted = 0;
};

// Dispatches every function token of the value; answers the links handed on.
int64_t dispatchAll(const std::wstring &value)
{
    CountingReporter reporter;
    StrStoreEx text;
    text.setText(value.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    StyleObject style(&reporter);
    style.setPropertyNameText(L"background-image");
    style.setValue(text);
    while (const StyleValueToken *token = style.nextToken())
        if (style.isFunctionToken(*token)) {
            StyleFunctionObject function(style, *token);
            function.dispatch();
        }
    return reporter.links;
}

void BM_CssUrlTokens(benchmark::State &state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::wstring value;
    for (size_t i = 0; i < count; ++i)
        value += L"url(images/a\\ b" + std::to_wstring(i) + L".png), ";
    int64_t links = 0;
    for (auto _ : state)
        links = dispatchAll(value);
    state.counters["links"] = static_cast<double>(links);
    state.counters["ns_per_url"] = benchmark::Counter(
        static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(static_cast<int64_t>(count));
}
BENCHMARK(BM_CssUrlTokens)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity();

std::wstring dataUriValue(size_t bytes)
{
    std::wstring value = L"url('data:image/png;base64,";
    value.append(bytes, L'A');
    value += L"')";
    return value;
}

void BM_CssUrlDataUri(benchmark::State &state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    const std::wstring value = dataUriValue(bytes);
    int64_t links = 0;
    for (auto _ : state)
        links = dispatchAll(value);
    state.counters["links"] = static_cast<double>(links);
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(bytes) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_CssUrlDataUri)->RangeMultiplier(10)->Range(10000, 10000000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_QmcheckDataUri(benchmark::State &state)
{
    const size_t bytes = static_cast<size_t>(state.range(0));
    std::string sheet = "a { background-image: url('data:image/png;base64,";
    sheet.append(bytes, 'A');
    sheet += "'); }\n";
    qmbench::measurePage(state, "qm-bench-datauri.css", sheet, {"--css"}, "qmcheck --css");
    state.SetComplexityN(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_QmcheckDataUri)
    ->RangeMultiplier(10)
    ->Range(100000, 10000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Complexity();

}  // namespace
