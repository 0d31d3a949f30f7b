// outline, overflow, overflow-wrap, overlay and overscroll-behavior with their longhands: the
// keyword sets, the resolution of "auto" in the outline shorthand, and the notes these give.
#include "css/values/StyleGrammarOutline.h"
#include "core/MessageIds.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"
#include "vocab/SupportNotes.h"

using namespace std::string_view_literals;

namespace {

// Compared with the declaration's own property id, to choose the support page of the clip note and
// to limit the note on declarations of kind 5 to the two axis properties.
constexpr uint32_t kOverflowId = 511;
constexpr uint32_t kOverflowXId = 518;
constexpr uint32_t kOverflowYId = 519;
constexpr int32_t kOutlineInvertId = MessageId::outlineInvert;

const wchar_t *const kOutlineStyles[] = {L"auto",   L"none",  L"dotted", L"dashed", L"solid", L"double",
                                         L"groove", L"ridge", L"inset",  L"outset", nullptr};
// "overlay" is kept by every engine as another name for "auto".
const wchar_t *const kOverflowValues[] = {L"visible", L"hidden", L"clip", L"scroll", L"auto", L"overlay", nullptr};
// Used instead of kOverflowValues where isValueKind5 holds; "clip" and "overlay" are not in it, so
// they fail there.
const wchar_t *const kMsOverflowValues[] = {L"visible", L"hidden", L"scroll", L"auto", nullptr};
const wchar_t *const kMozScrollbars[] = {L"-moz-scrollbars-horizontal", L"-moz-scrollbars-vertical", nullptr};
const wchar_t *const kOverflowWrapValues[] = {L"normal", L"break-word", L"anywhere", nullptr};
const wchar_t *const kOverscrollValues[] = {L"contain", L"none", L"auto", nullptr};
const wchar_t *const kAutoOrNone[] = {L"auto", L"none", nullptr};

// The pages these notes point to, by role; the hosts are settings of the build.
std::wstring overflowClipSupportPage(std::wstring_view property)
{
    return std::wstring(browserSupportBaseAddress()) + L"/mdn-css_properties_" + std::wstring(property) + L"_clip";
}
std::wstring overlayReferencePage()
{
    return std::wstring(webReferenceBaseAddress()) + L"/en-US/docs/Web/CSS/overlay";
}

// Turns a missing text into an empty one for the message. The pointer comes from the store, which
// therefore has to outlive the report call.
const wchar_t *orEmpty(const StrStore &text)
{
    return text.getString() != nullptr ? text.getString() : L"";
}

bool accessibilityChecking(const StyleObject &object)
{
    // Without a reporter there are no options to ask, and the check counts as switched off.
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->accessibilityOptions().accessibility;
}

bool standardsMode(const StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    return reporter != nullptr && reporter->standardsCompliant();
}

// A counted note: while reporting and within the document's limit.
bool noteDue(StyleObject &object, const wchar_t *counter, int64_t limit)
{
    // The order matters: countNote is not reached in a pass that does not report, so such a pass
    // asks for none of the limited notes.
    return object.isReporting() && object.countNote(counter, limit);
}

// Returns the address of the argument itself, so the caller has to keep the location in a variable
// for as long as the pointer is in use.
const LocStore *orNone(const LocStore &where)
{
    return where.isValid() ? &where : nullptr;
}

void noteOverflowClip(StyleObject &object, const StyleValueToken &token)
{
    // The compatibility option is tested before the counter, so a document without these notes
    // does not ask for any of the 3.
    if (!compatibilityNotes(object) || !noteDue(object, L"cssoverflowxy_clipvalue_used_msgcount", 3))
        return;
    // Falls back to the place of the whole value when the token has no location of its own.
    const LocStore where = tokenHasLocation(object, token) ? object.tokenLocation(token) : object.getValueLocation();
    // overflow, overflow-x and overflow-y have a support page of their clip value.
    const wchar_t *page = object.isPropertyId(kOverflowId)    ? L"overflow"
                          : object.isPropertyId(kOverflowXId) ? L"overflow-x"
                          : object.isPropertyId(kOverflowYId) ? L"overflow-y"
                                                              : nullptr;
    if (page != nullptr) {
        // With reference links turned off the address is empty, but the note itself is still
        // given. The string is a local variable because the message takes a pointer into it.
        const std::wstring address = referenceLinks(object) ? overflowClipSupportPage(page) : std::wstring();
        object.reportAt(CheckMessage::cssOverflowClipValue, orNone(where), {.text1 = address.c_str()}, {L"links-page"});
        return;
    }
    // Reached for any property other than the three above; the link then comes from the general
    // support text and not from a page per property.
    StrStore support;
    appendSupportLinkFor(object, support, L"overflow clip value");
    object.reportAt(CheckMessage::cssOverflowClipValue, orNone(where), {.text1 = orEmpty(support)}, {L"links-note"});
}

// <line-width>; a zero removes the outline where accessibility is checked (noted: said so).
bool matchOutlineWidth(StyleObject &object, bool &noted)
{
    if (!matchLineWidth(object))
        return false;
    const StyleValueToken *token = object.lastToken();
    // All three conditions are needed for the note: a matched token, accessibility checking, and a
    // zero value.
    if (token != nullptr && accessibilityChecking(object) && tokenString(object, *token).isZero(0x50)) {
        addOutlineRemovalNote(object, *token);
        noted = true;
    }
    return true;
}

bool matchOverscrollValue(StyleObject &object)
{
    return matchKeywordTable(object, kOverscrollValues);
}

}  // namespace

// ---- Outline ----

bool checkOutline(StyleObject &object)
{
    object.getTokens();
    // Kept for two uses: going back when nothing matches, and finding the first token of the value
    // for the removal note at the end.
    const uint64_t saved = object.getPos();
    int autos = 0;
    bool color = false;
    bool style = false;
    bool width = false;
    bool widthNoted = false;
    for (int part = 0; part < 3; ++part) {
        // "auto" is valid both as colour and as style, so it is only counted while neither is
        // known. If checkOutlineColor saw it first, "auto red" would use up the colour on "auto"
        // and leave "red" unmatched. Once a colour or a style is known, the check is skipped and
        // "auto" goes to the matcher of the part still open.
        if (!color && !style && matchKeywordText(object, L"auto"sv))
            ++autos;
        else if (!color && checkOutlineColor(object))
            color = true;
        else if (!style && checkOutlineStyle(object))
            style = true;
        else if (!width && matchOutlineWidth(object, widthNoted))
            width = true;
        else
            break;
    }
    // An "auto" beside a colour is the style, then one beside a style is the colour.
    if (autos > 0 && color && !style) {
        // For "auto red" the count drops from 1 to 0 and the style is set, so no removal note
        // follows. For "auto 1px" neither rule applies; the count stays at 1, and that too holds
        // back the note.
        --autos;
        style = true;
    }
    if (autos > 0 && style && !color) {
        --autos;
        color = true;
    }
    // A value made of "auto" alone leaves all three flags false, so the count has to be asked as
    // well before the match is given up.
    const bool something = color || style || width;
    if (!something && autos == 0)
        return object.restorePos(saved);
    // The shorthand without a style sets it to none: the outline is gone (said once, where a
    // zero width has not said it already).
    if (!style && autos == 0 && !widthNoted)
        addOutlineRemovalNote(object, *object.tokenAt(saved));
    return object.accept();
}

// "auto" and "invert" are handled here because matchColor is used for the remaining values. Each
// path that does not accept the first token puts it back before going on.
bool checkOutlineColor(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"auto"sv))
        return object.accept();
    if (object.isKeyword(*token, L"invert"sv)) {
        // In standards mode "invert" is refused without a note from here, and the token is put
        // back for the caller. Otherwise it is accepted with a limited-support note.
        if (standardsMode(object)) {
            object.ungetToken();
            return false;
        }
        addLimitedSupportValueNote(object, token, kOutlineInvertId, nullptr, nullptr, 0);
        return object.accept();
    }
    // matchColor reads from the current position, so it needs the token back.
    object.ungetToken();
    return matchColor(object);
}

bool checkOutlineStyle(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // The note comes before the match; the keyword itself is then taken through kOutlineStyles
    // like the other styles.
    if (object.isKeyword(*token, L"none"sv))
        addOutlineRemovalNote(object, *token);
    // Everything but "auto" is read again by the table. "auto" stays on this path, because it may
    // need a compatibility note.
    if (!object.isKeyword(*token, L"auto"sv)) {
        object.restorePos(saved);
        return matchKeywordTable(object, kOutlineStyles);
    }
    if (compatibilityNotes(object) && noteDue(object, L"css_outlinestyle_auto_value_msgcount", 1)) {
        StrStore support;
        appendSupportLinkFor(object, support, L"outline-style auto");
        // Copies of the two texts, held until report has returned, because the message takes
        // pointers.
        const std::wstring property(object.getPropertyNameText());
        const std::wstring keyword(object.tokenText(*token));
        object.report(CheckMessage::cssOutlineStyleAuto, token,
                      {.text1 = property.c_str(), .text2 = keyword.c_str(), .text3 = orEmpty(support)});
    }
    return object.accept();
}

bool checkOutlineWidth(StyleObject &object)
{
    // The flag has no use for the longhand: it exists so that checkOutline does not give the
    // removal note twice.
    bool noted = false;
    return matchOutlineWidth(object, noted);
}

// ---- Overflow ----

bool checkOverflow(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    const std::wstring_view text = object.tokenText(*token);
    // The prefix is compared without regard to case and on unquoted tokens only. Each path inside
    // this branch returns, so a -moz- value is not followed by a second one here.
    if (!object.isQuoted(*token) && text.size() >= 5 && equalsAsciiNoCase(text.substr(0, 5), L"-moz-")) {
        if (object.isKeyword(*token, L"-moz-scrollbars-none"sv)) {
            if (noteDue(object, L"cssoverflowvaluemozscrollbarsnone_msgcount", 3)) {
                const std::wstring keyword(text);
                object.report(CheckMessage::cssOverflowMozScrollbarsNone, token, {.text1 = keyword.c_str()});
            }
            return object.accept();
        }
        // The token is put back so that the table can match it; the pointer to it is still used
        // below as the place of the message.
        object.ungetToken();
        if (matchKeywordTable(object, kMozScrollbars)) {
            // Set whenever one of the two words matches, whether or not a note is due.
            object.setFlagsB(StyleFlagB::overflowMarker2);
            if (noteDue(object, L"cssoverflowvaluemozhorzvert_msgcount", 3))
                object.report(CheckMessage::cssOverflowMozScrollbars, token);
            return true;
        }
        // Other words with this prefix end up here and are refused, since neither overflow table
        // holds such a word.
        return checkOverflowBlock(object);
    }
    object.ungetToken();
    if (!checkOverflowBlock(object))
        return false;
    // A second value is the one for the vertical axis; anything else is left to be reported.
    if (!object.atEnd())
        checkOverflowBlock(object);
    return true;
}

// Matches one keyword for one axis; checkOverflow calls it up to twice. The token is read and
// given back at once, so that the table does the matching while the pointer still serves for the
// keyword tests afterwards.
bool checkOverflowBlock(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    object.restorePos(saved);
    // This branch returns before the clip note and the AMP markers. Its own note is limited to the
    // two axis properties and comes before the match, so it does not depend on the keyword being
    // valid.
    if (object.isValueKind5()) {
        if (object.isPropertyIdEither(kOverflowXId, kOverflowYId) &&
            noteDue(object, L"cssmsoverflowxyused_msgcount", 3)) {
            const LocStore where = object.getLocation();
            // Both messages share one counter, so together they are limited to 3.
            object.reportAt(standardsMode(object) ? CheckMessage::cssMsOverflowXYStandards
                                                  : CheckMessage::cssMsOverflowXY,
                            orNone(where));
        }
        return matchKeywordTable(object, kMsOverflowValues);
    }
    if (!matchKeywordTable(object, kOverflowValues))
        return false;
    if (object.isKeyword(*token, L"clip"sv))
        noteOverflowClip(object, *token);
    const StyleReporter *reporter = object.getValArgs();
    // In an AMP document "auto" and "scroll" leave different markers on the object. That does not
    // depend on reporting, and other keywords leave none.
    if (reporter != nullptr && reporter->ampDocument()) {
        if (object.isKeyword(*token, L"auto"sv))
            object.setFlagsB(StyleFlagB::overflowMarker1);
        else if (object.isKeyword(*token, L"scroll"sv))
            object.setFlagsB(StyleFlagB::overflowMarker2);
    }
    return true;
}

bool checkOverflowClipMargin(StyleObject &object)
{
    return matchOneOrBoth(object, matchVisualBoxKeyword, matchNonNegativeLength);
}

bool checkOverflowWrap(StyleObject &object)
{
    if (!matchKeywordTable(object, kOverflowWrapValues))
        return false;
    // The match above has just taken a token, which is why the pointer is used without a test.
    const StyleValueToken *token = object.lastToken();
    if (object.isKeyword(*token, L"anywhere"sv) && compatibilityNotes(object) &&
        noteDue(object, L"css_overflow_wrap_anywhere_msgcount", 1)) {
        StrStore support;
        appendSupportLinkFor(object, support, L"wrap anywhere");
        object.report(CheckMessage::cssOverflowWrapAnywhere, token, {.text1 = orEmpty(support)});
    }
    return true;
}

// ---- Overlay and overscroll ----

bool checkOverlay(StyleObject &object)
{
    // Said of any overlay declaration, whatever its value.
    if (noteDue(object, L"css_overlay_prop_used_msgcount", 3)) {
        // An empty page leaves the note without an address when reference links are off.
        const std::wstring page = referenceLinks(object) ? overlayReferencePage() : std::wstring();
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssOverlayAuthorStyle, orNone(where), {.text1 = page.c_str()});
    }
    return matchKeywordTable(object, kAutoOrNone);
}

bool checkOverscrollBehavior(StyleObject &object)
{
    // One or two keywords, as in "contain none"; the block variant below takes exactly one through
    // the same matcher.
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, matchOverscrollValue, 1, 2, nullptr);
    list.setExpected(textRow(TextRow::cssValuesOverscrollBehaviorExpected));
    return list.run();
}

bool checkOverscrollBehaviorBlock(StyleObject &object)
{
    return matchOverscrollValue(object);
}
