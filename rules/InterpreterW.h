#pragma once
// The rule interpreter. This is the part the configuration database drives: its status, its
// configuration, the user-functions program and the event mode. Running rule code arrives
// with the rule language; until then a call to a defined user function does nothing.
#include <cstdint>
#include <memory>

#include "core/ErrorStore.h"

class CfgStore;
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

    ErrorStore &getStatus() { return status; }

    // The configuration whose programs run here; set by the configuration itself.
    CfgStore *cfg = nullptr;

private:
    std::unique_ptr<ZrProgramStore> functions;
    ErrorStore status;
    int64_t configHandle = -1;
    uint32_t eventMode = 0;
};
