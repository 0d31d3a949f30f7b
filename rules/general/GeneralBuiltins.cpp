/*
 * Registers the general built-in families by calling the registration function of each one.
 */
#include "rules/general/GeneralBuiltins.h"

void registerGeneralBuiltins()
{
    registerArrayBuiltins();
    registerConversionBuiltins();
    registerFileBuiltins();
    registerMatchBuiltins();
    registerStringBuiltins();
    registerStringCheckBuiltins();
    registerTokenListBuiltins();
}
