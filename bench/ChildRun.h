// One run of another program, its output thrown away, with its wall and processor time and its
// peak resident set: what the benchmarks that time whole processes share.
//
// The kernel keeps the largest resident set a process had across exec, and a forked child starts
// with its parent's. A child forked straight from the benchmark process would report the
// benchmark's size once an earlier benchmark grew it. So the children are started by a launcher:
// a process forked before anything else in the benchmark program runs, while it is small, which
// forks and execs each command and passes back its figures through a pipe.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace qmbench {

struct ChildRun {
    int exitStatus = -1;  // -1: it could not start (127) or a signal ended it; the figures are -1 then
    double seconds = -1;
    double cpuSeconds = -1;  // user and system: what a loaded machine does not stretch
    long long peakBytes = -1;
};

namespace childrun {

// Forks and execs the words (a null-ended list), waits for the child and measures it.
inline ChildRun forkAndWait(char *const *arguments)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull < 0 || dup2(devNull, 1) < 0 || dup2(devNull, 2) < 0)
            _exit(127);
        execvp(arguments[0], arguments);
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

inline bool readAll(int fd, void *to, size_t size)
{
    char *at = static_cast<char *>(to);
    while (size > 0) {
        const ssize_t got = read(fd, at, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        at += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

inline bool writeAll(int fd, const void *from, size_t size)
{
    const char *at = static_cast<const char *>(from);
    while (size > 0) {
        // No SIGPIPE when the other end is gone: the write fails instead.
        const ssize_t put = send(fd, at, size, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        at += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// The launcher's loop: a request is the count of words, then each word's length and bytes; the
// answer is the ChildRun. It ends when the benchmark program closes its end of the connection.
[[noreturn]] inline void serve(int connection)
{
    for (;;) {
        uint32_t count = 0;
        if (!readAll(connection, &count, sizeof count) || count == 0)
            _exit(0);
        std::vector<std::string> words(count);
        for (std::string &word : words) {
            uint32_t length = 0;
            if (!readAll(connection, &length, sizeof length))
                _exit(0);
            word.resize(length);
            if (!readAll(connection, word.data(), length))
                _exit(0);
        }
        std::vector<char *> arguments;
        for (std::string &word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        const ChildRun run = forkAndWait(arguments.data());
        if (!writeAll(connection, &run, sizeof run))
            _exit(0);
    }
}

struct Launcher {
    int connection = -1;  // the benchmark program's end; -1 without a launcher
    std::mutex busy;
};

inline Launcher launcher;

// Runs before the ordinary static constructors of the program, while it is still small. Both
// ends close on exec, so no child of either process holds them.
__attribute__((constructor(101))) inline void startLauncher()
{
    if (launcher.connection >= 0)
        return;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        serve(ends[1]);
    }
    close(ends[1]);
    if (pid < 0) {
        close(ends[0]);
        return;
    }
    // The launcher ends on end of file when this process exits.
    launcher.connection = ends[0];
}

}  // namespace childrun

// Runs words[0] (looked up on the PATH when it has no '/') with the words after it as arguments.
// Without a launcher (it could not be started) the child is forked from this process, and its
// peak is then at least this process's resident set.
inline ChildRun runChild(std::vector<std::string> words)
{
    childrun::Launcher &launcher = childrun::launcher;
    std::lock_guard<std::mutex> lock(launcher.busy);
    if (launcher.connection >= 0) {
        std::string request;
        const auto put = [&request](const void *bytes, size_t size) {
            request.append(static_cast<const char *>(bytes), size);
        };
        const uint32_t count = static_cast<uint32_t>(words.size());
        put(&count, sizeof count);
        for (const std::string &word : words) {
            const uint32_t length = static_cast<uint32_t>(word.size());
            put(&length, sizeof length);
            put(word.data(), length);
        }
        ChildRun run;
        if (count > 0 && childrun::writeAll(launcher.connection, request.data(), request.size()) &&
            childrun::readAll(launcher.connection, &run, sizeof run))
            return run;
        return ChildRun{};
    }
    // The argument list is built before the fork: the child only redirects and starts the program.
    std::vector<char *> arguments;
    for (std::string &word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    return childrun::forkAndWait(arguments.data());
}

}  // namespace qmbench
