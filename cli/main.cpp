// qmcheck: validates the web documents named on the command line, or the standard input.
#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <new>
#include <optional>

#include "api/EngineLifecycle.h"
#include "api/ReportText.h"
#include "cli/CommandLineOptions.h"
#include "cli/CommandLineParser.h"
#include "cli/EngineStartUp.h"
#include "cli/JobLoop.h"
#include "core/Exception.h"
#include "text/LargeBuffers.h"

namespace {

constexpr int kExitRunFailed = 4;

// A standard stream that was closed is opened on /dev/null, so that no file the program opens
// takes its number: the output opened for reading makes every write fail as it would have, the
// input opened for writing makes every read fail.
void guardStandardStreams()
{
    const int modes[] = {O_WRONLY, O_RDONLY, O_WRONLY};
    for (int descriptor = 0; descriptor < 3; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", modes[descriptor]);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    // 32 MB: more speeds up larger pages but holds on to memory a run has given back (with 64 MB
    // the peak of a 16 MB page rose by a sixth). Start-up's blocks up to 4 MB share its huge pages.
    reserveHugePageHeap(size_t{32} << 20, size_t{4} << 20, HugePageStart::onBoundary);
    guardStandardStreams();
    // Under a file size limit (ulimit -f) a write past it fails like one to a full disk and is
    // reported, instead of ending the process unexplained.
    std::signal(SIGXFSZ, SIG_IGN);
    setDefaultLocale();
    // A report printed as it is made needs no room for the whole of it.
    setReportStreaming(true);
    CommandLineOptions &options = commandLineOptions;
    options.argc = argc;
    options.argv = argv;
    std::optional<int> exitCode;
    // Memory may run out before the engine's own handling is in place, reading the options or
    // starting the engine: the run failed and says so, like one that ran out later.
    const auto outOfMemory = [&] {
        writeOutOfMemoryLine(options, argc > 0 && argv[0] != nullptr ? argv[0] : "qmcheck");
        return kExitRunFailed;
    };
    try {
        exitCode = handleCommandLine(options);
        if (!exitCode)
            exitCode = startEngineAndRunJobs(options);
    } catch (const EOutOfMemoryError &) {
        return outOfMemory();
    } catch (const std::bad_alloc &) {
        return outOfMemory();
    }
    return reportWriteError(options) ? options.exitCode : *exitCode;
}
