// Stand-in for the CSS value engine's value checks (see CssValueCheckStandIn.h).
#include "rules/validator/CssValueCheckStandIn.h"

#include "api/CssLookups.h"

CssValueCheck checkValueAsCssProperty(ValEngine *, const StrStore &property, const StrStoreBase &, bool, bool)
{
    const CssLookups &css = cssLookups();
    if (!property.beginsWith(L"-qor-") && (css.isPropertyName == nullptr || !css.isPropertyName(property.getString())))
        return CssValueCheck::unknownProperty;
    return CssValueCheck::notAvailable;
}
