/*
 * Connects the program's layers by running a fixed series of install and register calls, then
 * filling one table of CSS lookups from the style database and handing it over.
 * startEngineAndRunJobs calls it before it creates the engine state and the handle table, so the
 * hooks are in place when the configuration is loaded.
 */
#include "cli/EngineLayers.h"

#include "api/CssLookups.h"
#include "api/EngineWideValues.h"
#include "api/PathMapping.h"
#include "checks/builtins/ValidatorBuiltins.h"
#include "checks/programs/CheckPrograms.h"
#include "config/ZrNodeClass.h"
#include "css/db/StylePropertyAnswers.h"
#include "css/db/StylePropertyNames.h"
#include "csscheck/StyleChecker.h"
#include "engine/RuleKeywords.h"
#include "engine/StringCheckLink.h"
#include "engine/ValEngine.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/lang/VarStore.h"

void installEngineLayers()
{
    ValEngine::installEngineLink();
    installStyleChecker();
    registerGeneralBuiltins();
    registerValidatorBuiltins();
    registerKeywordFamily();
    installNumberedIntegers();
    registerCheckPrograms();
    CssLookups css;
    // The interface's questions leave out "fill" themselves where they must (21005, 21006).
    css.isPropertyName = [](const wchar_t *name) {
        // The hook passes only a name, so the lambda supplies the option; the entries below need
        // no such extra argument and are plain function addresses.
        return isStylePropertyName(name, StylePropertyNameOption::keywordLike);
    };
    css.isFunctionName = &isStyleFunctionName;
    css.nameLabel = &styleNameLabel;
    css.functionSyntax = &styleFunctionSyntax;
    css.functionDescription = &styleFunctionDescription;
    css.propertyDescription = &stylePropertyDescription;
    css.functionSummary = &styleFunctionSummary;
    css.propertySummary = &stylePropertySummary;
    // Handed over only after the fields above are filled, since css is a local that starts without
    // them.
    setCssLookups(css);
    setPathMappingLookup(&lookUpConfiguredPathMapping);
    installStringCheckServices();
    // node is dereferenced as it comes, so the reader must be given one that is not null.
    VarStore::setNodeLocationReader([](const ZrNodeClass *node, LocStore &out) { node->getLocation(out); });
}
