// The transition, inset, touch, user-interaction, bidi, margin and sizing grammars: what each
// takes (reported and quietly) and where it stops, the notes with their gates and counters, and
// the property ids that decide what the sizing grammar takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/db/StylePropertyDispatch.h"
#include "css/db/StylePropertyNames.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleGrammarMargins.h"
#include "css/values/StyleGrammarPadding.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarSizing.h"
#include "css/values/StyleGrammarTransitions.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePropertyGrammars.h"
#include "engine/MessageTable.h"

namespace {

using Grammar = bool (*)(StyleObject &);
using M = CheckMessage;

// Lets a test choose the accessibility options a grammar sees, on top of the recording that the
// base reporter does. Set the options before running the grammar, since they are read through the
// override while it runs.
class BoxReporter : public NotesReporter {
public:
    // Returns a copy of the current field, so a later change to the field shows up at the next
    // call and not in a copy already handed out.
    StyleAccessibilityOptions accessibilityOptions() const override { return options; }
    StyleAccessibilityOptions options;
};

// One property with its value, ready for a grammar to run on from the first token. The style
// object is built with the reporter's address, so the reporter must outlive the declaration. Tests
// that need the state after the run, such as the cursor or the flags, keep the Declaration instead
// of calling run().
struct Declaration {
    StyleObject style;
    Declaration(BoxReporter &reporter, const wchar_t *property, const wchar_t *value) : style(&reporter)
    {
        style.setPropertyNameText(property);
        style.setValue(placedText(value));
    }
};

// Converts character by character, which suits the ASCII names and values in these tables but
// would garble other text. The result goes into failure messages and decides no check.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// What a grammar takes: -1 refused (the cursor back at 0), else the tokens it took.
struct TakeCase {
    const wchar_t *property;
    Grammar grammar;
    const wchar_t *value;
    // Commas count as tokens and blanks do not, so "all 1s, color 2s linear" is 6. A function with
    // its arguments counts as one, so "var(--t) 1s" is 2. A count below the number of tokens in
    // the value means that the grammar matched and stopped early.
    int taken;
};

// Runs the case twice, reporting and then quiet, and asks for the same result and the same cursor
// both times. This catches a grammar whose parsing has come to depend on whether it may report.
void expectTakes(const TakeCase &c)
{
    for (const bool quiet : {false, true}) {
        // Both objects are made anew for each mode, so that no cursor position, message or counter
        // from the reporting run reaches the quiet one.
        BoxReporter reporter;
        Declaration d(reporter, c.property, c.value);
        if (quiet)
            d.style.makeQuiet();
        const bool matched = c.grammar(d.style);
        const std::string what = narrow(c.property) + ": " + narrow(c.value) + (quiet ? " (quiet)" : "");
        EXPECT_EQ(matched, c.taken >= 0) << what;
        // A refusal has to put the cursor back to 0 even if some tokens were read first. For
        // "none, opacity" under transition-property the grammar returns false and the position
        // must be 0, not 1.
        EXPECT_EQ(d.style.getPos(), matched ? static_cast<uint64_t>(c.taken) : 0u) << what;
        // Messages are checked in the quiet run alone. What the reporting run says is ignored here
        // and belongs to the tests on notes.
        if (quiet) {
            EXPECT_TRUE(reporter.messages.empty()) << what;
        }
    }
}

// A copy of what was recorded for a message, so the result of run() stays usable after the
// reporter is cleared or gone.
struct Noted {
    CheckMessage message;
    // A negative value means that the message brought no id of its own; idsOf() then looks it up
    // by message.
    int32_t id;
    std::wstring text;
};

// Returns everything the reporter holds, not just what this run added. Tests with a shared
// reporter use that to read the accumulated list, and must clear the messages first when they want
// one run alone. Whether the grammar matched is dropped.
std::vector<Noted> run(BoxReporter &reporter, const wchar_t *property, Grammar grammar, const wchar_t *value)
{
    Declaration d(reporter, property, value);
    grammar(d.style);
    std::vector<Noted> got;
    for (const RecordedValueMessage &m : reporter.messages)
        got.push_back({m.message, m.id, m.text});
    return got;
}

// Reduces the notes to ids in the order they were reported, so comparing two lists also checks
// order and repetition. An id recorded with the message wins over the one in the message table.
std::vector<int32_t> idsOf(const std::vector<Noted> &notes)
{
    std::vector<int32_t> ids;
    for (const Noted &n : notes)
        ids.push_back(n.id >= 0 ? n.id : static_cast<int32_t>(MessageTable::check(n.message).msgId));
    return ids;
}

}  // namespace

// Many rows show where a grammar stops instead of refusing. "opacity, none" under
// transition-property takes 1 and leaves the comma, because "none" cannot be a later item, while
// "none, opacity" is refused outright. A single time fills the duration first; in "opacity -1s 1s"
// the negative one goes to the delay, so the later 1s can still be the duration and all 3 tokens
// are taken.
TEST(StyleGrammarBox, TransitionGrammarsTakeTheirListsAndStopWhereTheItemsEnd)
{
    const TakeCase cases[] = {
        {L"transition", checkTransition, L"none", 1},
        {L"transition", checkTransition, L"opacity 1s ease-in 2s allow-discrete", 5},
        {L"transition", checkTransition, L"2s -1s width", 3},
        {L"transition", checkTransition, L"all 1s, color 2s linear", 6},
        {L"transition", checkTransition, L"var(--t) 1s", 2},
        // A part at most once: the second duration is the delay, a third time ends the item.
        {L"transition", checkTransition, L"1s 2s 3s", 2},
        {L"transition", checkTransition, L"opacity width", 1},
        {L"transition", checkTransition, L"5", -1},
        {L"transition-behavior", checkTransitionBehavior, L"allow-discrete, normal", 3},
        {L"transition-behavior", checkTransitionBehavior, L"discrete", -1},
        {L"transition-delay", checkTransitionDelay, L"-1s, 200ms", 3},
        {L"transition-duration", checkTransitionDuration, L"1s 2s", 1},
        {L"transition-duration", checkTransitionDuration, L"1", -1},
        {L"transition-duration", checkTransitionDuration, L"-1s", -1},
        // A negative time can only be the delay.
        {L"transition", checkTransition, L"opacity -1s 1s", 3},
        {L"transition-property", checkTransitionProperty, L"none", 1},
        {L"transition-property", checkTransitionProperty, L"all, opacity", 3},
        {L"transition-property", checkTransitionProperty, L"none, opacity", -1},
        {L"transition-property", checkTransitionProperty, L"opacity, none", 1},
        {L"transition-timing-function", checkTransitionTimingFunction, L"ease, step-end, linear", 5},
        {L"transition-timing-function", checkTransitionTimingFunction, L"fast", -1},
    };
    for (const TakeCase &c : cases)
        expectTakes(c);
}

// The compat flag gates the allow-discrete note, as the pair of rows with the same value shows.
// The error for "none" among several transitions appears with the flag off, whether "none" comes
// first or last.
TEST(StyleGrammarBox, TransitionNotes)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool compat;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {L"transition", checkTransition, L"none", true, {}},
        {L"transition", checkTransition, L"none, opacity 1s", false, {2014092502}},
        {L"transition", checkTransition, L"opacity 1s, none", false, {2014092502}},
        {L"transition", checkTransition, L"opacity 5", false, {2014102400}},
        {L"transition", checkTransition, L"opacity 1s allow-discrete", true, {2024010402}},
        {L"transition", checkTransition, L"opacity 1s allow-discrete", false, {}},
        // The behaviour longhand takes the keyword without the shorthand's note.
        {L"transition-behavior", checkTransitionBehavior, L"allow-discrete", true, {}},
    };
    for (const Case &c : cases) {
        BoxReporter reporter;
        // A new reporter for each case keeps counted notes from one row out of the next, and the
        // flag must be set before the grammar runs.
        reporter.compat = c.compat;
        EXPECT_EQ(idsOf(run(reporter, c.property, c.grammar, c.value)), c.ids) << narrow(c.value);
    }
    // No counter: every offending declaration gets the error, at the whole value.
    BoxReporter reporter;
    for (int i = 0; i < 4; ++i)
        run(reporter, L"transition", checkTransition, L"none, opacity 1s");
    // An ASSERT, because the next lines index messages[3]; going on with fewer than four entries
    // would read past the end of the vector.
    ASSERT_EQ(reporter.messages.size(), 4u);
    EXPECT_EQ(reporter.messages[3].column, 1);
    EXPECT_EQ(reporter.messages[3].text,
              L"The value for the \"transition\" property contains more than one transition and uses \"none\". Using "
              L"\"none\" for any transition when there is more than one transition invalidates the entire "
              L"declaration.");
}

// The grammar is called under its own property and under a foreign one. It refuses "fast" both
// times, but the text naming the expected item may appear just for transition-duration.
TEST(StyleGrammarBox, ExpectedItemTextsOnlyUnderThePropertysOwnId)
{
    for (const bool own : {true, false}) {
        BoxReporter reporter;
        Declaration d(reporter, own ? L"transition-duration" : L"animation-duration", L"fast");
        EXPECT_FALSE(checkTransitionDuration(d.style));
        // Searches all messages, so the text may stand in any of them and other messages do no
        // harm.
        bool named = false;
        for (const RecordedValueMessage &m : reporter.messages)
            named = named || m.text.find(L"non-negative <time> value") != std::wstring::npos;
        EXPECT_EQ(named, own);
    }
}

// The single-side grammar takes one value and leaves the rest, inset takes up to four and
// inset-block up to two. For inset-area the order of a pair is free, but both words must fit
// together: "block-start top" mixes a logical with a physical word and "left left" names one side
// twice, so each stops after 1.
TEST(StyleGrammarBox, InsetGrammarsAndInsetAreaPairs)
{
    const TakeCase cases[] = {
        {L"top", checkBottom, L"auto", 1},
        {L"left", checkBottom, L"-10%", 1},
        {L"inset-inline-end", checkBottom, L"anchor(--a top)", 1},
        {L"bottom", checkBottom, L"anchor-size(width)", 1},
        {L"top", checkBottom, L"10px 20px", 1},
        {L"top", checkBottom, L"none", -1},
        {L"inset", checkInset, L"1px 2px 3px 4px 5px", 4},
        {L"inset", checkInset, L"auto 0", 2},
        {L"inset-block", checkInsetBlock, L"1px 2px 3px", 2},
        {L"inset-area", checkInsetArea, L"none", 1},
        {L"inset-area", checkInsetArea, L"left top", 2},
        {L"inset-area", checkInsetArea, L"top left", 2},
        {L"inset-area", checkInsetArea, L"center center", 2},
        {L"inset-area", checkInsetArea, L"span-all start", 2},
        {L"inset-area", checkInsetArea, L"self-start self-end", 2},
        {L"inset-area", checkInsetArea, L"block-start inline-end", 2},
        {L"inset-area", checkInsetArea, L"inline-end block-start", 2},
        {L"inset-area", checkInsetArea, L"block-start top", 1},
        {L"inset-area", checkInsetArea, L"left left", 1},
        {L"inset-area", checkInsetArea, L"x-self-end", 1},
        {L"inset-area", checkInsetArea, L"span-self-inline-start", 1},
        {L"inset-area", checkInsetArea, L"middle", -1},
    };
    for (const TakeCase &c : cases)
        expectTakes(c);
}

// checkGrammarRow serves several properties, and the property name decides which keywords it
// takes: "default" passes for touch-callout while "auto" fails for touch-select. Keywords match in
// any case, as "PLAINTEXT" shows, but a quoted "isolate" is a string and is refused. A repeated
// pan-x ends the touch-action list.
TEST(StyleGrammarBox, TouchUserBidiAndVectorGrammars)
{
    const TakeCase cases[] = {
        {L"timeline-scope", checkTimelineScope, L"none", 1},
        {L"timeline-scope", checkTimelineScope, L"--a, --b", 3},
        {L"timeline-scope", checkTimelineScope, L"none, --a", -1},
        {L"timeline-scope", checkTimelineScope, L"a", -1},
        {L"touch-action", checkTouchAction, L"auto", 1},
        {L"touch-action", checkTouchAction, L"pan-left pan-up pinch-zoom", 3},
        {L"touch-action", checkTouchAction, L"pinch-zoom pan-y", 2},
        {L"touch-action", checkTouchAction, L"pan-x pan-x", 1},
        {L"touch-action", checkTouchAction, L"zoom", -1},
        {L"-ms-touch-action", checkTouchAction, L"anything at all", 3},
        {L"touch-callout", checkGrammarRow, L"default", 1},
        {L"touch-select", checkGrammarRow, L"grippers", 1},
        {L"touch-select", checkGrammarRow, L"auto", -1},
        {L"unicode-bidi", checkUnicodeBidi, L"bidi-override", 1},
        {L"unicode-bidi", checkUnicodeBidi, L"PLAINTEXT", 1},
        {L"unicode-bidi", checkUnicodeBidi, L"-webkit-isolate", 1},
        {L"unicode-bidi", checkUnicodeBidi, L"\"isolate\"", -1},
        {L"user-drag", checkGrammarRow, L"element", 1},
        {L"user-modify", checkGrammarRow, L"read-write-plaintext-only", 1},
        {L"user-select", checkUserSelect, L"contain", 1},
        {L"user-select", checkUserSelect, L"element", -1},
        {L"vector-effect", checkGrammarRow, L"non-scaling-stroke", 1},
        {L"vector-effect", checkGrammarRow, L"scale", -1},
    };
    for (const TakeCase &c : cases)
        expectTakes(c);

    // These declarations are built by hand because the flags live on the style object, which run()
    // would discard. A prefixed bidi keyword marks the value as proprietary, and the -ms- property
    // marks it as if var() were used. Neither may report anything, which the shared reporter
    // confirms at the end.
    BoxReporter reporter;
    Declaration bidi(reporter, L"unicode-bidi", L"-webkit-plaintext");
    EXPECT_TRUE(checkUnicodeBidi(bidi.style));
    EXPECT_TRUE(isProprietaryValue(bidi.style));
    Declaration ms(reporter, L"-ms-touch-action", L"whatever");
    EXPECT_TRUE(checkTouchAction(ms.style));
    EXPECT_TRUE(isVarUsed(ms.style));
    EXPECT_TRUE(reporter.messages.empty());
}

// Each gate is tried alone and together with others. For touch-action "none", compat and the AA
// options bring one note each, and with both off nothing is said. The note on pan-left and pan-up
// needs neither gate, while "pan-x pan-y" does not cause it.
TEST(StyleGrammarBox, TouchAndBidiNotesFollowTheirGatesAndCounters)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool compat;
        bool wcagAA;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {
        {L"touch-action", checkTouchAction, L"auto", true, true, {}},
        {L"touch-action", checkTouchAction, L"none", false, false, {}},
        {L"touch-action", checkTouchAction, L"none", false, true, {2022102800}},
        {L"touch-action", checkTouchAction, L"none", true, true, {2022102800, 2016101801}},
        {L"touch-action", checkTouchAction, L"pan-left pan-up pinch-zoom", true, false, {2016101801, 2018112201}},
        {L"touch-action", checkTouchAction, L"pan-left", false, false, {2018112201}},
        {L"touch-action", checkTouchAction, L"pan-x pan-y", false, false, {}},
        {L"unicode-bidi", checkUnicodeBidi, L"isolate", true, false, {2020072901}},
        {L"unicode-bidi", checkUnicodeBidi, L"isolate", false, false, {}},
        {L"unicode-bidi", checkUnicodeBidi, L"isolate-override", true, false, {2020072902}},
        {L"unicode-bidi", checkUnicodeBidi, L"embed", true, false, {}},
        {L"user-select", checkUserSelect, L"contain", false, false, {2024041503}},
    };
    for (const Case &c : cases) {
        BoxReporter reporter;
        reporter.compat = c.compat;
        // The three option fields are switched together, so a row with wcagAA set stands for WCAG
        // 2 at level AA with accessibility checks on. The fields are not tried one by one.
        reporter.options.accessibility = reporter.options.wcag2 = c.wcagAA;
        reporter.options.levelAA = c.wcagAA;
        EXPECT_EQ(idsOf(run(reporter, c.property, c.grammar, c.value)), c.ids) << narrow(c.value);
    }
    // The counters: the Safari note once, the pan note three times, user-select contain three.
    BoxReporter reporter;
    reporter.compat = true;
    reporter.links = true;
    // The first pass adds three notes, the second and third two each, since the Safari note is
    // used up, and the fourth adds none: 3 + 2 + 2 = 7.
    for (int i = 0; i < 4; ++i) {
        run(reporter, L"touch-action", checkTouchAction, L"pan-right");
        run(reporter, L"user-select", checkUserSelect, L"contain");
    }
    // This run is there to fetch the list: user-drag with "none" adds no note, and run() returns
    // all that the loop left in the reporter.
    EXPECT_EQ(
        idsOf(run(reporter, L"user-drag", checkGrammarRow, L"none")),
        (std::vector<int32_t>{2016101801, 2018112201, 2024041503, 2018112201, 2024041503, 2018112201, 2024041503}));
}

// The physical margins and the shorthands take anchor-size() but not anchor(), and margin-before
// refuses even anchor-size(). For margin-trim, "block" and "inline" pair up in either order, while
// the side keywords form their own list. Mixing the two forms, as in "block block-start", or
// repeating a word stops after the first token.
TEST(StyleGrammarBox, MarginsMarginTrimAndMarkers)
{
    const TakeCase cases[] = {
        {L"margin", checkMargin, L"1px 2px 3px 4px", 4},
        {L"margin", checkMargin, L"1px 2px 3px 4px 5px", 4},
        {L"margin", checkMargin, L"-5% auto", 2},
        {L"margin-block", checkMarginBlock, L"1em 2em 3em", 2},
        {L"margin", checkMargin, L"anchor-size(width) auto", 2},
        {L"margin", checkMargin, L"0 calc(anchor-size(inline) / 2)", 2},
        {L"margin-block", checkMarginBlock, L"anchor-size(height) 1px anchor-size(width)", 2},
        {L"margin", checkMargin, L"anchor(top)", -1},
        {L"margin-top", checkMarginBottom, L"anchor-size(width)", 1},
        {L"margin-left", checkMarginBottom, L"-3px", 1},
        {L"margin-left", checkMarginBottom, L"none", -1},
        {L"margin-after", checkMarginAfter, L"auto", 1},
        {L"margin-before", checkMarginBefore, L"anchor-size(width)", -1},
        {L"margin-trim", checkMarginTrim, L"block inline", 2},
        {L"margin-trim", checkMarginTrim, L"inline block", 2},
        {L"margin-trim", checkMarginTrim, L"block-end block-start inline-end", 3},
        {L"margin-trim", checkMarginTrim, L"block block-start", 1},
        {L"margin-trim", checkMarginTrim, L"inline inline", 1},
        {L"margin-trim", checkMarginTrim, L"none block", 1},
        {L"margin-trim", checkMarginTrim, L"inline-start inline-start", 1},
        {L"margin-trim", checkMarginTrim, L"all", -1},
        {L"marker-start", checkMarker, L"url(#m)", 1},
        {L"marker", checkMarker, L"none", 1},
        {L"marker-end", checkMarker, L"red", -1},
    };
    for (const TakeCase &c : cases)
        expectTakes(c);
}

// The check is on the reported id and not on whether the grammar matched, because the question is
// what the math function may contain. Each function is tried both where the property allows it and
// where it does not, so a rule that is too loose fails as surely as one that is too strict.
TEST(StyleGrammarBox, AnAnchorFunctionInAMathFunctionCountsOnlyWhereThePropertyTakesIt)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool valid;
    };
    const Case cases[] = {
        // anchor(): the insets; anchor-size(): the insets, margins and sizes.
        {L"top", checkBottom, L"calc(anchor(bottom) + 4px)", true},
        {L"inset-inline-start", checkBottom, L"calc(anchor(end) + anchor-size(width))", true},
        {L"margin", checkMargin, L"calc(anchor-size(width) * -1) auto", true},
        {L"width", checkMaxBlockSize, L"calc(anchor-size(width) / 2)", true},
        // The same functions where the property takes none of them.
        {L"width", checkMaxBlockSize, L"calc(anchor(top) + 1px)", false},
        {L"margin", checkMargin, L"calc(anchor(top))", false},
        {L"padding", checkPadding, L"calc(anchor-size(width) / 2)", false},
        {L"padding", checkPadding, L"calc(1px + anchor(top))", false},
        {L"font-size", checkFontSize, L"calc(anchor-size(width) / 2)", false},
    };
    constexpr int32_t kCalcInvalid = 2014121100;
    for (const Case &c : cases) {
        BoxReporter reporter;
        const std::vector<int32_t> ids = idsOf(run(reporter, c.property, c.grammar, c.value));
        // Looks for the one id anywhere in the list, so unrelated notes on the same value do not
        // disturb the case.
        const bool refused = std::find(ids.begin(), ids.end(), kCalcInvalid) != ids.end();
        EXPECT_EQ(refused, !c.valid) << narrow(c.property) << ": " << narrow(c.value);
    }
}

// One grammar serves the whole family, and the property decides: "auto" goes with the min names
// and "none" with the max names. The -logical- names are narrower, as "stretch" and anchor-size()
// are refused there but taken by the inline-size and block-size rows. "10 px" is refused because
// the blank parts the number from its unit.
TEST(StyleGrammarBox, SizingKeywordsDependOnTheProperty)
{
    const TakeCase cases[] = {
        {L"min-width", checkMaxBlockSize, L"auto", 1},
        {L"max-width", checkMaxBlockSize, L"auto", -1},
        {L"max-height", checkMaxBlockSize, L"none", 1},
        {L"min-height", checkMaxBlockSize, L"none", -1},
        {L"max-logical-width", checkMaxBlockSize, L"none", 1},
        {L"min-logical-height", checkMaxBlockSize, L"auto", 1},
        {L"min-width", checkMaxBlockSize, L"0", 1},
        {L"min-block-size", checkMaxBlockSize, L"fit-content(10px)", 1},
        {L"max-logical-height", checkMaxBlockSize, L"-webkit-fit-content(10px)", 1},
        {L"min-inline-size", checkMaxBlockSize, L"min-content", 1},
        {L"max-inline-size", checkMaxBlockSize, L"stretch", 1},
        {L"min-logical-width", checkMaxBlockSize, L"stretch", -1},
        {L"min-block-size", checkMaxBlockSize, L"anchor-size(width)", 1},
        {L"max-logical-height", checkMaxBlockSize, L"anchor-size(width)", -1},
        {L"max-width", checkMaxBlockSize, L"10 px", -1},
    };
    for (const TakeCase &c : cases)
        expectTakes(c);
    // These keywords do not depend on the property. Twelve names with three values give 36 cases,
    // and expectTakes() runs each in both modes.
    for (const wchar_t *property : {L"max-block-size", L"max-height", L"max-inline-size", L"max-logical-height",
                                    L"max-logical-width", L"max-width", L"min-block-size", L"min-height",
                                    L"min-inline-size", L"min-logical-height", L"min-logical-width", L"min-width"})
        for (const wchar_t *value : {L"-moz-fit-content", L"-webkit-min-content", L"max-content"})
            expectTakes({property, checkMaxBlockSize, value, 1});

    // Shared by the rest of the test on purpose, because the stretch note is counted across
    // declarations.
    BoxReporter reporter;
    EXPECT_EQ(idsOf(run(reporter, L"max-inline-size", checkMaxBlockSize, L"stretch")),
              (std::vector<int32_t>{2025092500}));
    // Clearing drops the recorded messages but not the count of notes already given. The stretch
    // note above therefore still counts as the first, and the three runs below can add just two
    // more.
    reporter.messages.clear();
    // Nothing is cleared between this line and the next because this run must leave the list
    // empty; the note for "contain" comes with min-height and not with width.
    EXPECT_EQ(idsOf(run(reporter, L"width", checkMaxBlockSize, L"contain")), (std::vector<int32_t>{}));
    EXPECT_EQ(idsOf(run(reporter, L"min-height", checkMaxBlockSize, L"contain")), (std::vector<int32_t>{2025092502}));
    reporter.messages.clear();
    for (int i = 0; i < 3; ++i)
        run(reporter, L"max-width", checkMaxBlockSize, L"stretch");
    EXPECT_EQ(reporter.messages.size(), 2u);  // the fourth stretch note of the document is not shown

    Declaration negative(reporter, L"min-width", L"-1px");
    // Cleared after the declaration is built, so that what the last check finds comes from running
    // the grammar.
    reporter.engineErrors.clear();
    reporter.messages.clear();
    EXPECT_TRUE(checkMaxBlockSize(negative.style));
    // A negative length is still taken as a match, but it must not pass in silence. The complaint
    // may land in either of the two records, so one entry in either is enough.
    EXPECT_FALSE(reporter.messages.empty() && reporter.engineErrors.empty());
}

// Follows the way from a property name to its id, its dispatch record and then its grammar, and
// compares the function found with the expected one. No grammar is run. The other tests call the
// grammars directly, so a wrong table entry would not show up there.
TEST(StyleGrammarBox, EachPropertyReachesTheCallbackItsGrammarNames)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
    };
    const Case cases[] = {
        {L"top", checkBottom},
        {L"right", checkBottom},
        {L"bottom", checkBottom},
        {L"left", checkBottom},
        {L"inset-block-start", checkBottom},
        {L"inset-block-end", checkBottom},
        {L"inset-inline-start", checkBottom},
        {L"inset-inline-end", checkBottom},
        {L"inset", checkInset},
        {L"inset-block", checkInsetBlock},
        {L"inset-inline", checkInsetBlock},
        {L"inset-area", checkInsetArea},
        {L"timeline-scope", checkTimelineScope},
        {L"touch-action", checkTouchAction},
        {L"touch-callout", checkGrammarRow},
        {L"touch-select", checkGrammarRow},
        {L"unicode-bidi", checkUnicodeBidi},
        {L"user-drag", checkGrammarRow},
        {L"user-modify", checkGrammarRow},
        {L"user-select", checkUserSelect},
        {L"vector-effect", checkGrammarRow},
        {L"transition", checkTransition},
        {L"transition-behavior", checkTransitionBehavior},
        {L"transition-delay", checkTransitionDelay},
        {L"transition-duration", checkTransitionDuration},
        {L"transition-property", checkTransitionProperty},
        {L"transition-timing-function", checkTransitionTimingFunction},
        {L"margin", checkMargin},
        {L"margin-block", checkMarginBlock},
        {L"margin-inline", checkMarginBlock},
        {L"margin-top", checkMarginBottom},
        {L"margin-right", checkMarginBottom},
        {L"margin-bottom", checkMarginBottom},
        {L"margin-left", checkMarginBottom},
        {L"margin-after", checkMarginAfter},
        {L"margin-before", checkMarginBefore},
        {L"margin-trim", checkMarginTrim},
        {L"marker", checkMarker},
        {L"marker-start", checkMarker},
        {L"marker-mid", checkMarker},
        {L"marker-end", checkMarker},
        {L"max-block-size", checkMaxBlockSize},
        {L"max-inline-size", checkMaxBlockSize},
        {L"max-logical-height", checkMaxBlockSize},
        {L"max-logical-width", checkMaxBlockSize},
        {L"min-block-size", checkMaxBlockSize},
        {L"min-height", checkMaxBlockSize},
        {L"min-inline-size", checkMaxBlockSize},
        {L"min-logical-height", checkMaxBlockSize},
        {L"min-logical-width", checkMaxBlockSize},
        {L"min-width", checkMaxBlockSize},
        // Their advisories' handlers run the family's grammar.
        {L"max-height", checkMaxBlockSize},
        {L"max-width", checkMaxBlockSize},
    };
    for (const Case &c : cases) {
        const uint32_t id = getStylePropertyId(c.property, 0);
        // An id of 0 means that the name was not found. The ASSERT ends the whole test at that
        // point, so that no dispatch record is read for an id that does not exist.
        ASSERT_NE(id, 0u) << narrow(c.property);
        const StyleDispatchRecord &record = styleDispatchRecord(id);
        // A grammar that is a row of data runs through the one matcher of the rows.
        const bool row = record.kind == StyleDispatchKind::keywords || record.kind == StyleDispatchKind::valueTypes;
        // The kind of record decides which field counts. Keyword and value-type rows need no
        // lookup, a function record is looked up by its name, and other kinds by their callback
        // number. The order matters, since the callback is read just when neither of the first two
        // applies.
        const StylePropertyGrammar found = row ? checkGrammarRow
                                           : record.kind == StyleDispatchKind::function
                                               ? findStylePropertyGrammar(std::wstring_view(record.function))
                                               : findStylePropertyGrammar(static_cast<uint32_t>(record.callback));
        EXPECT_EQ(found, c.grammar) << narrow(c.property);
    }
}
