// Writing a FileStore's lines as UTF-8.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StandardOutput.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "text/FileStore.h"

namespace {

// Collects UTF-8 output and writes it in large blocks; remembers any failed write. The block
// is taken at the size the text is expected to need, up to the largest: a run writes its
// report this way for every file, mostly a few kilobytes.
class Utf8Writer {
public:
    // The extra 4096 bytes leave room for the append that takes the buffer past kBlock, since the
    // size is tested only afterwards.
    Utf8Writer(FILE *out, size_t expectedBytes) : file(out) { buffer.reserve(std::min(expectedBytes, kBlock) + 4096); }
    void bytes(const char *data, size_t n)
    {
        buffer.append(data, n);
        if (buffer.size() >= kBlock)
            flush();
    }
    void wide(const wchar_t *text, size_t n)
    {
        appendUtf8(buffer, text, n);
        if (buffer.size() >= kBlock)
            flush();
    }
    void flush()
    {
        // A failed block is dropped like a written one, so the buffer does not pile up and later
        // blocks are still tried; finish reports the failure.
        if (!buffer.empty() && !checkWrite(file, std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size()))
            failed = true;
        buffer.clear();
    }
    // True when every byte reached the stream.
    bool finish()
    {
        flush();
        errno = 0;
        // fwrite may only fill the stream's own buffer, so an error such as a full disk can first
        // show at fflush. ferror also catches an error set on the stream earlier.
        if (!checkWrite(file, std::fflush(file) == 0) || std::ferror(file))
            failed = true;
        return !failed;
    }

private:
    static constexpr size_t kBlock = 1 << 20;
    FILE *file;
    std::string buffer;
    bool failed = false;
};

}  // namespace

int FileStore::writeFile(FILE *file, const wchar_t *newline, int flags)
{
    int page;
    // The first match wins: with both writeUtf16Le and writeUtf8 set, the page is 1200. Without
    // such a flag the store's own code page counts, a negative one as 0.
    if (flags & writeUtf16Le)
        page = 1200;
    else if (flags & writeCodePageZero)
        page = 0;
    else if (flags & writeUtf8)
        page = 65001;
    else if (flags & writeUtf16Be)
        page = 1201;
    else
        page = codePage < 0 ? 0 : codePage;
    bool noMark = (flags & writeNoByteOrderMark) != 0;
    // The fallback flags apply only where the 0 came from the store, not where writeCodePageZero
    // asked for it.
    if (page == 0 && (flags & writeCodePageZero) == 0) {
        if (flags & (writeUtf8IfNoCodePage | writeUtf8NoMarkIfNoCodePage)) {
            page = 65001;
            if (flags & writeUtf8NoMarkIfNoCodePage)
                noMark = true;
        } else if (flags & writeUtf16IfNoCodePage) {
            page = 1200;
        }
    }
    int mark = noMark ? 0 : (hasByteOrderMark() ? 1 : 0);
    return writeFileEx(file, page, mark, newline, flags);
}

// A null file gives -1 and a failed write kWriteFailed. Away from stdout, an unsupported page, or
// page 65001 with an empty line end, gives kWriteRefused. For byteOrderMark, -1 means the store's
// own setting, 0 no mark, and another value a mark.
int FileStore::writeFileEx(FILE *file, int page, int byteOrderMark, const wchar_t *newline, int flags)
{
    if (file == nullptr)
        return -1;
    // Has to come before the loops, which go over lines alone and would miss leading lines kept
    // outside it.
    holdLeadingLines();
    size_t expected = 0;
    for (uint64_t i = 0; i < lines.count(); ++i)
        expected += lines.length(i) + 2;
    // Standard output gets UTF-8 with LF whatever the page, mark, newline and flags say.
    if (file == stdout) {
        Utf8Writer out(stdout, expected);
        for (uint64_t i = 0; i < lines.count(); ++i) {
            out.wide(lines.transientText(i), lines.length(i));
            out.bytes("\n", 1);
        }
        return out.finish() ? 0 : kWriteFailed;
    }
    if (page < 0 && codePage >= 0)
        page = codePage;
    bool mark = byteOrderMark == -1 ? hasByteOrderMark() : byteOrderMark != 0;
    // A byte order mark belongs at the start of a file; appended, it would land behind existing
    // text.
    if (flags & writeAppend)
        mark = false;
    std::string lineEnd;
    appendUtf8(lineEnd, newline ? newline : L"\r\n", newline ? std::wcslen(newline) : 2);

    Utf8Writer out(file, expected);
    // Pages 0 and -1 are written as UTF-8 too, but without a mark and without the check for an
    // empty line end.
    if (page == 65001 || page == 0 || page == -1) {
        // Without a line end the lines would run together: refuse rather than corrupt.
        if (page == 65001 && lineEnd.empty())
            return kWriteRefused;
        if (page == 65001 && mark)
            out.bytes("\xEF\xBB\xBF", 3);
        for (uint64_t i = 0; i < lines.count(); ++i) {
            // Empty lines are written too: dropping them changes the document.
            out.wide(lines.transientText(i), lines.length(i));
            out.bytes(lineEnd.data(), lineEnd.size());
        }
    } else {
        char note[128];
        // The fixed words take 55 characters and an int at most 11, so the note fits in 128 and n
        // is its full length.
        int n = std::snprintf(note, sizeof note, "codepage %d not supported in this build so output aborted", page);
        out.bytes(note, static_cast<size_t>(n));
        out.finish();
        std::fprintf(stderr, "%s\n", note);
        std::fflush(stderr);
        return kWriteRefused;
    }
    bool written = out.finish();
    if (flags & writeDeleteLines)
        lines.release();
    return written ? 0 : kWriteFailed;
}

int FileStore::writeFileToPath(const StrStore &path, int page, int byteOrderMark, const wchar_t *newline, int flags)
{
    const wchar_t *mode = (flags & writeAppend) ? L"ab" : L"wb";
    FILE *file = nullptr;
    for (int attempt = 1; attempt <= kOpenAttempts; ++attempt) {
        file = openFileW(path.getString(), mode);
        // The last attempt leaves without a pause, so when all fail there is one pause fewer than
        // attempts.
        if (file != nullptr || attempt == kOpenAttempts)
            break;
        sleepMs(retryPauseMs);
    }
    if (file == nullptr) {
        StrStore message(L"cannot open \"");
        message.append(path);
        message.append(textRow(TextRow::fileWriteWritingMode));
        message.append(mode);
        message.append(textRow(TextRow::fileWriteThereWritePermissionProblem));
        setError(MessageId::writeFileToPathError, message);
        return -1;
    }
    int result = writeFileEx(file, page, byteOrderMark, newline, flags);
    // Closing can still bring up a failed write; it sets the result only when no earlier error is
    // to be returned.
    if (std::fclose(file) != 0 && result == 0)
        result = kWriteFailed;
    return result;
}

int FileStore::writeFile(const StrStore &path, const wchar_t *newline, int flags)
{
    // A single attempt, without the retries of writeFileToPath. Mode "wb" empties an existing file
    // on opening, before the page is looked at.
    FILE *file = openFileW(path.getString(), (flags & writeAppend) ? L"ab" : L"wb");
    if (file == nullptr) {
        StrStore message(L"can't open \"");
        message.append(path);
        message.append(L"\" for writing");
        setError(MessageId::writeFileError, message);
        return -1;
    }
    int result = writeFile(file, newline, flags);
    if (std::fclose(file) != 0 && result == 0)
        result = kWriteFailed;
    return result < 0 ? result : 0;
}
