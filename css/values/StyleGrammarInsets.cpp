// The inset, touch, user-interaction, bidi and vector-effect grammars and the shared one-token
// items.
#include "css/values/StyleGrammarInsets.h"
#include "core/MessageIds.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// Each grammar reads tokens through the cursor of the StyleObject it is given and answers whether
// the value fits. Alternatives are tried one after another, each starting where the failed one
// before it left the cursor, which is why a failure has to rewind. The inset-area pair matchers
// differ: they answer a cursor position, and matchInsetArea compares that with the number of
// keywords it wants. checkTouchAction gathers its notes as bits while it matches and hands them to
// finishTouchAction, which reports before it commits or rewinds. Notes given through giveValueNote
// are dropped once countNote refuses their counter.
const wchar_t *const kBooleans[] = {L"true", L"false", L""};
const wchar_t *const kAuto[] = {L"auto", L""};

// The inset-area keyword pairs: a value takes one keyword of each set of a pair, or one alone.
const wchar_t *const kPhysicalX[] = {L"left",
                                     L"center",
                                     L"right",
                                     L"span-left",
                                     L"span-right",
                                     L"x-start",
                                     L"x-end",
                                     L"span-x-start",
                                     L"span-x-end",
                                     L"x-self-start",
                                     L"x-self-end",
                                     L"span-x-self-start",
                                     L"span-x-self-end",
                                     L"span-all",
                                     L""};
// "center" and "span-all" stand in both physical sets, so "center center" is a pair: the first
// round takes it from the X set, the second from the Y set.
const wchar_t *const kPhysicalY[] = {L"top",
                                     L"center",
                                     L"bottom",
                                     L"span-top",
                                     L"span-bottom",
                                     L"y-start",
                                     L"y-end",
                                     L"span-y-start",
                                     L"span-y-end",
                                     L"y-self-start",
                                     L"y-self-end",
                                     L"span-y-self-start",
                                     L"span-y-self-end",
                                     L"span-all",
                                     L""};
const wchar_t *const kLogicalBlock[] = {L"block-start",    L"center",   L"block-end", L"span-block-start",
                                        L"span-block-end", L"span-all", L""};
const wchar_t *const kLogicalInline[] = {
    L"inline-start", L"center", L"inline-end", L"span-inline-start", L"span-inline-end", L"span-all", L""};
const wchar_t *const kSelfLogicalBlock[] = {L"self-block-start",    L"self-block-end", L"span-self-block-start",
                                            L"span-self-block-end", L"span-all",       L""};
const wchar_t *const kSelfLogicalInline[] = {L"self-inline-start",    L"self-inline-end", L"span-self-inline-start",
                                             L"span-self-inline-end", L"span-all",        L""};
// This table serves as both sets of its pair, so a keyword may stand twice: "start start" takes
// one from each side. The same holds for kSelfStartEnd.
const wchar_t *const kStartEnd[] = {L"start", L"center", L"end", L"span-start", L"span-end", L"span-all", L""};
const wchar_t *const kSelfStartEnd[] = {L"self-start",    L"center",   L"self-end", L"span-self-start",
                                        L"span-self-end", L"span-all", L""};

const wchar_t *const kScopeKeywords[] = {L"all", L"none", L""};
// The directional keywords share a set with pan-x because they exclude one another: of "pan-left
// pan-right" only the first is taken and the second stays unread.
const wchar_t *const kPanX[] = {L"pan-x", L"pan-left", L"pan-right", L""};
const wchar_t *const kPanY[] = {L"pan-y", L"pan-up", L"pan-down", L""};
const wchar_t *const kBidiKeywords[] = {L"normal", L"embed", L"bidi-override", L""};
const wchar_t *const kNewerBidiKeywords[] = {L"isolate-override", L"plaintext", L""};
const wchar_t *const kProprietaryBidiKeywords[] = {L"-webkit-isolate", L"-webkit-plaintext", L""};
const wchar_t *const kSelectKeywords[] = {L"auto", L"text", L"none", L"contain", L"all", L""};

constexpr int32_t kUserSelectContainNoteId = MessageId::userSelectContainNote;

// At most one keyword of each set, the first set tried first in each of two rounds.
uint64_t matchInsetAreaPair(StyleObject &object, const wchar_t *const *first, const wchar_t *const *second)
{
    bool tookFirst = false;
    bool tookSecond = false;
    // Two rounds let the second set supply the first keyword: for "top left", round one finds
    // "top" in the Y set and round two finds "left" in the X set. For "left right" the X set is
    // spent after round one and "right" is not in the Y set, so the loop stops after one token.
    for (int round = 0; round < 2; ++round) {
        if (!tookFirst && matchKeywordTable(object, first))
            tookFirst = true;
        else if (!tookSecond && matchKeywordTable(object, second))
            tookSecond = true;
        else
            break;
    }
    // Nothing is rewound here. The answer equals the starting position when no keyword matched,
    // and lies one or two past it otherwise, so the caller can tell the cases apart by the
    // distance.
    return object.getPos();
}

// A keyword of the table that is the whole rest of the value.
bool matchAlone(StyleObject &object, const wchar_t *const *table)
{
    // The end test runs only after a keyword matched, and the rewind covers both failures. Without
    // it, "all" followed by more tokens would leave the next grammar starting after the keyword.
    const uint64_t saved = object.getPos();
    return object.acceptOrRestore(matchKeywordTable(object, table) && object.atEnd(), saved);
}

// A counted note at the whole value, ending with the browser-support note of the feature (null:
// the property's own) while reference links are on.
void giveValueNote(StyleObject &object, CheckMessage message, const wchar_t *counter, int64_t limit,
                   const wchar_t *feature)
{
    // Asked before the support link is built, so a note past its limit does no further work.
    // Callers test for reporting first, so that a quiet trial does not reach the counter.
    if (!object.countNote(counter, limit))
        return;
    StrStore support;
    appendSupportLinkFor(object, support, feature);
    // The value may have no valid location; the message then goes out with a null place rather
    // than a meaningless one.
    const LocStore where = object.getValueLocation();
    object.reportAt(message, where.isValid() ? &where : nullptr,
                    {.text1 = support.getString() != nullptr ? support.getString() : L""});
}

// "none" may keep people with low vision from zooming: a WCAG 2 Level AA note, once a document.
void addTouchActionZoomNote(StyleObject &object, const StyleValueToken &token)
{
    const StyleReporter *reporter = object.getValArgs();
    if (object.isQuiet() || reporter == nullptr)
        return;
    const StyleAccessibilityOptions options = reporter->accessibilityOptions();
    // The counter comes last in the chain, so a document checked without WCAG 2 or without level
    // AA does not use up its single note.
    if (!options.wcag2Accessibility() || !options.levelAA ||
        !object.countNote(L"css_touch_action_none_access_msgcount", 1))
        return;
    object.report(CheckMessage::cssTouchActionNoneZoom, &token,
                  {.text1 = accessibilitylinks::touchActionAccessibility});
}

// Bits of the touch-action notes.
constexpr uint32_t kPanNote = 0x1;
// The bits combine: "pan-left" ends with 0x3 and gets both notes, while "pan-x" ends with 0x2 and
// gets this one alone.
constexpr uint32_t kSafariNote = 0x2;

}  // namespace

// ---- Items other grammars share ----

bool matchBooleanKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kBooleans);
}

bool matchUrl(StyleObject &object)
{
    return object.matchValueType(nullptr, StyleValueMask::url, 0);
}

bool matchUrlItem(StyleObject &object)
{
    return matchUrl(object);
}

bool matchImageSet(StyleObject &object)
{
    // The count covers the whole value, not just what is left of it; an object without tokens is
    // turned away before the function matcher runs.
    return object.tokenCount() != 0 && matchFunctionToken(object, L"image-set"sv);
}

// ---- Insets ----

bool checkBottom(StyleObject &object)
{
    // Keyword, length and percentage go through one call, and the two functions are tried only
    // when that fails. This is also the item matcher of checkInset and checkInsetBlock, so a
    // change here reaches those lists too.
    return object.matchValueType(kAuto, StyleValueMask::length | StyleValueMask::percentage, 0) ||
           matchFunctionToken(object, L"anchor"sv) || matchFunctionToken(object, L"anchor-size"sv);
}

bool checkInset(StyleObject &object)
{
    return StyleListMatcher(&object, StyleListMatcher::spaceItems, checkBottom, 1, 4, nullptr).run();
}

bool checkInsetBlock(StyleObject &object)
{
    return StyleListMatcher(&object, StyleListMatcher::spaceItems, checkBottom, 1, 2, nullptr).run();
}

uint64_t matchInsetAreaPhysical(StyleObject &object)
{
    return matchInsetAreaPair(object, kPhysicalX, kPhysicalY);
}

uint64_t matchInsetAreaLogical(StyleObject &object)
{
    return matchInsetAreaPair(object, kLogicalBlock, kLogicalInline);
}

uint64_t matchInsetAreaSelfLogical(StyleObject &object)
{
    return matchInsetAreaPair(object, kSelfLogicalBlock, kSelfLogicalInline);
}

uint64_t matchInsetAreaStartEnd(StyleObject &object)
{
    return matchInsetAreaPair(object, kStartEnd, kStartEnd);
}

uint64_t matchInsetAreaSelfStartEnd(StyleObject &object)
{
    return matchInsetAreaPair(object, kSelfStartEnd, kSelfStartEnd);
}

bool matchInsetArea(StyleObject &object)
{
    using PairMatcher = uint64_t (*)(StyleObject &);
    static constexpr PairMatcher pairs[] = {matchInsetAreaPhysical, matchInsetAreaLogical, matchInsetAreaSelfLogical,
                                            matchInsetAreaStartEnd, matchInsetAreaSelfStartEnd};
    const uint64_t start = object.getPos();
    // Kept signed to match tokensLeft; the wanted count is cast to the same type for the
    // comparison below.
    const int64_t left = object.tokensLeft();
    // Two keywords that pair win over one keyword alone.
    for (uint64_t wanted = 2; wanted >= 1; --wanted) {
        // With a single token left the round for two keywords is skipped; with none left both
        // rounds are, and the function fails.
        if (left < static_cast<int64_t>(wanted))
            continue;
        for (PairMatcher pair : pairs) {
            // Every trial has to start from the same token, because a pair matcher leaves the
            // cursor wherever it stopped, even after a partial match.
            object.setPos(start);
            // The distance must be exact. "start end" fails in the first three pairs, which stop
            // at the start, and is accepted by the fourth at start + 2. "left foo" reaches start +
            // 2 in no pair, so the second round accepts "left" at start + 1.
            if (pair(object) == start + wanted)
                return object.accept();
        }
    }
    return object.restorePos(start);
}

bool checkInsetArea(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchInsetArea(object);
}

// ---- Touch, user interaction, bidi, vector effect ----

bool checkTimelineScope(StyleObject &object)
{
    // A scope keyword counts only when nothing follows it. Otherwise the cursor is back at the
    // start and the list reads the same tokens as dashed identifiers.
    if (matchAlone(object, kScopeKeywords))
        return true;
    StyleListMatcher list(&object, StyleListMatcher::commaItems, matchDashedIdent, 1, 0, nullptr);
    list.setExpected(L"<dashed-ident>");
    return list.run();
}

bool checkTouchAction(StyleObject &object)
{
    if (object.isValueKind5()) {
        // The old engine's own form: not checked, nor reported.
        setVarUsed(object);
        // Moving the cursor past the last token consumes the whole value unread, so nothing is
        // left over for the caller to object to.
        object.setPos(object.tokenCount());
        return object.accept();
    }
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // These two return before any note bit is set, so neither finishTouchAction note can arise for
    // them.
    if (object.isKeyword(*token, L"auto"sv) || object.isKeyword(*token, L"manipulation"sv))
        return object.accept();
    // Every value that gets this far starts with the Safari note; it is withdrawn below if no
    // keyword matches.
    uint32_t notes = kSafariNote;
    bool matched = true;
    if (object.isKeyword(*token, L"none"sv)) {
        addTouchActionZoomNote(object, *token);
    } else {
        // The table matchers read from the cursor, so the token looked at above must be put back
        // before the loop.
        object.ungetToken();
        bool x = false;
        bool y = false;
        bool pinch = false;
        const wchar_t *taken = nullptr;
        // One round for each group, in whatever order they are written: "pinch-zoom pan-y" takes
        // the pinch in round one, the vertical pan in round two, and stops in round three. A
        // second keyword of a group already taken ends the loop.
        for (int round = 0; round < 3; ++round) {
            if (!x && matchKeywordTableIndex(object, kPanX, &taken)) {
                x = true;
            } else if (!y && matchKeywordTableIndex(object, kPanY, &taken)) {
                y = true;
            } else if (!pinch && matchKeywordText(object, L"pinch-zoom"sv)) {
                pinch = true;
                // Skips the test below, since no pan keyword was taken in this round and the
                // pointer may still hold the one from an earlier round.
                continue;
            } else {
                break;
            }
            // Only the directional keywords set the bit, and it stays set: "pan-left pan-y" keeps
            // it from the first round although "pan-y" adds nothing.
            if (taken != nullptr && !equalsAsciiNoCase(taken, L"pan-x") && !equalsAsciiNoCase(taken, L"pan-y"))
                notes |= kPanNote;
        }
        matched = x || y || pinch;
        // Without a match the pan bit cannot be set either, so the notes become 0 and
        // finishTouchAction merely rewinds.
        if (!matched)
            notes &= ~kSafariNote;
    }
    return finishTouchAction(object, matched, saved, notes);
}

bool finishTouchAction(StyleObject &object, bool matched, uint64_t saved, uint32_t notes)
{
    // Notes come before the rewind. That order is harmless because giveValueNote places them at
    // the whole value, not at the cursor.
    if (object.isReporting() && notes != 0) {
        // This note also depends on compatibilityNotes; the pan note below needs only reporting,
        // and has a limit of 3 instead of 1.
        if ((notes & kSafariNote) != 0 && compatibilityNotes(object))
            giveValueNote(object, CheckMessage::cssTouchActionSafari, L"css_touchactionnosafarisupport_msgcount", 1,
                          nullptr);
        if ((notes & kPanNote) != 0)
            giveValueNote(object, CheckMessage::cssTouchActionPanValues, L"csstouchaction_panvaluescompat_msgcount", 3,
                          L"touch-action pan");
    }
    return object.acceptOrRestore(matched, saved);
}

bool checkUnicodeBidi(StyleObject &object)
{
    if (matchKeywordTable(object, kBidiKeywords))
        return true;
    // Tried apart from the tables because it has a note and a counter of its own. The keyword
    // matches whether or not the note is given.
    if (matchKeywordText(object, L"isolate"sv)) {
        if (object.isReporting() && compatibilityNotes(object))
            giveValueNote(object, CheckMessage::cssUnicodeBidiIsolate, L"css_unicodebidi_isolateused_msgcount", 1,
                          nullptr);
        return true;
    }
    if (matchKeywordTable(object, kNewerBidiKeywords)) {
        if (object.isReporting() && compatibilityNotes(object))
            giveValueNote(object, CheckMessage::cssUnicodeBidiNewerValues,
                          L"css_unicodebidi_isoover_or_plaintextused_msgcount", 1, nullptr);
        return true;
    }
    if (matchKeywordTable(object, kProprietaryBidiKeywords)) {
        // Reached only after the standard keywords have failed, so those values never set the flag
        // here.
        setFlag0x1000(object);
        return true;
    }
    return false;
}

bool checkUserSelect(StyleObject &object)
{
    if (!matchKeywordTable(object, kSelectKeywords))
        return false;
    // The table match has just consumed one token, so the last token is the keyword that matched.
    const StyleValueToken *token = object.lastToken();
    if (token != nullptr && object.isKeyword(*token, L"contain"sv))
        addLimitedSupportValueNote(object, token, kUserSelectContainNoteId, nullptr, nullptr, 0);
    return true;
}
