// Validating a large generated page (about 5 MB of nested markup) with the default
// configuration, as `qmcheck -f` does, report included. With QM_BENCH_PAGE set, the page is
// also written to that path, to compare other programs on the same file. The same page also
// runs with the default configuration padded to a realistic size (at least 40 allowed and 50
// excluded containers and 120 attributes per element) and with one that leaves only the scan
// and the outline (every element allowed everywhere, attributes ignored, no programs), and
// padded without the rule programs the checks add: the tag rules' share is the difference to
// the scan, and the memory a run adds at its peak is a counter.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli/EngineLayers.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "api/ConfigurationOperations.h"
#include "core/StrStore.h"
#include "PageRun.h"

namespace {

// Sections of an article page: headings, paragraphs with inline markup and references,
// figures, lists, tables, forms, comments and a little script.
std::string generatePage(size_t targetBytes)
{
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Generated page</title>\n"
        "<link rel=\"stylesheet\" href=\"/css/site.css\">\n<style>\nbody { margin: 0; font-family: sans-serif; }\n"
        "</style>\n<script>\nvar limit = 3; if (limit < 5 && limit > 1) { document.title = \"<b>x</b>\"; }\n"
        "</script>\n</head>\n<body>\n<header class=\"site-header\">\n<nav>\n<ul>\n";
    for (int i = 0; i < 8; i++)
        page += "  <li><a href=\"/section/" + std::to_string(i) + "\">Section " + std::to_string(i) + "</a></li>\n";
    page += "</ul>\n</nav>\n</header>\n<main id=\"content\">\n";
    for (int n = 0; page.size() < targetBytes; n++) {
        const std::string id = std::to_string(n);
        page += "<article id=\"a" + id + "\" class=\"post\">\n"
                "  <h2 class=\"title\">Article number " + id + "</h2>\n"
                "  <p class=\"lead\">Lorem ipsum dolor sit amet, <a href=\"/posts/" + id +
                "?ref=list&amp;page=2\">consectetur</a> adipiscing elit, sed do <em>eiusmod</em> tempor\n"
                "  incididunt ut labore et <strong>dolore magna</strong> aliqua. Ut enim ad minim veniam,\n"
                "  quis nostrud exercitation &copy; ullamco laboris nisi ut aliquip ex ea commodo.</p>\n"
                "  <div class=\"row\">\n    <div class=\"col media\">\n"
                "      <img src=\"/img/" + id + ".png\" alt=\"Picture " + id + "\" width=\"320\" height=\"200\">\n"
                "      <span class=\"caption\">Figure " + id + "</span>\n    </div>\n"
                "    <div class=\"col text\">\n      <ul class=\"points\">\n"
                "        <li>First point</li>\n        <li>Second <b>point</b></li>\n"
                "        <li>Third <code>x &lt; y</code></li>\n      </ul>\n    </div>\n  </div>\n"
                "  <table class=\"data\">\n    <tr><th scope=\"col\">Name</th><th scope=\"col\">Value</th></tr>\n"
                "    <tr><td>alpha</td><td>" + id + "</td></tr>\n  </table>\n"
                "  <!-- end of the figures of article " + id + " -->\n"
                "  <form action=\"/vote\" method=\"post\"><input type=\"hidden\" name=\"id\" value=\"" + id +
                "\"><button type=\"submit\">Vote</button></form>\n"
                "</article>\n";
    }
    page += "</main>\n<footer><p>&copy; Example</p></footer>\n</body>\n</html>\n";
    return page;
}

std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

void BM_ValidateLargePage(benchmark::State &state)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const std::string page = generatePage(static_cast<size_t>(state.range(0)));
    const char *keep = std::getenv("QM_BENCH_PAGE");
    const std::string path = keep != nullptr && *keep != 0
                                 ? std::string(keep)
                                 : (std::filesystem::temp_directory_path() / ("qm-bench-" + std::to_string(getpid()) + ".html")).string();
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
    ZEQSetFlag(config, OutputFlag::tree, 0);  // as qmcheck runs without --tree
    for (auto _ : state) {
        const int64_t job = ZEQGetNewHandle(kNewJob);
        auto *settings = &static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob))->settings;
        settings->jobType = 6;
        settings->inputKind = 1;
        settings->setSourceFileName(StrStore(path.c_str()).getString());
        settings->jobFlags = 0x18;  // the normal report, kept in the result
        const int64_t result = ZEQRunJob(nullptr, config, job, 0);
        if (result < 0)
            state.SkipWithError("the run failed");
        ZEQFreeHandle(result, 0);
        ZEQFreeHandle(job, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    ZEQFreeHandle(0, 1);
    if (keep == nullptr || *keep == 0)
        std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_ValidateLargePage)->Arg(5 << 20)->Unit(benchmark::kMillisecond)->Iterations(5);

namespace {

void BM_LargePageByConfiguration(benchmark::State &state)
{
    pagerun::setUp();
    const int kind = static_cast<int>(state.range(0));
    state.SetLabel(pagerun::kindName(kind));
    const int64_t config = pagerun::loadConfiguration(kind);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    pagerun::runPage(state, generatePage(5 << 20), config);
    ZEQFreeHandle(config, 0);
}

}  // namespace

BENCHMARK(BM_LargePageByConfiguration)
    ->Arg(pagerun::scanOnly)
    ->Arg(pagerun::defaultRules)
    ->Arg(pagerun::paddedRules)
    ->Arg(pagerun::paddedTagRulesOnly)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
