// The value grammars of the @viewport descriptors.
#include "css/values/StyleViewportDescriptors.h"

#include "css/db/StylePropertyIds.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids: a descriptor's id is the property id of its name.
namespace Id = CssPropertyId;

// The declaration's auxiliary kind under which only width and height are checked, one value each.
constexpr uint8_t kSingleValueKind = 5;

const wchar_t *const kViewportLengths[] = {L"auto", L"device-width", L"device-height", L""};
const wchar_t *const kOrientations[] = {L"auto", L"portrait", L"landscape", L""};
const wchar_t *const kUserZooms[] = {L"zoom", L"fixed", L""};
const wchar_t *const kAuto[] = {L"auto", L""};

// nonNegative deals with values below zero and noZero is the separate bit for zero itself, so both
// are needed for a strictly positive value. The two matchers below share this constant, and a
// change here reaches lengths and zoom factors alike.
constexpr uint32_t kPositive = StyleValueOption::nonNegative | StyleValueOption::noZero;

// Matches from 1 up to maximum items separated by spaces, running matchViewportLength on each.
// With a maximum of 2, "auto 200px" fits and a third item does not.
bool viewportLengths(StyleObject &object, uint64_t maximum)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchViewportLength, 1, maximum, nullptr);
    return list.run();
}

}  // namespace

// One item: a keyword of the table, a length or a percentage. It serves both as the item callback
// of viewportLengths and as the whole grammar of the four minimum and maximum size descriptors, so
// a change here affects width and height as well.
bool matchViewportLength(StyleObject &object)
{
    return object.matchValueType(kViewportLengths, StyleValueMask::length | StyleValueMask::percentage, kPositive);
}

// The shared grammar of the minimum and maximum zoom. Numbers and percentages are both allowed, so
// 1.5 and 150% are each a candidate, under the same kPositive limits as the lengths.
bool matchViewportZoomValue(StyleObject &object)
{
    return object.matchValueType(kAuto, StyleValueMask::number | StyleValueMask::percentage, kPositive);
}

bool checkViewportWidth(StyleObject &object)
{
    return viewportLengths(object, 2);
}

bool checkViewportHeight(StyleObject &object)
{
    return viewportLengths(object, 2);
}

// The same items as checkViewportWidth but at most one of them, for the auxiliary kind that allows
// a single value: "100px 200px" matches there and not here.
bool checkViewportWidthSingle(StyleObject &object)
{
    return viewportLengths(object, 1);
}

bool checkViewportHeightSingle(StyleObject &object)
{
    return viewportLengths(object, 1);
}

bool checkViewportMinWidth(StyleObject &object)
{
    return matchViewportLength(object);
}

bool checkViewportMaxWidth(StyleObject &object)
{
    return matchViewportLength(object);
}

bool checkViewportMinHeight(StyleObject &object)
{
    return matchViewportLength(object);
}

bool checkViewportMaxHeight(StyleObject &object)
{
    return matchViewportLength(object);
}

bool checkViewportMinZoom(StyleObject &object)
{
    return matchViewportZoomValue(object);
}

bool checkViewportMaxZoom(StyleObject &object)
{
    return matchViewportZoomValue(object);
}

// Tries the alternatives in turn and stops at the first that matches. It goes through the shared
// primitives and not through matchViewportZoomValue, so a change to that function or to kPositive
// does not reach this descriptor.
bool checkViewportZoom(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchNonNegativeNumber(object) || matchNonNegativePercentage(object);
}

bool checkViewportUserZoom(StyleObject &object)
{
    return matchKeywordTable(object, kUserZooms);
}

bool checkViewportOrientation(StyleObject &object)
{
    return matchKeywordTable(object, kOrientations);
}

// Chooses the grammar and returns it without running it. The result is null for an id that has no
// grammar here, so a caller must test it before the call. A new descriptor needs its own case in
// the switch.
bool (*viewportDescriptorGrammar(uint32_t descriptorId, uint8_t auxKind))(StyleObject &)
{
    // This kind is settled before the switch and never falls through to it. A descriptor such as
    // orientation therefore gets null under it, although it has a grammar under the other kinds.
    if (auxKind == kSingleValueKind) {
        if (descriptorId == Id::width)
            return checkViewportWidthSingle;
        if (descriptorId == Id::height)
            return checkViewportHeightSingle;
        return nullptr;
    }
    switch (descriptorId) {
    case Id::width: return checkViewportWidth;
    case Id::height: return checkViewportHeight;
    case Id::minWidth: return checkViewportMinWidth;
    case Id::maxWidth: return checkViewportMaxWidth;
    case Id::minHeight: return checkViewportMinHeight;
    case Id::maxHeight: return checkViewportMaxHeight;
    case Id::zoom: return checkViewportZoom;
    case Id::minZoom: return checkViewportMinZoom;
    case Id::maxZoom: return checkViewportMaxZoom;
    case Id::userZoom: return checkViewportUserZoom;
    case Id::orientation: return checkViewportOrientation;
    default: return nullptr;
    }
}
