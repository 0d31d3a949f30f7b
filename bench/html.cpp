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

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "PageRun.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/EngineLayers.h"
#include "core/StrStore.h"

namespace {

// Sections of an article page: headings, paragraphs with inline markup and references,
// figures, lists, tables, forms, comments and a little script.
// bench/peers.py writes the same page byte for byte: change both or neither.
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
        page += "<article id=\"a" + id +
                "\" class=\"post\">\n"
                "  <h2 class=\"title\">Article number " +
                id +
                "</h2>\n"
                "  <p class=\"lead\">Lorem ipsum dolor sit amet, <a href=\"/posts/" +
                id +
                "?ref=list&amp;page=2\">consectetur</a> adipiscing elit, sed do <em>eiusmod</em> tempor\n"
                "  incididunt ut labore et <strong>dolore magna</strong> aliqua. Ut enim ad minim veniam,\n"
                "  quis nostrud exercitation &copy; ullamco laboris nisi ut aliquip ex ea commodo.</p>\n"
                "  <div class=\"row\">\n    <div class=\"col media\">\n"
                "      <img src=\"/img/" +
                id + ".png\" alt=\"Picture " + id +
                "\" width=\"320\" height=\"200\">\n"
                "      <span class=\"caption\">Figure " +
                id +
                "</span>\n    </div>\n"
                "    <div class=\"col text\">\n      <ul class=\"points\">\n"
                "        <li>First point</li>\n        <li>Second <b>point</b></li>\n"
                "        <li>Third <code>x &lt; y</code></li>\n      </ul>\n    </div>\n  </div>\n"
                "  <table class=\"data\">\n    <tr><th scope=\"col\">Name</th><th scope=\"col\">Value</th></tr>\n"
                "    <tr><td>alpha</td><td>" +
                id +
                "</td></tr>\n  </table>\n"
                "  <!-- end of the figures of article " +
                id +
                " -->\n"
                "  <form action=\"/vote\" method=\"post\"><input type=\"hidden\" name=\"id\" value=\"" +
                id +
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
    const std::string path =
        keep != nullptr && *keep != 0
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

// Whole runs of the built program beside HTML Tidy from Debian on the same file, start-up
// included: the median of five wall times (and of the processor times, which a loaded machine
// stretches less) and the peak resident set, with the ratios to Tidy and the machine's load.
// Checks run without the limits that would stop them early. Pages: the Python documentation's
// contents page (when installed) and the generated 5 MB page; then the body of the
// documentation's page on regular expressions (240 KB) repeated to 1-16 MB, where time and
// memory per MB should stay flat.
namespace {

const char *const kTidy = "/usr/bin/tidy";
const char *const kContentsPage = "contents.html";
const char *const kRepeatedPage = "library/re.html";

// A page of the Python documentation: where the package puts it, or else in the folder of the
// installed version it belongs to.
std::string documentationPath(const char *page)
{
    const std::filesystem::path packaged = std::filesystem::path("/usr/share/doc/python3-doc/html") / page;
    std::error_code error;
    if (std::filesystem::exists(packaged, error))
        return packaged.string();
    for (const auto &entry : std::filesystem::directory_iterator("/usr/share/doc", error)) {
        const std::string name = entry.path().filename().string();
        const std::filesystem::path versioned = entry.path() / "html" / page;
        if (name.rfind("python3.", 0) == 0 && std::filesystem::exists(versioned, error))
            return versioned.string();
    }
    return packaged.string();
}

using ProcessRun = qmbench::ChildRun;

// Runs the program with its output thrown away; seconds -1 when it could not run or was killed.
ProcessRun runProcess(const std::vector<std::string> &words)
{
    return qmbench::runChild(words);
}

// The median wall and processor times of five runs and the largest peak among them.
ProcessRun medianOfFive(const std::vector<std::string> &words)
{
    std::vector<double> times, cpuTimes;
    ProcessRun result;
    for (int i = 0; i < 5; i++) {
        const ProcessRun run = runProcess(words);
        if (run.seconds < 0)
            return ProcessRun{};
        times.push_back(run.seconds);
        cpuTimes.push_back(run.cpuSeconds);
        result.peakBytes = std::max(result.peakBytes, run.peakBytes);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    result.seconds = times[2];
    result.cpuSeconds = cpuTimes[2];
    return result;
}

std::vector<std::string> qmcheckWords(const std::string &path, bool accessibility)
{
    std::vector<std::string> words = {binaryDirectory() + "/qmcheck", "--cfg", binaryDirectory() + "/qmcheckV260.cfg",
                                      "--maxerr=100000000", "--maxwarn=100000000"};
    if (accessibility)
        words.push_back("-a");
    words.push_back(path);
    return words;
}

std::string loadAverage()
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) != 3)
        return "load unknown";
    char text[64];
    std::snprintf(text, sizeof text, "load %.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

std::string readWhole(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The page for an argument: 0 the contents page, 1 the generated 5 MB page.
std::string pageFor(int which)
{
    return which == 0 ? readWhole(documentationPath(kContentsPage).c_str()) : generatePage(5 << 20);
}

void BM_AgainstTidy(benchmark::State &state)
{
    const int which = static_cast<int>(state.range(0));
    const std::string page = pageFor(which);
    if (page.empty()) {
        state.SkipWithError("the Python documentation is not installed (python3-doc)");
        return;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-bench-tidy-" + std::to_string(getpid()) + ".html")).string();
    std::ofstream(path, std::ios::binary) << page;
    const bool haveTidy = access(kTidy, X_OK) == 0;
    for (auto _ : state) {
        const ProcessRun checks = medianOfFive(qmcheckWords(path, false));
        const ProcessRun all = medianOfFive(qmcheckWords(path, true));
        if (checks.seconds < 0 || all.seconds < 0) {
            state.SkipWithError("qmcheck did not finish");
            break;
        }
        const double size = static_cast<double>(page.size());
        state.counters["qm_s"] = checks.seconds;
        state.counters["qm_a_s"] = all.seconds;
        state.counters["qm_cpu_s"] = checks.cpuSeconds;
        state.counters["qm_a_cpu_s"] = all.cpuSeconds;
        state.counters["qm_peak_per_byte"] = static_cast<double>(checks.peakBytes) / size;
        state.counters["qm_a_peak_per_byte"] = static_cast<double>(all.peakBytes) / size;
        std::string label = std::string(which == 0 ? "contents.html" : "5 MB page") + ", " + loadAverage();
        if (haveTidy) {
            // Tidy's parse and tidy run, its cleaned page thrown away.
            const ProcessRun tidy = medianOfFive({kTidy, "-q", path});
            if (tidy.seconds > 0) {
                state.counters["tidy_s"] = tidy.seconds;
                state.counters["tidy_cpu_s"] = tidy.cpuSeconds;
                state.counters["time_x_tidy"] = checks.seconds / tidy.seconds;
                state.counters["time_a_x_tidy"] = all.seconds / tidy.seconds;
                if (tidy.cpuSeconds > 0) {
                    state.counters["cpu_x_tidy"] = checks.cpuSeconds / tidy.cpuSeconds;
                    state.counters["cpu_a_x_tidy"] = all.cpuSeconds / tidy.cpuSeconds;
                }
                state.counters["peak_x_tidy"] =
                    static_cast<double>(checks.peakBytes) / static_cast<double>(tidy.peakBytes);
                state.counters["peak_a_x_tidy"] =
                    static_cast<double>(all.peakBytes) / static_cast<double>(tidy.peakBytes);
            }
        } else {
            label += ", no Tidy at /usr/bin/tidy: its figures are skipped";
        }
        state.SetLabel(label);
    }
    std::filesystem::remove(path);
}

// The page with its body repeated up to the size in MB.
std::string repeatedPage(size_t megabytes)
{
    const std::string page = readWhole(documentationPath(kRepeatedPage).c_str());
    const size_t open = page.find("<body");
    const size_t bodyStart = open == std::string::npos ? std::string::npos : page.find('>', open);
    const size_t bodyEnd = page.rfind("</body>");
    if (bodyStart == std::string::npos || bodyEnd == std::string::npos || bodyEnd <= bodyStart)
        return {};
    const std::string body = page.substr(bodyStart + 1, bodyEnd - bodyStart - 1);
    std::string result = page.substr(0, bodyStart + 1);
    while (result.size() + body.size() <= (megabytes << 20))
        result += body;
    return result + page.substr(bodyEnd);
}

void BM_SizeTable(benchmark::State &state)
{
    const std::string page = repeatedPage(static_cast<size_t>(state.range(0)));
    if (page.empty()) {
        state.SkipWithError("the Python documentation is not installed (python3-doc)");
        return;
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-bench-size-" + std::to_string(getpid()) + ".html")).string();
    std::ofstream(path, std::ios::binary) << page;
    const double megabytes = static_cast<double>(page.size()) / (1 << 20);
    for (auto _ : state) {
        const ProcessRun checks = medianOfFive(qmcheckWords(path, false));
        const ProcessRun all = medianOfFive(qmcheckWords(path, true));
        if (checks.seconds < 0 || all.seconds < 0) {
            state.SkipWithError("qmcheck did not finish");
            break;
        }
        state.counters["page_MB"] = megabytes;
        state.counters["s_per_MB"] = checks.seconds / megabytes;
        state.counters["a_s_per_MB"] = all.seconds / megabytes;
        state.counters["cpu_s_per_MB"] = checks.cpuSeconds / megabytes;
        state.counters["a_cpu_s_per_MB"] = all.cpuSeconds / megabytes;
        state.counters["peak_per_byte"] = static_cast<double>(checks.peakBytes) / static_cast<double>(page.size());
        state.counters["a_peak_per_byte"] = static_cast<double>(all.peakBytes) / static_cast<double>(page.size());
        state.SetLabel(loadAverage());
    }
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_AgainstTidy)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SizeTable)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(1);

// Pages of 1,000, 5,000 and 10,000 iframe srcdoc documents, one a line: each runs as a job of its
// own at its place in the page, so the time per frame should stay flat as their number grows.
namespace {

std::string srcdocFramesPage(int frames)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Frames</title></head><body>\n";
    for (int i = 0; i < frames; i++)
        page += "<iframe title=\"f\" srcdoc=\"<p>x</p>\"></iframe>\n";
    return page + "</body></html>\n";
}

void BM_SrcdocFrames(benchmark::State &state)
{
    pagerun::setUp();
    const int64_t config = pagerun::loadConfiguration(pagerun::defaultRules);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    pagerun::runPage(state, srcdocFramesPage(static_cast<int>(state.range(0))), config);
    ZEQFreeHandle(config, 0);
}

}  // namespace

BENCHMARK(BM_SrcdocFrames)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
