// The argument grammars of the transform functions and of opacity(), saturate() and sepia().
// The same grammars read the SVG transform attribute, where the numbers may go without commas
// and rotate() takes unitless degrees with an optional centre.
#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;

// The zero bit stands beside the angle bit so that a plain 0 is accepted where an angle is due,
// while another number without a unit is not.
bool matchAngleOrZero(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::angle | Mask::zero, 0);
}
bool matchNumberItem(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::number, 0);
}
bool matchNumberPercentage(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::number | Mask::percentage, 0);
}

// What sets one argument list apart from another, written in place as a braced list in this order.
// Equal bounds such as {3, 3} ask for an exact count, and {1, 2} makes the second item optional.
struct ListShape {
    uint64_t minimum;
    uint64_t maximum;
    // Not owned: the callers pass literals or rows of the text table.
    const wchar_t *expected;
    uint32_t flags;  // StyleListMatcher::Flag
};

bool matchList(StyleObject &arguments, StyleGrammarRef item, const ListShape &shape)
{
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, item, shape.minimum, shape.maximum, nullptr);
    list.setExpected(shape.expected);
    // Each flag is turned into its own setter call, so a flag without a test here would have no
    // effect. All settings must be made before run().
    if ((shape.flags & StyleListMatcher::svgSpaces) != 0)
        list.setSvgSpaces();
    if ((shape.flags & StyleListMatcher::spacesAllowed) != 0)
        list.setSpacesAllowed();
    if ((shape.flags & StyleListMatcher::reportMissingComma) != 0)
        list.setReportMissingComma();
    return list.run();
}

constexpr uint32_t kSvg = StyleListMatcher::svgSpaces;
// The variant for lists with a fixed count above one, scale3d() and translate3d(), which also asks
// for a missing comma to be reported.
constexpr uint32_t kSvgReport = StyleListMatcher::svgSpaces | StyleListMatcher::reportMissingComma;

// One non-negative number or percentage, or nothing.
bool filterAmount(StyleObject &arguments)
{
    arguments.getTokens();
    // Empty arguments are valid for these filters, so "opacity()" passes. Otherwise one value is
    // read, and a negative one is refused.
    if (arguments.atEnd())
        return arguments.accept();
    return arguments.matchValueType(nullptr, Mask::number | Mask::percentage, StyleValueOption::nonNegative);
}

// For functions with a single argument: the tokens must be fetched before the matcher looks at
// them, and this keeps the two steps together.
bool one(StyleObject &arguments, bool (*matcher)(StyleObject &))
{
    arguments.getTokens();
    return matcher(arguments);
}

// rotate(a [cx cy]) of an SVG attribute value: degrees without a unit and the centre.
bool svgRotate(StyleObject &arguments)
{
    if (!matchList(arguments, matchNumberItem,
                   {1, 1, textRow(TextRow::cssValuesRotationDegreesExpected), StyleListMatcher::spacesAllowed}))
        return false;
    // The angle alone is complete; a centre is looked for only when something follows.
    if (arguments.atEnd())
        return true;
    // The result is not used, since the comma is optional in this place: "45 50 50" and "45, 50,
    // 50" both go on to the centre.
    arguments.acceptComma();
    // The centre needs exactly two numbers. Its result is ignored, so a faulty centre does not
    // take back the angle already matched.
    matchList(arguments, matchNumberItem,
              {2, 2, textRow(TextRow::cssValuesRotationPointExpected),
               StyleListMatcher::spacesAllowed | StyleListMatcher::reportMissingComma});
    return arguments.accept();
}

bool scaleList(StyleObject &arguments, const ListShape &shape)
{
    // Added before the list is read, so it does not depend on the arguments being valid.
    addScaleAnimationNote(arguments);
    return matchList(arguments, matchNumberPercentage, shape);
}

}  // namespace

bool checkOpacityArguments(StyleObject &arguments)
{
    return filterAmount(arguments);
}
bool checkSaturateArguments(StyleObject &arguments)
{
    return filterAmount(arguments);
}
bool checkSepiaArguments(StyleObject &arguments)
{
    return filterAmount(arguments);
}

bool checkPerspectiveArguments(StyleObject &arguments)
{
    arguments.getTokens();
    // "none" is tried first; a length must not be negative.
    return matchKeywordText(arguments, L"none"sv) || matchNonNegativeLength(arguments);
}

bool checkRotateArguments(StyleObject &arguments)
{
    const StyleFunctionObject *function = functionOfArguments(arguments);
    arguments.getTokens();
    // Degrees without a unit are read only in an SVG attribute, for an unprefixed rotate. In a
    // style sheet "rotate(45)" goes on to matchAngleOrZero, which wants a unit on anything but 0.
    // The null test has to come before the function is asked for its prefix or name.
    if (svgAttributeValue(arguments) && function != nullptr && function->getFunctionPrefixKind() == 0 &&
        equalsAsciiNoCase(function->getName(), L"rotate"))
        return svgRotate(arguments);
    return matchAngleOrZero(arguments);
}

bool checkRotateXArguments(StyleObject &arguments)
{
    return one(arguments, matchAngleOrZero);
}
bool checkRotateYArguments(StyleObject &arguments)
{
    return one(arguments, matchAngleOrZero);
}
bool checkRotateZArguments(StyleObject &arguments)
{
    return one(arguments, matchAngleOrZero);
}

bool checkRotate3dArguments(StyleObject &arguments)
{
    const uint64_t saved = arguments.getPos();
    // Three numbers, then the angle, as in "1, 1, 0, 45deg". The angle has another type, so it
    // cannot be a fourth item of the list and needs its own comma check.
    if (matchList(arguments, matchNumberItem, {3, 3, L"<number>", kSvg}) &&
        matchComma(arguments, StyleObject::svgOptional) && matchAngleOrZero(arguments))
        return true;
    // The list may already have moved the cursor when the comma or the angle fails, so the whole
    // attempt is undone.
    return arguments.restorePos(saved);
}

bool checkScaleArguments(StyleObject &arguments)
{
    // One or two factors: a second one may be left out.
    return scaleList(arguments, {1, 2, L"<number> or <percentage>", kSvg});
}
bool checkScale3dArguments(StyleObject &arguments)
{
    return scaleList(arguments, {3, 3, L"<number> or <percentage>", kSvgReport});
}
bool checkScaleXArguments(StyleObject &arguments)
{
    return scaleList(arguments, {1, 1, L"<number> or <percentage>", kSvg});
}
bool checkScaleYArguments(StyleObject &arguments)
{
    // The X, Y and Z forms share one grammar of a single factor, and through it the same animation
    // note.
    return checkScaleXArguments(arguments);
}
bool checkScaleZArguments(StyleObject &arguments)
{
    return checkScaleXArguments(arguments);
}

bool checkSkewArguments(StyleObject &arguments)
{
    // Unlike skewX() and skewY(), which take one angle, this accepts a second.
    return matchList(arguments, matchAngleOrZero, {1, 2, L"<angle>", kSvg});
}
bool checkSkewXArguments(StyleObject &arguments)
{
    return one(arguments, matchAngleOrZero);
}
bool checkSkewYArguments(StyleObject &arguments)
{
    return one(arguments, matchAngleOrZero);
}

bool checkTranslateArguments(StyleObject &arguments)
{
    return matchList(arguments, matchLengthPercentage, {1, 2, L"<length-percentage> value", kSvg});
}

bool checkTranslate3dArguments(StyleObject &arguments)
{
    arguments.getTokens();
    // Empty arguments fail at once, before the list matcher is set up.
    if (arguments.atEnd())
        return false;
    const uint64_t saved = arguments.getPos();
    // The first two may be percentages but the third must be a length: "10%, 20%, 5px" matches,
    // while "10%, 20%, 5%" fails at the last item and is undone as a whole.
    if (matchList(arguments, matchLengthPercentage, {2, 2, L"<length-percentage> value", kSvgReport}) &&
        matchComma(arguments, StyleObject::reportMissing | StyleObject::svgOptional) && matchLength(arguments))
        return true;
    return arguments.restorePos(saved);
}

bool checkTranslateXArguments(StyleObject &arguments)
{
    return one(arguments, matchLengthPercentage);
}
bool checkTranslateYArguments(StyleObject &arguments)
{
    return one(arguments, matchLengthPercentage);
}
bool checkTranslateZArguments(StyleObject &arguments)
{
    // A length only, in keeping with the third argument of translate3d(): no percentage is taken
    // along this axis.
    return one(arguments, matchLength);
}
