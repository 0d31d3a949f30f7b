// The shared component matchers: what each takes and leaves, reported and quietly; the counted
// notes of <alpha-value> and <ratio>; strings and attr(); path data errors at their character;
// and that a vendor keyword a closed table lacks goes to the runner's one vendor rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueRunner.h"

namespace {

using Matcher = bool (*)(StyleObject &);

// Ties one declaration to the caller's reporter by address, so the reporter has to be declared
// first and outlive it. Tests that share a reporter between several of these also share its
// messages and its counted limits.
struct Declaration {
    StyleObject style;
    Declaration(NotesReporter &reporter, const wchar_t *property, const wchar_t *value) : style(&reporter)
    {
        style.setPropertyNameText(property);
        style.setValue(placedText(value));
    }
};

// Cuts each wide character down to one char, which keeps ASCII text only. That is enough here,
// since the result goes into trace labels and failure output and no expectation compares it.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// Fixes the bounds so that the three-argument matcher fits the Matcher pointer of the table.
bool percentage0to50(StyleObject &object)
{
    return matchPercentageInRange(object, 0, 50);
}
// No option bits: attr() is refused, so `attr(title)` takes 0 tokens here and 1 token through
// stringOrAttr.
bool stringOnly(StyleObject &object)
{
    return matchStringOrAttr(object, 0);
}
bool stringOrAttr(StyleObject &object)
{
    return matchStringOrAttr(object, StyleStringOption::allowAttr);
}

// One number serves two checks: the matcher must return true exactly when `taken` is not 0, and
// the cursor must then stand at `taken`. A new row that should fail therefore needs 0, which also
// demands that the cursor has not moved.
struct TakeCase {
    Matcher matcher;
    const wchar_t *value;
    // A function with its arguments counts as one token and a slash as one of its own, with or
    // without blanks: `steps(4, jump-end)` is 1, `16 / 9` and `16/9` are both 3.
    uint64_t taken;  // tokens consumed; 0: no match
};

}  // namespace

TEST(StyleSharedValues, EachMatcherTakesWhatItAcceptsAndLeavesTheCursorOnFailure)
{
    // Several rows pin down where a matcher stops rather than whether it matches. `A4 A5` takes 1,
    // as a second paper size is left for the caller. `round no-repeat space` takes 2 of its 3
    // keywords. `4 / foo` takes 1: the slash is given back when no number follows it. `0 / 9`
    // takes nothing, because a zero first number is refused outright, unlike a zero second number,
    // which the ratio test below covers.
    const TakeCase cases[] = {
        {matchNumber, L"-1.5", 1},
        {matchNumber, L"1px", 0},
        {matchNonNegativeNumber, L"2", 1},
        {matchNumberOrPercentage, L"50%", 1},
        {matchPercentage, L"5", 0},
        {matchNonNegativePercentage, L"10%", 1},
        {percentage0to50, L"25%", 1},
        {matchResolution, L"2dppx", 1},
        {matchResolution, L"300dpi", 1},
        {matchResolution, L"5Hz", 0},  // a frequency is no resolution
        {matchString, L"'a'", 1},
        {matchString, L"a", 0},
        {matchNumericFigureValues, L"OLDSTYLE-NUMS", 1},
        {matchNumericSpacingValues, L"tabular-nums", 1},
        {matchNumericFractionValues, L"stacked-fractions", 1},
        {matchNumericFractionValues, L"\"stacked-fractions\"", 0},
        {matchAutoOrNone, L"none", 1},
        {matchPolarColorSpace, L"oklch", 1},
        {matchPolarColorSpace, L"srgb", 0},
        {matchRectangularColorSpace, L"xyz-d65", 1},
        {matchRepeatKeyword, L"no-repeat", 1},
        {matchScroller, L"nearest", 1},
        {matchSpacingTrimKeyword, L"trim-both", 1},
        {matchStepPosition, L"jump-none", 1},
        {matchStepPosition, L"start", 1},
        {matchShapeRadius, L"farthest-side", 1},
        {matchShapeRadius, L"20%", 1},
        {matchShapeRadius, L"auto", 0},
        {matchStarOrCustomIdent, L"*", 1},
        {matchStarOrCustomIdent, L"name", 1},
        {matchStarOrCustomIdent, L"inherit", 0},
        {matchPaletteName, L"--mine", 1},
        {matchPaletteName, L"mine", 0},
        {matchInsetRectXywh, L"xywh(0 0 1px 1px)", 1},
        {matchInsetRectXywh, L"circle(1px)", 0},
        // <repeat-style>: an axis keyword stands alone; otherwise one or two keywords.
        {matchRepeatStyle, L"repeat-x repeat", 1},
        {matchRepeatStyle, L"space round", 2},
        {matchRepeatStyle, L"round no-repeat space", 2},
        {matchRepeatStyle, L"repeat-z", 0},
        // The @page size.
        {matchPageSize, L"auto", 1},
        {matchPageSize, L"210mm 297mm", 2},
        {matchPageSize, L"A4 landscape", 2},
        {matchPageSize, L"portrait jis-b5", 2},
        {matchPageSize, L"A4 A5", 1},
        {matchPageSize, L"portrait", 1},
        {matchPageSize, L"A6", 0},
        {matchStepEasing, L"step-end", 1},
        {matchStepEasing, L"steps(4, jump-end)", 1},
        {matchStepEasing, L"step(4)", 0},
        {matchStepEasing, L"ease", 0},
        {stringOnly, L"\"a\"", 1},
        {stringOnly, L"attr(title)", 0},
        {stringOrAttr, L"attr(title)", 1},
        {stringOrAttr, L"counter(x)", 0},
        {matchAlphaValue, L"0.5", 1},
        {matchAlphaValue, L"calc(1 / 2)", 1},
        {matchAlphaValue, L"var(--a)", 1},
        {matchAlphaValue, L"'0.5'", 0},
        {matchAlphaValue, L"half", 0},
        {matchRatio, L"16 / 9", 3},
        {matchRatio, L"16/9", 3},
        {matchRatio, L"1.5", 1},
        {matchRatio, L"calc(4) / 3", 3},
        {matchRatio, L"0", 0},
        {matchRatio, L"0 / 9", 0},
        {matchRatio, L"-1", 0},
        {matchRatio, L"4 / foo", 1},
    };
    for (const TakeCase &c : cases) {
        // The same expectations hold for both modes, so a quiet probe and a reporting run must
        // agree on every row about the result and the cursor.
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(narrow(c.value) + (quiet ? " (quiet)" : ""));
            // A new reporter for each pass keeps counted notes of one row from using up the limit
            // of another.
            NotesReporter reporter;
            Declaration d(reporter, L"x", c.value);
            if (quiet)
                d.style.makeQuiet();
            EXPECT_EQ(c.matcher(d.style), c.taken != 0);
            EXPECT_EQ(d.style.getPos(), c.taken);
            // Messages are checked only in the quiet pass, since a matching value may rightly give
            // a note while reporting: a lone `1.5` as a ratio does.
            if (quiet) {
                EXPECT_TRUE(reporter.messages.empty());
            }
        }
    }
}

TEST(StyleSharedValues, AlphaValuesOutsideTheirRangeAreValidWithCountedWarnings)
{
    const std::wstring clamped =
        L"While opacity/<alpha-value> numbers less than 0.0 and greater than 1.0 are valid, the "
        L"opacity/<alpha-value> will be clamped to the nearest number in the range [0.0,1.0]. This message is "
        L"displayed up to 3 times.";
    // One reporter serves all six values because the limit of three is counted across
    // declarations. 1.5, -0.1, 2 and 3 lie outside the range, which makes four candidates for
    // three messages; 1 and 0 are the bounds themselves and belong to the range.
    NotesReporter reporter;
    for (const wchar_t *value : {L"1.5", L"-0.1", L"2", L"3", L"1", L"0"}) {
        Declaration d(reporter, L"opacity", value);
        // Out of range is still a match: the warning must not turn the value into an invalid one,
        // even after the limit is reached.
        EXPECT_TRUE(matchAlphaValue(d.style));
    }
    // ASSERT rather than EXPECT, because the lines below index the list and must not run when it
    // is shorter.
    ASSERT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssAlphaNumberOutside0to1);
    EXPECT_EQ(reporter.messages[0].text, clamped);

    // `expected` is compared as a whole, so both the order and the absence of further messages
    // count.
    struct Case {
        const wchar_t *value;
        bool compat;
        bool links;
        std::vector<CheckMessage> expected;
    };
    // With `compat` on, a percentage gets the compatibility note whether or not it is in range,
    // and that note comes before the range warning: -5% gives both in that order, 100% only the
    // first. With it off, 50% gives nothing and 150% the range warning alone.
    const Case cases[] = {
        {L"50%", false, false, {}},
        {L"150%", false, false, {CheckMessage::cssAlphaPercentageOutside0to100}},
        {L"-5%", true, false, {CheckMessage::cssAlphaPercentageCompat, CheckMessage::cssAlphaPercentageOutside0to100}},
        {L"100%", true, true, {CheckMessage::cssAlphaPercentageCompat}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.value));
        NotesReporter percent;
        // Both switches have to be set before the matcher runs, since the messages are made during
        // the match.
        percent.compat = c.compat;
        percent.links = c.links;
        Declaration d(percent, L"opacity", c.value);
        EXPECT_TRUE(matchAlphaValue(d.style));
        std::vector<CheckMessage> given;
        for (const RecordedValueMessage &m : percent.messages)
            given.push_back(m.message);
        EXPECT_EQ(given, c.expected);
        // The advice is searched for within the message, so this check leaves open what text
        // precedes it.
        if (c.links) {
            ASSERT_EQ(percent.messages.size(), 1u);
            EXPECT_NE(percent.messages[0].text.find(L"Use a <number> value for better backward compatibility. Visit "
                                                    L"https://caniuse.com/mdn-css_properties_opacity_percentages for "
                                                    L"more information. This message is displayed up to 3 times."),
                      std::wstring::npos)
                << narrow(percent.messages[0].text);
        }
    }
}

TEST(StyleSharedValues, RatiosNoteTheSingleNumberFormAndRefuseAZeroSecondNumberWithAnError)
{
    NotesReporter reporter;
    reporter.links = true;
    {
        // While reporting, the zero is consumed with an error and the match still succeeds, so the
        // cursor passes all three tokens. The error stands at the zero: `4` is column 1, the slash
        // column 3 and `0` column 5.
        Declaration d(reporter, L"aspect-ratio", L"4 / 0");
        EXPECT_TRUE(matchRatio(d.style));
        EXPECT_EQ(d.style.getPos(), 3u);
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssRatioPositiveExpected);
        EXPECT_EQ(reporter.messages[0].column, 5);
        EXPECT_EQ(reporter.messages[0].text, L"Expected a positive number here for a valid <ratio>. Visit "
                                             L"https://developer.mozilla.org/en-US/docs/Web/CSS/ratio for more "
                                             L"information.");
    }
    {
        // Quietly the zero does not complete the ratio: only the first number is taken.
        Declaration d(reporter, L"aspect-ratio", L"4 / 0");
        d.style.makeQuiet();
        EXPECT_TRUE(matchRatio(d.style));
        EXPECT_EQ(d.style.getPos(), 1u);
        // Still the one message of the block above, as the reporter is shared: the quiet pass
        // added none.
        EXPECT_EQ(reporter.messages.size(), 1u);
    }
    // Clears the messages but not the reporter's counters. Three single-number notes can still
    // follow, which shows that `4 / 0` did not count as a single number.
    reporter.messages.clear();
    // An unfinished `3 /` and a `4 5` without a slash match as single numbers too, so four of the
    // five values ask for the note. `16 / 9` is complete and asks for none.
    for (const wchar_t *value : {L"2", L"3 /", L"4 5", L"5", L"16 / 9"}) {
        Declaration d(reporter, L"aspect-ratio", value);
        EXPECT_TRUE(matchRatio(d.style));
    }
    ASSERT_EQ(reporter.messages.size(), 3u);  // the fourth single number is past the limit
    EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssRatioSingleNumber);
    EXPECT_EQ(reporter.messages[0].column, 1);
    // rfind with position 0 tests for a prefix; the address after "Visit" is left out of the
    // comparison.
    EXPECT_EQ(reporter.messages[0].text.rfind(L"A <ratio> value with a single <number> is valid but currently has "
                                              L"limited support. Consider using the \"<number> / <number>\" syntax "
                                              L"instead. Visit ",
                                              0),
              0u);
}

TEST(StyleSharedValues, AStringIsExpectedHereOrAfterTheLastToken)
{
    // Both blocks write to this reporter, so message 0 comes from the first block and messages 1
    // and 2 from the second.
    NotesReporter reporter;
    {
        Declaration d(reporter, L"content", L"a b");
        EXPECT_FALSE(matchStringOrAttr(d.style, StyleStringOption::reportMissing));
        EXPECT_EQ(d.style.getPos(), 0u);
    }
    {
        // The four calls depend on their order, as each success moves the cursor. The first takes
        // the string. The second refuses attr() and reports it at column 5 without moving. The
        // third takes the same attr() because it is allowed. The fourth finds no token left, so
        // its message says "after here" and is placed at the last token, again column 5.
        Declaration d(reporter, L"content", L"\"a\" attr(x)");
        EXPECT_TRUE(matchStringOrAttr(d.style, StyleStringOption::reportMissing));
        EXPECT_FALSE(matchStringOrAttr(d.style, StyleStringOption::reportMissing));
        EXPECT_TRUE(matchStringOrAttr(d.style, StyleStringOption::reportMissing | StyleStringOption::allowAttr));
        EXPECT_FALSE(matchStringOrAttr(d.style, StyleStringOption::reportMissing));
    }
    ASSERT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(reporter.messages[0].text, L"Expected a <string> value here.");
    EXPECT_EQ(reporter.messages[0].column, 1);
    EXPECT_EQ(reporter.messages[1].text, L"Expected a <string> value here.");
    EXPECT_EQ(reporter.messages[1].column, 5);
    EXPECT_EQ(reporter.messages[2].text, L"Expected a <string> value after here.");
    EXPECT_EQ(reporter.messages[2].column, 5);
}

TEST(StyleSharedValues, PathDataErrorsPointAtTheFailingCharacterWithinTheString)
{
    struct Case {
        const wchar_t *value;
        bool valid;
        int64_t column;  // of the error; 0: none
    };
    // Columns count from the opening quote as 1, so in `"M 0 0 L 10 x"` M is at 2 and the failing
    // L at 8. In `"M 1 2 3"` column 8 is the lone 3, a coordinate without its pair. A blank string
    // is valid. For `"x"` the false result is the only sign of failure.
    const Case cases[] = {
        {L"\"M 0 0 L 10 10 Z\"", true, 0},
        {L"'  '", true, 0},
        // At the command that fails, the opening quote counted.
        {L"\"M 0 0 L 10 x\"", false, 8},
        {L"'M 0 0 L'", false, 8},
        {L"\"M 1 2 3\"", false, 8},
        // Nothing read: no message.
        {L"\"x\"", false, 0},
    };
    for (const Case &c : cases) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(narrow(c.value) + (quiet ? " (quiet)" : ""));
            NotesReporter reporter;
            Declaration d(reporter, L"path", c.value);
            if (quiet)
                d.style.makeQuiet();
            // The check is handed the string token itself and does not depend on the cursor.
            EXPECT_EQ(checkSvgPathString(d.style, *d.style.firstToken()), c.valid);
            // Leaving here also keeps the cases without a message away from the assertion below
            // that there is exactly one.
            if (quiet || c.column == 0) {
                EXPECT_TRUE(reporter.messages.empty());
                continue;
            }
            ASSERT_EQ(reporter.messages.size(), 1u);
            EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssPathDataError);
            EXPECT_EQ(reporter.messages[0].column, c.column);
            EXPECT_EQ(reporter.messages[0].text.rfind(L"An SVG path data parsing error occurred in or near ", 0), 0u)
                << narrow(reporter.messages[0].text);
        }
    }
}

TEST(StyleSharedValues, SelfPositionsRefuseLeftAndRightWithAnErrorOnlyForTheAlignProperties)
{
    // The value is `left` in all four rounds, so any difference in the outcome can come only from
    // the property name stored in the style.
    for (const wchar_t *property : {L"align-self", L"align-items", L"justify-self", L"justify-items"}) {
        SCOPED_TRACE(narrow(property));
        NotesReporter reporter;
        Declaration d(reporter, property, L"left");
        EXPECT_FALSE(matchSelfPosition(d.style));
        EXPECT_EQ(d.style.getPos(), 0u);
        // Refusal and an unmoved cursor are common to all four properties; only the number of
        // errors depends on this prefix, 1 for the two align properties and 0 for the two justify
        // ones.
        const bool align = std::wstring_view(property).starts_with(L"align");
        EXPECT_EQ(reporter.messages.size(), align ? 1u : 0u);
    }
}

// A closed keyword table takes no vendor keyword: the runner's one vendor rule judges it.
TEST(StyleSharedValues, AVendorKeywordATableLacksGoesToTheRunnersVendorRule)
{
    for (const bool standards : {false, true}) {
        SCOPED_TRACE(standards ? "standards" : "plain");
        NotesReporter reporter;
        Declaration d(reporter, L"background-repeat", L"-webkit-round");
        // The smallest host that can switch the mode: it overrides isStandardsMode and takes
        // everything else from StyleRunnerHost.
        class Host : public StyleRunnerHost {
        public:
            explicit Host(bool on) : on(on) {}
            bool isStandardsMode() const override { return on; }
            bool on;
        } host(standards);
        // The matcher itself has no entry for `-webkit-round`, so a true result in plain mode must
        // come from the runner. In standards mode the same value is refused.
        EXPECT_EQ(runCheckFunc(host, d.style, matchRepeatStyle, 0), !standards);
        // The value is marked proprietary in both modes, even when it is refused, so the mark
        // alone does not tell whether the value was accepted.
        EXPECT_TRUE(isProprietaryValue(d.style));
        // In plain mode the acceptance comes with one vendor message. In standards mode the runner
        // adds none, and the refusal shows only in its result.
        EXPECT_EQ(reporter.messages.size(), standards ? 0u : 1u);
        if (!standards) {
            EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssVendorExtension);
        }
    }
}
