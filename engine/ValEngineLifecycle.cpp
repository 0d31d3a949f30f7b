// The engine's life cycle: per-run set-up from a private copy of the job's configuration, the
// guarded validation, the end of the run and the return of the configuration's state.
#include <chrono>
#include <iterator>

#include "api/ConfigClass.h"
#include "api/ConfigFlagValues.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "core/MessageIds.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

static void runValidation(ValEngine &engine, int &answer);
static void callEndEvent(ValEngine &engine, const wchar_t *name);

namespace {

int64_t nowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The run's copy of the configuration keeps its words in place for the run (setRunOption
// writes into them), so each bit word is read through where it lies. The identifier whose word
// depends on the mask is asked in full each time.
void placeOptionWords(ValEngine &engine)
{
    const ConfigClass &config = *engine.run().config;
    for (uint32_t slot = 0; slot < ValEngine::kOptionWordSlots; ++slot) {
        const int32_t id = kFlagValidator + static_cast<int32_t>(slot);
        engine.run().optionWords[slot] =
            id == kFlagLinkCheckingOrNetwork ? nullptr : configurationBitWord(config, id, 1);
    }
}

}  // namespace

void releaseRunConfiguration(ValEngine &engine)
{
    engine.run().config = nullptr;
    for (const uint32_t *&word : engine.run().optionWords)
        word = nullptr;
    if (engine.run().configHandle >= 0)
        ZEQFreeHandle(engine.run().configHandle, 0);
    engine.run().configHandle = -1;
}

MsgStore *messageStore(const ValEngine &engine)
{
    return engine.run().context.result != nullptr ? engine.run().context.result->messages.get() : nullptr;
}

bool ValEngine::isOptionSetAsked(int32_t id, uint32_t mask) const
{
    if (run().config != nullptr && run().configHandle >= 0 && run().config->getHandle() == run().configHandle)
        return getConfigurationFlag(*run().config, id, mask) > 0;
    return run().configHandle >= 0 && ZEQGetFlag(run().configHandle, id, mask) > 0;
}

void ValEngine::setRunOption(int32_t id, uint32_t mask, bool on)
{
    if (run().configHandle >= 0)
        ZEQSetFlag(run().configHandle, id, mask, on ? 1 : 0);
}

bool isCustomElementsChecking(const ValEngine &engine)
{
    return engine.isOptionSet(ValidatorFlag2::customElements);
}

int ValEngine::Initialize(int flags)
{
    if ((flags & 1) == 0)
        return 0;
    ConfigClass *config = run().context.configuration;
    JobClass *job = run().context.job;
    ResultClass *result = run().context.result;
    if (config != nullptr)
        run().msgIdConfig = config->getMsgIdCfgSet();
    int pending;
    if (result != nullptr) {
        result->engine = this;
        pending = result->initialize(1) < 0 ? -1 : 0;
    } else {
        pending = -2;
    }
    if (config == nullptr)
        return -2;
    if (job == nullptr)
        return -6;
    if (pending < 0)
        return pending;

    try {
        run().linkCheckTagNames.reset();
        run().cfg = config->getCfgStore();

        releaseRunConfiguration(*this);
        run().configHandle = newConfigurationCopy(*config);
        if (run().configHandle < 0) {
            ZEQReportError(run().configHandle, L"", L"");
            return -5;
        }
        run().config = static_cast<ConfigClass *>(getHandleOfType(run().configHandle, ValidatorBaseClass::kindConfig));
        if (run().config == nullptr)
            return -5;
        // The copy answers look-ups of elements and programs from the loaded database, also
        // when it is the engine's current configuration; it never owns that database.
        run().config->borrowCfgStore(run().cfg);
        placeOptionWords(*this);
        setPermissions(*interpreter, run().configHandle);

        tagCursor().tag->tagDis.reset();
        tagCursor().tag->candidates.clear();
        tagCursor().tag->secondary.clear();
        errorStatus.clear();
        docType().text.clear();
        tagCursor().tag->reset();
        tagCursor().tag->tagDis.setEngine(this);

        run().hasResponseHeaders = job->headerLines && job->headerLines->getLineCount() > 0 ? 1 : 0;

        run().flags = 0;
        if (isOptionSet(ValidatorFlag::mivaScript))
            run().flags |= runMivaScript;
        run().modeFlags = 0;

        programCursor = run().cfg != nullptr ? run().cfg->getProgram(7) : nullptr;
        findings().lastMessage94Line = 0;
        tagList.clear();
        tagList2.clear();
        places().current.reset();
        places().token.reset();

        attachEngine(*interpreter, this);

        savedUsedIds.clear();
        if (run().cfg != nullptr)
            run().cfg->getEnabledCategories(savedUsedIds);
        initialized = 1;

        run().documentKind = kindNotSet;
        run().securePage = -1;
        rules().locations[0].reset();
        rules().locations[1].reset();
        for (auto &uses : findings().accessKeyUses)
            uses = 0;
        places().elementText.reset();
        findings().serverCodeCount = 0;
        rules().eventPhase = 0;
        rules().messageEventGuard = 0;
        docType().html5Rules = 1;
        for (auto &cached : cachedEvents)
            cached.count = 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::initializeFault, e);
    }

    for (auto &cached : cachedEvents)
        cached.index = -2;
    for (auto &index : rules().cachedEventIndexes)
        index = -2;
    for (auto &location : places().tokenSlots)
        location.reset();
    docType().polyglotMode = 0;
    docType().xmlMode = 0;
    // The job's DOCTYPE flags (none seen, unless the host knows better) and their modes.
    setDocTypeFlags(*this, job->settings.docTypeFlags, false);
    tagCursor().entryIndex = -1;
    return pending;
}

static void runValidation(ValEngine &engine, int &answer)
{
    try {
        answer = validateDocument(engine);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::runValidationFault, e);
    }
}

int ValEngine::validate()
{
    int answer = 0;
    try {
        runValidation(*this, answer);
    } catch (const Exception &e) {
        StrStore text(L"2019070500: ");
        text.appendException(e);
        text.appendChar(L' ');
        text.append(MessageTable::sentence(L"internal-error-support"));
        const int32_t id = ZEQGetFlag2(EngineFlag::messageIds) > 0 ? MessageId::validateId : -1;
        addErrorEx(*interpreter, 1025, id, 0, text, nullptr);
        answer = 0;
        // A failure before the report was written would leave no report at all, and the run
        // would pass for one that found nothing: the report, with this error, is written now.
        if ((run().flags & runReportWritten) == 0) {
            try {
                writeResults();
            } catch (const Exception &) {
                // The report as far as it got; the error above is in the message store.
            }
        }
    }
    return answer;
}

void ValEngine::afterRun()
{
    if (initialized == 0)
        return;
    try {
        if (run().cfg != nullptr)
            run().cfg->setEnabledCategories(savedUsedIds);
        // The copy keeps its options for the report; the database stays with its owner.
        if (run().config != nullptr)
            run().config->borrowCfgStore(nullptr);
        initialized = 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::afterRunFault, e);
    }
}

static void callEndEvent(ValEngine &engine, const wchar_t *name)
{
    VarStore ignored;
    engine.getInterpreter()->callUserFunction(ignored, name, -1, 1);
    if (engine.getInterpreter()->getStatus().isSet())
        reportInterpreterError(engine, name);
}

void ValEngine::writeResults()
{
    run().flags |= runEndStarted;
    callEndEvent(*this, L"onEndedValidation");
    if (run().documentKind == kindStyleSheet && (run().flags & runAborted) == 0)
        callEndEvent(*this, L"onCSSEndedValidation");
    ResultClass *result = run().context.result;
    if (result != nullptr) {
        if (result->messages)
            result->messages->finishRepeats();
        result->elapsedSeconds = static_cast<double>(nowMilliseconds() - result->startTime) / 1000.0;
    }
    const JobSettings *settings = run().context.job != nullptr ? &run().context.job->settings : nullptr;
    const bool unread =
        settings != nullptr && (settings->jobFlags & kJobTextReportUnread) != 0 && settings->outputFileName.isEmpty();
    if (settings != nullptr && (settings->jobFlags & (kJobWriteOutputFile | kJobNormalTextOutput)) != 0 && !unread)
        writeReport();
}
