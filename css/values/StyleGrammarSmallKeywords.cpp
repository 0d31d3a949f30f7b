// The small grammars from font-variant-ligatures to math-depth.
#include "css/values/StyleGrammarSmallKeywords.h"

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleComponentGroup.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

const wchar_t *const kNormalNone[] = {L"normal", L"none", L""};
const wchar_t *const kForceOrAllowEnd[] = {L"force-end", L"allow-end", L""};
const wchar_t *const kContrastAdjusts[] = {L"auto", L"none", L""};
// The "-ms-" form of ime-mode has no "normal"; checkImeMode picks between the two tables.
const wchar_t *const kImeModesMs[] = {L"auto", L"active", L"inactive", L"disabled", L""};
const wchar_t *const kImeModes[] = {L"auto", L"normal", L"active", L"inactive", L"disabled", L""};
const wchar_t *const kInterpolationModes[] = {L"nearest-neighbor", L"bicubic", L""};
const wchar_t *const kMarginCollapses[] = {L"collapse", L"discard", L"separate", L""};
const wchar_t *const kMasonryPlacements[] = {L"pack", L"next", L""};
const wchar_t *const kMasonryOrders[] = {L"definite-first", L"ordered", L""};
const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kInfinite[] = {L"infinite", L""};
const wchar_t *const kNoLimit[] = {L"no-limit", L""};

// A || combination: the first part not yet taken that matches is taken, round after round.
template <size_t N>
bool matchAnyOrder(StyleObject &object, const StyleGroupComponent (&parts)[N])
{
    // The group's result is zero when no part matched, so an empty combination is refused while a
    // single part is enough.
    return matchComponentGroup(object, parts, {}) != 0;
}

// The property of one engine: its "-ms-" form is checked; the plain name is taken unchecked,
// marked like a value with var() so that nothing is reported.
bool checkedOnlyWithMsPrefix(StyleObject &object, bool checked)
{
    // The argument is worked out before this call. Callers therefore put isValueKind5() in front
    // of their matcher, so that under the plain name the matcher never runs and takes no token.
    if (object.isValueKind5())
        return checked;
    setVarUsed(object);
    return true;
}

// This and the next four functions wrap one keyword or table each, because a group component holds
// a plain function that gets only the object.
bool matchFirst(StyleObject &object)
{
    return matchKeywordText(object, L"first"sv);
}
bool matchLast(StyleObject &object)
{
    return matchKeywordText(object, L"last"sv);
}
bool matchForceOrAllowEnd(StyleObject &object)
{
    return matchKeywordTable(object, kForceOrAllowEnd);
}
bool matchMasonryPlacement(StyleObject &object)
{
    return matchKeywordTable(object, kMasonryPlacements);
}
bool matchMasonryOrder(StyleObject &object)
{
    return matchKeywordTable(object, kMasonryOrders);
}

bool matchLimitCharsItem(StyleObject &object)
{
    return matchInteger(object) || matchKeywordTable(object, kAuto);
}

}  // namespace

// The whole-value keywords are tried first and stand alone; only when neither matches does the
// combination of ligature words get its turn.
bool checkFontVariantLigatures(StyleObject &object)
{
    return matchKeywordTable(object, kNormalNone) || matchLigatures(object);
}

bool checkFontVariantNumeric(StyleObject &object)
{
    return matchKeywordText(object, L"normal"sv) || matchNumeric(object);
}

// "none" stands alone. Otherwise each of the three parts is taken at most once in any order, so
// "last first" matches, while in "force-end allow-end" the second word is not taken, both being
// one part.
bool checkHangingPunctuation(StyleObject &object)
{
    static const StyleGroupComponent parts[] = {{matchFirst, {}}, {matchForceOrAllowEnd, {}}, {matchLast, {}}};
    return matchKeywordText(object, L"none"sv) || matchAnyOrder(object, parts);
}

bool checkHighContrastAdjust(StyleObject &object)
{
    return checkedOnlyWithMsPrefix(object, object.isValueKind5() && matchKeywordTable(object, kContrastAdjusts));
}

// Takes one to three items, each an integer or "auto". With "5 2 auto" the count reaches 3 and the
// loop ends; a fourth item would stay unread for the caller.
bool checkHyphenateLimitChars(StyleObject &object)
{
    unsigned count = 0;
    while (count < 3 && matchLimitCharsItem(object))
        ++count;
    return count != 0;
}

// Under the "-ms-" prefix the value is "no-limit" or an integer; under the plain name neither is
// tried.
bool checkHyphenateLimitLines(StyleObject &object)
{
    return checkedOnlyWithMsPrefix(object, object.isValueKind5() &&
                                               (matchKeywordTable(object, kNoLimit) || matchInteger(object)));
}

// A percentage is tried before a length, and neither may be negative.
bool checkHyphenateLimitZone(StyleObject &object)
{
    return checkedOnlyWithMsPrefix(object, object.isValueKind5() &&
                                               (matchNonNegativePercentage(object) || matchNonNegativeLength(object)));
}

bool checkImeMode(StyleObject &object)
{
    return matchKeywordTable(object, object.isValueKind5() ? kImeModesMs : kImeModes);
}

bool checkInterpolationMode(StyleObject &object)
{
    return checkedOnlyWithMsPrefix(object, object.isValueKind5() && matchKeywordTable(object, kInterpolationModes));
}

// No part of the value is looked at: all tokens are consumed before the accept, so none is left
// over and the check succeeds.
bool checkLineFitEdge(StyleObject &object)
{
    object.consumeAll();
    return object.accept();
}

// One or two keywords, and the same one may come twice: "collapse collapse" is taken. A third
// stays unread.
bool checkMarginCollapse(StyleObject &object)
{
    unsigned count = 0;
    while (count < 2 && matchKeywordTable(object, kMarginCollapses))
        ++count;
    return count != 0;
}

bool checkMarqueePlayCount(StyleObject &object)
{
    return matchKeywordTable(object, kInfinite) || matchInteger(object);
}

// Placement and order may come in either sequence, each at most once, and one of them is enough.
bool checkMasonryAutoFlow(StyleObject &object)
{
    static const StyleGroupComponent parts[] = {{matchMasonryPlacement, {}}, {matchMasonryOrder, {}}};
    return matchAnyOrder(object, parts);
}

// The three forms exclude each other and are tried in turn: the keyword, the add() function, then
// an integer.
bool checkMathDepth(StyleObject &object)
{
    return matchKeywordText(object, L"auto-add"sv) || matchFunctionToken(object, L"add"sv) || matchAnyInteger(object);
}
