// The argument grammars of the filter functions blur() to invert() and drop-shadow(), of
// matrix() and matrix3d(), of the basic shapes circle(), ellipse() and inset(), and of the easing
// functions cubic-bezier() and linear(). opacity(), saturate() and sepia() are the transform
// family's; brightness() and its kin take the same one optional amount.
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleOtherFunctions.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleShapeFunctions.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;
namespace Option = StyleValueOption;

// One value of the types, or nothing at all.
bool optionalValue(StyleObject &arguments, uint32_t mask, uint32_t options)
{
    arguments.getTokens();
    if (arguments.matchValueType(nullptr, mask, options))
        return true;
    return arguments.atEnd() && arguments.accept();
}

// <length>{2} <length [0,∞]>?
bool matchShadowLengths(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (!matchLength(object) || !matchLength(object))
        return object.restorePos(saved);
    matchNonNegativeLength(object);
    return object.accept();
}

bool matchMatrix(StyleObject &arguments, uint64_t count)
{
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, matchNumber, count, count, nullptr);
    list.setExpected(L"<number>");
    // An SVG transform attribute may separate the numbers by spaces.
    list.setSvgSpaces();
    return list.run();
}

// A number that should lie in [0,1]: one outside is reported, and still taken.
bool matchUnitNumber(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::number, Option::opacityNotes);
}

// <shape-radius>? [ at <position> ]?, the radius part given; an empty list is the default
// circle or ellipse.
bool radiusAndPosition(StyleObject &arguments, bool (*radius)(StyleObject &), CheckMessage missingPosition)
{
    arguments.getTokens();
    if (arguments.atEnd())
        return arguments.accept();
    const bool sized = radius(arguments);
    const StyleAtPosition at = matchAtPosition(arguments, missingPosition);
    if (at == StyleAtPosition::matched)
        return arguments.accept();
    // "at" without its position was reported; the keyword is left for the runner.
    if (at == StyleAtPosition::missing)
        arguments.ungetToken();
    return arguments.acceptIf(sized);
}

bool matchTwoRadii(StyleObject &object)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchShapeRadius, 2, 2, nullptr);
    return list.run();
}

}  // namespace

bool matchLinearFunction(StyleObject &object)
{
    return matchFunctionToken(object, L"linear"sv);
}

bool checkBlurArguments(StyleObject &arguments)
{
    return optionalValue(arguments, Mask::length, Option::nonNegative);
}
bool checkBrightnessArguments(StyleObject &arguments)
{
    return checkOpacityArguments(arguments);
}
bool checkContrastArguments(StyleObject &arguments)
{
    return checkOpacityArguments(arguments);
}
bool checkGrayscaleArguments(StyleObject &arguments)
{
    return checkOpacityArguments(arguments);
}
bool checkInvertArguments(StyleObject &arguments)
{
    return checkOpacityArguments(arguments);
}
bool checkHueRotateArguments(StyleObject &arguments)
{
    return optionalValue(arguments, Mask::angle | Mask::zero, 0);
}

bool checkDropShadowArguments(StyleObject &arguments)
{
    return matchEitherOrder(arguments, matchShadowLengths, matchColor, true);
}

bool checkMatrixArguments(StyleObject &arguments)
{
    return matchMatrix(arguments, 6);
}
bool checkMatrix3dArguments(StyleObject &arguments)
{
    return matchMatrix(arguments, 16);
}

bool checkCircleArguments(StyleObject &arguments)
{
    return radiusAndPosition(arguments, matchShapeRadius, CheckMessage::cssCirclePositionExpected);
}
bool checkEllipseArguments(StyleObject &arguments)
{
    return radiusAndPosition(arguments, matchTwoRadii, CheckMessage::cssEllipsePositionExpected);
}

bool checkInsetArguments(StyleObject &arguments)
{
    StyleListMatcher list(&arguments, StyleListMatcher::spaceItems, matchLengthPercentage, 1, 4, nullptr);
    list.setExpected(L"<length-percentage> value");
    if (!list.run())
        return false;
    matchRoundPart(arguments);
    return arguments.accept();
}

bool checkCubicBezierArguments(StyleObject &arguments)
{
    arguments.getTokens();
    if (arguments.atEnd())
        return false;
    const uint64_t saved = arguments.getPos();
    const bool ok = matchUnitNumber(arguments) && expectComma(arguments) && matchNumber(arguments) &&
                    expectComma(arguments) && matchUnitNumber(arguments) && expectComma(arguments) &&
                    matchNumber(arguments);
    return arguments.acceptOrRestore(ok, saved);
}

// Every engine has shipped linear() since 2023: no support note.
bool checkLinearArguments(StyleObject &arguments)
{
    return matchLinearStopList(arguments);
}
