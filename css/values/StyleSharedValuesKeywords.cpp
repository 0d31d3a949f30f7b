// The keyword sets and plain value-type matchers that many grammars share, <repeat-style> and
// the @page size.
#include <cstdint>

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;
// Passed as the options argument of the type matchers below. The type mask says which kinds of
// value may match, and this narrows the sign, so the two are always given separately.
constexpr uint32_t kNonNegative = StyleValueOption::nonNegative;

const wchar_t *const kNumericFigureValues[] = {L"lining-nums", L"oldstyle-nums", L""};
const wchar_t *const kNumericSpacingValues[] = {L"proportional-nums", L"tabular-nums", L""};
const wchar_t *const kNumericFractionValues[] = {L"diagonal-fractions", L"stacked-fractions", L""};
const wchar_t *const kAutoOrNone[] = {L"auto", L"none", L""};
const wchar_t *const kPolarColorSpaces[] = {L"hsl", L"hwb", L"lch", L"oklch", L""};
const wchar_t *const kRectangularColorSpaces[] = {
    L"srgb",  L"srgb-linear", L"display-p3", L"a98-rgb", L"prophoto-rgb",      L"rec2020", L"lab",
    L"oklab", L"xyz",         L"xyz-d50",    L"xyz-d65", L"display-p3-linear", L""};
const wchar_t *const kRepeatKeywords[] = {L"repeat", L"space", L"round", L"no-repeat", L""};
// Kept apart from kRepeatKeywords because these two may only stand alone. In the other table they
// would let matchRepeatStyle pair them, as in "repeat-x space".
const wchar_t *const kRepeatAxes[] = {L"repeat-x", L"repeat-y", L""};
const wchar_t *const kScrollers[] = {L"root", L"nearest", L"self", L""};
const wchar_t *const kSpacingTrimKeywords[] = {L"space-all", L"normal", L"space-first", L"trim-start", L"trim-both",
                                               L"trim-all",  L""};
const wchar_t *const kStepPositions[] = {L"jump-start", L"jump-end", L"jump-none", L"jump-both", L"start", L"end", L""};
const wchar_t *const kShapeRadiusKeywords[] = {L"closest-side", L"farthest-side", L""};
// Function names, not keywords. matchInsetRectXywh walks the array with a range-for, so each entry
// put here is tried as the name of a function.
const wchar_t *const kInsetRectXywh[] = {L"inset", L"rect", L"xywh"};
// Sizes and orientations sit in separate tables so that matchPageSize can take one of each, in
// either order, and never two of a kind.
const wchar_t *const kPageSizes[] = {L"A5",     L"A4",     L"A3",    L"B5",     L"B4", L"JIS-B5",
                                     L"JIS-B4", L"letter", L"legal", L"ledger", L""};
const wchar_t *const kPageOrientations[] = {L"portrait", L"landscape", L""};

// The common route of the plain type matchers in this file. The first argument of matchValueType
// goes unused here, and without options or a range the mask alone decides.
bool matchType(StyleObject &object, uint32_t mask, uint32_t options = 0, StyleValueRange *range = nullptr)
{
    return object.matchValueType(nullptr, mask, options, range);
}

}  // namespace

// ---- Numbers, percentages, resolutions, strings ----

bool matchNumber(StyleObject &object)
{
    return matchType(object, Mask::number);
}
bool matchNonNegativeNumber(StyleObject &object)
{
    return matchType(object, Mask::number, kNonNegative);
}
bool matchNumberOrPercentage(StyleObject &object)
{
    return matchType(object, Mask::number | Mask::percentage);
}
bool matchPercentage(StyleObject &object)
{
    return matchType(object, Mask::percentage);
}
bool matchNonNegativePercentage(StyleObject &object)
{
    return matchType(object, Mask::percentage, kNonNegative);
}

// Both bounds go into a fresh range exactly as the caller gives them, and the mask keeps every
// type but percentages out. A caller wanting 0% to 100% passes 0 and 100, not 0 and 1.
bool matchPercentageInRange(StyleObject &object, double minimum, double maximum)
{
    StyleValueRange range;
    range.setMinimum(minimum);
    range.setMaximum(maximum);
    range.flags |= StyleValueRange::percentage1;
    return matchType(object, Mask::percentage, 0, &range);
}

// Resolution alone: with the frequency bit beside it, "5Hz" would pass for a resolution.
bool matchResolution(StyleObject &object)
{
    return matchType(object, Mask::resolution);
}
bool matchString(StyleObject &object)
{
    return matchType(object, Mask::string);
}

// ---- Keyword sets ----

bool matchNumericFigureValues(StyleObject &object)
{
    return matchKeywordTable(object, kNumericFigureValues);
}
bool matchNumericSpacingValues(StyleObject &object)
{
    return matchKeywordTable(object, kNumericSpacingValues);
}
bool matchNumericFractionValues(StyleObject &object)
{
    return matchKeywordTable(object, kNumericFractionValues);
}
bool matchAutoOrNone(StyleObject &object)
{
    return matchKeywordTable(object, kAutoOrNone);
}
bool matchPolarColorSpace(StyleObject &object)
{
    return matchKeywordTable(object, kPolarColorSpaces);
}
bool matchRectangularColorSpace(StyleObject &object)
{
    return matchKeywordTable(object, kRectangularColorSpaces);
}
bool matchRepeatKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kRepeatKeywords);
}
bool matchScroller(StyleObject &object)
{
    return matchKeywordTable(object, kScrollers);
}
bool matchSpacingTrimKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kSpacingTrimKeywords);
}
bool matchStepPosition(StyleObject &object)
{
    return matchKeywordTable(object, kStepPositions);
}

// The length or percentage is tried only when the table took nothing, and a failed table match
// leaves the cursor where it was, so both attempts look at the same token.
bool matchShapeRadius(StyleObject &object)
{
    return matchKeywordTable(object, kShapeRadiusKeywords) || matchNonNegativeLengthPercentage(object);
}

bool matchStarOrCustomIdent(StyleObject &object)
{
    // Peeked at, not taken: when the token is no star, or there is none, matchCustomIdent must
    // start from an unmoved cursor.
    const StyleValueToken *next = object.peekToken();
    if (next != nullptr && object.isDelimiter(*next, L'*')) {
        object.skipToken();
        return object.accept();
    }
    return matchCustomIdent(object);
}

bool matchPaletteName(StyleObject &object)
{
    return matchDashedIdent(object);
}

// The first name that fits wins. Going round the loop relies on a failed matchFunctionToken
// leaving the cursor back, so that the next name is tried on the same token.
bool matchInsetRectXywh(StyleObject &object)
{
    for (const wchar_t *name : kInsetRectXywh)
        if (matchFunctionToken(object, name))
            return true;
    return false;
}

// ---- <repeat-style> and the page size ----

bool matchRepeatStyle(StyleObject &object)
{
    // An axis keyword already settles both directions, so it ends the match after one token: of
    // "repeat-x round" only "repeat-x" is taken here. Other keywords go to the list, which takes
    // one or two, as in "space round".
    if (matchKeywordTable(object, kRepeatAxes))
        return true;
    return matchSpaceList(object, matchRepeatKeyword, 1, 2, nullptr, 0);
}

// Three alternatives that do not mix: "auto", one or two non-negative lengths, or a named size and
// an orientation. The first that matches returns at once, so after "auto" or a length no name is
// looked for.
bool matchPageSize(StyleObject &object)
{
    if (matchKeywordText(object, L"auto"sv))
        return true;
    if (matchSpaceList(object, matchNonNegativeLength, 1, 2, nullptr, 0))
        return true;
    const uint64_t saved = object.getPos();
    bool size = false;
    bool orientation = false;
    // Each pass takes one keyword and its flag bars a second of the same kind. "landscape A4" sets
    // orientation, then size, and the third pass breaks. With "A4 A5" the second pass finds
    // nothing it may take, so "A5" is left for the caller.
    for (;;) {
        if (!size && matchKeywordTable(object, kPageSizes))
            size = true;
        else if (!orientation && matchKeywordTable(object, kPageOrientations))
            orientation = true;
        else
            break;
    }
    // One of the two is enough. With neither, the position goes back to where the names were first
    // tried and the match fails.
    return object.acceptOrRestore(size || orientation, saved);
}
