// What a document costs whatever its size: an empty page, a 100-byte page and a page of a few
// elements run one after another through the library with the default configuration loaded
// once, as a file job with its report (as qmcheck runs a page) and as an in-memory job without
// one (as the HTML fuzz target runs its inputs). The time per run is the fixed cost; a profile
// of this program shows where it goes.
#include <benchmark/benchmark.h>

#include <string>

#include "PageRun.h"
#include "api/FlagValues.h"
#include "api/IntegerValues.h"

namespace {

const char *const pages[] = {
    "",
    "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Small</title></head><body><p>Hello</p></body></html>\n",
    "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Small</title></head><body>\n"
    "<h1>Title</h1>\n<p class=\"x\">Some <b>text</b> and <a href=\"/a?b=1&amp;c=2\">a link</a>.</p>\n"
    "<ul><li>one<li>two</ul>\n<img src=\"a.png\" alt=\"A\" width=\"10\">\n<div><span>x</div>\n</body></html>\n",
};
const char *const pageNames[] = {"empty page", "100-byte page", "few elements"};

int64_t loadedConfiguration()
{
    static int64_t config = [] {
        pagerun::setUp();
        return pagerun::loadConfiguration(pagerun::defaultRules);
    }();
    return config;
}

void BM_FileJob(benchmark::State &state)
{
    const int64_t config = loadedConfiguration();
    if (config < 0) {
        state.SkipWithError("the configuration did not load");
        return;
    }
    // As qmcheck runs: the default limits of messages.
    ZEQSetInteger(config, kIntMaximumErrors, 10);
    ZEQSetInteger(config, kIntMaximumWarnings, 10);
    state.SetLabel(pageNames[state.range(0)]);
    pagerun::runPage(state, pages[state.range(0)], config);
}
BENCHMARK(BM_FileJob)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The document is decoded into the job, no report is written.
void BM_InMemoryJob(benchmark::State &state)
{
    const int64_t config = loadedConfiguration();
    if (config < 0) {
        state.SkipWithError("the configuration did not load");
        return;
    }
    ZEQSetInteger(config, kIntMaximumErrors, 200);
    ZEQSetInteger(config, kIntMaximumWarnings, 200);
    // Two NUL bytes end the text for the decoder.
    std::string page = pages[state.range(0)];
    page.append(2, '\0');
    state.SetLabel(pageNames[state.range(0)]);
    for (auto _ : state) {
        const int64_t job = ZEQGetNewHandle(kNewJob);
        auto *record = static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob));
        record->settings.jobType = 6;
        record->settings.inputKind = 2;
        record->settings.setSourceFileName(L"page.html");
        record->settings.docTypeFlags = 1024;
        record->document.reset(0);
        record->document.decodeBytes(page.c_str(), static_cast<int64_t>(page.size()), EncodingSpec(65001),
                                     FileStore::loadSkipValidity);
        record->document.splitTextIntoLines();
        const int64_t result = ZEQRunJob(nullptr, config, job, 0);
        if (result < 0)
            state.SkipWithError("the run failed");
        ZEQFreeHandle(result, 0);
        ZEQFreeHandle(job, 0);
    }
}
BENCHMARK(BM_InMemoryJob)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
