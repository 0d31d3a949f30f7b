// What the attribute rules call of the CSS checker: an attribute's value checked as the value of
// a CSS property, through the checker's property dispatch. Without a CSS checker (or for a kind
// that names no property) the value cannot be judged and is accepted.
#include "engine/StyleLink.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"

namespace {

int checkAsProperty(StyleChecker *checker, const wchar_t *property, const StrStoreEx &value)
{
    const StyleCheckerCalls *css = styleCheckerCalls();
    if (css == nullptr || css->checkValueAsProperty == nullptr || checker == nullptr || property == nullptr ||
        *property == 0)
        return StyleValueAnswer::notAvailable;
    // Quietly: the attribute rules give their own message for a value they do not accept.
    return css->checkValueAsProperty(checker, property, value, 0);
}

}  // namespace

bool ValEngine::checkAttributeCssValue(TagDisAtt &entry, const wchar_t *property, TagStore *valueDefinition)
{
    if (entry.hasNoValue())
        return false;
    if (checkAsProperty(run().styleChecker, property, entry.valueText()) == StyleValueAnswer::invalid)
        return false;
    if (valueDefinition != nullptr && tagList2.indexOf(valueDefinition) < 0)
        tagList2.push(valueDefinition);
    return true;
}

bool checkStyleValueText(ValEngine &engine, const StrStoreEx &text, const wchar_t *property)
{
    if (property == nullptr || *property == 0)
        return false;
    return checkAsProperty(engine.run().styleChecker, property, text) != StyleValueAnswer::invalid;
}
