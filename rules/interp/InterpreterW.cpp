#include "rules/interp/InterpreterW.h"

#include <atomic>

#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

InterpreterW::InterpreterW() = default;

InterpreterW::~InterpreterW()
{
    destroy();
}

void InterpreterW::destroy()
{
    functions.reset();
    status.clear();
}

void InterpreterW::reset(int flags)
{
    if (flags & 1) variables.clear();
    status.clear();
}

void InterpreterW::setConfigHandle(int64_t handle)
{
    configHandle = handle < 0 ? -1 : handle;
}

void InterpreterW::setFunctionsProgram(const ZrProgramStore *program)
{
    functions.reset();
    if (program == nullptr) return;
    functions = std::make_unique<ZrProgramStore>(&status, 0);
    functions->attach(*program);
}

bool InterpreterW::callUserFunction(VarStore &, const wchar_t *name, int64_t, int flags)
{
    if ((flags & 2) == 0) status.clear();
    bool defined = functions != nullptr && name != nullptr && functions->findFunction(name, 0) >= 0;
    if (!defined && (flags & 1) == 0) {
        StrStore text(L"call to undefined function '");
        text.append(name != nullptr ? name : L"").append(L"()'");
        status.setError(undefinedFunctionError, text);
    }
    return !status.isSet();
}

bool InterpreterW::callEvent(VarStore &result, const wchar_t *name, int64_t start, int flags)
{
    return callUserFunction(result, name, start, flags);
}

void InterpreterW::executeProgram(ZrProgramStore *, uint32_t) {}

int64_t InterpreterW::runProgram(int32_t) { return 0; }

void InterpreterW::setPermissions(int64_t handle) { permissionsHandle = handle; }

namespace {
std::atomic<InterpreterW::MessageSink> theMessageSink{nullptr};
}

void InterpreterW::setMessageSink(MessageSink sink) { theMessageSink.store(sink); }

int32_t InterpreterW::addMessage(uint32_t flags, int32_t messageId, int32_t kind, int32_t category,
                                 const StrStore &text, const LocStore *location)
{
    MessageSink sink = theMessageSink.load();
    return sink != nullptr ? sink(*this, flags, messageId, kind, category, text, location) : 0;
}
