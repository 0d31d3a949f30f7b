#pragma once
// What the targets that run documents through the engine share: their start, the build's
// configuration and the messages of one job as lines.
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The summary note opens with the run's elapsed seconds ("[Info] 0.03s, 2 errors, ..."), which
// differ between two runs of the same document on a busy machine: they are left out.
inline void maskElapsedTime(std::string &line)
{
    const std::string head = "[Info] ";
    if (line.compare(0, head.size(), head) != 0)
        return;
    size_t end = head.size();
    while (end < line.size() && ((line[end] >= '0' && line[end] <= '9') || line[end] == '.'))
        end++;
    if (end > head.size() && end < line.size() && line[end] == 's')
        line.replace(head.size(), end - head.size(), "#");
}

// One job of the type over the document load(FileStore &) fills, named fileName: its messages,
// one a line ("type id line:column text", the elapsed time masked). A run without a report stops
// the target (requireReport).
template <typename Load>
std::string runJobMessages(int64_t config, int32_t jobType, const wchar_t *fileName, uint32_t docTypeFlags, Load load)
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
    std::string out;
    auto *result = static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult));
    requireReport(result);
    std::string line;
    // Read without unpacking: the result and its messages go right after.
    StrStore scratch;
    // The numbers go straight into the lines: a run of the target makes hundreds of them.
    auto number = [&out](int64_t value, char after) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, end);
        out += after;
    };
    for (uint64_t i = 0; result->messages && i < result->messages->count(); i++) {
        const MessageClass *m = result->messages->at(i);
        m->textIn(scratch).getStdStringA(line);
        maskElapsedTime(line);
        number(m->getType(), ' ');
        number(m->msgId, ' ');
        number(m->getLineNum(), ':');
        number(m->getCharNum(), ' ');
        out += line;
        out += '\n';
    }
    ZEQFreeHandle(resultHandle, 0);
    ZEQFreeHandle(job, 0);
    return out;
}
