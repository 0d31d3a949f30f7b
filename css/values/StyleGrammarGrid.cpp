// The grid grammars: line placement, track sizes and lists, templates, auto-flow, the grid
// shorthand and the gaps; and the track matchers registered for the minmax() and repeat()
// argument grammars.
#include "css/values/StyleGrammarGrid.h"
#include "core/TextRows.h"
#include "css/values/StyleGrammarRows.h"

#include <string>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGridMatchers.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kGridAutoColumnsId = CssPropertyId::gridAutoColumns;
// Asked only to decide whether checkGridAutoRows sets its expected text; the matching is the same
// under another property id.
constexpr uint32_t kGridAutoRowsId = CssPropertyId::gridAutoRows;
// checkGridRow runs checkGridColumn, so this id is what tells the two properties apart when the
// "same lines" message is chosen.
constexpr uint32_t kGridColumnId = CssPropertyId::gridColumn;

// The empty text ends the table, so new keywords go in front of it. matchInflexibleBreadth and
// matchTrackBreadth share it; matchFixedBreadth takes no keyword at all.
const wchar_t *const kContentSizes[] = {L"min-content", L"max-content", L"auto", L""};
const wchar_t *const kRowOrColumn[] = {L"row", L"column", L""};
const wchar_t *const kMsGridAlign[] = {L"start", L"end", L"center", L"stretch", L""};

// The function name after a vendor prefix ("-webkit-repeat" is "repeat").
std::wstring_view unprefixedName(std::wstring_view name)
{
    // A second dash right after the first marks a name such as "--my-repeat", which is kept whole.
    // Otherwise only the part up to the next dash is cut: in "-webkit-fit-content" that dash is at
    // index 7, so "fit-content" remains. A name like "-repeat" has no further dash and comes back
    // unchanged.
    if (name.size() > 1 && name[0] == L'-' && name[1] != L'-') {
        const size_t dash = name.find(L'-', 1);
        if (dash != std::wstring_view::npos)
            return name.substr(dash + 1);
    }
    return name;
}

// The next token is the function of that name (any vendor prefix); null otherwise. A name that
// stands apart from its "(" gets the whitespace report.
const StyleValueToken *peekGridFunction(StyleObject &object, std::wstring_view name)
{
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr || object.isQuoted(*token))
        return nullptr;
    if (!object.isFunctionToken(*token) || !equalsAsciiNoCase(unprefixedName(functionName(object, *token)), name)) {
        // This call can only add a report; the answer is null whatever it finds.
        checkFunctionNameSpace(object, *token, name, 0);
        return nullptr;
    }
    return token;
}

// A function token of that (unprefixed) name at or after the index.
bool holdsGridFunction(StyleObject &object, uint64_t from, std::wstring_view name)
{
    // The scan runs to the end of the whole value, past any "/", and leaves the cursor alone. A
    // hit therefore only says that a trial is worth making, not that the function belongs to the
    // list at the cursor.
    const uint64_t count = object.tokenCount();
    for (uint64_t i = from; i < count; ++i) {
        const StyleValueToken &token = *object.tokenAt(i);
        if (object.isFunctionToken(token) && !object.isQuoted(token) &&
            equalsAsciiNoCase(unprefixedName(functionName(object, token)), name))
            return true;
    }
    return false;
}

// The function checked in the grid context and taken, whatever the check found (the dispatcher
// reports bad arguments itself).
bool takeGridFunction(StyleObject &object, std::wstring_view name, const wchar_t *context)
{
    const StyleValueToken *token = peekGridFunction(object, name);
    if (token == nullptr)
        return false;
    object.nextToken();
    // The result is dropped on purpose: a minmax() or repeat() with bad arguments still counts as
    // matched, so callers do not go on to try their other alternatives on the same token.
    checkFunction(object, *token, context);
    return true;
}

// A quiet trial: do the function's arguments fit the grid context? The cursor does not move.
bool fitsGridContext(StyleObject &object, const StyleValueToken &token, const wchar_t *context)
{
    // The guard is declared first so that it is in force while the arguments are dispatched;
    // callers also ask about contexts the function is expected not to fit.
    StyleObjectQuietGuard quiet(object);
    StyleFunctionObject function(object, token, context);
    function.dispatch();
    return function.isValid();
}

// The function (the next token) checked in the grid context: taken when its arguments fit.
bool takeIfValid(StyleObject &object, const StyleValueToken &token, const wchar_t *context)
{
    // Unlike takeGridFunction, a function whose arguments do not fit is given back. Nothing quiets
    // this dispatch, so the callers rule out the competing contexts with fitsGridContext before
    // they come here.
    const uint64_t saved = object.getPos();
    object.nextToken();
    StyleFunctionObject function(object, token, context);
    function.dispatch();
    return object.acceptOrRestore(function.isValid(), saved);
}

// The two tokens ranges hold the same tokens: equal ignoring case, quoted alike.
bool sameLine(StyleObject &object, uint64_t a, uint64_t b, uint64_t c, uint64_t d)
{
    // Both ranges are half open, [a, b) and [c, d), as matchGridLine fills them in. For "2 / 2"
    // they are [0, 1) and [2, 3), with the slash at index 1.
    if (b - a != d - c)
        return false;
    // Two equal spans name no line: the end's span is dropped and the item spans as meant
    // ("span 2 / span 2").
    for (uint64_t i = a; i < b; ++i)
        if (object.isKeyword(*object.tokenAt(i), L"span"sv))
            return false;
    // Looking for "span" in the first range alone is enough: if only the second range held it, the
    // texts would differ here.
    for (uint64_t i = 0; i < b - a; ++i) {
        const StyleValueToken &x = *object.tokenAt(a + i);
        const StyleValueToken &y = *object.tokenAt(c + i);
        if (object.isQuoted(x) != object.isQuoted(y) || !equalsAsciiNoCase(object.tokenText(x), object.tokenText(y)))
            return false;
    }
    return true;
}

// The callers ask this before sameLine, so a repeated "auto" is never reported as the same line
// twice.
bool startsWithAuto(StyleObject &object, uint64_t start)
{
    const StyleValueToken *first = object.tokenAt(start);
    return first != nullptr && object.isKeyword(*first, L"auto"sv);
}

// The sign of a plain integer token: -1, 0 or 1; 2 for anything else (a function, say).
int integerSign(StyleObject &object, const StyleValueToken &token)
{
    // The sign is read from the text without converting it, so a number of any length cannot
    // overflow. The answer 2 lies above zero, which keeps a function out of both the "<= 0" and
    // the "== 0" tests in matchGridLine.
    if (token.kind != StyleTokenKind::number)
        return 2;
    std::wstring_view text = object.tokenText(token);
    const bool negative = !text.empty() && text[0] == L'-';
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+'))
        text.remove_prefix(1);
    if (text.empty())
        return 2;
    // The first digit other than 0 decides: "-012" gives -1 and "+3" gives 1. "-0" and "000" run
    // out of digits and give 0.
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 2;
        if (c != L'0')
            return negative ? -1 : 1;
    }
    return 0;
}

// The next token is the delimiter "/"; it is taken.
bool takeSlash(StyleObject &object)
{
    // The cursor stays put when there is no slash. Callers save the position before calling, so on
    // success that index is the slash itself and serves as the place of their reports.
    const StyleValueToken *token = object.peekToken();
    if (token == nullptr || object.isQuoted(*token) || !object.isDelimiter(*token, L'/'))
        return false;
    object.nextToken();
    return true;
}

// The "-ms-" forms check the value; the unprefixed obsolete names are taken unchecked.
bool uncheckedUnlessMs(StyleObject &object)
{
    setVarUsed(object);
    return true;
}

// <line-names>? followed by the item; the names are given back when the item fails.
template <bool (*Item)(StyleObject &)>
bool namedItem(StyleObject &object)
{
    // The names are optional, so the result of matchLineNames is not looked at. Giving them back
    // matters for the end of a list: in "[a] 1fr [b]" the second round takes "[b]", finds no item
    // behind it and returns it, and matchNamedList then takes it as the trailing names.
    const uint64_t saved = object.getPos();
    matchLineNames(object);
    if (Item(object))
        return true;
    return object.restorePos(saved);
}

bool trackSizeOrRepeat(StyleObject &object)
{
    return matchTrackSize(object) || matchTrackRepeat(object);
}
bool fixedSizeOrRepeat(StyleObject &object)
{
    return matchFixedSize(object) || matchFixedRepeat(object);
}

// Space-separated items, as many as match; the count.
uint64_t matchItems(StyleObject &object, bool (*item)(StyleObject &))
{
    uint64_t count = 0;
    while (!object.atEnd()) {
        const uint64_t before = object.getPos();
        // An item that succeeds without moving the cursor would match forever, so standing still
        // ends the loop as well.
        if (!item(object) || object.getPos() == before)
            break;
        ++count;
    }
    return count;
}

// One or more items, then optional trailing line names.
bool matchNamedList(StyleObject &object, bool (*item)(StyleObject &))
{
    // With no item the answer is false before any trailing names are tried, so line names alone
    // are not a list.
    if (matchItems(object, item) == 0)
        return false;
    matchLineNames(object);
    return true;
}

// "auto-flow" (or "row"/"column" for grid-auto-flow) || "dense", in two rounds; bit 1 the first,
// bit 2 "dense".
unsigned matchFlowKeywords(StyleObject &object, const wchar_t *const *direction)
{
    // Two rounds allow either order. "dense auto-flow" sets bit 2, then bit 1, and gives 3; in
    // "dense dense" the second round finds nothing new and leaves the second word to the caller.
    // checkGridAutoFlow accepts any bit, while checkGrid insists on bit 1.
    unsigned seen = 0;
    for (int round = 0; round < 2; ++round) {
        if ((seen & 1) == 0 && matchKeywordTable(object, direction))
            seen |= 1;
        else if ((seen & 2) == 0 && matchKeywordText(object, L"dense"sv))
            seen |= 2;
        else
            break;
    }
    return seen;
}

// <line-names>? <string> <track-size>? <line-names>?: a row of the areas form.
bool matchAreaRow(StyleObject &object)
{
    // Only the string is required. The trailing names are taken greedily, one bracket group: in
    // "a" [x] [y] "b" the first row takes [x] and the second row starts with [y].
    const uint64_t saved = object.getPos();
    matchLineNames(object);
    if (!matchString(object))
        return object.restorePos(saved);
    matchTrackSize(object);
    matchLineNames(object);
    return true;
}

// The track sizes of the grid shorthand, without the expected text of the longhand.
bool matchAutoTrackSizes(StyleObject &object)
{
    return StyleListMatcher(&object, StyleListMatcher::spaceItems, matchTrackSize, 1, 0, nullptr).run();
}

bool matchGridLineOnly(StyleObject &object)
{
    return matchGridLine(object);
}

void noteCounted(StyleObject &object, const StyleValueToken *at, CheckMessage message, const wchar_t *counter,
                 int64_t limit, const wchar_t *feature, bool withName)
{
    // The counter is asked last, so a null token or a quiet run ends the test before countNote is
    // called.
    if (at == nullptr || !object.isReporting() || !object.countNote(counter, limit))
        return;
    // The arguments hold bare pointers into this string and into support, so both must live until
    // the report call below.
    const std::wstring name(object.getPropertyNameText());
    StrStore support;
    appendSupportLinkFor(object, support, feature);
    const wchar_t *link = support.getString() != nullptr ? support.getString() : L"";
    CheckArgs args;
    // The link moves with the flag: it is the second text when the property name is wanted, and
    // the first when it is not.
    if (withName) {
        args.text1 = name.c_str();
        args.text2 = link;
    } else {
        args.text1 = link;
    }
    object.report(message, at, args);
}

// The entries are matched to the members by position, and the functions all have the same
// signature, so two swapped entries would still compile.
const StyleGridMatchers kGridMatchers = {matchInflexibleBreadth, matchTrackBreadth, matchFixedBreadth,
                                         matchTrackSize,         matchFixedSize,    matchLineNames};

}  // namespace

const StyleGridMatchers &styleGridMatchers()
{
    return kGridMatchers;
}

// ---- Line placement ----

bool matchGridLine(StyleObject &object, uint64_t *start, uint64_t *end)
{
    // The start index is written even when the match fails, the end index only on success. A
    // caller may use the pair only after a true result; together they form the half-open range
    // that sameLine compares.
    const uint64_t saved = object.getPos();
    if (start != nullptr)
        *start = saved;
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    bool matched = object.isKeyword(*token, L"auto"sv);
    if (!matched) {
        object.ungetToken();
        const StyleValueToken *integer = nullptr;
        bool ident = false;
        bool span = false;
        // One round for each possible part: an integer, a name and "span", in whatever order they
        // stand. Each is taken at most once, so in "2 3" the second number ends the loop and is
        // left for the caller.
        for (int round = 0; round < 3; ++round) {
            if (integer == nullptr && matchAnyInteger(object))
                integer = object.lastToken();
            else if (!ident && matchCustomIdent(object))
                ident = true;
            else if (!span && matchKeywordText(object, L"span"sv))
                span = true;
            else
                break;
        }
        // "span" needs an integer or a name beside it. A bad count does not fail the match: "span
        // 0" and "span -1" are taken and only reported.
        if (span && (integer != nullptr || ident)) {
            matched = true;
            if (integer != nullptr && object.isReporting() && integerSign(object, *integer) <= 0)
                object.report(CheckMessage::cssGridLineSpanIntegerNotPositive, integer);
        } else if (!span && integer != nullptr) {
            matched = true;
            // Without "span" a negative integer is a valid line, counted from the end edge, so
            // only zero is reported here.
            if (object.isReporting() && integerSign(object, *integer) == 0)
                object.report(CheckMessage::cssGridLineIntegerZero, integer);
        } else {
            // What is left is a name alone, which matches, or a lone "span" or nothing, which do
            // not.
            matched = !span && ident;
        }
    }
    if (!matched)
        return object.restorePos(saved);
    if (end != nullptr)
        *end = object.getPos();
    return true;
}

bool checkGridArea(StyleObject &object)
{
    // Entry i holds the token range of line i. Entries at or above the final count must not be
    // read, since a failed match may already have written their start.
    uint64_t starts[4] = {};
    uint64_t ends[4] = {};
    if (!matchGridLine(object, &starts[0], &ends[0]))
        return false;
    int lines = 1;
    while (lines < 4) {
        const uint64_t slash = object.getPos();
        if (!takeSlash(object))
            break;
        if (!matchGridLine(object, &starts[lines], &ends[lines])) {
            if (object.isReporting())
                object.report(CheckMessage::cssGridAreaLineAfterSlash, object.tokenAt(slash));
            // The cursor goes back to the slash and the function still returns true with the lines
            // matched so far; the slash and what follows are left for the caller to deal with.
            object.setPos(slash);
            break;
        }
        ++lines;
    }
    // Lines in order: row-start, column-start, row-end, column-end.
    if (object.isReporting()) {
        const std::wstring name(object.getPropertyNameText());
        const LocStore where = object.getValueLocation();
        if (lines >= 3 && !startsWithAuto(object, starts[0]) &&
            sameLine(object, starts[0], ends[0], starts[2], ends[2]))
            object.reportAt(CheckMessage::cssGridAreaSameRowLines, &where, {.text1 = name.c_str()});
        if (lines == 4 && !startsWithAuto(object, starts[1]) &&
            sameLine(object, starts[1], ends[1], starts[3], ends[3]))
            object.reportAt(CheckMessage::cssGridAreaSameColumnLines, &where, {.text1 = name.c_str()});
    }
    return true;
}

bool checkGridColumn(StyleObject &object)
{
    // This kind of value is a single positive integer, with no "/" and no second line.
    if (object.isValueKind5())
        return matchPositiveInteger(object);
    uint64_t start = 0;
    uint64_t end = 0;
    if (!matchGridLine(object, &start, &end))
        return false;
    const uint64_t slash = object.getPos();
    if (!takeSlash(object))
        return true;
    uint64_t secondStart = 0;
    uint64_t secondEnd = 0;
    if (!matchGridLine(object, &secondStart, &secondEnd)) {
        if (object.isReporting())
            object.report(CheckMessage::cssGridColumnLineAfterSlash, object.tokenAt(slash));
        // As in checkGridArea, the first line stands as matched and the cursor rests on the slash.
        object.setPos(slash);
        return true;
    }
    if (object.isReporting() && !startsWithAuto(object, start) &&
        sameLine(object, start, end, secondStart, secondEnd)) {
        const std::wstring name(object.getPropertyNameText());
        const LocStore where = object.getValueLocation();
        object.reportAt(object.isPropertyId(kGridColumnId) ? CheckMessage::cssGridColumnSameLines
                                                           : CheckMessage::cssGridRowSameLines,
                        &where, {.text1 = name.c_str()});
    }
    return true;
}

bool checkGridRow(StyleObject &object)
{
    return checkGridColumn(object);
}

bool checkGridColumnStart(StyleObject &object)
{
    return matchGridLineOnly(object);
}

bool checkGridColumns(StyleObject &object)
{
    if (object.isValueKind5() && matchKeywordText(object, L"none"sv))
        return true;
    return uncheckedUnlessMs(object);
}

bool checkGridColumnSpan(StyleObject &object)
{
    return object.isValueKind5() ? matchInteger(object) : uncheckedUnlessMs(object);
}

bool checkGridColumnAlign(StyleObject &object)
{
    return object.isValueKind5() ? matchKeywordTable(object, kMsGridAlign) : uncheckedUnlessMs(object);
}

// ---- Track sizes ----

bool matchFixedBreadth(StyleObject &object)
{
    // Neither keywords nor flexible lengths are taken here, which is what sets the fixed matchers
    // apart: "1fr" and "auto" end a run of fixed sizes.
    return matchNonNegativeLengthPercentage(object);
}

bool matchInflexibleBreadth(StyleObject &object)
{
    return matchKeywordTable(object, kContentSizes) || matchNonNegativeLengthPercentage(object);
}

bool matchTrackBreadth(StyleObject &object)
{
    // The widest of the three breadths: the keywords of matchInflexibleBreadth plus flexible
    // lengths, all under the non-negative option.
    return object.matchValueType(kContentSizes,
                                 StyleValueMask::length | StyleValueMask::percentage | StyleValueMask::flex,
                                 StyleValueOption::nonNegative);
}

bool matchTrackSize(StyleObject &object)
{
    return takeGridFunction(object, L"minmax"sv, L"grid-track-size") || matchFunctionToken(object, L"fit-content"sv) ||
           matchTrackBreadth(object);
}

bool matchFixedSize(StyleObject &object)
{
    return takeGridFunction(object, L"minmax"sv, L"grid-fixed-size") || matchFixedBreadth(object);
}

bool matchLineNames(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (!matchKeywordText(object, L"["sv))
        return false;
    // The closing bracket is tried before a name, so "[]" matches with no names. A token that is
    // no name, or a value ending before "]", leaves the loop and gives back everything from "["
    // on.
    while (!object.atEnd()) {
        if (matchKeywordText(object, L"]"sv))
            return object.accept();
        if (!matchCustomIdent(object))
            break;
    }
    return object.restorePos(saved);
}

bool matchTrackRepeat(StyleObject &object)
{
    return takeGridFunction(object, L"repeat"sv, L"grid-track-repeat");
}

bool matchFixedRepeat(StyleObject &object)
{
    // A repeat() that fits the auto form is refused even if it would fit the fixed one too. This
    // makes the leading items of matchAutoTrackList stop in front of the auto repeat instead of
    // consuming it.
    const StyleValueToken *token = peekGridFunction(object, L"repeat"sv);
    if (token == nullptr || fitsGridContext(object, *token, L"grid-auto-repeat"))
        return false;
    return takeIfValid(object, *token, L"grid-fixed-repeat");
}

bool matchAutoRepeat(StyleObject &object)
{
    // The mirror of matchFixedRepeat: only a repeat() that fits neither the general track form nor
    // the fixed one is tried as an auto repeat.
    const StyleValueToken *token = peekGridFunction(object, L"repeat"sv);
    if (token == nullptr || fitsGridContext(object, *token, L"grid-track-repeat") ||
        fitsGridContext(object, *token, L"grid-fixed-repeat"))
        return false;
    return takeIfValid(object, *token, L"grid-auto-repeat");
}

// ---- Track lists ----

bool matchTrackList(StyleObject &object)
{
    return matchNamedList(object, namedItem<trackSizeOrRepeat>);
}

bool matchExplicitTrackList(StyleObject &object)
{
    return matchNamedList(object, namedItem<matchTrackSize>);
}

bool matchAutoTrackList(StyleObject &object)
{
    // Exactly one auto repeat with fixed items on either side. In "100px [a] repeat(auto-fill,
    // 50px) 20px" the first run takes "100px", gives "[a]" back because no fixed item follows it,
    // and the separate matchLineNames call takes it before the repeat.
    const uint64_t saved = object.getPos();
    matchItems(object, namedItem<fixedSizeOrRepeat>);
    matchLineNames(object);
    if (!matchAutoRepeat(object))
        return object.restorePos(saved);
    matchItems(object, namedItem<fixedSizeOrRepeat>);
    matchLineNames(object);
    return true;
}

bool matchLineNameList(StyleObject &object)
{
    // matchItems wants a plain function pointer, which a lambda without captures converts to. Each
    // step takes one repeat() or one bracket group.
    static constexpr bool (*item)(StyleObject &) = [](StyleObject &o) {
        return takeGridFunction(o, L"repeat"sv, L"grid-subgrid-repeat") || matchLineNames(o);
    };
    return matchItems(object, item) > 0;
}

bool checkGridAutoColumns(StyleObject &object)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchTrackSize, 1, 0, nullptr);
    if (object.isPropertyId(kGridAutoColumnsId))
        list.setExpected(textRow(TextRow::cssValuesTrackSizeExpected));
    return list.run();
}

bool checkGridAutoRows(StyleObject &object)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchTrackSize, 1, 0, nullptr);
    if (object.isPropertyId(kGridAutoRowsId))
        list.setExpected(textRow(TextRow::cssValuesTrackSizeExpected));
    return list.run();
}

// ---- Templates ----

bool checkGridTemplateColumns(StyleObject &object)
{
    const uint64_t start = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"none"sv))
        return true;
    if (object.isKeyword(*token, L"subgrid"sv)) {
        // Every engine has shipped subgrid since 2023: no support note.
        matchLineNameList(object);
        // The name list is optional, so "subgrid" alone is accepted and the result of matching the
        // list is not looked at.
        return true;
    }
    if (object.isKeyword(*token, L"masonry"sv)) {
        noteCounted(object, token, CheckMessage::cssGridMasonryNote, L"css_grid_masonry_used_msgcount", 3,
                    L"grid masonry", true);
        return true;
    }
    // The token was none of the keywords, so it is handed back for the track lists.
    object.setPos(start);
    bool autoList = false;
    // An auto track list holds its repeat(): without one the quiet trial could only fail.
    if (holdsGridFunction(object, start, L"repeat"sv)) {
        StyleObjectQuietGuard quiet(object);
        autoList = matchAutoTrackList(object);
    }
    if (autoList) {
        // Found quietly: run again to say what the value's functions say.
        if (object.isReporting()) {
            // The trial has moved the cursor past the list, so the second run must start again
            // from the beginning. When nothing is being reported, the position left by the trial
            // is already the right one.
            object.setPos(start);
            matchAutoTrackList(object);
        }
        return true;
    }
    // The auto form has to be tried first: matchTrackRepeat takes any repeat() whatever its
    // arguments, so this list would swallow an auto repeat and check it in the wrong context. A
    // failed trial has put the cursor back at the start.
    return matchTrackList(object);
}

bool checkGridTemplateRows(StyleObject &object)
{
    return checkGridTemplateColumns(object);
}

bool checkGridTemplate(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    // The "rows / columns" form is tried first and counts only when both sides match. Rows without
    // a slash are not enough, and the value is then read again from here as area rows.
    const uint64_t start = object.getPos();
    if (checkGridTemplateRows(object)) {
        const uint64_t slash = object.getPos();
        if (takeSlash(object)) {
            if (checkGridTemplateColumns(object))
                return true;
            if (object.isReporting())
                object.report(CheckMessage::cssGridTemplateColumnsAfterSlash, object.tokenAt(slash));
        }
    }
    object.setPos(start);
    if (!StyleListMatcher(&object, StyleListMatcher::spaceItems, matchAreaRow, 1, 0, nullptr).run())
        return object.restorePos(start);
    const uint64_t slash = object.getPos();
    if (!takeSlash(object))
        return true;
    // After area rows the columns may hold names and track sizes but no repeat(). In "a b" 40px "c
    // d" / 1fr 2fr the two rows end at the slash and the explicit list takes the rest.
    if (matchExplicitTrackList(object))
        return true;
    if (object.isReporting())
        object.report(CheckMessage::cssGridTemplateExplicitListAfterSlash, object.tokenAt(slash));
    // Unlike the line placement checks, a bad part after the slash fails the whole value and gives
    // every token back.
    return object.restorePos(start);
}

bool checkGridTemplateAreas(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchString, 1, 0, nullptr);
    list.setExpected(L"<string> value");
    return list.run();
}

bool checkGridAutoFlow(StyleObject &object)
{
    return matchFlowKeywords(object, kRowOrColumn) != 0;
}

bool checkGrid(StyleObject &object)
{
    static const wchar_t *const kAutoFlow[] = {L"auto-flow", L""};
    const uint64_t start = object.getPos();
    const StyleValueToken *first = object.peekToken();
    if (first == nullptr)
        return false;
    // Either word commits the value to the "auto-flow / columns" form: if that fails, no other
    // form is tried. "dense" may come first but not alone, since bit 1 must be set.
    if (object.isKeyword(*first, L"auto-flow"sv) || object.isKeyword(*first, L"dense"sv)) {
        if ((matchFlowKeywords(object, kAutoFlow) & 1) != 0) {
            matchAutoTrackSizes(object);
            if (takeSlash(object) && checkGridTemplateColumns(object))
                return true;
        }
        return object.restorePos(start);
    }
    // The track sizes after "auto-flow" are optional, so the form is complete once the keyword is
    // found.
    if (checkGridTemplateRows(object) && takeSlash(object) && (matchFlowKeywords(object, kAutoFlow) & 1) != 0) {
        matchAutoTrackSizes(object);
        return true;
    }
    // The attempt above may have stopped anywhere after the rows or the slash, so the template
    // form needs the cursor back at the start.
    object.setPos(start);
    return object.acceptOrRestore(checkGridTemplate(object), start);
}

// ---- Gaps ----

bool checkColumnGap(StyleObject &object)
{
    return matchPropertyGrammarRow(object, CssPropertyId::columnGap);
}

bool checkGap(StyleObject &object)
{
    if (!checkColumnGap(object))
        return false;
    // The second gap uses the same grammar as the first and is optional: "10px" and "10px 20px"
    // both pass, and a third value is left for the caller.
    checkColumnGap(object);
    return true;
}
