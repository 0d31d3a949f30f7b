#pragma once
// Texts that go into the reports. Message texts and file names can hold any character of a
// document; the XML and CSV reports must stay readable by an XML parser or a CSV reader, and
// the text reports must never carry a terminal's control sequence.
#include "core/StrStore.h"

#include <cstddef>
#include <cstdint>

class FileStore;

// The decimal digits of value (a minus sign first when negative), as "%lld" writes them in any
// locale, into out, which has room for kDecimalRoom units; answers their number (no terminator).
constexpr size_t kDecimalRoom = 20;
size_t formatDecimal(wchar_t *out, int64_t value);
size_t formatDecimal(wchar_t *out, uint64_t value);
// Appends them to text: report numbers are many, and a formatted print of each costs more than
// the line it goes in.
StrStore &appendDecimal(StrStore &text, int64_t value);
StrStore &appendDecimal(StrStore &text, uint64_t value);

// Replaces every character that no report can carry (control characters other than tab, line
// feed and carriage return, and U+FFFE and U+FFFF, which XML forbids) by U+FFFD. Returns text.
StrStore &replaceReportControls(StrStore &text);
// A copy of text with those characters replaced.
StrStore reportSafeText(const StrStoreBase &text);

// A copy of text with every C0 control other than tab and every C1 control as U+FFFD: the
// form of a document's text or a file name on a terminal.
StrStore terminalSafeText(const StrStoreBase &text);
// The same for every line of a text report.
void replaceTerminalControls(FileStore &text);

// The console report of a run can be many times larger than its document (a message per line
// gives about fifty bytes of report per byte). The command-line program therefore lets a run
// write it to the standard output while it is made: RunJob names the report of such a run
// here, and the report writer hands its finished lines on. Only that one report streams; every
// other caller's result keeps the whole report.
void setReportStreaming(bool on);
class ReportStream {
public:
    // Streams text, when streaming is on and the run's report goes to the standard output,
    // until the object goes. A console report has its terminal controls replaced as it goes;
    // a JSON report has escaped them already.
    ReportStream(FileStore &text, bool toStdout, bool console = true);
    ~ReportStream();
    ReportStream(const ReportStream &) = delete;
    ReportStream &operator=(const ReportStream &) = delete;

private:
    // Whether this object named the streamed report: a nested run's must leave its outer
    // run's report streaming when it ends.
    bool streams = false;
};
// Writes the report's lines to the standard output and drops them, when text is the report
// being streamed and it holds at least minimumLines; every line must be complete.
void streamReportLines(FileStore &text, int64_t minimumLines);
