// The cursor, direction, display, float, flow and footnote grammars.
#include "css/values/StyleGrammarDisplay.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFlexboxNote.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"
#include "css/values/StyleVendorExtension.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kDirectionId = CssPropertyId::direction;

// Each word here is also in kCss3Cursors, and checkCursor treats a match in either table alike.
// The tables of this group end in an empty string, the end mark that inTable looks for.
const wchar_t *const kCss2Cursors[] = {L"auto",      L"crosshair", L"default",  L"pointer",   L"move",      L"e-resize",
                                       L"ne-resize", L"nw-resize", L"n-resize", L"se-resize", L"sw-resize", L"s-resize",
                                       L"w-resize",  L"text",      L"wait",     L"help",      L"progress",  L""};
const wchar_t *const kCss3Cursors[] = {L"auto",
                                       L"default",
                                       L"none",
                                       L"context-menu",
                                       L"help",
                                       L"pointer",
                                       L"progress",
                                       L"wait",
                                       L"cell",
                                       L"crosshair",
                                       L"text",
                                       L"vertical-text",
                                       L"alias",
                                       L"copy",
                                       L"move",
                                       L"no-drop",
                                       L"not-allowed",
                                       L"grab",
                                       L"grabbing",
                                       L"e-resize",
                                       L"n-resize",
                                       L"ne-resize",
                                       L"nw-resize",
                                       L"s-resize",
                                       L"se-resize",
                                       L"sw-resize",
                                       L"w-resize",
                                       L"ew-resize",
                                       L"ns-resize",
                                       L"nesw-resize",
                                       L"nwse-resize",
                                       L"col-resize",
                                       L"row-resize",
                                       L"all-scroll",
                                       L"zoom-in",
                                       L"zoom-out",
                                       L""};
// These are kept apart from the standard cursors because a match here also makes checkCursor set a
// flag on the object.
const wchar_t *const kVendorCursors[] = {L"-webkit-zoom-in",  L"-webkit-zoom-out", L"-webkit-grab",
                                         L"-webkit-grabbing", L"-moz-zoom-in",     L"-moz-zoom-out",
                                         L"-moz-grab",        L"-moz-grabbing",    L""};
const wchar_t *const kDirections[] = {L"ltr", L"rtl", L""};

const wchar_t *const kDisplayOutside[] = {L"block", L"inline", L"run-in", L""};
// Both words are in kDisplayInside too. This shorter table serves the list-item form, where table,
// flex, grid, ruby and math are not allowed.
const wchar_t *const kDisplayFlow[] = {L"flow", L"flow-root", L""};
const wchar_t *const kDisplayInside[] = {L"flow", L"flow-root", L"table", L"flex", L"grid", L"ruby", L"math", L""};
const wchar_t *const kDisplayInternal[] = {L"table-row-group",
                                           L"table-header-group",
                                           L"table-footer-group",
                                           L"table-row",
                                           L"table-cell",
                                           L"table-column-group",
                                           L"table-column",
                                           L"table-caption",
                                           L"ruby-base",
                                           L"ruby-text",
                                           L"ruby-base-container",
                                           L"ruby-text-container",
                                           L""};
// A subset of kDisplayInternal, consulted only after a match there, to pick the words that get the
// ruby notes. A word added here alone would have no effect.
const wchar_t *const kDisplayRubyInternal[] = {L"ruby-base", L"ruby-text", L"ruby-base-container",
                                               L"ruby-text-container", L""};
const wchar_t *const kDisplayLegacy[] = {L"inline-block", L"inline-table", L"inline-flex", L"inline-grid", L""};
// Every word here is accepted, but only those also in kDisplayFlexbox2009 and "-ms-flexbox" can
// get a note; the others, such as "-ms-grid", pass silently.
const wchar_t *const kDisplayOldFlexbox[] = {L"-webkit-box",
                                             L"-moz-box",
                                             L"-ms-flexbox",
                                             L"-webkit-flex",
                                             L"-ms-grid",
                                             L"-ms-inline-grid",
                                             L"-ms-inline-flexbox",
                                             L"-webkit-inline-box",
                                             L"-webkit-inline-flex",
                                             L"box",
                                             L""};
// A subset of kDisplayOldFlexbox, consulted only after a match there, so a word added here must be
// in that table as well.
const wchar_t *const kDisplayFlexbox2009[] = {L"box", L"-webkit-box", L"-moz-box", L""};
const wchar_t *const kDisplayMozilla[] = {
    L"-moz-inline-box",  L"-moz-deck",         L"-moz-grid",  L"-moz-grid-group", L"-moz-grid-line",
    L"-moz-inline-grid", L"-moz-inline-stack", L"-moz-popup", L"-moz-stack",      L""};

const wchar_t *const kFloatPlain[] = {L"left", L"right", L"none", L""};
const wchar_t *const kFloatInline[] = {L"inline-start", L"inline-end", L""};

// The loop reads the first character of each entry to find the end, so the table must close with
// an empty string and never with nullptr. A quoted token matches no entry.
bool inTable(const StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    for (const wchar_t *const *entry = table; **entry != 0; ++entry)
        if (!object.isQuoted(token) && equalsTableWord(object.tokenText(token), *entry))
            return true;
    return false;
}

// An object without a reporter counts as not being in standards mode.
bool standardsMode(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->standardsCompliant();
}

// Without a reporter the result is a default-constructed set of options, so callers need no null
// test of their own.
StyleAccessibilityOptions accessibilityOf(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr ? reporter->accessibilityOptions() : StyleAccessibilityOptions{};
}

// Gives message arguments a text even when no support link or joined list was put into the store.
// The callers keep the store alive until report has returned.
const wchar_t *orEmpty(const StrStore &text)
{
    return text.getString() != nullptr ? text.getString() : L"";
}

// The next token, or the last one when none is left.
const StyleValueToken *nextOrLast(StyleObject &object)
{
    const StyleValueToken *next = object.peekToken();
    return next != nullptr ? next : object.finalToken();
}

// ---- cursor ----

// var(), env() or if(): what they stand for is known only later, so they are no image here.
bool isSubstitution(const StyleObject &object, const StyleValueToken &token)
{
    if (!object.isFunctionToken(token) || object.isQuoted(token))
        return false;
    const std::wstring_view name = functionName(object, token);
    return equalsAsciiNoCase(name, L"var") || equalsAsciiNoCase(name, L"env") || equalsAsciiNoCase(name, L"if");
}

bool matchCursorImage(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // Nothing has been taken yet, only peeked at, so this exit needs no restore.
    if (const StyleValueToken *next = object.peekToken(); next == nullptr || isSubstitution(object, *next))
        return false;
    // url() and image-set() are tried before the general image matcher because what matchImage
    // accepts here gets the compatibility note. Tried the other way round, an ordinary url cursor
    // could be noted as well.
    if (!object.matchValueType(nullptr, StyleValueMask::url, 0) && !matchFunctionToken(object, L"image-set"sv)) {
        if (!matchImage(object))
            return object.restorePos(saved);
        // The cursor already stands behind the image, so the message is placed by the saved
        // position, at the image's first token. isReporting is tested before countNote so that a
        // silent run does not use up the limit of 1.
        if (object.isReporting() && object.countNote(L"css_cursor_image_compat_msgcount", 1))
            object.report(CheckMessage::cssCursorImage, object.tokenAt(saved));
    }
    // The hotspot is two numbers, negative and fractional ones too.
    if (matchNumber(object) && !matchNumber(object)) {
        // Reached when one number matched and a second did not, as in "url(a.cur) 4, auto". The
        // message points at what follows the 4, or at the final token if the value ends there, so
        // it has to be given before the 4 is put back.
        if (object.isReporting()) {
            // The message arguments are plain character pointers, so the name is held in a local
            // string that lives until report has returned.
            const std::wstring name(object.getPropertyNameText());
            object.report(CheckMessage::cssCursorHotspotY, nextOrLast(object), {.text1 = name.c_str()}, {L"links"});
        }
        // The lone coordinate is left over, for the comma test to refuse.
        object.ungetToken();
    }
    return object.accept();
}

// ---- display ----

// A keyword of the table at the cursor, taken; its token, else null.
const StyleValueToken *takeKeyword(StyleObject &object, const wchar_t *const *table)
{
    // lastToken is read only after a match; after a miss it would be some earlier token that has
    // nothing to do with the table.
    return matchKeywordTable(object, table) ? object.lastToken() : nullptr;
}

// An outside keyword; "run-in" gets its compatibility note, whose count is given back when the
// message was not kept.
bool matchDisplayOutside(StyleObject &object)
{
    const StyleValueToken *token = takeKeyword(object, kDisplayOutside);
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"run-in"sv) && object.isReporting() &&
        object.countNote(L"css_display_run_in_value_compat_msgcount", 3)) {
        const std::wstring name(object.getPropertyNameText());
        const int32_t answer = object.report(CheckMessage::cssDisplayRunIn, token, {.text1 = name.c_str()});
        // countNote has already counted this message against the limit of 3. If the count were not
        // given back, three messages that were not kept would silence a later run-in whose message
        // could be kept.
        if ((answer & StyleReporter::notKept) != 0 && object.getValArgs() != nullptr)
            object.getValArgs()->bumpCounter(L"css_display_run_in_value_compat_msgcount", -1);
    }
    return true;
}

// The two notes are independent and have separate counters, so one keyword can get both. The
// accessibility note also needs its option to be on; the other does not.
void addRubyNotes(StyleObject &object, const StyleValueToken &token)
{
    if (object.isQuiet())
        return;
    // A style sheet of its own has no document type, which counts as HTML5 here.
    if (accessibilityOf(object).accessibility && object.countNote(L"cssdisplayrubyvalueaccess_msgcount", 3))
        object.report(CheckMessage::cssDisplayRubyMarkup, &token);
    if (object.countNote(L"css_display_ruby_stuff_msgcount", 3)) {
        const std::wstring name(object.getPropertyNameText());
        object.report(CheckMessage::cssDisplayRuby, &token, {.text1 = name.c_str()});
    }
}

// [ block | inline | run-in ]? && [ flow | flow-root ]? && list-item
bool matchDisplayListItem(StyleObject &object)
{
    // The three parts may come in any order, each at most once. For "list-item block flow" the
    // passes take list-item, then block, then flow. For "block inline list-item" the second pass
    // stops at "inline", since an outside keyword was already taken, and the match fails.
    const uint64_t saved = object.getPos();
    bool outside = false;
    bool flow = false;
    bool item = false;
    for (int pass = 0; pass < 3; ++pass) {
        if (!outside && matchDisplayOutside(object))
            outside = true;
        else if (!flow && matchKeywordTable(object, kDisplayFlow))
            flow = true;
        else if (!item && matchKeywordText(object, L"list-item"sv))
            item = true;
        else
            break;
    }
    // Only list-item is compulsory. Without it the words already read are given back, so that
    // matchDisplayPair can start again at the same place.
    return object.acceptOrRestore(item, saved);
}

// <display-outside> || <display-inside>
bool matchDisplayPair(StyleObject &object)
{
    // The start is kept for placing the message, not for a restore: if neither part matches,
    // nothing has been taken.
    const uint64_t start = object.getPos();
    bool outside = false;
    bool inside = false;
    // Two passes allow either order: "flex inline" takes flex first and inline second. A part
    // already found is not tried again, so "block block" ends the loop on the second word, which
    // stays unread while the result is true.
    for (int pass = 0; pass < 2; ++pass) {
        if (!outside && matchDisplayOutside(object)) {
            outside = true;
        } else if (const StyleValueToken *token = inside ? nullptr : takeKeyword(object, kDisplayInside)) {
            inside = true;
            if (object.isKeyword(*token, L"ruby"sv))
                addRubyNotes(object, *token);
            else if (object.isKeyword(*token, L"flex"sv))
                addFlexboxNote(object, token);
        } else {
            break;
        }
    }
    // Only a value with both parts gets this note, so "inline flex" can and "flex" alone cannot.
    // countNote comes last in the condition, so the count is used only when the other tests have
    // passed.
    if (outside && inside && object.isReporting() && compatibilityNotes(object) &&
        object.countNote(L"css_display_multikeyword_values_compat_msgcount", 3)) {
        const std::wstring name(object.getPropertyNameText());
        StrStore support;
        appendSupportLinkFor(object, support, L"display multi");
        object.report(CheckMessage::cssDisplayMultiKeyword, object.tokenAt(start),
                      {.text1 = name.c_str(), .text2 = orEmpty(support)});
    }
    return outside || inside;
}

// A note of the old keywords: every time under its first row in standards-compliant mode,
// otherwise counted under its second.
void giveOldKeywordNote(StyleObject &object, const StyleValueToken &token, CheckMessage standardsRow,
                        CheckMessage countedRow, const wchar_t *counter, int64_t limit, const wchar_t *joined)
{
    // Leaving before countNote keeps a quiet run from spending the limit that a later, reporting
    // run needs.
    if (object.isQuiet())
        return;
    // args holds bare pointers into these two strings, so they must outlive both report calls. The
    // joined text may be null; the flexbox callers pass nullptr.
    const std::wstring written(object.tokenText(token));
    const std::wstring name(object.getPropertyNameText());
    const CheckArgs args = {.text1 = written.c_str(), .text2 = name.c_str(), .text3 = joined};
    if (standardsMode(object))
        object.report(standardsRow, &token, args);
    else if (object.countNote(counter, limit))
        object.report(countedRow, &token, args, {L"shown"});
}

// Tries four tables, none of which shares a word with another, so their order does not change
// which values match. The notes never affect the result: a word found in a table gives true
// whether or not a message follows.
bool matchDisplayKeyword(StyleObject &object)
{
    if (const StyleValueToken *token = takeKeyword(object, kDisplayInternal)) {
        if (inTable(object, *token, kDisplayRubyInternal))
            addRubyNotes(object, *token);
        return true;
    }
    if (const StyleValueToken *token = takeKeyword(object, kDisplayLegacy)) {
        if (object.isKeyword(*token, L"inline-flex"sv))
            addFlexboxNote(object, token);
        return true;
    }
    if (const StyleValueToken *token = takeKeyword(object, kDisplayMozilla)) {
        // The store stays empty unless reference links are wanted, and orEmpty then turns it into
        // an empty text for the message.
        StrStore joined;
        if (referenceLinks(object))
            StringArrayStore(kDisplayMozilla).join(joined, 4);
        giveOldKeywordNote(object, *token, CheckMessage::cssDisplayMozillaStd, CheckMessage::cssDisplayMozilla,
                           L"css_display_dep_moz_stuff_value_used_msgcount", 3, orEmpty(joined));
        return true;
    }
    if (const StyleValueToken *token = takeKeyword(object, kDisplayOldFlexbox)) {
        // Outside standards mode, "-webkit-box" gets no old-flexbox note when the object serves
        // line clamping. In standards mode this is false, so the word is reported as usual.
        // "-moz-box" and "box" have no such exception.
        const bool clampForm =
            !standardsMode(object) && servesLineClamp(object) &&
            (object.isKeyword(*token, L"-webkit-box"sv) || object.isKeyword(*token, L"-webkit-inline-box"sv));
        if (inTable(object, *token, kDisplayFlexbox2009) && !clampForm)
            giveOldKeywordNote(object, *token, CheckMessage::cssDisplayFlexbox2009Std,
                               CheckMessage::cssDisplayFlexbox2009, L"css_display_old_flexbox_value_used_msgcount", 1,
                               nullptr);
        else if (object.isKeyword(*token, L"-ms-flexbox"sv))
            giveOldKeywordNote(object, *token, CheckMessage::cssDisplayFlexbox2012Std,
                               CheckMessage::cssDisplayFlexbox2012, L"css_display_old_msflexbox_value_used_msgcount", 1,
                               nullptr);
        return true;
    }
    return false;
}

// Outside standards mode a keyword of a known vendor prefix gets the vendor note alone (its
// values are not checked), as every other property's does.
bool vendorKeywordNext(StyleObject &object)
{
    // Having no reporter does not end the test: only a reporter in standards mode does. The token
    // is peeked at and not taken, because checkCursor asks this merely to decide whether its
    // message is due.
    const StyleReporter *reporter = object.getValArgs();
    if (reporter != nullptr && reporter->standardsCompliant())
        return false;
    const StyleValueToken *next = object.peekToken();
    return next != nullptr && next->kind == StyleTokenKind::ident && !object.isQuoted(*next) &&
           knownVendorPrefixKind(object.tokenText(*next)) != 0;
}

}  // namespace

// Takes any number of images, each followed by a comma, and then one compulsory keyword.
// "url(a.cur) 4 4, pointer" takes the image with its hotspot and the comma, finds no image at
// "pointer", leaves the loop and matches the keyword. An empty value fails without a message.
bool checkCursor(StyleObject &object)
{
    const uint64_t start = object.getPos();
    const StyleValueToken *first = object.peekToken();
    if (first == nullptr)
        return false;
    uint64_t images = 0;
    while (true) {
        const uint64_t before = object.getPos();
        if (!matchCursorImage(object)) {
            object.restorePos(before);
            break;
        }
        ++images;
        // An image must be followed by a comma, so "url(a.cur)" alone is refused here, and so is a
        // lone hotspot number that matchCursorImage put back. The whole value is given up, not
        // just the last image.
        if (!object.acceptComma()) {
            object.report(CheckMessage::cssCursorHotspotOrComma, first);
            return object.restorePos(start);
        }
    }
    if (matchKeywordTable(object, kCss2Cursors) || matchKeywordTable(object, kCss3Cursors))
        return true;
    // A vendor keyword after images is as proprietary as one standing alone.
    if (matchKeywordTable(object, kVendorCursors)) {
        setFlag0x1000(object);
        return true;
    }
    // Accepted like the standard keywords, but with a note. It has to be tested before the message
    // below, which would otherwise report it as an unexpected word.
    if (matchKeywordText(object, L"hand"sv)) {
        if (object.isReporting() && object.countNote(L"msie_gencursorused_msgcount", 1))
            object.report(CheckMessage::cssCursorHand, object.lastToken());
        return true;
    }
    // The message is withheld when var() is in use or a vendor keyword comes next, but the result
    // is still false in both cases.
    if (object.isReporting() && !object.usesVarFunction() && !vendorKeywordNext(object))
        object.report(CheckMessage::cssCursorKeywordExpected, nextOrLast(object), {}, {L"links"});
    // Images may already have been taken, so the cursor goes back to the start of the value and
    // not to where the keyword was looked for.
    return object.restorePos(start);
}

bool checkDirection(StyleObject &object)
{
    if (!matchKeywordTable(object, kDirections))
        return false;
    // The property id is compared so that another property using this grammar does not get a note
    // meant for direction itself.
    if (object.isReporting() && object.isPropertyId(kDirectionId) &&
        object.countNote(L"css_direction_property_warn_msgcount", 1)) {
        // The note is about the property and not its value, so it is placed by the object's
        // location instead of a token; an invalid location is passed as null.
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssDirectionProperty, where.isValid() ? &where : nullptr);
    }
    return true;
}

// The list-item form must come before the pair: for "block list-item" matchDisplayPair would take
// "block", return true and leave "list-item" unread.
bool checkDisplay(StyleObject &object)
{
    // The list-item form is probed first, so that a run-in it does not keep is noted only once.
    bool listItem = false;
    {
        // The block ends the life of the quiet guard, so the second run below can report. The
        // cursor is restored even after a successful probe because that run has to read the same
        // tokens again. For "run-in flow" the probe fails silently, and only matchDisplayPair
        // gives the run-in note.
        const uint64_t saved = object.getPos();
        const StyleObjectQuietGuard quiet(object);
        listItem = matchDisplayListItem(object);
        object.restorePos(saved);
    }
    if (listItem)
        return matchDisplayListItem(object);
    if (matchDisplayPair(object))
        return true;
    if (matchKeywordText(object, L"none"sv))
        return true;
    // "contents" is valid whatever the options are; the accessibility setting decides only whether
    // a note goes with it.
    if (matchKeywordText(object, L"contents"sv)) {
        if (object.isReporting() && accessibilityOf(object).accessibility &&
            object.countNote(L"css_display_box_contents_access_msgcount", 1))
            object.report(CheckMessage::cssDisplayContents, object.lastToken());
        return true;
    }
    return matchDisplayKeyword(object);
}

// The three groups differ in their notes, not in their result: the plain keywords and "footnote"
// pass silently, while the inline ones may get a compatibility note.
bool checkFloat(StyleObject &object)
{
    if (matchKeywordTable(object, kFloatPlain))
        return true;
    if (matchKeywordTable(object, kFloatInline)) {
        // The count is touched only after the support test has agreed, so a note that is not
        // wanted does not use up the limit of 1.
        if (object.isReporting() && supportNoteGiven(CheckMessage::cssFloatInlineValues, compatibilityNotes(object)) &&
            object.countNote(L"css_float_inline_values_compat_msgcount", 1)) {
            const std::wstring name(object.getPropertyNameText());
            StrStore support;
            appendSupportLinkFor(object, support, L"float inline-");
            object.report(CheckMessage::cssFloatInlineValues, object.lastToken(),
                          {.text1 = name.c_str(), .text2 = orEmpty(support)});
        }
        return true;
    }
    return matchKeywordText(object, L"footnote"sv);
}

// At least one identifier is needed and the maximum of 0 sets no upper limit. The names are not
// compared with a keyword table, so "a, b" passes as any two identifiers do.
bool checkFlowList(StyleObject &object)
{
    return matchCommaList(object, matchIdent, 1, 0, nullptr, 0);
}
