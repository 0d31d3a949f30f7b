// mix-blend-mode, nbsp-mode, object-fit and object-position, offset and its longhands, opacity
// and order: keyword sets, the position and path pieces they share, and their notes.
#include "css/values/StyleGrammarBlending.h"

#include <string>

#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleGrammarBackgrounds.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleGrammarMasks.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePositions.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"

using namespace std::string_view_literals;

namespace {

constexpr uint32_t kBackgroundBlendModeId = 34;
constexpr uint32_t kOrderId = 496;

// Kept apart from the common blend keywords because a match here must lead to noteBlendModePlus().
const wchar_t *const kPlusBlendModes[] = {L"plus-darker", L"plus-lighter", nullptr};
const wchar_t *const kAutoOrReverse[] = {L"auto", L"reverse", nullptr};
const wchar_t *const kAutoOrNormal[] = {L"auto", L"normal", nullptr};

bool matchAutoOrReverse(StyleObject &object)
{
    return matchKeywordTable(object, kAutoOrReverse);
}

// <length-percentage> of any sign.
bool matchOffsetDistance(StyleObject &object)
{
    return matchLengthPercentage(object);
}

// A basic shape, a <url> or ray().
bool matchOffsetPathFunction(StyleObject &object)
{
    // The alternatives are tried in turn; ray is accepted by its function token.
    return matchBasicShape(object) || matchUrl(object) || matchFunctionToken(object, L"ray"sv);
}

}  // namespace

// The two keywords differ: plus-lighter gets the note only while compatibility notes are on,
// plus-darker in any reporting run.
void noteBlendModePlus(StyleObject &object, const StyleValueToken &token)
{
    if (!object.isReporting())
        return;
    const bool lighter = object.isKeyword(token, L"plus-lighter"sv);
    if (lighter && !compatibilityNotes(object))
        return;
    // The property id is part of the counter, so mix-blend-mode and background-blend-mode are
    // counted apart. For the latter, id 34, the name is "css_mix_blend_mode_34_compat_msgcount".
    const std::wstring counter = L"css_mix_blend_mode_" + std::to_wstring(object.getPropertyId()) + L"_compat_msgcount";
    if (!object.countNote(counter.c_str(), 1))
        return;
    StrStore support;
    appendSupportLinkFor(object, support, L"mix-blend-mode plus");
    // Copies give the arguments null-terminated text that lasts until the report is made.
    const std::wstring keyword(object.tokenText(token));
    const std::wstring property(object.getPropertyNameText());
    const CheckMessage message = object.isPropertyId(kBackgroundBlendModeId) ? CheckMessage::cssBackgroundBlendModePlus
                                                                             : CheckMessage::cssMixBlendModePlus;
    object.report(message, &token,
                  {.text1 = keyword.c_str(),
                   .text2 = property.c_str(),
                   .text3 = support.getString() != nullptr ? support.getString() : L""});
}

bool checkMixBlendMode(StyleObject &object)
{
    if (matchBlendModeKeyword(object))
        return true;
    if (!matchKeywordTable(object, kPlusBlendModes))
        return false;
    // The table match has just taken the keyword, so the last token is the one the note concerns
    // and can be dereferenced.
    noteBlendModePlus(object, *object.lastToken());
    return true;
}

bool checkObjectPosition(StyleObject &object)
{
    return matchPositionTree(object);
}

bool checkObjectViewBox(StyleObject &object)
{
    return matchKeywordText(object, L"none") || matchInsetRectXywh(object);
}

bool checkOffsetPosition(StyleObject &object)
{
    return matchKeywordTable(object, kAutoOrNormal) || matchPositionTree(object);
}

bool checkOffsetAnchor(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchPositionTree(object);
}

bool checkOffsetPath(StyleObject &object)
{
    // none is complete in itself, so it returns before a shape or a box is looked for.
    if (matchKeywordText(object, L"none"sv))
        return true;
    return matchOneOrBoth(object, matchCoordBox, matchOffsetPathFunction);
}

bool checkOffsetRotate(StyleObject &object)
{
    return matchOneOrBoth(object, matchAutoOrReverse, matchAngle);
}

// Reads the parts in fixed order: position, path, distance and rotation, then a slash and the
// anchor. Position and path may each be missing but not both. Distance and rotation are tried only
// behind a path, so after a position alone an angle is left over as extra text.
bool checkOffset(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const bool position = checkOffsetPosition(object);
    const bool path = checkOffsetPath(object);
    // The result is ignored because both parts are optional; a path without them is complete.
    if (path)
        matchOneOrBoth(object, matchOffsetDistance, checkOffsetRotate);
    if (!position && !path)
        return object.restorePos(saved);
    // What follows other than "/ <offset-anchor>" is the runner's to report as extra text.
    const StyleValueToken *next = object.nextToken();
    // Takes back one token: either the one that is no slash, or the slash whose anchor failed.
    // This relies on a failed checkOffsetAnchor() leaving the position just behind the slash.
    if (next != nullptr && (!object.isDelimiter(*next, L'/') || !checkOffsetAnchor(object)))
        object.ungetToken();
    return object.accept();
}

bool checkOpacity(StyleObject &object)
{
    return matchAlphaValue(object);
}

// The integer alone decides the result; what follows only adds a navigation note and still returns
// true. The note is for the order property and needs a reporter with WCAG 2 accessibility checks
// on.
bool checkBoxOrdinalGroup(StyleObject &object)
{
    if (!matchAnyInteger(object))
        return false;
    const StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr || !object.isReporting() || !object.isPropertyId(kOrderId) ||
        !reporter->accessibilityOptions().wcag2Accessibility())
        return true;
    if (object.countNote(L"css_order_prop_nav_access_msgcount", 1)) {
        // The note stands at the declaration, or is passed without a location when that one is not
        // valid.
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssOrderNavigation, where.isValid() ? &where : nullptr,
                        {.text1 = accessibilitylinks::orderAccessibility, .text2 = accessibilitylinks::techniqueC27});
    }
    return true;
}
