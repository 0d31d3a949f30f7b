/*
 * Registers the system and validator built-ins, installs the numbered value calls and hands over
 * the functions that report and compose check messages.
 */
#include "checks/builtins/ValidatorBuiltins.h"

#include "checks/builtins/ValidatorHandlers.h"
#include "engine/CheckReport.h"
#include "rules/general/StringCheckServices.h"

void registerValidatorBuiltins()
{
    registerSystemBuiltins();
    registerValidatorCatalogue();
    installNumberedValueCalls();
    setCheckMessageCalls({.report = &report, .compose = &composeCheckMessage});
}
