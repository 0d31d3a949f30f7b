// The declaration record's token cursor over real sheets: bootstrap.css and bulma.css of the CSS
// conformance corpus (QM_CSS_CONFORMANCE_CORPUS, else ../shared/corpus/css-conformance beside
// the checkout) are parsed once; each iteration then tokenises every declaration's value, walks
// its tokens (a keyword test on each, as a grammar would) and releases the list.
// Counters: "time_per_declaration" (mean), "max_ns_declaration" (the slowest one, timed alone,
// best of five passes), "allocations_per_token" and "tokens_per_declaration".
// BM_CssMathDeclarations runs the declarations of a sheet whose values hold calc() or var()
// through the runner with the <length-percentage> grammar: the math functions are dispatched and
// typed, and the values that are no length take the scan after a failed value. BM_CssMathValues
// does the same with a fixed list of calc()- and var()-heavy values, nested ones among them.
// Counters: "time_per_declaration", "max_ns_declaration" and "declarations".
// BM_CssValueRunner runs every declaration through the value runner with a grammar of one
// keyword ("none"): most values fail it and take the runner's whole road (the CSS-wide keywords,
// the var() test, the vendor rule, the invalid-value report to a host that keeps nothing); the
// others take the leftover check. Counters as above, "allocations_per_declaration" and
// "accepted".
// BM_InvalidValueSentence words the invalid-value text of a "width" value of N tokens (the
// database's missing-or-invalid form, and the sentence with the grammar), after the token queries
// a grammar asks of such a value; time per token should stay flat as N grows to 100k.
// BM_CssValueFunctions runs every declaration through the runner as <declaration-value> after
// two quiet probes, so that each function notation goes through the function dispatcher (and
// var() through its grammar); "max_budget_share" is the largest share of its declaration's budget
// of steps that one declaration took. BM_CssNestedFunctions does the same on made-up values:
// calc() and var() fallbacks nested 60 deep, 10,000 function notations in a row and 10,000 rgb()
// and lab() notations with calc() channels.
// BM_CssLongLists runs an SVG points list and a dash array of 20,000 items through the runner
// ("steps" the value counter's steps).
// BM_GeneratedSheetDeclarations checks a generated sheet of about 5 MB (kGeneratedRows: each
// property with values its grammar takes and values it refuses, nine taken to one refused)
// declaration by declaration through the checker's per-property check, messages kept by an
// engine as in a run. Counters: "time_per_declaration" (mean), "max_ns_declaration" (the slowest
// distinct declaration, best of five) with its text in the label, "declarations". Aim: 2 us per
// declaration on average, none above 50 us. BM_GeneratedSheetQmcheck runs qmcheck --css on the
// same sheet: "peak_bytes", "sheet_bytes" and "peak_per_sheet_byte" (aim: below 15).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "bench/AttachedEngine.h"
#include "bench/QmcheckRun.h"
#include "cli/EngineLayers.h"
#include "core/StrStoreEx.h"
#include "css/syntax/StyleReporter.h"
#include "css/syntax/StyleSheetParser.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleDatabaseWords.h"
#include "css/values/StyleGrammarCorners.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueHelpers.h"
#include "css/values/StyleObjectValueWords.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StylePropertyGrammars.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"
#include "csscheck/StyleChecker.h"

namespace {

// Every allocation of the process is counted; the walk reads the difference.
size_t allocations = 0;

}  // namespace

// The replacement allocation functions pair malloc with free themselves.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(size_t size)
{
    // Counted before malloc runs, so a request that then fails counts too. Array news count as
    // well, because the standard operator new[] forwards to this function. Frees are not counted,
    // so a difference of two readings is the number of requests made in between, not the memory
    // still held.
    ++allocations;
    // malloc(0) may answer null, but operator new must give a real pointer even for size zero, so
    // an empty request asks for one byte.
    if (void *p = std::malloc(size != 0 ? size : 1))
        return p;
    // Callers of operator new never test for null, so a failed request has to leave by exception.
    throw std::bad_alloc();
}
// Replaced together with operator new: its memory comes from malloc, so it has to go back through
// free. Replacing just one of the pair would mix two allocators.
void operator delete(void *p) noexcept
{
    std::free(p);
}
// The sized form, which the compiler may call when it knows the size of the object. free needs no
// size, so the second parameter stays unnamed and both forms do the same.
void operator delete(void *p, size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// The environment variable wins when it is set and not empty; an empty value counts as unset and
// falls back to the folder beside the checkout. QM_SOURCE_DIR is a string literal given by the
// build.
std::string corpusFolder()
{
    if (const char *set = std::getenv("QM_CSS_CONFORMANCE_CORPUS"); set != nullptr && *set != '\0')
        return set;
    return std::string(QM_SOURCE_DIR) + "/../shared/corpus/css-conformance";
}

// One corpus sheet with all that its declarations depend on. The sheet keeps the source text and
// the declaration records, so a StyleObject pointer taken from it may be used only as long as this
// struct lives.
struct ParsedFile {
    ParsedStyleSheet sheet;
    StyleAtRuleCounts counts;
    // True only after a parse that gave at least one declaration. The benchmarks divide by the
    // declaration count without testing it and rely on this.
    bool loaded = false;
};

// Reads and parses one sheet into file. It reports no error itself: when the file cannot be opened
// or holds no declaration, loaded stays false and corpusSheet() turns that into a skipped run.
void load(ParsedFile &file, const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    std::stringstream bytes;
    bytes << in.rdbuf();
    StrStoreEx text;
    // Only a pointer is handed over, so the text ends at the first zero byte of the file, should
    // it hold one.
    text.setStringA(bytes.str().c_str());
    text.setBaseLoc(LocStore(1, 1));
    // Has to be set before the parse: this factory makes each declaration record a StyleObject.
    // The static_cast<StyleObject *> on declarationAt() in the benchmarks below is valid only
    // because of it.
    file.sheet.makeDeclaration = StyleObject::make;
    // The text is moved into the sheet, so from here on the parser must read the kept source and
    // not the emptied local variable.
    const StrStoreEx &source = file.sheet.addSource(std::move(text));
    SilentStyleReporter reporter;
    StyleSheetParser parser(file.sheet, file.counts, reporter);
    StyleParseArgs args(source, 0, source.length(), nullptr, StyleDeclContext::styleRule, parseWholeSheet);
    parser.parse(args);
    // A file that opens but yields no declaration counts as not loaded, which keeps the
    // per-declaration divisions away from zero.
    file.loaded = file.sheet.declarationCount() > 0;
}

// Tokenises, walks and releases one declaration; answers the tokens seen.
size_t walk(StyleObject &style)
{
    // The null token at the end of the value stops the loop, so the count covers the tokens handed
    // out and not the end itself.
    size_t tokens = 0;
    while (const StyleValueToken *token = style.nextToken()) {
        // The result of the keyword test is used for nothing else; DoNotOptimize keeps the
        // compiler from dropping the test and with it part of the work to be measured.
        benchmark::DoNotOptimize(style.isKeyword(*token, L"inherit"));
        ++tokens;
    }
    style.syncTextPos();
    // The token list is given back after each walk, so that the next pass over the same
    // declaration tokenises its value again. Otherwise later iterations would walk a ready list,
    // and the allocations per token would fall towards zero.
    style.releaseTokens();
    return tokens;
}

// The parsed corpus sheet of that name, loaded once; null (and the run skipped) when missing.
ParsedFile *corpusSheet(benchmark::State &state, const char *name)
{
    // Static, because the library calls a benchmark function several times while it looks for an
    // iteration count, and because several benchmarks share the sheets. A sheet that loaded is not
    // parsed again, and its records live until the process ends.
    static ParsedFile files[2];
    // Slot 0 is for bootstrap.css and slot 1 for any other name. A third sheet would need a slot
    // of its own: with bulma.css already loaded in slot 1, it would be answered with bulma's
    // declarations.
    ParsedFile &file = files[std::string(name) == "bootstrap.css" ? 0 : 1];
    if (!file.loaded)
        load(file, corpusFolder() + "/clean/" + name);
    if (!file.loaded) {
        // The library wants the benchmark function to return after this call, so the callers test
        // for null and leave before their timed loop.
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
    // The start value of 1e18 ns is about thirty years, so the first pass replaces it for every
    // declaration.
    std::vector<double> best(count, 1e18);
    // The passes are the outer loop, so the five timings of one declaration lie a whole sheet
    // apart. A short disturbance then spoils one of them, and the minimum drops it; five timings
    // in a row could all fall within the same disturbance.
    for (int pass = 0; pass < 5; ++pass) {
        for (size_t i = 0; i < count; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // The check runs five times on the same record, so it must leave the declaration ready
            // for another run, as walk(), runOne() and runFunctions() do by releasing what they
            // built.
            check(*static_cast<StyleObject *>(file.sheet.declarationAt(i)));
            const double ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            best[i] = std::min(best[i], ns);
        }
    }
    // The answer is the largest of the minima, not the largest timing. With 900, 400 and 450 ns
    // for one declaration and 600, 700 and 650 ns for another, the minima are 400 and 600, and the
    // answer is 600.
    double slowest = 0;
    for (const double ns : best)
        slowest = std::max(slowest, ns);
    return slowest;
}

// Measures the cursor alone, with no grammar and no runner. The sheet was parsed before the loop,
// so parsing is in neither the time nor the allocation count.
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
        // Reset in each iteration, so that the counters describe one pass over the sheet however
        // many iterations the library chose.
        tokens = 0;
        // The allocation counter covers the whole process and keeps growing, so only the
        // difference across the walk is used.
        const size_t before = allocations;
        for (size_t i = 0; i < count; ++i)
            tokens += walk(*static_cast<StyleObject *>(file.sheet.declarationAt(i)));
        allocated = allocations - before;
    }
    // Runs after the timed loop, so the clock readings and the extra five passes do not enter the
    // reported time.
    const double slowest = slowestDeclarationNs(file, [](StyleObject &style) { walk(style); });
    state.counters["declarations"] = static_cast<double>(count);
    state.counters["tokens_per_declaration"] = static_cast<double>(tokens) / static_cast<double>(count);
    // A sheet whose values give no token would divide by zero, so it reports 0.
    state.counters["allocations_per_token"] = tokens != 0 ? static_cast<double>(allocated) / tokens : 0;
    // The library multiplies the count by the iterations, divides by the elapsed time and inverts
    // the result, which gives seconds per declaration. With 4,000 declarations and 2 ms per
    // iteration that is 2,000,000 per second, inverted 0.5 microseconds. max_ns_declaration below
    // is a plain number of nanoseconds, so the two differ in unit.
    state.counters["time_per_declaration"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["max_ns_declaration"] = slowest;
}

BENCHMARK_CAPTURE(BM_CssValueWalk, bootstrap, "bootstrap.css")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssValueWalk, bulma, "bulma.css")->Unit(benchmark::kMillisecond);

// The cheapest grammar there is, one keyword comparison, so that the time measured by
// BM_CssValueRunner is that of the runner and not of a grammar.
bool oneKeyword(StyleObject &style)
{
    return matchKeywordText(style, L"none");
}

// Runs one declaration through the runner and answers whether it was accepted. The record is used
// again in the next iteration, so the validity mark is cleared before the run and the token list
// released after it; the mark is read last and does not depend on the list.
bool runOne(StyleRunnerHost &host, StyleReporter &reporter, StyleObject &style)
{
    // The records of the shared sheets outlive the reporter of any one benchmark, and also the
    // local one that load() parsed with, so each run sets its own reporter before anything can be
    // reported.
    style.setReporter(&reporter);
    clearValid(style);
    runCheckFunc(host, style, oneKeyword, 0);
    style.releaseTokens();
    return isValid(style);
}

void BM_CssValueRunner(benchmark::State &state, const char *name)
{
    ParsedFile *sheet = corpusSheet(state, name);
    if (sheet == nullptr)
        return;
    ParsedFile &file = *sheet;
    // One host and one reporter serve all declarations, so their construction is not part of the
    // time per declaration.
    StyleRunnerHost host;
    SilentStyleReporter reporter;
    const size_t count = file.sheet.declarationCount();
    size_t accepted = 0;
    size_t allocated = 0;
    for (auto _ : state) {
        // Both figures are taken anew in each iteration; accepted would otherwise grow with the
        // number of iterations.
        accepted = 0;
        const size_t before = allocations;
        for (size_t i = 0; i < count; ++i)
            accepted += runOne(host, reporter, *static_cast<StyleObject *>(file.sheet.declarationAt(i))) ? 1 : 0;
        allocated = allocations - before;
    }
    // Uses the same host and reporter as the timed loop, so that the slowest declaration is found
    // under the same conditions as the mean.
    const double slowest = slowestDeclarationNs(file, [&](StyleObject &style) { runOne(host, reporter, style); });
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
    // A function-local static runs its initialiser once per process, while this function is
    // entered anew for every size and every trial run. The comma expression turns the install call
    // into a value that can initialise the variable.
    static const bool installed = (installEngineLayers(), true);
    (void)installed;
    const int64_t tokens = state.range(0);
    std::wstring value;
    // The three pieces are 4, 3 and 5 characters long, 12 for every three, so four characters per
    // piece is enough and the string need not grow while it is filled.
    value.reserve(static_cast<size_t>(tokens) * 4);
    // Cycles through a dimension, an identifier with a comma and a function notation, so that the
    // queries below meet each kind. The size argument counts these pieces, and time_per_token
    // divides by the same number, not by tokenCount().
    for (int64_t i = 0; i < tokens; ++i)
        value += (i % 3 == 0) ? L"1px " : (i % 3 == 1) ? L"a, " : L"f(x) ";
    StylePropertyStore database;
    SilentStyleReporter reporter;
    StrStoreEx text;
    text.setText(value.c_str(), false);
    // The null pointer ends the list; the array is passed without a length.
    const wchar_t *const names[] = {L"calc", L"min", nullptr};
    size_t length = 0;
    for (auto _ : state) {
        // A fresh record for each iteration, so that the first query has to tokenise the value
        // again. Its construction is therefore part of the measured time.
        StyleObject style(&reporter);
        style.setPropertyNameText(L"width");
        style.setValue(text);
        // No grammar runs in this benchmark, so the mark is set by hand before the wording
        // functions are called.
        setLengthTried(style);
        benchmark::DoNotOptimize(hasFunctionTokenIn(style, names, nullptr));
        benchmark::DoNotOptimize(style.findKeywordToken(L"auto"));
        benchmark::DoNotOptimize(hasDashedFunctionToken(style));
        benchmark::DoNotOptimize(style.usesVarFunction());
        // Rounded down, so that the second range cannot pass the last token. With 7 tokens half is
        // 3, the ranges are 0 to 3 and 3 to 6, and the last token is left out of the comparison.
        const uint64_t half = style.tokenCount() / 2;
        benchmark::DoNotOptimize(tokenRangesEqual(style, 0, half, half, 2 * half));
        // First the wording that takes the database and an option, then the sentence with the
        // grammar. Each writes to a string of its own that starts empty in every iteration, so
        // neither text grows from one iteration to the next.
        StrStore words;
        getStyleInvalidValueText(database, words, style, StyleWordsOption::missingOrInvalid);
        StrStore sentence;
        appendInvalidValueText(style, sentence, &database, nullptr, StyleObject::withGrammar);
        // Uses both texts, and as a counter it shows whether the wording grows with the value,
        // which helps to explain a time per token that does not stay flat.
        length = words.length() + sentence.length();
    }
    state.counters["text_length"] = static_cast<double>(length);
    state.counters["time_per_token"] = benchmark::Counter(
        static_cast<double>(tokens), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(tokens);
}
// The sizes are 100, 1,000, 10,000 and 100,000. Complexity() without an argument lets the library
// choose the curve that fits best, from the sizes given to SetComplexityN().
BENCHMARK(BM_InvalidValueSentence)
    ->RangeMultiplier(10)
    ->Range(100, 100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();
// The same steps as runOne() with a real grammar: clear the mark, run, release the tokens, then
// read the mark.
bool runLengthPercentage(StyleRunnerHost &host, StyleReporter &reporter, StyleObject &style)
{
    style.setReporter(&reporter);
    clearValid(style);
    runCheckFunc(host, style, matchLengthPercentage, 0);
    style.releaseTokens();
    return isValid(style);
}

// A plain search of the value text that costs no tokenising. It is case-sensitive and looks at no
// token boundary: "CALC(1px)" is not chosen, while "-webkit-calc(1px)" is, because it contains
// "calc(". That is enough for choosing a workload, but not for deciding what a value means.
bool usesMath(StyleObject &style)
{
    const std::wstring_view text = style.getValueText();
    return text.find(L"calc(") != std::wstring_view::npos || text.find(L"var(") != std::wstring_view::npos;
}

void BM_CssMathDeclarations(benchmark::State &state, const char *name)
{
    ParsedFile *sheet = corpusSheet(state, name);
    if (sheet == nullptr)
        return;
    ParsedFile &file = *sheet;
    StyleRunnerHost host;
    SilentStyleReporter reporter;
    // Borrowed pointers into the static sheet, which owns the records and outlives this vector.
    // The choice is made before the timed loop, so the text search is not measured.
    std::vector<StyleObject *> chosen;
    for (size_t i = 0; i < file.sheet.declarationCount(); ++i) {
        auto *style = static_cast<StyleObject *>(file.sheet.declarationAt(i));
        if (usesMath(*style))
            chosen.push_back(style);
    }
    for (auto _ : state)
        for (StyleObject *style : chosen)
            benchmark::DoNotOptimize(runLengthPercentage(host, reporter, *style));
    double slowest = 0;
    for (StyleObject *style : chosen) {
        // Here the five timings of one declaration follow each other directly, unlike in
        // slowestDeclarationNs(), which walks the whole sheet and not a chosen part of it.
        double best = 1e18;
        for (int pass = 0; pass < 5; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            runLengthPercentage(host, reporter, *style);
            best = std::min(best,
                            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
        slowest = std::max(slowest, best);
    }
    state.counters["declarations"] = static_cast<double>(chosen.size());
    state.counters["time_per_declaration"] =
        benchmark::Counter(static_cast<double>(chosen.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["max_ns_declaration"] = slowest;
}
BENCHMARK_CAPTURE(BM_CssMathDeclarations, bootstrap, "bootstrap.css")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssMathDeclarations, bulma, "bulma.css")->Unit(benchmark::kMillisecond);

void BM_CssMathValues(benchmark::State &state)
{
    // The last two values are well-formed calc() that cannot be a <length-percentage>: one adds a
    // length to a time, the other is a time. They exercise the road of a failed value; the others
    // hold nested parentheses, nested calc() and var() with and without a fallback.
    static const wchar_t *const values[] = {
        L"calc(100% - 2 * var(--gap))",
        L"calc(var(--bulma-block-spacing) * 2)",
        L"calc(1px + 2px * 3 - (4em / 2))",
        L"var(--bulma-control-height, calc(2.5em + 2px))",
        L"calc(calc(calc(1px + 2px) * 2) + 3px)",
        L"calc((((1px + 2px) * 2) - 3px) / 4)",
        L"calc(1px + 2s)",
        L"calc(1s)",
    };
    // Held by pointer, so that each record keeps its address while the vector grows.
    std::vector<std::unique_ptr<StyleObject>> records;
    for (const wchar_t *value : values) {
        // Made without a reporter; runLengthPercentage() sets one before the runner starts.
        auto style = std::make_unique<StyleObject>();
        StrStoreEx text;
        text.setText(value, false);
        text.setBaseLoc(LocStore(1, 1));
        style->setPropertyNameText(L"width");
        style->setValue(text);
        records.push_back(std::move(style));
    }
    StyleRunnerHost host;
    SilentStyleReporter reporter;
    for (auto _ : state)
        for (auto &style : records)
            benchmark::DoNotOptimize(runLengthPercentage(host, reporter, *style));
    state.counters["time_per_declaration"] =
        benchmark::Counter(static_cast<double>(records.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CssMathValues);

// A grammar that does its work three times: two probes whose results are ignored, then the match
// that counts. This is how a grammar with alternatives behaves, and it shows what repeated
// dispatching of the same functions costs.
bool probedDeclarationValue(StyleObject &style)
{
    for (int i = 0; i < 2; ++i) {
        // The guard lives for one pass of the loop, so the final match after the loop runs without
        // it and may report.
        const StyleObjectQuietGuard quiet(style);
        // Each attempt has to begin at the same token. Without the saved position the second probe
        // would start where the first one stopped and find little or nothing left to match.
        const uint64_t saved = style.getPos();
        matchDeclarationValue(style, 0);
        style.restorePos(saved);
    }
    // accept() is reached only when the match succeeded, since && stops at the first false.
    return matchDeclarationValue(style, 0) && style.accept();
}

// One declaration through the runner; answers the share of its budget of steps it took.
double runFunctions(StyleRunnerHost &host, StyleReporter &reporter, StyleObject &style)
{
    // Same preparation as in runOne(): the mark of an earlier run is cleared and the reporter
    // replaced before the runner starts.
    style.setReporter(&reporter);
    clearValid(style);
    runCheckFunc(host, style, probedDeclarationValue, 0);
    style.releaseCheckState();
    // The reporter holds the step counter, so it has to be read before the next declaration runs
    // with the same reporter.
    const StyleValueDepth &depth = reporter.valueDepth();
    // Both numbers are converted before dividing; an integer division would give 0 for every share
    // below one. For example, 300 steps of a budget of 60,000 give 0.005.
    return static_cast<double>(depth.stepsTaken()) / static_cast<double>(depth.stepBudget());
}

void BM_CssValueFunctions(benchmark::State &state, const char *name)
{
    ParsedFile *sheet = corpusSheet(state, name);
    if (sheet == nullptr)
        return;
    ParsedFile &file = *sheet;
    StyleRunnerHost host;
    SilentStyleReporter reporter;
    const size_t count = file.sheet.declarationCount();
    // Holds the largest share of one pass over the sheet, not a sum: the budget applies to a
    // single declaration, so the worst one shows how near the sheet comes to the limit.
    double share = 0;
    for (auto _ : state) {
        share = 0;
        for (size_t i = 0; i < count; ++i)
            share =
                std::max(share, runFunctions(host, reporter, *static_cast<StyleObject *>(file.sheet.declarationAt(i))));
    }
    const double slowest = slowestDeclarationNs(file, [&](StyleObject &style) { runFunctions(host, reporter, style); });
    state.counters["declarations"] = static_cast<double>(count);
    state.counters["max_budget_share"] = share;
    state.counters["time_per_declaration"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["max_ns_declaration"] = slowest;
}
BENCHMARK_CAPTURE(BM_CssValueFunctions, bootstrap, "bootstrap.css")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssValueFunctions, bulma, "bulma.css")->Unit(benchmark::kMillisecond);

// Writes the opening text levels times, then one length, then as many closing parentheses. For
// "calc(1px + " and 2 levels the result is "calc(1px + calc(1px + 1px))". The opening text must
// leave exactly one parenthesis open, or the value is not balanced.
std::wstring nestedValue(const wchar_t *open, size_t levels)
{
    std::wstring text;
    for (size_t i = 0; i < levels; ++i)
        text += open;
    text += L"1px";
    text.append(levels, L')');
    return text;
}

// count is the number of calc() pieces. Each holds a var() as well, so 10,000 pieces carry 20,000
// function notations, none nested deeper than two levels.
std::wstring manyFunctions(size_t count)
{
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += L"calc(1px + var(--a, 2px)) ";
    return text;
}

// rgb() and lab() with calc() channels, count functions in all: the colour reader tokenises each
// math channel alone, so the time per function stays flat.
std::wstring manyColourFunctions(size_t count)
{
    std::wstring text;
    // Steps by two because each piece adds one rgb() and one lab(): a count of 10,000 gives 5,000
    // pieces. An odd count is rounded up, so 3 gives two pieces and four colour functions. The
    // calc() channels inside are not counted.
    for (size_t i = 0; i < count; i += 2)
        text += L"rgb(calc(1 + 2) 0 calc(3)) lab(calc(50%) 0 0) ";
    return text;
}

// Runs one made-up value as a single declaration. The value is an argument, so it is built before
// the timed loop starts. One record serves all iterations, since runFunctions() releases its check
// state at the end.
void BM_CssNestedFunctions(benchmark::State &state, const std::wstring &value)
{
    StyleRunnerHost host;
    SilentStyleReporter reporter;
    StrStoreEx text;
    text.setText(value.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    StyleObject style(&reporter);
    // The grammar is the one runFunctions() passes, not one looked up from this name, so colours,
    // image-set() and palette-mix() can all be run under "width".
    style.setPropertyNameText(L"width");
    style.setValue(text);
    double share = 0;
    for (auto _ : state)
        share = runFunctions(host, reporter, style);
    state.counters["budget_share"] = share;
    // The steps of the last iteration. The value is the same each time, so this one reading stands
    // for the run.
    state.counters["steps"] = static_cast<double>(reporter.valueDepth().stepsTaken());
}
// Sixty levels make a short text, 723 characters for calc60, so its time shows the cost of depth,
// while the 10,000-function values below show the cost of length at little depth.
BENCHMARK_CAPTURE(BM_CssNestedFunctions, calc60, nestedValue(L"calc(1px + ", 60))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CssNestedFunctions, var60, nestedValue(L"var(--a, ", 60))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CssNestedFunctions, functions10000, manyFunctions(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssNestedFunctions, colours10000, manyColourFunctions(10000))->Unit(benchmark::kMillisecond);

// One image-set() of count options with distinct resolutions: the repeat check is a hash set,
// so the time per option stays flat.
std::wstring manyImageSetOptions(size_t count)
{
    // For a count of 2 the text is image-set("a.png" 1x, "a.png" 2x). The number is i + 1, so the
    // resolutions start at 1x and none is zero; the separator goes before every option but the
    // first.
    std::wstring text = L"image-set(";
    for (size_t i = 0; i < count; ++i)
        text += (i > 0 ? L", \"a.png\" " : L"\"a.png\" ") + std::to_wstring(i + 1) + L"x";
    return text + L")";
}
BENCHMARK_CAPTURE(BM_CssNestedFunctions, imageSet10000, manyImageSetOptions(10000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssNestedFunctions, paletteMix60, nestedValue(L"palette-mix(in srgb, light, ", 60))
    ->Unit(benchmark::kMicrosecond);

// ---- The generated sheet ----

// A property with values its grammar takes and values it refuses. Grammar work adds its
// properties here, so that the sheet covers what is checked.
struct GeneratedRow {
    // Joined to a value as "property: value"; generatedDeclaration() splits the text again at the
    // first colon, so the name must not contain one.
    const wchar_t *property;
    std::vector<const wchar_t *> valid;
    // These make the checker word its messages, the dearer road. One rule in ten of the generated
    // sheet takes its value from here.
    std::vector<const wchar_t *> invalid;
};

// generatedSheet() flattens the rows into one pool of valid and one of refused declarations, so a
// property may have several rows, as opacity, transform, content and clip-path do, without any
// merging. Neither pool may be empty as a whole, since both are indexed modulo their size. A new
// row changes the mix of the sheet, so timings from before and after it do not compare directly.
const GeneratedRow kGeneratedRows[] = {
    {L"width",
     {L"10px", L"50%", L"auto", L"calc(100% - 2em)", L"var(--w, 3px)", L"min-content"},
     {L"10 px", L"5 lvmax"}},
    {L"max-width", {L"none", L"40em", L"fit-content", L"calc(50vw + 1rem)"}, {L"auto", L"-3px"}},
    {L"margin-left", {L"0", L"1.5em", L"auto", L"-4px", L"env(safe-area-inset-left, 0px)"}, {L"10 px", L"red"}},
    {L"color",
     {L"#336699", L"red", L"rgb(10 20 30 / 50%)", L"hsl(120deg 50% 50%)", L"currentcolor"},
     {L"#33669", L"rgb(1, 2)"}},
    {L"opacity", {L"0.5", L"1", L"40%"}, {L"bold"}},
    {L"z-index", {L"1", L"-10", L"auto"}, {L"1.5"}},
    {L"align-items", {L"center", L"flex-start", L"baseline", L"safe end", L"last baseline"}, {L"left", L"middle"}},
    {L"align-self", {L"auto", L"stretch", L"first baseline", L"unsafe center"}, {L"right"}},
    {L"align-content", {L"space-between", L"space-evenly", L"normal"}, {L"baseline first"}},
    {L"accent-color", {L"auto", L"#fff", L"blue"}, {L"fff"}},
    {L"font-size", {L"12px", L"1.2em", L"larger", L"clamp(1rem, 2vw, 3rem)"}, {L"12 px"}},
    {L"padding-top", {L"0", L"3px", L"5%"}, {L"-3px"}},
    {L"transition-duration", {L"1s", L"200ms", L"0s"}, {L"5"}},
    {L"anchor-name", {L"none", L"--a", L"--a, --b"}, {L"a"}},
    {L"appearance", {L"auto", L"none", L"textfield", L"menulist-button"}, {L"foo"}},
    {L"aspect-ratio", {L"16 / 9", L"auto 4/3", L"1"}, {L"wide"}},
    {L"caption-side", {L"top", L"bottom"}, {L"middle"}},
    {L"clear", {L"both", L"left", L"none"}, {L"all"}},
    {L"clip-path", {L"none", L"url(#c)", L"circle(5px) border-box"}, {L"square(1px)"}},
    {L"box-sizing", {L"border-box", L"content-box"}, {L"margin-box"}},
    {L"corner-shape", {L"round", L"scoop bevel", L"superellipse(2) notch"}, {L"oval"}},
    {L"transition",
     {L"opacity 1s ease-in 2s", L"none", L"all 0.3s, transform 1s linear"},
     {L"none, opacity 1s", L"opacity 5"}},
    {L"transition-property", {L"all", L"opacity, transform"}, {L"none, opacity"}},
    {L"top", {L"auto", L"10px", L"-5%"}, {L"10px 20px"}},
    {L"inset", {L"0", L"1px auto 3px 4%"}, {L"none"}},
    {L"inset-area", {L"left top", L"span-all start", L"block-start"}, {L"middle"}},
    {L"margin", {L"0 auto", L"1px 2px 3px 4px", L"-5%"}, {L"1px 2px 3px 4px 5px"}},
    {L"margin-top", {L"1em", L"anchor-size(width)"}, {L"none"}},
    {L"margin-trim", {L"block inline", L"block-end inline-start"}, {L"none block"}},
    {L"min-width", {L"0", L"auto", L"min-content", L"-webkit-fit-content"}, {L"none"}},
    {L"max-inline-size", {L"none", L"fit-content(20em)", L"50%"}, {L"auto"}},
    {L"touch-action", {L"auto", L"pan-x pinch-zoom", L"manipulation"}, {L"pan-x pan-x"}},
    {L"timeline-scope", {L"none", L"--a, --b"}, {L"a"}},
    {L"unicode-bidi", {L"isolate", L"bidi-override"}, {L"left"}},
    {L"user-select", {L"none", L"text"}, {L"element"}},
    {L"marker-start", {L"url(#m)", L"none"}, {L"red"}},
    {L"letter-spacing", {L"normal", L"0.1em", L"-1px"}, {L"10%"}},
    {L"line-height", {L"1.5", L"normal", L"20px", L"120%"}, {L"bold", L"-1px"}},
    {L"text-decoration", {L"underline", L"underline wavy red", L"none", L"line-through 2px"}, {L"underline underline"}},
    {L"text-decoration-line", {L"underline overline", L"blink"}, {L"dotted"}},
    {L"text-emphasis", {L"filled sesame red", L"'x'"}, {L"star"}},
    {L"text-underline-position", {L"under left", L"from-font"}, {L"above"}},
    {L"text-align", {L"center", L"start", L"-webkit-center", L"match-parent"}, {L"centre"}},
    {L"text-indent", {L"2em", L"5% hanging each-line"}, {L"hanging"}},
    {L"text-overflow", {L"ellipsis", L"clip \"...\""}, {L"ellipsis ellipsis ellipsis"}},
    {L"text-shadow", {L"1px 1px 2px black", L"red 0 0 4px, 1px 1px 0 blue", L"none"}, {L"red"}},
    {L"text-transform", {L"uppercase", L"capitalize full-width"}, {L"upper"}},
    {L"text-wrap", {L"nowrap", L"wrap balance"}, {L"pretty pretty"}},
    {L"white-space", {L"nowrap", L"pre-wrap"}, {L"pre wrap"}},
    {L"word-break", {L"break-all", L"keep-all"}, {L"break"}},
    {L"word-spacing", {L"normal", L"0.2em"}, {L"wide"}},
    {L"writing-mode", {L"vertical-rl", L"horizontal-tb"}, {L"vertical"}},
    {L"zoom", {L"1.5", L"150%"}, {L"big"}},
    {L"voice-volume", {L"loud", L"50"}, {L"150%x"}},
    {L"font", {L"12px/1.5 'Open Sans', Arial, sans-serif", L"italic bold 1em serif", L"menu"}, {L"bold serif"}},
    {L"font-family", {L"\"Helvetica Neue\", Helvetica, Arial, sans-serif", L"monospace"}, {L"bold"}},
    {L"font-weight", {L"700", L"bold", L"normal"}, {L"heavy"}},
    {L"font-feature-settings", {L"'liga' 0, 'ss01'", L"normal"}, {L"1234"}},
    {L"font-variant", {L"small-caps oldstyle-nums", L"normal"}, {L"bogus"}},
    {L"background",
     {L"url('a.png') no-repeat red", L"url('a') right 10px top / cover fixed, none", L"padding-box content-box"},
     {L"red, url('a')", L"url('a') cover"}},
    {L"background-position", {L"right 10px top", L"left 10px top 5px, 50% top"}, {L"top top"}},
    {L"border", {L"1px solid red", L"thin dotted"}, {L"solid 1px solid"}},
    {L"border-radius", {L"10px 5% / 20px"}, {L"10px /"}},
    {L"border-image", {L"url('a.png') 30 / 1 / 2 round"}, {L"url('a.png') 30 / 1 / x"}},
    {L"columns", {L"3 12em", L"auto auto"}, {L"3 4"}},
    {L"container", {L"sidebar / size"}, {L"sidebar /"}},
    {L"animation", {L"1s ease-in 2s infinite slide", L"spin 3s, fade 1s linear"}, {L"5px"}},
    {L"display", {L"block", L"inline flex", L"list-item", L"-webkit-box"}, {L"centered"}},
    {L"content", {L"\"\"", L"counter(c) \". \"", L"url('a.png') / \"alt\""}, {L"12px"}},
    {L"flex", {L"1 0 auto", L"none", L"2"}, {L"wide"}},
    {L"cursor", {L"pointer", L"url('a.cur') 4 8, auto"}, {L"fingers"}},
    {L"grid-template-columns",
     {L"[full-start] minmax(1em, 1fr) [main-start] repeat(2, [a] 10px) fit-content(40%) [main-end full-end]",
      L"repeat(auto-fill, minmax(100px, 1fr))", L"subgrid [a] [b]",
      L"[a] 10px [b] 1fr [c] minmax(10px, 1fr) [d] 2fr [e] 5% [f] auto [g] 10px [h] 1fr [i] minmax(10px, 1fr) "
      L"[j] 2fr [k] 5% [l] auto [m] 10px [n] 1fr [o] minmax(10px, 1fr) [p] 2fr [q] 5% [r] auto [s] 10px [t] 1fr "
      L"[u] minmax(10px, 1fr) [v] 2fr [w] 5% [x] auto [y] repeat(3, [z] 1fr 10px) [end]"},
     {L"[a, b] 1fr", L"repeat(auto-fill, 100px) 1fr"}},
    {L"grid-template", {L"[top] \"a a\" 10px [bottom] \"b b\" / 1fr 2fr", L"100px / 1fr 1fr"}, {L"\"a\" / red"}},
    {L"grid-area", {L"1 / span 2 / 3 / auto", L"header"}, {L"span"}},
    {L"grid", {L"auto-flow dense 100px / 1fr 1fr", L"repeat(3, 1fr) / auto-flow 50px"}, {L"dense / 1fr"}},
    {L"grid-auto-rows", {L"min-content minmax(10px, auto) 1fr"}, {L"red"}},
    {L"justify-content", {L"space-between", L"safe center"}, {L"baseline"}},
    {L"justify-items", {L"legacy left", L"unsafe end"}, {L"unsafe"}},
    {L"place-content", {L"center start", L"baseline"}, {L"left"}},
    {L"padding", {L"1px 2px 3px 4px"}, {L"1px 2px 3px 4px 5px"}},
    {L"gap", {L"1em 2%", L"normal"}, {L"-1px"}},
    {L"paint-order", {L"stroke fill"}, {L"fill fill"}},
    {L"scroll-snap-type", {L"x mandatory", L"block", L"none"}, {L"mandatory x"}},
    {L"scroll-padding", {L"auto 10%", L"1px 2px 3px 4px"}, {L"red"}},
    {L"scroll-margin", {L"1px 2px", L"0"}, {L"10%"}},
    {L"scroll-timeline", {L"--a x, --b", L"none"}, {L"block"}},
    {L"scrollbar-color", {L"#777 #888", L"auto", L"red blue"}, {L"red"}},
    {L"scrollbar-gutter", {L"stable both-edges", L"auto"}, {L"both-edges"}},
    {L"scrollbar-width", {L"thin", L"auto"}, {L"10px"}},
    {L"view-timeline", {L"--a block, --b 10px auto", L"--t"}, {L"block"}},
    {L"view-timeline-inset", {L"auto 10%, 5px"}, {L"red"}},
    {L"view-transition-name", {L"none", L"hero"}, {L"a b"}},
    {L"will-change", {L"transform, opacity", L"auto", L"scroll-position"}, {L"auto, transform"}},
    {L"height", {L"100%", L"auto", L"fit-content(10px)", L"stretch"}, {L"-10px", L"tall"}},
    {L"block-size", {L"10em", L"max-content"}, {L"none"}},
    {L"font-variant-ligatures", {L"common-ligatures no-contextual", L"none"}, {L"ligatures"}},
    {L"font-variant-numeric", {L"ordinal slashed-zero lining-nums"}, {L"lining"}},
    {L"hanging-punctuation", {L"first force-end last"}, {L"force-end allow-end"}},
    {L"hyphenate-limit-chars", {L"auto 2 3", L"6"}, {L"-1"}},
    {L"math-depth", {L"auto-add", L"add(2)", L"-2"}, {L"deep"}},
    {L"quotes", {L"'\u201C' '\u201D' '\u2018' '\u2019'", L"none", L"auto"}, {L"'<'"}},
    {L"resize", {L"both", L"vertical"}, {L"diagonal"}},
    {L"rotate", {L"45deg", L"x 90deg", L"45deg 0 0 1"}, {L"x"}},
    {L"scale", {L"1.5", L"150% 50%", L"1 2 3"}, {L"big"}},
    {L"ruby-position", {L"alternate over", L"inter-character"}, {L"before"}},
    {L"ruby-align", {L"space-around", L"center"}, {L"middle"}},
    {L"filter", {L"blur(2px) drop-shadow(red 1px 2px 3px)", L"hue-rotate(90deg) brightness(1.2)"}, {L"blur(red)"}},
    {L"clip-path",
     {L"polygon(0 0, 100% 0, 50% 100%)", L"circle(50% at left top)", L"inset(1px 2px round 3px)"},
     {L"ellipse(1px at 0 0)"}},
    {L"transition-timing-function",
     {L"cubic-bezier(0.25, 0.1, 0.25, 1)", L"linear(0, 0.5 50%, 1)"},
     {L"cubic-bezier(0.5)"}},
    {L"transform", {L"matrix(1, 0, 0, 1, 0, 0)"}, {L"matrix(1, 0, 0)"}},
    {L"mask", {L"url(m.svg) luminance, linear-gradient(red, blue) no-repeat center / contain"}, {L"bogus"}},
    {L"mask-clip", {L"border-box, no-clip"}, {L"margin"}},
    {L"mask-border", {L"url(b.png) 30 / 10px / 2 round alpha"}, {L"fill 10"}},
    {L"mask-box-image", {L"url(m.png) 10 20 stretch"}, {L"10px"}},
    {L"box-shadow", {L"inset 1px 2px 3px -4px red, 0 0 2px blue"}, {L"inset"}},
    {L"shape-outside", {L"circle(50%) margin-box", L"url(s.png)"}, {L"auto"}},
    {L"stroke", {L"url(#g) red", L"context-fill"}, {L"dotted"}},
    {L"stroke-color", {L"red, blue"}, {L"red blue"}},
    {L"list-style", {L"inside square url(a.png)", L"none"}, {L"square circle"}},
    {L"list-style-type", {L"lower-roman", L"my-style", L"\"-\""}, {L"-moz-foo"}},
    {L"image-rendering", {L"pixelated"}, {L"fast"}},
    {L"initial-letter", {L"3 2", L"drop 3"}, {L"none"}},
    {L"mix-blend-mode", {L"multiply", L"plus-lighter"}, {L"plus"}},
    {L"object-position", {L"right 10px top 5px", L"50%"}, {L"middle"}},
    {L"offset", {L"left top url(#p) 10px auto 30deg / right bottom", L"ray(45deg closest-side) 10%"}, {L"30deg"}},
    {L"opacity", {L"0.5", L"50%"}, {L"half"}},
    {L"order", {L"-1", L"3"}, {L"1.5"}},
    {L"outline", {L"2px solid red", L"auto", L"red auto thick"}, {L"wavy"}},
    {L"overflow", {L"hidden", L"clip", L"-moz-scrollbars-none"}, {L"hidden auto"}},
    {L"overflow-clip-margin", {L"content-box 10px"}, {L"-5px"}},
    {L"overscroll-behavior", {L"contain none"}, {L"auto auto auto"}},
    {L"position", {L"absolute", L"sticky", L"relative", L"running(header)"}, {L"center"}},
    {L"position-anchor", {L"auto", L"--menu"}, {L"menu"}},
    {L"position-area", {L"left top", L"block-start inline-end", L"span-all", L"center left"}, {L"left right"}},
    {L"position-try", {L"most-width --a, flip-block", L"none"}, {L"flip-block flip-block"}},
    {L"position-try-fallbacks", {L"top left, --a flip-inline, flip-start"}, {L"flip-all"}},
    {L"position-try-options", {L"inset-area(top), --x flip-block"}, {L"inset-area"}},
    {L"position-try-order", {L"normal", L"most-height"}, {L"least-width"}},
    {L"position-visibility", {L"always", L"anchors-visible no-overflow"}, {L"always no-overflow"}},
    {L"transform",
     {L"rotate(45deg) translateX(10px)", L"none", L"matrix(1, 0, 0, 1, 5, 5) scale(2)"},
     {L"rotate (45deg)", L"spin(1deg)"}},
    {L"transform-origin", {L"left top 10px", L"50% 50%", L"center"}, {L"10px 20px 30%", L"top 10px"}},
    {L"transform-style", {L"flat", L"preserve-3d"}, {L"3d"}},
    {L"translate", {L"10px 20px 30px", L"50%", L"none"}, {L"10px 20px 30%"}},
    {L"content",
     {L"counter(item) \". \"", L"counters(item, \".\", lower-alpha)", L"leader(dotted)"},
     {L"counters(item)"}},
};

// About `bytes` of rules, one declaration each, nine of every ten values taken.
std::string generatedSheet(size_t bytes, std::vector<std::wstring> *declarations)
{
    std::vector<std::wstring> valid, invalid;
    for (const GeneratedRow &row : kGeneratedRows) {
        for (const wchar_t *value : row.valid)
            valid.push_back(std::wstring(row.property) + L": " + value);
        for (const wchar_t *value : row.invalid)
            invalid.push_back(std::wstring(row.property) + L": " + value);
    }
    std::string sheet;
    // v and i are the positions in the two pools and n is the number of the rule. The pools
    // advance independently, so each is used evenly from its first entry to its last and then
    // again from the start.
    size_t v = 0, i = 0, n = 0;
    // Tested before each rule, so the sheet ends at or just above the wanted size, by less than
    // one rule.
    while (sheet.size() < bytes) {
        // Rules 0 to 8 take valid[0] to valid[8], rule 9 takes invalid[0], and rule 10 goes on
        // with valid[9]. No random choice is involved, so every run gets the same sheet.
        const std::wstring &d = n % 10 == 9 ? invalid[i++ % invalid.size()] : valid[v++ % valid.size()];
        // The optional list receives the declarations in sheet order, so the in-process benchmark
        // checks the same ones that qmcheck reads from the file.
        if (declarations != nullptr)
            declarations->push_back(d);
        // n is advanced here, after it chose the declaration above, so rule .r9 is the first with
        // a refused value. The number also gives each rule a selector of its own.
        sheet += ".r" + std::to_string(n++) + " { " + std::string(d.begin(), d.end()) + " }\n";
    }
    return sheet;
}

// 5,242,880 bytes. Both benchmarks of the generated sheet use it, which keeps their declarations
// the same.
constexpr size_t kGeneratedBytes = 5 * 1024 * 1024;

// Builds a record from "property: value" without the sheet parser. The text must hold a colon
// followed by one space, as the builders of these texts write it.
std::unique_ptr<StyleObject> generatedDeclaration(const std::wstring &text)
{
    auto style = std::make_unique<StyleObject>();
    const size_t colon = text.find(L':');
    StrStoreEx value;
    value.setText(text.substr(colon + 2).c_str(), false);
    // Columns count from 1. In "width: 10px" the colon is at index 5, the value starts at index 7,
    // and its column is 8, which is the colon's index plus 3.
    value.setBaseLoc(LocStore(1, static_cast<int64_t>(colon) + 3));
    style->setPropertyNameText(text.substr(0, colon).c_str());
    style->setValue(value);
    // The record did not come from a parsed rule, so it has to be told that it stands in a style
    // rule before the checker sees it.
    style->setContextId(StyleDeclContext::styleRule);
    return style;
}

// Checks one declaration and leaves it ready for another check: the mark of the last round is
// cleared first, and the state built during the check is released at the end. Both the timed loop
// and the five-pass timing depend on that.
void checkGenerated(StyleChecker &checker, StyleObject &style)
{
    clearValid(style);
    StyleChecker::checkStyleDeclarationArgsClass args(style);
    checker.checkStyleProperty(args);
    style.releaseCheckState();
}

void BM_GeneratedSheetDeclarations(benchmark::State &state)
{
    std::vector<std::wstring> texts;
    // The sheet text itself is dropped; this benchmark needs only the list of declarations.
    generatedSheet(kGeneratedBytes, &texts);
    // Declared before the checker, which holds a pointer to this engine, so that it is destroyed
    // after the checker.
    AttachedEngine attached;
    StyleChecker checker(&attached.engine);
    // All records are made before the timed loop, so the time covers the checks and not the
    // construction of the declarations.
    std::vector<std::unique_ptr<StyleObject>> declarations;
    declarations.reserve(texts.size());
    for (const std::wstring &text : texts)
        declarations.push_back(generatedDeclaration(text));
    for (auto _ : state) {
        for (auto &style : declarations)
            checkGenerated(checker, *style);
        // Replaces the message store after each pass, so that messages do not pile up from one
        // iteration to the next. The replacement stands inside the timed loop and is part of the
        // measured time.
        attached.result.messages = std::make_unique<MsgStore>(&attached.engine);
    }
    // The slowest of the distinct declarations, each timed alone.
    std::vector<std::wstring> distinct;
    // Lists each entry of the table once. Timing every declaration of the sheet alone would repeat
    // the same texts many times over without finding another slowest one.
    for (const GeneratedRow &row : kGeneratedRows) {
        for (const wchar_t *value : row.valid)
            distinct.push_back(std::wstring(row.property) + L": " + value);
        for (const wchar_t *value : row.invalid)
            distinct.push_back(std::wstring(row.property) + L": " + value);
    }
    double slowest = 0;
    std::wstring slowestText;
    for (const std::wstring &text : distinct) {
        // Made outside the timed span, so only the check is timed; the five passes then share this
        // record.
        auto style = generatedDeclaration(text);
        double best = 1e18;
        for (int pass = 0; pass < 5; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            checkGenerated(checker, *style);
            best = std::min(best,
                            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
        }
        // The text is kept together with its time, so that the label can name the declaration
        // behind max_ns_declaration. Of two equal times the first one stays.
        if (best > slowest) {
            slowest = best;
            slowestText = text;
        }
    }
    state.counters["declarations"] = static_cast<double>(declarations.size());
    state.counters["time_per_declaration"] =
        benchmark::Counter(static_cast<double>(declarations.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["max_ns_declaration"] = slowest;
    state.SetLabel("slowest: " + std::string(slowestText.begin(), slowestText.end()));
}
BENCHMARK(BM_GeneratedSheetDeclarations)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GeneratedSheetQmcheck(benchmark::State &state)
{
    const std::string sheet = generatedSheet(kGeneratedBytes, nullptr);
    // Has to come before the counters are read: the peak_bytes used below is set during this call.
    qmbench::measurePage(state, "qm-generated-sheet.css", sheet, {"--css"}, "qmcheck --css, generated 5 MB sheet");
    const double peak = state.counters["peak_bytes"];
    state.counters["sheet_bytes"] = static_cast<double>(sheet.size());
    // Peak memory set against the size of the input. A peak of 52,428,800 bytes for a sheet of
    // 5,242,880 gives 10, which is within the aim of 15.
    state.counters["peak_per_sheet_byte"] = peak / static_cast<double>(sheet.size());
}
BENCHMARK(BM_GeneratedSheetQmcheck)->Unit(benchmark::kMillisecond)->Iterations(1);

// A font-family list of 10,000 names, every name tested for repeats: linear in the names.
void BM_FontFamilyLongList(benchmark::State &state)
{
    std::wstring value;
    // The number makes every name different, so the test for repeats never finds one and the whole
    // list has to be read.
    for (int i = 0; i < 10000; ++i)
        value += (i == 0 ? L"'Family " : L", 'Family ") + std::to_wstring(i) + L"'";
    // A generic family as the last entry, unquoted; it makes the list 10,001 names long, the
    // number given in the counter.
    value += L", serif";
    StrStoreEx text;
    text.setText(value.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    SilentStyleReporter reporter;
    StyleObject style(&reporter);
    style.setPropertyNameText(L"font-family");
    style.setValue(text);
    bool matched = false;
    for (auto _ : state) {
        // Puts the cursor back to the start of the value. Without it the second iteration would
        // begin where the first one stopped and measure next to nothing.
        style.rewind();
        // Called directly and not through runCheckFunc(), so the time is that of the grammar
        // without the runner's own work.
        matched = checkFontFamily(style);
        benchmark::DoNotOptimize(matched);
    }
    state.counters["names"] = 10001;
    // Shows whether the grammar took the list. A refused list may have stopped early, so its time
    // would not stand for 10,001 names.
    state.SetLabel(matched ? "matched" : "refused");
}
BENCHMARK(BM_FontFamilyLongList)->Unit(benchmark::kMillisecond);
// ---- Long lists of the background and position grammars ----

std::wstring repeatedItems(const wchar_t *item, size_t count)
{
    // The separator is written before every item but the first, so the list has no comma at its
    // end: "a" three times gives "a, a, a".
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? L"" : L", ") + std::wstring(item);
    return text;
}

// One declaration of a long list through the runner: the time per item stays flat and the steps
// stay far inside the budget.
void BM_CssLongBackgroundLists(benchmark::State &state, const wchar_t *property, const std::wstring &value)
{
    StyleRunnerHost host;
    SilentStyleReporter reporter;
    StrStoreEx text;
    text.setText(value.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    StyleObject style(&reporter);
    style.setPropertyNameText(property);
    style.setValue(text);
    // The grammar is found through the property id, so the name has to be set on the record before
    // this line. The lookup happens once, outside the timed loop.
    const StylePropertyGrammar grammar = findStylePropertyGrammar(style.getPropertyId());
    bool accepted = false;
    for (auto _ : state) {
        // The record serves all iterations, so each clears the mark of the one before; the result
        // is read before the check state is released.
        clearValid(style);
        runCheckFunc(host, style, grammar, 0);
        accepted = isValid(style);
        style.releaseCheckState();
    }
    // Read after the loop, so the steps are those of the last iteration, not a sum over all of
    // them.
    const StyleValueDepth &depth = reporter.valueDepth();
    state.counters["accepted"] = accepted ? 1 : 0;
    state.counters["budget_share"] = static_cast<double>(depth.stepsTaken()) / static_cast<double>(depth.stepBudget());
}
BENCHMARK_CAPTURE(BM_CssLongBackgroundLists, layers1000, L"background",
                  repeatedItems(L"url('a') right 10px top / auto no-repeat fixed padding-box", 1000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssLongBackgroundLists, positions10000, L"background-position",
                  repeatedItems(L"left 10px top 5px", 10000))
    ->Unit(benchmark::kMillisecond);

}  // namespace

// An SVG points list and a dash array of 20,000 items through the runner with their grammars:
// the list matcher takes each item once, so the time per item stays flat.
std::wstring longList(const wchar_t *item, size_t count)
{
    // Each item brings its own separator, and the closing "1" keeps the list from ending in one:
    // "5, " three times gives "5, 5, 5, 1". The list is therefore one number longer than the
    // repeated items.
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += item;
    return text + L"1";
}

void BM_CssLongLists(benchmark::State &state, const wchar_t *property, const std::wstring &value)
{
    StyleRunnerHost host;
    SilentStyleReporter reporter;
    StrStoreEx text;
    text.setText(value.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    StyleObject style(&reporter);
    style.setPropertyNameText(property);
    style.setValue(text);
    // Looked up by name here. When there is no grammar for the name, the call in the loop falls
    // back to matchDashArrayList.
    const StylePropertyGrammar grammar = findStylePropertyGrammar(std::wstring_view(property));
    bool valid = false;
    for (auto _ : state) {
        clearValid(style);
        // The answer of the runner itself is kept, where the other benchmarks read isValid()
        // afterwards.
        valid = runCheckFunc(host, style, grammar != nullptr ? grammar : matchDashArrayList, 0);
        style.releaseTokens();
    }
    state.counters["valid"] = valid ? 1 : 0;
    state.counters["steps"] = static_cast<double>(reporter.valueDepth().stepsTaken());
}
// Each item "1,2 " holds two numbers, so 10,000 of them and the closing "1" make 20,001, about as
// many as the dash array below with its 20,000 single ones.
BENCHMARK_CAPTURE(BM_CssLongLists, points20000, L"-qor-svg-number-list", longList(L"1,2 ", 10000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssLongLists, dasharray20000, L"stroke-dasharray", longList(L"5, ", 20000))
    ->Unit(benchmark::kMillisecond);
// A try-fallbacks list and a transform list of 100,000 items: one pass each.
std::wstring spacedItems(const wchar_t *item, size_t count)
{
    // Like repeatedItems() but with a space as separator, since transform functions follow each
    // other without commas, as in "rotate(1deg) rotate(1deg)".
    std::wstring text;
    for (size_t i = 0; i < count; ++i)
        text += (i == 0 ? L"" : L" ") + std::wstring(item);
    return text;
}
BENCHMARK_CAPTURE(BM_CssLongLists, tryFallbacks100000, L"position-try-fallbacks",
                  repeatedItems(L"--a flip-block", 100000))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CssLongLists, transforms100000, L"transform", spacedItems(L"rotate(1deg)", 100000))
    ->Unit(benchmark::kMillisecond);

// The prefixed-form notes: one block of 100,000 declarations (distinct prefixed names among
// prefixed and unprefixed pairs), and a sheet of 100,000 blocks of a pair each. Each search is
// answered from the rule's index or a walk of a small block, so both stay linear.
std::string prefixedBlock(size_t declarations)
{
    std::string sheet = "a {";
    for (size_t i = 0; i < declarations; ++i) {
        // Each group of four steps gives a prefixed name that occurs once in the block, then
        // -webkit-user-select, then user-select, then a pair in a single step. That makes five
        // declarations in four steps: 100,000 steps write 125,000 declarations, the number passed
        // at the registration.
        if (i % 4 == 0)
            sheet += " -webkit-x" + std::to_string(i) + ": 1;";
        else if (i % 4 == 1)
            sheet += " -webkit-user-select: none;";
        else if (i % 4 == 2)
            sheet += " user-select: none;";
        else
            sheet += " -webkit-mask-box-image-slice: 1; mask-border-slice: 1;";
    }
    return sheet + " }\n";
}

std::string prefixedPairBlocks(size_t blocks)
{
    // Even blocks hold a prefixed property with its unprefixed form after it; odd ones hold
    // -webkit-mask without the plain form, so a search there finds no partner. Every block has two
    // declarations, so 100,000 blocks make 200,000.
    std::string sheet;
    for (size_t i = 0; i < blocks; ++i)
        sheet += ".r" + std::to_string(i) +
                 (i % 2 == 0 ? " { -webkit-user-select: none; user-select: none }\n"
                             : " { -webkit-mask: none; width: 100vw }\n");
    return sheet;
}

// declarations is only reported and not counted from the sheet, so the number at each registration
// has to be changed along with the builder or its size.
void BM_CssPrefixedForms(benchmark::State &state, const std::string &sheet, size_t declarations)
{
    // Sets the peak_bytes counter that the ratio below reads, so it must stay ahead of it.
    qmbench::measurePage(state, "qm-prefixed-forms.css", sheet, {"--css"}, "qmcheck --css, prefixed forms");
    state.counters["declarations"] = static_cast<double>(declarations);
    state.counters["sheet_bytes"] = static_cast<double>(sheet.size());
    state.counters["peak_per_sheet_byte"] = state.counters["peak_bytes"] / static_cast<double>(sheet.size());
}
BENCHMARK_CAPTURE(BM_CssPrefixedForms, block100000, prefixedBlock(100000), 125000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CssPrefixedForms, pairs100000, prefixedPairBlocks(100000), 200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// bootstrap.css through qmcheck with the notes on: accessibility at WCAG 2 Level AAA and the
// mobile notes (on by default).
void BM_CssBootstrapAllNotes(benchmark::State &state)
{
    // Reads the raw bytes and not the parsed sheet of corpusSheet(), because qmcheck runs on the
    // text of the sheet and parses it itself.
    std::ifstream in(corpusFolder() + "/clean/bootstrap.css", std::ios::binary);
    if (!in) {
        // Without the corpus the run is marked as skipped and ends here; otherwise an empty sheet
        // would be measured and the ratio below would divide by zero.
        state.SkipWithError("bootstrap.css not found in the corpus");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string sheet = text.str();
    qmbench::measurePage(state, "qm-bootstrap-notes.css", sheet, {"--css", "-a", "--wcag2=3"},
                         "qmcheck --css -a --wcag2=3, bootstrap.css");
    state.counters["sheet_bytes"] = static_cast<double>(sheet.size());
    state.counters["peak_per_sheet_byte"] = state.counters["peak_bytes"] / static_cast<double>(sheet.size());
}
BENCHMARK(BM_CssBootstrapAllNotes)->Unit(benchmark::kMillisecond)->Iterations(1);
