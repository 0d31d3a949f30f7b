#include "rules/validator/ValidatorBuiltins.h"

void registerValidatorBuiltins()
{
    registerSystemBuiltins();
    registerValidatorCatalogue();
}
