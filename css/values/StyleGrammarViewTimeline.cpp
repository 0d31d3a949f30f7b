// The view-timeline, view-transition and will-change grammars, and the one value of width, height
// and their logical forms.
#include "css/values/StyleGrammarViewTimeline.h"

#include <string>

#include "core/ReferenceSites.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarScroll.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
namespace Id = CssPropertyId;

// The addresses are joined from adjacent wide literals while compiling, so the constants need no
// storage built at run time. The macro is undefined right after its last use.
#define QM_SIZE_REFERENCE QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/"
constexpr const wchar_t *kWillChangePage = QM_SIZE_REFERENCE L"will-change";
constexpr const wchar_t *kWidthMaxContent = QM_SIZE_REFERENCE L"width#max-content";
#undef QM_SIZE_REFERENCE

const wchar_t *const kWillChangeKeywords[] = {L"scroll-position", L"contents", L""};
// Being listed here is what makes a keyword accepted. A note on one of them needs its own branch
// in addSizeKeywordNote as well.
const wchar_t *const kIntrinsicSizes[] = {
    L"min-content",         L"max-content",      L"fit-content",    L"-webkit-max-content",    L"-moz-max-content",
    L"-webkit-min-content", L"-moz-min-content", L"-moz-available", L"-webkit-fit-content",    L"-moz-fit-content",
    L"intrinsic",           L"fill-available",   L"stretch",        L"-webkit-fill-available", L""};
const wchar_t *const kAuto[] = {L"auto", L""};

// The limit holds for each counter name. The intrinsic and fill-available notes count width and
// height apart, while both wordings of the stretch note share one counter.
constexpr int64_t kSizeNoteLimit = 3;

// The expected text is used only when named is true, so callers that pass false can give a null
// one.
bool commaList(StyleObject &object, bool (*item)(StyleObject &), bool named, const wchar_t *expected)
{
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, 1, 0, nullptr);
    if (named)
        list.setExpected(expected);
    return list.run();
}

// The notes on the old and the newest keywords of a size: "intrinsic", "fill-available" and
// "stretch", each in its width or height wording.
void addSizeKeywordNote(StyleObject &object, const StyleValueToken &token)
{
    // Only these two ids get the width wording; every other property that reaches this function
    // gets the height one.
    const uint32_t id = object.getPropertyId();
    const bool widthLike = id == Id::width || id == Id::logicalWidth;
    if (object.isKeyword(token, L"intrinsic"sv)) {
        if (object.countNote(widthLike ? L"csswidthintrinsicvalues_msgcount" : L"cssheightintrinsicvalues_msgcount",
                             kSizeNoteLimit))
            object.report(widthLike ? CheckMessage::cssWidthIntrinsic : CheckMessage::cssHeightIntrinsic, &token,
                          {.text1 = kWidthMaxContent});
    } else if (object.isKeyword(token, L"fill-available"sv)) {
        if (object.countNote(widthLike ? L"csswidthfillavailablevalues_msgcount"
                                       : L"cssheightfillavailablevalues_msgcount",
                             kSizeNoteLimit))
            object.report(widthLike ? CheckMessage::cssWidthFillAvailable : CheckMessage::cssHeightFillAvailable,
                          &token);
    } else if (object.isKeyword(token, L"stretch"sv)) {
        if (!object.countNote(L"cssheightwidth_stretch_valueused_msgcount", kSizeNoteLimit))
            return;
        // block-size and inline-size have no support note of their own value.
        const bool blockOrInline = id == Id::blockSize || id == Id::inlineSize;
        StrStore support;
        if (!blockOrInline) {
            // The support entry is looked up by property and keyword together, for width as "width
            // stretch".
            const std::wstring key = std::wstring(object.getPropertyNameText()) + L" stretch";
            appendSupportLinkFor(object, support, key.c_str());
        }
        const LocStore where = object.getValueLocation();
        // This note is placed on the whole value and not on the keyword. The links part is asked
        // for only where a support link was looked up, and a null text is replaced by an empty
        // one.
        object.reportAt(widthLike ? CheckMessage::cssWidthStretch : CheckMessage::cssHeightStretch,
                        where.isValid() ? &where : nullptr,
                        {.text1 = support.getString() != nullptr ? support.getString() : L""},
                        blockOrInline ? CheckParts{} : CheckParts{L"links-support"});
    }
}

void addWillChangeTip(StyleObject &object)
{
    // Quiet is tested before the counter, so a trial run does not use up the single tip.
    if (object.isQuiet() || !object.countNote(L"csspropwillchangetip_msgcount", 1))
        return;
    const LocStore where = object.getLocation();
    object.reportAt(CheckMessage::cssWillChangeTip, where.isValid() ? &where : nullptr, {.text1 = kWillChangePage});
}

}  // namespace

// ---- Items ----

bool matchViewTimelineItem(StyleObject &object)
{
    // The name is required and comes first. It goes through the grammar of view-timeline-name,
    // which gives its own expected text only under the name properties, so the shorthand keeps the
    // plain message.
    if (!checkViewTimelineName(object))
        return false;
    bool axis = false;
    bool inset = false;
    // Two rounds are enough for two optional parts in either order, and the flags keep one part
    // from being taken twice. A round that takes nothing ends the loop, so a name alone is a
    // complete item.
    for (int round = 0; round < 2; ++round) {
        if (!axis && checkScrollTimelineAxis(object))
            axis = true;
        else if (!inset && checkViewTimelineInset(object))
            inset = true;
        else
            break;
    }
    return true;
}

bool matchViewTimelineInsetItem(StyleObject &object)
{
    // One or two values separated by spaces. The view-timeline shorthand reaches this too, hence
    // the property test before the expected text is set.
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchAutoOrLengthPercentage, 1, 2, nullptr);
    if (object.isPropertyId(Id::viewTimelineInset))
        list.setExpected(L"\"auto | <length-percentage>\" value");
    return list.run();
}

bool matchAutoOrLengthPercentage(StyleObject &object)
{
    // The keyword table goes into the same call as the types, so "auto", a length and a percentage
    // are settled in one try.
    return object.matchValueType(kAuto, StyleValueMask::length | StyleValueMask::percentage, 0);
}

bool matchTimelineNameItem(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchDashedIdent(object) || matchFunctionToken(object, L"ident"sv);
}

bool matchWillChangeItem(StyleObject &object)
{
    // The two fixed keywords are tried first; any other name, such as that of a property, has to
    // pass as a custom identifier.
    return matchKeywordTable(object, kWillChangeKeywords) || matchCustomIdent(object);
}

// The forms are tried from keyword to function, and each failed try leaves the cursor for the next
// one. The notes belong to the keyword branch alone, so "auto", lengths and functions pass without
// any.
bool matchSizeValue(StyleObject &object)
{
    const uint32_t id = object.getPropertyId();
    if (matchKeywordText(object, L"auto"sv))
        return true;
    if (matchKeywordTable(object, kIntrinsicSizes)) {
        // The table match has just taken the keyword, so the last token is the one the note is
        // about. Quiet trials give no note.
        if (object.isReporting())
            addSizeKeywordNote(object, *object.lastToken());
        return true;
    }
    // One try for both types: a math function here must compute a <length-percentage>.
    if (object.matchValueType(nullptr, StyleValueMask::length | StyleValueMask::percentage,
                              StyleValueOption::nonNegative | StyleValueOption::clfWidth) ||
        matchFunctionToken(object, L"fit-content"sv))
        return true;
    // Other properties that share this value, outside these four, refuse anchor-size() and fail
    // here with the cursor unmoved.
    const bool anchorSized = id == Id::height || id == Id::width || id == Id::blockSize || id == Id::inlineSize;
    return anchorSized && matchFunctionToken(object, L"anchor-size"sv);
}

// ---- Property grammars ----

bool checkViewTimeline(StyleObject &object)
{
    return commaList(object, matchViewTimelineItem, false, nullptr);
}

bool checkViewTimelineInset(StyleObject &object)
{
    return commaList(object, matchViewTimelineInsetItem, false, nullptr);
}

bool checkViewTimelineName(StyleObject &object)
{
    // Both name properties share this callback and the same expected text. From any other property
    // the list runs with the matcher's own message.
    return commaList(object, matchTimelineNameItem,
                     object.isPropertyIdEither(Id::viewTimelineName, Id::scrollTimelineName),
                     L"\"none | <dashed-ident>\" value");
}

bool checkViewTransitionClass(StyleObject &object)
{
    // "none" stands only by itself. With more text after it the cursor returns to the start, and
    // the list has to accept or refuse the word as a custom identifier.
    const uint64_t saved = object.getPos();
    if (matchKeywordText(object, L"none"sv)) {
        if (object.atEnd())
            return true;
        object.restorePos(saved);
    }
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchCustomIdent, 1, 0, nullptr);
    if (object.isPropertyId(Id::viewTransitionClass))
        list.setExpected(L"<custom-ident> value");
    return list.run();
}

bool checkViewTransitionName(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchCustomIdent(object);
}

bool checkWillChange(StyleObject &object)
{
    // The tip comes first, so that a value that then fails has it too.
    addWillChangeTip(object);
    // The position can be saved after the tip because the tip takes no token. "auto" followed by
    // more text is given back, so the list judges the value from its first word.
    const uint64_t saved = object.getPos();
    if (matchKeywordText(object, L"auto"sv)) {
        if (object.atEnd())
            return true;
        object.restorePos(saved);
    }
    return commaList(object, matchWillChangeItem, object.isPropertyId(Id::willChange),
                     textRow(TextRow::cssValuesWillChangeExpected));
}
