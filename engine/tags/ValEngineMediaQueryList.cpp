// The "(media query list)" value kind of the attribute rules: the CSS checker's grammar decides.
#include "engine/StyleLink.h"
#include "engine/ValEngine.h"

bool ValEngine::checkMediaQueryListValue(const StrStoreEx &text)
{
    const StyleCheckerCalls *css = styleCheckerCalls();
    // Without a CSS checker the value cannot be judged: it is accepted.
    if (css == nullptr || css->checkMediaQueryList == nullptr || run().styleChecker == nullptr)
        return true;
    return css->checkMediaQueryList(run().styleChecker, text, 0);
}
