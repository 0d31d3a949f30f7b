// The blending, object, offset, opacity and order grammars and the outline, overflow, overlay and
// overscroll grammars: what each takes and leaves, the notes behind their options and counters,
// the resolution of "auto" in the outline shorthand and the overflow markers.
#include <gtest/gtest.h>

#include "StyleGrammarCases.h"
#include "css/values/StyleGrammarBackgrounds.h"
#include "css/values/StyleGrammarBlending.h"
#include "css/values/StyleGrammarOutline.h"
#include "css/values/StyleGrammarRows.h"

namespace {

using namespace grammarcases;
using M = CheckMessage;

// The number after the verdict is how many tokens are left. "left 10% top" is taken with 1 left:
// the first two words form a position and "top" stays behind, while the four-part form is read
// whole. In "screen, plus-darker" the note points at column 9, the start of the second list item
// and not of the value.
TEST(StyleGrammarBlending, KeywordsPositionsAndNumbers)
{
    expectCases({
        {L"mix-blend-mode", checkMixBlendMode, L"multiply", true, 0, {}},
        {L"mix-blend-mode", checkMixBlendMode, L"plus-darker", true, 0, {{M::cssMixBlendModePlus, 1}}},
        {L"mix-blend-mode", checkMixBlendMode, L"plus-lighter", true, 0, {}},
        {L"mix-blend-mode", checkMixBlendMode, L"plus", false, 0, {}},
        {L"background-blend-mode",
         checkBackgroundBlendMode,
         L"screen, plus-darker",
         true,
         0,
         {{M::cssBackgroundBlendModePlus, 9}}},
        {L"nbsp-mode", checkGrammarRow, L"space", true, 0, {}},
        {L"object-fit", checkGrammarRow, L"scale-down", true, 0, {}},
        {L"object-fit", checkGrammarRow, L"stretch", false, 0, {}},
        {L"object-position", checkObjectPosition, L"left 10% top 5px", true, 0, {}},
        {L"object-position", checkObjectPosition, L"left 10% top", true, 1, {}},
        {L"object-position", checkObjectPosition, L"middle", false, 0, {}},
        {L"opacity", checkOpacity, L"0.5", true, 0, {}},
        {L"opacity", checkOpacity, L"red", false, 0, {}},
        {L"order", checkBoxOrdinalGroup, L"-1", true, 0, {}},
    });
    // With compatibility notes plus-lighter is noted too.
    expectCases({{L"mix-blend-mode", checkMixBlendMode, L"plus-lighter", true, 0, {{M::cssMixBlendModePlus, 1}}}},
                {.compat = true});
}

// The shorthand needs a position or a path before the other parts, so "30deg" alone is refused.
// The longhands differ in small ways: "normal" is good for offset-position but not for
// offset-anchor. In offset-path a box may come before the path, after it or alone, margin-box is
// refused, and nothing may join "none".
TEST(StyleGrammarBlending, OffsetAndItsLonghands)
{
    expectCases({
        {L"offset", checkOffset, L"url(#p) 10px 30deg", true, 0, {}},
        {L"offset", checkOffset, L"ray(45deg closest-side) auto 10%", true, 0, {}},
        {L"offset", checkOffset, L"left top url(#p)", true, 0, {}},
        {L"offset", checkOffset, L"url(#p) / auto", true, 0, {}},
        {L"offset", checkOffset, L"url(#p) / left bottom", true, 0, {}},
        // A "/" without an anchor, and a distance given twice, are left for the runner.
        {L"offset", checkOffset, L"url(#p) / x", true, 2, {}},
        {L"offset", checkOffset, L"url(#p) 1px 2px", true, 1, {}},
        {L"offset", checkOffset, L"30deg", false, 0, {}},
        {L"offset-position", checkOffsetPosition, L"normal", true, 0, {}},
        {L"offset-position", checkOffsetPosition, L"auto", true, 0, {}},
        {L"offset-anchor", checkOffsetAnchor, L"normal", false, 0, {}},
        {L"offset-anchor", checkOffsetAnchor, L"right 5px bottom 5px", true, 0, {}},
        {L"offset-path", checkOffsetPath, L"none", true, 0, {}},
        {L"offset-path", checkOffsetPath, L"none url(#a)", true, 1, {}},
        {L"offset-path", checkOffsetPath, L"view-box url(#a)", true, 0, {}},
        {L"offset-path", checkOffsetPath, L"url(#a) border-box", true, 0, {}},
        {L"offset-path", checkOffsetPath, L"fill-box", true, 0, {}},
        {L"offset-path", checkOffsetPath, L"margin-box", false, 0, {}},
        {L"offset-rotate", checkOffsetRotate, L"reverse 30deg", true, 0, {}},
        {L"offset-rotate", checkOffsetRotate, L"30deg auto", true, 0, {}},
        {L"offset-rotate", checkOffsetRotate, L"auto reverse", true, 1, {}},
        {L"offset-rotate", checkOffsetRotate, L"10px", false, 0, {}},
    });
}

TEST(StyleGrammarBlending, NotesCountPerDocumentAndProperty)
{
    // A single reporter is shared by the seven runs below, because the counters under test last as
    // long as it does.
    OptionsReporter reporter;
    // The navigation note for order depends on these options: the order row in the first test runs
    // without them and expects no message.
    reporter.access.accessibility = true;
    reporter.access.wcag2 = true;
    // The loop reads the property, grammar and value of these rows; the expected messages are left
    // empty and are checked together after the last run.
    const Case runs[] = {{L"mix-blend-mode", checkMixBlendMode, L"plus-darker", true, 0, {}},
                         {L"mix-blend-mode", checkMixBlendMode, L"plus-darker", true, 0, {}},
                         {L"background-blend-mode", checkBackgroundBlendMode, L"plus-darker", true, 0, {}},
                         {L"box-ordinal-group", checkBoxOrdinalGroup, L"2", true, 0, {}},
                         {L"flex-order", checkBoxOrdinalGroup, L"2", true, 0, {}},
                         {L"order", checkBoxOrdinalGroup, L"2", true, 0, {}},
                         {L"order", checkBoxOrdinalGroup, L"3", true, 0, {}}};
    for (const Case &run : runs) {
        Declaration d(reporter, run.property, run.value);
        EXPECT_TRUE(run.grammar(d.style)) << narrow(run.property);
    }
    // Seven runs leave three notes. The second mix-blend-mode run is silent, background-blend-mode
    // has a counter of its own, box-ordinal-group and flex-order give nothing although they use
    // the same grammar as order, and order is noted on its first run.
    ASSERT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(reporter.messages[0].message, M::cssMixBlendModePlus);
    EXPECT_EQ(reporter.messages[0].text, L"The \"plus-darker\" value for the \"mix-blend-mode\" property may not yet "
                                         L"be widely supported. This message is displayed only once.");
    EXPECT_EQ(reporter.messages[1].message, M::cssBackgroundBlendModePlus);
    // Only order gets the navigation note, once.
    EXPECT_EQ(reporter.messages[2].message, M::cssOrderNavigation);
}

// An outline without a style is not drawn, which is why "red 2px" gets the removal note just as
// "none" does. "auto" counts as the style when the color is given elsewhere, so "auto red" and
// "red auto thick" are silent. In "solid red 1px 2px" the second width is left over.
TEST(StyleGrammarOutline, OutlineAutoResolutionAndTheRemovalNote)
{
    expectCases({
        {L"outline", checkOutline, L"auto", true, 0, {}},
        {L"outline", checkOutline, L"2px solid", true, 0, {}},
        {L"outline", checkOutline, L"red 2px", true, 0, {{M::cssOutlineRemoved, 1}}},
        {L"outline", checkOutline, L"auto red", true, 0, {}},
        {L"outline", checkOutline, L"auto 2px", true, 0, {}},
        {L"outline", checkOutline, L"red auto thick", true, 0, {}},
        {L"outline", checkOutline, L"none", true, 0, {{M::cssOutlineRemoved, 1}}},
        {L"outline", checkOutline, L"solid red 1px 2px", true, 1, {}},
        {L"outline", checkOutline, L"wavy", false, 0, {}},
        {L"outline-color", checkOutlineColor, L"invert", true, 0, {{M::cssValueLimitedSupport, 1}}},
        {L"outline-color", checkOutlineColor, L"auto", true, 0, {}},
        {L"outline-style", checkOutlineStyle, L"none", true, 0, {{M::cssOutlineRemoved, 1}}},
        {L"outline-style", checkOutlineStyle, L"auto", true, 0, {}},
        {L"outline-style", checkOutlineStyle, L"wavy", false, 0, {}},
        {L"outline-width", checkOutlineWidth, L"0", true, 0, {}},
    });
    // In standards mode invert is refused, and the limited-support note it gets by default goes
    // away with it.
    expectCases({{L"outline-color", checkOutlineColor, L"invert", false, 0, {}}}, {.standards = true});
    expectCases({{L"outline-style", checkOutlineStyle, L"auto", true, 0, {{M::cssOutlineStyleAuto, 1}}}},
                {.compat = true});
    // A zero width removes the outline only where accessibility is checked.
    const Options access{.access = {.accessibility = true}};
    // Zero is judged by its numeric value and not by its spelling, so "+0.0e1px" is noted and
    // "thin" is not. In the shorthand the width note takes the place of the general removal note
    // and points at the width itself: in "red 0" that is column 5.
    expectCases({{L"outline-width", checkOutlineWidth, L"+0.0e1px", true, 0, {{M::cssOutlineRemovedAccessibility, 1}}},
                 {L"outline-width", checkOutlineWidth, L"thin", true, 0, {}},
                 {L"outline", checkOutline, L"0", true, 0, {{M::cssOutlineRemovedAccessibility, 1}}},
                 {L"outline", checkOutline, L"red 0", true, 0, {{M::cssOutlineRemovedAccessibility, 5}}}},
                access);
}

// Words are compared whole and without regard to case: "Overlay" passes and "overlays" does not.
// The -ms- properties get their note whether the value is taken, as scroll is, or refused, as clip
// and overlay are. The two-axis shorthands take up to two values and leave a third for the caller.
TEST(StyleGrammarOutline, OverflowValuesAndNotes)
{
    expectCases({
        // one value for both axes, or one for each
        {L"overflow", checkOverflow, L"hidden auto", true, 0, {}},
        {L"overflow", checkOverflow, L"Hidden CLIP", true, 0, {}},
        {L"overflow", checkOverflow, L"clip visible", true, 0, {}},
        {L"overflow", checkOverflow, L"hidden auto scroll", true, 1, {}},
        {L"overflow", checkOverflow, L"hidden red", true, 1, {}},
        {L"overflow", checkOverflow, L"clip", true, 0, {}},
        {L"overflow", checkOverflow, L"overlay", true, 0, {}},
        {L"overflow-y", checkOverflowBlock, L"Overlay", true, 0, {}},
        {L"overflow-y", checkOverflowBlock, L"overlays", false, 0, {}},
        {L"-ms-overflow-y", checkOverflowBlock, L"overlay", false, 0, {{M::cssMsOverflowXY, 1}}},
        {L"overflow", checkOverflow, L"-moz-scrollbars-none", true, 0, {{M::cssOverflowMozScrollbarsNone, 1}}},
        {L"overflow", checkOverflow, L"-moz-scrollbars-vertical", true, 0, {{M::cssOverflowMozScrollbars, 1}}},
        {L"overflow", checkOverflow, L"-moz-hidden-unscrollable", false, 0, {}},
        {L"-ms-overflow-x", checkOverflowBlock, L"clip", false, 0, {{M::cssMsOverflowXY, 1}}},
        {L"-ms-overflow-y", checkOverflowBlock, L"scroll", true, 0, {{M::cssMsOverflowXY, 1}}},
        {L"overflow-inline", checkOverflowBlock, L"clip", true, 0, {}},
        {L"overflow-anchor", checkGrammarRow, L"none", true, 0, {}},
        {L"overflow-clip-margin", checkOverflowClipMargin, L"content-box 10px", true, 0, {}},
        {L"overflow-clip-margin", checkOverflowClipMargin, L"10px content-box", true, 0, {}},
        {L"overflow-wrap", checkOverflowWrap, L"Anywhere", true, 0, {}},
        {L"word-wrap", checkOverflowWrap, L"break-all", false, 0, {}},
        {L"overscroll-behavior", checkOverscrollBehavior, L"contain none", true, 0, {}},
        {L"overscroll-behavior", checkOverscrollBehavior, L"auto auto auto", true, 1, {}},
        {L"overscroll-behavior-x", checkOverscrollBehaviorBlock, L"contain", true, 0, {}},
        {L"overscroll-behavior-y", checkOverscrollBehaviorBlock, L"scroll", false, 0, {}},
    });
    // Standards mode does not refuse the prefixed property; it exchanges the usual note for
    // another one.
    expectCases({{L"-ms-overflow-x", checkOverflowBlock, L"auto", true, 0, {{M::cssMsOverflowXYStandards, 1}}}},
                {.standards = true});
    // Both values pass in silence in the table above, so these notes hang on the compat option.
    expectCases({{L"overflow-x", checkOverflowBlock, L"clip", true, 0, {{M::cssOverflowClipValue, 1}}},
                 {L"overflow-wrap", checkOverflowWrap, L"anywhere", true, 0, {{M::cssOverflowWrapAnywhere, 1}}}},
                {.compat = true});
}

// A fraction where an integer is wanted and a negative length are taken with the value checker's
// own error.
TEST(StyleGrammarOutline, OutOfRangeNumbersGetTheCheckersError)
{
    // The flag negative tells which of two channels the complaint uses: a negative length arrives
    // as an engine error with a number, a fraction as an ordinary message with a column.
    struct ErrorCase {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool negative;
    };
    for (const ErrorCase &c : {ErrorCase{L"order", checkBoxOrdinalGroup, L"1.5", false},
                               ErrorCase{L"outline-width", checkOutlineWidth, L"-1px", true},
                               ErrorCase{L"overflow-clip-margin", checkOverflowClipMargin, L"-5px", true}}) {
        OptionsReporter reporter;
        Declaration d(reporter, c.property, c.value);
        c.grammar(d.style);
        if (c.negative) {
            // A failed ASSERT leaves the whole test and not just this turn of the loop, so the
            // cases after it would not run.
            ASSERT_EQ(reporter.engineErrors.size(), 1u) << narrow(c.value);
            EXPECT_EQ(reporter.engineErrors[0].number, static_cast<int32_t>(StyleEngineError::negativeValue));
        } else {
            // The extra parentheses around the expected list keep the preprocessor from splitting
            // it into several macro arguments at the comma inside the braces.
            EXPECT_EQ(said(reporter), (Said{{M::cssPropertyNotInteger, 1}})) << narrow(c.value);
        }
    }
}

TEST(StyleGrammarOutline, OverlayIsNotedWhateverItsValue)
{
    // The note comes for "bogus" as well, so it has to be given before or apart from the check of
    // the keyword.
    expectCases({{L"overlay", checkOverlay, L"auto", true, 0, {{M::cssOverlayAuthorStyle, 1}}},
                 {L"overlay", checkOverlay, L"bogus", false, 0, {{M::cssOverlayAuthorStyle, 1}}}});
    OptionsReporter reporter;
    for (int i = 0; i < 5; ++i) {
        Declaration d(reporter, L"overlay", L"none");
        EXPECT_TRUE(checkOverlay(d.style));
    }
    // Five values were taken and three notes are left: the limit silences the note but does not
    // change the verdict.
    EXPECT_EQ(reporter.messages.size(), 3u);
}

TEST(StyleGrammarOutline, ClipNoteLinksThePropertysSupportPage)
{
    // The two properties share a grammar but lead to different pages, so the address has to be
    // chosen by property name. The strings are just the ends of the expected text.
    for (const auto &[property, address] :
         {std::pair{L"overflow-y", L"/mdn-css_properties_overflow-y_clip for more information."},
          std::pair{L"overflow-block", L"#search=overflow%20clip%20value for more information."}}) {
        OptionsReporter reporter;
        // Both options are needed: compat brings the note about clip, and links adds the address
        // to its text.
        reporter.compat = true;
        reporter.links = true;
        Declaration d(reporter, property, L"clip");
        EXPECT_TRUE(checkOverflowBlock(d.style));
        ASSERT_EQ(reporter.messages.size(), 1u);
        // The text is searched and not compared whole, so the wording before the address may
        // change without breaking this test.
        EXPECT_NE(reporter.messages[0].text.find(address), std::wstring::npos) << narrow(reporter.messages[0].text);
    }
}

// The markers the property notes read: auto and scroll only in an AMP document, the legacy
// scrollbar values always.
TEST(StyleGrammarOutline, OverflowMarkers)
{
    // Answers the question about an AMP document from its own flag and hands other questions to
    // the base class, so the remaining options behave as in the other tests.
    class AmpReporter : public OptionsReporter {
    public:
        bool holds(StyleRunQuestion question) const override
        {
            if (question == StyleRunQuestion::ampDocument)
                return amp;
            return OptionsReporter::holds(question);
        }
        bool amp = false;
    };
    struct MarkerCase {
        const wchar_t *value;
        bool amp;
        uint32_t markers;
    };
    // A mask for the two markers, so that other flags the grammar may set in the same word do not
    // disturb the comparison.
    const uint32_t both = StyleFlagB::overflowMarker1 | StyleFlagB::overflowMarker2;
    // "auto" appears twice, with the first marker in an AMP document and with none outside it, so
    // the difference comes from the document and not from the value. The legacy scrollbar value
    // sets the second marker with amp off.
    for (const MarkerCase &c : {MarkerCase{L"auto", true, StyleFlagB::overflowMarker1},
                                MarkerCase{L"scroll", true, StyleFlagB::overflowMarker2},
                                MarkerCase{L"hidden", true, 0}, MarkerCase{L"auto", false, 0},
                                MarkerCase{L"-moz-scrollbars-horizontal", false, StyleFlagB::overflowMarker2}}) {
        AmpReporter reporter;
        // The flag has to be set before the grammar runs, since the reporter is asked during that
        // call.
        reporter.amp = c.amp;
        Declaration d(reporter, L"overflow", c.value);
        EXPECT_TRUE(checkOverflow(d.style)) << narrow(c.value);
        EXPECT_EQ(d.style.getFlagsB() & both, c.markers) << narrow(c.value);
    }
}

}  // namespace
