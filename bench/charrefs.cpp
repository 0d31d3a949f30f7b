// Validating text that holds a million character references (named, decimal, hexadecimal),
// with the default configuration, as `qmcheck -f` does.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "api/ConfigurationOperations.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/EngineLayers.h"
#include "core/StrStore.h"

namespace {

// Lines of paragraphs, five references to a line: 200,000 lines. Without references, the same
// page with words of the same length in their place: the cost of the rest of the run.
std::string generatePage(int references, bool withReferences)
{
    std::string page = "<!DOCTYPE html>\n<html><head><title>References</title></head><body>\n";
    // Each line holds five references, so the step of five makes 1,000,000 references come out as
    // 200,000 lines. A count that is not a multiple of five would round up to a full line.
    for (int n = 0; n < references; n += 5)
        page += withReferences ? "<p>a &amp; b &lt; c &#233; d &eacute; e &#x20AC;</p>\n"
                               : "<p>a xxxxx b xxxx c xxxxxx d xxxxxxxx e xxxxxxxx</p>\n";
    page += "</body></html>\n";
    return page;
}

// Resolves the running executable and drops two path parts, its name and the folder it sits in:
// /b/bench/prog gives /b. If the link cannot be read, the current directory stands in.
std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

void BM_ValidateMillionReferences(benchmark::State &state)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const std::string page = generatePage(1000000, state.range(0) != 0);
    // The process id in the name keeps two benchmark processes running at once from overwriting
    // each other's page.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-bench-refs-" + std::to_string(getpid()) + ".html")).string();
    // The stream is a temporary, destroyed at the end of this statement, so the page is flushed
    // and closed before a job opens it.
    std::ofstream(path, std::ios::binary) << page;

    // The layers go in before the configuration loads, because its load programs call the engine's
    // built-ins.
    installEngineLayers();
    ZEQInitializeEngine();
    const int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    const std::string cfg = binaryDirectory() + "/qmcheckV260.cfg";
    ZEQSetString(config, kStrConfigurationFile, StrStore(cfg.c_str()).getString());
    if (ZEQHTMLConfiguration(nullptr, config, kOpLoad) < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    // The configuration is loaded once above, so the timed part covers creating, running and
    // freeing a job but not loading.
    for (auto _ : state) {
        const int64_t job = ZEQGetNewHandle(kNewJob);
        auto *settings = &static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob))->settings;
        settings->jobType = 6;
        settings->inputKind = 1;
        settings->setSourceFileName(StrStore(path.c_str()).getString());
        settings->jobFlags = 0x18;
        const int64_t result = ZEQRunJob(nullptr, config, job, 0);
        if (result < 0)
            state.SkipWithError("the run failed");
        ZEQFreeHandle(result, 0);
        ZEQFreeHandle(job, 0);
    }
    // The run without references also counts a million items, one per substituted word, so both
    // item rates share a scale.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000000);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    ZEQFreeHandle(0, 1);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_ValidateMillionReferences)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
