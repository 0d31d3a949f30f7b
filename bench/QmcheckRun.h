// Benchmarks that run the built qmcheck on a page: where the program is, the peak resident set of
// one run, and the benchmark loop around it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"

namespace qmbench {

// The build folder: benchmarks live in its bench/ subfolder.
inline std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

inline bool writeFile(const std::string &path, const std::string &text)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

// Runs qmcheck with the default configuration and the options on the file, its output thrown
// away; the peak resident set in bytes, or -1.
inline long long peakOfQmcheckRun(const std::string &path, const std::vector<std::string> &options)
{
    std::vector<std::string> words = {binaryDirectory() + "/qmcheck", "--cfg", binaryDirectory() + "/qmcheckV260.cfg"};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(path);
    return runChild(words).peakBytes;
}

// Writes the page to a temporary file, runs qmcheck on it in each iteration and reports the
// run's peak resident set as the counter "peak_bytes".
inline void measurePage(benchmark::State &state, const std::string &fileName, const std::string &text,
                        const std::vector<std::string> &options, const char *label)
{
    const std::string path = (std::filesystem::temp_directory_path() / fileName).string();
    if (!writeFile(path, text)) {
        state.SkipWithError("cannot write the page");
        return;
    }
    long long peak = 0;
    for (auto _ : state) {
        peak = peakOfQmcheckRun(path, options);
        if (peak < 0) {
            state.SkipWithError("qmcheck did not finish");
            break;
        }
    }
    state.SetLabel(label);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    std::filesystem::remove(path);
}

}  // namespace qmbench
