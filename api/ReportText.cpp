#include "api/ReportText.h"

#include <cstdio>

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
    const wchar_t *chars = text.getString();
    for (size_t i = 0; i < text.length(); ++i)
        if (isTerminalControl(chars[i]))
            return true;
    return false;
}

}  // namespace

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
    for (int64_t i = 0; i < text.getLineCount(); ++i) {
        if (hasTerminalControl(*text.getLine(i)))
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
    }
}

ReportStream::~ReportStream()
{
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
