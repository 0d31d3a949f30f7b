// The scroll and scrollbar grammars, the view-timeline, view-transition and will-change grammars,
// the width and height value and the @viewport descriptors: what each takes (reported and
// quietly) and where it stops, the notes with their gates and counters, and the colours the
// scrollbar pair hands to the contrast check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleGrammarCases.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarScroll.h"
#include "css/values/StyleGrammarViewTimeline.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleViewportDescriptors.h"

using namespace grammarcases;
using M = CheckMessage;

namespace {

// Keeps the pairs handed to the non-text contrast check.
class ContrastReporter : public OptionsReporter {
public:
    // Records the pair instead of judging it, so a test can look at it after the grammar has
    // returned. Whether colorList is set must be noted during the call, because the grammar is
    // expected to have cleared it by the time it returns. The two opacity flags are folded into
    // one: a single translucent colour makes the whole pair count as not opaque.
    void checkNonTextContrast(const StyleColorUse &first, const StyleColorUse &second, const LocStore *) override
    {
        pairs.push_back(
            {first.role, first.value, second.role, second.value, colorList != nullptr, first.opaque && second.opaque});
    }
    // Holds plain values copied out of the StyleColorUse arguments, so a recorded pair stays
    // readable once the grammar's own colours are gone.
    struct Pair {
        int32_t firstRole, first, secondRole, second;
        bool collecting;
        bool opaque;
    };
    std::vector<Pair> pairs;
};

// Level AA is on in both forms. The aaa flag switches levelAAA and wcag2Option512 together, which
// lets the scrollbar-width test get the first note alone with false and the touch target note as
// well with true.
StyleAccessibilityOptions accessibilityOn(bool aaa)
{
    StyleAccessibilityOptions options;
    options.accessibility = true;
    options.wcag2 = true;
    options.levelAA = true;
    options.levelAAA = aaa;
    options.wcag2Option512 = aaa;
    return options;
}

}  // namespace

// A value too many does not fail the grammar: it returns true and leaves the extra one unread. The
// four-sided shorthands stop after four values, so a fifth is left over, and the block and inline
// pairs stop after two, so "1px 2px 3px" leaves one. Margins refuse a percentage and auto is tried
// only on paddings, so the two families must not share one value matcher.
TEST(StyleGrammarScroll, MarginsPaddingsAndKeywordProperties)
{
    expectCases({
        {L"scroll-margin", checkScrollMargin, L"1px 2px 3px 4px", true, 0, {}},
        {L"scroll-margin", checkScrollMargin, L"1px 2px 3px 4px 5px", true, 1, {}},
        {L"scroll-margin-block", checkScrollMarginBlock, L"1px 2px 3px", true, 1, {}},
        {L"scroll-margin", checkScrollMargin, L"10%", false, 0, {{M::cssListItemExpected, 1}}},
        {L"scroll-padding", checkScrollPadding, L"auto 10%", true, 0, {}},
        {L"scroll-padding", checkScrollPadding, L"1px 2px 3px 4px 5px", true, 1, {}},
        {L"scroll-padding-inline", checkScrollPaddingBlock, L"auto auto auto", true, 1, {}},
        {L"scroll-padding-top", checkScrollPaddingBlockEnd, L"auto", true, 0, {}},
        {L"scroll-snap-align", checkScrollSnapAlign, L"start end", true, 0, {}},
        {L"scroll-snap-align", checkScrollSnapAlign, L"left", false, 0, {{M::cssListItemExpected, 1}}},
        {L"scroll-initial-target", checkGrammarRow, L"nearest", true, 0, {}},
        {L"scroll-marker-group", checkGrammarRow, L"after", true, 0, {}},
        {L"scroll-target-group", checkGrammarRow, L"auto", true, 0, {}},
        {L"scroll-target-group", checkGrammarRow, L"before", false, 0, {}},
    });
}

// The axis comes first and strictness second. "both bogus" still matches, because the axis alone
// is enough, and leaves the unknown word behind. "mandatory x" fails with a note about the order,
// while a plain unknown word fails without one. A strictness keyword standing alone is accepted
// under the -webkit- and -ms- names.
TEST(StyleGrammarScroll, SnapTypeWantsTheAxisFirstAndTakesLegacyTypesOnlyWithAPrefix)
{
    expectCases({
        {L"scroll-snap-type", checkScrollSnapType, L"x mandatory", true, 0, {}},
        {L"scroll-snap-type", checkScrollSnapType, L"block", true, 0, {}},
        {L"scroll-snap-type", checkScrollSnapType, L"none", true, 0, {}},
        {L"scroll-snap-type", checkScrollSnapType, L"both bogus", true, 1, {}},
        {L"scroll-snap-type", checkScrollSnapType, L"mandatory x", false, 0, {{M::cssScrollSnapStrictnessFirst, 1}}},
        {L"scroll-snap-type", checkScrollSnapType, L"bogus", false, 0, {}},
        {L"-webkit-scroll-snap-type", checkScrollSnapType, L"mandatory", true, 0, {}},
        {L"-ms-scroll-snap-type", checkScrollSnapType, L"proximity", true, 0, {}},
    });
}

// In "--a x, --b" the comma follows an inner list of name and axis. The inner list cannot continue
// with it, so it must put the comma back for the outer list, which then reads "--b" as the next
// timeline. If the comma stayed consumed, the second timeline would be left over or refused. The
// name is required in both shorthands: "block" alone fails, with a list message for
// scroll-timeline and with none for view-timeline.
TEST(StyleGrammarScroll, TimelinesGiveACommaTheInnerListCannotUseBackToTheOuterOne)
{
    expectCases({
        {L"scroll-timeline", checkScrollTimeline, L"--a x, --b", true, 0, {}},
        {L"scroll-timeline", checkScrollTimeline, L"--a, --b block", true, 0, {}},
        {L"scroll-timeline", checkScrollTimeline, L"block", false, 0, {{M::cssListItemExpected, 1}}},
        {L"scroll-timeline-axis", checkScrollTimelineAxis, L"block, y", true, 0, {}},
        {L"view-timeline-axis", checkScrollTimelineAxis, L"both", false, 0, {{M::cssListItemExpected, 1}}},
        {L"scroll-timeline-name",
         checkScrollTimelineName,
         L"none, --a, ident(--b)",
         true,
         0,
         {{M::cssIdentFunctionNote, 12}}},
        {L"scroll-timeline-name", checkScrollTimelineName, L"a", false, 0, {{M::cssListItemExpected, 1}}},
        {L"view-timeline", checkViewTimeline, L"--a block, --b 10px auto", true, 0, {}},
        {L"view-timeline", checkViewTimeline, L"--a 10px y, --b", true, 0, {}},
        {L"view-timeline", checkViewTimeline, L"block", false, 0, {}},
        {L"view-timeline-inset", checkViewTimelineInset, L"auto 10% , 5px", true, 0, {}},
        {L"view-timeline-inset", checkViewTimelineInset, L"1px 2px 3px", true, 1, {}},
        {L"view-timeline-name",
         checkViewTimelineName,
         L"none, --a, ident(--b)",
         true,
         0,
         {{M::cssIdentFunctionNote, 12}}},
        {L"view-timeline-name", checkViewTimelineName, L"a", false, 0, {{M::cssListItemExpected, 1}}},
    });
}

// With the prefix each keyword set is really checked, and the max and min limits differ: auto is
// good for the maximum but not for the minimum, which takes a length.
TEST(StyleGrammarScroll, MsOnlyPropertiesCheckOnlyThePrefixedName)
{
    expectCases({
        {L"-ms-scroll-chaining", checkScrollChaining, L"chained", true, 0, {}},
        {L"-ms-scroll-chaining", checkScrollChaining, L"bogus", false, 0, {}},
        {L"-ms-scroll-limit-x-max", checkScrollLimitMax, L"auto", true, 0, {}},
        {L"-ms-scroll-limit-y-min", checkScrollLimitMin, L"auto", false, 0, {}},
        {L"-ms-scroll-limit-y-min", checkScrollLimitMin, L"10px", true, 0, {}},
        {L"-ms-scroll-rails", checkScrollRails, L"railed", true, 0, {}},
        {L"-ms-scroll-translation", checkScrollTranslation, L"vertical-to-horizontal", true, 0, {}},
    });
    // Without the prefix the grammar accepts whatever stands there and marks the value as if it
    // used var(). Both results matter: the match alone would not show that the value was passed
    // over rather than checked.
    OptionsReporter reporter;
    Declaration d(reporter, L"scroll-rails", L"anything");
    EXPECT_TRUE(checkScrollRails(d.style));
    EXPECT_TRUE(isVarUsed(d.style));
}

// The gutter takes its two words in either order, but both-edges needs stable beside it and fails
// alone. A repeated stable is not taken twice: the first matches and the second is left over. The
// width property takes keywords only, so a length is refused.
TEST(StyleGrammarScroll, GutterAndWidthKeywords)
{
    expectCases({
        {L"scrollbar-gutter", checkScrollbarGutter, L"auto", true, 0, {}},
        {L"scrollbar-gutter", checkScrollbarGutter, L"stable both-edges", true, 0, {}},
        {L"scrollbar-gutter", checkScrollbarGutter, L"both-edges stable", true, 0, {}},
        {L"scrollbar-gutter", checkScrollbarGutter, L"stable stable", true, 1, {}},
        {L"scrollbar-gutter", checkScrollbarGutter, L"both-edges", false, 0, {}},
        {L"scrollbar-width", checkScrollbarWidth, L"auto", true, 0, {}},
        {L"scrollbar-width", checkScrollbarWidth, L"thin", true, 0, {}},
        {L"scrollbar-width", checkScrollbarWidth, L"10px", false, 0, {}},
    });
}

// Runs the same two values under three option sets: without accessibility nothing is said, with
// level AA one note appears, and with AAA the touch target note comes after it.
TEST(StyleGrammarScroll, ThinScrollbarsWarnOnceAndTheTouchTargetNoteFollowsOnlyAtLevelAAA)
{
    struct Row {
        bool accessibility;
        bool aaa;
        std::vector<M> said;
    };
    const Row rows[] = {
        {false, false, {}},
        {true, false, {M::cssScrollbarWidthAccess}},
        {true, true, {M::cssScrollbarWidthAccess, M::cssScrollbarTouchTarget}},
    };
    // The reporter is made once for each row and shared by both declarations, since that is what
    // tests the limit. Both thin and none are checked on it, yet the expected list holds each note
    // only once. A reporter for each declaration would start the counting anew and prove nothing.
    for (const Row &row : rows) {
        OptionsReporter reporter;
        if (row.accessibility)
            reporter.access = accessibilityOn(row.aaa);
        for (const wchar_t *value : {L"thin", L"none"}) {
            Declaration d(reporter, L"scrollbar-width", value);
            EXPECT_TRUE(checkScrollbarWidth(d.style));
        }
        std::vector<M> said;
        for (const RecordedValueMessage &m : reporter.messages)
            said.push_back(m.message);
        // Compares the whole list, so a missing note, a repeated one and a wrong order all fail.
        EXPECT_EQ(said, row.said) << row.accessibility << row.aaa;
    }
}

// The pair is handed over only when the grammar matches two real colours. "auto" matches without a
// pair, and "red" or "red bogus" fails without one, even though its first colour was readable.
TEST(StyleGrammarScroll, ScrollbarColourHandsThumbAndTrackToTheContrastCheckAndStopsCollecting)
{
    struct Row {
        const wchar_t *value;
        bool matched;
        size_t pairs;
        // Defaults to true so that only the translucent rows need to spell it out. Rows that
        // expect no pair never have it compared.
        bool opaque = true;
    };
    // clang-format off
    const Row rows[] = {
        {L"#777 #888", true, 1},
        {L"red blue", true, 1},
        {L"auto", true, 0},
        {L"red", false, 0},
        {L"red bogus", false, 0},
        // A translucent colour's contrast depends on what lies behind it, which the sheet does not say:
        // the pair goes marked, and the contrast check leaves it alone.
        {L"#0000 #0000", true, 1, false},
        {L"#00000080 #fff", true, 1, false},
        {L"color-mix(in oklch, currentColor 35%, #0000) #0000", true, 1, false},
        {L"#000f #ffffffff", true, 1},
    };
    // clang-format on
    for (const Row &row : rows) {
        // A fresh reporter for each row keeps the pair count and the state of colorList from
        // carrying over. In the row "#00000080 #fff" the first colour has alpha 80 and the second
        // has none, so first.opaque is false and the pair is marked not opaque. In "#000f
        // #ffffffff" both alphas are written out but are full, so the pair counts as opaque.
        ContrastReporter reporter;
        Declaration d(reporter, L"scrollbar-color", row.value);
        EXPECT_EQ(checkScrollbarColor(d.style), row.matched) << narrow(row.value);
        // Stops the test on a wrong count, so the index below is used only when a pair is really
        // there.
        ASSERT_EQ(reporter.pairs.size(), row.pairs) << narrow(row.value);
        // Whatever way the grammar left, no collection runs on into the next declaration.
        EXPECT_EQ(reporter.colorList, nullptr) << narrow(row.value);
        if (row.pairs == 1) {
            // Roles 3 and 4 tell the check which colour is which, so their order must be kept. The
            // collecting flag shows that colorList was still set at the hand-over, while the check
            // above shows it was cleared afterwards: clearing it any earlier would break this one.
            EXPECT_EQ(reporter.pairs[0].firstRole, 3);
            EXPECT_EQ(reporter.pairs[0].secondRole, 4);
            EXPECT_TRUE(reporter.pairs[0].collecting);
            EXPECT_EQ(reporter.pairs[0].opaque, row.opaque) << narrow(row.value);
        }
    }
    // The colour values need a look of their own, since the table compares only counts and flags.
    // Each short hex digit is doubled, so #777 becomes 0x777777, and the first colour written must
    // arrive first.
    ContrastReporter reporter;
    Declaration d(reporter, L"scrollbar-color", L"#777 #888");
    checkScrollbarColor(d.style);
    ASSERT_EQ(reporter.pairs.size(), 1u);
    EXPECT_EQ(reporter.pairs[0].first, 0x777777);
    EXPECT_EQ(reporter.pairs[0].second, 0x888888);
}

// The old one-word schemes are tolerated so that the reader gets a note about them instead of a
// plain mismatch. That only makes sense while messages are being given, so a quiet match refuses
// them.
TEST(StyleGrammarScroll, RemovedColourSchemesMatchOnlyWhileReportingWithTheirNoteOnce)
{
    expectCases({
        {L"scrollbar-color", checkScrollbarColor, L"dark", true, 0, {{M::cssScrollbarColorOldValue, 1}}},
    });
    // Both words go through one reporter and share one count: dark and light each match, but a
    // single message is left. The second match shows that acceptance does not depend on the note
    // still being available.
    OptionsReporter reporter;
    for (const wchar_t *value : {L"dark", L"light"}) {
        Declaration d(reporter, L"scrollbar-color", value);
        EXPECT_TRUE(checkScrollbarColor(d.style));
    }
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_NE(reporter.messages[0].text.find(L"\"scrollbar-color\" property were removed"), std::wstring::npos);
    // The same word that matched just above now fails, and the only difference is makeQuiet(). A
    // caller trying out alternatives quietly will therefore not see light as a valid value.
    Declaration quiet(reporter, L"scrollbar-color", L"light");
    quiet.style.makeQuiet();
    EXPECT_FALSE(checkScrollbarColor(quiet.style));
}

// Calls the direction matcher directly, on one reporter, so that the notes pile up in the order of
// the values. Four accepted steps give only two notes, told apart by their ids, and an unknown
// word is refused.
TEST(StyleGrammarScroll, ScrollButtonStepsHaveTheirLimitedSupportNotes)
{
    OptionsReporter reporter;
    for (const wchar_t *value : {L"up", L"inline-end", L"next", L"prev"}) {
        Declaration d(reporter, L"x", value);
        EXPECT_TRUE(matchScrollButtonDirection(d.style)) << narrow(value);
    }
    // The size must hold before the two elements are read, hence the assertion that ends the test.
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[0].id, 2025062702);
    EXPECT_EQ(reporter.messages[1].id, 2025062703);
    EXPECT_NE(reporter.messages[0].text.find(L"for ::scroll-button()"), std::wstring::npos);
    Declaration bad(reporter, L"x", L"forward");
    EXPECT_FALSE(matchScrollButtonDirection(bad.style));
}

// A transition class is a list of names and takes "a b" whole, while a transition name is a single
// one and leaves "b" unread. In will-change, auto is good only alone: with a comma and a property
// after it the match fails.
TEST(StyleGrammarViewTimeline, TransitionsAndWillChange)
{
    expectCases({
        {L"view-transition-class", checkViewTransitionClass, L"none", true, 0, {}},
        {L"view-transition-class", checkViewTransitionClass, L"a b", true, 0, {}},
        {L"view-transition-name", checkViewTransitionName, L"a b", true, 1, {}},
        {L"view-transition-name", checkViewTransitionName, L"none", true, 0, {}},
        {L"will-change", checkWillChange, L"transform, opacity", true, 0, {{M::cssWillChangeTip, 1}}},
        {L"will-change", checkWillChange, L"auto", true, 0, {{M::cssWillChangeTip, 1}}},
        {L"will-change", checkWillChange, L"scroll-position, contents", true, 0, {{M::cssWillChangeTip, 1}}},
        // The tip comes before the match, so a failing value has it too.
        {L"will-change",
         checkWillChange,
         L"auto, transform",
         false,
         0,
         {{M::cssWillChangeTip, 1}, {M::cssListItemExpected, 1}}},
    });
    // One reporter sees the same declaration twice. Both match, but the tip is given only the
    // first time.
    OptionsReporter reporter;
    for (int i = 0; i < 2; ++i) {
        Declaration d(reporter, L"will-change", L"transform");
        EXPECT_TRUE(checkWillChange(d.style));
    }
    EXPECT_EQ(reporter.messages.size(), 1u);
}

// One matcher serves all the size properties and picks its notes by property name: logical-width
// gets the width notes, while block-size gets the height ones. The name also decides what is
// accepted, since anchor-size() is taken for height and refused for min-width.
TEST(StyleGrammarViewTimeline, SizeValueKeywordsNotesAndAnchorSize)
{
    Options links;
    links.links = true;
    expectCases(
        {
            {L"width", matchSizeValue, L"auto", true, 0, {}},
            {L"width", matchSizeValue, L"50%", true, 0, {}},
            {L"width", matchSizeValue, L"10px", true, 0, {}},
            {L"height", matchSizeValue, L"-moz-available", true, 0, {}},
            {L"width", matchSizeValue, L"fit-content(10px)", true, 0, {{M::cssFitContentWidth, 1}}},
            {L"width", matchSizeValue, L"intrinsic", true, 0, {{M::cssWidthIntrinsic, 1}}},
            {L"logical-width", matchSizeValue, L"fill-available", true, 0, {{M::cssWidthFillAvailable, 1}}},
            {L"height", matchSizeValue, L"intrinsic", true, 0, {{M::cssHeightIntrinsic, 1}}},
            {L"height", matchSizeValue, L"fill-available", true, 0, {{M::cssHeightFillAvailable, 1}}},
            {L"width", matchSizeValue, L"stretch", true, 0, {{M::cssWidthStretch, 1}}},
            {L"block-size", matchSizeValue, L"stretch", true, 0, {{M::cssHeightStretch, 1}}},
            {L"height", matchSizeValue, L"anchor-size(--a width)", true, 0, {}},
            {L"min-width", matchSizeValue, L"anchor-size(--a width)", false, 0, {}},
            {L"width", matchSizeValue, L"bogus", false, 0, {}},
        },
        links);
    // The anchor-size() note is for older browsers: only with the browser-support notes.
    expectCases({{L"height", matchSizeValue, L"anchor-size(--a width)", true, 0, {{M::cssAnchorSizeFunctionNote, 23}}}},
                {.compat = true});
    // The support note follows the stretch note only where the property has one of its own.
    for (const wchar_t *property : {L"width", L"block-size"}) {
        OptionsReporter reporter;
        reporter.links = true;
        Declaration d(reporter, property, L"stretch");
        EXPECT_TRUE(matchSizeValue(d.style));
        ASSERT_EQ(reporter.messages.size(), 1u);
        // The first and the last place of "stretch" in the text differ only if the word occurs at
        // least twice. A second occurrence is the sign that the support note was added, which is
        // expected for width and not for block-size.
        const bool hasSupport =
            reporter.messages[0].text.find(L"stretch") != reporter.messages[0].text.rfind(L"stretch");
        EXPECT_EQ(hasSupport, std::wstring(property) == L"width") << narrow(reporter.messages[0].text);
    }
    // Each note at most three times a document.
    OptionsReporter reporter;
    // Five identical declarations on one reporter give three messages, and the last two still
    // match. Reaching the limit silences the note but does not change the result.
    for (int i = 0; i < 5; ++i) {
        Declaration d(reporter, L"width", L"intrinsic");
        EXPECT_TRUE(matchSizeValue(d.style));
    }
    EXPECT_EQ(reporter.messages.size(), 3u);
}

// Range names ignore case, so COVER matches, but they must be identifiers: the same word in quotes
// is refused. The word normal is not a range name either, so a caller that allows it has to match
// it separately.
TEST(StyleGrammarViewTimeline, TimelineRangeNames)
{
    expectCases({
        {L"animation-range", matchTimelineRangeName, L"entry-crossing", true, 0, {}},
        {L"animation-range", matchTimelineRangeName, L"COVER", true, 0, {}},
        {L"animation-range", matchTimelineRangeName, L"\"cover\"", false, 0, {}},
        {L"animation-range", matchTimelineRangeName, L"normal", false, 0, {}},
    });
}

// The grammar is looked up by descriptor id and aux value and then run on the same declaration. An
// aux of 5 asks for a single value: "100px 200px" then leaves one token, while with 0 width takes
// two and leaves one only from "1px 2px 3px".
TEST(StyleViewportDescriptors, GrammarsByIdAndTheSingleValueKind)
{
    struct Row {
        const wchar_t *descriptor;
        const wchar_t *value;
        uint8_t aux;
        bool matched;
        int64_t left;
        // Being reported is separate from matching. A zero min-width or min-zoom and a negative
        // max-width all match and still cause a message, while a zero zoom passes without one.
        bool reported;
    };
    const Row rows[] = {
        {L"width", L"device-width 800px", 0, true, 0, false},
        {L"width", L"1px 2px 3px", 0, true, 1, false},
        {L"width", L"100px 200px", 5, true, 1, false},
        {L"height", L"auto 50%", 0, true, 0, false},
        {L"min-width", L"0", 0, true, 0, true},
        {L"max-width", L"-10px", 0, true, 0, true},
        {L"max-height", L"device-height", 0, true, 0, false},
        {L"zoom", L"0", 0, true, 0, false},
        {L"zoom", L"150%", 0, true, 0, false},
        {L"min-zoom", L"0", 0, true, 0, true},
        {L"max-zoom", L"auto", 0, true, 0, false},
        {L"user-zoom", L"fixed", 0, true, 0, false},
        {L"orientation", L"landscape", 0, true, 0, false},
        {L"orientation", L"sideways", 0, false, 0, false},
    };
    for (const Row &row : rows) {
        const std::string what = narrow(row.descriptor) + ": " + narrow(row.value);
        OptionsReporter reporter;
        Declaration d(reporter, row.descriptor, row.value);
        const auto grammar = viewportDescriptorGrammar(d.style.getPropertyId(), row.aux);
        // The pointer is called on the next line, so a descriptor without a grammar has to end the
        // test here.
        ASSERT_NE(grammar, nullptr) << what;
        EXPECT_EQ(grammar(d.style), row.matched) << what;
        // The remaining tokens are compared only after a match, because a failed grammar makes no
        // promise here about where it stopped.
        if (row.matched) {
            EXPECT_EQ(d.style.tokensLeft(), row.left) << what;
        }
        // A complaint may land in either list, and either one counts.
        EXPECT_EQ(!reporter.messages.empty() || !reporter.engineErrors.empty(), row.reported) << what;
    }
    // Under the single-value kind only width and height are the grammars'.
    StyleObject zoom;
    zoom.setPropertyNameText(L"zoom");
    EXPECT_EQ(viewportDescriptorGrammar(zoom.getPropertyId(), 5), nullptr);
    EXPECT_EQ(viewportDescriptorGrammar(0, 0), nullptr);
}

// Guards against grammars that recurse for each list item, since their stack use would grow with
// the list. A whole match also means no item limit cuts the list short.
TEST(StyleGrammarScrollView, LongListsMatchWhole)
{
    struct Row {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *item;
    };
    const Row rows[] = {
        {L"view-timeline", checkViewTimeline, L"--a x 1px"},
        {L"view-timeline-inset", checkViewTimelineInset, L"auto 10%"},
        {L"will-change", checkWillChange, L"transform"},
        {L"scroll-timeline", checkScrollTimeline, L"--a block"},
        {L"view-timeline-name", checkViewTimelineName, L"--a"},
    };
    for (const Row &row : rows) {
        std::wstring value = row.item;
        // Starts at 1 because the value already holds the first item, which makes 100000 items
        // joined by 99999 commas.
        for (int i = 1; i < 100000; ++i)
            value += std::wstring(L", ") + row.item;
        OptionsReporter reporter;
        Declaration d(reporter, row.property, value.c_str());
        EXPECT_TRUE(row.grammar(d.style)) << narrow(row.property);
        EXPECT_EQ(d.style.tokensLeft(), 0) << narrow(row.property);
    }
}

// Nests each function 10000 deep with balanced brackets, so depth is the only thing wrong. The
// grammar must stop descending at its limit, say so once and not again on each level while it
// returns.
TEST(StyleGrammarScrollView, FunctionsNestedPastTheValueLimitGiveOneError)
{
    struct Row {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *open;
    };
    const Row rows[] = {
        {L"view-timeline-inset", checkViewTimelineInset, L"calc("},
        {L"width", matchSizeValue, L"fit-content("},
    };
    for (const Row &row : rows) {
        std::wstring value;
        for (int i = 0; i < 10000; ++i)
            value += row.open;
        value += L"1px";
        for (int i = 0; i < 10000; ++i)
            value += L")";
        OptionsReporter reporter;
        Declaration d(reporter, row.property, value.c_str());
        // The result is deliberately not compared: the test fixes the error and the depth count,
        // not whether such a value matches.
        row.grammar(d.style);
        // Counts this one message only, so other messages caused by the broken-off value do not
        // disturb the test.
        size_t tooComplex = 0;
        for (const RecordedValueMessage &m : reporter.messages)
            tooComplex += m.message == CheckMessage::cssValueTooComplex ? 1 : 0;
        EXPECT_EQ(tooComplex, 1u) << narrow(row.property);
        // Each level entered must be left again, also when the grammar gives up early. A count
        // that stayed above 0 would carry over and use up part of the limit for the next value on
        // this reporter.
        EXPECT_EQ(reporter.valueDepth().level(), 0) << narrow(row.property);
    }
}
