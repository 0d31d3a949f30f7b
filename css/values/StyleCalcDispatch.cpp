// Where the calc() engine meets the function dispatcher.
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleValueStandIns.h"

void dispatchFunctionToken(StyleObject &object, const StyleValueToken &token)
{
    StyleStandIn::checkFunction(object, token);
}

void checkUncheckedFunction(StyleObject &object, const StyleValueToken &token)
{
    StyleStandIn::checkFunction(object, token);
}

void recordFunctionResultType(StyleObject &, uint8_t) {}
