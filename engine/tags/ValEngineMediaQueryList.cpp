// The "(media query list)" value kind of the attribute rules: the CSS checker's grammar decides.
#include "engine/StyleLink.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"

bool checkMediaQueryListValue(ValEngine &engine, const StrStoreEx &text)
{
    const StyleCheckerCalls *css = styleCheckerCalls();
    // Without a CSS checker the value cannot be judged: it is accepted.
    if (css == nullptr || css->checkMediaQueryList == nullptr || engine.run().styleChecker == nullptr)
        return true;
    return css->checkMediaQueryList(engine.run().styleChecker, text, 0);
}
