#pragma once
// Runs the option phase of qmcheck in-process on a command line and keeps what it printed.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLineOptions.h"
#include "cli/CommandLineParser.h"

// A FILE whose contents can be read back as a string.
class CapturedStream {
public:
    CapturedStream() : file(open_memstream(&buffer, &size)) {}
    ~CapturedStream()
    {
        std::fclose(file);
        std::free(buffer);
    }
    CapturedStream(const CapturedStream &) = delete;
    CapturedStream &operator=(const CapturedStream &) = delete;

    FILE *get() const { return file; }
    std::string text()
    {
        std::fflush(file);
        return std::string(buffer, size);
    }

private:
    char *buffer = nullptr;
    size_t size = 0;
    FILE *file;
};

struct CommandLineRun {
    explicit CommandLineRun(std::vector<std::string> arguments, const char *programName = "qmcheck")
        : args(std::move(arguments))
    {
        argv.push_back(const_cast<char *>(programName));
        for (std::string &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        options.argc = static_cast<int32_t>(argv.size() - 1);
        options.argv = argv.data();
        exitCode = handleCommandLine(options, out.get(), err.get());
        stdoutText = out.text();
        stderrText = err.text();
    }

    std::vector<std::string> args;
    std::vector<char *> argv;
    CommandLineOptions options;
    CapturedStream out;
    CapturedStream err;
    std::optional<int> exitCode;  // empty: the program goes on to validate
    std::string stdoutText;
    std::string stderrText;
};
