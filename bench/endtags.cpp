// End tags, implied tags and prefixed names on pathological pages with the default
// configuration: nested div elements closed in order, many span elements left open in one
// div, stray end tags, nested prefixed names with and without their namespace declaration,
// and many end tags the omission rules imply (paragraphs, list items, options, table rows and
// cells without their end tags or tbody), nested table cells and list items closed in order,
// whose end checks read the elements' texts, and a paragraph in a bold element on every line,
// all closed by the end of the body, and title elements nested in the body, whose end checks ask
// for an ancestor as each closes. Each page comes in two sizes: time per item should not
// grow with the size. Last, colour names and the contrast check per call.
#include <memory>
#include <string>

#include "AttachedEngine.h"
#include "PageRun.h"
#include "api/FlagValues.h"
#include "api/StructureStore.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

using namespace pagerun;

std::string repeat(const std::string &piece, int n)
{
    std::string out;
    out.reserve(piece.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        out += piece;
    return out;
}

enum Page {
    nestedClosed,
    unclosedSpans,
    strayEnds,
    prefixedDeclared,
    prefixedUndeclared,
    impliedEnds,
    nestedCells,
    nestedItems,
    boldParagraphs,
    nestedTitles,
};

const char *const pageNames[] = {
    "nested div closed in order",  "span left open in one div",     "stray </p>",
    "nested x:e, prefix declared", "nested x:e, prefix undeclared", "implied end tags",
    "nested td closed in order",   "nested li closed in order",     "<p><b>x on every line",
    "nested title left open"};

std::string makePage(Page page, int n)
{
    switch (page) {
    case nestedClosed: return framed(repeat("<div>", n) + "x" + repeat("</div>", n));
    case unclosedSpans: return framed("<div>" + repeat("<span>x", n) + "</div>");
    case strayEnds: return framed("<p>x</p>" + repeat("</p>\n", n));
    case prefixedDeclared:
        return framed("<div xmlns:x=\"urn:example\">" + repeat("<x:e>", n) + "x" + repeat("</x:e>", n) + "</div>");
    case prefixedUndeclared: return framed("<div>" + repeat("<x:e>", n) + "x" + repeat("</x:e>", n) + "</div>");
    case impliedEnds: {
        // A quarter each: paragraphs, list items, options and table rows of two cells.
        const int q = n / 4;
        return framed(repeat("<p>para\n", q) + "<ul>" + repeat("<li>item\n", q) + "</ul><select>" +
                      repeat("<option>o\n", q) + "</select><table>" + repeat("<tr><td>a<td>b\n", q) + "</table>");
    }
    case nestedCells: return framed(repeat("<table><tr><td>x\n", n) + repeat("</td></tr></table>\n", n));
    case nestedItems: return framed(repeat("<ul><li>x\n", n) + repeat("</li></ul>\n", n));
    case boldParagraphs: return framed(repeat("<p><b>x\n", n));
    case nestedTitles: return framed(repeat("<title>", n));
    }
    return {};
}

void BM_EndTagPages(benchmark::State &state)
{
    setUp();
    const auto page = static_cast<Page>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    state.SetLabel(pageNames[page]);
    const int64_t config = loadConfiguration(defaultRules);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    runPage(state, makePage(page, n), config);
    state.counters["us_per_item"] = benchmark::Counter(
        static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ZEQFreeHandle(config, 0);
}

// An engine between runs with accessibility checking on at WCAG 2 AAA and WCAG 1.0 priority 3
// with the CLF checks, so that every family of the contrast check runs.
struct AccessibleEngine : AttachedEngine {
    AccessibleEngine()
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        ZEQSetFlag(configHandle,
                   ValidatorFlag2::clfChecking | ValidatorFlag2::accessibility | ValidatorFlag2::wcag1 |
                       ValidatorFlag2::wcag1Priority2 | ValidatorFlag2::wcag1Priority3,
                   1);
        ZEQSetFlag(configHandle, ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelAA | ValidatorFlag3::wcag2LevelAAA,
                   1);
    }
};

constexpr int kCalls = 100000;

void BM_ColorNameToRgb(benchmark::State &state)
{
    AccessibleEngine run;
    const wchar_t *const names[] = {L"red",        L"LightGoldenRodYellow", L"#fff",        L"#a0b1c2",
                                    L"notacolour", L"rebeccapurple",        L"transparent", L"MediumSpringGreen"};
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kCalls; i++)
            sum += colorNameToRgb(names[i % 8]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls);
}
BENCHMARK(BM_ColorNameToRgb)->Unit(benchmark::kMillisecond);

// Pairs of poor contrast, so that each call composes its warnings; the store refuses repeats
// after its limits, as in a long style sheet.
void BM_CheckColorContrast(benchmark::State &state)
{
    AccessibleEngine run;
    const LocStore place;
    for (auto _ : state) {
        run.result.messages->reset();
        for (int i = 0; i < kCalls; i++) {
            const ColorArgument fg{1, 0x777777 + (i % 16)}, bg{2, 0x888888};
            checkColorContrast(run.engine, fg, bg, &place, 0);
        }
    }
    state.counters["messages"] = static_cast<double>(run.result.messages->count());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls);
}
BENCHMARK(BM_CheckColorContrast)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK(BM_EndTagPages)
    ->ArgsProduct({{nestedClosed, unclosedSpans, strayEnds, prefixedDeclared, prefixedUndeclared, impliedEnds,
                    nestedCells, nestedItems, boldParagraphs, nestedTitles},
                   {25000, 100000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
