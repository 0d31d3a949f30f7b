// Validating pages whose size lies in declarations, comments and server code: a megabyte
// DOCTYPE, a megabyte comment, 100,000 comments, 100,000 "<![if " in one comment and 100,000
// PHP blocks in one attribute value, with the default configuration, as `qmcheck -f` does.
// Each should cost about what the same number of bytes of plain text costs.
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

// The values reach the benchmark as a range from kPlainText to kManyPhpBlocks, so those two must
// stay first and last; a shape added between them is run without further change, but needs its own
// case in generatePage.
enum Shape { kPlainText, kLargeDocType, kLargeComment, kManyComments, kManyConditions, kManyPhpBlocks };

// Page sizes differ: 100,000 comments of 11 bytes after a 16-byte DOCTYPE line make 1,100,016
// bytes, while the "<![if " page holds about 600,000 and the PHP page about 500,000. Compare
// shapes by bytes per second, not by time.
std::string generatePage(int shape)
{
    constexpr int kCount = 100000;
    std::string page;
    switch (shape) {
    case kLargeDocType: page = "<!DOCTYPE html " + std::string(1 << 20, 'x') + ">\n<p>a</p>\n"; break;
    case kLargeComment: page = "<!DOCTYPE html>\n<!--" + std::string(1 << 20, 'x') + "-->\n<p>a</p>\n"; break;
    case kManyComments:
        page = "<!DOCTYPE html>\n";
        for (int i = 0; i < kCount; i++)
            page += "<!-- c -->\n";
        break;
    // No "<![if " gets a closing bracket, and the single "-->" comes only after the last one.
    case kManyConditions:
        page = "<!DOCTYPE html>\n<!--";
        for (int i = 0; i < kCount; i++)
            page += "<![if ";
        page += "-->\n";
        break;
    case kManyPhpBlocks:
        page = "<!DOCTYPE html>\n<p title=\"";
        for (int i = 0; i < kCount; i++)
            page += "<?x?>";
        page += "\">a</p>\n";
        break;
    // Takes kPlainText, the baseline for the others, and also any value without a case.
    default: page = "<!DOCTYPE html>\n<p>" + std::string(1 << 20, 'x') + "</p>\n"; break;
    }
    return page;
}

// Goes up two levels from the running program: /build/bench/x gives /build. If the link can't be
// read, the current directory stands in.
std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

void BM_ValidateDeclarationsAndServerCode(benchmark::State &state)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const std::string page = generatePage(static_cast<int>(state.range(0)));
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-bench-decl-" + std::to_string(getpid()) + ".html")).string();
    // The unnamed stream is closed at the end of this statement, so the whole page is on disk
    // before the first run opens it by name.
    std::ofstream(path, std::ios::binary) << page;

    installEngineLayers();
    ZEQInitializeEngine();
    const int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    const std::string cfg = binaryDirectory() + "/qmcheckV260.cfg";
    ZEQSetString(config, kStrConfigurationFile, StrStore(cfg.c_str()).getString());
    if (ZEQHTMLConfiguration(nullptr, config, kOpLoad) < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    // The configuration is loaded once, outside the timing; creating, filling and freeing a job is
    // timed with each run.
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
    // Three iterations of the 1,100,016-byte page count as 3,300,048 bytes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    ZEQFreeHandle(0, 1);
    std::filesystem::remove(path);
}

}  // namespace

// DenseRange includes both ends, and the fixed iteration count replaces the library's own choice.
BENCHMARK(BM_ValidateDeclarationsAndServerCode)
    ->DenseRange(kPlainText, kManyPhpBlocks)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
