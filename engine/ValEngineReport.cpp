// The report a run leaves in its result: the console report with statistics and message list,
// the KEY=VALUE report, the JSON report and the list form.
#include <cwchar>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ReportText.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/ValidatorConfigClass.h"
#include "core/AsciiCase.h"
#include "core/DateTime.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/TextRows.h"
#include "engine/EngineReport.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/Escapes.h"

// Builds a run's report from its job and result, in the form the job's flags choose. writeReport
// is the way in: the list form is written alone, while the other forms get a header, the
// statistics and then, unless turned off, the messages, each appended to the result's outputText.
// Console text is laid out where it is written, but the machine forms send their values through
// writeReportValue, which picks KEY=VALUE or JSON by jsonOutput, so that member must be set before
// the first value. The message loops call streamReportLines as they go, so that a long report need
// not be held whole.
static void writeReportHeader(ValEngine &engine);
static void writeStatistics(ValEngine &engine);
static void writeJsonMessages(ValEngine &engine);
static void writeListLines(ValEngine &engine);
static void writeReportNumber(ValEngine &engine, const wchar_t *key, uint32_t value, bool addComma);
static void writeReportString(ValEngine &engine, const wchar_t *key, const StrStore &value, bool quoteValue,
                              bool addComma);
static bool printSourceLines(ValEngine &engine, ValEngine::SourceLineCursor &cursor, int64_t first, int64_t last);
static bool isValidLineRange(const ValEngine &engine, int64_t first, int64_t last);
static bool isMachineOutput(const ValEngine &engine);
// For these kinds writeStatistics leaves out the tag, entity, server section and HTML comment
// figures, as it does for a style sheet.
static bool isJsonFamilyDocument(const ValEngine &engine)
{
    return engine.run().documentKind == ValEngine::kindJson || engine.run().documentKind == ValEngine::kindJsonLines ||
           engine.run().documentKind == ValEngine::kindNdjson;
}

namespace {

// Job flag words.

// Result counters.
constexpr uint64_t kCounterServerSections = 1;
constexpr uint64_t kCounterIgnoredLines = 2;
constexpr uint64_t kCounterHtmlComments = 4;
// These tags are also among the start tags the structure counted, so writeStatistics subtracts
// them.
constexpr uint64_t kCounterSetAsideTags = 6;

// Structure item kinds.
constexpr size_t kItemStartTag = 0;
constexpr size_t kItemEntity = 3;
constexpr size_t kItemEndTag = 4;
// Start tags are counted under two kinds, and the reported number is the sum of this one and
// kItemStartTag.
constexpr size_t kItemStartTag2 = 9;

// Structure printing modes.
constexpr unsigned kPrintAppend = 0x40;
constexpr unsigned kPrintNoLeadingLine = 0x4;

const wchar_t *const kDefaultListFormat = L"\n%Type%%where2%: %category2%%msgtext%";
const wchar_t *const kDividerText = L"\n--------------------------------------------------\n";

// An index past the end of the counters reads as 0, so a result with fewer counters still gets its
// full set of rows. The result itself must not be null.
int32_t counterAt(const ResultClass *result, uint64_t index)
{
    return index < result->counters.size() ? result->counters.get(index) : 0;
}

// Appends the text with the JSON string escapes, and every other control character below 32 as
// \u00XX, so that any document and any file name give valid JSON.
void appendJsonText(StrStore &out, const wchar_t *text, size_t n)
{
    static const wchar_t hex[] = L"0123456789abcdef";
    // Start of the stretch not yet copied. Ordinary characters only extend it, so a text without
    // odd control characters is appended by a single call after the loop.
    size_t run = 0;
    for (size_t i = 0; i < n; ++i) {
        const wchar_t c = text[i];
        // The five control characters named here stay in the stretch, because appendJsonEscaped
        // has short escapes for them. The cast to unsigned matters where wchar_t is signed: a
        // negative value becomes large and is not taken for a control character.
        if (static_cast<uint32_t>(c) >= 0x20 || c == 0x08 || c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D)
            continue;
        appendJsonEscaped(out, text + run, i - run, 0);
        run = i + 1;
        const wchar_t unit[] = {L'\\', L'u', L'0', L'0', hex[(c >> 4) & 0xF], hex[c & 0xF], 0};
        out.append(unit);
    }
    appendJsonEscaped(out, text + run, n - run, 0);
}

// A source line longer than this is shown as an excerpt around the message's column: with one
// message per character, printing the whole line each time grows the report with the square
// of the line.
constexpr int64_t kLongSourceLine = 1000;

// A streamed report goes out in pieces of at least this many lines, or of this many characters
// of list lines: with -a a list line holds a long note, and 4096 of them held 5 MB.
constexpr int64_t kStreamedLines = 4096;
constexpr size_t kStreamedListChars = 1 << 18;
// The text report's lines hold a source line or its excerpt and a marker under it per message:
// 4096 of them held two megabytes at the peak of a message-heavy page.
constexpr int64_t kStreamedTextLines = 256;

// Prints "   N: " and the excerpt of a long line, then the marker line under the message's
// columns. Returns false (printing nothing) for a line short enough to print whole.
bool printSourceExcerpt(FileStore &out, const FileStore &document, int64_t lineNumber, const MessageClass &message)
{
    // Only the excerpt's characters are read: a long line is never made wide whole.
    const int64_t length = static_cast<int64_t>(document.getLineLength(lineNumber - 1));
    // On false the caller prints the whole line itself with printSourceLines, so nothing may be
    // added to the output before this test.
    if (length <= kLongSourceLine)
        return false;
    // A context outside 1 to 500 falls back to 150. With the marked length capped at the context
    // below, an excerpt holds at most 1500 characters of the line.
    int64_t context = message.getContextWidth();
    if (context < 1 || context > kLongSourceLine / 2)
        context = 150;
    const int64_t column = message.hasCharNum() ? message.getCharNum() : 1;
    int64_t marked = message.hasCharLength() ? message.getCharLength() : 1;
    if (marked > context)
        marked = context;
    // Columns count from 1 and both ends are inclusive. Column 2000 with 10 marked characters and
    // context 150 in a line of 5000 gives first 1850 and last 2000 + 10 - 1 + 150 = 2159.
    int64_t first = column - context;
    if (first < 1)
        first = 1;
    // A message's column may lie past the end of the line. Column 7000 in a line of 5000 gives
    // 6850, which is pulled back to 5000, so the excerpt still shows the last character and first
    // does not pass last.
    if (first > length)
        first = length;
    int64_t last = column + marked - 1 + context;
    if (last > length)
        last = length;

    wchar_t prefix[32];
    formatWideC(prefix, 32, L"%4lld: ", static_cast<long long>(lineNumber));
    StrStore line(0, static_cast<size_t>(last - first + 40));
    line.append(prefix);
    if (first > 1)
        line.append(L"...");
    // The parameter is generic because the lambda takes the line's characters in whatever width
    // they are handed over. Indexes count from 0, so first - 1 up to but not including last covers
    // the columns first to last.
    document.visitLine(lineNumber - 1, [&](const auto *chars, uint64_t) {
        for (int64_t k = first - 1; k < last; ++k)
            line.appendChar(static_cast<wchar_t>(chars[k]));
    });
    if (last < length)
        line.append(L"...");
    out.addLine(L"", 0);
    out.addLine(line, 0);
    // Without a column, or with one past the end of the line, there is no character to point at
    // and the excerpt stands without a marker.
    if (message.hasCharNum() && column <= length) {
        StrStore marker;
        // The dashes cover all that precedes the column in the line above: six places of line
        // number, colon and space, three dots if the start was cut, and the characters before the
        // column. With column 2000 and first 1850 that is 151 + 5 + 3 = 159, so the first bar
        // falls under the column itself.
        marker.appendCharRepeated(L'-', (column - first + 1) + 5 + (first > 1 ? 3 : 0));
        int64_t bars = marked;
        // The bars stop where the excerpt does. Column 4995 with length 10 in a line of 5000 has
        // last 5000, which leaves 6 bars.
        if (column + bars - 1 > last)
            bars = last - column + 1;
        // A message length of zero or less still gets one bar.
        marker.appendCharRepeated(L'|', bars < 1 ? 1 : bars);
        out.addLine(marker, 0);
    }
    return true;
}

}  // namespace

// Lets writeMessages set up the output and the prefix buffer once and reuse them for each source
// line it prints. It keeps a reference to the output, which must therefore outlive it.
class ValEngine::SourceLineCursor {
public:
    explicit SourceLineCursor(FileStore &target) : out(target) {}
    FileStore &out;
    StrStore line{0, size_t{1024}};
    // Wide enough for any line number: an int64_t takes at most 20 characters with its sign, and
    // colon, space and the closing NUL make 23.
    wchar_t prefix[32] = {};
};

// A run without a job counts as console output.
static bool isMachineOutput(const ValEngine &engine)
{
    return engine.run().context.job != nullptr &&
           (engine.run().context.job->settings.jobFlags & kJobMachineOutput) != 0;
}

void writeDivider(StrStore &out)
{
    out.append(kDividerText);
}

// Both ends count from 1 and are inclusive. An empty document has no valid range, since last would
// have to be at least 1 and at most 0.
static bool isValidLineRange(const ValEngine &engine, int64_t first, int64_t last)
{
    if (engine.run().context.job == nullptr)
        return false;
    return first >= 1 && first <= last && last <= engine.run().context.job->document.getLineCount();
}

void ValEngine::writeReport()
{
    // The report is written once per run. The flag is set before the checks below, so a call that
    // finds no job, no result or no configuration also uses up the one attempt.
    if ((run().flags & runReportWritten) != 0)
        return;
    run().flags |= runReportWritten;
    JobClass *job = run().context.job;
    ResultClass *result = run().context.result;
    if (job == nullptr || result == nullptr || run().configHandle < 0)
        return;
    const uint32_t formatFlags = job->settings.formatFlags;
    // The list form has neither header nor statistics, and it takes precedence over the machine
    // and JSON settings tested further down.
    if ((formatFlags & kFormatListOnly) != 0) {
        writeListLines(*this);
        return;
    }
    const bool machine = isMachineOutput(*this);
    // The JSON flag has an effect only together with machine output. This must be settled before
    // the header is written, because writeReportValue and writeMessages both branch on it.
    jsonOutput = machine && (formatFlags & kFormatJson) != 0;
    if (jsonOutput)
        result->outputText.addLine(L"{", 0);
    writeReportHeader(*this);
    writeStatistics(*this);
    if ((formatFlags & kFormatNoMessages) == 0)
        writeMessages();
    if (machine) {
        // Closes the object opened above. The member before the brace must have been written
        // without a comma: either the message array or, when messages are turned off, the last
        // statistics value.
        result->outputText.addLine(jsonOutput ? L"}" : L"ENDOFFILE=YES", 0);
        return;
    }
    // The tree belongs to the console report, as machine output has already returned. The mode is
    // added to summaryFlags rather than combined with a bitwise or, so that bit must not be set
    // there already.
    if (!isCssDocument(*this) && isOptionSet(OutputFlag::tree) && result->structure)
        result->structure->printStructure(result->outputText, run().summaryFlags + kPrintAppend);
}

// Fills the result's separate structureText rather than the report, and has a once-only flag of
// its own, so it does not depend on whether writeReport has run.
void writeStructureText(ValEngine &engine)
{
    if ((engine.run().flags & ValEngine::runStructureTextWritten) != 0)
        return;
    engine.run().flags |= ValEngine::runStructureTextWritten;
    JobClass *job = engine.run().context.job;
    ResultClass *result = engine.run().context.result;
    if (result == nullptr || !result->structure)
        return;
    // Without a job there is no setting to ask, and the text is then written.
    if (job == nullptr || (job->settings.jobFlags & kJobStructureText) != 0)
        result->structure->printStructure(result->structureText, engine.run().summaryFlags + kPrintNoLeadingLine);
}

// Writes one value as a line of its own. Key LINESINFILE with value 12 gives LINESINFILE=12 in the
// plain form and "linesinfile":12 followed by a comma in JSON. The quoting and comma arguments
// have no effect on the plain form.
void ValEngine::writeReportValue(const wchar_t *key, const wchar_t *value, bool quoteValue, bool addComma)
{
    ResultClass *result = run().context.result;
    if (result == nullptr)
        return;
    // The buffer is a member reused from call to call and is cleared before the arguments are
    // read, so neither key nor value may point into it.
    scratchText.clear();
    const wchar_t *name = key != nullptr ? key : L"";
    const wchar_t *text = value != nullptr ? value : L"";
    if (!jsonOutput) {
        scratchText.append(name);
        scratchText.appendChar(L'=');
        scratchText.append(text);
    } else {
        StrStore lowered(name);
        // Only ASCII letters are lowered, which is enough for the fixed keys used here and does
        // not depend on the locale.
        for (size_t i = 0; i < lowered.size(); i++)
            lowered.data()[i] = asciiToLower(lowered.data()[i]);
        scratchText.appendChar(L'"');
        appendJsonText(scratchText, lowered.getString(), lowered.length());
        scratchText.append(L"\":");
        if (quoteValue) {
            scratchText.appendChar(L'"');
            appendJsonText(scratchText, text, std::wcslen(text));
            scratchText.appendChar(L'"');
        } else {
            // An unquoted value goes out without escaping, so callers must pass text that is
            // already valid JSON, such as a number. The leading blank that %4.1f gives, as in "
            // 5.0", is allowed there as white space.
            scratchText.append(text);
        }
        if (addComma)
            scratchText.appendChar(L',');
    }
    result->outputText.addLineChars(scratchText.getString(), scratchText.length(), 0);
}

static void writeReportNumber(ValEngine &engine, const wchar_t *key, uint32_t value, bool addComma)
{
    wchar_t number[16];
    // The largest uint32_t, 4294967295, has ten digits, so 16 places are enough.
    formatWideC(number, 16, L"%u", value);
    engine.writeReportValue(key, number, false, addComma);
}

static void writeReportString(ValEngine &engine, const wchar_t *key, const StrStore &value, bool quoteValue,
                              bool addComma)
{
    engine.writeReportValue(key, value.getString(), quoteValue, addComma);
}

static void writeReportHeader(ValEngine &engine)
{
    JobClass *job = engine.run().context.job;
    ResultClass *result = engine.run().context.result;
    if (job == nullptr || result == nullptr)
        return;
    const wchar_t *fileName = job->settings.sourceFileName.getString();
    const int64_t characters = job->document.getTextLength(0);
    if (!isMachineOutput(engine)) {
        FileStore &out = result->outputText;
        out.addLine(L"", 0);
        StrStore line(textRow(TextRow::reportCheckingFile));
        // The console shows a placeholder for a missing file name, whereas the machine forms below
        // report it as an empty value.
        line.append(*fileName != 0 ? fileName : textRow(TextRow::reportNoFileName));
        line.append(textRow(TextRow::reportCharactersOpen))
            .appendLongLong(characters)
            .append(textRow(TextRow::reportCharactersClose));
        out.addLine(line, 0);
        StrStore date, time;
        formatDate(date, L"yyyy'-'MM'-'dd");
        formatTime(time, L"HH':'mm':'ss");
        line.setString(textRow(TextRow::reportCheckedOn));
        line.append(date);
        line.append(textRow(TextRow::reportCheckedAt));
        line.append(time);
        line.appendChar(L'.');
        // The line is left open, so the line breaks added next continue it instead of starting a
        // line of their own.
        out.addLine(line, FileStore::addLeaveOpen);
        out.addLine(L"\n\n", 0);
        return;
    }
    engine.writeReportValue(L"VALIDATOR", L"Quillmark on Linux", true, true);
    engine.writeReportValue(L"VERSION", L"2026", true, true);
    engine.writeReportValue(L"FILENAME", fileName, true, true);
    wchar_t number[32];
    formatWideC(number, 32, L"%lld", static_cast<long long>(characters));
    engine.writeReportValue(L"BYTESIZE", number, false, true);
    engine.writeReportValue(L"CHARSIZE", number, false, true);
}

static void writeStatistics(ValEngine &engine)
{
    JobClass *job = engine.run().context.job;
    ResultClass *result = engine.run().context.result;
    if (job == nullptr || result == nullptr)
        return;
    MsgStore *messages = result->messages.get();
    StructureStore *structure = result->structure.get();
    FileStore &out = result->outputText;

    const int64_t linesInFile = job->document.getLineCount();
    // The qualifier is needed: the variable being declared has the function's name and would
    // otherwise hide it in its own initializer.
    const int64_t linesChecked = ::linesChecked(engine);
    // An empty document gives 0 here instead of a division by zero, and both report forms then
    // leave the share out.
    const double percentChecked =
        linesInFile > 0 ? 100.0 * static_cast<double>(linesChecked) / static_cast<double>(linesInFile) : 0;
    uint32_t startTags = 0, endTags = 0, entities = 0;
    if (structure != nullptr) {
        // The sum is signed so that subtracting the tags set aside can be seen to go below zero: 5
        // + 2 - 8 is -1 and is reported as 0, where unsigned arithmetic would wrap to a huge
        // count.
        int64_t started = static_cast<int64_t>(structure->getTypeCounter(kItemStartTag)) +
                          structure->getTypeCounter(kItemStartTag2) - counterAt(result, kCounterSetAsideTags);
        // Tags set aside are among those counted; never below none.
        startTags = started > 0 ? static_cast<uint32_t>(started) : 0;
        endTags = static_cast<uint32_t>(structure->getTypeCounter(kItemEndTag));
        entities = static_cast<uint32_t>(structure->getTypeCounter(kItemEntity));
    }
    // Compares plain totals and does not pair the tags: 3 start tags and 2 end tags give 66.7.
    // Without start tags it is 0 and the share is left out below.
    const double percentClosed = startTags != 0 ? 100.0 * endTags / startTags : 0;
    const bool tagStatistics = !isCssDocument(engine) && !isJsonFamilyDocument(engine);
    const bool css = isCssDocument(engine);
    // A result without a message store reports zero for each message count, and for the first
    // lines as well, which suppresses their rows.
    const uint32_t errors = messages ? messages->counts.errors : 0;
    const uint32_t warnings = messages ? messages->counts.warnings : 0;
    const uint32_t limitNotices = messages ? messages->limitNotices : 0;
    const uint32_t comments = messages ? messages->counts.comments : 0;
    const uint32_t plain = messages ? messages->counts.messages : 0;
    const int64_t firstError = messages ? messages->firstErrorLine : 0;
    const int64_t firstWarning = messages ? messages->firstWarningLine : 0;
    const bool entityStatistics = tagStatistics && engine.isOptionSet(EntityFlag::referencesInText);
    const bool serverStatistics = tagStatistics && engine.isOptionSet(ValidatorFlag::serverCode);

    wchar_t buf[256];

    if (!isMachineOutput(engine)) {
        // A statistics row with its number, and the number with a fraction as text1.
        StrStore composed;
        // Looks up the sentence by name and fills in the number as int1 and the fraction as text1.
        // The text is composed and added before the call returns, so callers can reuse one
        // fraction buffer for the next row.
        auto row = [&](const wchar_t *name, int64_t number, const wchar_t *fraction, int lineFlags) {
            MessageTable::Args args;
            args.int1 = number;
            args.text1 = fraction;
            composed.setString(L"");
            MessageTable::compose(composed, MessageTable::sentence(name), args);
            out.addLine(composed, lineFlags);
        };
        wchar_t fraction[64];
        // Comments, plain messages and limit notices do not prevent this row; only errors and
        // warnings do.
        if (errors == 0 && warnings == 0)
            row(L"summary-no-problems", 0, nullptr, 0);
        if (!css) {
            formatWideC(fraction, 64, L"%.2f", result->elapsedSeconds);
            row(L"summary-lines-checked", static_cast<int>(linesChecked), fraction, 0);
        }
        // This row is left open so that the share can follow on the same line. When there is no
        // share, the empty line added in the other branch closes it.
        row(L"summary-lines-in-document", linesInFile, nullptr, FileStore::addLeaveOpen);
        if (!css && linesInFile > 0) {
            formatWideC(fraction, 64, L"%4.1f", percentChecked);
            row(L"summary-lines-checked-share", 0, fraction, 0);
        } else {
            out.addLine(L"", 0);
        }
        if (!css)
            row(L"summary-lines-ignored", counterAt(result, kCounterIgnoredLines), nullptr, 0);
        if (entityStatistics)
            row(L"summary-character-entities", entities, nullptr, 0);
        if (tagStatistics) {
            row(L"summary-start-tags", startTags, nullptr, 0);
            row(L"summary-end-tags", endTags, nullptr, FileStore::addLeaveOpen);
            if (startTags >= 1) {
                formatWideC(fraction, 64, L"%4.1f", percentClosed);
                row(L"summary-end-tags-share", 0, fraction, 0);
            } else {
                // Ends the row of end tags, which was left open for a share that cannot be given
                // without start tags.
                out.addLine(L"", 0);
            }
        }
        if (serverStatistics)
            row(L"summary-server-sections", counterAt(result, kCounterServerSections), nullptr, 0);
        if (tagStatistics)
            row(L"summary-html-comments", counterAt(result, kCounterHtmlComments), nullptr, 0);
        row(L"summary-validator-comments", comments, nullptr, 0);
        row(L"summary-messages", plain, nullptr, 0);
        // Errors, warnings and their first lines share one line of the report: each of these rows
        // is left open, and the empty line after them closes it.
        row(L"summary-errors", errors, nullptr, FileStore::addLeaveOpen);
        // Line numbers count from 1, so 0 stands for no error with a known line.
        if (firstError > 0)
            row(L"summary-first-in-line", firstError, nullptr, FileStore::addLeaveOpen);
        row(L"summary-warnings", warnings, nullptr, FileStore::addLeaveOpen);
        if (firstWarning > 0)
            row(L"summary-first-in-line", firstWarning, nullptr, FileStore::addLeaveOpen);
        out.addLine(L"", 0);
        if (limitNotices > 0)
            row(L"summary-limit-notices", limitNotices, nullptr, 0);
        out.addLine(kDividerText, 0);
        return;
    }

    // Each value written here ends in a comma, which is valid because MAXMESSAGECHARS follows
    // unconditionally as the last statistic.
    auto number = [&](const wchar_t *key, int64_t value) {
        formatWideC(buf, 256, L"%lld", static_cast<long long>(value));
        engine.writeReportValue(key, buf, false, true);
    };
    number(L"LINESCHECKED", linesChecked);
    if (linesInFile > 0) {
        formatWideC(buf, 256, L"%4.1f", percentChecked);
        engine.writeReportValue(L"PERCENTLINESCHECKED", buf, false, true);
    }
    number(L"LINESINFILE", linesInFile);
    number(L"LINESIGNORED", counterAt(result, kCounterIgnoredLines));
    if (entityStatistics)
        writeReportNumber(engine, L"NUMBEROFENTITIES", entities, true);
    if (tagStatistics) {
        writeReportNumber(engine, L"NUMBEROFTAGNAMES", startTags, true);
        writeReportNumber(engine, L"NUMBEROFCLOSINGTAGS", endTags, true);
        if (startTags > 0) {
            formatWideC(buf, 256, L"%4.1f", percentClosed);
            engine.writeReportValue(L"PERCENTCLOSED", buf, false, true);
        }
    }
    if (serverStatistics)
        number(L"SERVERSECTIONS", counterAt(result, kCounterServerSections));
    if (tagStatistics)
        number(L"NUMBEROFHTMLCOMMENTS", counterAt(result, kCounterHtmlComments));
    writeReportNumber(engine, L"NUMBEROFVALIDATORCOMMENTS", comments, true);
    writeReportNumber(engine, L"NUMBEROFMESSAGES", plain, true);
    writeReportNumber(engine, L"NUMBEROFERRORS", errors, true);
    writeReportNumber(engine, L"NUMBEROFWARNINGS", warnings, true);
    writeReportNumber(engine, L"NUMBEROFLIMITNOTICES", limitNotices, true);
    // JSON allows no comma before a closing brace, so the last statistic gets one only if the
    // message array comes after it. This test must match the one in writeReport that decides
    // whether messages are written.
    const bool listFollows = (job->settings.formatFlags & kFormatNoMessages) == 0;
    writeReportNumber(engine, L"MAXMESSAGECHARS", messages ? static_cast<uint32_t>(messages->longestText()) : 0,
                      listFollows);
}

namespace {

// "%4lld: " of the line number, without a formatted print per source line.
size_t formatLinePrefix(wchar_t *out, int64_t lineNumber)
{
    wchar_t digits[kDecimalRoom];
    const size_t n = formatDecimal(digits, lineNumber);
    size_t k = 0;
    for (size_t pad = n; pad < 4; pad++)
        out[k++] = L' ';
    for (size_t i = 0; i < n; i++)
        out[k++] = digits[i];
    out[k++] = L':';
    out[k++] = L' ';
    out[k] = 0;
    return k;
}

}  // namespace

static bool printSourceLines(ValEngine &engine, ValEngine::SourceLineCursor &cursor, int64_t first, int64_t last)
{
    // A range outside the document adds nothing at all, not even the empty line that otherwise
    // comes before the source.
    if (!isValidLineRange(engine, first, last))
        return false;
    const FileStore &document = engine.run().context.job->document;
    cursor.out.addEmptyLine();
    // Each line is copied into the report at once: read through a room, the whole source
    // shown keeps no wide copy of the document.
    WideLineRoom room;
    for (int64_t i = first; i <= last; i++) {
        const size_t n = formatLinePrefix(cursor.prefix, i);
        // Left open so that the source text joins its number on the same line.
        cursor.out.addLineChars(cursor.prefix, n, FileStore::addLeaveOpen);
        // The line as a C string: a NUL in it ends what is shown.
        uint64_t length = 0;
        // Line numbers count from 1 in messages and in the report, but from 0 in the document. A
        // line that cannot be read is shown as a number with no text.
        const wchar_t *text = document.readLineChars(i - 1, length, room);
        const wchar_t *chars = text != nullptr ? text : L"";
        cursor.out.addLineChars(chars, std::wcslen(chars), 0);
    }
    return true;
}

void ValEngine::writeMessages()
{
    if (jsonOutput) {
        writeJsonMessages(*this);
        return;
    }
    JobClass *job = run().context.job;
    ResultClass *result = run().context.result;
    if (job == nullptr || result == nullptr || !result->messages)
        return;
    try {
        MsgStore &store = *result->messages;
        FileStore &out = result->outputText;
        const bool machine = isMachineOutput(*this);
        const int32_t extended = (job->settings.formatFlags & kFormatExtended) != 0 ? 1 : 0;
        const bool sourceFlag = isOptionSet(OutputFlag::sourceLines);
        const bool wholeFlag = isOptionSet(OutputFlag::wholeSource);
        // The two ways of showing source exclude each other: the whole document once before the
        // messages, or the affected line above each message. Machine output uses neither.
        const bool whole = !machine && sourceFlag && wholeFlag;
        const bool perLine = !machine && sourceFlag && !wholeFlag;
        const int64_t width = run().config != nullptr ? run().config->validator.lineLength : 70;
        SourceLineCursor cursor(out);
        store.setCursor(0);
        if (whole) {
            // For an empty document the range 1 to 0 is refused, and just the divider is written.
            printSourceLines(*this, cursor, 1, job->document.getLineCount());
            out.addLine(kDividerText, 0);
        }
        if (store.count() > 0)
            store.at(0)->writeText(&out, MessageClass::writeResetNumbers, -1, false, 0);
        // Writes one message in the form of the report. In the console form it first prints the
        // source line, shortened if it is long, and then the message text.
        auto writeOne = [&](MessageClass *message, bool withSource) {
            if (machine) {
                message->writeText(&out, MessageClass::writeKeyValue, -1, false, extended);
                return;
            }
            // writeText is asked for a marker line unless the excerpt has already drawn its own.
            // The excerpt's marker is placed for the cut line, so a second one based on the full
            // column would not fit it.
            bool marker = perLine;
            if (withSource && perLine && isValidLineRange(*this, message->getLineNum(), message->getLineNum())) {
                if (printSourceExcerpt(out, job->document, message->getLineNum(), *message))
                    marker = false;
                else
                    printSourceLines(*this, cursor, message->getLineNum(), message->getLineNum());
            }
            message->writeText(&out, MessageClass::writeConsole, width, marker, 0);
        };
        // The finished lines of a report the command-line program streams go out as they come.
        for (uint64_t i = 0; i < store.count(); i++) {
            MessageClass *message = store.at(i);
            // Messages with a line number come first, in store order, and the second loop adds
            // those without one. The two conditions are complementary, so each message is written
            // exactly once.
            if (message != nullptr && message->getLineNum() > 0)
                writeOne(message, true);
            streamReportLines(out, kStreamedTextLines);
        }
        store.setCursor(0);
        for (uint64_t i = 0; i < store.count(); i++) {
            MessageClass *message = store.at(i);
            if (message != nullptr && message->getLineNum() <= 0)
                writeOne(message, false);
            streamReportLines(out, kStreamedTextLines);
        }
        if (!machine)
            out.addLine(kDividerText, 0);
    } catch (const Exception &e) {
        // The exception is passed on with a code that tells the caller it arose while messages
        // were being written.
        rethrowWithCode(MessageId::writeMessagesFault, e);
    }
}

static void writeJsonMessages(ValEngine &engine)
{
    ResultClass *result = engine.run().context.result;
    if (result == nullptr)
        return;
    FileStore &out = result->outputText;
    // The array is opened and closed even when there is no message store, so a reader finds the
    // member in any case, if need be empty.
    out.addLine(L"\"messages\":[", 0);
    if (result->messages) {
        MsgStore &store = *result->messages;
        store.setCursor(0);
        wchar_t buf[kDecimalRoom + 1];
        auto number = [&](const wchar_t *key, int64_t value) {
            buf[formatDecimal(buf, value)] = 0;
            engine.writeReportValue(key, buf, false, true);
        };
        StrStore text;
        StrStore scratch;
        for (uint64_t i = 0; i < store.count(); i++) {
            MessageClass *message = store.at(i);
            if (message == nullptr)
                continue;
            out.addLine(i == 0 ? L"{" : L",{", 0);
            const wchar_t *type = message->typeNameUpper();
            engine.writeReportValue(L"messagetype", type != nullptr && *type != 0 ? type : L"UNKNOWN", true, true);
            if (message->hasCategoryText())
                engine.writeReportValue(L"messagecategory", message->getCategoryText(), true, true);
            number(L"messagenumber", message->number);
            // A packed text gives its numbers by being read: once each.
            const int32_t flag = message->getMessageFlag(), flag2 = message->getMessageFlag2();
            // Flag words of zero or less are left out, but a message id of 0 is written: the test
            // for the id below is different on purpose of its range, which begins at 0.
            if (flag > 0)
                number(L"messageflag", flag);
            if (flag2 > 0)
                number(L"messageflag2", flag2);
            number(L"messageflags", message->getFlags());
            if (message->getMsgId() >= 0)
                number(L"messageid", message->getMsgId());
            // Position members depend on one another: a column is given only with a line, and a
            // length only with a column.
            if (message->getLineNum() > 0) {
                number(L"linenumber", message->getLineNum());
                if (message->getCharNum() > 0) {
                    number(L"charlocation", message->getCharNum());
                    if (message->getCharLength() > 0)
                        number(L"charlocationlength", message->getCharLength());
                }
            }
            MessageClass::stripLeadingGroups(message->textIn(scratch).getString(), text);
            // This must remain the object's last member. It is the one written without a comma,
            // while those before it all end in one.
            writeReportString(engine, L"message", text, true, false);
            out.addLine(L"}", 0);
            streamReportLines(out, kStreamedLines);
        }
    }
    out.addLine(L"]", 0);
}

static void writeListLines(ValEngine &engine)
{
    JobClass *job = engine.run().context.job;
    ResultClass *result = engine.run().context.result;
    if (job == nullptr || result == nullptr || !result->messages)
        return;
    try {
        const wchar_t *format = kDefaultListFormat;
        if (job->settings.variables) {
            // A non-empty string in this variable replaces the default format. The format then
            // points into the variable's own text, which must stay unchanged until the loop is
            // done.
            SymbolValueEntry *custom = job->settings.variables->find(L"custommsgformat");
            if (custom != nullptr && custom->value.isString() && custom->value.stringLength() > 0)
                format = custom->value.getText();
        }
        MsgStore &store = *result->messages;
        StrStore line(0, size_t{512});
        // Characters added since lines were last sent out. Lines alone are a poor measure here,
        // since a custom format or a long note can make a single line very long.
        size_t held = 0;
        for (uint64_t i = 0; i < store.count(); i++) {
            MessageClass *message = store.at(i);
            if (message == nullptr)
                continue;
            message->formatCustom(line, format, 0);
            result->outputText.addLineChars(line.getString(), line.length(), 0);
            held += line.length();
            const bool many = held >= kStreamedListChars;
            // Once 262144 characters are held, the minimum drops to one line, so the lines go out
            // however few they are. Otherwise the usual 4096 lines must have gathered.
            streamReportLines(result->outputText, many ? 1 : kStreamedLines);
            // An empty output means the lines have just been sent by their number, so the count of
            // characters starts again as well.
            if (many || result->outputText.getLineCount() == 0)
                held = 0;
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::writeListLinesFault, e);
    }
}
