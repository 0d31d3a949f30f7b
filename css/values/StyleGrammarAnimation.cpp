// The animation grammars and the easing item.
#include "css/values/StyleGrammarAnimation.h"
#include "core/MessageIds.h"

#include <string>

#include "core/AsciiCase.h"

#include "core/TextRows.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarTransitions.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleShapeFunctions.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleSubGrammars.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kAnimationCompositionId = CssPropertyId::animationComposition;
// The ids let commaList name the expected item only when the declaration being checked is that
// property itself. checkAnimationDelay, for example, has its "<time> value" text set for
// animation-delay, while the same grammar run for another property leaves it unset.
constexpr uint32_t kAnimationDelayId = CssPropertyId::animationDelay;
constexpr uint32_t kAnimationDirectionId = CssPropertyId::animationDirection;
// Needed for the support note alone: checkAnimationDuration gives commaList no expected text and
// so passes it 0.
constexpr uint32_t kAnimationDurationId = CssPropertyId::animationDuration;
constexpr uint32_t kAnimationFillModeId = CssPropertyId::animationFillMode;
constexpr uint32_t kAnimationIterationCountId = CssPropertyId::animationIterationCount;
constexpr uint32_t kAnimationNameId = CssPropertyId::animationName;
constexpr uint32_t kAnimationPlayStateId = CssPropertyId::animationPlayState;
constexpr uint32_t kAnimationRangeId = CssPropertyId::animationRange;
constexpr uint32_t kAnimationTimingFunctionId = CssPropertyId::animationTimingFunction;
constexpr int32_t kDurationAutoNoteId = MessageId::animationDurationAutoNote;

// Each keyword table here ends with an empty string, and the loops in this file stop on its zero
// first character. A table without that last entry would be read past its end.
const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kNormal[] = {L"normal", L""};
const wchar_t *const kInfinite[] = {L"infinite", L""};
const wchar_t *const kDirections[] = {L"normal", L"reverse", L"alternate", L"alternate-reverse", L""};
const wchar_t *const kFillModes[] = {L"none", L"forwards", L"backwards", L"both", L""};
const wchar_t *const kPlayStates[] = {L"running", L"paused", L""};
const wchar_t *const kCompositions[] = {L"replace", L"add", L"accumulate", L""};
const wchar_t *const kRangeNames[] = {L"cover",          L"contain",       L"entry", L"exit",
                                      L"entry-crossing", L"exit-crossing", L""};
// linear is left out because matchEasingFunction tests it as a keyword of its own, before linear()
// and these four.
const wchar_t *const kEaseKeywords[] = {L"ease", L"ease-in", L"ease-out", L"ease-in-out", L""};
// Names that the shorthand's own keywords could be meant as.
const wchar_t *const kKeywordLikeNames[] = {
    L"auto",      L"linear",    L"infinite",    L"normal",     L"reverse",  L"alternate",  L"alternate-reverse",
    L"none",      L"forwards",  L"backwards",   L"both",       L"running",  L"paused",     L"ease",
    L"ease-in",   L"ease-out",  L"ease-in-out", L"step-start", L"step-end", L"jump-start", L"jump-end",
    L"jump-none", L"jump-both", L"start",       L"end",        L""};

// A quoted token matches no entry, so a name written as a string is not taken for a keyword.
bool isKeywordOf(const StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    for (const wchar_t *const *entry = table; **entry != 0; ++entry)
        if (!object.isQuoted(token) && equalsTableWord(object.tokenText(token), *entry))
            return true;
    return false;
}

}  // namespace

// Works on bare text and cannot tell whether it was quoted, so a caller that cares has to test
// that itself. Empty text gives false, since the loop ends at the empty entry without comparing
// it. The table also holds none and the step position words such as jump-start and end.
bool isAnimationKeywordText(std::wstring_view text)
{
    for (const wchar_t *const *entry = kKeywordLikeNames; **entry != 0; ++entry)
        if (equalsAsciiNoCase(text, *entry))
            return true;
    return false;
}

namespace {

// A comma-separated list of one or more items; the expected text names the item in messages only
// when the declaration is the property (0: any).
bool commaList(StyleObject &object, StyleGrammarRef item, uint32_t propertyId, const wchar_t *expected)
{
    // The 1 is the least number of items, so an empty list fails.
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, 1, 0, nullptr);
    // A null text skips this whatever the id is; with a text, id 0 sets it for every property.
    if (expected != nullptr && (propertyId == 0 || object.isPropertyId(propertyId)))
        list.setExpected(expected);
    return list.run();
}

// The comma-separated form of matchAnimationRangeValue. It sets no expected text, because it
// serves animation-range-start, animation-range-end and both halves of an animation-range item.
bool matchAnimationRangeList(StyleObject &object)
{
    return commaList(object, matchAnimationRangeValue, 0, nullptr);
}

}  // namespace

// ---- Items ----

bool matchAnimationDuration(StyleObject &object)
{
    return object.matchValueType(kAuto, StyleValueMask::time, 0);
}

bool matchAnimationDirection(StyleObject &object)
{
    return matchKeywordTable(object, kDirections);
}

bool matchAnimationFillMode(StyleObject &object)
{
    // none is both a fill mode and the absence of a name. matchSingleAnimation tries this matcher
    // before the name, so in the shorthand a first none is the fill mode and a second one the
    // name.
    return matchKeywordTable(object, kFillModes);
}

bool matchIterationCount(StyleObject &object)
{
    // nonNegative keeps out counts such as -1, while 0 stays valid.
    return object.matchValueType(kInfinite, StyleValueMask::number, StyleValueOption::nonNegative);
}

bool matchPlayState(StyleObject &object)
{
    return matchKeywordTable(object, kPlayStates);
}

bool matchAnimationComposition(StyleObject &object)
{
    return matchKeywordTable(object, kCompositions);
}

bool matchAnimationNameItem(StyleObject &object)
{
    // Unlike matchShorthandKeyframesName, this adds no warning for a name that looks like an
    // animation keyword.
    return matchKeywordText(object, L"none"sv) || matchKeyframesName(object);
}

bool matchTimelineRangeName(StyleObject &object)
{
    return matchKeywordTable(object, kRangeNames);
}

bool matchAnimationRangeValue(StyleObject &object)
{
    // The single-token forms are tried first; a range name such as entry fails here and goes on to
    // the name test below.
    if (object.matchValueType(kNormal, StyleValueMask::length | StyleValueMask::percentage, 0))
        return true;
    if (!matchTimelineRangeName(object))
        return false;
    // The offset after a range name is optional, so the result is ignored: "entry 10%" takes both
    // tokens, and "entry" alone still matches because a failed matcher leaves the cursor where it
    // was.
    matchLengthPercentage(object);
    return true;
}

bool matchAnimationRangeItem(StyleObject &object)
{
    if (!matchAnimationRangeList(object))
        return false;
    // The end is optional, so only the start decides the result. In "entry 10% exit 90%" the first
    // call takes "entry 10%" and this one "exit 90%".
    matchAnimationRangeList(object);
    return true;
}

bool matchAnimationTimeline(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"none"sv) || object.isKeyword(*token, L"auto"sv))
        return object.accept();
    // Only scroll() and view() are taken here. Another function falls through to the dashed-ident
    // test, as does a plain identifier.
    if (object.isFunctionToken(*token) && !object.isQuoted(*token)) {
        const std::wstring_view name = functionName(object, *token);
        if (equalsAsciiNoCase(name, L"scroll") || equalsAsciiNoCase(name, L"view")) {
            // Its arguments are the function grammar's to judge; the timeline stands either way.
            checkFunction(object, *token);
            return object.accept();
        }
    }
    // The token has already been read, so the cursor must go back before matchDashedIdent can read
    // the same token again.
    object.restorePos(saved);
    return matchDashedIdent(object);
}

// Comes last among the components of matchSingleAnimation, so a keyword gets here only when no
// component still free has taken it. In "ease ease" the first is the easing and the second arrives
// here, where it draws the warning.
bool matchShorthandKeyframesName(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"none"sv))
        return object.accept();
    // The warning does not decide the match; matchKeyframesName still judges the token. none is in
    // the table too but has been accepted above, so it draws no warning.
    if (object.isReporting() && isKeywordOf(object, *token, kKeywordLikeNames)) {
        const std::wstring written(object.tokenText(*token));
        object.report(CheckMessage::cssAnimationKeywordLikeName, token, {.text1 = written.c_str()});
    }
    // matchKeyframesName reads the token itself, so it has to be put back first.
    object.ungetToken();
    return matchKeyframesName(object);
}

// Traced for "1s ease 2s slide infinite": the duration takes 1s, the easing takes ease, the delay
// takes 2s because the duration is used up, the name takes slide after the others refuse it, and
// the count takes infinite. The sixth pass matches nothing and ends the loop.
bool matchSingleAnimation(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // In this order, each taken once: the first time is the duration, the second the delay.
    bool (*const components[])(StyleObject &) = {
        matchAnimationDuration, matchEasingFunction,    matchDelayTime,      matchAnimationDirection,
        matchPlayState,         matchAnimationFillMode, matchIterationCount, matchShorthandKeyframesName};
    // Must equal the number of entries in components, as it bounds the index into that array and
    // into taken.
    constexpr int kCount = 8;
    bool taken[kCount] = {};
    bool any = false;
    for (int pass = 0; pass < kCount; ++pass) {
        bool matched = false;
        // Each pass starts again from the first component and takes at most one, so the array
        // order settles which component gets an ambiguous token. Moving the name forward would let
        // it take keywords meant for the others.
        for (int i = 0; i < kCount && !matched; ++i) {
            if (!taken[i] && components[i](object)) {
                taken[i] = true;
                matched = true;
            }
        }
        if (!matched)
            break;
        any = true;
    }
    // One component is enough. Tokens that no component took are left for the caller, and with no
    // match at all the cursor returns to the start.
    return object.acceptOrRestore(any, saved);
}

bool matchEaseItem(StyleObject &object)
{
    return matchKeywordTable(object, kEaseKeywords) || matchFunctionToken(object, L"cubic-bezier"sv);
}

bool matchEasingFunction(StyleObject &object)
{
    // Alternatives can be chained this way because a matcher that fails leaves the cursor in place
    // for the next one.
    return matchKeywordText(object, L"linear"sv) || matchLinearFunction(object) || matchEaseItem(object) ||
           matchStepEasing(object);
}

// ---- Property grammars ----

bool checkAnimation(StyleObject &object)
{
    // Id 0 sets the expected text whichever property is being checked.
    return commaList(object, matchSingleAnimation, 0, L"<single-animation> value");
}

bool checkAnimationComposition(StyleObject &object)
{
    return commaList(object, matchAnimationComposition, kAnimationCompositionId,
                     textRow(TextRow::cssValuesAnimationCompositionExpected));
}

bool checkAnimationDelay(StyleObject &object)
{
    return commaList(object, matchDelayTime, kAnimationDelayId, L"<time> value");
}

bool checkAnimationDirection(StyleObject &object)
{
    return commaList(object, matchAnimationDirection, kAnimationDirectionId, L"<single-animation-direction> value");
}

bool checkAnimationDuration(StyleObject &object)
{
    // Every engine takes auto now (Firefox only since 159): a note that it is new, not that it is missing.
    if (object.isReporting() && object.isPropertyId(kAnimationDurationId))
        addLimitedSupportValueNote(object, object.findKeywordToken(L"auto"), kDurationAutoNoteId, nullptr, nullptr,
                                   StyleSupportNote::gaining);
    // The note above is added before the list is matched, so it does not depend on whether the
    // whole value turns out valid.
    return commaList(object, matchAnimationDuration, 0, nullptr);
}

bool checkAnimationFillMode(StyleObject &object)
{
    return commaList(object, matchAnimationFillMode, kAnimationFillModeId, L"<single-animation-fill-mode> value");
}

bool checkAnimationIterationCount(StyleObject &object)
{
    return commaList(object, matchIterationCount, kAnimationIterationCountId,
                     L"\"infinite | <number [0,\u221E]>\" value");
}

bool checkAnimationName(StyleObject &object)
{
    return commaList(object, matchAnimationNameItem, kAnimationNameId, L"\"none | <keyframes-name>\" value");
}

bool checkAnimationPlayState(StyleObject &object)
{
    return commaList(object, matchPlayState, kAnimationPlayStateId, L"\"running | paused\" value");
}

bool checkAnimationRange(StyleObject &object)
{
    return commaList(object, matchAnimationRangeItem, kAnimationRangeId,
                     L"\"<'animation-range-start'> <'animation-range-end'>?\" value");
}

bool checkAnimationRangeStart(StyleObject &object)
{
    // Takes a list of single range values, not the start and end pairs that checkAnimationRange
    // accepts.
    return matchAnimationRangeList(object);
}

bool checkAnimationRangeEnd(StyleObject &object)
{
    return matchAnimationRangeList(object);
}

bool checkAnimationTimeline(StyleObject &object)
{
    return commaList(object, matchAnimationTimeline, 0, nullptr);
}

bool checkAnimationTimingFunction(StyleObject &object)
{
    return commaList(object, matchEasingFunction, kAnimationTimingFunctionId, L"<easing-function> value");
}
