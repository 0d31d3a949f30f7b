// The content-zoom family, corner shapes, cue, d and small shared items.
#include "css/values/StyleGrammarCorners.h"

#include <string_view>

#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;

// The four tables here end in nullptr, which must stay the last entry: matchKeywordTable is handed
// no length along with them.
const wchar_t *const kZoomChaining[] = {L"none", L"chained", nullptr};
const wchar_t *const kZoomSnapTypes[] = {L"none", L"proximity", L"mandatory", nullptr};
const wchar_t *const kZooming[] = {L"none", L"zoom", nullptr};
const wchar_t *const kCornerShapes[] = {L"round", L"scoop", L"bevel", L"notch", L"square", L"squircle", nullptr};

bool zoomChaining(StyleObject &object)
{
    return matchKeywordTable(object, kZoomChaining);
}
bool zoomSnapType(StyleObject &object)
{
    return matchKeywordTable(object, kZoomSnapTypes);
}
bool zooming(StyleObject &object)
{
    return matchKeywordTable(object, kZooming);
}
bool zoomLimitBound(StyleObject &object)
{
    return matchPercentage(object);
}

// The first percentage is required and the second is optional, so "100%" and "100% 400%" both
// match. The second result is ignored because a miss leaves the cursor where it was, right after
// the first bound.
bool zoomLimit(StyleObject &object)
{
    if (!zoomLimitBound(object))
        return false;
    zoomLimitBound(object);
    return true;
}

// snapInterval(...) | snapList(...): the name alone is tested, the arguments are not checked.
bool zoomSnapPoints(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isFunctionToken(*token)) {
        const std::wstring_view name = functionName(object, *token);
        if (equalsAsciiNoCase(name, L"snapInterval") || equalsAsciiNoCase(name, L"snapList"))
            return object.accept();
    }
    // Reached for a token that is no function and for a function of another name. nextToken has
    // already moved the cursor, so it goes back before the miss is returned and zoomSnap finds the
    // token still unread.
    return object.restorePos(saved);
}

// Takes a snap type and a points function in either order, each at most once. With
// "snapInterval(0%, 100%) mandatory" the first pass takes the function and the second the keyword.
// With "mandatory proximity" the second pass finds nothing, so the result is true and "proximity"
// stays unread.
bool zoomSnap(StyleObject &object)
{
    bool type = false, points = false;
    for (int pass = 0; pass < 2; ++pass) {
        if (!type && zoomSnapType(object))
            type = true;
        else if (!points && zoomSnapPoints(object))
            points = true;
        else
            break;
    }
    return type || points;
}

// The minimum is fixed at one item, so an empty value fails; the maximum is 2 for a side and 4 for
// the whole corner-shape property.
bool matchCornerList(StyleObject &object, uint64_t maximum)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchCornerShapeValue, 1, maximum, nullptr);
    list.setExpected(textRow(TextRow::cssValuesCornerShapeExpected));
    return list.run();
}

// One item of the dash array: a non-negative length, percentage or number.
bool matchDashItem(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::length | Mask::percentage | Mask::number,
                                 StyleValueOption::nonNegative);
}

}  // namespace

// Only a kind 5 value is judged by the grammar. For the rest the grammar is not called and the
// whole value is taken, so a true result does not prove that the value was checked.
bool checkMsOnly(StyleObject &object, bool (*grammar)(StyleObject &))
{
    if (object.isValueKind5())
        return grammar(object);
    setVarUsed(object);
    object.consumeAll();
    return object.accept();
}

bool checkContentZoomChaining(StyleObject &object)
{
    return checkMsOnly(object, zoomChaining);
}
bool checkContentZooming(StyleObject &object)
{
    return checkMsOnly(object, zooming);
}
bool checkContentZoomLimit(StyleObject &object)
{
    return checkMsOnly(object, zoomLimit);
}
bool checkContentZoomLimitMax(StyleObject &object)
{
    return checkMsOnly(object, zoomLimitBound);
}
bool checkContentZoomLimitMin(StyleObject &object)
{
    return checkMsOnly(object, zoomLimitBound);
}
bool checkContentZoomSnap(StyleObject &object)
{
    return checkMsOnly(object, zoomSnap);
}
bool checkContentZoomSnapPoints(StyleObject &object)
{
    return checkMsOnly(object, zoomSnapPoints);
}
bool checkContentZoomSnapType(StyleObject &object)
{
    return checkMsOnly(object, zoomSnapType);
}

bool matchCornerShapeValue(StyleObject &object)
{
    return matchKeywordTable(object, kCornerShapes) || matchFunctionToken(object, L"superellipse"sv);
}

bool checkCornerShapeValue(StyleObject &object)
{
    return matchCornerShapeValue(object);
}
bool checkCornerSideShape(StyleObject &object)
{
    return matchCornerList(object, 2);
}
bool checkCornerShape(StyleObject &object)
{
    return matchCornerList(object, 4);
}

// The decibel belongs to the url alone: "none" returns before matchDecibel is tried, so a decibel
// written after it stays unread.
bool checkCueItem(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    if (!object.matchValueType(nullptr, Mask::url, 0))
        return false;
    matchDecibel(object);
    return true;
}

// One item is enough. In "none url(a.wav) 3dB" the first call takes "none" and the second takes
// the url with its decibel.
bool checkCue(StyleObject &object)
{
    if (!checkCueItem(object))
        return false;
    checkCueItem(object);
    return true;
}

bool checkD(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchFunctionToken(object, L"path"sv);
}

bool matchDashArrayList(StyleObject &object)
{
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchDashItem, 1, 0, nullptr);
    list.setSpacesAllowed();
    list.setExpected(textRow(TextRow::cssValuesCornerRadiusExpected));
    return list.run();
}

// The position is optional and at most one is taken, so "red" and "red 10%" both match.
bool matchColorStopItem(StyleObject &object)
{
    if (!matchColor(object))
        return false;
    matchLengthPercentage(object);
    return true;
}

// A run of unquoted words is one name: Times New Roman is taken as three identifiers. A quoted
// name is a single string, and words after it are not joined to it.
bool matchFamilyNameItem(StyleObject &object)
{
    return matchString(object) || matchSpaceList(object, matchCustomIdent, 1, 0, nullptr, 0);
}

// The minimum of 1 refuses an empty list, and the maximum of 0 stands for no upper limit.
bool matchIntegerList(StyleObject &object)
{
    return matchSpaceList(object, matchAnyInteger, 1, 0, nullptr, 0);
}

bool matchIdentifierItem(StyleObject &object)
{
    return matchIdent(object);
}

bool matchSelectKeyword(StyleObject &object)
{
    return matchKeywordText(object, L"select"sv);
}
