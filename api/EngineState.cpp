/*
 * Holds the process's engine pointer, hands out texts from a ring of owned copies and tracks which
 * configuration is current. The engine pointer and the published database are borrowed; neither is
 * deleted here. The current configuration is tracked twice, by index and by pointer, and the
 * pointer can be null while the index is set.
 */
#include "api/EngineState.h"

#include <cstring>

#include "api/ConfigClass.h"
#include "api/Handles.h"

namespace {
EngineState *theEngineState = nullptr;
CfgStore *thePublishedCfgStore = nullptr;
}  // namespace

EngineState::EngineState()
{
    globalConfig.initialize();
}

EngineState::~EngineState()
{
    // Withdraws only itself, so destroying a state that was already replaced leaves the newer one
    // installed.
    if (theEngineState == this)
        theEngineState = nullptr;
}

EngineState *EngineState::instance()
{
    return theEngineState;
}

void EngineState::setInstance(EngineState *state)
{
    theEngineState = state;
}

const wchar_t *EngineState::keepString(const StrStore &text)
{
    return keepStringA(text.getString());
}

const wchar_t *EngineState::keepStringA(const wchar_t *text)
{
    if (text == nullptr)
        return nullptr;
    if (*text == L'\0')
        return L"";
    size_t n = std::wcslen(text) + 1;
    std::unique_ptr<wchar_t[]> copy(new wchar_t[n]);
    std::memcpy(copy.get(), text, n * sizeof(wchar_t));
    std::lock_guard<std::mutex> hold(stringRingMutex);
    // The copy is made before the slot is taken, so a failed allocation leaves the ring intact.
    std::unique_ptr<wchar_t[]> &slot = stringRing[static_cast<size_t>(stringRingNext)];
    // Moving into the slot frees the text kept there 1024 calls ago, which ends that pointer's
    // life.
    slot = std::move(copy);
    stringRingNext = (stringRingNext + 1) % kStringRingSize;
    return slot.get();
}

void EngineState::setCurrentConfiguration(int64_t index, ConfigClass *config)
{
    currentConfigurationIndex = index;
    // With A remembered, a call for B stores B's index but forgets the pointer; a second call for
    // B remembers it.
    if (index >= 0 && config && !currentConfiguration)
        currentConfiguration = config;
    else
        currentConfiguration = nullptr;
}

CfgStore *EngineState::currentCfgStore() const
{
    auto *config =
        static_cast<ConfigClass *>(getHandleOfType(currentConfigurationIndex, ValidatorBaseClass::kindConfig));
    return config ? config->getCfgStore() : nullptr;
}

CfgStore *EngineState::publishedCfgStore()
{
    return thePublishedCfgStore;
}

void EngineState::publishCfgStore(CfgStore *store)
{
    thePublishedCfgStore = store;
}
