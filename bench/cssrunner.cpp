// The value runner over real sheets: bootstrap.css and bulma.css of the CSS conformance corpus
// (QM_CSS_CONFORMANCE_CORPUS, else ../shared/corpus/css-conformance beside the checkout) are
// parsed once; each iteration runs every declaration through runCheckFunc with a grammar of one
// keyword ("none"). Most values fail it and take the runner's whole road (the CSS-wide keywords,
// the var() test, the vendor rule, the invalid-value report to a host that keeps nothing); the
// others take the leftover check. The token list is released after each declaration, as the
// declaration check does.
// Counters: "time_per_declaration" (mean), "max_ns_declaration" (the slowest one, timed alone in
// a separate pass) and "accepted" (declarations the runner accepted).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/StrStoreEx.h"
#include "css/syntax/StyleSheetParser.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueReporter.h"
#include "css/values/StyleValueRunner.h"

namespace {

std::string corpusFolder()
{
    if (const char *set = std::getenv("QM_CSS_CONFORMANCE_CORPUS"); set != nullptr && *set != '\0')
        return set;
    return std::string(QM_SOURCE_DIR) + "/../shared/corpus/css-conformance";
}

struct ParsedFile {
    ParsedStyleSheet sheet;
    StyleAtRuleCounts counts;
    bool loaded = false;
};

void load(ParsedFile &file, const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::stringstream bytes;
    bytes << in.rdbuf();
    StrStoreEx text;
    text.setStringA(bytes.str().c_str());
    text.setBaseLoc(LocStore(1, 1));
    file.sheet.makeDeclaration = StyleObject::make;
    const StrStoreEx &source = file.sheet.addSource(std::move(text));
    SilentStyleReporter reporter;
    StyleSheetParser parser(file.sheet, file.counts, reporter);
    StyleParseArgs args(source, 0, source.length(), nullptr, StyleDeclContext::styleRule, parseWholeSheet);
    parser.parse(args);
    file.loaded = file.sheet.declarationCount() > 0;
}

bool oneKeyword(StyleObject &style) { return style.matchKeywordText(L"none"); }

bool runOne(StyleRunnerHost &host, StyleValueReporter &reporter, StyleObject &style)
{
    style.setReporter(&reporter);
    style.clearValid();
    runCheckFunc(host, style, oneKeyword, 0);
    style.releaseTokens();
    return style.isValid();
}

void BM_CssValueRunner(benchmark::State &state, const char *name)
{
    static ParsedFile files[2];
    ParsedFile &file = files[std::string(name) == "bootstrap.css" ? 0 : 1];
    if (!file.loaded)
        load(file, corpusFolder() + "/clean/" + name);
    if (!file.loaded) {
        state.SkipWithError((std::string(name) + " not found in the corpus").c_str());
        return;
    }
    StyleRunnerHost host;
    SilentStyleValueReporter reporter;
    const size_t count = file.sheet.declarationCount();
    size_t accepted = 0;
    for (auto _ : state) {
        accepted = 0;
        for (size_t i = 0; i < count; ++i)
            accepted += runOne(host, reporter, *static_cast<StyleObject *>(file.sheet.declarationAt(i))) ? 1 : 0;
    }
    double slowest = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto start = std::chrono::steady_clock::now();
        runOne(host, reporter, *static_cast<StyleObject *>(file.sheet.declarationAt(i)));
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        slowest = std::max(slowest, ns);
    }
    state.counters["declarations"] = static_cast<double>(count);
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["time_per_declaration"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["max_ns_declaration"] = slowest;
}
BENCHMARK_CAPTURE(BM_CssValueRunner, bootstrap, "bootstrap.css")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssValueRunner, bulma, "bulma.css")->Unit(benchmark::kMillisecond);

}  // namespace
