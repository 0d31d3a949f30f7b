// The box-alignment grammars, alignment-baseline and the alignment keyword matchers.
#include "css/values/StyleGrammarAlignment.h"

#include <string>

#include "core/StringArrayStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleKeywordLead.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kAlignContentId = CssPropertyId::alignContent;
constexpr uint32_t kAlignItemsId = CssPropertyId::alignItems;
constexpr uint32_t kAlignSelfId = CssPropertyId::alignSelf;
constexpr uint32_t kJustifyContentId = CssPropertyId::justifyContent;

// Keywords taken at once, without notes.
const wchar_t *const kAlignContentPlain[] = {L"flex-start",   L"flex-end", L"center", L"space-between",
                                             L"space-around", L"stretch",  nullptr};
// "baseline" is in this table but not in the align-content and align-self tables, so align-items
// takes the bare keyword at once, while the other two reach it through matchBaselinePosition.
const wchar_t *const kAlignItemsPlain[] = {L"flex-start", L"flex-end", L"center", L"baseline", L"stretch", nullptr};
const wchar_t *const kAlignSelfPlain[] = {L"auto", L"flex-start", L"flex-end", L"center", L"stretch", nullptr};

// The matchers get a table as a bare pointer with no length, so the closing nullptr must stay last
// when words are added.
const wchar_t *const kFirstLast[] = {L"first", L"last", nullptr};
const wchar_t *const kOverflowPositions[] = {L"unsafe", L"safe", nullptr};
// "left" and "right" are left out on purpose of the grammar: matchSelfPosition must fail on them
// so that it can report them for align-self and align-items.
const wchar_t *const kSelfPositions[] = {L"center",   L"start",      L"end",      L"self-start",
                                         L"self-end", L"flex-start", L"flex-end", nullptr};
const wchar_t *const kContentDistributions[] = {L"space-between", L"space-around", L"space-evenly", L"stretch",
                                                nullptr};
const wchar_t *const kContentPositions[] = {L"center", L"start", L"end", L"flex-start", L"flex-end", nullptr};

// baseline | <baseline-metric>
const wchar_t *const kBaselineAlignments[] = {L"baseline", L"text-bottom",  L"alphabetic", L"ideographic", L"middle",
                                              L"central",  L"mathematical", L"hanging",    L"text-top",    nullptr};
const wchar_t *const kDeprecatedBaselineAlignments[] = {
    L"auto",   L"after-edge", L"before-edge", L"text-after-edge", L"text-before-edge", L"top",
    L"center", L"bottom",     nullptr};
// vertical-align: the keywords of CSS 2, and those of <baseline-shift> beside <length-percentage>.
const wchar_t *const kVerticalAlignCss2[] = {L"baseline", L"sub",    L"super",       L"top", L"text-top",
                                             L"middle",   L"bottom", L"text-bottom", nullptr};
// No word here is also in kBaselineAlignments or kFirstLast, so the order in which
// checkVerticalAlign tries the three tables cannot change which part a keyword fills.
const wchar_t *const kBaselineShifts[] = {L"sub", L"super", L"top", L"center", L"bottom", nullptr};
// The keywords that CSS Inline Layout Level 3 adds as a value of their own.
const wchar_t *const kVerticalAlignLevel3[] = {L"first",   L"last",         L"center",  L"alphabetic", L"ideographic",
                                               L"central", L"mathematical", L"hanging", nullptr};

// The next token is "left" or "right" (unquoted, any case).
bool nextIsLeftOrRight(StyleObject &object)
{
    // Only peeks, so the cursor stays put and the caller can report the same token. At the end of
    // the value there is no token and the answer is false.
    const StyleValueToken *next = object.peekToken();
    return next != nullptr && (object.isKeyword(*next, L"left"sv) || object.isKeyword(*next, L"right"sv));
}

// The first of the keywords among the tokens [first, end); null when none.
const StyleValueToken *findAmong(StyleObject &object, uint64_t first, uint64_t end, std::wstring_view keyword,
                                 std::wstring_view orKeyword = {})
{
    // The end is exclusive, so an empty or inverted range holds nothing to search.
    if (end <= first)
        return nullptr;
    // The second keyword is searched only when the first is nowhere in the range, so the first
    // wins even if the second stands earlier. The calls here pass alternatives such as "start" and
    // "end", of which the grammar takes one per value.
    const StyleValueToken *found = object.findKeywordToken(keyword, first, end, nullptr);
    if (found == nullptr && !orKeyword.empty())
        found = object.findKeywordToken(orKeyword, first, end, nullptr);
    return found;
}

// A counted note on a value the property took: the property's name and its support note.
struct ValueNote {
    CheckMessage message;
    // The name and limit go to countNote together. Each note has its own counter name, so giving
    // one does not use up another's allowance.
    const wchar_t *counter;
    int64_t limit;
    bool compatibilityGate;  // only while compatibility notes are on
    const wchar_t *feature;  // of the support note
};

// Accepts a null token as "nothing to note", which lets callers pass the result of findAmong
// straight in without a test of their own.
void giveValueNote(StyleObject &object, const StyleValueToken *at, const ValueNote &note)
{
    // countNote comes last on purpose: with no token, or with the gate closed, the condition ends
    // early and the counter is not touched.
    if (at == nullptr || (note.compatibilityGate && !compatibilityNotes(object)) ||
        !object.countNote(note.counter, note.limit))
        return;
    // CheckArgs holds plain pointers into name and support, so both must live until report
    // returns.
    const std::wstring name(object.getPropertyNameText());
    StrStore support;
    appendSupportLinkFor(object, support, note.feature);
    CheckArgs args;
    args.text1 = name.c_str();
    args.text2 = support.getString() != nullptr ? support.getString() : L"";
    object.report(note.message, at, args);
}

// The keyword that stands right before the first "baseline" of [first, end), when it is that
// keyword; null otherwise.
const StyleValueToken *beforeBaseline(StyleObject &object, uint64_t first, uint64_t end, std::wstring_view keyword)
{
    // A match at the first index has no predecessor inside the range, and looking at index - 1
    // would leave it. For "last baseline" from 0, "baseline" is found at 1 and token 0 is compared
    // with the keyword. For "baseline last" it is found at 0 and the result is null.
    uint64_t at = 0;
    if (end <= first || object.findKeywordToken(L"baseline"sv, first, end, &at) == nullptr || at == first)
        return nullptr;
    const StyleValueToken *before = object.tokenAt(at - 1);
    return before != nullptr && object.isKeyword(*before, keyword) ? before : nullptr;
}

// "normal", <baseline-position>, the extra alternatives, or <overflow-position>? position:
// the part of the align grammars after their plain keywords.
bool matchAlignValue(StyleObject &object, bool (*extra)(StyleObject &), bool (*position)(StyleObject &))
{
    // Kept from before any token is taken, because the optional overflow keyword may be consumed
    // before the position after it fails.
    const uint64_t saved = object.getPos();
    bool normal = false;
    // A null result ends the match here, and the flag tells whether that was because "normal" was
    // taken. Otherwise a token was consumed, and it has to be put back before the matchers below
    // can see it.
    if (takeUnlessKeyword(object, L"normal", normal) == nullptr)
        return normal;
    object.ungetToken();
    // Baseline and the extra alternatives are tried before the overflow keyword, so they cannot
    // follow "safe" or "unsafe". A null extra means that the property has no such alternatives.
    if (matchBaselinePosition(object) || (extra != nullptr && extra(object)))
        return true;
    // The result is dropped because the keyword is optional. In "unsafe center" it takes token 0
    // and position takes token 1; in "center" it takes nothing and position starts at token 0.
    matchOverflowPosition(object);
    if (position(object))
        return true;
    // Gives back an overflow keyword that had no position after it. For "safe" alone the cursor
    // moves from 1 back to 0, and the match fails.
    return object.restorePos(saved);
}

}  // namespace

// ---- Shared matchers ----

bool matchBaselinePosition(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // Both hold token indexes, with -1 for "not seen"; they are signed for that reason, while the
    // cursor is unsigned.
    int64_t firstLast = -1;
    int64_t baseline = -1;
    bool reversed = false;
    // Two passes cover both orders, and each part is taken at most once. "last baseline" sets
    // firstLast to 0 and baseline to 1. "baseline last" sets baseline to 0 and firstLast to 1,
    // with reversed true. "first last" stops at the second word, which stays unread.
    for (int pass = 0; pass < 2; ++pass) {
        if (firstLast < 0 && matchKeywordTable(object, kFirstLast)) {
            firstLast = static_cast<int64_t>(object.getPos()) - 1;
            reversed = baseline >= 0;
        } else if (baseline < 0 && matchKeywordText(object, L"baseline"sv)) {
            baseline = static_cast<int64_t>(object.getPos()) - 1;
        } else {
            break;
        }
    }
    bool seen = baseline >= 0;
    // Leniency applies only while reporting. A quiet trial of "first" alone falls through to the
    // restore below, so another alternative can still be tried on the same tokens.
    if (!seen && firstLast >= 0 && object.isReporting()) {
        // Taken as meant, so that the rest of the value is still checked.
        const StyleValueToken *at = object.tokenAt(static_cast<uint64_t>(firstLast));
        const std::wstring written(object.tokenText(*at));
        object.report(CheckMessage::cssBaselineKeywordMissing, at, {.text1 = written.c_str()});
        seen = true;
    }
    if (!seen)
        return object.restorePos(saved);
    // The counter is asked last, so only a reversed pair met while reporting counts towards the
    // limit of 3. The message points at "baseline", the word that came too early.
    if (reversed && object.isReporting() && baseline >= 0 &&
        object.countNote(L"css_baseline_before_first_last_compat_msgcount", 3))
        object.report(CheckMessage::cssBaselineBeforeFirstLast, object.tokenAt(static_cast<uint64_t>(baseline)));
    return object.accept();
}

bool matchAnchorCenter(StyleObject &object)
{
    if (!matchKeywordText(object, L"anchor-center"sv))
        return false;
    // The conditions only decide about the note; the keyword is already consumed, and the match
    // succeeds with or without it. countNote is last so that a suppressed note leaves the counter
    // alone.
    if (object.isReporting() && supportNoteGiven(CheckMessage::cssAnchorCenterNote, compatibilityNotes(object)) &&
        object.countNote(L"css_anchor_center_value_compat_msgcount", 1)) {
        if (const StyleValueToken *at = object.lastToken(); at != nullptr) {
            StrStore support;
            appendSupportLinkFor(object, support, L"anchor-center");
            object.report(CheckMessage::cssAnchorCenterNote, at,
                          {.text1 = support.getString() != nullptr ? support.getString() : L""});
        }
    }
    return true;
}

bool matchOverflowPosition(StyleObject &object)
{
    return matchKeywordTable(object, kOverflowPositions);
}

bool matchSelfPosition(StyleObject &object)
{
    if (matchKeywordTable(object, kSelfPositions))
        return true;
    // The property test matters because other grammars share this matcher, and for them the word
    // is refused without these messages. The token is only peeked at: the match still fails, and
    // the cursor stays before it.
    if (object.isPropertyIdEither(kAlignSelfId, kAlignItemsId) && object.isReporting() && nextIsLeftOrRight(object))
        object.report(object.isPropertyId(kAlignSelfId) ? CheckMessage::cssAlignSelfLeftRight
                                                        : CheckMessage::cssAlignItemsLeftRight,
                      object.peekToken());
    return false;
}

bool matchContentDistribution(StyleObject &object)
{
    return matchKeywordTable(object, kContentDistributions);
}

bool matchContentPosition(StyleObject &object)
{
    if (matchKeywordTable(object, kContentPositions))
        return true;
    // The rest only chooses a message, so a quiet trial can leave at once.
    if (!object.isReporting())
        return false;
    // Each message belongs to a single property: "left" and "right" are reported for
    // align-content, "baseline" for justify-content. In both cases the token stays unread and the
    // match fails.
    if (object.isPropertyId(kAlignContentId) && nextIsLeftOrRight(object)) {
        object.report(CheckMessage::cssAlignContentLeftRight, object.peekToken());
    } else if (object.isPropertyId(kJustifyContentId)) {
        const StyleValueToken *next = object.peekToken();
        if (next != nullptr && object.isKeyword(*next, L"baseline"sv))
            object.report(CheckMessage::cssJustifyContentBaseline, next);
    }
    return false;
}

// ---- Property grammars ----

bool checkAlignContent(StyleObject &object)
{
    // Values taken here return before any note is considered, so a keyword that needs a support
    // note must not be added to the plain table.
    if (matchKeywordTable(object, kAlignContentPlain))
        return true;
    // Marks where matchAlignValue begins, so that the notes below search only the tokens it
    // consumed, from start up to the cursor.
    const uint64_t start = object.getPos();
    if (!matchAlignValue(object, matchContentDistribution, matchContentPosition))
        return false;
    if (object.isReporting()) {
        const uint64_t end = object.getPos();
        // This is the one note here without the compatibility gate; it depends only on reporting
        // and its own counter.
        static const ValueNote last = {CheckMessage::cssAlignContentLastBaseline,
                                       L"cssaligncontent_lastbaseline_used_msgcount", 3, false,
                                       L"align-content baseline last"};
        static const ValueNote first = {CheckMessage::cssAlignContentFirstBaseline,
                                        L"cssaligncontent_firstbaseline_used_msgcount", 3, true,
                                        L"align-content baseline first"};
        static const ValueNote plain = {CheckMessage::cssAlignContentBaseline,
                                        L"cssaligncontent_baseline_used_msgcount", 1, true, L"align-content baseline"};
        static const ValueNote evenly = {CheckMessage::cssAlignContentSpaceEvenly,
                                         L"cssaligncontent_spaceevenly_used_msgcount", 1, true,
                                         L"align-content space-evenly"};
        static const ValueNote safe = {CheckMessage::cssAlignContentSafeUnsafe,
                                       L"cssaligncontent_safeunsafe_used_msgcount", 3, true,
                                       L"align-content safe unsafe"};
        static const ValueNote startEnd = {CheckMessage::cssAlignContentStartEnd,
                                           L"cssaligncontent_startend_used_msgcount", 1, true,
                                           L"align-content start end"};
        // The chain gives at most one baseline note, with the more specific forms first: "last
        // baseline" also contains "baseline" and would otherwise match the plain test. A reversed
        // "baseline last" has nothing before "baseline" and so gets the plain note.
        if (const StyleValueToken *at = beforeBaseline(object, start, end, L"last"sv))
            giveValueNote(object, at, last);
        else if (const StyleValueToken *at = beforeBaseline(object, start, end, L"first"sv))
            giveValueNote(object, at, first);
        else if (const StyleValueToken *at = findAmong(object, start, end, L"baseline"sv))
            giveValueNote(object, at, plain);
        // These three are independent of each other. "safe end" gives two notes: one at "safe",
        // and one at "end", since "start" is not found.
        giveValueNote(object, findAmong(object, start, end, L"space-evenly"sv), evenly);
        giveValueNote(object, findAmong(object, start, end, L"safe"sv, L"unsafe"sv), safe);
        giveValueNote(object, findAmong(object, start, end, L"start"sv, L"end"sv), startEnd);
    }
    return object.accept();
}

bool checkAlignItems(StyleObject &object)
{
    // matchAnchorCenter gives its own support note, so nothing further is due when it succeeds.
    if (matchKeywordTable(object, kAlignItemsPlain) || matchAnchorCenter(object))
        return true;
    const uint64_t start = object.getPos();
    // No extra alternatives are passed: the content-distribution keywords such as "space-evenly"
    // belong to align-content alone among these three grammars.
    if (!matchAlignValue(object, nullptr, matchSelfPosition))
        return false;
    if (object.isReporting()) {
        const uint64_t end = object.getPos();
        static const ValueNote last = {CheckMessage::cssAlignItemsLastBaseline,
                                       L"cssalignitems_last_baseline_used_msgcount", 1, true,
                                       L"align-items last baseline"};
        static const ValueNote first = {CheckMessage::cssAlignItemsFirstBaseline,
                                        L"cssalignitems_first_baseline_used_msgcount", 1, true,
                                        L"align-items first baseline"};
        static const ValueNote startEnd = {CheckMessage::cssAlignItemsStartEnd, L"cssalignitems_startend_used_msgcount",
                                           1, true, L"align-items start end"};
        static const ValueNote safe = {CheckMessage::cssAlignItemsSafeUnsafe, L"cssalignitems_safeunsafe_used_msgcount",
                                       3, true, L"align-items safe unsafe"};
        // There is no branch for a bare "baseline", because the plain table has already taken a
        // value that starts with it.
        if (const StyleValueToken *at = beforeBaseline(object, start, end, L"last"sv))
            giveValueNote(object, at, last);
        else if (const StyleValueToken *at = beforeBaseline(object, start, end, L"first"sv))
            giveValueNote(object, at, first);
        giveValueNote(object, findAmong(object, start, end, L"start"sv, L"end"sv), startEnd);
        giveValueNote(object, findAmong(object, start, end, L"safe"sv, L"unsafe"sv), safe);
    }
    return object.accept();
}

bool checkAlignSelf(StyleObject &object)
{
    // "baseline" is not in this table, so it goes on to matchAlignValue and is accepted there.
    // Only "safe" and "unsafe" are noted for this property.
    if (matchKeywordTable(object, kAlignSelfPlain) || matchAnchorCenter(object))
        return true;
    const uint64_t start = object.getPos();
    if (!matchAlignValue(object, nullptr, matchSelfPosition))
        return false;
    if (object.isReporting()) {
        static const ValueNote safe = {CheckMessage::cssAlignSelfSafeUnsafe, L"cssalignself_safeunsafe_used_msgcount",
                                       1, true, L"align-self safe unsafe"};
        giveValueNote(object, findAmong(object, start, object.getPos(), L"safe", L"unsafe"), safe);
    }
    return object.accept();
}

bool checkAlignmentBaseline(StyleObject &object)
{
    // The current keywords come first and pass without a message; only a word missing from that
    // table is looked up among the deprecated ones.
    if (matchKeywordTable(object, kBaselineAlignments))
        return true;
    const uint64_t saved = object.getPos();
    if (!matchKeywordTable(object, kDeprecatedBaselineAlignments))
        return false;
    const StyleReporter *reporter = object.getValArgs();
    // Without a reporter the check counts as non-standards mode, in which the deprecated keywords
    // are accepted.
    const bool standards = reporter != nullptr && reporter->standardsCompliant();
    if (object.isReporting()) {
        // The deprecated keyword was the last token consumed, so this is the one to point at and
        // quote.
        const StyleValueToken *at = object.lastToken();
        const std::wstring written(object.tokenText(*at));
        const std::wstring name(object.getPropertyNameText());
        StrStore deprecated;
        // The joined list of deprecated words is built only when reference links are on; otherwise
        // the message gets an empty third text.
        if (referenceLinks(object))
            StringArrayStore(kDeprecatedBaselineAlignments).join(deprecated, 4);
        const CheckArgs args = {.text1 = written.c_str(),
                                .text2 = name.c_str(),
                                .text3 = deprecated.getString() != nullptr ? deprecated.getString() : L""};
        // In standards mode the message is given on every use, without a counter. In the other
        // mode it passes through a counter with a limit of 3.
        if (standards)
            object.report(CheckMessage::cssAlignmentBaselineDeprecatedStd, at, args);
        else if (object.countNote(L"css_alignment_baseline_dep_used_msgcount", 3))
            object.report(CheckMessage::cssAlignmentBaselineDeprecated, at, args, {L"shown"});
    }
    // In standards mode a quiet trial refuses the keyword and puts it back. While reporting, the
    // keyword is still accepted once the message is out.
    if (standards && object.isQuiet())
        return object.restorePos(saved);
    return true;
}

bool checkVerticalAlign(StyleObject &object)
{
    namespace Mask = StyleValueMask;
    const uint64_t saved = object.getPos();
    // A single token outside the Level 3 table goes to the CSS 2 path: "middle" or "10px" ends
    // here. "central" is in the table and goes on to the loop, as does a value of several tokens.
    if (object.tokenCount() == 1 && !matchKeywordTable(object, kVerticalAlignLevel3))
        return object.matchValueType(kVerticalAlignCss2, Mask::length | Mask::percentage | Mask::wideKeywords,
                                     StyleValueOption::report);
    // Needed because the table test above consumes the token when it succeeds; without the rewind
    // the loop would start behind the only keyword.
    object.restorePos(saved);
    bool source = false, alignment = false, shift = false;
    // Each pass takes one part that has not been seen yet, so the order is free and no part
    // repeats. "last text-top 10%" sets source, alignment and shift in three passes, and the
    // fourth finds nothing and stops.
    for (;;) {
        if (!source && matchKeywordTable(object, kFirstLast))
            source = true;
        else if (!alignment && matchKeywordTable(object, kBaselineAlignments))
            alignment = true;
        else if (!shift && (matchKeywordTable(object, kBaselineShifts) ||
                            object.matchValueType(nullptr, Mask::length | Mask::percentage, 0)))
            shift = true;
        else
            break;
    }
    if (!source && !alignment && !shift)
        return object.restorePos(saved);
    // The note waits until the whole value has been read, so leftover tokens neither give it nor
    // use up its counter.
    if (object.atEnd() && object.isReporting() && object.countNote(L"css_vertical_align_level3_msgcount", 3)) {
        const std::wstring written(object.getValueText());
        object.report(CheckMessage::cssVerticalAlignLevel3, object.tokenAt(saved), {.text1 = written.c_str()});
    }
    return object.accept();
}
