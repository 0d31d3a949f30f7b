// The animation, easing, fill, filter and flexbox grammars, cursor, direction and display, content
// and the counters, float, the flows and the footnote properties: what each takes (reported and
// quietly), what it leaves over, and the notes and errors it gives with their gates and limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/db/StylePropertyNames.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleGrammarContent.h"
#include "css/values/StyleGrammarDisplay.h"
#include "css/values/StyleGrammarFlex.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePropertyGrammars.h"

namespace {

using Grammar = bool (*)(StyleObject &);
using M = CheckMessage;

// Gives the grammars accessibility options that a test can set, since they are read through a
// virtual call on the reporter.
class FamilyReporter : public NotesReporter {
public:
    StyleAccessibilityOptions accessibilityOptions() const override { return access; }
    StyleAccessibilityOptions access;
};

// The switches a case turns on.
enum : int { compat = 0x1, a11y = 0x2, wcag2 = 0x4, standards = 0x8, links = 0x10 };

// One declaration checked from start to end by the constructor, with its results kept for the
// caller. The reporter is declared before the style because members are initialised in declaration
// order and the style takes the reporter's address. A Run is therefore used where it was built.
struct Run {
    FamilyReporter reporter;
    StyleObject style{&reporter};
    bool taken = false;
    Run(const wchar_t *property, const wchar_t *value, int switches, bool quiet, Grammar grammar)
    {
        reporter.compat = (switches & compat) != 0;
        reporter.links = (switches & links) != 0;
        reporter.standards = (switches & standards) != 0;
        // The wcag2 switch turns on general accessibility too, so a case need not add a11y to it.
        // With a11y alone the stricter notes stay off: switches 0x2 sets the first flag, 0x4 sets
        // both.
        reporter.access.accessibility = (switches & (a11y | wcag2)) != 0;
        reporter.access.wcag2 = (switches & wcag2) != 0;
        style.setPropertyNameText(property);
        style.setValue(placedText(value));
        // Has to come before the grammar runs, since messages are given while it runs.
        if (quiet)
            style.makeQuiet();
        taken = grammar(style);
    }
    // Drops the columns and texts, so the cases of this file compare just which messages came and
    // in what order.
    std::vector<M> messages() const
    {
        std::vector<M> got;
        for (const RecordedValueMessage &m : reporter.messages)
            got.push_back(m.message);
        return got;
    }
    // The text from the cursor on.
    std::wstring rest()
    {
        // Tokens are joined by single spaces, whatever spacing the value had. For "1 2 auto 4"
        // with three tokens taken, the cursor is at 3 and the result is "4"; with the cursor at
        // the end it is empty.
        std::wstring text;
        for (uint64_t i = style.getPos(); i < style.tokenCount(); ++i)
            text += (text.empty() ? L"" : L" ") + std::wstring(style.tokenText(*style.tokenAt(i)));
        return text;
    }
};

// Makes wide text printable in failure messages; characters from 128 up become '?', so two
// different ones look the same.
std::string narrow(std::wstring_view text)
{
    std::string out;
    for (const wchar_t c : text)
        out.push_back(c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// The defaults let a plain row stop after the taken flag: nothing left over, no messages, no
// switches, and the same outcome quietly. A row with messages but nothing left over still has to
// write the empty rest, because the fields are filled by position.
struct Case {
    const wchar_t *property;
    const wchar_t *value;
    bool taken;
    const wchar_t *rest = L"";  // left over when taken
    std::vector<M> messages = {};
    int switches = 0;
    bool takenQuietly = true;  // when taken while reporting
};

// Each case reported and then quietly: taken as said, the rest left, the messages in order, and
// nothing said quietly; a refused value leaves the cursor at the start.
void runCases(Grammar grammar, const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const std::string what = narrow(c.property) + ": " + narrow(c.value);
        // Two separate runs, each with its own reporter, so the quiet check for no messages is not
        // upset by what the reporting run recorded.
        Run loud(c.property, c.value, c.switches, false, grammar);
        EXPECT_EQ(loud.taken, c.taken) << what;
        if (loud.taken) {
            EXPECT_EQ(narrow(loud.rest()), narrow(c.rest)) << what;
        } else {
            EXPECT_EQ(loud.style.getPos(), 0u) << what;
        }
        EXPECT_EQ(loud.messages(), c.messages) << what;
        Run quiet(c.property, c.value, c.switches, true, grammar);
        // Stricter than a one-way check: the quiet run must agree in both directions, unless the
        // row clears takenQuietly. A value refused while reporting must also be refused quietly.
        EXPECT_EQ(quiet.taken, c.taken && c.takenQuietly) << what << " (quiet)";
        EXPECT_TRUE(quiet.reporter.messages.empty()) << what << " (quiet)";
    }
}

}  // namespace

// Each animation takes at most two times, so in "1s 2s 3s" the third is left, and one easing
// function, so the cubic-bezier() after steps() is left. A repeated keyword can still serve as the
// name: in "1s linear linear" the first is the easing and the second becomes the name, which
// brings the note. "none none" is taken without one.
TEST(StyleGrammarFamilies, AnimationShorthandTakesItsComponentsInTheirOrder)
{
    runCases(checkAnimation,
             {
                 {L"animation", L"1s 2s slide", true},
                 {L"animation", L"slide 1s ease-in 2s infinite alternate both paused", true},
                 {L"animation", L"none", true},
                 {L"animation", L"none none", true},
                 {L"animation", L"2s, 3s ease-in", true},
                 {L"animation", L"1s linear linear", true, L"", {M::cssAnimationKeywordLikeName}},
                 {L"animation", L"1s 2s 3s", true, L"3s"},
                 {L"animation", L"spin steps(4, end) cubic-bezier(0, 0, 1, 1)", true, L"cubic-bezier(0, 0, 1, 1)"},
                 {L"animation", L"\"quoted\" 1s", true},
                 {L"animation", L"5px", false, L"", {M::cssListItemExpected}},
             });
}

TEST(StyleGrammarFamilies, AnimationLonghandsTakeTheirListsOfOneItemKind)
{
    // Rows are grouped by grammar because runCases takes one grammar for a whole table. A refused
    // list mostly says that an item was expected, but "-1s" as a duration and "t" as a timeline
    // are refused silently. Negative times are fine as a delay. The note on "auto" durations comes
    // once for the value, so "2s, AUTO, auto" gives one message for two matches, and keyword case
    // does not matter.
    const struct {
        Grammar grammar;
        std::vector<Case> cases;
    } families[] = {
        {checkAnimationDuration,
         {{L"animation-duration", L"1s, 200ms", true},
          {L"animation-duration", L"-1s", false},
          {L"animation-duration", L"auto, 2s", true, L"", {M::cssValueLimitedSupport}},
          {L"animation-duration", L"2s, AUTO, auto", true, L"", {M::cssValueLimitedSupport}}}},
        {checkAnimationDelay,
         {{L"animation-delay", L"-1s, 0s", true}, {L"animation-delay", L"1px", false, L"", {M::cssListItemExpected}}}},
        {checkAnimationIterationCount,
         {{L"animation-iteration-count", L"infinite, 2.5", true},
          {L"animation-iteration-count", L"forever", false, L"", {M::cssListItemExpected}}}},
        {checkAnimationDirection,
         {{L"animation-direction", L"alternate-reverse, normal", true},
          {L"animation-direction", L"up", false, L"", {M::cssListItemExpected}}}},
        {checkAnimationFillMode,
         {{L"animation-fill-mode", L"both", true},
          {L"animation-fill-mode", L"all", false, L"", {M::cssListItemExpected}}}},
        {checkAnimationPlayState, {{L"animation-play-state", L"paused, running", true}}},
        {checkAnimationComposition,
         {{L"animation-composition", L"accumulate", true},
          {L"animation-composition", L"merge", false, L"", {M::cssListItemExpected}}}},
        {checkAnimationName,
         {{L"animation-name", L"none, slide, \"spin\"", true},
          {L"animation-name", L"12px", false, L"", {M::cssListItemExpected}}}},
        {checkAnimationRange,
         {{L"animation-range", L"entry 10% exit 90%", true},
          {L"animation-range", L"normal, cover", true},
          {L"animation-range", L"contain 10% 20%", true},
          {L"animation-range", L"middle", false, L"", {M::cssListItemExpected}}}},
        {checkAnimationRangeStart, {{L"animation-range-start", L"exit-crossing", true}}},
        {checkAnimationTimeline,
         {{L"animation-timeline", L"scroll(root), view()", true},
          {L"animation-timeline", L"--t, auto, none", true},
          {L"animation-timeline", L"t", false}}},
        {checkAnimationTimingFunction,
         {{L"animation-timing-function", L"linear, linear(0, 1), ease-in-out, cubic-bezier(.1,.7,1,.1)", true},
          {L"animation-timing-function", L"step-start, steps(3, jump-none)", true},
          {L"animation-timing-function", L"ease-sideways", false, L"", {M::cssListItemExpected}}}},
    };
    for (const auto &family : families)
        runCases(family.grammar, family.cases);
}

TEST(StyleGrammarFamilies, FillFilterAndFlexGrammars)
{
    runCases(checkFill, {{L"fill", L"freeze", true},
                         {L"fill", L"context-stroke", true},
                         {L"fill", L"red", true},
                         {L"fill", L"sideways", false}});
    // A percentage is valid but noted, so the row expects both a match and a message; an unknown
    // word is refused without one.
    runCases(checkFillOpacity, {{L"fill-opacity", L"0.5", true},
                                {L"fill-opacity", L"50%", true, L"", {M::cssFillOpacityPercentage}},
                                {L"fill-opacity", L"half", false}});
    // Function lists and the IE syntax share this grammar. A list stops at the first thing it
    // cannot take, so "blur(2px) foo" leaves "foo", while "foo" alone takes nothing and is
    // refused. Standards mode keeps the match but swaps the note for its Std form. The grammar
    // looks at the property name as well: "-ms-filter" accepts any words here, and
    // "backdrop-filter" refuses what "filter" accepts.
    runCases(checkFilter,
             {{L"filter", L"none", true},
              {L"filter", L"blur(2px) url(#f)", true},
              {L"filter", L"blur(2px) foo", true, L"foo"},
              {L"filter", L"progid:DXImageTransform.Microsoft.Alpha(opacity=50)", true, L"", {M::cssFilterIeSyntax}},
              {L"filter", L"alpha(opacity = 50)", true, L"", {M::cssFilterIeSyntax}},
              {L"filter", L"alpha(opacity = 50)", true, L"", {M::cssFilterIeSyntaxStd}, standards},
              {L"filter", L"gray()", true, L"", {M::cssFilterIeSyntax}},
              {L"-ms-filter", L"anything at all", true},
              // Only filter knows the IE syntax.
              {L"backdrop-filter", L"alpha(opacity=50)", false},
              {L"filter", L"foo", false}});
    // Up to two numbers and one basis are taken, with the basis before or after the numbers. "1 2
    // auto 4" has used both number places by the time it reaches 4, so 4 is left over.
    runCases(checkFlex, {{L"flex", L"1 0 auto", true},
                         {L"flex", L"auto 2", true},
                         {L"flex", L"0", true},
                         {L"flex", L"none", true},
                         {L"flex", L"1 2 auto 4", true, L"4"},
                         {L"flex", L"content", true},
                         {L"flex", L"wide", false}});
    // One direction and one wrap keyword fit, in either order, so the second "row" in "row wrap
    // row" is left. The note on "row-reverse" also comes through the shorthand, as it does for
    // flex-direction below.
    runCases(checkFlexFlow, {{L"flex-flow", L"wrap column", true},
                             {L"flex-flow", L"row wrap row", true, L"row"},
                             {L"flex-flow", L"row-reverse", true, L"", {M::cssFlexDirectionReverse}, wcag2}});
    // General accessibility alone does not bring the note on reversed order; the row that expects
    // it sets wcag2.
    runCases(checkFlexDirection, {{L"flex-direction", L"column-reverse", true},
                                  {L"flex-direction", L"column-reverse", true, L"", {}, a11y},
                                  {L"flex-direction", L"row-reverse", true, L"", {M::cssFlexDirectionReverse}, wcag2}});
    // flex-shrink is checked by the same grammar as flex-grow. Both take a bare number, so a
    // length such as 1px is refused.
    runCases(checkFlexGrow,
             {{L"flex-grow", L"2.5", true}, {L"flex-shrink", L"0", true}, {L"flex-grow", L"1px", false}});
    runCases(checkFlexBasis, {{L"flex-basis", L"content", true}, {L"flex-basis", L"10%", true}});
    runCases(checkFlexWrap, {{L"flex-wrap", L"wrap-reverse", true}, {L"flex-wrap", L"both", false}});
    runCases(checkGrammarRow, {{L"field-sizing", L"content", true}, {L"field-sizing", L"auto", false}});
    // Even unknown words and functions are taken to the end of the value without a message.
    runCases(checkDynamicRangeLimit, {{L"dynamic-range-limit", L"foo bar baz(1)", true}});
}

TEST(StyleGrammarFamilies, IeFiltersAreCountedEvenQuietlyAndShownThreeTimes)
{
    // Shared by all five declarations so that the count of shown notes carries over; a reporter
    // for each would start the count again.
    FamilyReporter reporter;
    size_t shown = 0;
    for (int i = 0; i < 5; ++i) {
        StyleObject style(&reporter);
        style.setPropertyNameText(L"filter");
        style.setValue(placedText(L"alpha(opacity=50)"));
        // Quiet is set on the style and not on the reporter, so the next four declarations report
        // as usual. The first adds nothing to the recorded messages.
        if (i == 0)
            style.makeQuiet();
        EXPECT_TRUE(checkFilter(style));
        // The IE syntax sets the same mark on the style as a var() does, although this value has
        // no var(), and it does so in the quiet run too.
        EXPECT_TRUE(isVarUsed(style));
    }
    for (const RecordedValueMessage &m : reporter.messages)
        shown += m.message == M::cssFilterIeSyntax ? 1 : 0;
    // The quiet one counted first, so the fifth is the first past the limit.
    EXPECT_EQ(shown, 2u);
}

TEST(StyleGrammarFamilies, CursorImagesHotspotsAndKeywords)
{
    // Images come first, each with an optional hotspot of two numbers, and a comma must lead on to
    // the next image or the closing keyword. "url('a.cur') 4, auto" gives two messages in this
    // order: the second number is missing, and then the image is not followed by a full hotspot or
    // a comma. Ending on a comma leaves the keyword missing. Quoting a keyword makes it a string,
    // which is an error and not a vendor name.
    runCases(checkCursor,
             {{L"cursor", L"url('a.cur'), pointer", true},
              {L"cursor", L"url('a.cur') 4 8, url('b.png'), auto", true},
              {L"cursor", L"-webkit-grab", true},
              {L"cursor", L"url('a.cur') pointer", false, L"", {M::cssCursorHotspotOrComma}},
              {L"cursor", L"url('a.cur') 4, auto", false, L"", {M::cssCursorHotspotY, M::cssCursorHotspotOrComma}},
              {L"cursor", L"hand", true, L"", {M::cssCursorHand}},
              {L"cursor", L"fingers", false, L"", {M::cssCursorKeywordExpected}},
              // What var() stands for is the runner's to judge: no image, and no error here.
              {L"cursor", L"var(--c)", false},
              {L"cursor", L"var(--c), pointer", false},
              {L"cursor", L"url('a.cur'),", false, L"", {M::cssCursorKeywordExpected}},
              // A prefixed keyword no engine knows is the vendor note's; other names stay errors.
              {L"cursor", L"-o-grab", false},
              {L"cursor", L"url('a.cur'), -ms-grabbing", false},
              {L"cursor", L"-o-grab", false, L"", {M::cssCursorKeywordExpected}, standards},
              {L"cursor", L"-foo-grab", false, L"", {M::cssCursorKeywordExpected}},
              {L"cursor", L"'-o-grab'", false, L"", {M::cssCursorKeywordExpected}}});
    runCases(checkGrammarRow, {{L"cursor-visibility", L"auto-hide", true}, {L"cursor-visibility", L"hide", false}});
}

TEST(StyleGrammarFamilies, AVendorCursorKeywordMarksTheValueProprietaryWithOrWithoutImages)
{
    // Hides the file's wider Case inside this test, since the outcome here is a mark on the style
    // and not messages or leftovers.
    struct Case {
        const wchar_t *value;
        bool proprietary;
    };
    const Case cases[] = {
        {L"-moz-grab", true},
        {L"url('a.cur'), -moz-grab", true},
        {L"url('a.cur') 2 3, url('b.png'), -webkit-zoom-in", true},
        {L"url('a.cur'), grab", false},
    };
    for (const Case &c : cases) {
        FamilyReporter reporter;
        StyleObject style(&reporter);
        style.setPropertyNameText(L"cursor");
        style.setValue(placedText(c.value));
        EXPECT_TRUE(checkCursor(style)) << c.value;
        // Read after checkCursor, which sets the mark on the style as it takes the value.
        EXPECT_EQ(isProprietaryValue(style), c.proprietary) << c.value;
    }
}

TEST(StyleGrammarFamilies, DisplayFormsAndTheirNotes)
{
    // The outer, inner and list-item words may come in any order, each kind once. "inline block"
    // has two outer words, so "block" is left over, and a second "run-in" or "list-item" is left
    // likewise. With compat on, "block flow" is noted but the pairs with list-item are not.
    // "ruby-text" with a11y gives two messages, the markup one first. Old flexbox and Mozilla
    // values are taken with a note, which standards mode replaces by its Std form.
    runCases(checkDisplay, {{L"display", L"block flow", true, L"", {M::cssDisplayMultiKeyword}, compat},
                            {L"display", L"block flow", true},
                            {L"display", L"inline list-item", true, L"", {}, compat},
                            {L"display", L"list-item flow-root", true, L"", {}, compat},
                            {L"display", L"flow list-item block", true},
                            {L"display", L"run-in", true, L"", {M::cssDisplayRunIn}},
                            {L"display", L"run-in list-item", true, L"", {M::cssDisplayRunIn}},
                            {L"display", L"run-in run-in", true, L"run-in", {M::cssDisplayRunIn}},
                            {L"display", L"inline-block", true},
                            {L"display", L"inline block", true, L"block"},
                            {L"display", L"none", true},
                            {L"display", L"contents", true},
                            {L"display", L"contents", true, L"", {M::cssDisplayContents}, a11y},
                            {L"display", L"ruby", true, L"", {M::cssDisplayRuby}},
                            {L"display", L"ruby-text", true, L"", {M::cssDisplayRubyMarkup, M::cssDisplayRuby}, a11y},
                            {L"display", L"table-cell", true},
                            {L"display", L"-moz-box", true, L"", {M::cssDisplayFlexbox2009}},
                            {L"display", L"box", true, L"", {M::cssDisplayFlexbox2009Std}, standards},
                            {L"display", L"-ms-flexbox", true, L"", {M::cssDisplayFlexbox2012}},
                            {L"display", L"-webkit-flex", true},
                            {L"display", L"-moz-stack", true, L"", {M::cssDisplayMozilla}},
                            {L"display", L"-moz-stack", true, L"", {M::cssDisplayMozillaStd}, standards},
                            {L"display", L"list-item list-item", true, L"list-item"},
                            {L"display", L"centered", false}});
}

TEST(StyleGrammarFamilies, OnceAndThreeTimesNotesKeepTheirLimitsExceptInStandardsMode)
{
    struct Limit {
        Grammar grammar;
        const wchar_t *property;
        const wchar_t *value;
        int switches;
        M message;
        // For example, "hand" is noted at the first declaration and passed over in the other four,
        // giving 1; "run-in" is noted at the first three, giving 3. In standards mode "-moz-box"
        // is noted at all five.
        size_t shown;  // of five declarations
    };
    const Limit limits[] = {
        {checkCursor, L"cursor", L"hand", 0, M::cssCursorHand, 1},
        {checkDirection, L"direction", L"rtl", 0, M::cssDirectionProperty, 1},
        {checkFloat, L"float", L"inline-end", compat, M::cssFloatInlineValues, 1},
        {checkDisplay, L"display", L"run-in", 0, M::cssDisplayRunIn, 3},
        {checkDisplay, L"display", L"-moz-box", 0, M::cssDisplayFlexbox2009, 1},
        {checkDisplay, L"display", L"-moz-box", standards, M::cssDisplayFlexbox2009Std, 5},
        {checkDisplay, L"display", L"-moz-deck", 0, M::cssDisplayMozilla, 3},
        {checkFillOpacity, L"fill-opacity", L"5%", 0, M::cssFillOpacityPercentage, 3},
        {checkContent, L"content", L"'a' / 'b'", compat, M::cssContentAltText, 3},
    };
    for (const Limit &limit : limits) {
        // A new reporter for each row starts its counts at zero. Otherwise the earlier "-moz-box"
        // row would share its reporter with the standards one, and switches set for one row would
        // still be on for the next.
        FamilyReporter reporter;
        reporter.standards = (limit.switches & standards) != 0;
        reporter.compat = (limit.switches & compat) != 0;
        size_t shown = 0;
        for (int i = 0; i < 5; ++i) {
            StyleObject style(&reporter);
            style.setPropertyNameText(limit.property);
            style.setValue(placedText(limit.value));
            // Taking the value must not depend on the limit: the fourth and fifth declarations
            // match although their notes may no longer be shown.
            EXPECT_TRUE(limit.grammar(style));
        }
        // Counts just the row's own message, so other notes given for the same value do not change
        // the result.
        for (const RecordedValueMessage &m : reporter.messages)
            shown += m.message == limit.message ? 1 : 0;
        EXPECT_EQ(shown, limit.shown) << narrow(limit.property) << ": " << narrow(limit.value);
    }
}

TEST(StyleGrammarFamilies, DirectionFloatFlowsAndFootnotes)
{
    runCases(checkDirection,
             {{L"direction", L"rtl", true, L"", {M::cssDirectionProperty}}, {L"direction", L"up", false}});
    // Every engine takes inline-start and inline-end: their note is one of the compatibility notes.
    runCases(checkFloat, {{L"float", L"inline-end", true, L"", {M::cssFloatInlineValues}, compat},
                          {L"float", L"inline-start", true},
                          {L"float", L"inline-center", false},
                          {L"float", L"footnote", true},
                          {L"float", L"LEFT", true},
                          {L"float", L"center", false}});
    // Both flow properties share this grammar. A name list is separated by commas, so in "main
    // content" the second word is left over, and a quoted name is refused.
    runCases(checkFlowList, {{L"flow-into", L"main, none", true},
                             {L"flow-into", L"main content", true, L"content"},
                             {L"flow-from", L"\"main\"", false}});
    // The two footnote properties go through one grammar function, which picks its keywords by the
    // property name: "compact" is taken for footnote-display and refused for footnote-policy.
    runCases(checkGrammarRow, {{L"footnote-display", L"compact", true}, {L"footnote-display", L"line", false}});
    runCases(checkGrammarRow, {{L"footnote-policy", L"block", true}, {L"footnote-policy", L"compact", false}});
}

TEST(StyleGrammarFamilies, ContentItemsAlternativeTextAndNotes)
{
    // A single blank string and "none" pass the accessibility check without a note, while two
    // empty strings, "normal" and visible text are noted, the text under wcag2. A slash with
    // nothing after it is still consumed and the value taken, but alternative text is then
    // reported as expected; with compat on, the general note on alternative text comes before
    // that. A string straight after an image is left over, though counters, strings and attributes
    // may follow one another freely.
    runCases(checkContent,
             {{L"content", L"\"\"", true},
              {L"content", L"\"   \"", true, L"", {}, a11y},
              {L"content", L"\"\" \"\"", true, L"", {M::cssContentAccessibility}, a11y},
              {L"content", L"none", true, L"", {}, a11y},
              {L"content", L"normal", true, L"", {M::cssContentAccessibility}, a11y},
              {L"content", L"\"x\"", true, L"", {M::cssContentAccessibilityWcag2}, wcag2},
              // Every engine takes alternative text: its note is one of the compatibility notes.
              {L"content", L"\"x\" /", true, L"", {M::cssContentAltText, M::cssContentAltTextExpected}, compat},
              {L"content", L"\"x\" /", true, L"", {M::cssContentAltTextExpected}},
              {L"content", L"url('a.png') / \"alt\"", true, L"", {M::cssContentAltText}, compat},
              {L"content", L"url('a.png') / \"alt\"", true},
              {L"content", L"counter(c) \"x\" attr(title)", true},
              {L"content", L"url('a.png') \"x\"", true, L"\"x\""},
              {L"content", L"open-quote contents no-close-quote leader(dotted)", true, L"", {M::cssLeaderFunctionNote}},
              {L"content", L"target-counter(attr(href), page)", true, L"", {M::cssTargetCounterNote}},
              {L"content", L"\"x\" / counter(c) attr(alt)", true, L"", {M::cssContentAltText}, compat},
              {L"content", L"12px", false}});
}

TEST(StyleGrammarFamilies, ContentNoteOfRulesWithoutGeneratedContent)
{
    struct Case {
        // The value 0 stands for a rule that has none of the marks, which is the one case that
        // expects the note. ~0u is not a set of marks but this table's sign for a style without a
        // rule.
        uint32_t marks;  // of the rule; ~0u: no rule
        bool noted;
    };
    const Case cases[] = {{0, true},
                          {StyleRule::markAfter, false},
                          {StyleRule::markBefore, false},
                          {StyleRule::markFootnoteCall, false},
                          {StyleRule::markFootnoteMarker, false},
                          {~0u, false}};
    for (const Case &c : cases) {
        // Declared before the style that points to it, so it is still alive whenever the style
        // uses it.
        StyleRule rule;
        rule.flags = c.marks == ~0u ? 0 : c.marks;
        FamilyReporter reporter;
        reporter.compat = true;
        StyleObject style(&reporter);
        style.setPropertyNameText(L"content");
        style.setValue(placedText(L"\"x\""));
        // A null rule gives no note: without a rule the grammar cannot tell that generated content
        // is missing.
        style.rule = c.marks == ~0u ? nullptr : &rule;
        EXPECT_TRUE(checkContent(style));
        // Looks at the first message alone, so the note has to come ahead of any other for the
        // value. The empty check keeps the index valid when nothing was said.
        const bool noted =
            !reporter.messages.empty() && reporter.messages[0].message == M::cssContentWithoutBeforeAfter;
        EXPECT_EQ(noted, c.noted) << c.marks;
    }
}

TEST(StyleGrammarFamilies, EmptyQuotedStringsAreTokensOfTheirOwn)
{
    // Three tokens are expected and the quotes stay in their text, which keeps an empty string
    // distinct from no token and shows which quote was used. The content rows with two empty
    // strings rely on this.
    ValueRecord record(L"\"\" a ''");
    ASSERT_EQ(record.style.tokenCount(), 3u);
    EXPECT_EQ(record.next(), L"\"\"");
    EXPECT_EQ(record.next(), L"a");
    EXPECT_EQ(record.next(), L"''");
}

TEST(StyleGrammarFamilies, CounterListsPairNamesWithOptionalIntegers)
{
    // An integer belongs to the name before it and may be left out: "a 1 b c 2" gives a 1, b
    // nothing and c 2. A number in another form, such as 1.5 or 2e3, is reported yet consumed, so
    // the name after it is still read. calc() and var() may stand in the integer's place. "none"
    // stands alone and leaves a following 1. reversed() is taken for counter-reset with a note and
    // refused for counter-set.
    runCases(checkCounterList, {{L"counter-reset", L"a 1 b c 2", true},
                                {L"counter-increment", L"a -2 b calc(1 + 1)", true},
                                {L"counter-increment", L"a 1.5", true, L"", {M::cssCounterIntegerExpected}, 0, true},
                                {L"counter-increment", L"a 2e3 b", true, L"", {M::cssCounterIntegerExpected}, 0, true},
                                {L"counter-set", L"none 1", true, L"1"},
                                {L"counter-set", L"none", true},
                                {L"counter-reset", L"reversed(a) 3", true, L"", {M::cssReversedNote}},
                                {L"counter-set", L"reversed(a)", false},
                                {L"counter-set", L"a var(--n)", true},
                                {L"counter-set", L"\"a\"", false}});
}

TEST(StyleGrammarFamilies, EveryGrammarIsRegisteredUnderItsDispatchName)
{
    // Several properties may share one function, as flex-shrink does with checkFlexGrow, and some
    // rows use a check name in place of a property name, because the lookup is by the registered
    // name.
    const struct {
        const wchar_t *name;
        Grammar grammar;
    } rows[] = {{L"animation", checkAnimation},
                {L"animation-range-end", checkAnimationRangeEnd},
                {L"checkDisplayProperty", checkDisplay},
                {L"checkFloatProperty", checkFloat},
                {L"content", checkContent},
                {L"counter-reset", checkCounterList},
                {L"flex-shrink", checkFlexGrow},
                {L"flow-from", checkFlowList},
                {L"filter", checkFilter},
                {L"footnote-policy", checkGrammarRow}};
    for (const auto &row : rows) {
        // A grammar that is a row of data has no registry entry: its dispatch record holds it.
        const StyleDispatchKind kind = styleDispatchRecord(getStylePropertyId(row.name, 0)).kind;
        // Keyword and value-type records are the two kinds held as data. For these the comparison
        // is with checkGrammarRow itself, so footnote-policy passes only while its record stays
        // one of these kinds.
        const bool dataRow = kind == StyleDispatchKind::keywords || kind == StyleDispatchKind::valueTypes;
        EXPECT_EQ(dataRow ? checkGrammarRow : findStylePropertyGrammar(std::wstring_view(row.name)), row.grammar)
            << narrow(row.name);
    }
}

TEST(StyleGrammarFamilies, LongListsAreCheckedInLinearSteps)
{
    const struct {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *item;
        const wchar_t *separator;
    } lists[] = {{L"animation", checkAnimation, L"1s slide", L", "},
                 {L"content", checkContent, L"\"x\"", L" "},
                 {L"counter-increment", checkCounterList, L"c 1", L" "}};
    for (const auto &list : lists) {
        // The matcher steps of 10,000 items stay within ten times those of 1,000 (and a little).
        uint64_t steps[2] = {};
        // The shorter list is measured first and serves as the yardstick for the longer one, which
        // has ten times the items.
        for (const int n : {1000, 10000}) {
            std::wstring value;
            // The separator goes before every item but the first, so the value does not end in a
            // comma, which would change what the grammar is asked to take.
            for (int i = 0; i < n; ++i)
                value += (i == 0 ? L"" : list.separator) + std::wstring(list.item);
            RecordingValueReporter reporter;
            StyleObject style(&reporter);
            style.setPropertyNameText(list.property);
            style.setValue(placedText(value.c_str()));
            // Gives the step counter the size of the value before any matching, so the steps read
            // below belong to this declaration.
            reporter.valueDepth().beginDeclaration(style.tokenCount());
            EXPECT_TRUE(list.grammar(style)) << narrow(list.property);
            EXPECT_TRUE(style.atEnd()) << narrow(list.property);
            // If the step allowance ran out, matching would have been cut short and the two counts
            // could not be compared.
            EXPECT_FALSE(reporter.valueDepth().isExhausted()) << narrow(list.property);
            steps[n == 1000 ? 0 : 1] = reporter.valueDepth().stepsTaken();
        }
        // Shows that steps are counted at all; with both counts at zero the comparison below would
        // pass without proving anything.
        EXPECT_GT(steps[0], 0u);
        // Ten times the items may cost ten times the steps, and the eleventh part allows for small
        // extras. If 1,000 items took 5,000 steps, 10,000 may take 55,000, whereas work that grew
        // with the square of the length would need about 500,000.
        EXPECT_LE(steps[1], steps[0] * 11) << narrow(list.property);
    }
}
