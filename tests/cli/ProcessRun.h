#pragma once
// Runs the built qmcheck as a process in a folder of its own, with its standard input from a
// given text and its outputs kept, so that tests see exactly what a user sees.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

inline std::string readWholeFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWholeFile(const std::filesystem::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string &stem)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "_XXXXXX")).string();
        path = mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    std::filesystem::path path;
};

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

struct ProcessRun {
    std::string program;
    std::vector<std::string> args;
    std::filesystem::path folder;                    // working folder; the outputs are kept here
    std::map<std::string, std::string> environment;  // added to, or replacing, the test's own
    std::string input;                               // the standard input
    std::string inputPath;                           // when set, the standard input instead
    std::string outputPath;                          // when set, the standard output instead
    bool closedOutput = false;                       // the standard output is closed
    std::vector<std::string> wrapper;                // a program that runs it (prlimit ...)

    ProcessResult run() const
    {
        const std::filesystem::path in = folder / ".stdin", out = folder / ".stdout", err = folder / ".stderr";
        writeWholeFile(in, input);
        std::vector<std::string> strings = wrapper;
        strings.push_back(program);
        strings.insert(strings.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (std::string &s : strings)
            argv.push_back(s.data());
        argv.push_back(nullptr);

        ProcessResult result;
        const pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.c_str()) != 0)
                _exit(127);
            for (const auto &[name, value] : environment)
                setenv(name.c_str(), value.c_str(), 1);
            const std::string from = inputPath.empty() ? in.string() : inputPath;
            const std::string to = outputPath.empty() ? out.string() : outputPath;
            if (!std::freopen(from.c_str(), "rb", stdin) || !std::freopen(to.c_str(), "wb", stdout) ||
                !std::freopen(err.c_str(), "wb", stderr))
                _exit(127);
            if (closedOutput)
                close(1);
            execv(strings[0].c_str(), argv.data());
            _exit(127);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        result.out = readWholeFile(out);
        result.err = readWholeFile(err);
        std::filesystem::remove(in);
        std::filesystem::remove(out);
        std::filesystem::remove(err);
        return result;
    }
};
