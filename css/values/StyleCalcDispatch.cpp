// Where the calc() engine meets the function dispatcher.
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"

// Lets the calc() engine start checks of function notations and puts computed types on the calling
// record's token, where isStyleMathToken and checkResultType compare them with the wanted type.
void dispatchFunctionToken(StyleObject &object, const StyleValueToken &token)
{
    checkFunction(object, token);
}

void checkUncheckedFunction(StyleObject &object, const StyleValueToken &token)
{
    namespace S = StyleFunctionState;
    // Either bit means this notation has had its messages; a second check would repeat them.
    if ((tokenFunctionState(object, token) & (S::checkedWithMessages | S::syntaxReported)) != 0)
        return;
    StyleFunctionObject function(object, token);
    function.setReportUnknown();
    function.dispatch();
}

void recordFunctionResultType(StyleObject &arguments, uint8_t type)
{
    auto *function = dynamic_cast<StyleFunctionObject *>(&arguments);
    if (function != nullptr)
        editToken(function->getCaller(), function->getToken()).valueType = type;
}
