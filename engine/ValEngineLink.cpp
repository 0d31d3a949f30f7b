// What the message store asks of the run's engine, answered from the run: its options (the
// run's own copy of the configuration), its state, its job and the interpreter's variables.
#include "api/ConfigClass.h"
#include "api/EngineLink.h"
#include "api/EngineWideValues.h"
#include "api/JobClass.h"
#include "core/StrStore.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessages.h"
#include "engine/EngineReport.h"
#include "engine/EngineRun.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The options of a configuration that nothing has changed: what a store reads before a run.
const ValidatorConfigClass &defaultOptions()
{
    // The static object is built on the first call and shared by every later one, so the reference
    // handed out stays valid after the function returns.
    static const ValidatorConfigClass defaults;
    return defaults;
}

}  // namespace

// Gives other layers their way into the engine: one hook for questions, one sink for the
// interpreter's messages and a table of calls. Each entry is a lambda without captures that
// forwards to the engine it is passed, so the table itself holds no state of a run.
void ValEngine::installEngineLink()
{
    setEngineHook(&answerEngineQuestion);
    InterpreterW::setMessageSink(&addInterpreterMessage);
    EngineCalls calls;
    // The engine is made with new and belongs to the caller, who gives it back through
    // calls.destroy. The context is handed over here because Initialize later takes its
    // configuration, job and result from the run's context.
    calls.create = [](const RunContext &context) {
        auto *engine = new ValEngine();
        engine->copySettings(context);
        return engine;
    };
    calls.destroy = [](ValEngine *engine) { delete engine; };
    calls.initialize = [](ValEngine *engine, int flags) { return engine->Initialize(flags); };
    calls.validate = [](ValEngine *engine) { return engine->validate(); };
    calls.afterRun = [](ValEngine *engine) { engine->afterRun(); };
    // An answer of false means that no error status is set, and the text is then left as it was. A
    // caller must not read the text as an error message in that case.
    calls.errorText = [](const ValEngine *engine, StrStore &text) {
        if (!engine->errorStatus.isSet())
            return false;
        engine->errorStatus.getText(text);
        return true;
    };
    // The address points into the engine's own run, so it must not be used after calls.destroy.
    calls.context = [](ValEngine *engine) { return &engine->run().context; };
    calls.runConfigHandle = [](const ValEngine *engine) { return engine->getRunConfigHandle(); };
    calls.cfgStore = [](const ValEngine *engine) { return engine->getCfgStore(); };
    calls.interpreter = [](const ValEngine *engine) { return engine->getInterpreter(); };
    calls.msgIdCfgSet = [](const ValEngine *engine) { return engine->run().msgIdConfig; };
    calls.writeReport = [](ValEngine *engine) { engine->writeReport(); };
    calls.writeStructureText = [](ValEngine *engine) { writeStructureText(*engine); };
    calls.batchValue = [](ValEngine *engine, ZEQBatchRecord &record, const wchar_t *key) {
        lookupBatchValue(*engine, record, key);
    };
    // Handed over last, when all the members above are filled.
    setEngineCalls(calls);
}

// Answers -1 when there is no interpreter, no functions program or no name. Otherwise the answer
// is whatever the program's own look-up gives.
int64_t findUserFunction(const ValEngine &engine, const wchar_t *name)
{
    const ZrProgramStore *functions =
        engine.getInterpreter() ? engine.getInterpreter()->getFunctionsProgram() : nullptr;
    // The first definition of the name, from the program's name index.
    if (functions == nullptr || name == nullptr)
        return -1;
    return functions->findFunction(name, 0);
}

// Small answers come back as the return value. Larger ones go into the request, where variables or
// text is filled in and the return value only tells the outcome.
int64_t answerEngineQuestion(EngineRequest &request)
{
    ValEngine *engine = request.engine;
    // A message store can ask without an engine. Look-ups and handles then answer -1, since 0
    // could pass for a real position or handle, options come from the defaults, and the rest
    // answer 0 with the request's fields untouched.
    if (engine == nullptr) {
        switch (request.question) {
        case EngineQuestion::findAddingFunction:
        case EngineQuestion::findMessageIdProgram:
        case EngineQuestion::jobHandle: return -1;
        case EngineQuestion::optionValue: return storeOptionValue(defaultOptions(), request.number);
        default: return 0;
        }
    }
    JobClass *job = engine->run().context.job;
    switch (request.question) {
    case EngineQuestion::eventVariables: request.variables = &engine->getInterpreter()->getVariables(); return 0;
    case EngineQuestion::findAddingFunction: return findUserFunction(*engine, L"onMessageAdding");
    case EngineQuestion::findMessageIdProgram: return -1;
    case EngineQuestion::optionValue:
        // The run has no configuration after releaseRunConfiguration until Initialize has made the
        // next copy. Within that gap the defaults answer instead.
        return storeOptionValue(engine->run().config != nullptr ? engine->run().config->validator : defaultOptions(),
                                request.number);
    case EngineQuestion::runFlags: return engine->run().flags;
    case EngineQuestion::jobHandle: return job != nullptr ? job->getHandle() : -1;
    case EngineQuestion::jobFileName:
        // Without a job the text is set to an empty string, so a name left from an earlier request
        // cannot remain in it.
        if (request.text != nullptr)
            request.text->setString(job != nullptr ? job->settings.sourceFileName.getString() : L"");
        return 0;
    case EngineQuestion::jobSourceLine: {
        // Read through a room: asked for each message, a kept wide copy would hold its line.
        WideLineRoom room;
        uint64_t length = 0;
        const wchar_t *chars = job != nullptr ? job->document.readLineChars(request.number, length, room) : nullptr;
        // The return value separates a line that cannot be read (0, text unchanged) from an empty
        // line (1, text set to empty).
        if (chars == nullptr)
            return 0;
        if (request.text != nullptr)
            request.text->setString(chars);
        return 1;
    }
    default:
        // Events, category names and the engine's reactions to stored messages.
        return answerMessageQuestion(*engine, request);
    }
}
