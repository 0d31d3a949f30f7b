// Peak memory of qmcheck per input shape: the built program validates, with default options,
// documents of 16, 32 and 64 MB made of only line ends, one long line, only '<', one huge
// comment and deep nesting, and the bytes of memory at its peak (the child's maximum resident
// set) per byte of input are the counter "memory_per_input_byte".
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

enum Shape { lineEnds, oneLine, lessThans, comment, nesting };

const char *const shapeNames[] = {"line ends", "one line", "only <", "one comment", "deep nesting"};

// The document of that shape and size, written to path.
bool writeShape(const std::string &path, Shape shape, size_t size)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::string block;
    switch (shape) {
    case lineEnds: block.assign(1 << 20, '\n'); break;
    case oneLine: block.assign(1 << 20, 'a'); break;
    case lessThans: block.assign(1 << 20, '<'); break;
    case comment: block.assign(1 << 20, 'a'); break;
    case nesting:
        for (int i = 0; i < (1 << 20) / 5; ++i)
            block += "<div>";
        break;
    }
    size_t written = 0;
    if (shape == comment)
        written += std::fwrite("<!--", 1, 4, file);
    while (written + block.size() <= size)
        written += std::fwrite(block.data(), 1, block.size(), file);
    if (shape == comment)
        std::fwrite("-->", 1, 3, file);
    return std::fclose(file) == 0;
}

// Runs qmcheck on the file with its output thrown away; the peak resident set in bytes, or -1.
long long peakOfRun(const std::string &path)
{
    const std::string program = binaryDirectory() + "/qmcheck";
    const std::string configuration = binaryDirectory() + "/qmcheckV260.cfg";
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, 1) < 0 || dup2(devNull, 2) < 0)
            _exit(127);
        execl(program.c_str(), program.c_str(), "--cfg", configuration.c_str(), path.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

void BM_PeakMemory(benchmark::State &state)
{
    const auto shape = static_cast<Shape>(state.range(0));
    const size_t size = static_cast<size_t>(state.range(1)) << 20;
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("qm-bench-memory-" + std::to_string(getpid()) + ".html"))
                                 .string();
    if (!writeShape(path, shape, size)) {
        state.SkipWithError("the document could not be written");
        return;
    }
    long long peak = 0;
    for (auto _ : state) {
        peak = peakOfRun(path);
        if (peak < 0) {
            state.SkipWithError("qmcheck failed");
            break;
        }
    }
    std::filesystem::remove(path);
    state.SetLabel(shapeNames[shape]);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["memory_per_input_byte"] = static_cast<double>(peak) / static_cast<double>(size);
}

}  // namespace

BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({{lineEnds, oneLine, lessThans, comment, nesting}, {16, 32, 64}})
    ->ArgNames({"shape", "MB"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
