// white-space, white-space-collapse, word-break, word-spacing, the wrap-* properties,
// writing-mode, x and y, zoom and the voice-* properties.
#include "css/values/StyleGrammarWriting.h"
#include "core/MessageIds.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/syntax/StyleNumberText.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarTextNotes.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// Words that can be the whole value. "nowrap" and "break-spaces" are also in the two tables below;
// checkWhiteSpace tries this table first, so either of them alone is settled here.
const wchar_t *const kWhiteSpaces[] = {L"normal",   L"pre",          L"nowrap", L"pre-wrap",
                                       L"pre-line", L"break-spaces", nullptr};
const wchar_t *const kWhiteSpaceCollapses[] = {L"collapse",        L"discard",      L"preserve", L"preserve-breaks",
                                               L"preserve-spaces", L"break-spaces", nullptr};
const wchar_t *const kTextWrapModes[] = {L"wrap", L"nowrap", nullptr};
const wchar_t *const kProprietaryPreWrap[] = {L"-hp-pre-wrap", L"-moz-pre-wrap", L"-o-pre-wrap", L"-pre-wrap", nullptr};
const wchar_t *const kWordBreaks[] = {L"normal", L"keep-all", L"break-all", nullptr};
const wchar_t *const kWritingModes[] = {L"horizontal-tb", L"vertical-rl", L"vertical-lr", L"lr-tb", L"rl-tb",
                                        L"tb-rl",         L"bt-rl",       L"tb-lr",       L"bt-lr", L"lr-bt",
                                        L"rl-bt",         L"lr",          L"rl",          L"tb",    L"sideways-rl",
                                        L"sideways-lr",   nullptr};
// The narrower set used for value kind 5: it has neither horizontal-tb nor the vertical and
// sideways words.
const wchar_t *const kWritingModesMs[] = {L"lr-tb", L"rl-tb", L"tb-rl", L"bt-rl", L"tb-lr", L"bt-lr",
                                          L"lr-bt", L"rl-bt", L"lr",    L"rl",    L"tb",    nullptr};
// This table and the next two only choose a note. Their words are all in kWritingModes too, so a
// value that gets a note is still accepted afterwards.
const wchar_t *const kHorizontalLegacyModes[] = {L"lr", L"lr-tb", L"rl", L"rl-tb", nullptr};
const wchar_t *const kVerticalLegacyModes[] = {L"tb", L"tb-rl", nullptr};
const wchar_t *const kSidewaysModes[] = {L"sideways-lr", L"sideways-rl", nullptr};
const wchar_t *const kBalanceKeywords[] = {L"left", L"center", L"right", L"leftwards", L"rightwards", L""};
const wchar_t *const kPitchKeywords[] = {L"x-low", L"low", L"medium", L"high", L"x-high", L""};
const wchar_t *const kVolumeKeywords[] = {L"silent", L"x-soft", L"soft", L"medium", L"loud", L"x-loud", L""};

// The walk stops only at a null entry, so the table must end in nullptr. The balance, pitch and
// volume tables above do not and must not be passed here. A quoted token never matches.
bool isAmong(const StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    for (const wchar_t *const *entry = table; *entry != nullptr; ++entry)
        if (!object.isQuoted(token) && equalsTableWord(object.tokenText(token), *entry))
            return true;
    return false;
}

// A note on an obsolete or little-supported writing mode, at the token.
void giveWritingModeNote(StyleObject &object, const StyleValueToken &token, CheckMessage message,
                         const wchar_t *counter, int64_t limit, const wchar_t *second)
{
    // The counter is asked before anything is built, so a note past its limit costs only this
    // call.
    if (!object.countNote(counter, limit))
        return;
    const std::wstring name(object.getPropertyNameText());
    object.report(message, &token, {.text1 = name.c_str(), .text2 = second});
}

void giveWordSpacingNote(StyleObject &object, const StyleValueToken &token)
{
    const wchar_t *counter = L"css_word_spacing_access_msgcount";
    const StyleAccessibilityOptions options = textAccessibilityOptions(object);
    // The counter is asked last, so a quiet trial or a run without accessibility checks does not
    // use up the document's single note.
    if (object.isQuiet() || !options.accessibility || !object.countNote(counter, 1))
        return;
    // The token text is a view without a closing null, so it is copied for the message, which
    // takes a C string.
    const std::wstring written(object.tokenText(token));
    const bool links = referenceLinks(object);
    const CheckArgs args = {.text1 = written.c_str(), .text2 = accessibilitylinks::productVisualPresentation};
    int32_t answer = 0;
    // The option picks between two messages. Without reference links either one is given in its
    // plain form. Every path stores the answer, which the counter correction below needs.
    if (options.wcag2Option512)
        answer = links ? object.report(CheckMessage::cssWordSpacingAAA, &token, args, {L"links-visit"})
                       : object.report(CheckMessage::cssWordSpacingAAA, &token, args, {L"plain"});
    else
        answer = links ? object.report(CheckMessage::cssWordSpacing, &token, args)
                       : object.report(CheckMessage::cssWordSpacing, &token, args, {L"plain"});
    // A note the store did not keep does not use up the document's one.
    if ((answer & StyleReporter::notKept) != 0)
        if (StyleReporter *reporter = object.getValArgs())
            reporter->bumpCounter(counter, -1);
}

// <'white-space-collapse'> || <'text-wrap-mode'>, to the end of the value.
bool matchCollapseAndWrapMode(StyleObject &object)
{
    // Each round takes one keyword from a table not yet used, so "preserve nowrap" and "nowrap
    // preserve" both match, while two words from one table fail. A failure does not put the cursor
    // back; the caller has to do that.
    bool collapse = false;
    bool wrap = false;
    while (!object.atEnd()) {
        if (!collapse && matchKeywordTable(object, kWhiteSpaceCollapses))
            collapse = true;
        else if (!wrap && matchKeywordTable(object, kTextWrapModes))
            wrap = true;
        else
            return false;
    }
    // The loop leaves this way only at the end of the value, so false here means that there was
    // nothing to read.
    return collapse || wrap;
}

}  // namespace

// The tries go from strict to loose, with the cursor put back between them. "pre" is settled by
// the first. "nowrap collapse" matches the first table but does not end there, so it is read again
// as a wrap mode and a collapse value. "pre foo" fails both, after which "pre" alone is taken and
// "foo" is left for the caller.
bool checkWhiteSpace(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (matchKeywordTable(object, kWhiteSpaces) && object.atEnd())
        return true;
    object.restorePos(saved);
    if (matchCollapseAndWrapMode(object))
        return true;
    // Needed because the pair matcher may have taken a word before it failed.
    object.restorePos(saved);
    // A single keyword before more text is taken, so that the rest is what gets reported.
    if (matchKeywordTable(object, kWhiteSpaces))
        return true;
    if (!matchKeywordTable(object, kProprietaryPreWrap))
        return false;
    // Set only for the prefixed spellings, which the tables above do not hold.
    setFlag0x1000(object);
    return true;
}

// One token is taken at once, because three keywords need a note and are not in the plain table.
// Any other token is given back before the table is tried, so that the table reads it from the
// start.
bool checkWordBreak(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // In standards mode this branch is passed over, and the word then fails at the table, which
    // does not list it.
    if (!textStandardsMode(object) && object.isKeyword(*token, L"auto-phrase"sv)) {
        addExperimentalValueNote(object, token, MessageId::wordBreakAutoPhraseExperimental, L"auto-phrase", 0);
        return true;
    }
    if (object.isKeyword(*token, L"break-word"sv)) {
        // Given during quiet trials too: the counter keeps it to one.
        StyleReporter *reporter = object.getValArgs();
        if (reporter != nullptr && object.countNote(L"css_word_break_break_word_value_dep_msgcount", 1)) {
            const CheckArgs args = {.text1 = textlinks::wordBreak};
            // While reporting, the note goes through the object. In a quiet trial it goes straight
            // to the reporter, with the token's location worked out here, and only while the
            // reporter's value depth is not exhausted.
            if (object.isReporting()) {
                object.report(CheckMessage::cssWordBreakBreakWord, token, args);
            } else if (!reporter->valueDepth().isExhausted()) {
                const LocStore where = object.tokenLocation(*token);
                reporter->report(CheckMessage::cssWordBreakBreakWord, args, {}, where.isValid() ? &where : nullptr);
            }
        }
        return true;
    }
    if (object.isKeyword(*token, L"manual"sv)) {
        addLimitedSupportValueNote(object, token, MessageId::wordBreakManualLimited, L"word-break manual", nullptr, 0);
        return true;
    }
    // The token has to go back first, or the table would be tried on the one after it.
    object.ungetToken();
    return matchKeywordTable(object, kWordBreaks);
}

bool checkWordSpacing(StyleObject &object)
{
    if (matchKeywordText(object, L"normal"sv))
        return true;
    // This records which type matched, because the browser note below is for percentages only.
    // Lengths skip it, but both go on to the accessibility note; "normal" has already returned and
    // gets neither.
    bool percentage = false;
    if (!matchLength(object)) {
        if (!matchPercentage(object))
            return false;
        percentage = true;
    }
    // The value was taken just above, so this is the length or percentage itself, and both notes
    // point at it.
    const StyleValueToken *token = object.lastToken();
    if (token == nullptr)
        return true;
    // Every engine takes a percentage now: the note is for older browsers.
    if (percentage && compatibilityNotes(object))
        giveTextValueNoteEvenQuiet(object, token,
                                   {CheckMessage::cssWordSpacingPercentage,
                                    L"css_wordspacing_percantage_value_compat_msgcount", 3, L"word-spacing percent"});
    giveWordSpacingNote(object, *token);
    return true;
}

bool checkWrapMargin(StyleObject &object)
{
    // Only value kind 5 has its value checked, as a single length. Every other kind takes the
    // whole value unread.
    if (object.isValueKind5())
        return matchLength(object);
    // Not checked: taken as if it held var(), so that nothing is reported.
    setVarUsed(object);
    return skipValue(object);
}

// Value kind 5 has its own table and gets no notes. For the rest, the notes come from a look at
// the next token without taking it, so the match at the end still starts at that token and the
// notes have no influence on its result.
bool checkWritingMode(StyleObject &object)
{
    if (object.isValueKind5())
        return matchKeywordTable(object, kWritingModesMs);
    const StyleValueToken *next = object.peekToken();
    // Reporting is required here, so a quiet trial neither gives these notes nor uses up their
    // counters.
    if (next != nullptr && object.isReporting()) {
        if (isAmong(object, *next, kHorizontalLegacyModes))
            giveWritingModeNote(object, *next, CheckMessage::cssWritingModeHorizontalLegacy,
                                L"csswritingmode_lr_lrtb_rl_obsvalue_msgcount", 1, textlinks::svgWritingModes);
        else if (isAmong(object, *next, kVerticalLegacyModes))
            giveWritingModeNote(object, *next, CheckMessage::cssWritingModeVerticalLegacy,
                                L"csswritingmode_tb_tbrl_obsvalue_msgcount", 1, textlinks::svgWritingModes);
        else if (object.isKeyword(*next, L"tb-lr"sv)) {
            // This message has no counter, so it is given for each such value, unlike its
            // neighbours.
            const std::wstring name(object.getPropertyNameText());
            object.report(CheckMessage::cssWritingModeTbLr, next, {.text1 = name.c_str()});
        } else if (isAmong(object, *next, kSidewaysModes) && compatibilityNotes(object)) {
            // The support text is looked up by the keyword as written. It is held in a local
            // string because the note takes only a pointer to it.
            const std::wstring support = textSupportNote(object, std::wstring(object.tokenText(*next)).c_str());
            giveWritingModeNote(object, *next, CheckMessage::cssWritingModeSideways,
                                L"css_writing_mode_sideways_compat_msgcount", 3, support.c_str());
        }
    }
    return matchKeywordTable(object, kWritingModes);
}

bool checkZoom(StyleObject &object)
{
    // Numbers and percentages are settled here. A failed try leaves the cursor in place, so the
    // keyword test below reads the same token.
    if (object.matchValueType(nullptr, StyleValueMask::number | StyleValueMask::percentage,
                              StyleValueOption::reportNegative))
        return true;
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // Only "reset" and "normal" are left as possible values; whatever else was read is given back
    // before failing.
    const bool reset = object.isKeyword(*token, L"reset"sv);
    if (!reset && !object.isKeyword(*token, L"normal"sv)) {
        object.ungetToken();
        return false;
    }
    // While reporting, the word is taken in either mode, and the return does not depend on whether
    // the counter still allowed the message.
    if (object.isReporting()) {
        const wchar_t *counter =
            reset ? L"css_zoom_prop_reset_value_compat_msgcount" : L"css_zoom_prop_normal_value_compat_msgcount";
        if (object.countNote(counter, 3)) {
            const std::wstring name(object.getPropertyNameText());
            // Only "reset" has a support text; for "normal" the second argument is an empty
            // string.
            const std::wstring support = reset ? textSupportNote(object, L"zoom reset") : std::wstring();
            object.report(reset ? CheckMessage::cssZoomReset : CheckMessage::cssZoomNormal, token,
                          {.text1 = name.c_str(), .text2 = support.c_str()});
        }
        return true;
    }
    // Reached only in a quiet trial: outside standards mode the word is accepted, in standards
    // mode it is given back and refused.
    if (!textStandardsMode(object))
        return true;
    object.ungetToken();
    return false;
}

bool checkVoiceBalance(StyleObject &object)
{
    // The range bears on the number only: -100 and 100 are its limits, so 40 fits and 140 does
    // not. The keywords are matched from their table.
    StyleValueRange range;
    range.setMinimum(-100);
    range.setMaximum(100);
    return object.matchValueType(kBalanceKeywords, StyleValueMask::number, 0, &range);
}

bool checkVoiceFamily(StyleObject &object)
{
    // The value is passed over without looking at its names, so no message about them comes from
    // here.
    return skipValue(object);
}

namespace {

// A signed number with one of the units (lower case): semitones and the frequency of a
// relative pitch, which may be negative.
bool matchSignedDimension(StyleObject &object, std::initializer_list<std::wstring_view> units)
{
    // The position is saved before the token is taken, because every refusal below has to undo
    // that.
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // Quoted text and function names are refused before their text is read as a number.
    if (token == nullptr || object.isQuoted(*token) || object.isFunctionToken(*token))
        return object.restorePos(saved);
    const std::wstring_view text = object.tokenText(*token);
    StyleNumberText number;
    // The number has to start at the first character; its end then marks where the unit begins. In
    // "-2st" the end is 2 and the rest is "st".
    if (!readStyleNumberText(text.data(), text.size(), 0, number, false) || number.begin != 0)
        return object.restorePos(saved);
    for (const std::wstring_view unit : units) {
        // The whole rest of the token must equal a unit, in either letter case. "2stx" fails, and
        // so does a bare "2", whose rest is empty.
        if (equalsAsciiNoCase(text.substr(number.end), unit)) {
            // The note on how the number is written waits until a unit has matched, so a token
            // that is refused here gets none.
            noteStyleNumberWriting(object, *token);
            return object.accept();
        }
    }
    return object.restorePos(saved);
}

// The sign rule is left to the caller through the options. This matcher serves the absolute form;
// relative frequencies go through matchSignedDimension.
bool matchFrequency(StyleObject &object, uint32_t options)
{
    return object.matchValueType(nullptr, StyleValueMask::frequency, options);
}

}  // namespace

// <frequency [0Hz,∞]> && absolute | [ <pitch keyword> || [ <frequency> | <semitones> | <percentage> ] ]
bool checkVoicePitch(StyleObject &object)
{
    // The absolute form is tried first, in both orders, and the relative form only when neither
    // matched. "100hz" alone gets through the second order's frequency, lacks "absolute", is
    // rewound to this position and is then read as a shift.
    const uint64_t start = object.getPos();
    {
        // The guard lives only in this block, so the two trials are quiet while the relative form
        // below can report again.
        const StyleObjectQuietGuard quiet(object);
        if (matchKeywordText(object, L"absolute"sv) && matchFrequency(object, StyleValueOption::notNegative))
            return object.accept();
        // "absolute" may already have been taken when its frequency failed, so the second order
        // has to start from the saved position.
        object.restorePos(start);
        if (matchFrequency(object, StyleValueOption::notNegative) && matchKeywordText(object, L"absolute"sv))
            return object.accept();
        object.restorePos(start);
    }
    bool keyword = false;
    bool shift = false;
    // Two rounds cover the keyword and the shift in either order: "x-low +2st" and "+2st x-low"
    // both match. A second keyword, or a second shift, ends the loop and is left unread.
    for (int i = 0; i < 2; ++i) {
        if (!keyword && matchKeywordTable(object, kPitchKeywords)) {
            // The units are tried before the percentage, and both set the same flag, so a value
            // holds either a frequency or semitone shift or a percentage, never both.
            keyword = true;
        } else if (!shift && (matchSignedDimension(object, {L"hz"sv, L"khz"sv, L"st"sv}) ||
                              object.matchValueType(nullptr, StyleValueMask::percentage, 0))) {
            shift = true;
        } else {
            break;
        }
    }
    if (!keyword && !shift)
        return object.restorePos(start);
    return object.accept();
}

bool checkVoiceVolume(StyleObject &object)
{
    // One range serves both types, so 0 to 100 limits a plain number and a percentage alike, and a
    // negative value falls outside it.
    StyleValueRange range;
    range.setMinimum(0);
    range.setMaximum(100);
    return object.matchValueType(kVolumeKeywords, StyleValueMask::number | StyleValueMask::percentage, 0, &range);
}
