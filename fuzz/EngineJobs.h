#pragma once
// What the targets that run documents through the engine share: their start, the build's
// configuration and the messages of one job as lines.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/ConfigurationOperations.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/EngineLayers.h"
#include "core/StrStore.h"
#include "fuzz/DefaultArguments.h"
#include "fuzz/MessageCompare.h"
#include "fuzz/ReportCheck.h"

// libFuzzer's entropic schedule keeps every feature seen fewer than 255 times as rare and
// searches that list for each feature of each run. A run of the engine with its configuration
// covers tens of thousands of features, so the search took three quarters of the time (about
// 17 inputs per second against 70 without it on the same machine). With plainSchedule the plain
// schedule is the default; a later -entropic=1 on the command line still wins.
//
// Such a target also reads inputs of at most 4096 bytes unless the command line says otherwise:
// libFuzzer takes the largest seed as the limit, and a run costs about its input's length, so a
// few large seeds would slow every run. And it checks for leaks only when asked to
// (-detect_leaks=1): libFuzzer runs the leak checker after every input whose run leaves more
// blocks than it frees, which a cache filled on first use does, and a check scans the whole heap
// of the loaded configuration (a quarter of fuzz_css's time went to it).
inline void startEngineTarget(int *argc, char ***argv, bool plainSchedule)
{
    static const char plain[] = "-entropic=0";
    static const char smallInputs[] = "-max_len=4096";
    static const char noLeakChecks[] = "-detect_leaks=0";
    if (plainSchedule)
        addDefaultArguments(argc, argv, {plain, smallInputs, noLeakChecks, QM_FUZZ_DICTIONARY_ARGUMENT});
    else
        addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    std::setlocale(LC_ALL, "C.UTF-8");
    installEngineLayers();
}

#ifdef QM_FUZZ_BINARY_DIR
inline std::string builtConfigurationPath()
{
    return std::string(QM_FUZZ_BINARY_DIR) + "/qmcheckV260.cfg";
}

// Starts the engine and loads the build's configuration into a new private handle; false when
// the file does not load (the handle is then an empty configuration).
inline bool loadBuiltConfiguration(int64_t &handle)
{
    ZEQInitializeEngine();
    handle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ZEQSetString(handle, kStrConfigurationFile, StrStore(builtConfigurationPath().c_str()).getString());
    return ZEQHTMLConfiguration(nullptr, handle, kOpLoad) >= 0;
}
#endif

// One job's run, its job and result handles kept until it goes, so that its messages can be
// compared with another run's record by record: the texts stay packed, and only a pair that
// differs (as the elapsed time does) is written out as lines.
class JobRun {
public:
    JobRun(int64_t job, int64_t result) : jobHandle(job), resultHandle(result) {}
    JobRun(const JobRun &) = delete;
    JobRun &operator=(const JobRun &) = delete;
    ~JobRun()
    {
        ZEQFreeHandle(resultHandle, 0);
        ZEQFreeHandle(jobHandle, 0);
    }

    const MsgStore *messages() const
    {
        const auto *result =
            static_cast<const ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult));
        return result != nullptr ? result->messages.get() : nullptr;
    }

    std::string lines() const { return messageLines(messages()); }
    bool sameMessages(const JobRun &other) const { return ::sameMessages(messages(), other.messages()); }

private:
    int64_t jobHandle, resultHandle;
};

// One job of the type over the document load(FileStore &) fills, named fileName. A run without
// a report stops the target (requireReport).
template <typename Load>
std::unique_ptr<JobRun> runJob(int64_t config, int32_t jobType, const wchar_t *fileName, uint32_t docTypeFlags,
                               Load load)
{
    const int64_t job = ZEQGetNewHandle(kNewJob);
    auto *jobRecord = static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob));
    askForTextReport(*jobRecord);
    jobRecord->settings.jobType = jobType;
    jobRecord->settings.inputKind = 2;
    jobRecord->settings.setSourceFileName(fileName);
    jobRecord->settings.docTypeFlags = docTypeFlags;
    load(jobRecord->document);
    const int64_t resultHandle = ZEQRunJob(nullptr, config, job, 0);
    requireReport(static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult)));
    return std::make_unique<JobRun>(job, resultHandle);
}

// The messages of one such job, one a line.
template <typename Load>
std::string runJobMessages(int64_t config, int32_t jobType, const wchar_t *fileName, uint32_t docTypeFlags, Load load)
{
    return runJob(config, jobType, fileName, docTypeFlags, load)->lines();
}
