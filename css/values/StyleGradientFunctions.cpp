// The argument grammars of the gradients: linear, radial and conic, their repeating forms, and
// the old syntax that the vendor-prefixed names keep (no "to"; radial's position first). Each
// reads an optional prelude and then a colour-stop list; the linear and radial lists explain a
// failure themselves.
#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleOtherFunctions.h"
#include "css/values/StylePositions.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleShapeFunctions.h"
#include "css/values/StyleValueTypes.h"
#include "vocab/VendorPrefixes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;
namespace Option = StyleValueOption;

// Each table ends with an empty string, which stops the loops that walk it; a new word must go
// before it.
const wchar_t *const kHorizontalSides[] = {L"left", L"right", L""};
const wchar_t *const kVerticalSides[] = {L"top", L"bottom", L""};
const wchar_t *const kSideKeywords[] = {L"bottom", L"left", L"right", L"top", L""};
const wchar_t *const kExtents[] = {L"closest-corner", L"closest-side", L"farthest-corner", L"farthest-side", L""};
const wchar_t *const kOldSizes[] = {
    L"closest-corner", L"closest-side", L"farthest-corner", L"farthest-side", L"cover", L"contain", L""};

// Arguments without a function object count as unprefixed and so get today's syntax.
uint8_t prefixKindOf(StyleObject &arguments)
{
    const StyleFunctionObject *function = functionOfArguments(arguments);
    return function != nullptr ? function->getFunctionPrefixKind() : uint8_t{0};
}

// Looks at up to within tokens from the cursor on without moving it, so the caller can choose a
// grammar before reading anything.
bool isKeywordAhead(StyleObject &object, const wchar_t *keyword, uint64_t within)
{
    for (uint64_t i = 0; i < within; ++i) {
        const StyleValueToken *token = object.tokenAt(object.getPos() + i);
        if (token == nullptr)
            return false;
        if (object.isKeyword(*token, keyword))
            return true;
    }
    return false;
}

// A counted compatibility note at a token of the stop list.
void stopNote(StyleObject &object, const StyleValueToken &token, CheckMessage message, const wchar_t *counter,
              const wchar_t *feature)
{
    // countNote() stands last in the chain so that a note which cannot be shown is not counted.
    if (!compatibilityNotes(object) || !object.isReporting() || !tokenHasLocation(object, token) ||
        !object.countNote(counter, 1))
        return;
    StrStore support;
    appendSupportLinkFor(object, support, feature);
    object.report(message, &token, {.text1 = support.getString() != nullptr ? support.getString() : L""});
}

// ---- Preludes ----

bool oneOfEachSide(StyleObject &object)
{
    // Each axis is taken at most once, in either order. "top left" uses both rounds; for "left
    // right" the second round matches nothing, and "right" is left for the caller, whose comma
    // test then fails.
    bool horizontal = false, vertical = false;
    for (int part = 0; part < 2; ++part) {
        if (!horizontal && matchKeywordTable(object, kHorizontalSides))
            horizontal = true;
        else if (!vertical && matchKeywordTable(object, kVerticalSides))
            vertical = true;
        else
            break;
    }
    return horizontal || vertical;
}

// The direction may be a unitless zero, as browsers have always taken it.
bool gradientAngle(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::angle | Mask::zero, 0);
}

bool toSideOrCorner(StyleObject &object)
{
    // "to" without a side is no direction, so the cursor goes back to before the "to".
    const uint64_t saved = object.getPos();
    if (!matchKeywordText(object, L"to"sv))
        return false;
    return oneOfEachSide(object) ? object.accept() : object.restorePos(saved);
}

// [ to <side-or-corner> | <angle> ] || <color-interpolation-method>, then ","; without the
// comma the cursor goes back to the first argument.
void linearPrelude(StyleObject &arguments)
{
    // Two rounds allow both orders, "to right in oklab" and "in oklab to right", and neither part
    // twice. Nothing is returned: with "red, blue" no part matches, the cursor stays put and no
    // comma is asked for, so the stop list starts at "red".
    const uint64_t saved = arguments.getPos();
    bool direction = false, method = false;
    for (int part = 0; part < 2; ++part) {
        if (!direction && (toSideOrCorner(arguments) || gradientAngle(arguments)))
            direction = true;
        else if (!method && matchColorInterpolationMethod(arguments))
            method = true;
        else
            break;
    }
    if ((direction || method) && !matchComma(arguments, StyleObject::reportMissing))
        arguments.setPos(saved);
}

// The old syntax: [ <angle> | <side-or-corner> ] without "to", then ",".
void oldLinearPrelude(StyleObject &arguments)
{
    // The commas are tested quietly here, because a failed prelude only means that the stop list
    // is tried from the first argument.
    const uint64_t saved = arguments.getPos();
    if (prefixKindOf(arguments) == VENDOR_PREFIX_MOZ) {
        // -moz- also takes a position, with an angle before or after it: "center top".
        const bool angleFirst = gradientAngle(arguments);
        // The angle is read again only when it did not come first, so "45deg center" and "center
        // 45deg" both pass but two angles do not.
        const bool position = matchPositionTree(arguments);
        if (position && !angleFirst)
            gradientAngle(arguments);
        if ((angleFirst || position) && matchCommaQuiet(arguments))
            return;
        // Without its comma the wider form is dropped as a whole, and the plain angle or side
        // below gets its turn from the start.
        arguments.setPos(saved);
    }
    if ((gradientAngle(arguments) || oneOfEachSide(arguments)) && !matchCommaQuiet(arguments))
        arguments.setPos(saved);
}

// These small matchers have names of their own so that pair() and matchEitherOrder() can take them
// as function pointers.
bool nonNegativeLength(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::length, Option::nonNegative);
}
bool nonNegativePercentage(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::percentage, Option::nonNegative);
}
bool nonNegativeLengthPercentage(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::length | Mask::percentage, Option::nonNegative);
}
bool extent(StyleObject &object)
{
    return matchKeywordTable(object, kExtents);
}

// first then the required second; neither without the other.
bool pair(StyleObject &object, bool (*first)(StyleObject &), bool (*second)(StyleObject &))
{
    // The first value is given back when the second is missing: in "10px red" the cursor returns
    // to "10px".
    const uint64_t saved = object.getPos();
    if (first(object) && second(object))
        return object.accept();
    return object.restorePos(saved);
}

bool circleKeyword(StyleObject &object)
{
    return matchKeywordText(object, L"circle"sv);
}
bool ellipseKeyword(StyleObject &object)
{
    return matchKeywordText(object, L"ellipse"sv);
}
// A circle has one radius, so a percentage or a second value is not taken here; an ellipse needs
// an extent keyword or both of its radii.
bool circleSize(StyleObject &object)
{
    return nonNegativeLength(object) || extent(object);
}
bool ellipseSize(StyleObject &object)
{
    return extent(object) || pair(object, nonNegativeLengthPercentage, nonNegativeLengthPercentage);
}
// A size without its shape: <extent>, <length> <length-percentage>?, or two with a percentage
// first (a percentage alone is no size).
bool sizeAlone(StyleObject &object)
{
    if (extent(object))
        return true;
    if (nonNegativeLength(object)) {
        // The result is ignored because the second value is optional: "10px" and "10px 20%" are
        // both sizes.
        nonNegativeLengthPercentage(object);
        return true;
    }
    // "20% 10px" passes, while "20%" alone fails in pair() and leaves the cursor where it was.
    return pair(object, nonNegativePercentage, nonNegativeLengthPercentage);
}

// The radial shape and size; true when either was given.
bool radialShapeAndSize(StyleObject &object)
{
    // A circle's size is one token, so the keyword is the first or second token, as in "40px
    // circle".
    if (isKeywordAhead(object, L"circle", 2))
        return matchEitherOrder(object, circleKeyword, circleSize, true);
    // An ellipse may have two radii before its keyword: in "10px 20% ellipse" it is the third
    // token, hence the wider look ahead.
    if (isKeywordAhead(object, L"ellipse", 3))
        return matchEitherOrder(object, ellipseKeyword, ellipseSize, true);
    return sizeAlone(object);
}

bool oldSize(StyleObject &object)
{
    return matchKeywordTable(object, kOldSizes);
}

// ---- Stop lists ----

// <length-percentage>{1,2}, the second giving the double-position note.
bool linearStopPositions(StyleObject &object)
{
    // One position is enough. The note goes to lastToken(), which is the second position only as
    // long as nothing else is matched in between.
    if (!matchLengthPercentage(object))
        return false;
    if (matchLengthPercentage(object))
        stopNote(object, *object.lastToken(), CheckMessage::cssDoublePositionStopNote,
                 L"css_linear_gradient_multi_pos_compat_msgcount", L"double-position color");
    return object.accept();
}

// <color> && <length-percentage>{1,2}?
bool linearColorStop(StyleObject &object)
{
    // The colour is required and the positions are optional, in either order: "red", "red 10%" and
    // "10% red 20%" differ in this, and the last one leaves "20%" unread.
    return matchEitherOrder(object, matchColor, linearStopPositions, true);
}

// [ <linear-color-hint> , ]? <linear-color-stop>; a hint without its comma fails at the hint.
bool linearStopItem(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // The hint's token is fetched before it is matched, because by the time of the note the cursor
    // has passed both the hint and its comma.
    const StyleValueToken *hint = object.peekToken();
    if (matchLengthPercentage(object)) {
        if (!matchComma(object, StyleObject::reportMissing))
            return object.restorePos(saved);
        stopNote(object, *hint, CheckMessage::cssColorHintNote, L"css_linear_gradient_color_hint_compat_msgcount",
                 L"interpolation hints");
    }
    // A hint must lead to a stop: in "red, 30%, blue" the item is "30%, blue". If the colour is
    // missing, the cursor goes back to before the hint, so the failure is explained there.
    return linearColorStop(object) ? object.accept() : object.restorePos(saved);
}

// Why the list failed, at the token it stopped at.
void explainStopListFailure(StyleObject &arguments, uint64_t stoppedAt)
{
    // With var() the final tokens are not known yet, so the list cannot be called wrong.
    if (!arguments.isReporting() || arguments.usesVarFunction())
        return;
    const StyleValueToken *token = arguments.tokenAt(stoppedAt);
    // A function notation says what is wrong with it by itself.
    if (token == nullptr || arguments.isFunctionToken(*token))
        return;
    // Only an unprefixed gradient whose first argument failed can be lacking its "to", as in "top,
    // red, blue"; the old syntax takes the bare side.
    if (stoppedAt == 0 && prefixKindOf(arguments) == 0) {
        bool side = false;
        for (const wchar_t *const *keyword = kSideKeywords; **keyword != 0 && !side; ++keyword)
            side = !arguments.isQuoted(*token) && equalsTableWord(arguments.tokenText(*token), *keyword);
        // The radial grammar uses the same stop list, so the function's name is checked before
        // "to" is suggested.
        const StyleFunctionObject *function = functionOfArguments(arguments);
        const std::wstring_view name = function != nullptr ? function->getName() : std::wstring_view();
        if (side &&
            (equalsAsciiNoCase(name, L"linear-gradient") || equalsAsciiNoCase(name, L"repeating-linear-gradient"))) {
            arguments.report(CheckMessage::cssGradientToMissing, token);
            return;
        }
    }
    // "in" starts an interpolation method rather than a colour stop, so it gets no stop-list
    // message.
    if (!arguments.isKeyword(*token, L"in"sv))
        arguments.report(CheckMessage::cssColorStopListExpected, token);
}

// One stop alone is a list of today's gradients (a colour, or a band with two positions); the
// prefixed forms keep their two stops.
bool singleStopEnds(StyleObject &arguments)
{
    // "red" alone ends the list here for linear-gradient; for -webkit-linear-gradient the caller
    // goes on to require a comma and a second stop.
    return arguments.atEnd() && prefixKindOf(arguments) == 0;
}

// <linear-color-stop> , [ <linear-color-hint>? , <linear-color-stop> ]#?
bool linearStopList(StyleObject &arguments)
{
    const uint64_t saved = arguments.getPos();
    // The first entry is read as a stop, not as an item, so a hint cannot open the list.
    bool ok = linearColorStop(arguments);
    if (ok && singleStopEnds(arguments))
        return arguments.accept();
    // The first comma is required and its absence is reported. Later ones are tested quietly,
    // since there a missing comma just ends the list.
    ok = ok && matchComma(arguments, StyleObject::reportMissing);
    while (ok) {
        // After a comma another item must follow, so a trailing comma makes the list fail.
        ok = linearStopItem(arguments);
        if (!ok || !matchCommaQuiet(arguments))
            break;
    }
    if (ok)
        return arguments.accept();
    // The explanation comes before the restore, because the cursor is the record of where the list
    // stopped.
    explainStopListFailure(arguments, arguments.getPos());
    return arguments.restorePos(saved);
}

// A stop's angle may be a unitless zero, like the direction.
bool anglePercentage(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::angle | Mask::percentage | Mask::zero, 0);
}

// <color> <angle-percentage>{1,2}?
bool angularColorStop(StyleObject &object)
{
    // Unlike a linear stop, the colour has to come first here.
    if (!matchColor(object))
        return false;
    // Both angles are optional: "red" and "red 0deg" pass without a note, and "red 0deg 90deg"
    // gets the note at "90deg".
    if (anglePercentage(object) && anglePercentage(object))
        stopNote(object, *object.lastToken(), CheckMessage::cssConicDoublePositionStopNote,
                 L"css_angular_gradient_multi_pos_compat_msgcount", L"conic double-position color");
    return object.accept();
}

bool angularStopItem(StyleObject &object)
{
    // An angle at the start of an item is a hint and needs its comma. Without a hint the item is
    // simply a stop.
    const uint64_t saved = object.getPos();
    if (anglePercentage(object) && !matchComma(object, StyleObject::reportMissing))
        return object.restorePos(saved);
    return angularColorStop(object) ? object.accept() : object.restorePos(saved);
}

// Same shape as the linear list, but a failure restores the cursor without an explanation of its
// own.
bool angularStopList(StyleObject &arguments)
{
    const uint64_t saved = arguments.getPos();
    bool ok = angularColorStop(arguments);
    if (ok && singleStopEnds(arguments))
        return arguments.accept();
    ok = ok && matchComma(arguments, StyleObject::reportMissing);
    while (ok) {
        ok = angularStopItem(arguments);
        if (!ok || !matchCommaQuiet(arguments))
            break;
    }
    return arguments.acceptOrRestore(ok, saved);
}

// The old radial stops: at least two <color> <length-percentage>?, no hints.
bool oldRadialStop(StyleObject &object)
{
    if (!matchColor(object))
        return false;
    // At most one position is taken, and leaving it out is no failure.
    matchLengthPercentage(object);
    return object.accept();
}

// ---- The grammars ----

bool linearGradient(StyleObject &arguments)
{
    arguments.getTokens();
    const uint8_t prefix = prefixKindOf(arguments);
    const wchar_t *prefixName = getVendorPrefixName(prefix);
    // The old prelude applies to the prefixes listed here, and other kinds get today's one. The
    // prefix name may be null, so it is tested before a string view is made from it.
    if (prefix == VENDOR_PREFIX_MOZ || prefix == VENDOR_PREFIX_MS || prefix == VENDOR_PREFIX_WEBKIT ||
        (prefixName != nullptr && std::wstring_view(prefixName) == L"-o-"))
        oldLinearPrelude(arguments);
    else
        linearPrelude(arguments);
    return linearStopList(arguments);
}

bool oldRadialGradient(StyleObject &arguments)
{
    const uint64_t saved = arguments.getPos();
    // A leading position must be followed by a comma. Without one the whole grammar fails; it does
    // not fall back to the stops as the linear prelude does.
    if (matchPositionTree(arguments) && !matchCommaQuiet(arguments))
        return arguments.restorePos(saved);
    // Two stops are needed, so fewer than two remaining tokens cannot succeed.
    if (arguments.tokensLeft() < 2)
        return arguments.restorePos(saved);
    bool prelude = false;
    if (isKeywordAhead(arguments, L"circle", 2))
        prelude = matchEitherOrder(arguments, circleKeyword, oldSize, true);
    else if (isKeywordAhead(arguments, L"ellipse", 2))
        prelude = matchEitherOrder(arguments, ellipseKeyword, oldSize, true);
    else
        prelude = oldSize(arguments);
    // The position is tried first in this expression on purpose: with the operands swapped, a
    // shape already found would short-circuit the call and leave the position unread.
    prelude = matchPositionTree(arguments) || prelude;
    if (prelude && !matchComma(arguments, StyleObject::reportMissing))
        return arguments.restorePos(saved);
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, oldRadialStop, 2, 0, nullptr);
    list.setExpected(L"<color> value");
    return list.run() ? arguments.accept() : arguments.restorePos(saved);
}

bool radialGradient(StyleObject &arguments)
{
    arguments.getTokens();
    const uint8_t prefix = prefixKindOf(arguments);
    if (prefix == VENDOR_PREFIX_MOZ || prefix == VENDOR_PREFIX_WEBKIT)
        return oldRadialGradient(arguments);
    const uint64_t saved = arguments.getPos();
    // The interpolation method may stand before the shape or after the position. The flag keeps it
    // from being taken a second time below.
    bool method = matchColorInterpolationMethod(arguments);
    if (arguments.tokenCount() == 0)
        return arguments.restorePos(saved);
    const bool shaped = radialShapeAndSize(arguments);
    const StyleAtPosition at = matchAtPosition(arguments, CheckMessage::cssRadialPositionExpected);
    // "missing" is the "at" without a usable position and ends the grammar; a prelude without any
    // "at" goes on.
    if (at == StyleAtPosition::missing)
        return arguments.restorePos(saved);
    if (!method)
        method = matchColorInterpolationMethod(arguments);
    // The comma belongs to the prelude, so it is required only if some part of one was read: "red,
    // blue" goes straight to the stops, "circle, red, blue" passes through here.
    if ((shaped || method || at == StyleAtPosition::matched) && !matchComma(arguments, StyleObject::reportMissing))
        return arguments.restorePos(saved);
    // The stop list restores only to its own start, after the prelude; this puts the cursor back
    // to the first argument.
    return linearStopList(arguments) || arguments.restorePos(saved);
}

bool conicGradient(StyleObject &arguments)
{
    arguments.getTokens();
    if (arguments.atEnd())
        return false;
    const uint64_t saved = arguments.getPos();
    bool method = matchColorInterpolationMethod(arguments);
    bool from = false;
    if (const StyleValueToken *keyword = arguments.peekToken();
        keyword != nullptr && arguments.isKeyword(*keyword, L"from"sv)) {
        // The keyword's token is kept, because the message about a missing angle is placed by it
        // after the cursor has moved on.
        arguments.skipToken();
        if (!gradientAngle(arguments)) {
            reportMissingAfterKeyword(arguments, *keyword, CheckMessage::cssConicAngleExpected);
            return arguments.restorePos(saved);
        }
        from = true;
    }
    const StyleAtPosition at = matchAtPosition(arguments, CheckMessage::cssConicPositionExpected);
    if (at == StyleAtPosition::missing)
        return arguments.restorePos(saved);
    if (!method)
        method = matchColorInterpolationMethod(arguments);
    // Once any prelude part was read, its comma and something after it are required. With none, as
    // in "red, blue", the stop list starts at once.
    if (method || from || at == StyleAtPosition::matched) {
        if (!matchCommaQuiet(arguments)) {
            // The stop list is not tried on what follows: the runner leaves the rest alone.
            if (arguments.isReporting() && arguments.getPos() > saved)
                arguments.setFlagsB(StyleFlagB::argumentRunnerState);
            return arguments.restorePos(saved);
        }
        // "from 45deg," with nothing behind it fails here, before the stop list is entered.
        if (arguments.atEnd())
            return arguments.restorePos(saved);
    }
    return angularStopList(arguments) || arguments.restorePos(saved);
}

}  // namespace

bool checkLinearGradientArguments(StyleObject &arguments)
{
    return linearGradient(arguments);
}
// Repeating changes how the gradient is painted, not how it is written, so each repeating form
// shares the grammar of its plain one.
bool checkRepeatingLinearGradientArguments(StyleObject &arguments)
{
    return linearGradient(arguments);
}
bool checkRadialGradientArguments(StyleObject &arguments)
{
    return radialGradient(arguments);
}
bool checkRepeatingRadialGradientArguments(StyleObject &arguments)
{
    return radialGradient(arguments);
}
bool checkConicGradientArguments(StyleObject &arguments)
{
    return conicGradient(arguments);
}
bool checkRepeatingConicGradientArguments(StyleObject &arguments)
{
    return conicGradient(arguments);
}

void noteExperimentalFunction(StyleObject &arguments)
{
    // A prefixed name already says that it is not the standard function, so no note is given.
    if (!arguments.isReporting() || hasPrefixedFunctionName(arguments))
        return;
    const std::wstring name = writtenFunctionName(arguments);
    // The name is part of the counter, so conic-gradient and repeating-conic-gradient are counted
    // apart.
    std::wstring counter = L"css_experimental_function_" + name + L"_msgcount";
    if (!arguments.countNote(counter.c_str(), 1))
        return;
    StrStore support;
    appendSupportLinkFor(arguments, support, nullptr);
    // Any name other than repeating-conic-gradient gets the conic message, so a further
    // experimental function needs its own case here.
    const CheckMessage message = equalsAsciiNoCase(name, L"repeating-conic-gradient")
                                     ? CheckMessage::cssRepeatingConicGradientExperimental
                                     : CheckMessage::cssConicGradientExperimental;
    const LocStore where = functionNotePlace(arguments, StyleNotePlace::name);
    arguments.reportAt(message, where.isValid() ? &where : nullptr,
                       {.text1 = name.c_str(), .text2 = support.getString() != nullptr ? support.getString() : L""});
}

// Tells whether the next token is a gradient function and checks it. A token that is not one is
// left unread, so the caller can try other kinds of image.
bool matchGradientFunction(StyleObject &object)
{
    // Of the prefixed gradients only the two -webkit- names are listed; other prefixes return
    // false here.
    static const wchar_t *const kNames[] = {
        L"linear-gradient", L"repeating-linear-gradient", L"radial-gradient",         L"repeating-radial-gradient",
        L"conic-gradient",  L"repeating-conic-gradient",  L"-webkit-linear-gradient", L"-webkit-radial-gradient"};
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr || !object.isFunctionToken(*token) || object.isQuoted(*token))
        return false;
    const std::wstring_view name = functionName(object, *token);
    for (const wchar_t *wanted : kNames) {
        // Whole names are compared, ignoring case, so the order of the table does not matter.
        if (!equalsAsciiNoCase(name, wanted))
            continue;
        const std::wstring_view plain(wanted);
        // "-webkit-" has 8 characters, so "-webkit-linear-gradient" is passed on as
        // "linear-gradient". The first equal name decides the result, and no other is tried if its
        // arguments fail.
        return plain.starts_with(L"-webkit-") ? matchPrefixedFunction(object, plain.substr(8))
                                              : matchFunctionToken(object, plain);
    }
    return false;
}
