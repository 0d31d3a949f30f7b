// The grid, justify, place, padding, paint-order, pause, rest and perspective grammars: what each
// takes (reported and quietly) and where it stops, the errors with their places, the counted
// notes with their gates, and the grid track matchers that minmax() and repeat() reach.
#include <gtest/gtest.h>

#include <string>

#include "StyleGrammarCases.h"
#include "css/values/StyleGrammarGrid.h"
#include "css/values/StyleGrammarJustify.h"
#include "css/values/StyleGrammarPadding.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGridMatchers.h"
#include "css/values/StyleObjectQueries.h"

using namespace grammarcases;
using M = CheckMessage;

namespace {

// Default options with the compatibility notes on. Rows that expect a gated note need it; the same
// rows without it show the gate closed.
Options compat()
{
    Options options;
    options.compat = true;
    return options;
}

// The value run `times` times on one reporter (one document): the messages given.
Said runOnOneDocument(const wchar_t *property, Grammar grammar, const wchar_t *value, int times,
                      const Options &options = {})
{
    // One reporter for the whole loop, because it carries the counts that limit a note. The
    // options go in before the first declaration so that they hold from the first pass.
    OptionsReporter reporter;
    apply(reporter, options);
    for (int i = 0; i < times; ++i) {
        // The declaration is new in each pass, since matching uses up its tokens. Nothing but the
        // reporter links one pass to the next.
        Declaration d(reporter, property, value);
        // An EXPECT, so a value that fails to match is named in the output and the loop still goes
        // on to return what was said.
        EXPECT_TRUE(grammar(d.style)) << narrow(value);
    }
    return said(reporter);
}

}  // namespace

// A grid line may hold an integer, a name and "span" in free order, but "span" needs something to
// span. The grammar is tried under start and end properties alike, which share it.
TEST(StyleGrammarGrid, GridLinesTakeIntegersNamesAndSpanInAnyOrder)
{
    // Rows give property, grammar, value, whether it matched, the tokens left and the messages
    // with their columns, counted from 1. In "span 0" the 0 stands in column 6, so the place is 6.
    // A negative integer counts lines from the end, so -3 is silent while "span -1" is reported.
    // "auto" is no line name: in "foo Auto" it is left over, whatever its case.
    expectCases({
        {L"grid-row-start", checkGridColumnStart, L"auto", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"span", false, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"span 2", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"2 span", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"span foo", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"SPAN foo", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"Span", false, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"foo Auto", true, 1, {}},
        {L"grid-row-start", checkGridColumnStart, L"foo span 2", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"-1 foo", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"-3", true, 0, {}},
        {L"grid-row-start", checkGridColumnStart, L"foo bar", true, 1, {}},
        {L"grid-row-start", checkGridColumnStart, L"10px", false, 0, {}},
        {L"grid-column-end", checkGridColumnStart, L"span 0", true, 0, {{M::cssGridLineSpanIntegerNotPositive, 6}}},
        {L"grid-column-end", checkGridColumnStart, L"span -1", true, 0, {{M::cssGridLineSpanIntegerNotPositive, 6}}},
        {L"grid-column-end", checkGridColumnStart, L"0", true, 0, {{M::cssGridLineIntegerZero, 1}}},
        {L"grid-column-end", checkGridColumnStart, L"0 foo", true, 0, {{M::cssGridLineIntegerZero, 1}}},
    });
}

// After matching, the start and end lines are compared. Equal ones are accepted with a warning at
// the start of the value.
TEST(StyleGrammarGrid, AreaColumnAndRowWarnOfTheSameStartAndEndLine)
{
    // The order in grid-area is row start, column start, row end, column end, so "a / b / a / b"
    // warns of both pairs and "a / b / A" of the rows alone, the case of the name being ignored.
    // Lines that are "auto" or hold "span" are exempt. When the part after a slash is bad, the
    // slash stays with it: "a / 10px" leaves 2 tokens and the message points to the slash in
    // column 3.
    expectCases({
        {L"grid-area",
         checkGridArea,
         L"a / b / a / b",
         true,
         0,
         {{M::cssGridAreaSameRowLines, 1}, {M::cssGridAreaSameColumnLines, 1}}},
        {L"grid-area", checkGridArea, L"a / b / A", true, 0, {{M::cssGridAreaSameRowLines, 1}}},
        {L"grid-area", checkGridArea, L"auto / auto / auto", true, 0, {}},
        {L"grid-area", checkGridArea, L"span 2 / 1 / span 3 / 2", true, 0, {}},
        {L"grid-area", checkGridArea, L"a / 10px", true, 2, {{M::cssGridAreaLineAfterSlash, 3}}},
        {L"grid-area", checkGridArea, L"a / b / c / d / e", true, 2, {}},
        {L"grid-column", checkGridColumn, L"1 / 1", true, 0, {{M::cssGridColumnSameLines, 1}}},
        {L"grid-column", checkGridColumn, L"1 / span 2", true, 0, {}},
        {L"grid-column", checkGridColumn, L"span 2 / span 2", true, 0, {}},
        {L"grid-row", checkGridRow, L"Span a / span a", true, 0, {}},
        {L"grid-row", checkGridRow, L"a 2 / a 2", true, 0, {{M::cssGridRowSameLines, 1}}},
        {L"grid-area", checkGridArea, L"span 2 / 1 / span 2 / 1", true, 0, {{M::cssGridAreaSameColumnLines, 1}}},
        {L"grid-column", checkGridColumn, L"auto / auto", true, 0, {}},
        {L"grid-row", checkGridRow, L"x / x", true, 0, {{M::cssGridRowSameLines, 1}}},
        {L"grid-row", checkGridRow, L"x / ", true, 1, {{M::cssGridColumnLineAfterSlash, 3}}},
        {L"grid-row", checkGridRow, L"x / 2.5em", true, 2, {{M::cssGridColumnLineAfterSlash, 3}}},
    });
}

// Without the prefix these grammars return true and consume nothing, so the whole value shows up
// as left over: 3 tokens for "anything at all". With the prefix the value is really matched, and
// "left" is refused for the alignment.
TEST(StyleGrammarGrid, TheObsoletePropertiesAreCheckedOnlyWithTheirPrefix)
{
    expectCases({
        {L"-ms-grid-column", checkGridColumn, L"2", true, 0, {}},
        {L"-ms-grid-column", checkGridColumn, L"a / b", false, 0, {}},
        {L"-ms-grid-columns", checkGridColumns, L"none", true, 0, {}},
        {L"-ms-grid-columns", checkGridColumns, L"1fr 1fr", true, 2, {}},
        {L"grid-columns", checkGridColumns, L"none", true, 1, {}},
        {L"-ms-grid-row-span", checkGridColumnSpan, L"3", true, 0, {}},
        {L"grid-row-span", checkGridColumnSpan, L"anything at all", true, 3, {}},
        {L"-ms-grid-column-align", checkGridColumnAlign, L"stretch", true, 0, {}},
        {L"-ms-grid-column-align", checkGridColumnAlign, L"left", false, 0, {}},
        {L"grid-row-align", checkGridColumnAlign, L"left", true, 1, {}},
    });
    // Unchecked: the value is marked as var() marks it, so that the runner reports nothing.
    OptionsReporter reporter;
    // A value that the prefixed property would refuse, so the match below can come just from
    // skipping the check.
    Declaration unprefixed(reporter, L"grid-column-span", L"x y");
    ASSERT_TRUE(checkGridColumnSpan(unprefixed.style));
    // The mark is what tells a skipped check from a match, as the grammar returns true for both.
    EXPECT_TRUE(isVarUsed(unprefixed.style));
    Declaration prefixed(reporter, L"-ms-grid-column-span", L"2");
    ASSERT_TRUE(checkGridColumnSpan(prefixed.style));
    // The prefixed value was matched in the normal way and must stay unmarked, or later checks
    // would pass over it too.
    EXPECT_FALSE(isVarUsed(prefixed.style));
}

// Covers the plain track list, the list around an automatic repeat and the subgrid name list,
// which one property accepts as alternatives.
TEST(StyleGrammarGrid, TrackListsLineNamesAndTheThreeKindsOfRepeat)
{
    // Line names are separated by spaces, so "[a, b]" is refused, while an empty "[]" is fine. An
    // automatic repeat may stand beside fixed sizes, as in "100px repeat(auto-fill, 100px) [end]",
    // but not beside a flexible one. The last two rows run one grammar on the same word: the
    // message is given for grid-auto-rows and not for grid.
    expectCases({
        {L"grid-template-columns", checkGridTemplateColumns, L"none", true, 0, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"1fr auto min-content 20% 10px", true, 0, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"[] 1fr [a b] 2fr [c]", true, 0, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"[a, b] 1fr", false, 0, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"minmax(10px, 1fr) fit-content(20px)", true, 0, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"repeat(2, 1fr) 100px", true, 0, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"100px repeat(auto-fill, 100px) [end]", true, 0, {}},
        {L"grid-template-columns",
         checkGridTemplateColumns,
         L"repeat(2, 100px) repeat(auto-fit, [a] 10px)",
         true,
         0,
         {}},
        // The auto list takes the repeat alone (1fr is no fixed size): the runner reports the 1fr.
        {L"grid-template-columns", checkGridTemplateColumns, L"repeat(auto-fill, 100px) 1fr", true, 1, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"subgrid", true, 0, {}},
        {L"grid-template-columns", checkGridTemplateColumns, L"subgrid [a] [b] repeat(2, [c])", true, 0, {}},
        {L"grid-template-rows", checkGridTemplateRows, L"red", false, 0, {}},
        {L"grid-auto-columns", checkGridAutoColumns, L"min-content 1fr minmax(10px, auto)", true, 0, {}},
        {L"grid-auto-rows", checkGridAutoRows, L"red", false, 0, {{M::cssListItemExpected, 1}}},
        {L"grid", checkGridAutoRows, L"red", false, 0, {}},
    });
}

TEST(StyleGrammarGrid, TheRepeatKindsAreToldApartByQuietTrials)
{
    // Expected answers for one repeat(), by kind. The kinds overlap: repeat(2, 100px) suits the
    // track and the fixed repeat, as a fixed size is also a track size.
    struct Case {
        const wchar_t *value;
        bool track, fixed, autoRepeat;
    };
    // 1fr is flexible, so it rules out the fixed repeat, and auto-fill in place of a count makes
    // the repeat automatic.
    const Case cases[] = {
        {L"repeat(auto-fill, 100px)", false, false, true},
        {L"repeat(2, 1fr)", true, false, false},
        {L"repeat(2, 100px)", true, true, false},
    };
    for (const Case &c : cases) {
        const std::pair<Grammar, bool> matchers[] = {
            {matchTrackRepeat, c.track}, {matchFixedRepeat, c.fixed}, {matchAutoRepeat, c.autoRepeat}};
        for (const auto &[matcher, expected] : matchers) {
            // A new reporter and declaration for every matcher, because one that succeeds consumes
            // the tokens the next would need.
            OptionsReporter reporter;
            Declaration d(reporter, L"grid-template-columns", c.value);
            // The track repeat takes any repeat() and leaves its arguments to their own check.
            const bool took = matcher(d.style);
            if (matcher == matchTrackRepeat)
                EXPECT_TRUE(took) << narrow(c.value);
            else
                EXPECT_EQ(took, expected) << narrow(c.value);
        }
        OptionsReporter reporter;
        Declaration d(reporter, L"grid-template-columns", c.value);
        // The list matcher needs an automatic repeat somewhere in the value and refuses the two
        // counted ones. That refusal is what leaves them to the ordinary track list.
        EXPECT_EQ(matchAutoTrackList(d.style), c.autoRepeat) << narrow(c.value);
    }
}

// minmax() and repeat() reach the grid matchers through a table of function pointers. The first
// half of the test checks the entries, the second half that arguments really are checked by way of
// them.
TEST(StyleGrammarGrid, MinmaxAndRepeatArgumentsReachTheRegisteredTrackMatchers)
{
    const StyleGridMatchers &table = styleGridMatchers();
    // The pointers are compared one by one because a swapped pair would still run and just accept
    // the wrong sizes, for instance a flexible track where a fixed one is required.
    EXPECT_EQ(table.trackSize, matchTrackSize);
    EXPECT_EQ(table.fixedSize, matchFixedSize);
    EXPECT_EQ(table.lineNames, matchLineNames);
    EXPECT_EQ(table.inflexibleBreadth, matchInflexibleBreadth);
    EXPECT_EQ(table.trackBreadth, matchTrackBreadth);
    EXPECT_EQ(table.fixedBreadth, matchFixedBreadth);
    // A minmax() inside repeat() is a track size of its own: a flexible minimum is refused there,
    // and line names with a comma are refused inside repeat().
    const struct {
        const wchar_t *value;
        // True when the value must give no message at all.
        bool clean;
    } cases[] = {
        {L"repeat(2, [a] minmax(10px, 1fr) [b])", true},
        {L"repeat(2, minmax(1fr, 10px))", false},
        {L"repeat(2, [a, b] 10px)", false},
        {L"minmax(auto, 1fr)", true},
        {L"minmax(1fr, 1fr)", false},
    };
    for (const auto &c : cases) {
        OptionsReporter reporter;
        Declaration d(reporter, L"grid-template-columns", c.value);
        // The result is not looked at, because the outer function can match while its arguments
        // are at fault. The messages below are what tells the two apart.
        checkGridTemplateColumns(d.style);
        // A flexible size is allowed as the maximum and refused as the minimum, so minmax(auto,
        // 1fr) is silent and minmax(1fr, 1fr) is not. The second value shows that the rule also
        // holds one level down, inside repeat().
        EXPECT_EQ(reporter.messages.empty(), c.clean) << narrow(c.value);
    }
}

// The shorthands are built from the longhand grammars, so the rows move from the template and its
// areas through the automatic flow to "grid", which combines them.
TEST(StyleGrammarGrid, TemplatesAreasAutoFlowTheShorthandAndGaps)
{
    // A bad part after the slash fails the whole template, with the message at the slash: column 7
    // in "100px / red", column 5 after the area string. In "grid", "dense" needs "auto-flow"
    // beside it, in either order, and so "dense / 1fr" is refused. As a grid-auto-flow value,
    // "auto-flow" itself is unknown. Repeated or conflicting flow words are left over, 1 token.
    expectCases({
        {L"grid-template", checkGridTemplate, L"none", true, 0, {}},
        {L"grid-template", checkGridTemplate, L"100px / 1fr 1fr", true, 0, {}},
        {L"grid-template", checkGridTemplate, L"100px / red", false, 0, {{M::cssGridTemplateColumnsAfterSlash, 7}}},
        {L"grid-template", checkGridTemplate, L"\"a a\" \"b b\" / 1fr 1fr", true, 0, {}},
        {L"grid-template", checkGridTemplate, L"[top] \"a\" 100px [bottom] \"b\" / [l] 1fr [r]", true, 0, {}},
        {L"grid-template",
         checkGridTemplate,
         L"\"a\" / red",
         false,
         0,
         {{M::cssGridTemplateExplicitListAfterSlash, 5}}},
        {L"grid-template-areas", checkGridTemplateAreas, L"\"a b\" \"c d\"", true, 0, {}},
        {L"grid-template-areas", checkGridTemplateAreas, L"none", true, 0, {}},
        {L"grid-template-areas", checkGridTemplateAreas, L"a", false, 0, {{M::cssListItemExpected, 1}}},
        {L"grid-auto-flow", checkGridAutoFlow, L"row dense", true, 0, {}},
        {L"grid-auto-flow", checkGridAutoFlow, L"dense column", true, 0, {}},
        {L"grid-auto-flow", checkGridAutoFlow, L"column", true, 0, {}},
        {L"grid-auto-flow", checkGridAutoFlow, L"row column", true, 1, {}},
        {L"grid-auto-flow", checkGridAutoFlow, L"dense dense", true, 1, {}},
        {L"grid-auto-flow", checkGridAutoFlow, L"auto-flow", false, 0, {}},
        {L"grid", checkGrid, L"auto-flow / 1fr", true, 0, {}},
        {L"grid", checkGrid, L"auto-flow dense 100px / 1fr", true, 0, {}},
        {L"grid", checkGrid, L"100px / auto-flow 1fr", true, 0, {}},
        {L"grid", checkGrid, L"100px / dense auto-flow", true, 0, {}},
        {L"grid", checkGrid, L"dense / 1fr", false, 0, {}},
        {L"grid", checkGrid, L"none", true, 0, {}},
        {L"grid", checkGrid, L"\"a\" 10px / 1fr", true, 0, {}},
        {L"gap", checkGap, L"10px 20px", true, 0, {}},
        {L"gap", checkGap, L"normal", true, 0, {}},
        {L"gap", checkGap, L"1px 2px 3px", true, 1, {}},
        {L"column-gap", checkColumnGap, L"5%", true, 0, {}},
        {L"row-gap", checkColumnGap, L"auto", false, 0, {}},
    });
}

TEST(StyleGrammarGrid, SubgridHasNoNoteAndMasonryIsAlwaysGivenUpToThreeTimes)
{
    // Every engine has shipped subgrid since 2023: no note, whatever the options.
    EXPECT_TRUE(runOnOneDocument(L"grid-template-rows", checkGridTemplateRows, L"subgrid", 2).empty());
    // Run with the compatibility notes on, since that is the gate behind which such a note would
    // appear.
    EXPECT_TRUE(runOnOneDocument(L"grid-template-rows", checkGridTemplateRows, L"subgrid [a]", 2, compat()).empty());
    // Four passes give three notes, so the limit is reached and holds. No option is set, which
    // shows that this note has no gate.
    EXPECT_EQ(runOnOneDocument(L"grid-template-columns", checkGridTemplateColumns, L"masonry", 4),
              (Said{{M::cssGridMasonryNote, 1}, {M::cssGridMasonryNote, 1}, {M::cssGridMasonryNote, 1}}));
    // A new reporter, since a count already used up would leave no message whose text could be
    // read.
    OptionsReporter reporter;
    Declaration d(reporter, L"grid-template-columns", L"masonry");
    ASSERT_TRUE(checkGridTemplateColumns(d.style));
    // Guards the index below; an empty list would make it undefined behaviour.
    ASSERT_EQ(reporter.messages.size(), 1u);
    // The whole text is compared, including the property name filled in from the declaration and
    // the sentence on the limit.
    EXPECT_EQ(narrow(reporter.messages[0].text),
              "The experimental \"masonry\" value for the \"grid-template-columns\" property has limited or no "
              "support. This message is displayed up to 3 times.");
}

// Each kind of position has its own note, so the same values run twice: first with the notes off,
// then on, with the messages expected to differ and the matching to stay the same.
TEST(StyleGrammarGrid, JustifyContentTakesItsPositionsAndGivesItsNotesUnderTheirGates)
{
    // The baseline message is given without any option, as it goes with a refused value and is no
    // compatibility note. "safe" needs a position beside it.
    expectCases({
        {L"justify-content", checkJustifyContent, L"center", true, 0, {}},
        {L"justify-content", checkJustifyContent, L"space-evenly", true, 0, {}},
        {L"justify-content", checkJustifyContent, L"safe center", true, 0, {}},
        {L"justify-content", checkJustifyContent, L"safe", false, 0, {}},
        {L"justify-content", checkJustifyContent, L"baseline", false, 0, {{M::cssJustifyContentBaseline, 1}}},
        {L"justify-content", checkJustifyContent, L"center left", true, 1, {}},
    });
    // With the notes on, the place is that of the word concerned and not of the value: "safe" is
    // in column 1 of "safe center" and in column 8 of "center safe". "unsafe left" gives two
    // notes, at 1 and at 8, one for each word. "center" stays silent, so the option by itself adds
    // nothing.
    expectCases(
        {
            {L"justify-content", checkJustifyContent, L"center", true, 0, {}},
            {L"justify-content", checkJustifyContent, L"space-evenly", true, 0, {{M::cssJustifyContentSpaceEvenly, 1}}},
            {L"justify-content", checkJustifyContent, L"stretch", true, 0, {{M::cssJustifyContentStretch, 1}}},
            {L"justify-content", checkJustifyContent, L"end", true, 0, {{M::cssJustifyContentStartEnd, 1}}},
            {L"justify-content", checkJustifyContent, L"right", true, 0, {{M::cssJustifyContentLeftRight, 1}}},
            {L"justify-content", checkJustifyContent, L"safe center", true, 0, {{M::cssJustifyContentSafeUnsafe, 1}}},
            {L"justify-content", checkJustifyContent, L"center safe", true, 0, {{M::cssJustifyContentSafeUnsafe, 8}}},
            {L"justify-content",
             checkJustifyContent,
             L"unsafe left",
             true,
             0,
             {{M::cssJustifyContentSafeUnsafe, 1}, {M::cssJustifyContentLeftRight, 8}}},
        },
        compat());
    // The notes have separate limits: three for the overflow words in four passes here, and one
    // for "start" in the two passes below.
    EXPECT_EQ(runOnOneDocument(L"justify-content", checkJustifyContent, L"safe center", 4, compat()).size(), 3u);
    EXPECT_EQ(runOnOneDocument(L"justify-content", checkJustifyContent, L"start", 2, compat()).size(), 1u);
    OptionsReporter reporter;
    // The note is gated, so without these options the message list would be empty and the ASSERT
    // below would fail.
    apply(reporter, compat());
    Declaration d(reporter, L"justify-content", L"start");
    ASSERT_TRUE(checkJustifyContent(d.style));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(narrow(reporter.messages[0].text),
              "The \"start\" and \"end\" values for the \"justify-content\" property have good support now but some "
              "older browsers may not support these values.. This message is displayed only once.");
}

// Here, unlike in justify-content, an overflow word has a fixed place in front of the position.
// "center unsafe" is still matched, but with a message at column 8, where the word stands.
TEST(StyleGrammarGrid, JustifyItemsAndSelfWithTheOverflowPositionOrder)
{
    // "legacy" may stand alone or on either side of a position, but in justify-items alone;
    // justify-self refuses it. "auto" is the reverse: justify-items takes it with a message. An
    // overflow word alone is refused and reported.
    expectCases({
        {L"justify-items", checkJustifyItems, L"auto", true, 0, {{M::cssJustifyItemsAuto, 1}}},
        {L"justify-items", checkJustifyItems, L"legacy", true, 0, {}},
        {L"justify-items", checkJustifyItems, L"legacy left", true, 0, {}},
        {L"justify-items", checkJustifyItems, L"center legacy", true, 0, {}},
        {L"justify-items", checkJustifyItems, L"left", true, 0, {}},
        {L"justify-items", checkJustifyItems, L"unsafe left", true, 0, {}},
        {L"justify-items", checkJustifyItems, L"unsafe", false, 0, {{M::cssOverflowPositionAlone, 1}}},
        {L"justify-items", checkJustifyItems, L"anchor-center", true, 0, {}},  // its note: older browsers
        {L"justify-self", checkJustifySelf, L"center unsafe", true, 0, {{M::cssOverflowPositionAfter, 8}}},
        {L"justify-self", checkJustifySelf, L"first baseline", true, 0, {}},
        {L"justify-self", checkJustifySelf, L"self-end", true, 0, {}},
        {L"justify-self", checkJustifySelf, L"legacy", false, 0, {}},
    });
    // The quiet run refuses "auto", so that a probe does not take it.
    OptionsReporter reporter;
    Declaration d(reporter, L"justify-items", L"auto");
    // Has to come before the check, as it changes what the grammar accepts: the same "auto"
    // matches in the table above, with its message.
    d.style.makeQuiet();
    EXPECT_FALSE(checkJustifyItems(d.style));
    // The reference page is named only while reference links are on.
    Options links;
    // The option affects the wording and not the verdict. "safe" alone is refused either way.
    links.links = true;
    OptionsReporter linked;
    apply(linked, links);
    Declaration l(linked, L"justify-self", L"safe");
    EXPECT_FALSE(checkJustifySelf(l.style));
    ASSERT_EQ(linked.messages.size(), 1u);
    // Just the end of the reference is looked for, so the test does not depend on the rest of the
    // sentence.
    EXPECT_NE(linked.messages[0].text.find(L"/justify-self for more information."), std::wstring::npos);
}

// One value serves both the align and the justify property if it suits both; otherwise a second
// value is read for justify. The messages may come from either side.
TEST(StyleGrammarGrid, PlaceShorthandsPairAlignWithJustify)
{
    // "first" shows both sides at work: the align grammar reports the missing "baseline", then the
    // value proves unfit for justify-content, so two messages stand at column 1 and the value
    // fails. In "center bogus" the first word serves for both and the second is left over. "left"
    // belongs to justify alone, yet "center left" is valid because it comes second.
    expectCases({
        {L"place-content", checkPlaceContent, L"center", true, 0, {}},
        {L"place-content", checkPlaceContent, L"space-between", true, 0, {}},
        // A lone baseline position is valid (justify-content falls back to start); "first" alone
        // is taken by the align grammar's report only, and suits no justify-content value.
        {L"place-content", checkPlaceContent, L"baseline", true, 0, {}},
        {L"place-content", checkPlaceContent, L"last baseline", true, 0, {{M::cssAlignContentLastBaseline, 1}}},
        {L"place-content",
         checkPlaceContent,
         L"first",
         false,
         0,
         {{M::cssBaselineKeywordMissing, 1}, {M::cssPlaceContentSingleValue, 1}}},
        {L"place-content", checkPlaceContent, L"center left", true, 0, {}},
        {L"place-content", checkPlaceContent, L"center bogus", true, 1, {}},
        {L"place-items", checkPlaceItems, L"center left", true, 0, {}},
        {L"place-items", checkPlaceItems, L"baseline", true, 0, {}},
        {L"place-self", checkPlaceSelf, L"auto center", true, 0, {}},
        {L"place-self", checkPlaceSelf, L"bogus", false, 0, {}},
    });
}

// These small grammars share one pattern: they take as many parts as the property allows and leave
// the rest, so an extra part gives a match with tokens left and not a failure.
TEST(StyleGrammarGrid, PaddingPagePaintOrderPauseRestAndPerspective)
{
    // The box shorthand takes four sizes and the logical pairs take two, so a fifth or a third is
    // the 1 token left. In paint-order a repeated word is left over, as is a word after "normal".
    // A pause or rest joins a time with a strength: both orders appear, in "10ms strong" and
    // "x-weak 1s", and a second strength word is left. The before and after properties share a
    // grammar.
    expectCases({
        {L"padding", checkPadding, L"1px 2px 3px 4px", true, 0, {}},
        {L"padding", checkPadding, L"1px 2px 3px 4px 5px", true, 1, {}},
        {L"padding", checkPadding, L"auto", false, 0, {}},
        {L"padding-block", checkPaddingBlock, L"1px 2%", true, 0, {}},
        {L"padding-inline", checkPaddingBlock, L"1px 2px 3px", true, 1, {}},
        {L"page", checkPage, L"auto", true, 0, {}},
        {L"page", checkPage, L"toc", true, 0, {}},
        {L"page", checkPage, L"\"toc\"", false, 0, {}},
        {L"paint-order", checkPaintOrder, L"normal", true, 0, {}},
        {L"paint-order", checkPaintOrder, L"stroke fill", true, 0, {}},
        {L"paint-order", checkPaintOrder, L"fill fill", true, 1, {}},
        {L"paint-order", checkPaintOrder, L"markers stroke fill", true, 0, {}},
        {L"paint-order", checkPaintOrder, L"normal fill", true, 1, {}},
        {L"paint-order", checkPaintOrder, L"none", false, 0, {}},
        {L"pause", checkPause, L"10ms strong", true, 0, {}},
        {L"pause", checkPause, L"strong", true, 0, {}},
        {L"pause", checkPause, L"x-loud", false, 0, {}},
        {L"pause", checkPause, L"strong x-loud", true, 1, {}},
        {L"pause-after", checkPauseAfter, L"2s", true, 0, {}},
        {L"rest", checkRest, L"x-weak 1s", true, 0, {}},
        {L"rest-before", checkRestAfter, L"medium", true, 0, {}},
        {L"perspective", checkGrammarRow, L"none", true, 0, {}},
        {L"perspective", checkGrammarRow, L"500px", true, 0, {}},
        {L"perspective-origin", checkPerspectiveOrigin, L"left top", true, 0, {}},
    });
    // The paint-order note is given before matching, once a document, with compatibility notes.
    EXPECT_TRUE(runOnOneDocument(L"paint-order", checkPaintOrder, L"fill", 2).empty());
    // Two passes on one document with a single note expected, so this covers the gate, open here
    // and closed in the line above, as well as the limit of one.
    const Said notes = runOnOneDocument(L"paint-order", checkPaintOrder, L"fill", 2, compat());
    ASSERT_EQ(notes.size(), 1u);
    // The first half of the pair is the message. Its place is not checked here.
    EXPECT_EQ(notes[0].first, M::cssPaintOrderSvg2Note);
}
