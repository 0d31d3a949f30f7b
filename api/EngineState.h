#pragma once
// The engine's process-wide state. There is one instance per process, made by
// ZEQInitializeEngine or owned by the command-line main; it is reached through
// EngineState::instance(), which is null while no engine is running, so every caller must allow
// for that.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "core/GlobalConfigClass.h"
#include "core/StrStore.h"

class ConfigClass;
class CfgStore;

class EngineState {
public:
    static constexpr int kStringRingSize = 1024;

    EngineState();
    ~EngineState();
    EngineState(const EngineState &) = delete;
    EngineState &operator=(const EngineState &) = delete;

    static EngineState *instance();
    // Makes the state the process-wide one (null to withdraw it); the caller keeps ownership.
    static void setInstance(EngineState *state);

    // Copies a text the interface hands out without an owner. The copy stays valid until
    // kStringRingSize further texts have been kept, by any thread; the caller never frees it.
    // An empty text gives a static empty string and a null pointer null; neither uses the ring.
    const wchar_t *keepString(const StrStore &text);
    const wchar_t *keepStringA(const wchar_t *text);
    int64_t nextRingSlot() const { return stringRingNext; }

    int64_t currentConfigIndex() const { return currentConfigurationIndex; }
    // The remembered configuration is kept only when a configuration becomes current while none
    // is remembered; any other call forgets it.
    void setCurrentConfiguration(int64_t index, ConfigClass *config);
    ConfigClass *getCurrentConfig() const { return currentConfiguration; }
    void clearCurrentConfig() { currentConfiguration = nullptr; }

    // The database of the configuration at the current index; null when there is none.
    CfgStore *currentCfgStore() const;

    bool isFlag80Clear() const { return (engineFlags & 0x80) == 0; }

    // The database of the current configuration, published for code that has no handle at hand
    // (the entry comparators). Process-wide, so it works with or without an engine state.
    static CfgStore *publishedCfgStore();
    static void publishCfgStore(CfgStore *store);

    StrStore tempPrefix;       // folder of temporary files; nothing sets it
    uint32_t engineFlags = 0;  // bit 0x80: quiet, no console boxes from runs
    uint32_t engineFlags2 = 0;
    // Creation of handles; recursive because a configuration load made during a creation may
    // free or look up handles on the same thread.
    std::recursive_mutex handleTableMutex;
    std::mutex runMutex;     // held for the whole of one run
    StrStore editorVersion;  // texts a host hands to the engine
    StrStore editorBuild;
    GlobalConfigClass globalConfig;
    StrStore pathMapFrom;  // source prefix of the path-mapping entry found last

private:
    std::mutex stringRingMutex;
    std::array<std::unique_ptr<wchar_t[]>, kStringRingSize> stringRing;
    int64_t stringRingNext = 0;
    ConfigClass *currentConfiguration = nullptr;
    int64_t currentConfigurationIndex = -1;
};
