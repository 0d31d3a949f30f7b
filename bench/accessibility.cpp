// The accessibility and table checks on pathological pages: the built qmcheck validates, with
// accessibility checking and WCAG 2 level AAA, pages of 100,000 nested elements, 10,000
// labelled controls, a 10,000-cell table whose cells name header ids, an accesskey value of
// 100,000 tokens, a 10,000-row table of rowspan=0 cells, one row of 1,000 colspan=1000 cells,
// and an ordinary 5 MB page of tables, forms and links. Time is the run's wall time; the peak
// resident set of the child is the counter "peak_bytes".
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

enum Page { deepNesting, labelledControls, headerTable, accessKeyTokens, rowspanZero, wideColspans, ordinary };

const char *const pageNames[] = {"100k nested", "10k labelled controls", "10k header cells", "100k accesskeys",
                                 "10k rowspan=0 rows", "1k colspan=1000", "5 MB page"};

std::string pageText(Page page)
{
    std::string text = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    switch (page) {
    case deepNesting:
        for (int i = 0; i < 100000; i++) text += "<span>";
        text += "<input>";
        break;
    case labelledControls:
        text += "<form>";
        for (int i = 0; i < 10000; i++) {
            const std::string id = "c" + std::to_string(i);
            text += "<label for=\"" + id + "\">L</label><input id=\"" + id + "\">\n";
        }
        text += "</form>";
        break;
    case headerTable:
        text += "<table><thead><tr>";
        for (int i = 0; i < 100; i++) text += "<th id=\"h" + std::to_string(i) + "\">H</th>";
        text += "</tr></thead><tbody>\n";
        for (int r = 0; r < 100; r++) {
            text += "<tr>";
            for (int i = 0; i < 100; i++) text += "<td headers=\"h" + std::to_string(i) + " x\">d</td>";
            text += "</tr>\n";
        }
        text += "</tbody></table>";
        break;
    case accessKeyTokens:
        text += "<a href=\"#\" accesskey=\"";
        for (int i = 0; i < 100000; i++) text += static_cast<char>('a' + i % 26), text += ' ';
        text += "\">x</a>";
        break;
    case rowspanZero:
        text += "<table><tbody>\n";
        for (int r = 0; r < 10000; r++) text += "<tr><td rowspan=\"0\">d</td></tr>\n";
        text += "</tbody></table>";
        break;
    case wideColspans:
        text += "<table><tbody><tr>";
        for (int i = 0; i < 1000; i++) text += "<td colspan=\"1000\">d</td>";
        text += "</tr></tbody></table>";
        break;
    case ordinary:
        while (text.size() < (5u << 20)) {
            text += "<table><tbody><tr><th id=\"a\">A</th><th id=\"b\">B</th></tr>"
                    "<tr><td headers=\"a\">1</td><td headers=\"b\">2</td></tr></tbody></table>\n"
                    "<form><label for=\"q\">Q</label><input id=\"q\" accesskey=\"q\"><select><option>o</option>"
                    "</select></form>\n<p><a href=\"x.html\">link</a> <b>bold</b> text</p>\n";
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
        execl(program.c_str(), program.c_str(), "--cfg", configuration.c_str(), "-a", "--wcag2=3", path.c_str(),
              nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

void BM_AccessibilityPage(benchmark::State &state)
{
    const auto page = static_cast<Page>(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() / "qm_bench_accessibility.html").string();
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

BENCHMARK(BM_AccessibilityPage)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);
