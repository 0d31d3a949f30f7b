// The scroll-* and scrollbar-* grammars, the -ms- scrolling properties and the direction of
// scroll-button().
#include "css/values/StyleGrammarScroll.h"
#include "core/MessageIds.h"

#include <string>
#include <vector>

#include "core/TextRows.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarCorners.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleGrammarViewTimeline.h"
#include "css/values/StyleKeywordLead.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// The empty string at the end is what stops the scan in isKeywordOf; a table passed there without
// it would be read past its end.
const wchar_t *const kChaining[] = {L"none", L"chained", L""};
const wchar_t *const kRails[] = {L"none", L"railed", L""};
const wchar_t *const kTranslation[] = {L"vertical-to-horizontal", L"none", L""};
const wchar_t *const kSnapAlignments[] = {L"none", L"start", L"end", L"center", L""};
const wchar_t *const kLegacySnapTypes[] = {L"none", L"proximity", L"mandatory", L""};
const wchar_t *const kSnapAxes[] = {L"x", L"y", L"block", L"inline", L"both", L""};
const wchar_t *const kSnapStrictness[] = {L"mandatory", L"proximity", L""};
const wchar_t *const kRemovedColorSchemes[] = {L"dark", L"light", L""};
const wchar_t *const kThinWidths[] = {L"thin", L"none", L""};
const wchar_t *const kButtonDirections[] = {L"up",        L"down",         L"left",       L"right", L"block-start",
                                            L"block-end", L"inline-start", L"inline-end", L""};
const wchar_t *const kAuto[] = {L"auto", L""};

// data/css/property-ids.cssids
constexpr uint32_t kScrollTimelineAxisId = CssPropertyId::scrollTimelineAxis;
constexpr uint32_t kViewTimelineAxisId = CssPropertyId::viewTimelineAxis;

constexpr int32_t kScrollButtonNextNoteId = MessageId::scrollButtonNextNote;
constexpr int32_t kScrollButtonPrevNoteId = MessageId::scrollButtonPrevNote;

// The colour roles of the scrollbar pair (StyleColorUse).
constexpr int32_t kThumbRole = 3;
constexpr int32_t kTrackRole = 4;

const wchar_t *const kPaddingExpected = L"\"auto | <length-percentage [0,\u221e]>\" value";

// Tests a token without moving the cursor, so a caller can choose a branch first and consume or
// restore afterwards. A quoted token does not match, whatever its text.
bool isKeywordOf(const StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    for (const wchar_t *const *entry = table; **entry != 0; ++entry)
        if (!object.isQuoted(token) && equalsTableWord(object.tokenText(token), *entry))
            return true;
    return false;
}

// Runs a list of one to maximum items separated by spaces. The expected text is set before run()
// so that the matcher has it while it reads the items.
bool spaceList(StyleObject &object, bool (*item)(StyleObject &), uint64_t maximum, const wchar_t *expected)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, item, 1, maximum, nullptr);
    list.setExpected(expected);
    return list.run();
}

// The colours the colour recogniser accepts while the collection lives; whatever way the grammar
// leaves, the reporter's list is the one it had before.
class ColorCollection {
public:
    // Swaps the reporter's list for this object's own vector and remembers the old pointer.
    // Without a reporter nothing is swapped and colours stays empty.
    explicit ColorCollection(StyleObject &object) : reporter(object.getValArgs())
    {
        if (reporter != nullptr) {
            previous = reporter->colorList;
            reporter->colorList = &colours;
        }
    }
    // Restoring here covers every return path of the scope. Without it the reporter would keep a
    // pointer to a vector that no longer exists.
    ~ColorCollection()
    {
        if (reporter != nullptr)
            reporter->colorList = previous;
    }
    // Not copyable, because a copy's destructor would put the old list back while the original is
    // still collecting.
    ColorCollection(const ColorCollection &) = delete;
    ColorCollection &operator=(const ColorCollection &) = delete;
    std::vector<StyleColorUse> colours;

private:
    StyleReporter *reporter;
    std::vector<StyleColorUse> *previous = nullptr;
};

bool matchLengthOrAuto(StyleObject &object)
{
    // Options are 0 here, so unlike matchScrollPaddingValue this does not ask for a non-negative
    // value.
    return object.matchValueType(kAuto, StyleValueMask::length, 0);
}

// This and the next four matchers share one signature, so that the property checks at the end of
// the file can hand them to checkMsOnly as function pointers.
bool msChaining(StyleObject &object)
{
    return matchKeywordTable(object, kChaining);
}
bool msLimitMax(StyleObject &object)
{
    return matchLengthOrAuto(object);
}
bool msLimitMin(StyleObject &object)
{
    return matchLength(object);
}
bool msRails(StyleObject &object)
{
    return matchKeywordTable(object, kRails);
}
bool msTranslation(StyleObject &object)
{
    return matchKeywordTable(object, kTranslation);
}

// "thin" and "none" may leave no way to scroll: once a document with accessibility checking,
// then the touch-target size under WCAG 2 Level AAA.
void addThinScrollbarNotes(StyleObject &object, const StyleValueToken &token)
{
    // The null test must come first, as the accessibility options are read through the reporter.
    const StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr || object.isQuiet())
        return;
    const StyleAccessibilityOptions options = reporter->accessibilityOptions();
    // The count is touched only when accessibility checking is on. When countNote refuses, the
    // return also drops the touch-target message below, so the second message does not appear
    // without the first.
    if (!options.accessibility || !object.countNote(L"css_scrollbar_width_access_msgcount", 1))
        return;
    object.report(CheckMessage::cssScrollbarWidthAccess, &token,
                  {.text1 = accessibilitylinks::scrollbarWidthAccessibility});
    if (options.accessibilityOption512() && options.levelAAA)
        object.report(CheckMessage::cssScrollbarTouchTarget, &token,
                      {.text1 = accessibilitylinks::understandingTargetSize});
}

}  // namespace

// ---- Items ----

bool matchScrollPaddingValue(StyleObject &object)
{
    return object.matchValueType(kAuto, StyleValueMask::length | StyleValueMask::percentage,
                                 StyleValueOption::nonNegative);
}

bool matchSnapAlignKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kSnapAlignments);
}

// The name is required and the axis is not: the result of the axis check is ignored, so a name
// alone is a complete item.
bool matchScrollTimelineItem(StyleObject &object)
{
    if (!checkScrollTimelineName(object))
        return false;
    checkScrollTimelineAxis(object);
    return true;
}

bool matchScrollButtonDirection(StyleObject &object)
{
    if (matchKeywordTable(object, kButtonDirections))
        return true;
    const uint64_t saved = object.getPos();
    // The token is consumed before it is known to be "next" or "prev"; any other word has to be
    // given back through restorePos.
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    const bool next = object.isKeyword(*token, L"next"sv);
    if (!next && !object.isKeyword(*token, L"prev"sv))
        return object.restorePos(saved);
    // Gives a key such as "scroll-button() next". It is kept in a local so that the pointer passed
    // on stays valid during the call.
    const std::wstring supportKey = L"scroll-button() " + std::wstring(object.tokenText(*token));
    addLimitedSupportValueNote(object, token, next ? kScrollButtonNextNoteId : kScrollButtonPrevNoteId,
                               supportKey.c_str(), L"for ::scroll-button()", 0);
    return object.accept();
}

// ---- Property grammars ----

bool checkScrollMargin(StyleObject &object)
{
    // One to four lengths, each read by matchLength; the block and inline form below differs only
    // in its maximum of two.
    return spaceList(object, matchLength, 4, L"<length> value");
}

bool checkScrollMarginBlock(StyleObject &object)
{
    return spaceList(object, matchLength, 2, L"<length> value");
}

bool checkScrollPadding(StyleObject &object)
{
    return spaceList(object, matchScrollPaddingValue, 4, kPaddingExpected);
}

bool checkScrollPaddingBlock(StyleObject &object)
{
    return spaceList(object, matchScrollPaddingValue, 2, kPaddingExpected);
}

bool checkScrollPaddingBlockEnd(StyleObject &object)
{
    // A single side takes one value, so the item matcher is called directly, with no list and no
    // expected text.
    return matchScrollPaddingValue(object);
}

bool checkScrollSnapAlign(StyleObject &object)
{
    return spaceList(object, matchSnapAlignKeyword, 2, textRow(TextRow::cssValuesScrollSnapAlignExpected));
}

bool checkScrollSnapType(StyleObject &object)
{
    // For value kinds 5 and 8 the single legacy words are tried first, so a lone "mandatory"
    // passes here and does not reach the strictness message below. Anything else goes on to the
    // standard grammar.
    if ((object.isValueKind5() || object.isValueKind8()) && matchKeywordTable(object, kLegacySnapTypes))
        return true;
    const uint64_t saved = object.getPos();
    bool none = false;
    // A null result ends the check, and the flag tells whether "none" was the reason. Otherwise
    // the token has already been taken, which is why the failing path restores the position.
    const StyleValueToken *token = takeUnlessKeyword(object, L"none", none);
    if (token == nullptr)
        return none;
    if (isKeywordOf(object, *token, kSnapAxes)) {
        // The strictness is optional, so its result is ignored: "x" and "x mandatory" are both
        // accepted.
        matchKeywordTable(object, kSnapStrictness);
        return object.accept();
    }
    // Explains a value that begins with the strictness, such as "mandatory x". The message changes
    // nothing in the result: the cursor still goes back and the check fails.
    if (object.isReporting() && isKeywordOf(object, *token, kSnapStrictness)) {
        const std::wstring text(object.tokenText(*token));
        object.report(CheckMessage::cssScrollSnapStrictnessFirst, token, {.text1 = text.c_str()});
    }
    return object.restorePos(saved);
}

bool checkScrollTimeline(StyleObject &object)
{
    // Each item is a name with an optional axis, read by matchScrollTimelineItem, and at least one
    // item is needed.
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchScrollTimelineItem, 1, 0, nullptr);
    list.setExpected(L"\"<'scroll-timeline-name'> <'scroll-timeline-axis'>?\" value");
    return list.run();
}

bool checkScrollTimelineAxis(StyleObject &object)
{
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchAxisKeyword, 1, 0, nullptr);
    // Only the axis properties' own: inside a timeline item the axis is optional.
    if (object.isPropertyIdEither(kScrollTimelineAxisId, kViewTimelineAxisId))
        list.setExpected(textRow(TextRow::cssValuesScrollAxisExpected));
    return list.run();
}

bool checkScrollTimelineName(StyleObject &object)
{
    // Both timeline name properties share one grammar, so a change to the view-timeline one also
    // changes this property and the items of scroll-timeline.
    return checkViewTimelineName(object);
}

bool checkScrollChaining(StyleObject &object)
{
    return checkMsOnly(object, msChaining);
}

bool checkScrollLimitMax(StyleObject &object)
{
    return checkMsOnly(object, msLimitMax);
}

bool checkScrollLimitMin(StyleObject &object)
{
    return checkMsOnly(object, msLimitMin);
}

bool checkScrollRails(StyleObject &object)
{
    return checkMsOnly(object, msRails);
}

bool checkScrollTranslation(StyleObject &object)
{
    return checkMsOnly(object, msTranslation);
}

bool checkScrollbarColor(StyleObject &object)
{
    if (matchKeywordText(object, L"auto"sv))
        return true;
    // Only peeked, so that if it is not one of the removed words the colour list still starts from
    // the first token.
    const StyleValueToken *first = object.peekToken();
    if (first != nullptr && isKeywordOf(object, *first, kRemovedColorSchemes)) {
        // Taken only while reporting, so that a quiet trial does not pass the removed values.
        if (object.isQuiet())
            return false;
        object.nextToken();
        // The count limits the message, not the acceptance: while reporting, "dark" or "light"
        // passes even when nothing more is said about it.
        if (object.countNote(L"css_scrollbar_color_old_value_msgcount", 1)) {
            const std::wstring name(object.getPropertyNameText());
            object.report(CheckMessage::cssScrollbarColorOldValue, first, {.text1 = name.c_str()});
        }
        return object.accept();
    }
    // Must be alive before the list runs, since the colours are gathered while matchColor accepts
    // them. Its destructor gives the reporter its former list after the contrast check.
    ColorCollection collected(object);
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchColor, 2, 2, nullptr);
    const bool matched = list.run();
    // The order gives the meaning: the first colour is the thumb and the second the track, and
    // contrast needs both. Two collected colours also mean that the reporter exists, since without
    // one nothing is redirected here, so getValArgs() can be used below without another test.
    if (collected.colours.size() == 2 && object.isReporting()) {
        // Copies, so setting the roles leaves the collected entries as they were.
        StyleColorUse thumb = collected.colours[0];
        StyleColorUse track = collected.colours[1];
        thumb.setRole(kThumbRole);
        track.setRole(kTrackRole);
        const LocStore where = object.getValueLocation();
        object.getValArgs()->checkNonTextContrast(thumb, track, where.isValid() ? &where : nullptr);
    }
    return matched;
}

bool checkScrollbarGutter(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool isAuto = false;
    if (takeUnlessKeyword(object, L"auto", isAuto) == nullptr)
        return isAuto;
    // takeUnlessKeyword has consumed the token it returned. It is put back so that the loop can
    // match it as "stable" or "both-edges".
    object.ungetToken();
    bool stable = false;
    bool bothEdges = false;
    for (int round = 0; round < 2; ++round) {
        if (!stable && matchKeywordText(object, L"stable"sv))
            stable = true;
        else if (!bothEdges && matchKeywordText(object, L"both-edges"sv))
            bothEdges = true;
        else
            break;
    }
    // "both-edges" needs "stable", in either order: "both-edges stable" passes, while "both-edges"
    // alone sets only the second flag and goes back to the saved position.
    return object.acceptOrRestore(stable, saved);
}

bool checkScrollbarWidth(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool isAuto = false;
    const StyleValueToken *token = takeUnlessKeyword(object, L"auto", isAuto);
    if (token == nullptr)
        return isAuto;
    // The token is already taken at this point, so a word other than "thin" or "none" must be
    // given back.
    if (!isKeywordOf(object, *token, kThinWidths))
        return object.restorePos(saved);
    // The notes concern accessibility alone and do not affect the result; both words are accepted
    // in any case.
    addThinScrollbarNotes(object, *token);
    return object.accept();
}
