#include "rules/validator/ValidatorBuiltins.h"

#include "engine/CheckReport.h"
#include "rules/general/StringCheckServices.h"
#include "rules/validator/ValidatorHandlers.h"

void registerValidatorBuiltins()
{
    registerSystemBuiltins();
    registerValidatorCatalogue();
    installNumberedValueCalls();
    setCheckMessageCalls({.report = &report, .compose = &composeCheckMessage});
}
