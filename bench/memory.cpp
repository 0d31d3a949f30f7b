// Peak memory of qmcheck per input shape: the built program validates, with default options,
// documents of 16, 32 and 64 MB made of only line ends, one long line, only '<', one huge
// comment and deep nesting, and the bytes of memory at its peak (the child's maximum resident
// set) per byte of input are the counter "memory_per_input_byte", the processor time per
// kilobyte "cpu_us_per_input_KB". The shapes that raise a
// message every few bytes run with the limits on messages lifted, at 1 and 2 MB: a message per
// line, unclosed elements, a URL of bad escapes, long robots, viewport and policy lists, and
// nested documents; a message per line and unclosed elements also at 4 and 8 MB, and a message
// per line in the list, JSON and XML reports; and, at 1 and 2 MB, a chain of srcdoc documents 15
// deep around the page's lines (each level holds the whole rest), small paragraphs, each
// element's end tag asking about the subtree below it, and a list of links to a missing fragment
// and to a page, each a row of the links table that the fragment check later looks up.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

enum Shape {
    lineEnds,
    oneLine,
    lessThans,
    comment,
    nesting,
    messagePerLine,
    unclosed,
    badEscapes,
    robotsList,
    viewportList,
    policyList,
    nestedDocuments,
    nestedChain,
    smallParagraphs,
    fragmentLinks,
};

const char *const shapeNames[] = {"line ends",          "one line",           "only <",
                                  "one comment",        "deep nesting",       "message per line",
                                  "unclosed <div>",     "URL of bad escapes", "robots list",
                                  "viewport list",      "policy list",        "nested documents",
                                  "chain of 15 srcdoc", "small paragraphs",   "links to missing fragments"};

bool liftsLimits(Shape shape)
{
    return shape >= messagePerLine;
}

constexpr int kChainDepth = 15;

// The quotation mark of a srcdoc value at a level of the chain (1 the outermost), written as
// the documents above it escape it.
std::string chainQuote(int level)
{
    if (level == 1)
        return "\"";
    std::string quote = "&";
    for (int i = 2; i < level; i++)
        quote += "amp;";
    return quote + "quot;";
}

// What stands before and after the repeated block of a shape.
void frame(Shape shape, std::string &head, std::string &tail)
{
    const std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>";
    switch (shape) {
    case comment:
        head = "<!--";
        tail = "-->";
        break;
    case badEscapes:
        head = page + "</head><body><a href=\"x";
        tail = "\">y</a></body></html>\n";
        break;
    case robotsList:
        head = page + "<meta name=\"robots\" content=\"";
        tail = "\"></head><body></body></html>\n";
        break;
    case viewportList:
        head = page + "<meta name=\"viewport\" content=\"";
        tail = "\"></head><body></body></html>\n";
        break;
    case policyList:
        head = page + "<meta http-equiv=\"Content-Security-Policy\" content=\"";
        tail = "\"></head><body></body></html>\n";
        break;
    case nestedDocuments:
    case smallParagraphs:
        head = page + "</head><body>\n";
        tail = "</body></html>\n";
        break;
    case fragmentLinks:
        head = page + "</head><body><ul>\n";
        tail = "</ul></body></html>\n";
        break;
    case nestedChain:
        head = page + "</head><body>\n";
        tail.clear();
        for (int level = 1; level <= kChainDepth; level++)
            head += "<iframe title=\"f\" srcdoc=" + chainQuote(level);
        for (int level = kChainDepth; level >= 1; level--)
            tail += chainQuote(level) + "></iframe>\n";
        tail += "</body></html>\n";
        break;
    default: break;
    }
}

// The document of that shape and size, written to path.
bool writeShape(const std::string &path, Shape shape, size_t size)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::string block, piece;
    switch (shape) {
    case lineEnds: block.assign(1 << 20, '\n'); break;
    case oneLine: block.assign(1 << 20, 'a'); break;
    case lessThans: block.assign(1 << 20, '<'); break;
    case comment: block.assign(1 << 20, 'a'); break;
    case nesting:
    case unclosed: piece = "<div>"; break;
    case messagePerLine: piece = "<p><b>x\n"; break;
    case badEscapes: piece = "%zz"; break;
    case robotsList: piece = "bad, "; break;
    case viewportList: piece = "a=1, "; break;
    case policyList: piece = "bad x; "; break;
    case nestedDocuments: piece = "<iframe srcdoc=\"<p><b>x\"></iframe>\n"; break;
    case nestedChain: piece = "<p>x</p>\n"; break;
    case smallParagraphs: piece = "<p>A paragraph with <b>bold</b> text.</p>\n"; break;
    case fragmentLinks: piece = "<li><a href=\"#part\">x</a> <a href=\"page.html\">y</a></li>\n"; break;
    }
    while (block.size() + piece.size() <= (1 << 16) && !piece.empty())
        block += piece;
    std::string head, tail;
    frame(shape, head, tail);
    size_t written = std::fwrite(head.data(), 1, head.size(), file);
    while (written + block.size() <= size)
        written += std::fwrite(block.data(), 1, block.size(), file);
    std::fwrite(tail.data(), 1, tail.size(), file);
    return std::fclose(file) == 0;
}

double seconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// Runs qmcheck on the file with its output thrown away; the peak resident set in bytes, or -1.
// cpuSeconds gets the processor time the run took (user and system), which a loaded machine
// stretches less than the time on the clock: equal figures per byte at two sizes mean a cost
// that grows linearly.
long long peakOfRun(const std::string &path, bool noLimits, double &cpuSeconds, const char *form = nullptr)
{
    const std::string program = binaryDirectory() + "/qmcheck";
    const std::string configuration = binaryDirectory() + "/qmcheckV260.cfg";
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, 1) < 0 || dup2(devNull, 2) < 0)
            _exit(127);
        if (noLimits && form != nullptr)
            execl(program.c_str(), program.c_str(), "--cfg", configuration.c_str(), "--maxerr=1000000",
                  "--maxwarn=1000000", form, path.c_str(), nullptr);
        else if (noLimits)
            execl(program.c_str(), program.c_str(), "--cfg", configuration.c_str(), "--maxerr=1000000",
                  "--maxwarn=1000000", path.c_str(), nullptr);
        else
            execl(program.c_str(), program.c_str(), "--cfg", configuration.c_str(), path.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

// The report forms a run with lifted limits can write; the text report is the default.
const char *const reportForms[] = {nullptr, "-l", "-j", "-x"};
const char *const reportFormNames[] = {"text", "list", "JSON", "XML"};

void measurePeak(benchmark::State &state, int64_t form)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const size_t size = static_cast<size_t>(state.range(1)) << 20;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-bench-memory-" + std::to_string(getpid()) + ".html")).string();
    if (!writeShape(path, shape, size)) {
        state.SkipWithError("the document could not be written");
        return;
    }
    long long peak = 0;
    double cpuSeconds = 0;
    for (auto _ : state) {
        peak = peakOfRun(path, liftsLimits(shape), cpuSeconds, reportForms[form]);
        if (peak < 0) {
            state.SkipWithError("qmcheck failed");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetLabel(form == 0 ? std::string(shapeNames[shape])
                             : std::string(shapeNames[shape]) + ", " + reportFormNames[form]);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["memory_per_input_byte"] = static_cast<double>(peak) / static_cast<double>(size);
    state.counters["cpu_us_per_input_KB"] = cpuSeconds * 1e6 / (static_cast<double>(size) / 1024);
}

void BM_PeakMemory(benchmark::State &state)
{
    measurePeak(state, 0);
}

// The third argument is the report form.
void BM_PeakMemoryOfForm(benchmark::State &state)
{
    measurePeak(state, state.range(2));
}

}  // namespace

BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({{lineEnds, oneLine, lessThans, comment, nesting}, {16, 32, 64}})
    ->ArgNames({"shape", "MB"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({{messagePerLine, unclosed, badEscapes, robotsList, viewportList, policyList, nestedDocuments},
                   {1, 2}})
    ->ArgNames({"shape", "MB"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({{nestedChain, smallParagraphs, fragmentLinks}, {1, 2}})
    ->ArgNames({"shape", "MB"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// The two shapes whose every line keeps a message, at the sizes where a cost that grows faster
// than the input would show, and a message per line in each report form.
BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({{messagePerLine, unclosed}, {4, 8}})
    ->ArgNames({"shape", "MB"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PeakMemoryOfForm)
    ->ArgsProduct({{messagePerLine}, {1, 2}, {1, 2, 3}})
    ->ArgNames({"shape", "MB", "form"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
