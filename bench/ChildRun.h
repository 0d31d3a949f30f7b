// One run of another program, its output thrown away, with its wall and processor time and its
// peak resident set: what the benchmarks that time whole processes share.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace qmbench {

struct ChildRun {
    int exitStatus = -1;      // -1: it could not start (127) or a signal ended it; the figures are -1 then
    double seconds = -1;
    double cpuSeconds = -1;   // user and system: what a loaded machine does not stretch
    long long peakBytes = -1;
};

// Runs words[0] (looked up on the PATH when it has no '/') with the words after it as arguments.
inline ChildRun runChild(std::vector<std::string> words)
{
    // The argument list is built before the fork: the child only redirects and starts the program.
    std::vector<char *> arguments;
    for (std::string &word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, 1) < 0 || dup2(devNull, 2) < 0) _exit(127);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ChildRun run;
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
        return run;
    run.exitStatus = WEXITSTATUS(status);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    return run;
}

}  // namespace qmbench
