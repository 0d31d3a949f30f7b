// The transition grammars and the shared time items.
#include "css/values/StyleGrammarTransitions.h"
#include "core/MessageIds.h"

#include <string>

#include "core/AsciiCase.h"

#include "css/db/StylePropertyIds.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kTransitionBehaviorId = CssPropertyId::transitionBehavior;
constexpr uint32_t kTransitionDelayId = CssPropertyId::transitionDelay;
constexpr uint32_t kTransitionDurationId = CssPropertyId::transitionDuration;
constexpr uint32_t kTransitionPropertyId = CssPropertyId::transitionProperty;
constexpr uint32_t kTransitionTimingFunctionId = CssPropertyId::transitionTimingFunction;

// Ids the callers choose for the shared notes.
constexpr int32_t kTransitionBehaviorNoteId = MessageId::transitionBehaviorNote;
constexpr int32_t kTransitionTimeUnitNoteId = MessageId::transitionTimeUnitNote;

const wchar_t *const kBehaviors[] = {L"normal", L"allow-discrete", L""};

// A comma list of at least one item; the expected-item text only under the property's own id,
// so that another property reaching the same callback gets the matcher's plain message.
bool commaList(StyleObject &object, StyleGrammarRef item, uint32_t ownId, const wchar_t *expected,
               uint64_t *count = nullptr)
{
    // The 1 and the 0 are the least and the greatest number of items, 0 standing for no upper
    // limit.
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, 1, 0, count);
    // A null text is tested first, so checkTransition can pass 0 as the id without that id being
    // compared at all.
    if (expected != nullptr && object.isPropertyId(ownId))
        list.setExpected(expected);
    return list.run();
}

// A var() notation, checked by the function dispatcher and taken.
bool matchVarFunction(StyleObject &object)
{
    // The token is only looked at until the name has matched, so a refusal here leaves the cursor
    // untouched.
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr || !object.isFunctionToken(*token) || !equalsAsciiNoCase(functionName(object, *token), L"var"))
        return false;
    // The notation is taken before its contents are checked, and the answer of the check is not
    // used: a var() with faulty contents still counts as matched, and the caller goes on with what
    // follows it.
    object.nextToken();
    checkFunction(object, *token);
    return object.accept();
}

// The behaviour keyword of a single transition, with its support note.
bool matchTransitionBehaviorPart(StyleObject &object)
{
    // The keyword has to be taken first, because the note is placed on the last token read.
    if (!matchTransitionBehaviorValue(object))
        return false;
    if (compatibilityNotes(object))
        addLimitedSupportValueNote(object, object.lastToken(), kTransitionBehaviorNoteId, L"transition-behavior value",
                                   nullptr, StyleSupportNote::partOfValue | StyleSupportNote::gaining);
    return true;
}

}  // namespace

// ---- Time items ----

bool matchTimeValue(StyleObject &object)
{
    return object.matchValueType(nullptr, StyleValueMask::time, 0);
}

bool matchDelayTime(StyleObject &object)
{
    // This mask is the only difference from matchTimeValue, and the shorthand depends on it: a
    // negative time refused as a duration can still be taken as the delay.
    return object.matchValueType(nullptr, StyleValueMask::timeSecondOption, 0);
}

// ---- Transition items ----

bool matchTransitionBehaviorValue(StyleObject &object)
{
    return matchKeywordTable(object, kBehaviors);
}

bool matchTransitionPropertyItem(StyleObject &object)
{
    return matchKeywordText(object, L"all"sv) || matchCustomIdent(object);
}

// Each round takes one part and sets its flag, so a second part of the same kind falls through to
// the branches below. In "opacity 1s ease 2s" the property is taken first, 1s becomes the
// duration, ease the easing, and 2s, with the duration already set, the delay. In "-1s 2s" the
// first time is refused as a duration and becomes the delay, then 2s is the duration. A third time
// finds both flags set and ends the item.
bool matchSingleTransition(StyleObject &object)
{
    bool property = false;
    bool easing = false;
    bool duration = false;
    bool delay = false;
    bool behavior = false;
    bool any = false;
    while (object.hasMore()) {
        // This has to come before the general property item, since only this branch records that
        // "none" was written.
        if (!property && matchKeywordText(object, L"none"sv)) {
            // The flag sits on the object and not on the item, so it outlives this call and
            // checkTransition can read it once the whole list is done.
            setFlagsA(object, StyleFlagA::transitionNone);
            property = true;
        } else if (!property && matchTransitionPropertyItem(object)) {
            property = true;
        } else if (!easing && matchEasingFunction(object)) {
            easing = true;
        } else if (!duration && matchTimeValue(object)) {
            duration = true;
        } else if (!delay && matchDelayTime(object)) {
            delay = true;
        } else if (!behavior && matchTransitionBehaviorPart(object)) {
            behavior = true;
        } else if (!matchVarFunction(object)) {
            // This runs for whatever token stopped the item, before the caller's list gets to
            // judge it.
            addMissingTimeUnitNote(object, object.peekToken(), StyleValueMask::time, kTransitionTimeUnitNoteId);
            break;
        }
        // A var() sets this too, so an item made of nothing but var() is complete although none of
        // the five part flags is set.
        any = true;
    }
    // With no part taken the cursor has not moved, as every failed matcher put it back, so there
    // is nothing to restore.
    return any && object.accept();
}

// ---- Property grammars ----

bool checkTransition(StyleObject &object)
{
    uint64_t count = 0;
    const bool matched = commaList(object, matchSingleTransition, 0, nullptr, &count);
    // The test has to wait for the list, which fills in the count. "none" alone gives a count of 1
    // and passes; "none, opacity 1s" gives 2 and is reported, once for the value and at the
    // location of the whole value.
    if (count > 1 && (getFlagsA(object) & StyleFlagA::transitionNone) != 0 && object.isReporting()) {
        const std::wstring name(object.getPropertyNameText());
        const LocStore where = object.getValueLocation();
        object.reportAt(CheckMessage::cssTransitionNoneInList, where.isValid() ? &where : nullptr,
                        {.text1 = name.c_str()});
    }
    return matched;
}

bool checkTransitionBehavior(StyleObject &object)
{
    return commaList(object, matchTransitionBehaviorValue, kTransitionBehaviorId, nullptr);
}

bool checkTransitionDelay(StyleObject &object)
{
    return commaList(object, matchDelayTime, kTransitionDelayId, L"<time> value");
}

bool checkTransitionDuration(StyleObject &object)
{
    return commaList(object, matchTimeValue, kTransitionDurationId, L"non-negative <time> value");
}

bool checkTransitionProperty(StyleObject &object)
{
    // "none" is complete only when nothing follows it. Otherwise the cursor goes back in front of
    // it, so the list judges it as its first item and reports from there.
    const uint64_t saved = object.getPos();
    if (matchKeywordText(object, L"none"sv)) {
        if (object.atEnd())
            return true;
        object.restorePos(saved);
    }
    return commaList(object, matchTransitionPropertyItem, kTransitionPropertyId, L"<single-transition-property> value");
}

bool checkTransitionTimingFunction(StyleObject &object)
{
    return commaList(object, matchEasingFunction, kTransitionTimingFunctionId, L"<easing-function> value");
}
