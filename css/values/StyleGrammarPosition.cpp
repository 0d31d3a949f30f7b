// The position grammars, the <position-area> grid and the notes on positioned content, link
// underlines and the focus and validity pseudo-classes.
#include "css/values/StyleGrammarPosition.h"

#include "core/AsciiCase.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarAnchors.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "vocab/SupportNotes.h"

using namespace std::string_view_literals;

namespace {

const wchar_t *const kPositions[] = {L"static", L"relative",         L"absolute",       L"sticky",
                                     L"fixed",  L"-ms-device-fixed", L"-webkit-sticky", L""};
// "center" and "span-all" belong to either axis of every family; they are tried first, so the
// axis sets leave them out.
const wchar_t *const kEitherAxis[] = {L"center", L"span-all", L""};
// The sets come in pairs, one for each axis, and a keyword stands in just one set of its pair.
// matchAreaPair depends on that to refuse two keywords of the same axis.
const wchar_t *const kAreaLeftRight[] = {
    L"left",       L"right",        L"span-left",  L"span-right",        L"x-start",         L"x-end", L"span-x-start",
    L"span-x-end", L"x-self-start", L"x-self-end", L"span-x-self-start", L"span-x-self-end", L""};
const wchar_t *const kAreaTopBottom[] = {
    L"top",        L"bottom",       L"span-top",   L"span-bottom",       L"y-start",         L"y-end", L"span-y-start",
    L"span-y-end", L"y-self-start", L"y-self-end", L"span-y-self-start", L"span-y-self-end", L""};
const wchar_t *const kAreaBlock[] = {L"block-start", L"block-end", L"span-block-start", L"span-block-end", L""};
const wchar_t *const kAreaInline[] = {L"inline-start", L"inline-end", L"span-inline-start", L"span-inline-end", L""};
const wchar_t *const kAreaSelfBlock[] = {L"self-block-start", L"self-block-end", L"span-self-block-start",
                                         L"span-self-block-end", L""};
const wchar_t *const kAreaSelfInline[] = {L"self-inline-start", L"self-inline-end", L"span-self-inline-start",
                                          L"span-self-inline-end", L""};
const wchar_t *const kAreaStartEnd[] = {L"start", L"end", L"span-start", L"span-end", L""};
const wchar_t *const kAreaSelfStartEnd[] = {L"self-start", L"self-end", L"span-self-start", L"span-self-end", L""};
const wchar_t *const kTrySizes[] = {L"most-width", L"most-height", L"most-block-size", L"most-inline-size", L""};
const wchar_t *const kTacticFlips[] = {L"flip-block", L"flip-inline", L"flip-start", L""};
const wchar_t *const kVisibilityChecks[] = {L"anchors-valid", L"anchors-visible", L"no-overflow", L""};

// Limits for the notes below, each applied to its own named counter.
constexpr int64_t kOnce = 1;
constexpr int64_t kThree = 3;

// Up to two keywords: either-axis ones freely, then at most one of each axis set.
bool matchAreaPair(StyleObject &object, const wchar_t *const *first, const wchar_t *const *second)
{
    // Each flag closes its axis set after one match. "left right" reads "left", then finds the
    // first set closed and "right" missing from the second, so it stops with one keyword read and
    // the cursor before "right".
    bool tookFirst = false;
    bool tookSecond = false;
    int read = 0;
    for (; read < 2; ++read) {
        // Sets neither flag, so "center center" and "center left" both read two keywords.
        if (matchKeywordTable(object, kEitherAxis))
            continue;
        if (!tookFirst && matchKeywordTable(object, first)) {
            tookFirst = true;
            continue;
        }
        if (!tookSecond && matchKeywordTable(object, second)) {
            tookSecond = true;
            continue;
        }
        break;
    }
    // True even when just one keyword was read; matchPositionAreaGrid looks at the cursor to tell
    // one from two.
    return read > 0;
}

// One or two keywords of the start/end set (with the either-axis ones).
bool matchAreaKeywords(StyleObject &object, const wchar_t *const *set)
{
    int read = 0;
    // Unlike matchAreaPair there are no axis flags, so the same set may serve twice and "start
    // start" reads both. The count is tested first, which leaves a third keyword untouched.
    while (read < 2 && (matchKeywordTable(object, kEitherAxis) || matchKeywordTable(object, set)))
        ++read;
    return read > 0;
}

bool matchTryOrder(StyleObject &object)
{
    return matchKeywordText(object, L"normal"sv) || matchKeywordTable(object, kTrySizes);
}

// [ <dashed-ident> || <try-tactic> ]
bool matchNameOrTactic(StyleObject &object)
{
    // Two rounds allow either order. "flip-block --a" takes the tactic in round one and the name
    // in round two; in "--a --b" the name is already taken and "--b" is no tactic, so it stays
    // unread.
    bool name = false;
    bool tactic = false;
    for (int round = 0; round < 2; ++round) {
        if (!name && matchAnchorName(object))
            name = true;
        else if (!tactic && matchTryTactic(object))
            tactic = true;
        else
            break;
    }
    return name || tactic;
}

bool matchTryFallback(StyleObject &object)
{
    // An area and a name or tactic are alternatives within one list item: once the grid accepts,
    // the name and tactic are not tried.
    return matchPositionAreaGrid(object) || matchNameOrTactic(object);
}

bool matchTryOption(StyleObject &object)
{
    return matchFunctionToken(object, L"inset-area"sv) || matchNameOrTactic(object);
}

bool noneOrList(StyleObject &object, StyleGrammarRef item)
{
    // "none" stands alone and is tried before the list, so it cannot be one item among others. The
    // list needs at least one item.
    return matchKeywordText(object, L"none"sv) ||
           StyleListMatcher(&object, StyleListMatcher::commaItems, item, 1, 0, nullptr).run();
}

// The sticky value without its prefix: a compatibility note once a document.
void addStickyNote(StyleObject &object, const StyleValueToken &token)
{
    // The count is touched last, so quiet runs and runs without compatibility notes leave it for a
    // later value that can be reported.
    if (object.isQuiet() || !compatibilityNotes(object) ||
        !object.countNote(L"css_position_sticky_value_compat_msgcount", kOnce))
        return;
    StrStore support;
    appendSupportLinkFor(object, support, L"position sticky");
    const std::wstring keyword(object.tokenText(token));
    const std::wstring property(object.getPropertyNameText());
    // The value may have no valid location; a null pointer is then passed in place of an unusable
    // one.
    const LocStore where = object.getValueLocation();
    object.reportAt(CheckMessage::cssPositionStickyCompat, where.isValid() ? &where : nullptr,
                    {.text1 = keyword.c_str(),
                     .text2 = property.c_str(),
                     .text3 = support.getString() != nullptr ? support.getString() : L""});
}

// Falls back to default options when there is no reporter, so callers need not test the pointer
// themselves.
StyleAccessibilityOptions optionsOf(const StyleReporter *reporter)
{
    return reporter != nullptr ? reporter->accessibilityOptions() : StyleAccessibilityOptions{};
}

}  // namespace

// ---- Property grammars ----

bool checkPosition(StyleObject &object)
{
    const wchar_t *matched = nullptr;
    // The running() function is tried only after the keywords fail, and that path returns without
    // raising either note.
    if (!matchKeywordTableIndex(object, kPositions, &matched))
        return matchFunctionToken(object, L"running"sv);
    // Safe to read here because a keyword has just been consumed, which makes it the last token.
    const StyleValueToken &token = *object.lastToken();
    // Tests the unprefixed keyword alone; "-webkit-sticky" is accepted by the table but gets no
    // compatibility note.
    if (object.isKeyword(token, L"sticky"sv))
        addStickyNote(object, token);
    addPositionNote(object, token);
    return true;
}

bool checkPositionAnchor(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchAnchorName(object);
}

bool checkPositionArea(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchPositionAreaGrid(object);
}

bool checkPositionTry(StyleObject &object)
{
    // Saved before the optional order, so a failure undoes both parts. For "most-width" alone the
    // order matches, the fallbacks find nothing, and the cursor goes back before "most-width".
    const uint64_t saved = object.getPos();
    // The result is ignored because the order may be absent; the fallbacks decide the outcome.
    matchTryOrder(object);
    return object.acceptOrRestore(checkPositionTryFallbacks(object), saved);
}

bool checkPositionTryFallbacks(StyleObject &object)
{
    return noneOrList(object, matchTryFallback);
}

bool checkPositionTryOptions(StyleObject &object)
{
    return noneOrList(object, matchTryOption);
}

bool checkPositionTryOrder(StyleObject &object)
{
    return matchTryOrder(object);
}

// Keywords of a three-keyword table in any order, each at most once: at least one.
bool matchDistinctKeywords(StyleObject &object, const wchar_t *const *table)
{
    // Slots follow the table's order. The size is fixed at three, so a table passed here must not
    // hold more keywords than that.
    bool seen[3] = {};
    bool any = false;
    for (int round = 0; round < 3; ++round) {
        const uint64_t before = object.getPos();
        const wchar_t *matched = nullptr;
        if (!matchKeywordTableIndex(object, table, &matched))
            break;
        int which = 0;
        // This walk has no bound of its own: it ends because the matched pointer is one of this
        // table's entries. A pointer from elsewhere would run past the end.
        while (table[which] != matched)
            ++which;
        // A repeat is put back, not treated as failure: "flip-block flip-block" returns true with
        // the second token unread, and the caller meets it next.
        if (seen[which]) {
            object.setPos(before);
            break;
        }
        seen[which] = any = true;
    }
    return any;
}

bool checkPositionVisibility(StyleObject &object)
{
    // "always" is tried first and returns at once, so it does not combine with the three checks.
    return matchKeywordText(object, L"always"sv) || matchDistinctKeywords(object, kVisibilityChecks);
}

// ---- <position-area> ----

bool matchPhysicalAreaPair(StyleObject &object)
{
    return matchAreaPair(object, kAreaLeftRight, kAreaTopBottom);
}

bool matchLogicalAreaPair(StyleObject &object)
{
    return matchAreaPair(object, kAreaBlock, kAreaInline);
}

bool matchSelfLogicalAreaPair(StyleObject &object)
{
    return matchAreaPair(object, kAreaSelfBlock, kAreaSelfInline);
}

bool matchStartEndArea(StyleObject &object)
{
    return matchAreaKeywords(object, kAreaStartEnd);
}

bool matchSelfStartEndArea(StyleObject &object)
{
    return matchAreaKeywords(object, kAreaSelfStartEnd);
}

bool matchPositionAreaGrid(StyleObject &object)
{
    using Family = bool (*)(StyleObject &);
    // The order decides which family takes a lone "center" or "span-all", since all five accept
    // them: the physical one does.
    static constexpr Family families[] = {matchPhysicalAreaPair, matchLogicalAreaPair, matchSelfLogicalAreaPair,
                                          matchStartEndArea, matchSelfStartEndArea};
    const uint64_t start = object.getPos();
    // First pass: accept only a family that reads two tokens. For "center start" the physical,
    // logical and self-logical families each stop after "center", at start + 1; the start/end
    // family reaches start + 2 and wins. Without this pass the physical family would take "center"
    // and strand "start".
    if (object.tokensLeft() >= 2) {
        for (Family family : families) {
            // A family leaves the cursor after whatever it read, even when that was too little, so
            // each try must begin from the start again.
            object.setPos(start);
            if (family(object) && object.getPos() == start + 2)
                return object.accept();
        }
    }
    // Second pass: one keyword is now enough. "left right" pairs in no family, so the physical one
    // takes "left" here and "right" is left for the caller.
    for (Family family : families) {
        object.setPos(start);
        if (family(object))
            return object.accept();
    }
    return object.restorePos(start);
}

bool matchTryTactic(StyleObject &object)
{
    // Shares the duplicate handling with position-visibility; the flips may come in any order,
    // each once.
    return matchDistinctKeywords(object, kTacticFlips);
}

// ---- Notes raised from other checks ----

void addPositionNote(StyleObject &declaration, const StyleValueToken &keyword)
{
    const StyleAccessibilityOptions options = optionsOf(declaration.getValArgs());
    // Leaves before any counter is touched, so quiet runs do not use up the notes.
    if (declaration.isQuiet() || !options.accessibility)
        return;
    // The three notes below are independent, and one keyword can raise two: absolute gets the
    // order and obscuring notes, fixed the obscuring and repaint notes, sticky just the repaint
    // note.
    const bool absolute = declaration.isKeyword(keyword, L"absolute"sv);
    const bool fixed = declaration.isKeyword(keyword, L"fixed"sv);
    const bool sticky = declaration.isKeyword(keyword, L"sticky"sv);
    const LocStore value = declaration.getValueLocation();
    const LocStore *where = value.isValid() ? &value : nullptr;
    // The keyword is tested before countNote, so other position values do not spend this note's
    // allowance of three.
    if (options.wcag2 && absolute && declaration.countNote(L"numcsspositionabsoluteusedacc_msgcount", kThree))
        declaration.reportAt(CheckMessage::cssPositionAbsoluteOrder, where,
                             {.text1 = accessibilitylinks::techniqueC27});
    if ((absolute || fixed) && declaration.countNote(L"numcsspositionabsorfixedusedacc_msgcount", kThree)) {
        // The level picks the wording alone; both messages share one counter, so together they
        // stay within its limit.
        const bool aaa = options.wcag2 && options.levelAAA;
        declaration.reportAt(aaa ? CheckMessage::cssPositionObscureAAA : CheckMessage::cssPositionObscure, where,
                             {.text1 = accessibilitylinks::productSC148});
    }
    if ((fixed || sticky) && declaration.countNote(L"css_position_prop_sticky_fixed_usedacc_msgcount", kThree))
        declaration.reportAt(CheckMessage::cssPositionRepaint, where,
                             {.text1 = accessibilitylinks::positionAccessibility});
}

void addLinkUnderlineNote(StyleObject &declaration)
{
    // The tests run from quiet mode to the counter, so a rule that cannot match a link element
    // does not count towards the three notes.
    if (declaration.isQuiet() || !optionsOf(declaration.getValArgs()).wcag2Accessibility() ||
        !declaration.ruleMayMatchElement(L"a") || !declaration.countNote(L"numcsstldnounderlinefora_msgcount", kThree))
        return;
    const LocStore value = declaration.getValueLocation();
    declaration.reportAt(CheckMessage::cssLinkUnderlineRemoved, value.isValid() ? &value : nullptr,
                         {.text1 = accessibilitylinks::failureF73});
}

void addFocusPseudoClassNotes(StyleReporter &reporter, std::wstring_view /*name*/, const LocStore *where,
                              bool inSupportsSelector)
{
    // Returns before the counter is bumped, so a selector inside a support test does not reduce
    // the notes left for real rules.
    if (inSupportsSelector)
        return;
    // Every engine has matched :focus-visible since 2022: no support note, only the accessibility ones.
    const StyleAccessibilityOptions options = reporter.accessibilityOptions();
    // The bump comes last, after the option tests, because it changes the counter as it reads it.
    // Once the value it returns passes 3, both messages below stop.
    if (!options.wcag2Accessibility() || !options.levelAA ||
        reporter.bumpCounter(L"csspseudoclass_focus_or_focusvisible_acc_msgcount") > kThree)
        return;
    reporter.report(CheckMessage::cssFocusIndicatorVisible, {.text1 = accessibilitylinks::techniqueG149}, {}, where);
    // Rides on the same bump as the visibility message, so it appears only together with that one
    // and needs no counter of its own.
    if (options.wcag2Option512)
        reporter.report(CheckMessage::cssFocusIndicatorContrast, {.text1 = accessibilitylinks::focusIndicatorArticle},
                        {}, where);
}

void addValidityPseudoClassNote(StyleReporter &reporter, const LocStore *where, bool inSupportsSelector)
{
    const StyleAccessibilityOptions options = reporter.accessibilityOptions();
    // Asks for level A where the focus notes ask for AA, and keeps a separate counter, so neither
    // kind of note uses up the other's allowance. The counter is again reached only when the other
    // tests let the note through.
    if (inSupportsSelector || !options.wcag2Accessibility() || !options.levelA ||
        reporter.bumpCounter(L"csspseudoclass_valid_invalid_acc_msgcount") > kThree)
        return;
    reporter.report(CheckMessage::cssValidityStateColor, {.text1 = accessibilitylinks::understandingUseOfColor},
                    {L"links-more"}, where);
}
