#include "api/RunJob.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <new>

#include "api/ConfigClass.h"
#include "api/ConfigurationComparators.h"
#include "api/DocumentTools.h"
#include "api/EngineLink.h"
#include "api/EngineState.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/ReportText.h"
#include "api/ResultClass.h"
#include "api/RunContext.h"
#include "api/ValidatorEngineOptionsImport.h"
#include "config/CfgStore.h"
#include "core/ConsoleMessageBox.h"
#include "core/MessageIds.h"
#include "core/OutOfMemory.h"
#include "core/TextRows.h"
#include "text/LoadLimit.h"
#include "text/TextEncoding.h"

namespace {

const wchar_t *const kFunction = L"ZEQRunJob";

// Job types that a new engine checks and those the document tools handle, as masks of 1 << type.
constexpr uint32_t kEngineTypes = 0x7cc740;
constexpr uint32_t kToolTypes = 0x1383e;
constexpr int32_t kTypeLinkCache = 7;
constexpr int32_t kTypeLinkCheck = 8;
constexpr int32_t kTypeSpellCheck = 9;
constexpr int32_t kTypeTidyWithDialog = 12;

// Load flags of the source document: find a declared charset, refuse binary content.
constexpr int kLoadFlags = 0x44;
constexpr int32_t kOutOfMemoryError = MessageId::kErrorOutOfMemoryId;
constexpr int32_t kLargestDocumentKind = 43;

bool isType(uint32_t mask, int32_t type)
{
    return type >= 0 && type < 32 && ((mask >> type) & 1) != 0;
}

// A style sheet without a byte order mark or @charset is UTF-8, bad bytes read as U+FFFD, as a
// browser reads it: it is checked, not refused.
int loadFlagsFor(JobSettings &settings)
{
    constexpr int32_t kJobTypeStyleSheet = 10;
    bool sheet = settings.jobType == kJobTypeStyleSheet;
    if (!sheet && settings.contentType.isNotEmpty())
        sheet = settings.contentType.equalsNoCase(L"text/css");
    else if (!sheet) {
        const StrStore *extension = settings.getExtension();
        sheet = extension != nullptr && extension->equalsNoCase(L"css");
    }
    return sheet ? kLoadFlags | FileStore::loadReplaceBadUtf8 : kLoadFlags;
}

// False when the named source could not be read as a document; the job then has the error and
// an empty document.
bool loadSourceDocument(JobClass &job)
{
    JobSettings &settings = job.settings;
    FileStore &document = job.document;
    if (settings.fileKind <= kLargestDocumentKind)
        document.setDocumentType(settings.fileKind);
    EncodingSpec encoding(settings.codePage);
    if (settings.loadOptions > 0)
        encoding.fallbackCodePage = settings.loadOptions;
    const StrStore &name = settings.sourceFileName;
    int loaded = name.isEmpty() ? FileStore::kLoadFailed
                                : document.loadFile(name.getString(), L"rb", encoding, loadFlagsFor(settings));
    if (loaded != FileStore::kLoadOk) {
        if (name.isEmpty()) {
            job.addError(MessageId::runJobCanTLoadJobSourceError, textRow(TextRow::runJobCanTLoadJobSource));
            return false;
        }
        StrStore text(textRow(TextRow::runJobErrorLoadingJobSourceDocument));
        text.append(name);
        text.append(L"\") - ");
        ErrorStore *error = document.getErrorInfo();
        if (error != nullptr && error->isSet()) {
            text.append(L"details: ");
            error->appendTo(text);
        } else {
            text.append(textRow(TextRow::runJobDoesDocumentExist));
        }
        job.addError(MessageId::runJobCanTLoadJobSourceError, text.getString());
        return false;
    }
    // The report names the file that was read: a quoted name may have stood for another.
    if (const StrStore *read = document.getFileName(); read != nullptr && read->isNotEmpty() && !read->equals(&name))
        settings.sourceFileName.setString(read->getString());
    settings.documentFlags &= ~kDocumentBomBits;
    if (document.hasByteOrderMark()) {
        switch (document.getCodePage()) {
        case 65001: settings.documentFlags |= 1; break;
        case 1201: settings.documentFlags |= 2; break;
        case 1200: settings.documentFlags |= 4; break;
        default: break;
        }
    } else {
        settings.documentFlags |= kDocumentNoBom;
    }
    // Code page 0 is the default decoding, which is UTF-8 here: a Unicode document too.
    if (document.isUnicodeCodePage() || document.getCodePage() == 0)
        settings.jobFlags |= kJobUnicodeCodePage;
    else
        settings.jobFlags &= ~uint32_t{kJobUnicodeCodePage};
    return true;
}

// A fresh engine for the result, which owns it; the result's earlier engine goes first.
ValEngine *attachNewEngine(ResultClass &result, JobClass &job, const RunContext &context)
{
    engineCalls().destroy(result.engine);
    result.engine = nullptr;
    ValEngine *engine = engineCalls().create(context);
    result.engine = engine;
    job.engine = engine;
    return engine;
}

void showNoElementsBox(void *owner)
{
    if (EngineState *state = EngineState::instance(); state != nullptr && !state->isFlag80Clear())
        return;
    consoleMessageBox(owner, textRow(TextRow::runJobNoUserDefinedTagNamesBox), L"Quillmark: Cannot Validate", 0,
                      L"Can't validate.", nullptr);
}

int64_t runEngine(RunContext &context, ConfigClass &config, JobClass &job, ResultClass &result)
{
    ValEngine *engine = attachNewEngine(result, job, context);
    if (engine == nullptr)
        return kRunJobNoEngine;
    if (engineCalls().initialize(engine, 1) < 0)
        return ZEQReportError(kRunJobValidationFailed, kFunction, L"ValEngine::Initialize() failed");
    const int32_t type = job.settings.jobType;
    if (type != kTypeLinkCheck && type != kTypeSpellCheck) {
        CfgStore *store = config.getCfgStore();
        if (store == nullptr || !store->hasOrdinaryTagNames()) {
            showNoElementsBox(context.owner);
            job.settings.error.setError(MessageId::runJobNoUserDefinedTagNamesError,
                                        textRow(TextRow::runJobNoUserDefinedTagNames));
            return kRunJobNoElements;
        }
    }
    int answer = engineCalls().validate(engine);
    engineCalls().afterRun(engine);
    if (StrStore text; engineCalls().errorText(engine, text))
        ZEQReportError(0, kFunction, text);
    return answer < 0 ? kRunJobValidationFailed : result.getHandle();
}

// The run ran out of memory: what it made is dropped with the document, and a run of the empty
// document with the failure as the job's error takes its place, so that every form of output
// stays whole and says what happened.
int64_t reportOutOfMemory(RunContext &context, ConfigClass &config, JobClass &job, ResultClass &result)
{
    engineCalls().destroy(result.engine);
    result.engine = nullptr;
    job.engine = nullptr;
    result.outputText.reset(0);
    result.structureText.reset(0);
    result.messages.reset();
    result.structure.reset();
    result.xmlBuffer.reset();
    result.csvBuffer.reset();
    job.document.reset(0);
    job.errors.reset();
    StrStore text(textRow(TextRow::runJobOutMemoryCheckingJobSource));
    text.append(job.sourceFileName());
    text.append(textRow(TextRow::runJobWasChecked));
    job.addError(kOutOfMemoryError, text.getString());
    return runEngine(context, config, job, result);
}

// Whether the run's report is console text or JSON that writeOutput would write to the
// standard output alone, first to last: only such a report may go out while it is made.
bool streamsReport(const JobClass &job, const ConfigClass &config)
{
    const JobSettings &settings = job.settings;
    if ((settings.formatFlags & kFormatToStdout) == 0)
        return false;
    if (job.nestedDocument != nullptr || job.isDocumentTool())
        return false;
    if ((settings.jobFlags & kJobWriteOutputFile) != 0 && settings.outputFileName.isNotEmpty())
        return false;
    // The XML report would go to the standard output before it.
    return (settings.jobFlags & kJobNormalTextOutput) == 0 || !job.wantsOutputFlag(&config);
}

int64_t writeOutput(RunContext &context, JobClass &job, ResultClass &result, int64_t answer)
{
    const bool toStdout = (job.settings.formatFlags & kFormatToStdout) != 0;
    const bool toFile = (job.settings.jobFlags & kJobWriteOutputFile) != 0;
    if (ZEQGetFlag(result.getHandle(), kFlagResultProblems, 2) > 0)
        return answer;
    if (!toStdout && !toFile)
        return answer;
    const bool tool = job.isDocumentTool();
    int32_t mode = 1;
    if ((job.settings.jobFlags & kJobNormalTextOutput) != 0 && !tool) {
        mode = 2;
        ValEngine *engine = result.engine;
        ConfigClass *config = context.configuration;
        if (engine != nullptr && engineCalls().runConfigHandle(engine) >= 0 && job.wantsOutputFlag(config)) {
            job.reportFileName(config, 4);
            const StrStore &reportName = job.settings.xmlReportName;
            if (reportName.isNotEmpty() || toStdout) {
                result.initialize(6);
                if (result.xmlBuffer) {
                    if (toFile && reportName.isNotEmpty())
                        result.xmlBuffer->writeFile(reportName, L"\n",
                                                    FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
                    if (toStdout) {
                        result.xmlBuffer->writeFile(stdout, L"\n",
                                                    FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
                        std::fflush(stdout);
                    }
                }
            }
        }
    }
    if (toStdout) {
        if ((job.settings.formatFlags & kFormatJson) == 0)
            replaceTerminalControls(result.outputText);
        result.outputText.writeFile(stdout, L"\n", FileStore::writeUtf8 | FileStore::writeNoByteOrderMark);
        std::fflush(stdout);
    }
    if (toFile && job.settings.outputFileName.isNotEmpty() && !(tool && (result.flags & kResultNoToolOutput) != 0)) {
        if (writeToolOutput(context, mode) < 0 &&
            ZEQSetFlag(result.getHandle(), kFlagResult, kResultOutputFileFailed, 1) < 0) {
            job.settings.error.setError(MessageId::zeqsetflagFailedError, L"ZEQSetFlag() failed");
            return kRunJobOutputFlagFailed;
        }
    }
    return answer;
}

int64_t runJob(void *owner, int64_t configHandle, int64_t jobHandle, int64_t &resultHandle)
{
    auto *job = static_cast<JobClass *>(getHandleOfType(jobHandle, ValidatorBaseClass::kindJob));
    if (job == nullptr)
        return ZEQError(kRunJobNotAJob, kFunction, kReasonBadHandle);
    job->settings.error.clear();
    // The errors of a run are those of its own load; an earlier run's stay out of this one.
    if (job->errors)
        job->errors.reset();
    const int32_t type = job->settings.jobType;

    auto *config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    if (config == nullptr) {
        if (type == kTypeLinkCache)
            ZEQFreeHandle(jobHandle, 0);
        return ZEQError(kRunJobNotAConfiguration, kFunction, kReasonBadHandle);
    }
    bool optionsFileFailed = false;
    if (job->settings.optionsFileName.isNotEmpty())
        optionsFileFailed = importValidatorEngineOptions(owner, job->settings.optionsFileName, config, 0) != 0;
    EngineState *state = EngineState::instance();
    if (type == kTypeLinkCache) {
        if (state != nullptr)
            state->setCurrentConfiguration(configHandle, config);
        ZEQFreeHandle(jobHandle, 0);
        return 0;
    }
    const bool engineType = isType(kEngineTypes, type);
    if (!engineType && !isType(kToolTypes, type))
        return ZEQReportError(kRunJobBadType, kFunction, textRow(TextRow::runJobBadSetJobType));

    resultHandle = ZEQGetNewHandle(kNewResult);
    if (resultHandle < 0)
        return kRunJobNoResultHandle;
    auto *result = static_cast<ResultClass *>(getHandleOfType(resultHandle, ValidatorBaseClass::kindResult));
    if (result == nullptr)
        return kRunJobNoResult;

    // A nested document runs inside its parent's run, which already holds the lock.
    std::unique_lock<std::mutex> runLock;
    if (state != nullptr && type != kTypeTidyWithDialog && job->nestedDocument == nullptr)
        runLock = std::unique_lock<std::mutex>(state->runMutex);

    setComparatorGlobals(config, owner);
    RunContext context;
    context.engineState = state;
    context.configuration = config;
    context.job = job;
    context.result = result;
    context.owner = owner;

    // Memory that runs out anywhere in the run counts, also when something caught the failure.
    // A load that ran out leaves the error on the job and an empty document, which runs as
    // usual; a check that ran out is reported by a run of the empty document instead.
    uint64_t failures = outOfMemoryCount();
    bool sourceRead = true;
    bool sourceTooLarge = false;
    bool outOfMemory = false;
    int64_t answer = kRunJobValidationFailed;
    try {
        if (job->settings.inputKind == 1) {
            sourceRead = loadSourceDocument(*job);
            sourceTooLarge = !sourceRead && failedAsTooLarge(job->document);
            if (outOfMemoryCount() != failures) {
                outOfMemory = true;
                restoreMemoryReserve();
                failures = outOfMemoryCount();
            }
        }
        if (engineType) {
            ReportStream stream(result->outputText, streamsReport(*job, *config),
                                (job->settings.formatFlags & kFormatJson) == 0);
            answer = runEngine(context, *config, *job, *result);
        } else {
            answer = runDocumentTool(context) < 0 ? kRunJobToolFailed : resultHandle;
        }
    } catch (const EOutOfMemoryError &) {
    } catch (const std::bad_alloc &) {
        noteOutOfMemory();
    }
    if (outOfMemoryCount() != failures) {
        outOfMemory = true;
        if (!engineType)
            return ZEQError(kRunJobValidationFailed, kFunction, kReasonNoMemory);
        answer = reportOutOfMemory(context, *config, *job, *result);
        restoreMemoryReserve();
    }
    if (answer >= 0) {
        if (outOfMemory)
            result->flags |= kResultOutOfMemory;
        if (!sourceRead)
            result->flags |= sourceTooLarge ? kResultSourceTooLarge : kResultSourceUnreadable;
        if (optionsFileFailed)
            result->flags |= kResultOptionsFileFailed;
        answer = writeOutput(context, *job, *result, answer);
    }
    return answer;
}

}  // namespace

int64_t ZEQRunJob(void *owner, int64_t configHandle, int64_t jobHandle, int32_t)
{
    // The interface never throws to its caller: a failure inside the run is a failed run.
    int64_t resultHandle = -1;
    int64_t answer;
    try {
        answer = runJob(owner, configHandle, jobHandle, resultHandle);
    } catch (const Exception &e) {
        StrStore text;
        text.appendException(e);
        answer = ZEQReportError(kRunJobValidationFailed, kFunction, text);
    } catch (const std::bad_alloc &) {
        answer = ZEQError(kRunJobValidationFailed, kFunction, kReasonNoMemory);
    }
    if (answer < 0 && resultHandle >= 0)
        ZEQFreeHandle(resultHandle, 0);
    return answer;
}
