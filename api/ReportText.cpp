#include "api/ReportText.h"

#include <cstdio>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/FileStore.h"

namespace {

bool isUnreportable(wchar_t c)
{
    if (c < 0x20)
        return c != L'\t' && c != L'\n' && c != L'\r';
    return c == 0xFFFE || c == 0xFFFF;
}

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
    wchar_t digits[kDecimalRoom];
    size_t n = 0;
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

void streamReportLines(FileStore &text, int64_t minimumLines)
{
    if (&text != streamedReport || text.getLineCount() < minimumLines || text.getLineCount() == 0)
        return;
    if (streamedConsole)
        replaceTerminalControls(text);
    text.writeFile(stdout, L"\n", FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
    text.reset(1);
}
