/*
 * Lower layers reach the engine through two replaceable process-wide pointers: a hook that answers
 * questions and a table of calls that drives a run. The shorthand askEngine packs its arguments
 * into a request for the one-argument form, which hands it to the hook or, without one, answers
 * from a default configuration. Both pointers are atomic and start out usable, so either route can
 * be taken before an engine installs itself.
 */
#include "api/EngineLink.h"

#include <atomic>

#include "api/FlagValues.h"
#include "api/IntegerValues.h"
#include "config/ValidatorConfigClass.h"

namespace {

std::atomic<EngineHook> theHook{nullptr};

// The options of a configuration that nothing has changed.
const ValidatorConfigClass &defaultOptions()
{
    static const ValidatorConfigClass defaults;
    return defaults;
}

}  // namespace

// The flag words go through uint32_t so that a set bit 31 does not turn the answer negative:
// 0x80000000 answers 2147483648.
int64_t storeOptionValue(const ValidatorConfigClass &options, int64_t id)
{
    switch (id) {
    case kFlagOutput: return static_cast<uint32_t>(options.outputFlags);
    case kFlagValidator2: return static_cast<uint32_t>(options.validatorFlags2);
    case kIntMaximumErrors: return options.maximumErrors;
    case kIntMaximumWarnings: return options.maximumWarnings;
    default: return 0;
    }
}

int64_t askEngine(EngineRequest &request)
{
    // Loaded once into a local, so clearing the hook on another thread cannot leave a null between
    // the test and the call.
    if (EngineHook hook = theHook.load())
        return hook(request);
    switch (request.question) {
    // These need -1 for none, because the 0 of the default branch could be taken for the first
    // function.
    case EngineQuestion::findAddingFunction:
    case EngineQuestion::findMessageIdProgram:
    case EngineQuestion::jobHandle: return -1;
    case EngineQuestion::optionValue: return storeOptionValue(defaultOptions(), request.number);
    default: return 0;
    }
}

EngineHook setEngineHook(EngineHook hook)
{
    return theHook.exchange(hook);
}

int64_t askEngine(ValEngine *engine, EngineQuestion question, int64_t number, MessageClass *message, StrStore *text)
{
    EngineRequest request;
    request.engine = engine;
    request.question = question;
    request.number = number;
    request.message = message;
    request.text = text;
    return askEngine(request);
}

namespace {

ValEngine *noEngine(const RunContext &)
{
    return nullptr;
}
void noDestroy(ValEngine *) {}
int noInitialize(ValEngine *, int)
{
    return -1;
}
int noValidate(ValEngine *)
{
    return -1;
}
void noAfterRun(ValEngine *) {}
bool noErrorText(const ValEngine *, StrStore &)
{
    return false;
}
RunContext *noContext(ValEngine *)
{
    return nullptr;
}
int64_t noRunConfigHandle(const ValEngine *)
{
    return -1;
}
CfgStore *noCfgStore(const ValEngine *)
{
    return nullptr;
}
InterpreterW *noInterpreter(const ValEngine *)
{
    return nullptr;
}
ZrNodeClass *noMsgIdCfgSet(const ValEngine *)
{
    return nullptr;
}
void noWrite(ValEngine *) {}

// Thirteen initialisers for fourteen members: batchValue stays null, so its callers must test it
// before calling.
const EngineCalls kNoEngine{noEngine,  noDestroy,         noInitialize, noValidate,    noAfterRun,    noErrorText,
                            noContext, noRunConfigHandle, noCfgStore,   noInterpreter, noMsgIdCfgSet, noWrite,
                            noWrite};

std::atomic<const EngineCalls *> theCalls{&kNoEngine};

}  // namespace

void setEngineCalls(const EngineCalls &calls)
{
    // The table is installed once per process and never freed; a second install replaces it.
    static EngineCalls installed;
    installed = calls;
    theCalls.store(&installed);
}

const EngineCalls &engineCalls()
{
    return *theCalls.load();
}
