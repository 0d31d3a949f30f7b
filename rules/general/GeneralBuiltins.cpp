#include "rules/general/GeneralBuiltins.h"

void registerGeneralBuiltins()
{
    registerFileBuiltins();
    registerStringCheckBuiltins();
    registerTokenListBuiltins();
}
