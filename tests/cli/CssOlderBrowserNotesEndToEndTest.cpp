// The support notes on features every engine has shipped (css/syntax/OlderBrowserNotes.h), through
// qmcheck --css: each note of the table only with the browser-support notes (a --veo file with
// output flag 0x800), none by default.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/MessageIds.h"
#include "css/syntax/OlderBrowserNotes.h"
#include "tests/cli/QmcheckRun.h"

namespace {

// The flags are written in decimal: 1038094187 ends in the hexadecimal digits F6B, so the bit
// 0x800 is set.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// A rule that draws the note, for each note of the table.
struct Sample {
    // The message finds the sample for a row of the table, while the id is the number looked for
    // in the output; both must name the same note, or the test would count another one.
    CheckMessage message;
    int32_t id;
    const char *rule;
};

// A new row in the table needs a sample here, or the test stops at that row. The order is free,
// since samples are found by message. A rule must draw its own note once and no other sample's
// note, because the notes are counted over the whole sheet.
const Sample kSamples[] = {
    {CheckMessage::cssCounterStyleNote, MessageId::cssCounterStyleNote,
     "@counter-style c { system: cyclic; symbols: a; }"},
    {CheckMessage::cssStartingStyleNote, MessageId::cssStartingStyleNote, "@starting-style { p { opacity: 0 } }"},
    {CheckMessage::cssScopeNote, MessageId::cssScopeNote, "@scope (.k) { img { top: 0 } }"},
    {CheckMessage::cssPopoverOpenPseudoClass, MessageId::cssPopoverOpenPseudoClass, "a:popover-open { top: 0 }"},
    {CheckMessage::cssStatePseudoClass, MessageId::cssStatePseudoClass, "b:state(on) { top: 0 }"},
    {CheckMessage::cssTargetTextPseudoElement, MessageId::cssTargetTextPseudoElement, "::target-text { color: red }"},
    {CheckMessage::cssFileSelectorButtonPseudoElement, MessageId::cssFileSelectorButtonPseudoElement,
     "input::file-selector-button { top: 0 }"},
    {CheckMessage::cssColorRelativeRgbNote, MessageId::cssColorRelativeRgbNote, "c { color: rgb(from red r g b) }"},
    {CheckMessage::cssColorRelativeHslNote, MessageId::cssColorRelativeHslNote, "d { color: hsl(from red h s l) }"},
    {CheckMessage::cssColorRelativeLabNote, MessageId::cssColorRelativeLabNote, "e { color: lab(from red l a b) }"},
    {CheckMessage::cssColorRelativeLchNote, MessageId::cssColorRelativeLchNote, "f { color: lch(from red l c h) }"},
    {CheckMessage::cssColorRelativeHwbNote, MessageId::cssColorRelativeHwbNote, "g { color: hwb(from red h w b) }"},
    {CheckMessage::cssColorRelativeColorNote, MessageId::cssColorRelativeColorNote,
     "h { color: color(from red srgb r g b) }"},
    {CheckMessage::cssViewTransitionPseudoElement, MessageId::cssViewTransitionPseudoElement,
     "::view-transition-old(root) { top: 0 }"},
    {CheckMessage::cssActiveViewTransitionPseudoClass, MessageId::cssActiveViewTransitionPseudoClass,
     ":active-view-transition { top: 0 }"},
    {CheckMessage::cssHighlightPseudoElement, MessageId::cssHighlightPseudoElement, "::highlight(hit) { color: red }"},
    {CheckMessage::cssAbsFunctionNote, MessageId::cssAbsFunctionNote, "k { width: abs(-1px) }"},
    {CheckMessage::cssSignFunctionNote, MessageId::cssSignFunctionNote, "l { width: calc(sign(-1) * 1px) }"},
    {CheckMessage::cssContentAltText, MessageId::cssContentAltText, "m::before { content: \"*\" / \"note\" }"},
    {CheckMessage::cssAnchorFunctionNote, MessageId::cssAnchorFunctionNote,
     "n { position: absolute; top: anchor(bottom) }"},
    {CheckMessage::cssAnchorSizeFunctionNote, MessageId::cssAnchorSizeFunctionNote,
     "o { position: absolute; width: anchor-size(width) }"},
    {CheckMessage::cssAnchorCenterNote, MessageId::cssAnchorCenterNote, "q { justify-self: anchor-center }"},
    {CheckMessage::cssPositionTryNote, MessageId::cssPositionTryNote, "@position-try --r { top: 0 }"},
    {CheckMessage::cssContrastColorNote, MessageId::cssContrastColorNote, "s { color: contrast-color(red) }"},
    {CheckMessage::cssTextDecorationThickness, MessageId::cssTextDecorationThickness,
     "t { text-decoration: underline 2px }"},
    {CheckMessage::cssFloatInlineValues, MessageId::cssFloatInlineValues, "i { float: inline-start }"},
    {CheckMessage::cssTextUnderlineLeftRight, MessageId::cssTextUnderlineLeftRight,
     "j { text-underline-position: left }"},
};

// Runs qmcheck on the sheet, with or without the options file, and returns its messages with the
// id between bars.
std::string listed(const std::string &sheet, bool compatibility)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    // The options file is handed to both runs but named on the command line only here, so the two
    // runs differ in nothing but this option.
    if (compatibility) {
        args.push_back("--veo");
        args.push_back("compat.veo");
    }
    args.push_back("--css");
    args.push_back("a.css");
    return qmcheckOnFiles("qm_css_older_notes", {{"a.css", sheet}, {"compat.veo", kCompatibilityNotes}}, args).out;
}

}  // namespace

TEST(CssOlderBrowserNotesEndToEnd, EachNoteOfTheTableComesOnlyWithTheBrowserSupportNotes)
{
    std::string sheet;
    std::vector<int32_t> ids;
    // The loop follows the table and not the samples, so a note that lacks a sample cannot go
    // unnoticed.
    for (const OlderBrowserNote &note : olderBrowserNotes()) {
        const Sample *sample = std::find_if(std::begin(kSamples), std::end(kSamples),
                                            [&note](const Sample &s) { return s.message == note.message; });
        // This has to end the test at once, since the lines below read through the pointer. One id
        // is added for each finished row, so the size of the list is the index of the row that
        // failed.
        ASSERT_NE(sample, std::end(kSamples)) << "no sample for the note of row " << ids.size();
        EXPECT_TRUE(note.chrome > 0 && note.firefox > 0 && note.safari > 0) << sample->id;
        // The rule for giving a note is asked directly first, so a wrong answer here can be told
        // apart from a fault in the full runs below.
        EXPECT_FALSE(supportNoteGiven(note.message, false)) << sample->id;
        EXPECT_TRUE(supportNoteGiven(note.message, true)) << sample->id;
        sheet += std::string(sample->rule) + "\n";
        ids.push_back(sample->id);
    }
    // Both runs get the same sheet, so a note that shows up only in the second is owed to the
    // option.
    const std::string plain = listed(sheet, false);
    const std::string compat = listed(sheet, true);
    for (int32_t id : ids) {
        // The bars keep an id from matching inside a longer number; the line and column are joined
        // by a colon and cannot be mistaken for it.
        const std::string field = "|" + std::to_string(id) + "|";
        EXPECT_EQ(countOf(plain, field), 0u) << id << "\n" << plain;
        // Exactly one is wanted: none means the sample did not draw its note, and two mean that it
        // was repeated or that another sample's rule drew it as well.
        EXPECT_EQ(countOf(compat, field), 1u) << id << "\n" << compat;
    }
}
