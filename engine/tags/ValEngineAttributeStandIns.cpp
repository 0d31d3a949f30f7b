// Stand-ins for what the attribute rules call of rules that other work builds: the CSS value
// checks of the CSS checker, the namespace-prefix check, the colour-name
// notes. Values the CSS checker would judge are accepted until it can be
// asked; the others do nothing yet.
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"

bool ValEngine::checkAttributeCssValue(TagDisAtt &entry, const wchar_t *, TagStore *valueDefinition)
{
    if (entry.hasNoValue())
        return false;
    if (valueDefinition != nullptr && tagList2.indexOf(valueDefinition) < 0)
        tagList2.push(valueDefinition);
    return true;
}

bool ValEngine::checkStyleValueText(const StrStoreEx &, const wchar_t *property)
{
    return property != nullptr && *property != 0;
}
