// Attribute matching and reports on pathological pages: tags of 1,000 attributes (known names,
// unknown names, or one name 1,000 times), one-megabyte values of each kind that splits, scans
// or cuts its value, and 100,000 distinct vendor attribute names. With the default
// configuration, and for the tags also with it padded to 120 attributes per element. Each page
// comes in two sizes: time per item should not grow with the size.
#include <string>

#include "PageRun.h"

namespace {

using namespace pagerun;

enum Shape { knownNames, unknownNames, duplicateNames };
const char *const shapeNames[] = {"known and data- names", "unknown names", "one name 1,000 times"};

// Tags of 1,000 attributes each.
std::string thousandAttributes(Shape shape, int tags)
{
    static const char *const known[] = {"title",       "lang",       "dir",       "hidden",     "tabindex",
                                        "draggable",   "spellcheck", "translate", "aria-label", "aria-hidden",
                                        "onclick",     "onblur",     "onfocus",   "onkeydown",  "onkeyup",
                                        "onmouseover", "onmouseout", "onchange",  "oninput",    "onscroll"};
    std::string body;
    for (int t = 0; t < tags; t++) {
        body += "<span";
        for (int a = 0; a < 1000; a++) {
            switch (shape) {
            case knownNames:
                body += a < 20 ? std::string(" ") + known[a] + "=\"x\"" : " data-k" + std::to_string(a) + "=\"v\"";
                break;
            case unknownNames: body += " zq" + std::to_string(a) + "=\"v\""; break;
            case duplicateNames: body += " title=\"x\""; break;
            }
        }
        body += ">x</span>\n";
    }
    return framed(body);
}

void BM_ThousandAttributeTags(benchmark::State &state)
{
    setUp();
    const auto shape = static_cast<Shape>(state.range(0));
    const int tags = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(2));
    state.SetLabel(std::string(shapeNames[shape]) + ", " + kindName(kind));
    const int64_t config = loadConfiguration(kind);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    runPage(state, thousandAttributes(shape, tags), config);
    state.counters["us_per_attribute"] =
        benchmark::Counter(static_cast<double>(tags) * 1000 * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ZEQFreeHandle(config, 0);
}

// One tag whose value of the given kind is n characters long.
struct LongValue {
    const char *label;
    const char *element;    // the tag up to the attribute
    const char *attribute;  // name="
    const char *piece;      // repeated to n characters
    const char *after;      // the rest of the element
};

const LongValue longValues[] = {
    {"class tokens", "<span", " class=\"", "ab ", ">x</span>"},
    {"id", "<span", " id=\"", "a", ">x</span>"},
    {"ID list (headers)", "<table><tr><th id=\"h\">h</th><td", " headers=\"", "h ", ">x</td></tr></table>"},
    {"ID list (aria-labelledby)", "<span id=\"l\">l</span><span", " aria-labelledby=\"", "l ", ">x</span>"},
    {"URL", "<a", " href=\"/", "seg/", "\">x</a>"},
    {"template placeholders", "<img alt=\"a\"", " src=\"", "{ImageRoot}", "\">"},
    {"enumerated value, cut at 140", "<span", " dir=\"", "x", "\">x</span>"},
    {"cut at 140 over pairs", "<span", " dir=\"", "\xF0\x9F\x98\x80", "\">x</span>"},
    {"number", "<img alt=\"a\" src=\"a.png\"", " width=\"", "9", "\">"},
    {"bare ampersands", "<span", " title=\"", "a & ", "\">x</span>"},
    {"unquoted", "<span", " title=", "a", ">x</span>"},
    {"inline style", "<span", " style=\"", "color: red; ", "\">x</span>"},
    {"event handler", "<span", " onclick=\"", "f(1); ", "\">x</span>"},
};

std::string longValuePage(const LongValue &value, size_t n)
{
    std::string repeated;
    const std::string piece = value.piece;
    while (repeated.size() < n)
        repeated += piece;
    return framed(std::string(value.element) + value.attribute + repeated + value.after);
}

void BM_MegabyteValues(benchmark::State &state)
{
    setUp();
    const LongValue &value = longValues[state.range(0)];
    const size_t n = static_cast<size_t>(state.range(1));
    state.SetLabel(value.label);
    const int64_t config = loadConfiguration(defaultRules);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    runPage(state, longValuePage(value, n), config);
    state.counters["ns_per_byte"] = benchmark::Counter(
        static_cast<double>(n) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ZEQFreeHandle(config, 0);
}

// N tags, each with a vendor attribute of its own name.
void BM_DistinctVendorAttributes(benchmark::State &state)
{
    setUp();
    const int n = static_cast<int>(state.range(0));
    std::string body;
    for (int i = 0; i < n; i++)
        body += "<span x-moz-a" + std::to_string(i) + "=\"1\">x</span>\n";
    const int64_t config = loadConfiguration(defaultRules);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    runPage(state, framed(body), config);
    state.counters["us_per_item"] = benchmark::Counter(
        static_cast<double>(n) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ZEQFreeHandle(config, 0);
}

}  // namespace

BENCHMARK(BM_ThousandAttributeTags)
    ->ArgsProduct({{knownNames, unknownNames, duplicateNames}, {250, 1000}, {defaultRules}})
    ->Args({knownNames, 1000, paddedRules})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_MegabyteValues)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {1 << 18, 1 << 20}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DistinctVendorAttributes)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
