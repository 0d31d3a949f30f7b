/*
 * Sets up the validator's builtins by running three registration steps in sequence.
 */
#include "rules/validator/ValidatorBuiltins.h"

#include "rules/validator/ValidatorHandlers.h"

void registerValidatorBuiltins()
{
    registerSystemBuiltins();
    registerValidatorCatalogue();
    installNumberedValueCalls();
}
