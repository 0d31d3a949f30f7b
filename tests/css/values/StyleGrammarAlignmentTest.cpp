// The first property grammars: accelerator, accent-color, the box-alignment grammars with their
// shared matchers, alignment-baseline and the grammar of "all"; what each takes, reported and
// quietly, the errors for keywords of the wrong property, and the counted notes with their gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarSmall.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"

namespace {

using Grammar = bool (*)(StyleObject &);

// Gives the runner a fixed answer about standards mode. The grammars take the mode from the
// reporter instead, so a test that goes through the runner has to set both to the same value.
class StandardsHost : public StyleRunnerHost {
public:
    explicit StandardsHost(bool on) : on(on) {}
    bool isStandardsMode() const override { return on; }
    bool on;
};

// One declaration of the property with the value, on the reporter.
struct Declaration {
    // Works on the caller's reporter, which must outlive the declaration: messages made while a
    // grammar runs go to it, and the tests read them from there. Several declarations can share
    // one reporter, which the counting test depends on.
    StyleObject style;
    Declaration(NotesReporter &reporter, const wchar_t *property, const wchar_t *value) : style(&reporter)
    {
        style.setPropertyNameText(property);
        style.setValue(placedText(value));
    }
};

// One value with two expected verdicts, since reporting and quiet runs can differ: a value taken
// with an error while reporting, such as a lone "first", is refused while quiet.
struct TakeCase {
    const wchar_t *property;
    Grammar grammar;
    const wchar_t *value;
    bool reported;  // taken while reporting
    bool quiet;     // taken quietly
    // Defaults to false, so only the rows about standards mode spell it out.
    bool standards = false;
};

// Turns each wide character into one char, which is right only for plain ASCII. The property
// names, values and message texts used here are all ASCII, so they can be printed in failures and
// compared with narrow literals.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

}  // namespace

// Runs each row twice, reporting and quiet, and checks the cursor as well as the verdict. A
// grammar that returns true must have read the whole value and one that returns false must have
// put the cursor back to 0; a caller that tries another grammar after a refusal can then start
// from the same place.
TEST(StyleGrammarAlignment, EachGrammarTakesItsValuesWholeAndRefusesOthersWithoutMovingTheCursor)
{
    // Two pairs of rows show the modes parting. align-content: first is taken with an error while
    // reporting and refused while quiet. text-before-edge is taken in both modes until standards
    // mode is on, and then only while reporting.
    const TakeCase cases[] = {
        {L"accelerator", checkAccelerator, L"TRUE", true, true},
        {L"accelerator", checkAccelerator, L"false", true, true},
        {L"accelerator", checkAccelerator, L"yes", false, false},
        {L"accelerator", checkAccelerator, L"\"true\"", false, false},
        {L"accent-color", checkGrammarRow, L"auto", true, true},
        {L"accent-color", checkGrammarRow, L"rebeccapurple", true, true},
        {L"accent-color", checkGrammarRow, L"#0a0", true, true},
        {L"accent-color", checkGrammarRow, L"fff", false, false},
        {L"accent-color", checkGrammarRow, L"none", false, false},
        {L"align-content", checkAlignContent, L"stretch", true, true},
        {L"align-content", checkAlignContent, L"Normal", true, true},
        {L"align-content", checkAlignContent, L"space-evenly", true, true},
        {L"align-content", checkAlignContent, L"first baseline", true, true},
        {L"align-content", checkAlignContent, L"baseline last", true, true},
        {L"align-content", checkAlignContent, L"safe center", true, true},
        {L"align-content", checkAlignContent, L"unsafe end", true, true},
        {L"align-content", checkAlignContent, L"first", true, false},
        {L"align-content", checkAlignContent, L"safe", false, false},
        {L"align-content", checkAlignContent, L"left", false, false},
        {L"align-content", checkAlignContent, L"self-start", false, false},
        {L"align-content", checkAlignContent, L"anchor-center", false, false},
        {L"align-items", checkAlignItems, L"baseline", true, true},
        {L"align-items", checkAlignItems, L"anchor-center", true, true},
        {L"align-items", checkAlignItems, L"unsafe self-end", true, true},
        {L"align-items", checkAlignItems, L"last baseline", true, true},
        {L"align-items", checkAlignItems, L"last", true, false},
        {L"align-items", checkAlignItems, L"left", false, false},
        {L"align-items", checkAlignItems, L"auto", false, false},
        {L"align-items", checkAlignItems, L"space-between", false, false},
        {L"align-self", checkAlignSelf, L"auto", true, true},
        {L"align-self", checkAlignSelf, L"anchor-center", true, true},
        {L"align-self", checkAlignSelf, L"safe flex-end", true, true},
        {L"align-self", checkAlignSelf, L"normal", true, true},
        {L"align-self", checkAlignSelf, L"right", false, false},
        {L"align-self", checkAlignSelf, L"safe safe", false, false},
        {L"alignment-baseline", checkAlignmentBaseline, L"middle", true, true},
        {L"alignment-baseline", checkAlignmentBaseline, L"text-top", true, true},
        // hanging is a <baseline-metric> of today's grammar, taken in standards mode too.
        {L"alignment-baseline", checkAlignmentBaseline, L"hanging", true, true, true},
        {L"alignment-baseline", checkAlignmentBaseline, L"text-before-edge", true, true},
        {L"alignment-baseline", checkAlignmentBaseline, L"text-before-edge", true, false, true},
        {L"alignment-baseline", checkAlignmentBaseline, L"Central", true, true, true},
        {L"alignment-baseline", checkAlignmentBaseline, L"left", false, false},
        {L"all", checkNothing, L"none", false, false},
    };
    for (const TakeCase &c : cases) {
        for (const bool quiet : {false, true}) {
            // A new reporter for each run, so that the empty message list expected of a quiet run
            // cannot hold messages left by the reporting run before it.
            NotesReporter reporter;
            reporter.standards = c.standards;
            Declaration d(reporter, c.property, c.value);
            // Quiet is set after the value is stored and before the grammar runs, so the grammar
            // sees it from its first token.
            if (quiet)
                d.style.makeQuiet();
            const bool taken = c.grammar(d.style);
            const std::string what = narrow(c.property) + ": " + narrow(c.value) + (quiet ? " (quiet)" : "");
            EXPECT_EQ(taken, quiet ? c.quiet : c.reported) << what;
            if (taken) {
                EXPECT_TRUE(d.style.atEnd()) << what;
            } else {
                // Checked after partial matches too: in "safe safe" the first word is good, yet
                // the cursor must come back to the start.
                EXPECT_EQ(d.style.getPos(), 0u) << what;
            }
            // Quiet runs must say nothing even for values that get a message while reporting, such
            // as align-items: left.
            if (quiet) {
                EXPECT_TRUE(reporter.messages.empty()) << what;
            }
        }
    }
}

// Checks that the message follows the property name in the declaration and not the grammar that
// runs: checkAlignItems reports left for align-items but is silent when it runs for place-items.
// All rows are refused, with or without a message.
TEST(StyleGrammarAlignment, KeywordsOfAnotherAxisAreReportedOnlyForTheirOwnProperty)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        std::vector<CheckMessage> messages;
        // Points at the offending keyword and not at the start of the value: in "safe RIGHT" the
        // second word begins at column 6, in "unsafe left" at column 8. Rows without messages hold
        // -1, which is never compared.
        int64_t column;  // of the first message
    };
    // The last two rows call the shared matcher directly with the same word: baseline gets an
    // error for justify-content and silence for align-content. The quoted "left" row shows that a
    // string is not mistaken for the keyword.
    const Case cases[] = {
        {L"align-items", checkAlignItems, L"left", {CheckMessage::cssAlignItemsLeftRight}, 1},
        {L"align-items", checkAlignItems, L"safe RIGHT", {CheckMessage::cssAlignItemsLeftRight}, 6},
        {L"align-self", checkAlignSelf, L"unsafe left", {CheckMessage::cssAlignSelfLeftRight}, 8},
        {L"align-content", checkAlignContent, L"right", {CheckMessage::cssAlignContentLeftRight}, 1},
        {L"align-content", checkAlignContent, L"\"left\"", {}, -1},
        // The helpers run for the shorthands and the other axis say nothing of their own.
        {L"place-items", checkAlignItems, L"left", {}, -1},
        {L"place-content", checkAlignContent, L"left", {}, -1},
        {L"justify-self", checkAlignSelf, L"left", {}, -1},
        {L"justify-content", matchContentPosition, L"baseline", {CheckMessage::cssJustifyContentBaseline}, 1},
        {L"align-content", matchContentPosition, L"baseline", {}, -1},
    };
    for (const Case &c : cases) {
        NotesReporter reporter;
        Declaration d(reporter, c.property, c.value);
        EXPECT_FALSE(c.grammar(d.style)) << narrow(c.value);
        // A grammar that reports an error still has to restore the cursor when it refuses the
        // value.
        EXPECT_EQ(d.style.getPos(), 0u);
        std::vector<CheckMessage> got;
        for (const RecordedValueMessage &m : reporter.messages)
            got.push_back(m.message);
        EXPECT_EQ(got, c.messages) << narrow(c.property) << ": " << narrow(c.value);
        // Guards the index below, since a row may expect no message.
        if (!reporter.messages.empty()) {
            EXPECT_EQ(reporter.messages[0].column, c.column) << narrow(c.value);
        }
    }
}

// All values here are taken; only what is said about them varies. Some notes need compatibility
// notes to be on, others do not: "last baseline" for align-content is noted with them off, "first
// baseline" only with them on.
TEST(StyleGrammarAlignment, NotesFollowTheKeywordsTakenTheirGatesAndTheirOrder)
{
    using M = CheckMessage;
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool compat;
        // The order is the order of reporting, not of columns. For align-content "safe start"
        // gives the note on safe at column 1 and then the one on start at column 6, while
        // align-items "safe end" gives column 6 first and column 1 second. The vectors are
        // compared whole, so swapping two reports fails the test.
        std::vector<std::pair<CheckMessage, int64_t>> messages;  // with their columns
    };
    // A single value can set off two messages or none: align-self "unsafe end" gives only the note
    // on unsafe, with nothing for end, although align-items "safe end" gets a note for each word.
    const Case cases[] = {
        // Plain keywords of the first table give no note.
        {L"align-content", checkAlignContent, L"stretch", true, {}},
        {L"align-items", checkAlignItems, L"baseline", true, {}},
        {L"align-content", checkAlignContent, L"first baseline", true, {{M::cssAlignContentFirstBaseline, 1}}},
        {L"align-content", checkAlignContent, L"first baseline", false, {}},
        {L"align-content", checkAlignContent, L"last baseline", false, {{M::cssAlignContentLastBaseline, 1}}},
        // "baseline first": the order warning, then the note of a plain baseline.
        {L"align-content",
         checkAlignContent,
         L"baseline first",
         true,
         {{M::cssBaselineBeforeFirstLast, 1}, {M::cssAlignContentBaseline, 1}}},
        {L"align-content",
         checkAlignContent,
         L"safe start",
         true,
         {{M::cssAlignContentSafeUnsafe, 1}, {M::cssAlignContentStartEnd, 6}}},
        // Every engine takes safe and unsafe now: their notes are for older browsers.
        {L"align-content", checkAlignContent, L"unsafe end", false, {}},
        {L"align-content", checkAlignContent, L"space-evenly", true, {{M::cssAlignContentSpaceEvenly, 1}}},
        {L"align-content", checkAlignContent, L"first", true, {{M::cssBaselineKeywordMissing, 1}}},
        {L"align-items", checkAlignItems, L"first baseline", true, {{M::cssAlignItemsFirstBaseline, 1}}},
        {L"align-items", checkAlignItems, L"last baseline", false, {}},
        {L"align-items",
         checkAlignItems,
         L"safe end",
         true,
         {{M::cssAlignItemsStartEnd, 6}, {M::cssAlignItemsSafeUnsafe, 1}}},
        {L"align-items", checkAlignItems, L"safe end", false, {}},
        // Every engine takes anchor-center now: its note is for older browsers.
        {L"align-items", checkAlignItems, L"anchor-center", false, {}},
        {L"align-items", checkAlignItems, L"anchor-center", true, {{M::cssAnchorCenterNote, 1}}},
        {L"align-self", checkAlignSelf, L"unsafe end", true, {{M::cssAlignSelfSafeUnsafe, 1}}},
        {L"align-self", checkAlignSelf, L"unsafe end", false, {}},
        {L"alignment-baseline", checkAlignmentBaseline, L"top", false, {{M::cssAlignmentBaselineDeprecated, 1}}},
    };
    for (const Case &c : cases) {
        NotesReporter reporter;
        reporter.compat = c.compat;
        Declaration d(reporter, c.property, c.value);
        EXPECT_TRUE(c.grammar(d.style)) << narrow(c.value);
        std::vector<std::pair<CheckMessage, int64_t>> got;
        for (const RecordedValueMessage &m : reporter.messages)
            got.emplace_back(m.message, m.column);
        EXPECT_EQ(got, c.messages) << narrow(c.property) << ": " << narrow(c.value) << (c.compat ? " (notes on)" : "");
    }
}

// Counts how many messages five equal declarations leave on one reporter. Most rows stop at a
// limit of 3 or 1; the deprecated keyword in standards mode is reported all five times.
TEST(StyleGrammarAlignment, CountedNotesStopAtTheirLimitsExceptDeprecatedKeywordsInStandardsMode)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool standards;
        // Where one value sets off two messages, each has its own limit. "baseline first" is 3 +
        // 1: the order warning comes three times, and the note on a plain baseline once, as in the
        // row above it.
        size_t shown;  // of five declarations
    };
    const Case cases[] = {
        {L"alignment-baseline", checkAlignmentBaseline, L"text-before-edge", false, 3},
        {L"alignment-baseline", checkAlignmentBaseline, L"text-before-edge", true, 5},
        {L"alignment-baseline", checkAlignmentBaseline, L"hanging", true, 0},
        {L"align-content", checkAlignContent, L"first baseline", false, 3},
        {L"align-content", checkAlignContent, L"baseline", false, 1},
        {L"align-content", checkAlignContent, L"baseline first", false, 3 + 1},
        {L"align-self", checkAlignSelf, L"unsafe end", false, 1},
        {L"align-self", checkAlignSelf, L"anchor-center", false, 1},
    };
    for (const Case &c : cases) {
        // Created outside the inner loop on purpose: the counts must carry over from one
        // declaration to the next, and a new reporter each time would start them again.
        NotesReporter reporter;
        // With the compatibility notes off, some of these values would give no note and there
        // would be no limit to test.
        reporter.compat = true;
        reporter.standards = c.standards;
        for (int i = 0; i < 5; ++i) {
            Declaration d(reporter, c.property, c.value);
            // A limit silences the message only; the value must still be taken the fourth and
            // fifth time.
            EXPECT_TRUE(c.grammar(d.style));
        }
        EXPECT_EQ(reporter.messages.size(), c.shown) << narrow(c.value) << (c.standards ? " (std)" : "");
    }
}

// Compares whole texts, so that the parts put in at run time are covered: the keyword as the style
// sheet spells it (Text-Before-Edge, LAST), the property of the declaration, the link, and the
// closing sentence about the limit. That sentence is absent in standards mode, where the
// deprecated keywords are not limited.
TEST(StyleGrammarAlignment, NoteTextsNameThePropertyAndCarryTheirLinksAndLimits)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool standards;
        const char *text;
    };
    // In the place-content row the text names the shorthand, though checkAlignContent produced it,
    // while the link still searches for align-content.
    const Case cases[] = {
        {L"alignment-baseline", checkAlignmentBaseline, L"Text-Before-Edge", false,
         "The \"Text-Before-Edge\" value for the \"alignment-baseline\" property is deprecated and/or non-standard. "
         "This "
         "message is displayed for these values: \"auto\", \"after-edge\", \"before-edge\", \"text-after-edge\", "
         "\"text-before-edge\", \"top\", \"center\", and \"bottom\". Visit "
         "https://developer.mozilla.org/en-US/docs/Web/CSS/alignment-baseline for more information. This message "
         "is displayed up to 3 times."},
        {L"alignment-baseline", checkAlignmentBaseline, L"auto", true,
         "The \"auto\" value for the \"alignment-baseline\" property is deprecated and/or non-standard. This message "
         "is displayed for these values: \"auto\", \"after-edge\", \"before-edge\", \"text-after-edge\", "
         "\"text-before-edge\", \"top\", \"center\", and \"bottom\". Visit "
         "https://developer.mozilla.org/en-US/docs/Web/CSS/alignment-baseline for more information."},
        {L"place-content", checkAlignContent, L"last baseline", false,
         "The \"last baseline\" value for the \"place-content\" property has limited support. Visit "
         "https://caniuse.com/#search=align-content%20baseline%20last for more information. This message is "
         "displayed up to 3 times."},
        {L"align-items", checkAlignItems, L"LAST", false,
         "Expected \"LAST baseline\" here (the \"baseline\" keyword is missing)."},
        {L"align-self", checkAlignSelf, L"left", false,
         "The \"align-self\" property does not take \"left\" and \"right\" values. Visit "
         "https://developer.mozilla.org/en-US/docs/Web/CSS/align-self for more information."},
    };
    for (const Case &c : cases) {
        NotesReporter reporter;
        // Turns on the "Visit ..." sentences, which four of the five expected texts contain.
        reporter.links = true;
        reporter.standards = c.standards;
        Declaration d(reporter, c.property, c.value);
        // The verdict is left aside because the rows differ in it: align-self refuses left, the
        // others are taken. Only the wording matters here.
        c.grammar(d.style);
        ASSERT_EQ(reporter.messages.size(), 1u) << narrow(c.value);
        EXPECT_EQ(narrow(reporter.messages[0].text), c.text);
    }
}

// Goes through runCheckFunc rather than calling the grammar, to show what the runner adds.
// checkNothing is the grammar given for "all", and still revert-layer is valid, so the wide
// keywords are accepted outside the grammar; none is not one of them and stays invalid.
TEST(StyleGrammarAlignment, TheRunnerTakesTheWideKeywordsOfAllAndLeavesVendorKeywordsToTheVendorRule)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool standards;
        bool valid;
    };
    // The -webkit-box rows differ only in the mode: valid outside standards mode, invalid in it.
    // In "first center" the word first is taken with its error, and the center left behind it
    // makes the whole value invalid.
    const Case cases[] = {
        {L"all", checkNothing, L"revert-layer", false, true},
        {L"all", checkNothing, L"none", false, false},
        {L"align-items", checkAlignItems, L"-webkit-box", false, true},
        {L"align-items", checkAlignItems, L"-webkit-box", true, false},
        // Taken with its error; the rest of the value is still checked.
        {L"align-content", checkAlignContent, L"first", false, true},
        {L"align-content", checkAlignContent, L"first center", false, false},
    };
    for (const Case &c : cases) {
        NotesReporter reporter;
        reporter.standards = c.standards;
        // Must agree with the reporter's setting just above; otherwise the runner and the grammar
        // would judge the same value in different modes.
        StandardsHost host(c.standards);
        Declaration d(reporter, c.property, c.value);
        EXPECT_EQ(runCheckFunc(host, d.style, c.grammar, 0), c.valid)
            << narrow(c.value) << (c.standards ? " (std)" : "");
    }
}
