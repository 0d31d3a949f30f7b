// Content placement and attribute advice on pathological pages: the built qmcheck validates,
// with the default configuration, 100,000 nested <b> around a <div> (the block-in-inline walk),
// 100,000 nested empty <span> (the walk for elements without text), 20,000 tabindex values,
// an attribute value of 100,000 "<" (the markup-in-value scan), and an ordinary 5 MB page of
// paragraphs, headings, forms and ids. Time is the run's wall time; the peak resident set of the
// child is the counter "peak_bytes".
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

enum Page { nestedBold, nestedSpans, tabindexValues, lessThanSigns, ordinary };

const char *const pageNames[] = {"100k <b> around a <div>", "100k nested empty <span>", "20k tabindex values",
                                 "100k '<' in a title", "5 MB page"};

std::string pageText(Page page)
{
    std::string text = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    switch (page) {
    case nestedBold:
        for (int i = 0; i < 100000; i++) text += "<b>";
        text += "<div>x</div>";
        break;
    case nestedSpans:
        for (int i = 0; i < 100000; i++) text += "<span>";
        break;
    case tabindexValues:
        for (int i = 0; i < 20000; i++) text += "<span tabindex=\"" + std::to_string(20000 - i) + "\">t</span>\n";
        break;
    case lessThanSigns:
        text += "<p title=\"";
        for (int i = 0; i < 100000; i++) text += "&lt;a";
        text += "\">x</p>";
        break;
    case ordinary:
        for (int n = 0; text.size() < (5u << 20); n++) {
            const std::string id = std::to_string(n);
            text += "<h2 id=\"h" + id + "\">Heading</h2><p id=\"p" + id + "\" title=\"a <b> title\">Some <b>bold</b> "
                    "and <span class=\"x\"></span> text</p>\n<form><input name=\"submit\" tabindex=\"1\" "
                    "onclick=\"go()\"><img src=\"a.png\" alt=\"a\" width=\"10px\"></form>\n";
        }
        break;
    }
    return text + "\n</body></html>\n";
}

// Runs qmcheck on the file with its output thrown away; the peak resident set in bytes, or -1.
long long peakOfRun(const std::string &path)
{
    const std::string program = binaryDirectory() + "/qmcheck";
    const std::string configuration = binaryDirectory() + "/qmcheckV260.cfg";
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, 1) < 0 || dup2(devNull, 2) < 0) _exit(127);
        execl(program.c_str(), program.c_str(), "--cfg", configuration.c_str(), "-a", path.c_str(),
              nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

void BM_AdvicePage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() / "qm_bench_advice.html").string();
    {
        FILE *file = std::fopen(path.c_str(), "wb");
        const std::string text = pageText(page);
        if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            if (file != nullptr) std::fclose(file);
            state.SkipWithError("cannot write the page");
            return;
        }
        std::fclose(file);
    }
    long long peak = 0;
    for (auto _ : state) {
        peak = peakOfRun(path);
        if (peak < 0) {
            state.SkipWithError("qmcheck did not finish");
            break;
        }
    }
    state.SetLabel(pageNames[page]);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    std::filesystem::remove(path);
}

}  // namespace

BENCHMARK(BM_AdvicePage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(1);
