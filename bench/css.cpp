// Style sheets through the built `qmcheck --css`, each run a process of its own, start-up included
// (wall time as manual time; the child's peak resident set as "peak_bytes"):
// - BM_CssSheet: bootstrap.css and bulma.css of the CSS conformance corpus (QM_CSS_CONFORMANCE_CORPUS,
//   else ../shared/corpus/css-conformance beside the checkout) with qmcheck and, side by side,
//   csstree-validator and `vnu --css` where they are on PATH; five repetitions, so the medians
//   compare. A missing sheet or peer is skipped with a line.
// - BM_CssShape: generated sheets at two sizes each, so that a run's growth shows: declarations
//   in one block (20k, 40k), comments (1 MB, 2 MB), stray ';' and '}' (100k, 200k each) and rule
//   blocks nested 10,000 and 20,000 deep, which must end; 200k tiny declarations in one block
//   ("top:0;") and 200k tiny rules ("a{top:0}"), valid, so that added_per_sheet_byte shows what
//   the records cost, not the messages; 100k and 200k declarations that each open a '(' or a
//   '{' that nothing closes; 5k and 10k @media blocks, each with its prelude and nested rules;
//   5k and 10k @media rules in range syntax, 2k and 4k @supports and @container rules;
//   selectors checked against the configuration: 10k and 20k rules of 10-compound selectors, 10k
//   and 20k distinct unknown attribute selectors, one compound of 10k and 20k classes, and a
//   selector list of 1 MB and 2 MB; 5 MB and 16 MB of one-line rules with a class, valid, whose
//   added_per_sheet_byte is the memory aim (below 15); 20k and 40k rules of one compound with
//   pseudo-classes.
// - BM_CssScanner: the token scanner in process, in value mode, over bootstrap.css as one text
//   (MB/s), and over hostile values at two sizes each, so that a run's growth shows: "(" and ")"
//   (1 MB, 2 MB), bad escapes (100k, 200k) and a number of a million and two million digits.
// qmcheck runs with the message limits lifted, so that every sheet is read to its end. Its
// "added_per_sheet_byte" is its peak above an empty sheet's, per byte of sheet.
// Run with --benchmark_filter=Sheet for the comparison alone.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "QmcheckRun.h"
#include "css/syntax/StyleScanner.h"
#include "text/FileStore.h"

namespace {

std::string corpusFolder()
{
    if (const char *set = std::getenv("QM_CSS_CONFORMANCE_CORPUS"); set != nullptr && *set != '\0')
        return set;
    return std::string(QM_SOURCE_DIR) + "/../shared/corpus/css-conformance";
}

// The program's path on PATH, or empty.
std::string onPath(const std::string &name)
{
    const char *path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        struct stat info {};
        if (end > start && stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

std::vector<std::string> qmcheckCommand()
{
    const std::string bin = qmbench::binaryDirectory();
    return {bin + "/qmcheck", "--cfg", bin + "/qmcheckV260.cfg", "--css", "--maxerr=100000000", "--maxwarn=100000000"};
}

// Runs the command on the file with its output thrown away: seconds and peak resident set in
// bytes. A peer's exit status says whether it found errors, so only a start that failed (127)
// or a signal is a failure; qmcheck must exit 0.
bool runChild(std::vector<std::string> words, const std::string &file, bool mustSucceed, double &seconds,
              long long &peak)
{
    words.push_back(file);
    const qmbench::ChildRun run = qmbench::runChild(words);
    if (run.exitStatus < 0 || (mustSucceed && run.exitStatus != 0))
        return false;
    seconds = run.seconds;
    peak = run.peakBytes;
    return true;
}

// qmcheck's peak on an empty sheet: the median of five runs, as the sheets' figures are; one run
// is one sample of a figure that moves from run to run.
long long emptySheetPeak()
{
    static long long peak = -1;
    if (peak < 0) {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("qm-bench-empty-" + std::to_string(getpid()) + ".css")).string();
        std::vector<long long> peaks;
        if (qmbench::writeFile(path, "")) {
            for (int run = 0; run < 5; ++run) {
                double seconds = 0;
                long long one = -1;
                if (!runChild(qmcheckCommand(), path, true, seconds, one))
                    break;
                peaks.push_back(one);
            }
        }
        std::filesystem::remove(path);
        if (peaks.size() == 5) {
            std::sort(peaks.begin(), peaks.end());
            peak = peaks[2];
        }
    }
    return peak;
}

void measure(benchmark::State &state, const std::vector<std::string> &command, const std::string &path, bool qmcheck)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    long long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!runChild(command, path, qmcheck, seconds, peak)) {
            state.SkipWithError((command[0] + " did not finish on " + path).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["peak_bytes"] = static_cast<double>(peak);
    state.counters["sheet_bytes"] = static_cast<double>(size);
    if (qmcheck && !error && size > 0 && emptySheetPeak() >= 0)
        state.counters["added_per_sheet_byte"] =
            static_cast<double>(peak - emptySheetPeak()) / static_cast<double>(size);
}

const char *const sheets[] = {"bootstrap.css", "bulma.css"};
enum Program { qmcheckProgram, csstreeValidator, vnuCss };
const char *const programNames[] = {"qmcheck --css", "csstree-validator", "vnu --css"};

// One untimed run first, as a warm-up: the program and the sheet in the page cache, and the memory
// the run needs faulted in once, so that the five timed runs compare.
void measureSheet(benchmark::State &state, const std::string &sheet, const std::vector<std::string> &command,
                  bool qmcheck)
{
    static std::vector<std::string> warmed;
    const std::string key = command[0] + '\n' + sheet;
    if (std::find(warmed.begin(), warmed.end(), key) == warmed.end()) {
        warmed.push_back(key);
        double seconds = 0;
        long long peak = 0;
        runChild(command, sheet, qmcheck, seconds, peak);
    }
    measure(state, command, sheet, qmcheck);
}

// The comparison is registered for what is there; a missing sheet or peer is told once.
// qmcheck's runs come first: on a virtual machine that hands freed memory back to its host, a peer
// that ends (a JVM of half a gigabyte) leaves the next processes' page faults slow for seconds.
const bool sheetsRegistered = [] {
    for (const char *name : sheets)
        if (!std::filesystem::is_regular_file(corpusFolder() + "/clean/" + name))
            std::fprintf(stderr, "no %s: its runs are skipped\n", (corpusFolder() + "/clean/" + name).c_str());
    for (Program program : {qmcheckProgram, csstreeValidator, vnuCss}) {
        for (const char *name : sheets) {
            const std::string sheet = corpusFolder() + "/clean/" + name;
            if (!std::filesystem::is_regular_file(sheet))
                continue;
            std::vector<std::string> command;
            if (program == qmcheckProgram) {
                command = qmcheckCommand();
            } else {
                const std::string found = onPath(program == csstreeValidator ? "csstree-validator" : "vnu");
                if (found.empty()) {
                    if (name == sheets[0])
                        std::fprintf(stderr, "%s is not on PATH: skipped\n", programNames[program]);
                    continue;
                }
                command = {found};
                if (program == vnuCss)
                    command.push_back("--css");
            }
            benchmark::RegisterBenchmark(("BM_CssSheet/" + std::string(name) + "/" + programNames[program]).c_str(),
                                         measureSheet, sheet, command, program == qmcheckProgram)
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

enum Shape {
    declarations,
    comments,
    strays,
    nesting,
    tinyDeclarations,
    tinyRules,
    unclosedRuns,
    mediaBlocks,
    selectorRules,
    unknownAttributes,
    manyClasses,
    selectorList,
    rangeMediaRules,
    supportsRules,
    containerRules,
    descriptorBlocks,
    mixedDeclarations,
    pseudoRules,
    pseudoCompound,
    classRules,
    pseudoClassRules
};
const char *const shapeNames[] = {"declarations in one block",
                                  "comments",
                                  "stray ; and }",
                                  "nested blocks",
                                  "tiny declarations",
                                  "tiny rules",
                                  "unclosed ( and { runs",
                                  "@media blocks",
                                  "rules of 10-compound selectors",
                                  "distinct unknown attribute selectors",
                                  "classes in one compound",
                                  "selector list bytes",
                                  "@media rules with range syntax",
                                  "@supports rules",
                                  "@container rules",
                                  "@font-face and @counter-style blocks",
                                  "distinct and shorthand declarations in one block",
                                  "rules with pseudo names and :is()/:not() lists",
                                  "pseudo-classes in one compound",
                                  "bytes of one-line rules with a class",
                                  "rules of one compound with pseudo-classes"};

std::string shapeSheet(Shape shape, int64_t count)
{
    std::string sheet;
    switch (shape) {
    case declarations:
        sheet = ".box {\n";
        for (int64_t i = 0; i < count; i++)
            sheet += "  margin-left: " + std::to_string(i % 97) + "px;\n";
        sheet += "}\n";
        break;
    case comments:
        // count bytes of comments, 64 bytes each, with a rule between every 16 of them
        for (int64_t i = 0; static_cast<int64_t>(sheet.size()) < count; i++) {
            sheet += "/* a comment of sixty-four bytes, spaces and words alike ... */\n";
            if (i % 16 == 15)
                sheet += "p { color: red; }\n";
        }
        break;
    case strays:
        for (int64_t i = 0; i < count; i++)
            sheet += i % 2 == 0 ? ";\n" : "}\n";
        break;
    case tinyDeclarations:
        // what a declaration record costs against its six bytes of text
        sheet = "p{";
        for (int64_t i = 0; i < count; i++)
            sheet += "top:0;";
        sheet += "}\n";
        break;
    case tinyRules:
        for (int64_t i = 0; i < count; i++)
            sheet += "a{top:0}\n";
        break;
    case unclosedRuns:
        // each declaration opens a run that nothing closes: it must not be looked for to the end each time
        sheet = "p{";
        for (int64_t i = 0; i < count; i++)
            sheet += i % 2 == 0 ? "x:(;" : "--y:{;";
        sheet += "}\n";
        break;
    case mediaBlocks:
        // at-rule blocks with their preludes checked and rules nested in them
        for (int64_t i = 0; i < count; i++)
            sheet += "@media screen and (min-width: " + std::to_string(i % 997) +
                     "px) {\n  .a > b:hover { margin: 0 auto; color: red; }\n  .c { .d { padding: 1px; } }\n}\n";
        break;
    case rangeMediaRules:
        for (int64_t i = 0; i < count; i++)
            sheet += "@media (" + std::to_string(i % 997) +
                     "px <= width < 1200px) and (hover: hover) {\n  .a { margin: 0; }\n}\n";
        break;
    case supportsRules:
        for (int64_t i = 0; i < count; i++)
            sheet += "@supports (display: grid) and (not (gap: " + std::to_string(i % 97) +
                     "px)) or selector(a > b) {\n  .a { margin: 0; }\n}\n";
        break;
    case containerRules:
        for (int64_t i = 0; i < count; i++)
            sheet += "@container card (inline-size > " + std::to_string(i % 997) +
                     "px) and style(--wide: 1) {\n  .a { margin: 0; }\n}\n";
        break;
    case selectorRules:
        for (int64_t i = 0; i < count; i++) {
            sheet += "div.a" + std::to_string(i % 100) + "#x" + std::to_string(i % 7) + "[title=y]:hover";
            for (int k = 1; k < 10; k++)
                sheet += " > ul.b" + std::to_string(k) + "[lang]";
            sheet += " { margin: 0 }\n";
        }
        break;
    case unknownAttributes:
        for (int64_t i = 0; i < count; i++)
            sheet += "[x-" + std::to_string(i) + "] { margin: 0 }\n";
        break;
    case manyClasses:
        sheet = "p";
        for (int64_t i = 0; i < count; i++)
            sheet += ".c" + std::to_string(i);
        sheet += " { margin: 0 }\n";
        break;
    case selectorList:
        while (static_cast<int64_t>(sheet.size()) < count)
            sheet += "div.a > p[title=x]:hover, ";
        sheet += "b { margin: 0 }\n";
        break;
    case descriptorBlocks:
        // the descriptor grammars and the required-descriptor and duplicate checks of each block
        for (int64_t i = 0; i < count; i++)
            sheet += i % 2 == 0
                         ? "@font-face { font-family: f" + std::to_string(i) +
                               "; src: url(f.woff2) format(\"woff2\"), local(f); unicode-range: U+0-7F, U+1??; "
                               "font-weight: 100 900; font-display: swap; }\n"
                         : "@counter-style c" + std::to_string(i) +
                               " { system: fixed 1; symbols: a b c; range: 1 10, 20 infinite; suffix: \".\"; }\n";
        break;
    case mixedDeclarations:
        // every name distinct but the shorthands and longhands the block checks look up
        sheet = ".box {\n  margin: 0; font: 12px serif; background: red; border: 1px solid;\n";
        for (int64_t i = 0; i < count; i++)
            sheet += "  --v" + std::to_string(i) + ": " + std::to_string(i % 97) + "px;\n";
        sheet += "  margin-left: 1px; font-weight: bold; background-color: red; border-color: blue; color: red;\n}\n";
        break;
    case pseudoRules:
        // level notes, name notes, pairs and selector arguments made rules of their own
        for (int64_t i = 0; i < count; i++)
            sheet += "a.c" + std::to_string(i % 97) +
                     ":hover:not(.x, .y)::before, li:nth-child(2n+1):is(.a, .b > p), input:valid:focus-visible, "
                     "p::first-line, :where(ul, ol) li:has(> a:any-link) { margin: 0 }\n";
        break;
    case pseudoCompound:
        // every name repeated and paired: the compound checks must stay linear
        sheet = "a";
        for (int64_t i = 0; i < count; i++)
            sheet += i % 2 == 0 ? ":hover" : ":valid:invalid";
        sheet += " { margin: 0 }\n";
        break;
    case classRules:
        // what the records of a rule cost against its line of text
        for (int64_t i = 0; static_cast<int64_t>(sheet.size()) < count; i++)
            sheet += ".r" + std::to_string(i) + " { margin-left: " + std::to_string(i % 97) + "px }\n";
        break;
    case pseudoClassRules:
        // the common shape: one compound per rule, a few pseudo-classes, one of them with a selector argument
        for (int64_t i = 0; i < count; i++)
            sheet += "li.c" + std::to_string(i) + ":first-child:hover:not(.x) > a:focus-visible { color: red }\n";
        break;
    case nesting:
        for (int64_t i = 0; i < count; i++)
            sheet += "a{";
        for (int64_t i = 0; i < count; i++)
            sheet += "}";
        sheet += "\n";
        break;
    }
    return sheet;
}

void BM_CssShape(benchmark::State &state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    state.SetLabel(std::string(shapeNames[shape]) + ", " + std::to_string(state.range(1)));
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-bench-shape-" + std::to_string(getpid()) + ".css")).string();
    if (!qmbench::writeFile(path, shapeSheet(shape, state.range(1)))) {
        state.SkipWithError("cannot write the sheet");
        return;
    }
    measure(state, qmcheckCommand(), path, true);
    std::filesystem::remove(path);
}
enum ScanText { scanSheet, openParentheses, closeParentheses, badEscapes, longNumber, groupedParentheses };
const char *const scanTextNames[] = {"bootstrap.css", "(", ")", "bad escapes", "digits", "( grouped"};

std::wstring scanText(ScanText kind, int64_t count)
{
    switch (kind) {
    case scanSheet: {
        std::ifstream in(corpusFolder() + "/clean/bootstrap.css", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::wstring(bytes.begin(), bytes.end());
    }
    case openParentheses:
    case groupedParentheses: return std::wstring(static_cast<size_t>(count), L'(');
    case closeParentheses: return std::wstring(static_cast<size_t>(count), L')');
    case badEscapes: {
        std::wstring text;
        for (int64_t i = 0; i < count; i++)
            text += L"a\\\n";
        return text;
    }
    case longNumber: return L"1." + std::wstring(static_cast<size_t>(count), L'7') + L"e3px";
    }
    return {};
}

void BM_CssScanner(benchmark::State &state)
{
    const auto kind = static_cast<ScanText>(state.range(0));
    state.SetLabel(std::string(scanTextNames[kind]) + ", " + std::to_string(state.range(1)));
    StrStoreEx text;
    const std::wstring wide = scanText(kind, state.range(1));
    if (wide.empty()) {
        state.SkipWithError("no text (is the CSS corpus there?)");
        return;
    }
    text.setText(wide.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    const uint32_t mode = kind == groupedParentheses ? scanValue | scanGroupedValue : uint32_t{scanValue};
    int64_t tokens = 0;
    for (auto _ : state) {
        SilentStyleReporter reporter;
        StyleScanner scanner(text, reporter);
        CssString token;
        double value = 0;
        while (scanner.pos < text.length()) {
            if (kind == longNumber && scanner.scanStyleNumber(&token, &value, nullptr, numberFlagDigitWarnings)) {
                tokens++;
                continue;
            }
            // An empty token ends the scan, unless it is the empty quoted string.
            if (!scanner.getCssString(token, nullptr, mode) || (token.isEmpty() && !token.isQuotedToken()))
                break;
            tokens++;
        }
        benchmark::DoNotOptimize(value);
    }
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(wide.size()));
}
BENCHMARK(BM_CssScanner)
    ->Args({scanSheet, 0})
    ->Args({openParentheses, 1 << 20})
    ->Args({openParentheses, 2 << 20})
    ->Args({groupedParentheses, 1 << 20})
    ->Args({groupedParentheses, 2 << 20})
    ->Args({closeParentheses, 1 << 20})
    ->Args({closeParentheses, 2 << 20})
    ->Args({badEscapes, 100000})
    ->Args({badEscapes, 200000})
    ->Args({longNumber, 1000000})
    ->Args({longNumber, 2000000})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_CssShape)
    ->Args({declarations, 20000})
    ->Args({declarations, 40000})
    ->Args({comments, 1 << 20})
    ->Args({comments, 2 << 20})
    ->Args({strays, 200000})
    ->Args({strays, 400000})
    ->Args({mediaBlocks, 5000})
    ->Args({mediaBlocks, 10000})
    ->Args({nesting, 10000})
    ->Args({nesting, 20000})
    ->Args({tinyDeclarations, 200000})
    ->Args({tinyRules, 200000})
    ->Args({unclosedRuns, 100000})
    ->Args({unclosedRuns, 200000})
    ->Args({selectorRules, 10000})
    ->Args({selectorRules, 20000})
    ->Args({unknownAttributes, 10000})
    ->Args({unknownAttributes, 20000})
    ->Args({manyClasses, 10000})
    ->Args({manyClasses, 20000})
    ->Args({selectorList, 1 << 20})
    ->Args({selectorList, 2 << 20})
    ->Args({rangeMediaRules, 5000})
    ->Args({rangeMediaRules, 10000})
    ->Args({supportsRules, 2000})
    ->Args({supportsRules, 4000})
    ->Args({containerRules, 2000})
    ->Args({containerRules, 4000})
    ->Args({descriptorBlocks, 2000})
    ->Args({descriptorBlocks, 4000})
    ->Args({mixedDeclarations, 20000})
    ->Args({mixedDeclarations, 40000})
    ->Args({pseudoRules, 10000})
    ->Args({pseudoRules, 20000})
    ->Args({pseudoCompound, 10000})
    ->Args({pseudoCompound, 20000})
    ->Args({classRules, 5 << 20})
    ->Args({classRules, 16 << 20})
    ->Args({pseudoClassRules, 20000})
    ->Args({pseudoClassRules, 40000})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
