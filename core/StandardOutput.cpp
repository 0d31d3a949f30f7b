/*
 * Keeps the first standard output error in one atomic shared by all callers, so a later successful
 * write cannot hide it.
 */
#include "core/StandardOutput.h"

#include <atomic>
#include <cerrno>

namespace {

std::atomic<int> firstFailure{0};

}  // namespace

void noteStandardOutputFailure(int error)
{
    int expected = 0;
    firstFailure.compare_exchange_strong(expected, error != 0 ? error : EIO);
}

int standardOutputFailure()
{
    return firstFailure.load();
}

bool flushStandardOutput()
{
    // Cleared because ferror() sets no errno: an old error flag is then noted as EIO.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        noteStandardOutputFailure(errno);
        return false;
    }
    return firstFailure.load() == 0;
}

bool checkWrite(FILE *file, bool ok)
{
    if (file != stdout)
        return ok;
    const int error = errno;
    if (!ok || std::ferror(stdout))
        noteStandardOutputFailure(error);
    return ok && !std::ferror(stdout);
}
