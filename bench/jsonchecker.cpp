// The JSON checker on a generated 50 MB document (nested objects and arrays, escapes, non-ASCII
// text, numbers, URL values), pretty-printed and minified:
// - BM_QmcheckJson: the built qmcheck -f on the file (wall time, and the child's peak resident
//   set per input byte as "memory_per_input_byte");
// - BM_JqEmpty: "jq empty" on the same file, side by side (skipped without jq);
// - BM_JsonCheckerLoaded: the checker alone on the loaded document, in bytes per second.
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for the medians.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "AttachedEngine.h"
#include "ChildRun.h"
#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "cli/EngineLayers.h"
#include "engine/ValEngine.h"
#include "engine/json/JsonChecker.h"
#include "engine/links/Links.h"
#include "rules/interp/InterpreterW.h"
#include "text/FileStore.h"

namespace {

constexpr size_t kTargetBytes = size_t{50} << 20;

std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

// One record of the document; pretty adds line ends and indentation.
void appendRecord(std::string &out, int n, bool pretty)
{
    const std::string nl = pretty ? "\n" : "", in1 = pretty ? "    " : "", in2 = pretty ? "        " : "",
                      sp = pretty ? " " : "";
    const std::string id = std::to_string(n);
    out += in1 + "{" + nl;
    out += in2 + "\"@type\":" + sp + "\"Product\"," + nl;
    out += in2 + "\"id\":" + sp + id + "," + nl;
    out += in2 + "\"url\":" + sp + "\"https://example.org/products/" + id + "\"," + nl;
    out +=
        in2 + "\"name\":" + sp + "\"Caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC " + id + "\"," + nl;
    out += in2 + "\"description\":" + sp +
           "\"A \\\"quoted\\\" line\\nwith escapes \\u00e9\\u4e2d\\ud83d\\ude00 and a tab\\t and slashes \\/ \\\\\"," +
           nl;
    out += in2 + "\"price\":" + sp + "-12345.678e-2," + nl;
    out += in2 + "\"ratings\":" + sp + "[1," + sp + "2.5," + sp + "3e10," + sp + "true," + sp + "false," + sp +
           "null]," + nl;
    out += in2 + "\"offers\":" + sp + "{\"seller\":" + sp + "{\"name\":" + sp + "\"Shop\"," + sp + "\"sameAs\":" + sp +
           "[\"https://example.com/s/" + id + "\"]}," + sp + "\"count\":" + sp + "0}" + nl;
    out += in1 + "}";
}

std::string generated(bool pretty)
{
    std::string out = pretty ? "{\n    \"items\": [\n" : "{\"items\":[";
    out.reserve(kTargetBytes + 4096);
    for (int n = 0; out.size() < kTargetBytes; n++) {
        if (n > 0)
            out += pretty ? ",\n" : ",";
        appendRecord(out, n, pretty);
    }
    out += pretty ? "\n    ]\n}\n" : "]}";
    return out;
}

// The generated file of that form, written once per process.
const std::string &fileOf(bool pretty)
{
    static std::string paths[2];
    std::string &path = paths[pretty ? 1 : 0];
    if (path.empty()) {
        path = (std::filesystem::temp_directory_path() /
                ("qm-bench-json-" + std::to_string(getpid()) + (pretty ? "-pretty" : "-min") + ".json"))
                   .string();
        const std::string text = generated(pretty);
        FILE *file = std::fopen(path.c_str(), "wb");
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0)
            path.clear();
    }
    return path;
}

struct Removal {
    ~Removal()
    {
        for (bool pretty : {false, true}) {
            std::error_code ignored;
            std::filesystem::remove(fileOf(pretty), ignored);
        }
    }
};

// Runs the program with its output thrown away: seconds, and the peak resident set in bytes.
bool runChild(const std::vector<std::string> &args, double &seconds, long long &peak)
{
    const qmbench::ChildRun run = qmbench::runChild(args);
    if (run.exitStatus != 0)
        return false;
    seconds = run.seconds;
    peak = run.peakBytes;
    return true;
}

void runProgram(benchmark::State &state, const std::vector<std::string> &before)
{
    static Removal removal;
    const bool pretty = state.range(0) != 0;
    const std::string &path = fileOf(pretty);
    if (path.empty()) {
        state.SkipWithError("the document could not be written");
        return;
    }
    std::vector<std::string> args = before;
    args.push_back(path);
    long long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!runChild(args, seconds, peak)) {
            state.SkipWithError(("could not run " + before[0]).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
    const double size = static_cast<double>(std::filesystem::file_size(path));
    state.SetLabel(pretty ? "pretty" : "minified");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["memory_per_input_byte"] = static_cast<double>(peak) / size;
}

void BM_QmcheckJson(benchmark::State &state)
{
    runProgram(state, {binaryDirectory() + "/qmcheck", "--cfg", binaryDirectory() + "/qmcheckV260.cfg", "-f"});
}
BENCHMARK(BM_QmcheckJson)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("pretty")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_JqEmpty(benchmark::State &state)
{
    if (std::system("command -v jq >/dev/null 2>&1") != 0) {
        state.SkipWithError("jq is not installed");
        return;
    }
    runProgram(state, {"jq", "empty"});
}
BENCHMARK(BM_JqEmpty)->Arg(0)->Arg(1)->ArgName("pretty")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// An engine between runs with the loaded document as its job's.
struct LoadedEngine : AttachedEngine {
    LoadedEngine()
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        engine.run().documentKind = ValEngine::kindJson;
        ensureLinksTable(engine);
    }
};

void BM_JsonCheckerLoaded(benchmark::State &state)
{
    const bool pretty = state.range(0) != 0;
    const std::string &path = fileOf(pretty);
    LoadedEngine loaded;
    FileStore &document = loaded.job.document;
    if (path.empty() || document.loadFile(StrStore(path.c_str()), 0) != FileStore::kLoadOk) {
        state.SkipWithError("the document could not be loaded");
        return;
    }
    for (auto _ : state) {
        // Without link rows: the links table would grow by every run's rows.
        JsonChecker checker(&loaded.engine, JsonChecker::modeJson);
        checker.setDocument(&document);
        checker.setLinkExtraction(false);
        checker.check();
        if (!checker.noErrors())
            state.SkipWithError("the generated document has errors");
    }
    state.SetLabel(pretty ? "pretty" : "minified");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(path)));
}
BENCHMARK(BM_JsonCheckerLoaded)->Arg(0)->Arg(1)->ArgName("pretty")->Unit(benchmark::kMillisecond);

}  // namespace
