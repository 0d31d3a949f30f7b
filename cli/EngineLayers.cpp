#include "cli/EngineLayers.h"

#include "config/ZrNodeClass.h"
#include "css/StyleChecker.h"
#include "engine/StringCheckLink.h"
#include "engine/ValEngine.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/validator/ValidatorBuiltins.h"
#include "rules/lang/VarStore.h"

void installEngineLayers()
{
    ValEngine::installEngineLink();
    installStyleChecker();
    registerGeneralBuiltins();
    registerValidatorBuiltins();
    ValEngine::registerKeywordFamily();
    installStringCheckServices();
    VarStore::setNodeLocationReader([](const ZrNodeClass *node, LocStore &out) { node->getLocation(out); });
}
