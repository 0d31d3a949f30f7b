#include "cli/JobLoop.h"

#include <cstdio>
#include <string>

#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/CommandLineOptions.h"
#include "core/Utf8.h"
#include "text/EncodingSpec.h"
#include "text/FileStore.h"

namespace {

constexpr int kExitTempFileFailed = 3;
constexpr int kExitRunFailed = 4;
constexpr int kExitNotText = 5;

// Job words.
constexpr uint32_t kJobAlways = 0x8;
constexpr uint32_t kJobNotNormal = 0x1;
constexpr uint32_t kJobNormalText = 0x10;
constexpr uint32_t kFormatToStdout = 0x1;
constexpr uint32_t kFormatJson = 0x8;
constexpr uint32_t kFormatNotJson = 0x100;

constexpr int32_t kInputFile = 1;
constexpr int32_t kInputStream = 2;
constexpr int kStdinLoadFlags = FileStore::loadDeclaredCharset | FileStore::loadRefuseBinary;
constexpr int kResultXmlReport = 6;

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
        std::fputs(written == 0 ? "[ ]\n" : "]\n", stdout);
        std::fflush(stdout);
    }
    JsonArray(const JsonArray &) = delete;
    JsonArray &operator=(const JsonArray &) = delete;

    bool isActive() const { return active; }
    void add(FileStore &text)
    {
        if (text.getLineCount() == 0)
            return;
        std::fputs(written++ == 0 ? "[ " : ", ", stdout);
        text.writeFile(stdout, L"\n", FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
        std::fflush(stdout);
    }

private:
    bool active;
    int64_t written = 0;
};

void writeError(CommandLineOptions &options, const char *text)
{
    std::string line = options.getProgramNameA();
    line += text;
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

void writeHeader(CommandLineOptions &options, int64_t index, const wchar_t *name)
{
    StrStore title(L"File ");
    title.append(StrStore(index + 1)).append(L" of ");
    title.append(StrStore(static_cast<int64_t>(options.fileNames.getCount()))).append(L": ").append(name);
    StrStore rule;
    rule.appendCharRepeated(L'=', static_cast<int64_t>(title.length()) + 8);
    StrStore header;
    if (index != 0)
        header.appendChar(L'\n');
    header.append(rule).append(L"\n=== ").append(title).append(L" ===\n").append(rule).appendChar(L'\n');
    std::string bytes = toUtf8StdString(header.getString());
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

// The job's output words for the chosen output form.
void setOutputWords(const CommandLineOptions &options, int64_t job, bool writeResultHere)
{
    ZEQSetFlag(job, kFlagJob, kJobAlways, 1);
    ZEQSetFlag(job, kFlagJobFormat, kFormatJson, options.isJson() ? 1 : 0);
    if (!options.isJson())
        ZEQSetFlag(job, kFlagJobFormat, kFormatNotJson, 1);
    ZEQSetFlag(job, kFlagJobFormat, kFormatToStdout, !options.isXml() && !writeResultHere ? 1 : 0);
    if (options.isNormal()) {
        ZEQSetFlag(job, kFlagJob, kJobNotNormal, 0);
        ZEQSetFlag(job, kFlagJob, kJobNormalText, 1);
        ZEQSetFlag(job, kFlagJobFormat, kFormatNotJson, 0);
    } else {
        ZEQSetFlag(job, kFlagJob, kJobNotNormal, 1);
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
    return jobObject->document.loadFileEx(&options.stdinCopy, true, encoding, kStdinLoadFlags) ==
           FileStore::kLoadOk;
}

void writeXmlReport(int64_t resultHandle)
{
    auto *result = static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult));
    if (result == nullptr)
        return;
    result->initialize(kResultXmlReport);
    if (result->xmlBuffer)
        result->xmlBuffer->writeFile(stdout, L"\n", FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
    std::fflush(stdout);
}

void addJsonResult(JsonArray &array, int64_t resultHandle)
{
    if (auto *result = static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult)))
        array.add(result->outputText);
}

void runOneJob(CommandLineOptions &options, int64_t index, uint32_t stdinMode, JsonArray *array)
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
    const int64_t job = ZEQGetNewHandle(kNewJob);
    if (job < 0) {
        writeError(options, ": could not create/get jobhandle");
        return;
    }
    const bool collectJson = array != nullptr && array->isActive();
    ZEQSetInteger(job, kIntJobType, options.jobType());
    setOutputWords(options, job, collectJson);
    if (fromStdin) {
        ZEQSetInteger(job, kIntInputKind, kInputStream);
        if (!loadStdinCopy(options, job)) {
            writeError(options, ": error in input (binary file?)");
            options.exitCode = kExitNotText;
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

    const int64_t result = ZEQRunJob(nullptr, options.configHandle, job, 0);
    if (result < 0) {
        options.exitCode = kExitRunFailed;
    } else if (options.isXml()) {
        writeXmlReport(result);
    } else if (collectJson) {
        addJsonResult(*array, result);
    }
    ZEQFreeHandle(job, 0);
    if (result >= 0)
        ZEQFreeHandle(result, 0);
}

}  // namespace

void runFileJob(CommandLineOptions &options, int64_t index, uint32_t stdinMode)
{
    runOneJob(options, index, stdinMode, nullptr);
}

void runStdinJob(CommandLineOptions &options)
{
    options.stdinCopy = std::tmpfile();
    if (options.stdinCopy == nullptr) {
        writeError(options, ": failed to open temporary file");
        options.exitCode = kExitTempFileFailed;
        options.errorFlag = 1;
        return;
    }
    char buffer[1023];
    size_t count;
    bool copied = true;
    while (copied && (count = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
        copied = std::fwrite(buffer, 1, count, options.stdinCopy) == count;
    if (!copied || std::fflush(options.stdinCopy) != 0) {
        // A partial copy would be validated as if it were the whole input.
        writeError(options, ": failed to write temporary file");
        options.exitCode = kExitTempFileFailed;
        options.errorFlag = 1;
        std::fclose(options.stdinCopy);
        options.stdinCopy = nullptr;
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
        return;
    }
    JsonArray array(options.isJson() && count > 1);
    for (int64_t index = 0; index < count; ++index)
        runOneJob(options, index, 0, &array);
}
