#pragma once
// The record of one run: the engine state and the configuration, job and result it works on,
// with the host window every message box of the run is shown over. It owns nothing.
#include <cstdint>

class ConfigClass;
class EngineState;
class JobClass;
class ResultClass;
class ValEngine;

class RunContext {
public:
    // Looks each index >= 0 up with its kind and stores what is found (null for a miss); a
    // negative index leaves its slot as it is.
    void setHandles(int64_t configIndex, int64_t jobIndex, int64_t resultIndex);
    // Called when the engine holding this record goes away: the job and the result forget it
    // when they still point at it, so neither keeps a dangling engine.
    void detach(const ValEngine *holder);

    EngineState *engineState = nullptr;
    ConfigClass *configuration = nullptr;
    JobClass *job = nullptr;
    ResultClass *result = nullptr;
    void *owner = nullptr;  // the host's window; null from the command line
};
