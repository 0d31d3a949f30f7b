#include "cli/JobLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/ReportText.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/CommandLineOptions.h"
#include "core/OutOfMemory.h"
#include "core/StandardOutput.h"
#include "core/Utf8.h"
#include "text/FileStore.h"
#include "text/LoadLimit.h"
#include "text/TextEncoding.h"

namespace {

constexpr int kExitTempFileFailed = 3;
constexpr int kExitRunFailed = 4;
constexpr int kExitNotText = 5;

constexpr int32_t kInputFile = 1;
constexpr int32_t kInputStream = 2;
constexpr int kStdinLoadFlags = FileStore::loadDeclaredCharset | FileStore::loadRefuseBinary;
constexpr int kResultXmlReport = 6;

const wchar_t kStandardInputName[] = L"standard input";

void writeBytes(const std::string &bytes)
{
    checkWrite(stdout, std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size());
}

void writeLineOf(const FileStore &text, int64_t index)
{
    const LineRef line = text.getLine(index);
    std::string bytes;
    if (line != nullptr)
        appendUtf8(bytes, line->getString(), line->length());
    bytes += '\n';
    writeBytes(bytes);
}

// The results of several files in JSON form, written as one array. A run writes its text
// itself otherwise; here the loop writes it, so that a file whose run failed leaves no empty
// slot and the array is closed whatever happens.
class JsonArray {
public:
    explicit JsonArray(bool active) : active(active) {}
    ~JsonArray()
    {
        if (!active)
            return;
        writeBytes(written == 0 ? "[ ]\n" : "]\n");
        flushStandardOutput();
    }
    JsonArray(const JsonArray &) = delete;
    JsonArray &operator=(const JsonArray &) = delete;

    bool isActive() const { return active; }
    void add(FileStore &text)
    {
        if (text.getLineCount() == 0)
            return;
        writeBytes(written++ == 0 ? "[ " : ", ");
        text.writeFile(stdout, L"\n", FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
        flushStandardOutput();
    }

private:
    bool active;
    int64_t written = 0;
};

// The XML reports of several files, written as one document: the declaration and the list
// element of the first report, the documents of every report, and one end of the list. A file
// whose run failed adds no document, and the list is closed whatever happens.
class XmlDocumentList {
public:
    explicit XmlDocumentList(bool active) : active(active) {}
    ~XmlDocumentList()
    {
        if (!active)
            return;
        if (written == 0)
            writeBytes("<?xml version=\"1.0\"?>\n<documentlist generator=\"Quillmark\" generatorversion=\"2026\">\n");
        writeBytes("</documentlist>\n");
        flushStandardOutput();
    }
    XmlDocumentList(const XmlDocumentList &) = delete;
    XmlDocumentList &operator=(const XmlDocumentList &) = delete;

    bool isActive() const { return active; }
    void add(const FileStore &report)
    {
        // A report is the declaration, the list's start tag, its documents and the end tag.
        const int64_t count = report.getLineCount();
        int64_t open = 0;
        while (open < count && !report.getLine(open)->beginsWith(L"<documentlist"))
            ++open;
        const int64_t close = count - 1;
        if (open >= close || !report.getLine(close)->equals(L"</documentlist>"))
            return;
        for (int64_t i = written++ == 0 ? 0 : open + 1; i < close; ++i)
            writeLineOf(report, i);
        flushStandardOutput();
    }

private:
    bool active;
    int64_t written = 0;
};

struct Collectors {
    JsonArray *json = nullptr;
    XmlDocumentList *xml = nullptr;
};

void writeError(CommandLineOptions &options, const char *text)
{
    std::string line = options.getProgramNameA();
    line += text;
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

// "<program>: <name>: <text>", the name without control characters.
void writeErrorAbout(CommandLineOptions &options, const wchar_t *name, const char *text)
{
    std::string line = options.getProgramNameA();
    line += ": ";
    line += toUtf8StdString(terminalSafeText(StrStore(name)).getString());
    line += ": ";
    line += text;
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void writeHeader(CommandLineOptions &options, int64_t index, const wchar_t *name)
{
    StrStore title(L"File ");
    title.append(StrStore(index + 1)).append(L" of ");
    title.append(StrStore(static_cast<int64_t>(options.fileNames.getCount()))).append(L": ");
    title.append(terminalSafeText(StrStore(name)));
    StrStore rule;
    rule.appendCharRepeated(L'=', static_cast<int64_t>(title.length()) + 8);
    StrStore header;
    if (index != 0)
        header.appendChar(L'\n');
    header.append(rule).append(L"\n=== ").append(title).append(L" ===\n").append(rule).appendChar(L'\n');
    writeBytes(toUtf8StdString(header.getString()));
}

// The job's output words for the chosen output form.
void setOutputWords(const CommandLineOptions &options, int64_t job, bool writeResultHere)
{
    ZEQSetFlag(job, kFlagJob, kJobWriteOutputFile, 1);
    ZEQSetFlag(job, kFlagJobFormat, kFormatJson, options.isJson() ? 1 : 0);
    if (!options.isJson())
        ZEQSetFlag(job, kFlagJobFormat, kFormatListOnly, 1);
    ZEQSetFlag(job, kFlagJobFormat, kFormatToStdout, !options.isXml() && !writeResultHere ? 1 : 0);
    ZEQSetFlag(job, kFlagJob, kJobTextReportUnread, options.isXml() ? 1 : 0);
    if (options.isNormal()) {
        ZEQSetFlag(job, kFlagJob, kJobMachineOutput, 0);
        ZEQSetFlag(job, kFlagJob, kJobNormalTextOutput, 1);
        ZEQSetFlag(job, kFlagJobFormat, kFormatListOnly, 0);
    } else {
        ZEQSetFlag(job, kFlagJob, kJobMachineOutput, 1);
    }
}

// The standard input's copy becomes the job's document at once. False for content that is not
// text.
bool loadStdinCopy(CommandLineOptions &options, int64_t job)
{
    auto *jobObject = static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob));
    if (jobObject == nullptr)
        return false;
    EncodingSpec encoding(jobObject->settings.codePage);
    if (jobObject->settings.loadOptions > 0)
        encoding.fallbackCodePage = jobObject->settings.loadOptions;
    return jobObject->document.loadFileEx(&options.stdinCopy, true, encoding, kStdinLoadFlags) == FileStore::kLoadOk;
}

ResultClass *resultOf(int64_t resultHandle)
{
    return static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult));
}

void writeXmlReport(ResultClass &result, XmlDocumentList *list)
{
    const bool listed = list != nullptr && list->isActive();
    if (!listed && !result.xmlBuffer) {
        // The report of a single file goes out while it is made.
        result.initialize(ResultClass::initXmlBuffer);
        if (result.xmlBuffer) {
            ReportStream stream(*result.xmlBuffer, true, false);
            result.writeXmlReport();
        }
    } else {
        result.initialize(kResultXmlReport);
    }
    if (!result.xmlBuffer)
        return;
    if (listed)
        list->add(*result.xmlBuffer);
    else
        result.xmlBuffer->writeFile(stdout, L"\n", FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
    flushStandardOutput();
}

// What the run's result says about the file beyond its report: memory that ran out (exit 4),
// a source that could not be read as a document (exit 5) or is larger than a document may be
// (exit 4), an options file that could not be used (exit 4). The last code set wins.
void takeResultState(CommandLineOptions &options, const ResultClass &result, const wchar_t *name)
{
    if (result.flags & kResultSourceUnreadable)
        options.exitCode = kExitNotText;
    if (result.flags & kResultSourceTooLarge)
        options.exitCode = kExitRunFailed;
    if (result.flags & kResultOptionsFileFailed)
        options.exitCode = kExitRunFailed;
    if (result.flags & kResultOutOfMemory) {
        writeErrorAbout(options, name, "out of memory");
        options.exitCode = kExitRunFailed;
    }
}

// The last job's result is left to the end of the process (kTeardownAtExit), its temporary
// files removed as freeing it would.
void releaseResult(int64_t resultHandle, ResultClass *result, bool lastJob)
{
    if (resultHandle < 0)
        return;
    if (lastJob && !kTeardownAtExit && result != nullptr)
        result->deleteTempFiles();
    else
        ZEQFreeHandle(resultHandle, 0);
}

void runOneJob(CommandLineOptions &options, int64_t index, uint32_t stdinMode, const Collectors &collect, bool lastJob)
{
    const bool fromStdin = (stdinMode & 1) != 0;
    const wchar_t *name = nullptr;
    if (!fromStdin) {
        name = options.fileNames.getStringChecked(index);
        if (name == nullptr || *name == 0)
            return;
        if (options.wantsFileHeader())
            writeHeader(options, index, name);
    }
    const wchar_t *shownName = fromStdin ? kStandardInputName : name;
    const uint64_t failures = outOfMemoryCount();
    const int64_t job = ZEQGetNewHandle(kNewJob);
    if (job < 0) {
        writeError(options, ": could not create/get jobhandle");
        return;
    }
    const bool collectJson = collect.json != nullptr && collect.json->isActive();
    ZEQSetInteger(job, kIntJobType, options.jobType());
    setOutputWords(options, job, collectJson);
    if (fromStdin) {
        ZEQSetInteger(job, kIntInputKind, kInputStream);
        if (!loadStdinCopy(options, job)) {
            if (outOfMemoryCount() != failures) {
                writeErrorAbout(options, shownName, "out of memory");
                options.exitCode = kExitRunFailed;
                restoreMemoryReserve();
            } else {
                writeError(options, ": error in input (binary file?)");
                options.exitCode = kExitNotText;
            }
            options.errorFlag = 1;
            ZEQFreeHandle(job, 0);
            return;
        }
    } else {
        ZEQSetInteger(job, kIntInputKind, kInputFile);
        ZEQSetString(job, kStrSourceFile, name);
    }
    if (options.format.isNotEmpty())
        ZEQSetString(job, kStrCustomMessageFormat, options.format.getString());
    if (options.modeIndex >= 0)
        ZEQSetInteger(job, kIntModeIndex, options.modeIndex);
    if (options.veoFile.isNotEmpty())
        ZEQSetString(job, kStrOptionsFile, options.veoFile.getString());

    const int64_t resultHandle = ZEQRunJob(nullptr, options.configHandle, job, 0);
    ResultClass *result = resultHandle >= 0 ? resultOf(resultHandle) : nullptr;
    if (result == nullptr) {
        // A run that failed without a result: out of memory is still said.
        if (outOfMemoryCount() != failures) {
            writeErrorAbout(options, shownName, "out of memory");
            restoreMemoryReserve();
        }
        options.exitCode = kExitRunFailed;
    } else {
        if (options.isXml())
            writeXmlReport(*result, collect.xml);
        else if (collectJson)
            collect.json->add(result->outputText);
        takeResultState(options, *result, shownName);
    }
    ZEQFreeHandle(job, 0);
    releaseResult(resultHandle, result, lastJob);
}

// Whether an input that fills the first block is binary by that block, as the load of a large
// file finds it before reading on: the load of the block alone, as the copy would be loaded.
bool isBinaryStart(const char *bytes, size_t count)
{
    if (std::memchr(bytes, 0, count) == nullptr)
        return false;
    FILE *block = fmemopen(const_cast<char *>(bytes), count, "rb");
    if (block == nullptr)
        return false;
    FileStore first;
    const bool loaded = first.loadFileEx(&block, true, EncodingSpec(), kStdinLoadFlags) == FileStore::kLoadOk;
    return !loaded && failedAsBinary(first);
}

// The standard input's copy goes to a temporary file of its own in TMPDIR (else /tmp), removed
// at once so that nothing is left behind; null on failure.
FILE *makeTemporaryFile()
{
    const char *folder = std::getenv("TMPDIR");
    std::string pattern = folder != nullptr && *folder != 0 ? folder : "/tmp";
    pattern += "/qmcheck-stdin-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return nullptr;
    unlink(pattern.c_str());
    FILE *file = fdopen(descriptor, "w+b");
    if (file == nullptr)
        close(descriptor);
    return file;
}

}  // namespace

void runFileJob(CommandLineOptions &options, int64_t index, uint32_t stdinMode)
{
    runOneJob(options, index, stdinMode, Collectors(), (stdinMode & 1) != 0);
}

void runStdinJob(CommandLineOptions &options)
{
    options.stdinCopy = makeTemporaryFile();
    if (options.stdinCopy == nullptr) {
        writeError(options, ": failed to open temporary file");
        options.exitCode = kExitTempFileFailed;
        options.errorFlag = 1;
        return;
    }
    // An input that never ends stops at the size a document may have, before it fills the
    // temporary folder.
    char buffer[65536];
    size_t count;
    bool copied = true;
    int64_t total = 0;
    // A partial copy would be validated as if it were the whole input.
    auto refuse = [&options](const char *text, int exitCode) {
        writeError(options, text);
        options.exitCode = exitCode;
        options.errorFlag = 1;
        std::fclose(options.stdinCopy);
        options.stdinCopy = nullptr;
    };
    while (copied && total <= kDocumentMaxBytes && (count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        if (total == 0 && count == sizeof buffer && isBinaryStart(buffer, count)) {
            refuse(": error in input (binary file?)", kExitNotText);
            return;
        }
        total += static_cast<int64_t>(count);
        copied = total > kDocumentMaxBytes || std::fwrite(buffer, 1, count, options.stdinCopy) == count;
    }
    const bool tooLarge = total > kDocumentMaxBytes;
    const int readError = !tooLarge && std::ferror(stdin) ? errno : 0;
    const bool problem = tooLarge || readError != 0 || !copied || std::fflush(options.stdinCopy) != 0;
    if (problem) {
        if (tooLarge) {
            std::string text = ": the standard input is larger than ";
            text += std::to_string(kDocumentMaxBytes >> 20);
            text += " MB, the most a document may have";
            refuse(text.c_str(), kExitRunFailed);
        } else if (readError != 0) {
            std::string text = ": error reading the standard input: ";
            text += std::strerror(readError);
            refuse(text.c_str(), kExitNotText);
        } else {
            refuse(": failed to write temporary file", kExitTempFileFailed);
        }
        return;
    }
    std::rewind(options.stdinCopy);
    runFileJob(options, 0, 1);
    // The load closes the copy; a job that never got that far leaves it to close here.
    if (options.stdinCopy != nullptr) {
        std::fclose(options.stdinCopy);
        options.stdinCopy = nullptr;
    }
}

void runJobs(CommandLineOptions &options)
{
    const int64_t count = static_cast<int64_t>(options.fileNames.getCount());
    if (count == 0) {
        runStdinJob(options);
        reportWriteError(options);
        return;
    }
    JsonArray array(options.isJson() && count > 1);
    XmlDocumentList list(options.isXml() && count > 1);
    const Collectors collect{&array, &list};
    // A report that could not be written ends the run: nothing after it would be seen either.
    for (int64_t index = 0; index < count && !reportWriteError(options); ++index)
        runOneJob(options, index, 0, collect, index + 1 == count);
}

bool reportWriteError(CommandLineOptions &options)
{
    flushStandardOutput();
    const int error = standardOutputFailure();
    if (error == 0)
        return false;
    if (!options.writeErrorReported) {
        options.writeErrorReported = true;
        std::string text = ": write error: ";
        text += std::strerror(error);
        writeError(options, text.c_str());
    }
    options.exitCode = kExitRunFailed;
    return true;
}
