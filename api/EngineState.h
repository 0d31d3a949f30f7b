#pragma once
// The engine's process-wide state. There is one instance per process, owned by whoever starts the
// engine (the command-line main); it is reached through EngineState::instance(), which is null
// while no engine is running, so every caller must allow for that.
#include <cstdint>

#include "api/GlobalConfigClass.h"

class ConfigClass;
class CfgStore;

class EngineState {
public:
    EngineState();
    ~EngineState();
    EngineState(const EngineState &) = delete;
    EngineState &operator=(const EngineState &) = delete;

    static EngineState *instance();
    // Makes the state the process-wide one (null to withdraw it); the caller keeps ownership.
    static void setInstance(EngineState *state);

    int64_t currentConfigIndex() const { return currentConfigurationIndex; }
    // The remembered configuration is kept only when a configuration becomes current while none
    // is remembered; any other call forgets it.
    void setCurrentConfig(int64_t index, ConfigClass *config);
    ConfigClass *getCurrentConfig() const { return currentConfiguration; }
    void clearCurrentConfig() { currentConfiguration = nullptr; }

    bool isFlag80Clear() const { return (engineFlags & 0x80) == 0; }

    // The database of the current configuration, published for code that has no handle at hand
    // (the entry comparators). Process-wide, so it works with or without an engine state.
    static CfgStore *publishedCfgStore();
    static void publishCfgStore(CfgStore *store);

    uint32_t engineFlags = 0;   // bit 0x80: quiet, no console boxes from runs
    uint32_t engineFlags2 = 0;
    GlobalConfigClass globalConfig;

private:
    ConfigClass *currentConfiguration = nullptr;
    int64_t currentConfigurationIndex = -1;
};
