// The grammars of appearance, app-region and aspect-ratio.
#include "css/values/StyleGrammarAppearance.h"
#include "core/MessageIds.h"

#include <string>

#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueNotes.h"

using namespace std::string_view_literals;

namespace {

// Checks the values of two unrelated properties. For appearance, a single token is looked up in
// five keyword tables in a fixed order, and the first table that holds it decides whether it is
// accepted, accepted with a note, or refused when standards compliance is asked for; a word in
// none of them is refused. Acceptance and notes are separate matters, so a refused keyword can
// still be noted. The notes go through one helper that stays silent unless the object is reporting
// and that limits each kind by a named counter. The aspect-ratio check uses no table and combines
// a ratio and auto in either order.
const wchar_t *const kStandard[] = {L"none", L"auto", nullptr};
// Accepted without a note, even under standards compliance. Spelling matters: progress-bar and
// meter belong here, while progressbar and meterbar are in the tables below and are treated as
// non-standard.
const wchar_t *const kCompatible[] = {
    L"searchfield",  L"textarea", L"slider-horizontal", L"checkbox",        L"radio", L"menulist", L"listbox", L"meter",
    L"progress-bar", L"button",   L"textfield",         L"menulist-button", nullptr};
// Accepted whatever the compliance setting, but with a limited-support note.
const wchar_t *const kBase[] = {L"base", L"base-select", nullptr};
// Accepted only when standards compliance is off, and noted in both cases. A word added here must
// not also be in the tables tested earlier, or it would be caught there and this treatment would
// not apply.
const wchar_t *const kRemoved[] = {L"button-arrow-down",
                                   L"button-arrow-next",
                                   L"button-arrow-previous",
                                   L"button-arrow-up",
                                   L"button-focus",
                                   L"dualbutton",
                                   L"groupbox",
                                   L"menuarrow",
                                   L"menubar",
                                   L"menucheckbox",
                                   L"menuimage",
                                   L"menuitem",
                                   L"menuitemtext",
                                   L"menupopup",
                                   L"menuradio",
                                   L"menuseparator",
                                   L"meterbar",
                                   L"meterchunk",
                                   L"progresschunk",
                                   L"progresschunk-vertical",
                                   L"radio-container",
                                   L"radio-label",
                                   L"radiomenuitem",
                                   L"resizer",
                                   L"resizerpanel",
                                   L"scrollbarbutton-down",
                                   L"scrollbarbutton-left",
                                   L"scrollbarbutton-right",
                                   L"scrollbarbutton-up",
                                   L"separator",
                                   L"spinner",
                                   L"spinner-downbutton",
                                   L"spinner-textfield",
                                   L"spinner-upbutton",
                                   L"splitter",
                                   L"statusbar",
                                   L"statusbarpanel",
                                   L"tab",
                                   L"tabpanel",
                                   L"tabpanels",
                                   L"tab-scroll-arrow-back",
                                   L"tab-scroll-arrow-forward",
                                   L"toolbar",
                                   L"toolbarbutton",
                                   L"toolbarbutton-dropdown",
                                   L"toolbargripper",
                                   L"toolbox",
                                   L"tooltip",
                                   L"treeheader",
                                   L"treeheadercell",
                                   L"treeheadersortarrow",
                                   L"treeitem",
                                   L"treeline",
                                   L"treetwisty",
                                   L"treetwistyopen",
                                   L"treeview",
                                   L"-moz-win-borderless-glass",
                                   L"-moz-win-browsertabbar-toolbox",
                                   L"-moz-win-communicationstext",
                                   L"-moz-win-communications-toolbox",
                                   L"-moz-win-exclude-glass",
                                   L"-moz-win-glass",
                                   L"-moz-win-media-toolbox",
                                   L"-moz-window-button-box",
                                   L"-moz-window-button-box-maximized",
                                   L"-moz-window-button-close",
                                   L"-moz-window-button-maximize",
                                   L"-moz-window-button-minimize",
                                   L"-moz-window-button-restore",
                                   L"-moz-window-frame-bottom",
                                   L"-moz-window-frame-left",
                                   L"-moz-window-frame-right",
                                   L"-moz-window-titlebar",
                                   L"-moz-window-titlebar-maximized",
                                   nullptr};
// Keywords of the tables above are caught there first, so this one holds only the rest.
const wchar_t *const kOtherNonStandard[] = {L"button-bevel",
                                            L"caret",
                                            L"checkbox-container",
                                            L"checkbox-label",
                                            L"checkmenuitem",
                                            L"listitem",
                                            L"menulist-text",
                                            L"menulist-textfield",
                                            L"progressbar",
                                            L"progressbar-vertical",
                                            L"range",
                                            L"range-thumb",
                                            L"scale-horizontal",
                                            L"scalethumbend",
                                            L"scalethumb-horizontal",
                                            L"scalethumbstart",
                                            L"scalethumbtick",
                                            L"scalethumb-vertical",
                                            L"scale-vertical",
                                            L"scrollbarthumb-horizontal",
                                            L"scrollbarthumb-vertical",
                                            L"scrollbartrack-horizontal",
                                            L"scrollbartrack-vertical",
                                            L"sheet",
                                            L"textfield-multiline",
                                            L"-moz-mac-unified-toolbar",
                                            L"-moz-win-mediatext",
                                            L"attachment",
                                            L"borderless-attachment",
                                            L"color-well",
                                            L"continuous-capacity-level-indicator",
                                            L"discrete-capacity-level-indicator",
                                            L"image-controls-button",
                                            L"list-button",
                                            L"rating-level-indicator",
                                            L"snapshotted-plugin-overlay",
                                            L"relevancy-level-indicator",
                                            L"-apple-pay-button",
                                            L"caps-lock-indicator",
                                            L"default-button",
                                            L"inner-spin-button",
                                            L"number-input",
                                            L"progress-bar-value",
                                            L"searchfield-decoration",
                                            L"searchfield-results-decoration",
                                            L"searchfield-results-button",
                                            L"searchfield-cancel-button",
                                            L"slider-vertical",
                                            L"sliderthumb-horizontal",
                                            L"sliderthumb-vertical",
                                            L"media-enter-fullscreen-button",
                                            L"media-exit-fullscreen-button",
                                            L"media-fullscreen-volume-slider",
                                            L"media-fullscreen-volume-slider-thumb",
                                            L"media-mute-button",
                                            L"media-play-button",
                                            L"media-overlay-play-button",
                                            L"media-return-to-realtime-button",
                                            L"media-rewind-button",
                                            L"media-seek-back-button",
                                            L"media-seek-forward-button",
                                            L"media-toggle-closed-captions-button",
                                            L"media-slider",
                                            L"media-sliderthumb",
                                            L"media-volume-slider-container",
                                            L"media-volume-slider-mute-button",
                                            L"media-volume-slider",
                                            L"media-volume-sliderthumb",
                                            L"media-controls-background",
                                            L"media-controls-dark-bar-background",
                                            L"media-controls-fullscreen-background",
                                            L"media-controls-light-bar-background",
                                            L"media-current-time-display",
                                            L"media-time-remaining-display",
                                            nullptr};

// Walks the table up to its nullptr entry, so a table passed in must end with nullptr; one that
// ended with an empty string instead would be read past its end. A quoted token matches no entry,
// so a quoted "button" falls through all five tables and is refused.
bool inTable(StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    for (; *table != nullptr; ++table)
        if (!object.isQuoted(token) && equalsTableWord(object.tokenText(token), *table))
            return true;
    return false;
}

// A counted warning with the keyword as written.
void noteKeyword(StyleObject &object, const StyleValueToken &token, CheckMessage message, const wchar_t *counter,
                 int64_t limit, const wchar_t *feature = nullptr)
{
    // The order of the two tests matters: a quiet check stops at isReporting and does not reach
    // the counter, so trial matching uses up none of the limit. Callers pass a separate counter
    // name for each kind of note, with a limit of 1 for auto and 3 for the others.
    if (!object.isReporting() || !object.countNote(counter, limit))
        return;
    // The copy gives the message a null-terminated text that lives until the report call has
    // returned.
    const std::wstring written(object.tokenText(token));
    StrStore support;
    // Only the note for auto names a feature; for the others the support text stays empty.
    if (feature != nullptr)
        appendSupportLinkFor(object, support, feature);
    // The store can hand back null when nothing was appended, so text2 falls back to an empty
    // string and the message gets a valid pointer either way.
    object.report(message, &token,
                  {.text1 = written.c_str(), .text2 = support.getString() != nullptr ? support.getString() : L""});
}

}  // namespace

bool checkAppearance(StyleObject &object)
{
    // Taken before the token is read, so that a refused keyword can be handed back to the caller
    // unconsumed.
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // An empty value fails here, before the token is dereferenced below.
    if (token == nullptr)
        return false;
    // Without validation arguments this is false, so the legacy keywords are accepted. It affects
    // only the last two tables; the first three accept their words regardless.
    const bool standards = object.getValArgs() != nullptr && object.getValArgs()->standardsCompliant();
    // Starts as accepted: the first three branches leave it alone, the two legacy branches set it
    // from the compliance setting, and the final else clears it.
    bool ok = true;
    // The tables are tried in order and only the first hit counts. none and auto are both valid
    // here, and none passes without a note.
    if (inTable(object, *token, kStandard)) {
        // The note on auto also depends on compatibilityNotes, a condition the other notes in this
        // method do not have. Whether it is given has no effect on acceptance.
        if (object.isKeyword(*token, L"auto"sv) && compatibilityNotes(object))
            noteKeyword(object, *token, CheckMessage::cssAppearanceAuto, L"css_appearance_auto_value_msgcount", 1,
                        L"appearance auto");
    } else if (inTable(object, *token, kCompatible)) {
    } else if (inTable(object, *token, kBase)) {
        addLimitedSupportValueNote(object, token, MessageId::appearanceBaseLimited, L"appearance base", nullptr, 0);
    } else if (inTable(object, *token, kRemoved)) {
        // For menubar this gives true without standards compliance and false with it. The note
        // follows in both cases, so a refused keyword is still explained while reporting.
        ok = !standards;
        noteKeyword(object, *token, CheckMessage::cssAppearanceRemoved, L"css_appearance_ff6364removed_value_msgcount",
                    3);
    } else if (inTable(object, *token, kOtherNonStandard)) {
        // Same acceptance rule as for the removed keywords, but the note is held back when the
        // object has a value kind. That test does not change the result.
        ok = !standards;
        if (!object.hasValueKind())
            noteKeyword(object, *token, CheckMessage::cssAppearanceNonStandard,
                        L"css_appearance_otherjunk_value_msgcount", 3);
    } else {
        // Reached by unknown words and by quoted strings. No note is added for them; the caller
        // just gets a failed match.
        ok = false;
    }
    // Runs after the table lookup whatever its result, so these three words can draw a second,
    // more specific note. meterbar has then already been through the removed branch, while
    // progressbar and textfield-multiline come from the other non-standard table and get this note
    // even when a value kind held back the first.
    if (object.isKeyword(*token, L"meterbar"sv))
        noteKeyword(object, *token, CheckMessage::cssAppearanceUseMeter, L"css_appearance_meterbar_value_msgcount", 3);
    else if (object.isKeyword(*token, L"progressbar"sv))
        noteKeyword(object, *token, CheckMessage::cssAppearanceUseProgressBar,
                    L"css_appearance_progressbar_value_msgcount", 3);
    else if (object.isKeyword(*token, L"textfield-multiline"sv))
        noteKeyword(object, *token, CheckMessage::cssAppearanceUseTextarea,
                    L"css_appearance_textfieldmultiline_value_msgcount", 3);
    // Exactly one token is consumed on success. In "button auto" only button is taken, and the
    // rest is left for the caller to deal with. On failure the cursor goes back to where it stood
    // on entry.
    return object.acceptOrRestore(ok, saved);
}

// Takes a ratio, auto, or both in either order, each at most once. No position is saved here: when
// neither matches, the cursor is where it was only because the matchers themselves put it back on
// failure.
bool checkAspectRatio(StyleObject &object)
{
    // Every engine that has the property took "aspect-ratio: 1" from the start: no note here.
    bool ratio = false, automatic = false;
    // Two passes are enough for the two parts. For "auto 16 / 9" the first pass fails on the ratio
    // and takes auto, and the second takes the ratio. For "16 / 9 auto" it is the other way round.
    for (int pass = 0; pass < 2; ++pass) {
        // The flags stop a part from being taken twice. In "auto auto" the second pass finds no
        // ratio, sees that auto is already taken and breaks, which leaves the second auto
        // unconsumed.
        if (!ratio && matchRatioWithoutSingleNumberNote(object))
            ratio = true;
        else if (!automatic && matchKeywordText(object, L"auto"sv))
            automatic = true;
        else
            break;
    }
    // One part is enough, so this is false only when the first pass matched nothing. It says
    // nothing about tokens left over after the parts that were taken.
    return ratio || automatic;
}
