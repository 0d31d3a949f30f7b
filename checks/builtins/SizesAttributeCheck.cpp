/*
 * Passes a source size list to the engine's style checker and maps its verdict to a CssValueCheck,
 * treating a null engine like a missing checker.
 */
#include "checks/builtins/SizesAttributeCheck.h"

#include "csscheck/StyleChecker.h"
#include "engine/ValEngine.h"

CssValueCheck checkSizesAttribute(ValEngine *engine, const StrStoreEx &value, const SourceSizeContext &context)
{
    StyleChecker *checker = engine != nullptr ? engine->getStyleChecker() : nullptr;
    if (checker == nullptr)
        return CssValueCheck::notAvailable;
    return checker->checkSizesAttribute(value, context) ? CssValueCheck::valid : CssValueCheck::invalid;
}
