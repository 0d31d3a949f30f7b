// The selector-list parser in process, through the style-sheet parser (rule creation parses the
// selectors), each shape at two sizes, so that a run's growth shows:
// - BM_SelectorRules: rules of 10-compound selectors ("div.a > ul li#x[title=y]:hover ... {}"),
//   10k and 20k rules;
// - BM_SelectorList: one rule whose list is 1 MB and 2 MB of selectors;
// - BM_SelectorClasses: one compound of 10k and 20k classes.
// Bytes per second are of the sheet text.
#include <benchmark/benchmark.h>

#include <string>

#include "css/syntax/StyleSheetParser.h"

namespace {

void parseSheet(benchmark::State &state, const std::wstring &text)
{
    for (auto _ : state) {
        ParsedStyleSheet sheet;
        StyleAtRuleCounts counts;
        SilentStyleReporter reporter;
        StrStoreEx source;
        source.setText(text.c_str(), false);
        const StrStoreEx &kept = sheet.addSource(std::move(source));
        StyleSheetParser parser(sheet, counts, reporter);
        StyleParseArgs args(kept, 0, kept.length(), nullptr, StyleDeclContext::styleRule, parseWholeSheet);
        parser.parse(args);
        benchmark::DoNotOptimize(sheet.ruleCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_SelectorRules(benchmark::State &state)
{
    std::wstring text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        for (int k = 0; k < 10; ++k)
            text += (k == 0 ? L"div.a" : L" > ul.b") + std::to_wstring(k) + L"#x[title=y]:hover";
        text += L" { }\n";
    }
    parseSheet(state, text);
}
BENCHMARK(BM_SelectorRules)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SelectorList(benchmark::State &state)
{
    std::wstring text;
    while (static_cast<int64_t>(text.size()) < state.range(0))
        text += L"div.a > p[title=x]:hover, ";
    text += L"b { }";
    parseSheet(state, text);
}
BENCHMARK(BM_SelectorList)->Arg(1 << 20)->Arg(2 << 20)->Unit(benchmark::kMillisecond);

void BM_SelectorClasses(benchmark::State &state)
{
    std::wstring text = L"p";
    for (int64_t i = 0; i < state.range(0); ++i)
        text += L".c" + std::to_wstring(i);
    text += L" { }";
    parseSheet(state, text);
}
BENCHMARK(BM_SelectorClasses)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
