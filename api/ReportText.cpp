/*
 * Makes document text fit for reports, writes integers as digits, and sends a growing report to
 * the standard output. The replacements put one character in place of one, so lengths and columns
 * do not move. For streaming, setReportStreaming must be on before a ReportStream is built; that
 * object names its report in state held per thread. streamReportLines then writes and empties that
 * report and ignores any other, until the object goes.
 */
#include "api/ReportText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/StandardOutput.h"
#include "core/Utf8.h"
#include "text/FileStore.h"

namespace {

bool isUnreportable(wchar_t c)
{
    if (c < 0x20)
        return c != L'\t' && c != L'\n' && c != L'\r';
    return c == 0xFFFE || c == 0xFFFF;
}

// Line feed and carriage return count as controls here, unlike in isUnreportable, as the texts
// tested are single lines or names.
bool isTerminalControl(wchar_t c)
{
    return (c < 0x20 && c != L'\t') || (c >= 0x80 && c <= 0x9F);
}

bool hasTerminalControl(const StrStoreBase &text)
{
    const wchar_t *p = text.getString();
    const wchar_t *const end = p + text.length();
#ifdef __SSE2__
    // Most report characters are printable ASCII: four of them pass one test.
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    const __m128i low = _mm_set1_epi32(0x20);
    const __m128i high = _mm_set1_epi32(0x7F);
    // A group with a character outside 0x20 to 0x7F only ends the fast loop; it does not decide
    // the answer. A tab or an accented letter sends the rest through the exact test below, which
    // also takes the last one to three characters. The comparison is signed, so a value with its
    // top bit set falls below the lower limit and leaves the loop too.
    while (end - p >= 4) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi32(chars, low), _mm_cmpgt_epi32(chars, high))) != 0)
            break;
        p += 4;
    }
#endif
    for (; p != end; ++p)
        if (isTerminalControl(*p))
            return true;
    return false;
}

}  // namespace

size_t formatDecimal(wchar_t *out, uint64_t value)
{
    // The room is enough for both forms: 18446744073709551615 has 20 digits, and the smallest
    // signed value has 19 and a minus sign.
    wchar_t digits[kDecimalRoom];
    size_t n = 0;
    // Digits come out lowest first and are turned round below. The test stands at the end so that
    // zero still gives one digit.
    do {
        digits[n++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

size_t formatDecimal(wchar_t *out, int64_t value)
{
    if (value >= 0)
        return formatDecimal(out, static_cast<uint64_t>(value));
    out[0] = L'-';
    // The magnitude in unsigned arithmetic, so that the smallest value has one too.
    return 1 + formatDecimal(out + 1, uint64_t{0} - static_cast<uint64_t>(value));
}

StrStore &appendDecimal(StrStore &text, int64_t value)
{
    wchar_t digits[kDecimalRoom];
    return text.append(digits, static_cast<int64_t>(formatDecimal(digits, value)));
}

StrStore &appendDecimal(StrStore &text, uint64_t value)
{
    wchar_t digits[kDecimalRoom];
    return text.append(digits, static_cast<int64_t>(formatDecimal(digits, value)));
}

StrStore &replaceReportControls(StrStore &text)
{
    wchar_t *chars = text.data();
    for (size_t i = 0; chars && i < text.length(); ++i)
        if (isUnreportable(chars[i]))
            chars[i] = 0xFFFD;
    return text;
}

StrStore reportSafeText(const StrStoreBase &text)
{
    StrStore copy;
    // Copied by length, not up to a terminator: a null character inside the text is then replaced
    // like the other controls and does not cut the text short.
    copy.setStringAndStringLength(text.getString(), static_cast<int64_t>(text.length()));
    return replaceReportControls(copy);
}

StrStore terminalSafeText(const StrStoreBase &text)
{
    StrStore copy;
    copy.setStringAndStringLength(text.getString(), static_cast<int64_t>(text.length()));
    wchar_t *chars = copy.data();
    for (size_t i = 0; chars && i < copy.length(); ++i)
        if (isTerminalControl(chars[i]))
            chars[i] = 0xFFFD;
    return copy;
}

void replaceTerminalControls(FileStore &text)
{
    const int64_t count = text.getLineCount();
    for (int64_t i = text.firstHeldLine(); i < count; ++i) {
        // Only lines that hold a control are copied and set again. The loop starts at the first
        // line the store still holds.
        if (hasTerminalControl(*text.getLineUnchecked(i)))
            text.setLine(i, terminalSafeText(*text.getLine(i)).getString());
    }
}

namespace {

bool streamingAllowed = false;
// The report being streamed; runs are serialised, and a nested run has a report of its own.
thread_local FileStore *streamedReport = nullptr;
thread_local bool streamedConsole = true;

}  // namespace

void setReportStreaming(bool on)
{
    streamingAllowed = on;
}

ReportStream::ReportStream(FileStore &text, bool toStdout, bool console)
{
    // The first report named on a thread keeps the place. An object built for a nested run finds
    // it taken, leaves "streams" false, and so does not clear the outer name when it goes.
    if (streamingAllowed && toStdout && streamedReport == nullptr) {
        streamedReport = &text;
        streamedConsole = console;
        streams = true;
    }
}

ReportStream::~ReportStream()
{
    if (streams)
        streamedReport = nullptr;
}

namespace {

// The streamed lines as UTF-8, each ended by a line feed, in blocks; on a terminal its controls
// become U+FFFD. One walk over a line that is printable ASCII.
class StreamWriter {
public:
    explicit StreamWriter(bool console) : console(console) {}
    void line(const wchar_t *s, size_t n)
    {
        // A character takes at most four bytes in UTF-8, and the line feed one more: a line of 3
        // characters reserves 13 bytes. The writes below rely on this and do not check again.
        room(4 * n + 1);
        // On a terminal the run is of printable characters, else of ASCII.
        const size_t i = narrowAsciiRun(s, n, block.get() + used, console ? 0x20 : 0);
        used += i;
        if (i < n) {
            // The rest as the report writer encodes it, after the terminal's replacements.
            tail.clear();
            if (console) {
                StrStore safe;
                safe.setStringAndStringLength(s + i, static_cast<int64_t>(n - i));
                if (hasTerminalControl(safe))
                    safe = terminalSafeText(safe);
                appendUtf8(tail, safe.getString(), safe.length());
            } else
                appendUtf8(tail, s + i, n - i);
            std::memcpy(block.get() + used, tail.data(), tail.size());
            used += tail.size();
        }
        block[used++] = '\n';
    }
    void finish()
    {
        flush();
        // Cleared so that an error number seen after the flush comes from the flush and not from
        // an earlier call.
        errno = 0;
        checkWrite(stdout, std::fflush(stdout) == 0);
    }

private:
    static constexpr size_t kBlock = 1 << 20;
    void room(size_t n)
    {
        if (used + n <= size)
            return;
        // Must come before the block is replaced, since the new one does not take over the waiting
        // bytes.
        flush();
        if (n > size) {
            // The size starts at zero, so the first line allocates the block. A line of 300,000
            // characters needs 1,200,001 bytes, more than the usual 1,048,576, and gets a block of
            // just that size.
            size = std::max(n, kBlock);
            block.reset(new char[size]);
        }
    }
    void flush()
    {
        if (used > 0)
            checkWrite(stdout, std::fwrite(block.get(), 1, used, stdout) == used);
        used = 0;
    }

    bool console;
    std::unique_ptr<char[]> block;
    size_t size = 0, used = 0;
    std::string tail;
};

}  // namespace

void streamReportLines(FileStore &text, int64_t minimumLines)
{
    // The test for an empty report matters when the minimum is zero: there is then nothing to
    // write or reset.
    if (&text != streamedReport || text.getLineCount() < minimumLines || text.getLineCount() == 0)
        return;
    StreamWriter out(streamedConsole);
    const int64_t count = text.getLineCount();
    for (int64_t i = 0; i < count; ++i) {
        const auto line = text.getLineUnchecked(i);
        out.line(line->getString(), line->length());
    }
    // Everything is written and flushed before the reset drops the lines, so the next call begins
    // with lines not yet sent.
    out.finish();
    text.reset(1);
}
