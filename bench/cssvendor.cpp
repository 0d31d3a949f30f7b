// Style sheets that lean on the vendor-prefix checks, through qmcheck -C -e (warnings are not
// kept, so no message limit stops the check): N distinct unknown prefixed names, each with its own
// counter, and one rule of N declarations of a form with no effect, whose candidate forms are
// looked up in the rule's names. Doubling N should about double the time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "QmcheckRun.h"

namespace {

enum Shape { distinctNames, noEffectForms };
const char *const shapeNames[] = {"distinct prefixed names", "no-effect forms in one rule"};

std::string sheetOf(Shape shape, int64_t count)
{
    std::string sheet = "a {\n";
    for (int64_t i = 0; i < count; i++)
        sheet +=
            shape == distinctNames ? " -foo" + std::to_string(i) + "-x: 1;\n" : " -moz-print-color-adjust: exact;\n";
    return sheet + "}\n";
}

void BM_CssVendorNames(benchmark::State &state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const std::string label = std::string(shapeNames[shape]) + ", " + std::to_string(state.range(1));
    qmbench::measurePage(state, "qm-bench-vendor-" + std::to_string(getpid()) + ".css", sheetOf(shape, state.range(1)),
                         {"-C", "-e"}, label.c_str());
}

}  // namespace

BENCHMARK(BM_CssVendorNames)
    ->Args({distinctNames, 10000})
    ->Args({distinctNames, 20000})
    ->Args({noEffectForms, 10000})
    ->Args({noEffectForms, 20000})
    ->Unit(benchmark::kMillisecond);
