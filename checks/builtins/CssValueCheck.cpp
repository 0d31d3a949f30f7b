// An attribute's value checked as a CSS value (see CssValueCheck.h).
#include "checks/builtins/CssValueCheck.h"

#include "api/CssLookups.h"
#include "core/StrStoreEx.h"
#include "engine/StyleLink.h"
#include "engine/ValEngine.h"

CssValueCheck checkValueAsCssProperty(ValEngine *engine, const StrStore &property, const StrStoreEx &value, bool report,
                                      bool inSvg)
{
    const CssLookups &css = cssLookups();
    if (!property.beginsWith(L"-qor-") && (css.isPropertyName == nullptr || !css.isPropertyName(property.getString())))
        return CssValueCheck::unknownProperty;
    const StyleCheckerCalls *calls = styleCheckerCalls();
    if (engine == nullptr || calls == nullptr || calls->checkValueAsProperty == nullptr ||
        engine->getStyleChecker() == nullptr)
        return CssValueCheck::notAvailable;
    // Inside an svg element the value is read as SVG writes it (unitless lengths, commas or
    // spaces between list items) for the length of the check.
    struct SvgScope {
        ValEngine &engine;
        bool on;
        SvgScope(ValEngine &engine, bool on) : engine(engine), on(on)
        {
            engine.run().svgPresentationChecks += on ? 1 : 0;
        }
        ~SvgScope() { engine.run().svgPresentationChecks -= on ? 1 : 0; }
    } svg(*engine, inSvg);
    switch (calls->checkValueAsProperty(engine->getStyleChecker(), property.getString(), value,
                                        report ? uint32_t{StyleValueCheckFlag::report} : uint32_t{0})) {
    case StyleValueAnswer::valid: return CssValueCheck::valid;
    case StyleValueAnswer::invalid: return CssValueCheck::invalid;
    case StyleValueAnswer::unknownProperty: return CssValueCheck::unknownProperty;
    default: return CssValueCheck::notAvailable;
    }
}
