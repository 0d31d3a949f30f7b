// print-color-adjust, progress-appearance, quotes, reading-*, resize, rotate, rtl-ordering,
// ruby-*, scale and speak.
#include "css/values/StyleGrammarRuby.h"
#include "core/MessageIds.h"

#include "core/AsciiCase.h"
#include "css/syntax/StyleSelector.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarTextNotes.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueNotes.h"

using namespace std::string_view_literals;

namespace {

// An empty string closes each keyword table in this group; a new word goes before it.
const wchar_t *const kProgressAppearances[] = {L"bar", L"ring", L""};
const wchar_t *const kResizes[] = {L"none", L"both", L"horizontal", L"vertical", L""};
const wchar_t *const kFlowRelativeResizes[] = {L"block", L"inline", L""};
// "start" and "center" stand here and in kRubyAlignments too. checkRubyAlign tries this table
// first, so those two pass without the non-standard note.
const wchar_t *const kStandardRubyAlignments[] = {L"start", L"center", L"space-between", L"space-around", L""};
const wchar_t *const kRubyAlignments[] = {
    L"auto",      L"start", L"left", L"center", L"end", L"right", L"distribute-letter", L"distribute-space",
    L"line-edge", L""};
const wchar_t *const kWebkitRubyPositions[] = {L"before", L"after", L""};
const wchar_t *const kRubySides[] = {L"over", L"under", L""};
const wchar_t *const kAxes[] = {L"x", L"y", L"z", L""};

constexpr uint32_t kTextareaNoteLimit = 3;

// The element the subject of one of the rule's selectors names.
bool ruleSubjectIsElement(const StyleObject &object, std::wstring_view name)
{
    const StyleRule *rule = object.rule;
    if (rule == nullptr)
        return false;
    for (size_t i = 0; i < rule->selectorCount(); ++i)
        if (const StyleSelector *selector = rule->selectorAt(i);
            selector != nullptr && selector->subjectIsElement(name))
            return true;
    return false;
}

void noteTextareaResizeNone(StyleObject &object)
{
    // The conditions run from left to right and countNote comes last, so a value that fails an
    // earlier test does not use up the count. The whole value text is compared, so "none" followed
    // by anything else gets no note.
    if (object.isQuiet() || !textAccessibilityOptions(object).accessibility ||
        !equalsAsciiNoCase(object.getValueText(), L"none") || !ruleSubjectIsElement(object, L"textarea") ||
        !object.countNote(L"cssresizenone_textarea_acc_msgcount", kTextareaNoteLimit))
        return;
    const LocStore where = object.getValueLocation();
    object.reportAt(CheckMessage::cssResizeNoneTextarea, where.isValid() ? &where : nullptr);
}

}  // namespace

// After a single string the second match fails and the cursor goes back before the first, so half
// a pair is not left consumed.
bool matchQuotePair(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (matchString(object) && matchString(object))
        return true;
    return object.restorePos(saved);
}

bool matchRotateAxis(StyleObject &object)
{
    if (matchKeywordTable(object, kAxes))
        return true;
    // The three numbers count only together: "0 1" takes two, fails on the third and returns to
    // the saved position.
    const uint64_t saved = object.getPos();
    if (matchNumber(object) && matchNumber(object) && matchNumber(object))
        return true;
    return object.restorePos(saved);
}

bool checkProgressAppearance(StyleObject &object)
{
    if (object.isValueKind5())
        return matchKeywordTable(object, kProgressAppearances);
    // Outside value kind 5 no token is read here; the object is marked through setVarUsed and the
    // value passes.
    setVarUsed(object);
    return true;
}

bool checkQuotes(StyleObject &object)
{
    // Peeked before any matching, so that the notes below can still point at the keyword once it
    // has been consumed.
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr)
        return false;
    if (matchKeywordText(object, L"none"sv))
        return true;
    if (matchKeywordText(object, L"auto"sv)) {
        if (compatibilityNotes(object))
            giveTextValueNote(object, token,
                              {CheckMessage::cssQuotesAuto, L"css_quotes_auto_used_msgcount", 1, L"quotes auto"});
        return true;
    }
    if (matchKeywordText(object, L"match-parent"sv)) {
        addLimitedSupportValueNote(object, token, MessageId::quotesMatchParentLimited, L"quotes match-parent", nullptr,
                                   0);
        return true;
    }
    // Pairs one after another; the list is read in a loop, so a long one costs no depth.
    bool any = false;
    // A failed pair puts the cursor back, so an odd string stays unread: with three strings the
    // first two match, the third is tried and returned, and the result is true with one token
    // left.
    while (matchQuotePair(object))
        any = true;
    return any;
}

bool checkReadingOrder(StyleObject &object)
{
    return matchAnyInteger(object);
}

bool checkResize(StyleObject &object)
{
    // Runs before any token is matched, as it judges the text of the whole value and does not need
    // the cursor. It has no effect on the result.
    noteTextareaResizeNone(object);
    if (matchKeywordTable(object, kResizes))
        return true;
    // Reached when the physical words did not match; "block" and "inline" are accepted as well,
    // but carry a compatibility note.
    if (!matchKeywordTable(object, kFlowRelativeResizes))
        return false;
    if (compatibilityNotes(object)) {
        // Joins the property name and the matched word, as in "CSS property resize block". The
        // string is a named local because the note is given a pointer into it, which must stay
        // valid through the call.
        const std::wstring feature = L"CSS property " + std::wstring(object.getPropertyNameText()) + L" " +
                                     std::wstring(object.tokenText(*object.lastToken()));
        giveTextValueNote(
            object, object.lastToken(),
            {CheckMessage::cssResizeFlowRelative, L"css_resize_block_inline_used_msgcount", 3, feature.c_str()});
    }
    return true;
}

bool checkRotate(StyleObject &object)
{
    if (object.peekToken() == nullptr)
        return false;
    if (matchKeywordText(object, L"none"sv))
        return true;
    const uint64_t saved = object.getPos();
    bool axis = false;
    bool angle = false;
    // Two rounds allow either order, each part once. "x 45deg" sets axis in the first round and
    // angle in the second; "45deg x" does the reverse. A repeated part ends the loop and stays
    // unread.
    for (int round = 0; round < 2; ++round) {
        if (!axis && matchRotateAxis(object))
            axis = true;
        else if (!angle && matchAngle(object))
            angle = true;
        else
            break;
    }
    // An axis alone is not a rotation: "x" sets only axis, so the cursor goes back to the start
    // and the check fails.
    return angle || object.restorePos(saved);
}

bool checkRubyAlign(StyleObject &object)
{
    if (matchKeywordTable(object, kStandardRubyAlignments))
        return true;
    // Only words missing from the standard table get this far, such as "left" or "line-edge". They
    // are accepted in either mode, and standards mode adds the note.
    if (!matchKeywordTable(object, kRubyAlignments))
        return false;
    if (textStandardsMode(object))
        addNonStandardValueNote(object, object.lastToken(), MessageId::rubyAlignNonStandard, 0);
    return true;
}

bool checkRubyPosition(StyleObject &object)
{
    // Value kind 8 has its own vocabulary, "before" and "after"; the words further down are not
    // tried for it.
    if (object.isValueKind8())
        return matchKeywordTable(object, kWebkitRubyPositions);
    if (matchKeywordText(object, L"inter-character"sv)) {
        giveTextValueNote(object, object.lastToken(),
                          {CheckMessage::cssRubyInterCharacter, L"css_ruby_position_inter_character_used_msgcount", 3,
                           L"ruby inter-character"});
        return true;
    }
    // Holds the token instead of a flag: non-null means "alternate" has been seen, and the note
    // after the loop needs the token for its position, since a side may have been read after it.
    const StyleValueToken *alternate = nullptr;
    bool side = false;
    // "alternate over" and "over alternate" both take two rounds. In "over under" the second side
    // is refused, because side is already set, and "under" stays unread.
    for (int round = 0; round < 2; ++round) {
        if (alternate == nullptr && matchKeywordText(object, L"alternate"sv))
            alternate = object.lastToken();
        else if (!side && matchKeywordTable(object, kRubySides))
            side = true;
        else
            break;
    }
    if (alternate != nullptr)
        giveTextValueNote(
            object, alternate,
            {CheckMessage::cssRubyAlternate, L"css_ruby_position_alternate_used_msgcount", 3, L"ruby alternate"});
    return alternate != nullptr || side;
}

bool checkScale(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    unsigned count = 0;
    // Stops at three values, so the fourth in "1 2 3 4" stays unread. With no value at all count
    // is 0 and the check fails.
    while (count < 3 && matchNumberOrPercentage(object))
        ++count;
    return count != 0;
}
