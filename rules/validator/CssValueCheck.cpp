// An attribute's value checked as a CSS value (see CssValueCheck.h).
#include "rules/validator/CssValueCheck.h"

#include "api/CssLookups.h"
#include "core/StrStoreEx.h"
#include "engine/StyleLink.h"
#include "engine/ValEngine.h"

// Names are settled before the engine is looked at, so a name the database does not know gets
// unknownProperty even when no engine is attached. The last parameter is unnamed because the
// answer does not depend on it.
CssValueCheck checkValueAsCssProperty(ValEngine *engine, const StrStore &property, const StrStoreEx &value, bool report,
                                      bool)
{
    const CssLookups &css = cssLookups();
    // The "-qor-" prefix skips the database lookup. Without a lookup function, every other name
    // counts as unknown.
    if (!property.beginsWith(L"-qor-") && (css.isPropertyName == nullptr || !css.isPropertyName(property.getString())))
        return CssValueCheck::unknownProperty;
    const StyleCheckerCalls *calls = styleCheckerCalls();
    if (engine == nullptr || calls == nullptr || calls->checkValueAsProperty == nullptr ||
        engine->getStyleChecker() == nullptr)
        return CssValueCheck::notAvailable;
    switch (calls->checkValueAsProperty(engine->getStyleChecker(), property.getString(), value,
                                        report ? uint32_t{StyleValueCheckFlag::report} : uint32_t{0})) {
    case StyleValueAnswer::valid: return CssValueCheck::valid;
    case StyleValueAnswer::invalid: return CssValueCheck::invalid;
    case StyleValueAnswer::unknownProperty: return CssValueCheck::unknownProperty;
    // An answer outside the three above is treated as not checked.
    default: return CssValueCheck::notAvailable;
    }
}
