// Start tags on pathological pages, with the default configuration and with the same padded to
// at least 40 allowed and 50 excluded containers and 120 attributes per element: deep nesting
// of open elements, many attributes on one tag, many distinct unknown or custom element names
// and many misplaced elements. Each page comes in two sizes: time per item should not grow
// with the size.
#include <string>

#include "PageRun.h"

namespace {

using namespace pagerun;

// N nested div elements, none closed.
std::string nestedOpen(int n)
{
    std::string body;
    body.reserve(static_cast<size_t>(n) * 5 + 8);
    for (int i = 0; i < n; i++)
        body += "<div>";
    return framed(body + "text");
}

// Tags of 1,000 attributes each: 40 global attributes, the rest custom data attributes.
std::string manyAttributes(int tags)
{
    static const char *const globals[] = {"title",
                                          "lang",
                                          "dir",
                                          "hidden",
                                          "tabindex",
                                          "accesskey",
                                          "draggable",
                                          "spellcheck",
                                          "translate",
                                          "role",
                                          "aria-label",
                                          "aria-hidden",
                                          "aria-live",
                                          "aria-busy",
                                          "aria-atomic",
                                          "aria-describedby",
                                          "aria-details",
                                          "aria-disabled",
                                          "aria-expanded",
                                          "aria-haspopup",
                                          "aria-invalid",
                                          "aria-keyshortcuts",
                                          "aria-owns",
                                          "aria-pressed",
                                          "aria-relevant",
                                          "aria-roledescription",
                                          "onclick",
                                          "onblur",
                                          "onfocus",
                                          "onkeydown",
                                          "onkeyup",
                                          "onmouseover",
                                          "onmouseout",
                                          "onchange",
                                          "oninput",
                                          "onscroll",
                                          "inputmode",
                                          "enterkeyhint",
                                          "autocapitalize",
                                          "contenteditable"};
    std::string body;
    for (int t = 0; t < tags; t++) {
        body += "<div";
        for (int a = 0; a < 1000; a++) {
            if (a < 40)
                body += std::string(" ") + globals[a] + "=\"x\"";
            else
                body += " data-v" + std::to_string(a) + "=\"" + std::to_string(t) + "\"";
        }
        body += ">x</div>\n";
    }
    return framed(body);
}

// N elements of distinct unknown names, or of distinct custom element names.
std::string distinctNames(int n, bool custom)
{
    std::string body;
    for (int i = 0; i < n; i++) {
        const std::string name = (custom ? "my-widget-" : "zq") + std::to_string(i);
        body += "<" + name + ">x</" + name + ">\n";
    }
    return framed(body);
}

// N list items and table cells outside their containers, each one misplaced.
std::string misplaced(int n)
{
    std::string body = "<div>\n";
    for (int i = 0; i < n; i++)
        body += i % 2 == 0 ? "<li>x</li>\n" : "<td>x</td>\n";
    return framed(body + "</div>");
}

void runKind(benchmark::State &state, const std::string &page, int items)
{
    setUp();
    const int kind = static_cast<int>(state.range(1));
    state.SetLabel(kindName(kind));
    const int64_t config = loadConfiguration(kind);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    runPage(state, page, config);
    state.counters["us_per_item"] = benchmark::Counter(
        static_cast<double>(items) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ZEQFreeHandle(config, 0);
}

void BM_NestedOpenElements(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    runKind(state, nestedOpen(n), n);
}

void BM_ThousandAttributesPerTag(benchmark::State &state)
{
    const int tags = static_cast<int>(state.range(0));
    runKind(state, manyAttributes(tags), tags * 1000);
}

void BM_DistinctUnknownElements(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    runKind(state, distinctNames(n, false), n);
}

void BM_DistinctCustomElements(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    runKind(state, distinctNames(n, true), n);
}

void BM_MisplacedElements(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    runKind(state, misplaced(n), n);
}

}  // namespace

BENCHMARK(BM_NestedOpenElements)
    ->ArgsProduct({{25000, 100000}, {defaultRules, paddedRules}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ThousandAttributesPerTag)
    ->ArgsProduct({{250, 1000}, {defaultRules, paddedRules}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DistinctUnknownElements)
    ->ArgsProduct({{25000, 100000}, {defaultRules}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DistinctCustomElements)
    ->ArgsProduct({{25000, 100000}, {defaultRules}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_MisplacedElements)
    ->ArgsProduct({{25000, 100000}, {defaultRules, paddedRules}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
