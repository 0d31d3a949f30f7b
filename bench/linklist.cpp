// Link recording on a generated page of 5,000 links and 1,000 images with 8-candidate srcset
// values, run through the built qmcheck (wall time and peak resident set), and the srcset
// parser alone on one value of 100,000 candidates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "checks/programs/ResponsiveImagePrograms.h"
#include "core/StrStoreEx.h"

namespace {

// Takes two path components off the running executable, so /b/bench/x gives /b, the directory
// where qmcheck and its configuration are expected. If the link can't be read, the current
// directory stands in.
std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

std::string writePage()
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>links</title></head><body>\n";
    for (int i = 0; i < 5000; i++)
        page += "<p><a href=\"https://example.org/page/" + std::to_string(i) + "\">page " + std::to_string(i) +
                "</a></p>\n";
    // Each image gets widths from 200w to 1600w in steps of 200, so image 0 starts with "i0-1.png
    // 200w, i0-2.png 400w".
    for (int i = 0; i < 1000; i++) {
        page += "<img alt=\"\" src=\"i" + std::to_string(i) + ".png\" sizes=\"100vw\" srcset=\"";
        for (int w = 1; w <= 8; w++)
            page += (w > 1 ? ", " : "") + std::string("i") + std::to_string(i) + "-" + std::to_string(w) + ".png " +
                    std::to_string(w * 200) + "w";
        page += "\">\n";
    }
    page += "</body></html>\n";
    const std::string path = (std::filesystem::temp_directory_path() / "qm_bench_linklist.html").string();
    // The stream is a temporary that closes at the end of this statement, so the page is flushed
    // before a child process opens it.
    std::ofstream(path, std::ios::binary) << page;
    return path;
}

bool runChild(const std::vector<std::string> &args, double &seconds, long long &peak)
{
    const qmbench::ChildRun run = qmbench::runChild(args);
    // Exit status 1 counts as a completed run just like 0; with any other status, seconds and peak
    // keep their old values.
    if (run.exitStatus < 0 || run.exitStatus > 1)
        return false;
    seconds = run.seconds;
    peak = run.peakBytes;
    return true;
}

}  // namespace

static void BM_QmcheckLinkPage(benchmark::State &state)
{
    const std::string path = writePage();
    const std::string dir = binaryDirectory();
    long long peak = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!runChild({dir + "/qmcheck", "--cfg", dir + "/qmcheckV260.cfg", "-f", path}, seconds, peak)) {
            state.SkipWithError("could not run qmcheck");
            break;
        }
        // With UseManualTime the reported time is what is set here, so the work around the child
        // run stays out of it.
        state.SetIterationTime(seconds);
    }
    // Every run overwrites peak, so the counter shows the last run's figure, not the largest.
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_QmcheckLinkPage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_ParseSrcset100k(benchmark::State &state)
{
    std::wstring value;
    // Widths start at 1 and never repeat: "i0.png 1w, i1.png 2w, ". The candidate added after the
    // loop ends the value without a trailing comma.
    for (int i = 0; i < 100000; i++)
        value += L"i" + std::to_wstring(i) + L".png " + std::to_wstring(i + 1) + L"w, ";
    value += L"last.png 1x";
    StrStoreEx text(StrStore(value.c_str()));
    text.setBaseLoc(LocStore(1, 1));
    checks::SrcsetOptions options;
    options.hasSizes = true;
    for (auto _ : state) {
        size_t urls = 0;
        benchmark::DoNotOptimize(checks::parseSrcset(text, options, [&](const StrStoreEx &) { urls++; }).size());
        benchmark::DoNotOptimize(urls);
    }
    // Bytes are those of the wide string in memory, so a character counts as sizeof(wchar_t), not
    // one.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(value.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_ParseSrcset100k)->Unit(benchmark::kMillisecond);
