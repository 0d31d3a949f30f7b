#include "api/EngineState.h"

namespace {
EngineState *theEngineState = nullptr;
CfgStore *thePublishedCfgStore = nullptr;
}  // namespace

EngineState::EngineState() = default;

EngineState::~EngineState()
{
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

void EngineState::setCurrentConfig(int64_t index, ConfigClass *config)
{
    currentConfigurationIndex = index;
    if (index >= 0 && config && !currentConfiguration)
        currentConfiguration = config;
    else
        currentConfiguration = nullptr;
}

CfgStore *EngineState::publishedCfgStore()
{
    return thePublishedCfgStore;
}

void EngineState::publishCfgStore(CfgStore *store)
{
    thePublishedCfgStore = store;
}
