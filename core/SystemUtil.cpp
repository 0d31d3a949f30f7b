/*
 * Wraps system and C library calls behind wide-text parameters and mostly plain success or failure
 * results. The functions that take a path share wideToUtf8, which runs before the system call, so
 * a path with no UTF-8 form fails without touching the file system. The two open functions also
 * leave the cause in errno, which openErrorText puts into words. deleteFileWithRetry waits through
 * sleepMs, and printToConsole builds its whole line before handing it to the UTF-8 line writers.
 */
#include "core/SystemUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/DateTime.h"
#include "core/StrStore.h"
#include "core/Utf16.h"
#include "core/Utf8.h"

#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Paths go to the file system as UTF-8. A surrogate pair held as two units is combined; a lone
// surrogate or a value beyond U+10FFFF cannot name a file and fails the conversion.
bool wideToUtf8(const wchar_t *text, std::string &out)
{
    out.clear();
    for (const wchar_t *p = text; *p; ++p) {
        uint32_t cp = uint32_t(*p);
        // Reading p[1] stays inside the text: *p is not 0, so p[1] is at worst the terminator. The
        // pair D83D DE00 becomes U+1F600, and the extra step skips its second half.
        if (isHighSurrogate(cp) && isLowSurrogate(uint32_t(p[1]))) {
            cp = combineSurrogates(cp, uint32_t(p[1]));
            ++p;
        } else if (isSurrogate(cp) || cp > 0x10FFFF) {
            return false;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // U+20AC takes three bytes: E2 from its top four bits, then 82 and AC from six bits
            // each.
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return true;
}

template <typename Unit>
bool containsNul(const Unit *units, size_t count)
{
    if (!units)
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (units[i] == 0)
            return true;
    }
    return false;
}

}  // namespace

const wchar_t *findKeyName(const KeyName *table, int32_t key)
{
    if (!table)
        return nullptr;
    // The end test comes before the key test, so the key stored in the end entry is never matched.
    for (; table->text && table->text[0]; ++table) {
        if (table->key == key)
            return table->text;
    }
    return nullptr;
}

bool copyWideBounded(wchar_t *dst, const wchar_t *src, size_t capacity)
{
    if (!dst || capacity == 0)
        return false;
    if (!src)
        src = L"";
    size_t i = 0;
    for (; i + 1 < capacity && src[i]; ++i)
        dst[i] = src[i];
    // The loop keeps one place for this terminator. With capacity 4, "abcd" leaves i at 3, stores
    // "abc" and returns false because src[3] is still 'd'; "abc" stops at its own 0 and returns
    // true.
    dst[i] = 0;
    return src[i] == 0;
}

bool containsNul8(const uint8_t *units, size_t count)
{
    return containsNul(units, count);
}
bool containsNul16(const uint16_t *units, size_t count)
{
    return containsNul(units, count);
}
bool containsNul32(const uint32_t *units, size_t count)
{
    return containsNul(units, count);
}

FILE *openFileW(const wchar_t *path, const wchar_t *mode)
{
    if (!path || !mode) {
        errno = EINVAL;
        return nullptr;
    }
    std::string narrowPath, narrowMode;
    if (!wideToUtf8(path, narrowPath) || !wideToUtf8(mode, narrowMode)) {
        errno = EILSEQ;
        return nullptr;
    }
    return std::fopen(narrowPath.c_str(), narrowMode.c_str());
}

FILE *openRegularFileW(const wchar_t *path)
{
    std::string narrowPath;
    if (path == nullptr || !wideToUtf8(path, narrowPath)) {
        errno = path == nullptr ? EINVAL : EILSEQ;
        return nullptr;
    }
    // O_NOCTTY keeps a terminal from becoming the controlling one of the process, and O_CLOEXEC
    // keeps the descriptor out of programs started by exec.
    const int descriptor = ::open(narrowPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat info {};
    int error = 0;
    // The type is tested on the open descriptor, not on the path, so the answer holds for the very
    // file that will be read even if the name is replaced meanwhile.
    if (::fstat(descriptor, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    else if (!S_ISREG(info.st_mode))
        error = kErrorNotRegularFile;
    // A regular file never waits; its reads are the usual blocking ones again.
    else if (::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    FILE *file = error == 0 ? ::fdopen(descriptor, "rb") : nullptr;
    if (file == nullptr) {
        if (error == 0)
            error = errno;
        ::close(descriptor);
        // Set after close, which may itself change errno.
        errno = error;
    }
    return file;
}

std::string openErrorText(int error)
{
    return error == kErrorNotRegularFile ? std::string("not a regular file") : std::string(std::strerror(error));
}

bool pathExistsW(const wchar_t *path)
{
    std::string narrow;
    struct stat info;
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    return path != nullptr && wideToUtf8(path, narrow) && ::stat(narrow.c_str(), &info) == 0;
}

bool deleteFileWithRetry(const wchar_t *path, int attempts, int pauseMs)
{
    std::string narrow;
    if (!path || !path[0] || !wideToUtf8(path, narrow))
        return false;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        std::error_code ec;
        // remove returns false without an error for a name that does not exist, so a missing file
        // also goes through all attempts. With the defaults that is five pauses of 250 ms, 1250 ms
        // in all, before the false result.
        if (std::filesystem::remove(std::filesystem::path(narrow), ec))
            return true;
        // Every failure is retried, whatever its cause: another process may hold the file a moment.
        sleepMs(pauseMs);
    }
    return false;
}

bool renameFile(const wchar_t *from, const wchar_t *to)
{
    std::string narrowFrom, narrowTo;
    if (!from || !to || !from[0] || !to[0])
        return false;
    if (!wideToUtf8(from, narrowFrom) || !wideToUtf8(to, narrowTo))
        return false;
    try {
        std::error_code ec;
        // On POSIX an existing target file is replaced, and a move to another file system fails
        // instead of copying.
        std::filesystem::rename(std::filesystem::path(narrowFrom), std::filesystem::path(narrowTo), ec);
        return !ec;
    } catch (...) {
        return false;
    }
}

uint32_t countBits(uint64_t value)
{
    return uint32_t(std::popcount(value));
}

void seedRandomOnce()
{
    static std::once_flag seeded;
    std::call_once(seeded, [] { std::srand(unsigned(std::time(nullptr))); });
}

int32_t randomBelow(int32_t bound)
{
    if (bound <= 0)
        return 0;
    // The remainder lies in 0 to bound - 1. Without a seed, rand repeats the same sequence in each
    // run.
    return int32_t(std::rand() % bound);
}

void sleepMs(int32_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void printToConsole(const wchar_t *text, int64_t handle, int flags)
{
    if (!text || (handle != kStdoutHandle && handle != kStderrHandle))
        return;
    StrStore line;
    if (flags & 1) {
        dateTimeText(line, nullptr, nullptr);
        line.append(L": ");
    }
    line.append(text);
    const wchar_t *out = line.data() ? line.data() : L"";
    if (handle == kStdoutHandle) {
        writeLineToStdout(out);
    } else {
        writeLineToStderr(out);
    }
}
