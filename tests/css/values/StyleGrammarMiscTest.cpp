// The grammars from backdrop-filter to clip-rule with the pseudo-properties of attribute values,
// anchor positioning, appearance, the content-zoom family, corner shapes, cue and d: what each
// takes, reported and quietly, the notes with their counters and gates, and linear work on long
// lists and deep conditions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleGrammarAnchors.h"
#include "css/values/StyleGrammarAppearance.h"
#include "css/values/StyleGrammarArguments.h"
#include "css/values/StyleGrammarCorners.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"

namespace {

using Grammar = bool (*)(StyleObject &);

// Binds a style object to a reporter and loads one property and value, so a grammar can read it
// from the start. The object is built around a pointer to the reporter and reports through it
// while the grammar runs, so the reporter has to be declared first and outlive the Declaration.
struct Declaration {
    StyleObject style;
    Declaration(NotesReporter &reporter, const wchar_t *property, const std::wstring &value) : style(&reporter)
    {
        // Grammars that serve several properties choose by this name, so it has to be in place
        // before one runs: matchMaskClipBox takes "border" for -webkit-mask-origin and refuses it
        // for mask-origin.
        style.setPropertyNameText(property);
        style.setValue(placedText(value.c_str()));
    }
};

// One row of a table for expectTakes: a value, the grammar that judges it and the answer wanted in
// each of the two modes. The modes differ where a grammar reports a mistake and accepts the value,
// but refuses the same value when it is quiet.
struct TakeCase {
    const wchar_t *property;
    Grammar grammar;
    const wchar_t *value;
    bool reported;      // taken while reporting
    bool quiet;         // taken quietly
    bool whole = true;  // the cursor at the end once taken
    // Rows are filled by position, so one that sets this has to spell out whole as well: in the
    // standards row for meterbar the last two values are whole, then standards.
    bool standards = false;
};

// Converts each wide character to a char on its own, with no encoding step, which suits the ASCII
// names and values used here. The result goes into failure texts and is not compared with
// anything.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// Reduces the recorded messages to their identifiers in the order they were reported, so that a
// whole run can be compared with one expected list. Columns and texts are dropped and have to be
// checked apart.
std::vector<CheckMessage> rows(const NotesReporter &reporter)
{
    std::vector<CheckMessage> out;
    for (const RecordedValueMessage &m : reporter.messages)
        out.push_back(m.message);
    return out;
}

// Runs each row twice, once reporting and once quietly, and checks the answer, where the cursor
// ends and that the quiet run says nothing. Messages of the reporting run are not looked at, so
// tests that care about them have tables of their own.
void expectTakes(const std::vector<TakeCase> &cases)
{
    for (const TakeCase &c : cases) {
        // Both modes start from a new reporter and a new style object. Note counters live as long
        // as the reporter, so sharing one would let the first run affect the second.
        for (const bool quiet : {false, true}) {
            NotesReporter reporter;
            reporter.standards = c.standards;
            Declaration d(reporter, c.property, c.value);
            // The switch to quiet has to come before the grammar is called, since it decides both
            // what is reported and, for some values, whether the value is taken.
            if (quiet)
                d.style.makeQuiet();
            const bool taken = c.grammar(d.style);
            const std::string what = narrow(c.property) + ": " + narrow(c.value) + (quiet ? " (quiet)" : "");
            EXPECT_EQ(taken, quiet ? c.quiet : c.reported) << what;
            if (taken) {
                // A grammar may take the front of a value and leave the rest to its caller. For
                // "bar bar" the caret grammar answers true with the cursor before the second word,
                // so that row has whole set to false.
                EXPECT_EQ(d.style.atEnd(), c.whole) << what;
            } else {
                // A refusal has to put the cursor back at the start even if some tokens were read,
                // or whoever tries the value next would begin in the middle of it.
                EXPECT_EQ(d.style.getPos(), 0u) << what;
            }
            if (quiet) {
                // Holds for taken and refused values alike: a quiet run leaves no message behind.
                EXPECT_TRUE(reporter.messages.empty()) << what;
            }
        }
    }
}

}  // namespace

// Pairs of near values mark the edges of each grammar. For bookmark-level, 3 and none pass while
// 0, 1.5 and the quoted "2" fail, so the level is a bare whole number above zero. For clip-path a
// box and a shape may come together, and in "border-box circle(5px) circle(5px)" the second shape
// is left over.
TEST(StyleGrammarMisc, KeywordAndComponentGrammarsFromBackdropFilterToClipRule)
{
    // checkGrammarRow stands for many properties here and finds the keywords by the property name,
    // so the name in these rows matters as much as the value. The upper-case HIDDEN and ALL show
    // that keywords match without regard to case.
    expectTakes({
        {L"backface-visibility", checkGrammarRow, L"HIDDEN", true, true},
        {L"baseline-shift", checkBaselineShift, L"auto", true, true},
        {L"baseline-shift", checkBaselineShift, L"2px", true, true},
        {L"baseline-shift", checkBaselineShift, L"-10%", true, true},
        {L"baseline-shift", checkBaselineShift, L"middle", false, false},
        {L"block-progression", checkGrammarRow, L"rl", true, true},
        {L"bookmark-level", checkBookmarkLevel, L"3", true, true},
        {L"bookmark-level", checkBookmarkLevel, L"none", true, true},
        {L"bookmark-level", checkBookmarkLevel, L"0", false, false},
        {L"bookmark-level", checkBookmarkLevel, L"\"2\"", false, false},
        {L"bookmark-level", checkBookmarkLevel, L"1.5", false, false},
        {L"box-reflect", checkBoxReflect, L"below 4px", true, true},
        {L"box-reflect", checkBoxReflect, L"4px below", true, true, false},
        {L"box-sizing", checkGrammarRow, L"border-box", true, true},
        {L"break-after", checkGrammarRow, L"recto", true, true},
        {L"break-after", checkGrammarRow, L"all", true, true},
        {L"break-before", checkGrammarRow, L"ALL", true, true},
        {L"break-before", checkGrammarRow, L"any", false, false},
        {L"break-inside", checkGrammarRow, L"page", false, false},
        {L"caption-side", checkCaptionSide, L"middle", false, false},
        {L"caret", checkCaret, L"auto auto auto", true, true},
        {L"caret", checkCaret, L"bar red manual", true, true},
        {L"caret", checkCaret, L"bar bar", true, true, false},
        {L"caret", checkCaret, L"red", true, true},
        {L"clear", checkClear, L"both", true, true},
        {L"clear", checkClear, L"all", false, false},
        {L"clip", checkClip, L"auto", true, true},
        {L"clip", checkClip, L"rect(1px, 2px, 3px, 4px)", true, true},
        {L"clip", checkClip, L"inset(1px)", false, false},
        {L"clip-path", checkClipPath, L"none", true, true},
        {L"clip-path", checkClipPath, L"url(#c)", true, true},
        {L"clip-path", checkClipPath, L"circle(5px) border-box", true, true},
        {L"clip-path", checkClipPath, L"view-box", true, true},
        {L"clip-path", checkClipPath, L"border-box circle(5px) circle(5px)", true, true, false},
        {L"clip-path", checkClipPath, L"square(5px)", false, false},
        {L"clip-rule", checkGrammarRow, L"evenodd", true, true},
        {L"box-shadow", checkBoxShadow, L"none", true, true},
        {L"box-shadow", checkBoxShadow, L"1px 1px red, inset 0 0 2px blue", true, true},
        {L"-qor-length-percentage", checkQorLengthPercentage, L"10%", true, true},
        {L"-qor-length-percentage", checkQorLengthPercentage, L"calc(1px + 2%)", true, true},
        {L"-qor-length-percentage", checkQorLengthPercentage, L"red", false, false},
        {L"-qor-svg-number-list", checkQorSvgNumberList, L"1 2,3", true, true},
        {L"-qor-svg-number-list", checkQorSvgNumberList, L"1,2 x", true, true, false},
        {L"-qor-svg-number-list", checkQorSvgNumberList, L"x", false, false},
        {L"-qor-svg-x-list", checkQorSvgXList, L"1 2px, 50%", true, true},
        {L"-qor-svg-x-list", checkQorSvgXList, L"1deg", false, false},
        {L"-qor-svg-paint", checkQorSvgPaint, L"context-stroke", true, true},
        {L"-qor-svg-paint", checkQorSvgPaint, L"url(#g) none", true, true},
        {L"-qor-svg-paint", checkQorSvgPaint, L"url(#g) red", true, true},
        {L"-qor-svg-paint", checkQorSvgPaint, L"#abc", true, true},
        {L"-qor-svg-paint", checkQorSvgPaint, L"dotted", false, false},
    });
}

// Some helpers depend on the property name and some do not. matchMaskBoxLegacy takes "text" for
// -webkit-mask-clip but refuses it for -webkit-mask-origin, whereas the keyword helpers run under
// the placeholder name x. A cross-fade percentage above 100% is accepted while reporting and
// refused quietly, and a percentage without an image or color is refused in both modes.
TEST(StyleGrammarMisc, SharedKeywordHelpersAndTheCrossFadeImage)
{
    expectTakes({
        {L"x", matchAxisKeyword, L"inline", true, true},
        {L"x", matchAxisKeyword, L"z", false, false},
        {L"x", matchCapsKeyword, L"small-caps", true, true},
        {L"x", matchCapsKeyword, L"titling-caps", true, true},
        {L"x", matchVisualBoxKeyword, L"margin-box", false, false},
        {L"x", matchGeometryBox, L"stroke-box", true, true},
        {L"x", matchShapeBox, L"stroke-box", false, false},
        {L"mask-clip", matchMaskClipBox, L"view-box", true, true},
        {L"mask-origin", matchMaskClipBox, L"border", false, false},
        {L"-webkit-mask-origin", matchMaskClipBox, L"border", true, true},
        {L"-webkit-mask-clip", matchMaskBoxLegacy, L"text", true, true},
        {L"-webkit-mask-origin", matchMaskBoxLegacy, L"text", false, false},
        {L"mask-clip", matchMaskBoxLegacy, L"padding", false, false},
        {L"x", matchCrossFadeImage, L"url(a.png) 50%", true, true},
        {L"x", matchCrossFadeImage, L"30% red", true, true},
        {L"x", matchCrossFadeImage, L"url(a.png) 120%", true, false},
        {L"x", matchCrossFadeImage, L"50%", false, false},
    });
    NotesReporter reporter;
    // Columns count from 1 and point at the percentage, not at the start of the value:
    // url('a.png') fills columns 1 to 12, the space is 13 and 120% begins at 14.
    Declaration d(reporter, L"x", L"url('a.png') 120%");
    EXPECT_TRUE(matchCrossFadeImage(d.style));
    // This has to be an ASSERT, because the next line reads the first message and would index an
    // empty list if none had come.
    ASSERT_EQ(rows(reporter), std::vector<CheckMessage>{CheckMessage::cssCrossFadePercentageRange});
    EXPECT_EQ(reporter.messages[0].column, 14);
}

TEST(StyleGrammarMisc, BaselineShiftCaptionSideAndClearNotesKeepTheirCountersAndGates)
{
    // One reporter serves both values and so plays the part of one document. A new Declaration is
    // made for each value, yet the count carries over, which shows that it is kept with the
    // reporter and not with the style object.
    NotesReporter reporter;
    // The baseline-shift note comes once per document, even for a value that fails.
    for (const wchar_t *value : {L"middle", L"sub"}) {
        Declaration d(reporter, L"baseline-shift", value);
        checkBaselineShift(d.style);
    }
    EXPECT_EQ(rows(reporter), std::vector<CheckMessage>{CheckMessage::cssBaselineShiftNote});

    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool compat;
        std::vector<CheckMessage> messages;
    };
    // The caption-side notes come without the compat option, and plain "top" stays silent even
    // with it. The clear note works the other way: inline-start is noted with compat on and passes
    // in silence with it off.
    const Case cases[] = {
        {L"caption-side", checkCaptionSide, L"top-outside", false, {CheckMessage::cssCaptionSideOutside}},
        {L"caption-side", checkCaptionSide, L"inline-end", false, {CheckMessage::cssCaptionSideInline}},
        {L"caption-side", checkCaptionSide, L"block-start", false, {CheckMessage::cssCaptionSideBlock}},
        {L"caption-side", checkCaptionSide, L"top", true, {}},
        {L"clear", checkClear, L"inline-start", true, {CheckMessage::cssClearInline}},
        {L"clear", checkClear, L"inline-start", false, {}},
    };
    for (const Case &c : cases) {
        // A reporter for each case keeps the counters apart, so a note used up by one value cannot
        // go missing for the next.
        NotesReporter notes;
        notes.compat = c.compat;
        Declaration d(notes, c.property, c.value);
        EXPECT_TRUE(c.grammar(d.style)) << narrow(c.value);
        EXPECT_EQ(rows(notes), c.messages) << narrow(c.value);
    }
    NotesReporter notes;
    // Five uses against a limit of three: the first three are noted, the last two add nothing, and
    // the count of 3 below fails if the limit is lost or changed.
    for (int i = 0; i < 5; ++i) {
        Declaration d(notes, L"caption-side", L"left");
        checkCaptionSide(d.style);
    }
    ASSERT_EQ(notes.messages.size(), 3u);
    EXPECT_EQ(notes.messages[0].text, L"The \"left\", \"right\", \"top-outside\" and \"bottom-outside\" values for the "
                                      L"\"caption-side\" property are non-standard. These values have limited or no "
                                      L"support. This message is displayed up to 3 times.");
}

// The argument grammars get the text that would stand between the parentheses of the function. For
// anchor() a side or percentage is required, the name may stand on either side of it, and a
// fallback needs a comma: "top, 10px" passes and "top 10px" fails. anchor-size() also takes empty
// arguments, which anchor() refuses.
TEST(StyleGrammarAnchors, PropertyGrammarsAndFunctionArguments)
{
    expectTakes({
        {L"anchor-name", checkAnchorName, L"none", true, true},
        {L"anchor-name", checkAnchorName, L"--a, --b", true, true},
        {L"anchor-name", checkAnchorName, L"--a --b", true, true, false},
        {L"anchor-name", checkAnchorName, L"a", false, false},
        {L"anchor-scope", checkAnchorScope, L"all", true, true},
        {L"anchor-scope", checkAnchorScope, L"--x", true, true},
        {L"anchor", checkAnchorArguments, L"--a top", true, true},
        {L"anchor", checkAnchorArguments, L"top --a", true, true},
        {L"anchor", checkAnchorArguments, L"50%", true, true},
        {L"anchor", checkAnchorArguments, L"top, 10px", true, true},
        {L"anchor", checkAnchorArguments, L"--a", false, false},
        {L"anchor", checkAnchorArguments, L"top 10px", false, false},
        {L"anchor", checkAnchorArguments, L"", false, false},
        {L"anchor-size", checkAnchorSizeArguments, L"", true, true},
        {L"anchor-size", checkAnchorSizeArguments, L"width, 20%", true, true},
        {L"anchor-size", checkAnchorSizeArguments, L"--a self-inline", true, true},
        {L"anchor-size", checkAnchorSizeArguments, L"top", false, false},
    });
}

// The rows fall into three groups. Sound conditions are taken in both modes. Mistakes within a
// well-formed condition, such as a value that belongs to another feature ("stuck: x", "snapped:
// top"), are taken while reporting and refused quietly. Broken structure, such as an open
// parenthesis, a colon with nothing after it or empty text, is refused in both.
TEST(StyleGrammarScrollState, ScrollStateConditionsTakeTheFourFeaturesWithTheirValues)
{
    expectTakes({
        {L"scroll-state", checkScrollStateArguments, L"stuck: top", true, true},
        {L"scroll-state", checkScrollStateArguments, L"STUCK: Inline-End", true, true},
        {L"scroll-state", checkScrollStateArguments, L"snapped: both", true, true},
        {L"scroll-state", checkScrollStateArguments, L"scrollable: block", true, true},
        {L"scroll-state", checkScrollStateArguments, L"scrolled: none", true, true},
        {L"scroll-state", checkScrollStateArguments, L"scrolled", true, true},
        {L"scroll-state", checkScrollStateArguments, L"(stuck: top) and (snapped: x) and (scrollable)", true, true},
        {L"scroll-state", checkScrollStateArguments, L"not (stuck: none)", true, true},
        {L"scroll-state", checkScrollStateArguments, L"((stuck: left) or (scrolled: y))", true, true},
        {L"scroll-state", checkScrollStateArguments, L"stuck: x", true, false},
        {L"scroll-state", checkScrollStateArguments, L"snapped: top", true, false},
        {L"scroll-state", checkScrollStateArguments, L"stuk: top", true, false},
        {L"scroll-state", checkScrollStateArguments, L"stuck: \"top\"", true, false},
        {L"scroll-state", checkScrollStateArguments, L"not", true, false},
        {L"scroll-state", checkScrollStateArguments, L"(stuck: top", false, false},
        {L"scroll-state", checkScrollStateArguments, L"stuck:", false, false},
        {L"scroll-state", checkScrollStateArguments, L"", false, false},
    });
    struct Case {
        const wchar_t *value;
        std::vector<CheckMessage> messages;
        int64_t column;
    };
    // Each column is that of the word at fault. In the third row "(stuck: top)" fills columns 1 to
    // 12, "and" 14 to 16 and "(snapped: x)" 18 to 29, so the "or" that breaks the chain is at 31.
    // The first operator sets the one expected from then on, which is why swapping the two swaps
    // the message.
    const Case cases[] = {
        {L"stuk: top", {CheckMessage::cssScrollStateUnknownFeature}, 1},
        {L"(snapped: top)", {CheckMessage::cssScrollStateFeatureValue}, 11},
        {L"(stuck: top) and (snapped: x) or (scrolled)", {CheckMessage::cssScrollStateExpectedAnd}, 31},
        {L"(stuck: top) or (snapped: x) and (scrolled)", {CheckMessage::cssScrollStateExpectedOr}, 30},
        {L"not", {CheckMessage::cssScrollStateMissingOperand}, 1},
        {L"((stuck: top) x)", {CheckMessage::cssScrollStateRightParen}, 15},
    };
    for (const Case &c : cases) {
        NotesReporter reporter;
        Declaration d(reporter, L"scroll-state", c.value);
        // The answer is dropped here because the table above already covers which conditions are
        // taken; this loop is about messages and their places.
        checkScrollStateArguments(d.style);
        EXPECT_EQ(rows(reporter), c.messages) << narrow(c.value);
        // The comparison above does not stop the test when it fails, so the first message is read
        // only if there is one.
        if (!reporter.messages.empty()) {
            EXPECT_EQ(reporter.messages[0].column, c.column) << narrow(c.value);
        }
    }
    // The text has to name both the feature and the rejected value, which the identifiers compared
    // above cannot show.
    NotesReporter reporter;
    Declaration d(reporter, L"scroll-state", L"(scrolled: up)");
    checkScrollStateArguments(d.style);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, L"The \"scrolled\" scroll-state feature has an invalid value \"up\".");
}

// Unlike scroll-state conditions, these take made-up feature names such as x and y without a
// message, and a range such as "(width > 10px)" passes too. What is judged is the shape:
// operators, operands and parentheses. A lone "not" is accepted while reporting and refused
// quietly.
TEST(StyleGrammarAnchors, AnchoredConditionsReportMistakesAndAcceptThemOnlyWhileReporting)
{
    expectTakes({
        {L"anchored", matchAnchoredCondition, L"fallback: top", true, true},
        {L"anchored", matchAnchoredCondition, L"(fallback: top) and (fallback: bottom)", true, true},
        {L"anchored", matchAnchoredCondition, L"not (x: 1)", true, true},
        {L"anchored", matchAnchoredCondition, L"((x: 1) or (y: 2))", true, true},
        {L"anchored", matchAnchoredCondition, L"(width > 10px)", true, true},
        {L"anchored", matchAnchoredCondition, L"not", true, false},
        {L"anchored", matchAnchoredCondition, L"((x: 1)", false, false},
        {L"anchored", matchAnchoredCondition, L"", false, false},
    });
    struct Case {
        const wchar_t *value;
        std::vector<CheckMessage> messages;
        int64_t column;
    };
    // The unclosed "((x: 1)" is refused without a message, so its column of -1 is not compared. In
    // "((x: 1) y)" the inner condition ends at column 7 and the message points at the y in column
    // 9, where the closing parenthesis was expected.
    const Case cases[] = {
        {L"not", {CheckMessage::cssAnchoredMissingOperand}, 1},
        {L"(a: 1) and (b: 2) or (c: 3)", {CheckMessage::cssAnchoredExpectedAnd}, 19},
        {L"(a: 1) or (b: 2) and (c: 3)", {CheckMessage::cssAnchoredExpectedOr}, 18},
        {L"((x: 1)", {}, -1},
        {L"((x: 1) y)", {CheckMessage::cssAnchoredRightParen}, 9},
    };
    for (const Case &c : cases) {
        NotesReporter reporter;
        reporter.links = true;
        Declaration d(reporter, L"anchored", c.value);
        matchAnchoredCondition(d.style);
        EXPECT_EQ(rows(reporter), c.messages) << narrow(c.value);
        if (!reporter.messages.empty()) {
            EXPECT_EQ(reporter.messages[0].column, c.column) << narrow(c.value);
        }
    }
    // A mixed chain goes on to its end while reporting; quietly it stops at the other operator.
    NotesReporter quietReporter;
    Declaration q(quietReporter, L"anchored", L"(a: 1) and (b: 2) or (c: 3)");
    q.style.makeQuiet();
    EXPECT_TRUE(matchAnchoredCondition(q.style));
    // The position counts tokens, not characters. "(a: 1)" is five tokens, "and" is one and "(b:
    // 2)" is five more, so 11 puts the cursor on "or". The quiet call still answers true, and its
    // caller has to notice what is left.
    EXPECT_EQ(q.style.getPos(), 11u);
    NotesReporter reporter;
    reporter.links = true;
    Declaration d(reporter, L"anchored", L"(a: 1) and (b: 2) or (c: 3)");
    EXPECT_TRUE(matchAnchoredCondition(d.style));
    // While reporting, the same value is read to its end, so the one message about the operator is
    // not followed by a second complaint about leftover text.
    EXPECT_TRUE(d.style.atEnd());
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text,
              L"Expected \"and\" instead of \"or\" here. Note: When using both \"and\" and \"or\" operators, "
              L"parentheses must be used to define the order in which they apply (otherwise the condition is invalid "
              L"and the whole rule is ignored).");
}

// Standards mode decides whether old keywords are taken: meterbar passes by default and is refused
// there. For aspect-ratio, auto may stand before or after the ratio but counts once, so the second
// word of "auto auto" is left over.
TEST(StyleGrammarAppearance, StandardCompatibleAndNonStandardKeywords)
{
    expectTakes({
        {L"appearance", checkAppearance, L"AUTO", true, true},
        {L"appearance", checkAppearance, L"textfield", true, true},
        {L"appearance", checkAppearance, L"base-select", true, true},
        {L"appearance", checkAppearance, L"meterbar", true, true},
        {L"appearance", checkAppearance, L"meterbar", false, false, true, true},
        {L"appearance", checkAppearance, L"progressbar", false, false, true, true},
        {L"appearance", checkAppearance, L"foo", false, false},
        {L"appearance", checkAppearance, L"\"auto\"", false, false},
        {L"app-region", checkGrammarRow, L"no-drag", true, true},
        {L"app-region", checkGrammarRow, L"none", false, false},
        {L"aspect-ratio", checkAspectRatio, L"16 / 9 auto", true, true},
        {L"aspect-ratio", checkAspectRatio, L"auto 16/9", true, true},
        {L"aspect-ratio", checkAspectRatio, L"auto auto", true, true, false},
    });
    struct Case {
        const wchar_t *property;
        const wchar_t *value;
        bool standards;
        bool compat;
        std::vector<CheckMessage> messages;
    };
    // When two messages come, the one on the keyword's standing precedes the one naming a
    // replacement. The meterbar row in standards mode gives the same two as the default row,
    // although the value is refused there, so a refusal does not silence them. For progressbar the
    // prefixed property drops the non-standard message and keeps the advice.
    const Case cases[] = {
        {L"appearance", L"AUTO", false, true, {CheckMessage::cssAppearanceAuto}},
        {L"appearance", L"AUTO", false, false, {}},
        {L"appearance",
         L"meterbar",
         false,
         false,
         {CheckMessage::cssAppearanceRemoved, CheckMessage::cssAppearanceUseMeter}},
        {L"appearance",
         L"meterbar",
         true,
         false,
         {CheckMessage::cssAppearanceRemoved, CheckMessage::cssAppearanceUseMeter}},
        {L"appearance",
         L"progressbar",
         false,
         false,
         {CheckMessage::cssAppearanceNonStandard, CheckMessage::cssAppearanceUseProgressBar}},
        {L"-webkit-appearance", L"progressbar", false, false, {CheckMessage::cssAppearanceUseProgressBar}},
        {L"appearance",
         L"textfield-multiline",
         false,
         false,
         {CheckMessage::cssAppearanceNonStandard, CheckMessage::cssAppearanceUseTextarea}},
        {L"appearance", L"base-select", false, false, {CheckMessage::cssValueLimitedSupport}},
        {L"appearance", L"textfield", false, true, {}},
        // The property's single number is as old as the property; a zero second number is still refused.
        {L"aspect-ratio", L"1", false, true, {}},
        {L"aspect-ratio", L"auto 1.5", false, true, {}},
        {L"aspect-ratio", L"4 / 0", false, true, {CheckMessage::cssRatioPositiveExpected}},
    };
    for (const Case &c : cases) {
        NotesReporter reporter;
        reporter.standards = c.standards;
        reporter.compat = c.compat;
        Declaration d(reporter, c.property, c.value);
        // The rows carry no grammar, so it is chosen by name, and -webkit-appearance goes to
        // checkAppearance as well. The view makes this a comparison of text; two plain wide
        // pointers would be compared by address.
        if (std::wstring_view(c.property) == L"aspect-ratio")
            checkAspectRatio(d.style);
        else
            checkAppearance(d.style);
        EXPECT_EQ(rows(reporter), c.messages) << narrow(c.property) << ": " << narrow(c.value);
    }
}

// The prefix changes the answer for content-zooming: "maybe" is taken for the plain name and
// refused for -ms-content-zooming. Lists stop at their limit and leave the rest, as with a third
// shape for corner-top-shape. A cue takes -3dB and +2.5dB after its address but leaves "3db". For
// d, path data has to be inside path(), since a bare string is refused.
TEST(StyleGrammarCorners, ContentZoomCornerShapesCueAndPath)
{
    expectTakes({
        {L"content-zooming", checkContentZooming, L"maybe", true, true},
        {L"-ms-content-zooming", checkContentZooming, L"maybe", false, false},
        {L"-ms-content-zooming", checkContentZooming, L"zoom", true, true},
        {L"-ms-content-zoom-limit", checkContentZoomLimit, L"50%", true, true},
        {L"-ms-content-zoom-limit", checkContentZoomLimit, L"50% 400%", true, true},
        {L"-ms-content-zoom-limit", checkContentZoomLimit, L"400", false, false},
        {L"-ms-content-zoom-snap", checkContentZoomSnap, L"snapList(10%, 20%) mandatory", true, true},
        {L"-ms-content-zoom-snap-points", checkContentZoomSnapPoints, L"snapInterval(0%, 100%)", true, true},
        {L"corner-top-left-shape", checkCornerShapeValue, L"notch", true, true},
        {L"corner-top-shape", checkCornerSideShape, L"round scoop", true, true},
        {L"corner-top-shape", checkCornerSideShape, L"round scoop bevel", true, true, false},
        {L"corner-shape", checkCornerShape, L"squircle superellipse(2) bevel notch", true, true},
        {L"corner-shape", checkCornerShape, L"oval", false, false},
        {L"cue", checkCue, L"url(a.wav) -3dB url(b.wav)", true, true},
        {L"cue", checkCue, L"url(a.wav) url(b.wav) +2.5dB", true, true},
        {L"cue-before", checkCueItem, L"none", true, true},
        {L"cue-before", checkCueItem, L"url(a.wav) 3db", true, true, false},
        {L"d", checkD, L"none", true, true},
        {L"d", checkD, L"path('M0 0')", true, true},
        {L"d", checkD, L"'M0 0'", false, false},
        {L"stroke-dasharray", matchDashArrayList, L"5 10, 2", true, true},
        {L"stroke-dasharray", matchDashArrayList, L"5 10%", true, true},
        {L"x", matchFamilyNameItem, L"Open Sans", true, true},
        {L"x", matchFamilyNameItem, L"'Open Sans'", true, true},
        {L"x", matchIntegerList, L"1 2 3", true, true},
        {L"x", matchColorStopItem, L"red 10%", true, true},
        {L"x", matchSelectKeyword, L"select", true, true},
        {L"x", matchIdentifierItem, L"swsh", true, true},
    });
    NotesReporter reporter;
    Declaration d(reporter, L"content-zooming", L"maybe");
    EXPECT_TRUE(checkContentZooming(d.style));
    // Taking "maybe" for the plain name also marks the value as using a variable, so code that
    // reads that mark later sees this value in the same way as one with var().
    EXPECT_TRUE(isVarUsed(d.style));
}

namespace {

// A runner host that answers an invalid value by raising a counter. It adds nothing to the
// reporter, so the message count taken in stepsFor does not include a general complaint about the
// value.
class QuietHost : public StyleRunnerHost {
public:
    void reportInvalidValue(StyleObject &) override { ++invalid; }
    int invalid = 0;
};

// Steps the value counter took to judge the value with the grammar.
uint64_t stepsFor(const wchar_t *property, const std::wstring &value, Grammar grammar, bool &valid,
                  size_t *messages = nullptr)
{
    // The step counter belongs to this reporter, and a new one is made on each call, so the number
    // returned covers this value alone.
    RecordingValueReporter reporter;
    QuietHost host;
    StyleObject object(&reporter);
    object.setPropertyNameText(property);
    object.setValue(placedText(value.c_str()));
    // The value goes through the runner here and not straight to the grammar as in expectTakes, so
    // valid is the runner's verdict on the whole run.
    valid = runCheckFunc(host, object, grammar, 0);
    if (messages != nullptr)
        *messages = reporter.messages.size();
    // Read after the run has finished, as the counter holds what has been spent up to the moment
    // it is asked.
    return reporter.valueDepth().stepsTaken();
}

// Joins n copies of the item without a separator, so the item has to bring its own comma or space.
// With n at 0 the result is empty.
std::wstring repeated(const std::wstring &item, size_t n)
{
    std::wstring out;
    for (size_t i = 0; i < n; ++i)
        out += item;
    return out;
}

}  // namespace

// Work is measured in counted steps and not in time, so the result does not depend on the speed of
// the machine. The limits are a small factor times the length, which leaves room for changes in
// detail but not for a grammar that goes back over the list for each item.
TEST(StyleGrammarMisc, LongListsAndDeepConditionsTakeLinearWork)
{
    constexpr size_t kItems = 20000;
    bool valid = false;
    // Each "1,2 " holds two numbers, so half of kItems copies give 20000 numbers. The limit is
    // 160000 steps, while a walk that restarted for each number would need a count near 20000
    // times 20000.
    const uint64_t points =
        stepsFor(L"-qor-svg-number-list", repeated(L"1,2 ", kItems / 2), checkQorSvgNumberList, valid);
    EXPECT_TRUE(valid);
    EXPECT_LE(points, 8u * kItems);
    // The closing "5" is needed because each repeated piece ends in a comma, and the list must not
    // end with one.
    const uint64_t dashes = stepsFor(L"stroke-dasharray", repeated(L"5, ", kItems) + L"5", matchDashArrayList, valid);
    EXPECT_TRUE(valid);
    EXPECT_LE(dashes, 8u * kItems);

    // Nested parentheses end at the value limit instead of recursing without bound.
    const std::wstring deep = repeated(L"(", 5000) + L"x: 1" + repeated(L")", 5000);
    size_t messages = 0;
    const uint64_t nested = stepsFor(L"anchored", deep, matchAnchoredCondition, valid, &messages);
    EXPECT_EQ(messages, 1u);  // the value's one too-complex report
    // There are 10000 parentheses, 5000 on each side, so the limit is two million steps. Whether
    // the value counts as valid is not checked, as the point is that the run ends early with a
    // single message.
    EXPECT_LE(nested, 200u * 10000);
    // A long and-chain is walked once.
    const std::wstring chain = L"(a: 1)" + repeated(L" and (a: 1)", kItems);
    const uint64_t chained = stepsFor(L"anchored", chain, matchAnchoredCondition, valid);
    EXPECT_TRUE(valid);
    // The chain has 20001 conditions joined by 20000 operators, and the limit allows 320000 steps,
    // about 16 for each operator and the condition after it.
    EXPECT_LE(chained, 16u * kItems);
}

TEST(StyleGrammarArguments, SyntaxDescriptorStrings)
{
    struct Case {
        const wchar_t *value;
        bool reported;  // valid while reporting
        bool quiet;
        std::vector<CheckMessage> messages;
        int64_t column = -1;  // of the first message
    };
    // Columns count the opening quote as 1, so "<size>" alone starts at 2 and after "<length> | "
    // at 13. An unknown type name is accepted with a message while reporting, but a missing
    // bracket is refused in both modes. The star has to stand alone, and inherit and default are
    // refused as names in either case of letters. The last row spells "<" as the escape \3c, whose
    // closing space is part of the escape.
    const Case cases[] = {
        {L"'*'", true, true, {}},
        {L"'  *  '", true, true, {}},
        {L"'   '", false, false, {}},
        {L"'<length> | <percentage>+'", true, true, {}},
        {L"'auto | <length>#'", true, true, {}},
        {L"'<length> <percentage>'", false, false, {}},
        {L"'<size>'", true, false, {CheckMessage::cssSyntaxUnknownDataType}, 2},
        {L"'<length> | <size>+'", true, false, {CheckMessage::cssSyntaxUnknownDataType}, 13},
        {L"'<length'", false, false, {CheckMessage::cssSyntaxMissingBracket}, 2},
        {L"'inherit'", false, false, {}},
        {L"'DEFAULT | <length>'", false, false, {}},
        {L"'small-caps'", true, true, {}},
        {L"'-1a'", false, false, {}},
        {L"'<length> |'", false, false, {}},
        {L"'* | <length>'", false, false, {}},
        {L"'\\3c length>'", true, true, {}},
    };
    for (const Case &c : cases) {
        for (const bool quiet : {false, true}) {
            NotesReporter reporter;
            reporter.links = true;
            Declaration d(reporter, L"syntax", c.value);
            if (quiet)
                d.style.makeQuiet();
            // The grammar is handed the string token itself, so the token has to be read from the
            // style object first.
            const StyleValueToken *token = d.style.nextToken();
            // A missing token fails this row and moves on to the next, since the call below would
            // otherwise dereference null.
            if (token == nullptr) {
                ADD_FAILURE() << "no token: " << narrow(c.value);
                continue;
            }
            EXPECT_EQ(checkSyntaxDescriptor(d.style, *token), quiet ? c.quiet : c.reported)
                << narrow(c.value) << (quiet ? " (quiet)" : "");
            EXPECT_EQ(rows(reporter), quiet ? std::vector<CheckMessage>{} : c.messages) << narrow(c.value);
            if (!quiet && !reporter.messages.empty()) {
                EXPECT_EQ(reporter.messages[0].column, c.column) << narrow(c.value);
            }
        }
    }
    // The reference link belongs to the syntax descriptor alone.
    NotesReporter reporter;
    reporter.links = true;
    Declaration d(reporter, L"syntax", L"'<size>'");
    checkSyntaxDescriptor(d.style, *d.style.nextToken());
    // The same reporter and the same string are used under another name, so the property name is
    // the sole difference between the two texts compared below.
    Declaration other(reporter, L"-x-syntax", L"'<size>'");
    checkSyntaxDescriptor(other.style, *other.style.nextToken());
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[0].text, L"Invalid or unrecognized data type name \"<size>\" in syntax. Visit "
                                         L"https://developer.mozilla.org/en-US/docs/Web/CSS/@property/syntax for "
                                         L"more information.");
    EXPECT_EQ(reporter.messages[1].text, L"Invalid or unrecognized data type name \"<size>\" in syntax.");
}

TEST(StyleGrammarArguments, SyntaxDescriptorOfAMegabyteIsReadInOnePass)
{
    std::wstring value = L"'<length>";
    // Each turn adds 14 characters, which makes over seventy thousand alternatives. Whole pieces
    // are added, so the text does not break off inside a name, and the closing quote follows after
    // the loop.
    while (value.size() < 1000000)
        value += L" | small-caps+";
    value += L"'";
    NotesReporter reporter;
    Declaration d(reporter, L"syntax", value);
    const StyleValueToken *token = d.style.nextToken();
    ASSERT_NE(token, nullptr);
    // No step count is compared here. Reading that went back over the text for each alternative
    // would show as a test that takes far too long.
    EXPECT_TRUE(checkSyntaxDescriptor(d.style, *token));
}
