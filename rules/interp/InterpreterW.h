#pragma once
// The rule interpreter. This is the part the configuration database drives: its status, its
// configuration, the user-functions program and the event mode. Running rule code arrives
// with the rule language; until then a call to a defined user function does nothing.
#include <cstdint>
#include <memory>

#include "core/ErrorStore.h"
#include "rules/lang/SymbolValueStore.h"

class CfgStore;
class LocStore;
class StrStore;
class ValEngine;
class VarStore;
class ZrProgramStore;

class InterpreterW {
public:
    // Error code of a call to a user function that no program defines.
    static constexpr uint32_t undefinedFunctionError = 99121301;

    InterpreterW();
    InterpreterW(const InterpreterW &) = delete;
    InterpreterW &operator=(const InterpreterW &) = delete;
    ~InterpreterW();
    void destroy();

    // Flag 1 empties the variables; the status is always cleared.
    void reset(int flags);
    void setConfigHandle(int64_t handle);
    int64_t getConfigHandle() const { return configHandle; }
    // Drops the previous user-functions program; a non-null store is shown, not owned.
    void setFunctionsProgram(const ZrProgramStore *program);
    const ZrProgramStore *getFunctionsProgram() const { return functions.get(); }
    void setEventMode(uint32_t mode) { eventMode = mode; }
    uint32_t getEventMode() const { return eventMode; }

    // Calls every user function of that name. Flag 1: no error when none is defined; flag 2:
    // keep the status. Returns false when the status holds an error afterwards.
    bool callUserFunction(VarStore &result, const wchar_t *name, int64_t arguments, int flags);

    // As callUserFunction, for a name given as a C string.
    bool callEvent(VarStore &result, const wchar_t *name, int64_t start, int flags);

    // A numbered check program compiled into the engine; none exists yet, so nothing runs.
    int64_t runProgram(int32_t number);

    // The variables of rule programs, which also carry values in and out of events.
    SymbolValueStore &getVariables() { return variables; }

    // Runs a tokenised configuration program under a program-type flag; errors are left in the
    // status. Programs do nothing until the rule language runs them.
    void executeProgram(ZrProgramStore *program, uint32_t programType);

    // ---- The engine of a run ----
    // attachEngine reads the engine's state, so the engine library defines it
    // (engine/ValEngineRuleMessages.cpp).
    // Binds the interpreter to the engine: its run configuration, its configuration database
    // and that database's user functions.
    void attachEngine(ValEngine *runEngine);
    ValEngine *getEngine() const { return engine; }
    // The permissions of rule programs come from this configuration handle.
    void setPermissions(int64_t handle);

    // ---- Messages ----
    // Message kinds.
    enum : int32_t {
        msgBoxInformation = 1,
        msgBoxError = 2,
        msgBoxWarning = 4,
        msgWarning = 8,
        msgError = 16,
        msgComment = 32,
        msgMessage = 64,
        msgBoxQuestion = 128,
        msgNone = 256,
    };
    // Builds a message of the kind and hands it to the store of the engine's result. The flags
    // word: 0x1 show (without it nothing happens), 0x400 forced past every filter, and the
    // category and sort bits of the rule language. Answers the store's answer (bit 0x1: not
    // kept), 4 for kind 256, 0 when nothing reached a store.
    int32_t addMessage(uint32_t flags, int32_t messageId, int32_t kind, int32_t category,
                       const StrStore &text, const LocStore *location);
    // Messages go to the store of the attached engine's result; the engine library installs
    // the function that takes them there. Without it addMessage answers 0 (nothing stored).
    using MessageSink = int32_t (*)(InterpreterW &interpreter, uint32_t flags, int32_t messageId, int32_t kind,
                                    int32_t category, const StrStore &text, const LocStore *location);
    static void setMessageSink(MessageSink sink);
    int32_t addErrorEx(uint32_t flags, int32_t messageId, int32_t category, const StrStore &text,
                       const LocStore *location)
    {
        return addMessage(flags, messageId, msgError, category, text, location);
    }
    int32_t addWarningEx(uint32_t flags, int32_t messageId, int32_t category, const StrStore &text,
                         const LocStore *location)
    {
        return addMessage(flags, messageId, msgWarning, category, text, location);
    }
    int32_t addInfoEx(uint32_t flags, int32_t messageId, int32_t category, const StrStore &text,
                      const LocStore *location)
    {
        return addMessage(flags, messageId, msgMessage, category, text, location);
    }
    int32_t addCommentEx(uint32_t flags, int32_t messageId, int32_t category, const StrStore &text,
                         const LocStore *location)
    {
        return addMessage(flags, messageId, msgComment, category, text, location);
    }

    ErrorStore &getStatus() { return status; }

    // The configuration whose programs run here; set by the configuration itself.
    CfgStore *cfg = nullptr;

private:
    std::unique_ptr<ZrProgramStore> functions;
    SymbolValueStore variables;
    ErrorStore status;
    int64_t configHandle = -1;
    int64_t permissionsHandle = -1;
    uint32_t eventMode = 0;
    ValEngine *engine = nullptr;
};
