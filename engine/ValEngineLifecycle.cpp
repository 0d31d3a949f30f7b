// The engine's life cycle: per-run set-up from a private copy of the job's configuration, the
// guarded validation, the end of the run and the return of the configuration's state.
#include <chrono>
#include <iterator>

#include "api/JobSettings.h"
#include "api/ConfigFlagValues.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "api/ConfigClass.h"
#include "engine/TagClass.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace {

constexpr int32_t kJobDocTypeFlags = 5007;
constexpr int32_t kInterpreterErrorMessage = 460;

int64_t nowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MsgStore *ValEngine::messageStore() const
{
    return jobContext.result != nullptr ? jobContext.result->messages.get() : nullptr;
}

bool ValEngine::isOptionSet(int32_t id, uint32_t mask) const
{
    // Asked hundreds of thousands of times a page: the run's own configuration answers
    // directly, without the handle table; its words may still change during the run.
    if (runConfig != nullptr && runConfigHandle >= 0 && runConfig->getHandle() == runConfigHandle)
        return getConfigurationFlag(*runConfig, id, mask) > 0;
    return runConfigHandle >= 0 && ZEQGetFlag(runConfigHandle, id, mask) > 0;
}

void ValEngine::setRunOption(int32_t id, uint32_t mask, bool on)
{
    if (runConfigHandle >= 0) ZEQSetFlag(runConfigHandle, id, mask, on ? 1 : 0);
}

bool ValEngine::isCustomElementsChecking() const
{
    return isOptionSet(ValidatorFlag2::customElements);
}

int ValEngine::Initialize(int flags)
{
    if ((flags & 1) == 0) return 0;
    ConfigClass *config = jobContext.configuration;
    JobClass *job = jobContext.job;
    ResultClass *result = jobContext.result;
    if (config != nullptr) msgIdCfgSet = config->getMsgIdCfgSet();
    int pending;
    if (result != nullptr) {
        result->engine = this;
        pending = result->initialize(1) < 0 ? -1 : 0;
    } else {
        pending = -2;
    }
    if (config == nullptr) return -2;
    if (job == nullptr) return -6;
    if (pending < 0) return pending;

    try {
        linkCheckTagNames.reset();
        cfgStore = config->getCfgStore();

        runConfig = nullptr;
        if (runConfigHandle >= 0) ZEQFreeHandle(runConfigHandle, 0);
        runConfigHandle = ZEQGetNewHandle(kNewConfiguration);
        if (runConfigHandle < 0) {
            ZEQReportError(runConfigHandle, L"", L"");
            return -5;
        }
        runConfig = static_cast<ConfigClass *>(getHandleOfType(runConfigHandle, ValidatorBaseClass::kindConfig));
        if (runConfig == nullptr) return -5;
        runConfig->copyFrom(*config);
        // The copy answers look-ups of elements and programs from the loaded database, also
        // when it is the engine's current configuration; it never owns that database.
        runConfig->borrowCfgStore(cfgStore);
        interpreter->setPermissions(runConfigHandle);

        currentTag->tagDis.reset();
        currentTag->candidates.clear();
        currentTag->secondary.clear();
        errorStatus.clear();
        docTypeText.clear();
        currentTag->reset();
        currentTag->tagDis.setEngine(this);

        hasResponseHeaders = job->headerLines && job->headerLines->getLineCount() > 0 ? 1 : 0;

        runFlags = 0;
        if (isOptionSet(ValidatorFlag::mivaScript)) runFlags |= runMivaScript;
        modeFlags = 0;

        programCursor = cfgStore != nullptr ? cfgStore->getProgram(7) : nullptr;
        lastMessage94Line = 0;
        tagList.clear();
        tagList2.clear();
        currentLoc.reset();
        tokenLoc.reset();

        interpreter->attachEngine(this);

        savedUsedIds.clear();
        if (cfgStore != nullptr) cfgStore->getEnabledCategories(savedUsedIds);
        initialized = 1;

        documentKind = kindNotSet;
        securePage = -1;
        ruleLocations[0].reset();
        ruleLocations[1].reset();
        for (auto &uses : accessKeyUses) uses = 0;
        elementTextLocation.reset();
        serverCodeCount = 0;
        eventPhase = 0;
        messageEventGuard = 0;
        html5Rules = 1;
        for (auto &cached : cachedEvents) cached.count = 0;
    } catch (const Exception &e) {
        rethrowWithCode(2011041107, e);
    }

    for (auto &cached : cachedEvents) cached.index = -2;
    for (auto &index : cachedEventIndexes) index = -2;
    for (auto &location : tokenLocations) location.reset();
    polyglotMode = 0;
    xmlMode = 0;
    // The job's DOCTYPE flags (none seen, unless the host knows better) and their modes.
    setDocTypeFlags(job->settings.docTypeFlags, false);
    currentEntryIndex = -1;
    return pending;
}

void ValEngine::runValidation(int &answer)
{
    try {
        answer = validateDocument();
    } catch (const Exception &e) {
        rethrowWithCode(2013092001, e);
    }
}

int ValEngine::validate()
{
    int answer = 0;
    try {
        runValidation(answer);
    } catch (const Exception &e) {
        StrStore text(L"2019070500: ");
        text.appendException(e);
        text.appendChar(L' ');
        text.append(MessageTable::sentence(L"internal-error-support"));
        const int32_t id = ZEQGetFlag2(EngineFlag::messageIds) > 0 ? 2019070503 : -1;
        interpreter->addErrorEx(1025, id, 0, text, nullptr);
        answer = 0;
    }
    return answer;
}

void ValEngine::afterRun()
{
    if (initialized == 0) return;
    try {
        if (cfgStore != nullptr) cfgStore->setEnabledCategories(savedUsedIds);
        // The copy keeps its options for the report; the database stays with its owner.
        if (runConfig != nullptr) runConfig->borrowCfgStore(nullptr);
        initialized = 0;
    } catch (const Exception &e) {
        rethrowWithCode(2011041108, e);
    }
}

void ValEngine::callEndEvent(const wchar_t *name)
{
    VarStore ignored;
    interpreter->callUserFunction(ignored, name, -1, 1);
    if (interpreter->getStatus().isSet()) reportInterpreterError(name);
}

void ValEngine::writeResults()
{
    runFlags |= runEndStarted;
    callEndEvent(L"onEndedValidation");
    if (documentKind == kindStyleSheet && (runFlags & runAborted) == 0) callEndEvent(L"onCSSEndedValidation");
    ResultClass *result = jobContext.result;
    if (result != nullptr) {
        if (result->messages) result->messages->finishRepeats();
        result->elapsedSeconds = static_cast<double>(nowMilliseconds() - result->startTime) / 1000.0;
    }
    const JobSettings *settings = jobContext.job != nullptr ? &jobContext.job->settings : nullptr;
    const bool unread =
        settings != nullptr && (settings->jobFlags & kJobTextReportUnread) != 0 && settings->outputFileName.isEmpty();
    if (settings != nullptr && (settings->jobFlags & (kJobWriteOutputFile | kJobNormalTextOutput)) != 0 && !unread)
        writeReport();
}
