#include "cli/EngineLayers.h"

#include "css/StyleChecker.h"
#include "engine/ValEngine.h"

void installEngineLayers()
{
    ValEngine::installEngineLink();
    installStyleChecker();
}
