// The declaration record's token cursor over real sheets: bootstrap.css and bulma.css of the CSS
// conformance corpus (QM_CSS_CONFORMANCE_CORPUS, else ../shared/corpus/css-conformance beside
// the checkout) are parsed once; each iteration then tokenises every declaration's value, walks
// its tokens (a keyword test on each, as a grammar would) and releases the list.
// Counters: "time_per_declaration" (mean), "max_ns_declaration" (the slowest one, timed alone,
// best of five passes), "allocations_per_token" and "tokens_per_declaration".
// BM_CssValueRunner runs every declaration through the value runner with a grammar of one
// keyword ("none"): most values fail it and take the runner's whole road (the CSS-wide keywords,
// the var() test, the vendor rule, the invalid-value report to a host that keeps nothing); the
// others take the leftover check. Counters as above, "allocations_per_declaration" and
// "accepted".
// BM_InvalidValueSentence words the invalid-value text of a "width" value of N tokens (the
// database's missing-or-invalid form, and the sentence with the grammar), after the token queries
// a grammar asks of such a value; time per token should stay flat as N grows to 100k.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>

#include "core/StrStoreEx.h"
#include "css/syntax/StyleSheetParser.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueReporter.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleDatabaseWords.h"
#include "cli/EngineLayers.h"

namespace {

// Every allocation of the process is counted; the walk reads the difference.
size_t allocations = 0;

}  // namespace

// The replacement allocation functions pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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

// Tokenises, walks and releases one declaration; answers the tokens seen.
size_t walk(StyleObject &style)
{
    size_t tokens = 0;
    while (const StyleValueToken *token = style.nextToken()) {
        benchmark::DoNotOptimize(style.isKeyword(*token, L"inherit"));
        ++tokens;
    }
    style.syncTextPos();
    style.releaseTokens();
    return tokens;
}

// The parsed corpus sheet of that name, loaded once; null (and the run skipped) when missing.
ParsedFile *corpusSheet(benchmark::State &state, const char *name)
{
    static ParsedFile files[2];
    ParsedFile &file = files[std::string(name) == "bootstrap.css" ? 0 : 1];
    if (!file.loaded)
        load(file, corpusFolder() + "/clean/" + name);
    if (!file.loaded) {
        state.SkipWithError((std::string(name) + " not found in the corpus").c_str());
        return nullptr;
    }
    return &file;
}

// The slowest declaration: each timed alone, its best of five passes, so that a moment of a busy
// machine does not count.
template <typename Check>
double slowestDeclarationNs(ParsedFile &file, Check check)
{
    const size_t count = file.sheet.declarationCount();
    std::vector<double> best(count, 1e18);
    for (int pass = 0; pass < 5; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            check(*static_cast<StyleObject *>(file.sheet.declarationAt(i)));
            const double ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            best[i] = std::min(best[i], ns);
        }
    }
    double slowest = 0;
    for (const double ns : best)
        slowest = std::max(slowest, ns);
    return slowest;
}

void BM_CssValueWalk(benchmark::State &state, const char *name)
{
    ParsedFile *sheet = corpusSheet(state, name);
    if (sheet == nullptr)
        return;
    ParsedFile &file = *sheet;
    const size_t count = file.sheet.declarationCount();
    size_t tokens = 0;
    size_t allocated = 0;
    for (auto _ : state) {
        tokens = 0;
        const size_t before = allocations;
        for (size_t i = 0; i < count; ++i)
            tokens += walk(*static_cast<StyleObject *>(file.sheet.declarationAt(i)));
        allocated = allocations - before;
    }
    const double slowest = slowestDeclarationNs(file, [](StyleObject &style) { walk(style); });
    state.counters["declarations"] = static_cast<double>(count);
    state.counters["tokens_per_declaration"] = static_cast<double>(tokens) / static_cast<double>(count);
    state.counters["allocations_per_token"] = tokens != 0 ? static_cast<double>(allocated) / tokens : 0;
    state.counters["time_per_declaration"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
    state.counters["max_ns_declaration"] = slowest;
}

BENCHMARK_CAPTURE(BM_CssValueWalk, bootstrap, "bootstrap.css")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssValueWalk, bulma, "bulma.css")->Unit(benchmark::kMillisecond);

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
    ParsedFile *sheet = corpusSheet(state, name);
    if (sheet == nullptr)
        return;
    ParsedFile &file = *sheet;
    StyleRunnerHost host;
    SilentStyleValueReporter reporter;
    const size_t count = file.sheet.declarationCount();
    size_t accepted = 0;
    size_t allocated = 0;
    for (auto _ : state) {
        accepted = 0;
        const size_t before = allocations;
        for (size_t i = 0; i < count; ++i)
            accepted += runOne(host, reporter, *static_cast<StyleObject *>(file.sheet.declarationAt(i))) ? 1 : 0;
        allocated = allocations - before;
    }
    const double slowest =
        slowestDeclarationNs(file, [&](StyleObject &style) { runOne(host, reporter, style); });
    state.counters["declarations"] = static_cast<double>(count);
    state.counters["accepted"] = static_cast<double>(accepted);
    state.counters["allocations_per_declaration"] = static_cast<double>(allocated) / static_cast<double>(count);
    state.counters["time_per_declaration"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["max_ns_declaration"] = slowest;
}
BENCHMARK_CAPTURE(BM_CssValueRunner, bootstrap, "bootstrap.css")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssValueRunner, bulma, "bulma.css")->Unit(benchmark::kMillisecond);

void BM_InvalidValueSentence(benchmark::State &state)
{
    static const bool installed = (installEngineLayers(), true);
    (void)installed;
    const int64_t tokens = state.range(0);
    std::wstring value;
    value.reserve(static_cast<size_t>(tokens) * 4);
    for (int64_t i = 0; i < tokens; ++i)
        value += (i % 3 == 0) ? L"1px " : (i % 3 == 1) ? L"a, " : L"f(x) ";
    StylePropertyStore database;
    SilentStyleValueReporter reporter;
    StrStoreEx text;
    text.setText(value.c_str(), false);
    const wchar_t *const names[] = {L"calc", L"min", nullptr};
    size_t length = 0;
    for (auto _ : state) {
        StyleObject style(&reporter);
        style.setPropertyNameText(L"width");
        style.setValue(text);
        style.setLengthTried();
        benchmark::DoNotOptimize(style.hasFunctionTokenIn(names, nullptr));
        benchmark::DoNotOptimize(style.findKeywordToken(L"auto"));
        benchmark::DoNotOptimize(style.hasDashedFunctionToken());
        benchmark::DoNotOptimize(style.usesVarFunction());
        const uint64_t half = style.tokenCount() / 2;
        benchmark::DoNotOptimize(style.tokenRangesEqual(0, half, half, 2 * half));
        StrStore words;
        getStyleInvalidValueText(database, words, style, StyleWordsOption::missingOrInvalid);
        StrStore sentence;
        style.appendInvalidValueText(sentence, &database, nullptr, StyleObject::withGrammar);
        length = words.length() + sentence.length();
    }
    state.counters["text_length"] = static_cast<double>(length);
    state.counters["time_per_token"] = benchmark::Counter(
        static_cast<double>(tokens), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(tokens);
}
BENCHMARK(BM_InvalidValueSentence)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
