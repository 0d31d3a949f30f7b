// The text and writing-mode grammars: what each takes, reported and quietly; the notes with their
// gates (standards-compliant mode, compatibility notes, accessibility and WCAG 2 options), their
// places, counters and texts; and how the runner judges the values they refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleGrammarWriting.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"

namespace {

using Grammar = bool (*)(StyleObject &);
using M = CheckMessage;

// The run's options as a test sets them, and a store that may refuse what it is given.
class TextReporter : public NotesReporter {
public:
    // The base class records the message first, and its own result is dropped. The caller sees 0,
    // or notKept while refuse is set. A refused message therefore still appears in messages, which
    // lets the refusal test below count three notes while the counter stays at 0.
    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        NotesReporter::report(message, id, args, parts, place);
        return refuse ? StyleReporter::notKept : 0;
    }
    // Returns a copy of access as it stands at the moment of the call, so a test has to set its
    // options before it runs a grammar.
    StyleAccessibilityOptions accessibilityOptions() const override { return access; }
    // Looks a counter up by name with a plain walk through the list. A name without an entry gives
    // 0, the same as a counter that was never raised, so a misspelt name looks like an untouched
    // counter. An expectation of 0 is worth little unless the same name is also expected to reach
    // a higher value.
    int64_t counter(const wchar_t *name) const
    {
        for (const auto &[k, v] : counters)
            if (k == name)
                return v;
        return 0;
    }
    // Written by applyOptions. A test that does not call it runs with the defaults of the options
    // struct.
    StyleAccessibilityOptions access;
    // Read at the end of each report call, so a test may flip it between two declarations of the
    // same run and keep the counters gathered so far.
    bool refuse = false;
};

// Gives the runner a fixed answer about standards mode. The reporter carries a separate standards
// flag, so a test that goes through the runner sets both from one value; otherwise the grammar and
// the runner could judge the same declaration under different modes.
class StandardsHost : public StyleRunnerHost {
public:
    // Parameter and member share a name: in on(on) the outer one is the member and the inner one
    // the parameter.
    explicit StandardsHost(bool on) : on(on) {}
    bool isStandardsMode() const override { return on; }
    bool on;
};

// One property and its value, with the cursor before the first token. The style is given the
// reporter's address, so the reporter must outlive it; the tests declare the reporter first, which
// makes it the last of the two to be destroyed.
struct Declaration {
    StyleObject style;
    Declaration(TextReporter &reporter, const wchar_t *property, const wchar_t *value) : style(&reporter)
    {
        // The name matters as much as the value, because one grammar may serve several spellings
        // of a property: checkTextUnderlinePosition refuses "above" for text-underline-position
        // and takes it for -ms-text-underline-position.
        style.setPropertyNameText(property);
        // Columns in the expectations count from 1 at the first character of this value.
        style.setValue(placedText(value));
    }
};

// Turns each wide character into one char by plain conversion, which keeps ASCII intact and
// nothing beyond it. That is enough for failure labels and for the English note texts compared
// below; a value such as the one with the ellipsis character would only be misprinted in a label,
// without changing a result.
std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// The options of a case, as the run would set them.
enum Option : unsigned {
    // Each option has its own bit, so a row can join them with |. The enum is unscoped on purpose
    // of use: the joined value converts to the unsigned field of a row without a cast. For example
    // a11y | option512 | compat is 0x4 + 0x10 + 0x2 = 0x16, printed as 22 in a failure label.
    standards = 0x1,
    compat = 0x2,
    a11y = 0x4,        // accessibility checking
    wcag2 = 0x8,       // with WCAG 2
    option512 = 0x10,  // the WCAG 2 option of Level AAA texts
    links = 0x20,
};

// Spreads the bits over the two places where options live: plain flags on the reporter, and the
// access struct handed out by accessibilityOptions. Every flag is assigned, also to false, so
// earlier settings do not linger.
void applyOptions(TextReporter &reporter, unsigned options)
{
    reporter.standards = (options & standards) != 0;
    reporter.compat = (options & compat) != 0;
    reporter.links = (options & links) != 0;
    reporter.access.accessibility = (options & a11y) != 0;
    // The finer option implies WCAG 2, so a row need not name both. With a11y | option512 (0x14)
    // the mask 0x18 matches and wcag2 becomes true; with a11y alone (0x4) it stays false.
    reporter.access.wcag2 = (options & (wcag2 | option512)) != 0;
    reporter.access.wcag2Option512 = (options & option512) != 0;
    // Both levels follow wcag2 together, so no row here can test one level without the other. The
    // rows that expect an AAA message depend on these being set along with wcag2.
    reporter.access.levelAA = reporter.access.wcag2;
    reporter.access.levelAAA = reporter.access.wcag2;
}

}  // namespace

// Runs each row twice, once reporting and once quietly, and checks the result together with the
// cursor. A taken value must be used up to its end and a refused one must leave the cursor at 0,
// so that a caller can try something else from the same spot. Values that are taken in part belong
// in the next test, because here they would fail the end check.
TEST(StyleGrammarText, EachGrammarTakesItsValuesWholeAndRefusesOthersWithoutMovingTheCursor)
{
    struct Case {
        const wchar_t *property;
        // A plain function pointer, so one loop can drive all the grammars. It receives the style
        // object alone; whatever else a grammar needs, such as the property name or the options,
        // it has to reach through that object.
        Grammar grammar;
        const wchar_t *value;
        // The two results differ in a few rows, such as "underline 2px" in standards mode,
        // "math-bold" and zoom "normal" in standards mode. While reporting, the value is taken and
        // a note tells what is wrong with it; in a quiet trial no note could tell, and the answer
        // is false.
        bool reported;  // taken while reporting
        bool quiet;     // taken quietly
        unsigned options = 0;
    };
    // checkGrammarRow stands in many rows with different properties, and the property name is what
    // separates them: "3" is taken for x and refused for voice-rate by the same function. A row
    // that repeats a value with other options, like "-webkit-center" or "auto-phrase", shows that
    // standards mode alone changes the answer.
    const Case cases[] = {
        {L"letter-spacing", checkLetterSpacing, L"normal", true, true},
        {L"letter-spacing", checkLetterSpacing, L"-2px", true, true},
        {L"letter-spacing", checkLetterSpacing, L"10%", true, true},
        {L"letter-spacing", checkLetterSpacing, L"calc(0.1em + 2%)", true, true},
        {L"letter-spacing", checkLetterSpacing, L"2", false, false},
        {L"letter-spacing", checkLetterSpacing, L"wide", false, false},
        {L"line-height", checkLineHeight, L"1.2", true, true},
        {L"line-height", checkLineHeight, L"120%", true, true},
        {L"line-height", checkLineHeight, L"Normal", true, true},
        {L"line-height", checkLineHeight, L"bold", false, false},
        {L"-webkit-line-clamp", checkLineClamp, L"3", true, true},
        {L"-webkit-line-clamp", checkLineClamp, L"none", true, true},
        {L"-webkit-line-clamp", checkLineClamp, L"three", false, false},
        {L"line-clamp", checkLineClamp, L"3 \"...\" whatever", true, true},
        {L"text-decoration", checkTextDecoration, L"underline wavy red 2px", true, true},
        {L"text-decoration", checkTextDecoration, L"2px red", true, true},
        {L"text-decoration", checkTextDecoration, L"underline 2px", true, false, standards},
        {L"text-decoration", checkTextDecoration, L"bold", false, false},
        {L"text-decoration-line", checkTextDecorationLine, L"overline line-through underline blink", true, true},
        {L"text-decoration-line", checkTextDecorationLine, L"none", true, true},
        {L"text-decoration-style", checkTextDecorationStyle, L"-moz-none", true, true},
        {L"text-decoration-style", checkTextDecorationStyle, L"groove", false, false},
        {L"text-decoration-thickness", checkTextDecorationThickness, L"from-font", true, true},
        {L"text-decoration-thickness", checkTextDecorationThickness, L"10%", true, true},
        {L"text-decoration-skip-ink", checkTextDecorationSkipInk, L"all", true, true},
        {L"text-decoration-skip-ink", checkTextDecorationSkipInk, L"objects", false, false},
        {L"text-decoration-inset", checkTextDecorationInset, L"1px -2px", true, true},
        {L"text-decoration-inset", checkTextDecorationInset, L"auto", true, true},
        {L"text-emphasis", checkTextEmphasis, L"open sesame blue", true, true},
        {L"text-emphasis", checkTextEmphasis, L"red 'x'", true, true},
        {L"text-emphasis-style", checkTextEmphasisStyle, L"triangle filled", true, true},
        {L"text-emphasis-style", checkTextEmphasisStyle, L"star", false, false},
        {L"text-emphasis-position", checkTextEmphasisPosition, L"left over", true, true},
        {L"text-emphasis-position", checkTextEmphasisPosition, L"right", false, false},
        {L"text-underline-offset", checkTextUnderlineOffset, L"10%", true, true},
        {L"text-underline-position", checkTextUnderlinePosition, L"right under", true, true},
        {L"text-underline-position", checkTextUnderlinePosition, L"above", false, false},
        {L"-ms-text-underline-position", checkTextUnderlinePosition, L"above", true, true},
        {L"-ms-text-underline-position", checkTextUnderlinePosition, L"under", false, false},
        {L"tab-size", checkGrammarRow, L"4", true, true},
        {L"tab-size", checkGrammarRow, L"2em", true, true},
        {L"text-align", checkTextAlign, L"match-parent", true, true},
        {L"text-align", checkTextAlign, L"-webkit-center", true, true},
        {L"text-align", checkTextAlign, L"-webkit-center", false, false, standards},
        {L"text-align", checkTextAlign, L"centre", false, false},
        {L"text-align-last", checkTextAlignLast, L"start", true, true},
        {L"-ms-text-align-last", checkTextAlignLast, L"start", false, false},
        {L"text-box", checkTextBox, L"cap alphabetic trim-both", true, true},
        {L"text-box-edge", checkTextBoxEdge, L"alphabetic", true, true},
        {L"text-box-edge", checkTextBoxEdge, L"cap alphabetic", true, true},
        {L"text-combine-upright", checkTextCombineUpright, L"digits 3", true, true},
        {L"text-combine-upright", checkTextCombineUpright, L"digits 5", true, true},
        {L"text-indent", checkTextIndent, L"2em each-line hanging", true, true},
        {L"text-indent", checkTextIndent, L"hanging", false, false},
        {L"text-justify", checkTextJustify, L"inter-character", true, true},
        {L"-ms-text-justify", checkTextJustify, L"newspaper", true, true},
        {L"text-orientation", checkTextOrientation, L"sideways-right", true, true},
        {L"text-overflow", checkTextOverflow, L"clip \"…\"", true, true},
        {L"text-rendering", checkGrammarRow, L"optimizelegibility", true, true},
        {L"text-security", checkGrammarRow, L"disc", true, true},
        {L"text-shadow", checkTextShadow, L"red 1px 2px 3px, 0 0 4px blue", true, true},
        {L"text-shadow", checkTextShadow, L"red", false, false},
        {L"text-size-adjust", checkGrammarRow, L"120%", true, true},
        {L"text-spacing-trim", checkTextSpacingTrim, L"trim-start", true, true},
        {L"text-autospace", checkTextAutospace, L"normal", true, true},
        {L"text-autospace", checkTextAutospace, L"AUTO", true, true},
        {L"text-autospace", checkTextAutospace, L"no-autospace", true, true},
        {L"text-autospace", checkTextAutospace, L"ideograph-alpha", true, true},
        {L"text-autospace", checkTextAutospace, L"replace punctuation ideograph-numeric ideograph-alpha", true, true},
        {L"text-autospace", checkTextAutospace, L"insert", true, true},
        {L"text-autospace", checkTextAutospace, L"none", false, false},
        {L"text-autospace", checkTextAutospace, L"ideograph-parenthesis", false, false},
        {L"text-autospace", checkTextAutospace, L"ideograph-space", false, false},
        {L"text-autospace", checkTextAutospace, L"\"insert\"", false, false},
        {L"text-stroke", checkTextStroke, L"red thin", true, true},
        {L"text-transform", checkTextTransform, L"full-width uppercase full-size-kana", true, true},
        {L"text-transform", checkTextTransform, L"math-auto", true, true},
        {L"text-transform", checkTextTransform, L"math-bold", true, false},
        {L"text-wrap", checkTextWrap, L"nowrap pretty", true, true},
        {L"text-wrap-style", checkTextWrapStyle, L"wrap", false, false},
        {L"white-space", checkWhiteSpace, L"-moz-pre-wrap", true, true},
        // the longhands' values, either or both in any order
        {L"white-space", checkWhiteSpace, L"preserve nowrap", true, true},
        {L"white-space", checkWhiteSpace, L"NOWRAP preserve-breaks", true, true},
        {L"white-space", checkWhiteSpace, L"collapse", true, true},
        {L"white-space", checkWhiteSpace, L"wrap", true, true},
        {L"white-space", checkWhiteSpace, L"break-spaces wrap", true, true},
        {L"white-space", checkWhiteSpace, L"preserve preserve", false, false},
        {L"white-space", checkWhiteSpace, L"balance", false, false},
        {L"white-space-collapse", checkGrammarRow, L"preserve-breaks", true, true},
        {L"word-break", checkWordBreak, L"auto-phrase", true, true},
        {L"word-break", checkWordBreak, L"auto-phrase", false, false, standards},
        {L"word-break", checkWordBreak, L"break-word", true, true},
        {L"word-spacing", checkWordSpacing, L"-0.1em", true, true},
        {L"wrap-flow", checkGrammarRow, L"maximum", true, true},
        {L"wrap-margin", checkWrapMargin, L"anything at all", true, true},
        {L"-ms-wrap-margin", checkWrapMargin, L"10%", false, false},
        {L"writing-mode", checkWritingMode, L"bt-rl", true, true},
        {L"-ms-writing-mode", checkWritingMode, L"horizontal-tb", false, false},
        {L"x", checkGrammarRow, L"3", true, true},
        {L"zoom", checkZoom, L"150%", true, true},
        {L"zoom", checkZoom, L"reset", true, true},
        {L"zoom", checkZoom, L"normal", true, false, standards},
        {L"voice-balance", checkVoiceBalance, L"rightwards", true, true},
        {L"voice-duration", checkGrammarRow, L"2s", true, true},
        {L"voice-family", checkVoiceFamily, L"anything, at all", true, true},
        {L"voice-pitch", checkVoicePitch, L"x-high", true, true},
        {L"voice-rate", checkGrammarRow, L"x-fast", true, true},
        {L"voice-rate", checkGrammarRow, L"3", false, false},
        {L"voice-stress", checkGrammarRow, L"reduced", true, true},
        {L"voice-volume", checkVoiceVolume, L"50", true, true},
    };
    for (const Case &c : cases) {
        for (const bool quiet : {false, true}) {
            // A new reporter for each pass keeps counters and messages of the reporting pass out
            // of the quiet one, so neither the order of the passes nor that of the rows can
            // matter.
            TextReporter reporter;
            applyOptions(reporter, c.options);
            Declaration d(reporter, c.property, c.value);
            // Has to come before the grammar runs, since it changes what the grammar answers and
            // not just what it prints.
            if (quiet)
                d.style.makeQuiet();
            const bool taken = c.grammar(d.style);
            // The suffix is needed to tell the passes apart, as both share the same row.
            const std::string what = narrow(c.property) + ": " + narrow(c.value) + (quiet ? " (quiet)" : "");
            EXPECT_EQ(taken, quiet ? c.quiet : c.reported) << what;
            if (taken) {
                // Catches a grammar that returns true while it leaves tokens behind.
                EXPECT_TRUE(d.style.atEnd()) << what;
            } else {
                // A grammar that reads some tokens and then gives up must put the cursor back.
                // "1px"-like starts followed by a misfit would otherwise leave the next attempt in
                // the middle of the value.
                EXPECT_EQ(d.style.getPos(), 0u) << what;
            }
        }
    }
}

// A grammar may return true after taking just the front part of a value. The cursor then rests on
// the first token that does not fit, and it is the runner that turns the leftover into an invalid
// value, as the runner test further down shows for "underline underline".
TEST(StyleGrammarText, KeywordsTakenLeaveWhatDoesNotFitForTheRunner)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        uint64_t taken;  // tokens
    };
    // Positions count tokens without the spaces: "ellipsis ellipsis ellipsis" ends at 2 because
    // two values are the maximum and the third is left. In "none, 1px 1px" the cursor stays at 1,
    // on the comma, since none cannot begin a list. "insert ideograph-alpha replace" stops at 2
    // because replace may not join insert.
    const Case cases[] = {
        {L"text-decoration-line", checkTextDecorationLine, L"underline underline", 1},
        {L"text-decoration-line", checkTextDecorationLine, L"spelling-error underline", 1},
        {L"text-box-edge", checkTextBoxEdge, L"alphabetic cap", 1},
        {L"text-transform", checkTextTransform, L"uppercase lowercase", 1},
        {L"text-wrap", checkTextWrap, L"pretty pretty", 1},
        {L"white-space", checkWhiteSpace, L"pre wrap", 1},
        {L"white-space", checkWhiteSpace, L"nowrap wrap", 1},
        {L"white-space", checkWhiteSpace, L"normal preserve", 1},
        {L"text-overflow", checkTextOverflow, L"ellipsis ellipsis ellipsis", 2},
        {L"text-shadow", checkTextShadow, L"none, 1px 1px", 1},
        {L"text-combine-upright", checkTextCombineUpright, L"digits red", 1},
        {L"text-autospace", checkTextAutospace, L"no-autospace insert", 1},
        {L"text-autospace", checkTextAutospace, L"insert ideograph-alpha replace", 2},
        {L"text-autospace", checkTextAutospace, L"punctuation punctuation", 1},
    };
    for (const Case &c : cases) {
        TextReporter reporter;
        Declaration d(reporter, c.property, c.value);
        // True is expected although the value as a whole is wrong; a false here would mean the
        // grammar took over a decision that is left to the runner.
        EXPECT_TRUE(c.grammar(d.style)) << narrow(c.value);
        EXPECT_EQ(d.style.getPos(), c.taken) << narrow(c.value);
    }
}

// Compares the full list of messages in order, so a row fails on a missing note, an extra one, a
// swapped pair or a wrong column. Many values come in pairs of rows with and without an option,
// and the row with the empty list proves that the gate closes.
TEST(StyleGrammarText, NotesFollowTheirGatesAtTheirPlaces)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        unsigned options;
        std::vector<std::pair<CheckMessage, int64_t>> messages;  // with their columns
        std::vector<int32_t> ids = {};                           // the ids given to the shared notes, in order
    };
    // Columns can be worked out from the value. In "underline wavy red 2px" the words start at 1,
    // 11, 16 and 20, so the thickness note belongs at 20. In "2em each-line hanging" they start at
    // 1, 5 and 15, and the single keyword note is expected at 15, the last keyword. In "digits 5"
    // the number starts at 8, which is where the range message points while the support note stays
    // at 1.
    const Case cases[] = {
        {L"letter-spacing", checkLetterSpacing, L"normal", a11y | wcag2, {}},
        {L"letter-spacing", checkLetterSpacing, L"0.1em", 0, {}},
        {L"letter-spacing", checkLetterSpacing, L"0.1em", a11y, {{M::cssLetterSpacing, 1}}},
        {L"letter-spacing", checkLetterSpacing, L"-2px", a11y | wcag2, {{M::cssLetterSpacingAAA, 1}}},
        {L"line-height", checkLineHeight, L"20px", 0, {{M::cssLineHeightUnitless, 1}}},
        {L"line-height", checkLineHeight, L"120%", 0, {{M::cssLineHeightUnitless, 1}}},
        {L"line-height", checkLineHeight, L"0px", 0, {}},
        {L"line-height", checkLineHeight, L"0%", 0, {}},
        {L"line-height", checkLineHeight, L"calc(1em + 2px)", 0, {}},
        {L"line-height", checkLineHeight, L"1.2", a11y, {{M::cssLineHeightSmall, 1}}},
        {L"line-height", checkLineHeight, L"1.5", a11y, {}},
        {L"line-height", checkLineHeight, L"2", a11y, {}},
        {L"-webkit-line-clamp", checkLineClamp, L"none", 0, {{M::cssValueLimitedSupport, 1}}, {2024042601}},
        {L"line-clamp", checkLineClamp, L"none", 0, {}},
        // Every engine takes a thickness in the shorthand now: its note is for older browsers.
        {L"text-decoration", checkTextDecoration, L"underline wavy red 2px", 0, {}},
        {L"text-decoration",
         checkTextDecoration,
         L"underline wavy red 2px",
         compat,
         {{M::cssTextDecorationThickness, 20}}},
        {L"text-decoration",
         checkTextDecoration,
         L"underline 2px",
         standards | compat,
         {{M::cssValueNonStandard, 11}, {M::cssTextDecorationThickness, 11}},
         {2023022002}},
        {L"text-decoration",
         checkTextDecoration,
         L"underline 2px",
         standards,
         {{M::cssValueNonStandard, 11}},
         {2023022002}},
        {L"text-decoration-line", checkTextDecorationLine, L"blink", 0, {{M::cssTextDecorationBlink, 1}}},
        {L"text-decoration-line", checkTextDecorationLine, L"grammar-error", 0, {{M::cssTextDecorationErrorLines, 1}}},
        {L"text-decoration-style",
         checkTextDecorationStyle,
         L"-moz-none",
         0,
         {{M::cssValueLimitedSupport, 1}},
         {2024032301}},
        {L"text-decoration-style",
         checkTextDecorationStyle,
         L"-moz-none",
         standards,
         {{M::cssValueNonStandard, 1}},
         {2024032300}},
        {L"text-decoration-thickness", checkTextDecorationThickness, L"10%", 0, {}},
        {L"text-decoration-thickness",
         checkTextDecorationThickness,
         L"10%",
         compat,
         {{M::cssTextDecorationThicknessPercentage, 1}}},
        {L"text-decoration-skip-ink", checkTextDecorationSkipInk, L"all", 0, {{M::cssTextDecorationSkipInkAll, 1}}},
        {L"text-emphasis-style", checkTextEmphasisStyle, L"'ab'", 0, {{M::cssTextEmphasisLongString, 1}}},
        {L"text-emphasis-style", checkTextEmphasisStyle, L"'a'", 0, {}},
        // One character written as an escape.
        {L"text-emphasis-style", checkTextEmphasisStyle, L"'\\25B2'", 0, {}},
        {L"text-emphasis-position", checkTextEmphasisPosition, L"over", 0, {{M::cssTextEmphasisPositionDefault, 1}}},
        {L"text-emphasis-position", checkTextEmphasisPosition, L"left over", 0, {}},
        {L"text-underline-offset", checkTextUnderlineOffset, L"10%", 0, {{M::cssTextUnderlineOffsetPercentage, 1}}},
        {L"text-underline-position", checkTextUnderlinePosition, L"from-font", 0, {}},
        {L"text-underline-position", checkTextUnderlinePosition, L"under right", 0, {}},
        {L"text-underline-position",
         checkTextUnderlinePosition,
         L"from-font left",
         compat,
         {{M::cssTextUnderlineFromFont, 1}, {M::cssTextUnderlineLeftRight, 11}}},
        {L"text-align", checkTextAlign, L"justify", a11y, {{M::cssJustifiedText, 1}}},
        {L"text-align", checkTextAlign, L"justify", 0, {}},
        {L"text-align", checkTextAlign, L"match-parent", 0, {{M::cssTextAlignMatchParent, 1}}},
        {L"text-combine-upright",
         checkTextCombineUpright,
         L"digits 5",
         0,
         {{M::cssTextCombineDigits, 1}, {M::cssTextCombineDigitsRange, 8}}},
        {L"text-combine-upright", checkTextCombineUpright, L"digits", 0, {{M::cssTextCombineDigits, 1}}},
        {L"text-indent", checkTextIndent, L"2em each-line hanging", 0, {{M::cssTextIndentKeywords, 15}}},
        {L"text-orientation", checkTextOrientation, L"sideways", 0, {}},
        {L"text-orientation",
         checkTextOrientation,
         L"sideways-right",
         compat,
         {{M::cssTextOrientationSidewaysRight, 1}, {M::cssTextOrientationSideways, 1}}},
        {L"text-overflow",
         checkTextOverflow,
         L"clip 'x'",
         0,
         {{M::cssTextOverflowTwoValues, 1}, {M::cssTextOverflowString, 6}}},
        {L"text-shadow", checkTextShadow, L"1px 2px -3px", 0, {}},
        {L"text-transform", checkTextTransform, L"uppercase", a11y, {{M::cssTextUppercase, 1}}},
        {L"text-transform", checkTextTransform, L"uppercase", a11y | option512, {{M::cssTextUppercaseAAA, 1}}},
        {L"text-transform", checkTextTransform, L"uppercase full-width", 0, {{M::cssTextTransformFullWidth, 11}}},
        {L"text-transform", checkTextTransform, L"full-size-kana", 0, {{M::cssTextTransformFullSizeKana, 1}}},
        {L"text-transform", checkTextTransform, L"math-bold", 0, {{M::cssTextTransformMathUnknown, 1}}},
        {L"text-transform", checkTextTransform, L"math-auto", 0, {{M::cssValueExperimental, 1}}, {2024041500}},
        {L"text-wrap", checkTextWrap, L"nowrap pretty", 0, {{M::cssValueLimitedSupport, 8}}, {2025121500}},
        {L"word-break", checkWordBreak, L"auto-phrase", 0, {{M::cssValueExperimental, 1}}, {2024050301}},
        {L"word-break", checkWordBreak, L"manual", 0, {{M::cssValueLimitedSupport, 1}}, {2024100401}},
        {L"word-break", checkWordBreak, L"break-word", 0, {{M::cssWordBreakBreakWord, 1}}},
        // Every engine takes a percentage now: the note waits for the compatibility notes.
        {L"word-spacing", checkWordSpacing, L"10%", 0, {}},
        {L"word-spacing", checkWordSpacing, L"10%", compat, {{M::cssWordSpacingPercentage, 1}}},
        {L"word-spacing", checkWordSpacing, L"1px", a11y, {{M::cssWordSpacing, 1}}},
        {L"word-spacing",
         checkWordSpacing,
         L"10%",
         a11y | option512 | compat,
         {{M::cssWordSpacingPercentage, 1}, {M::cssWordSpacingAAA, 1}}},
        {L"writing-mode", checkWritingMode, L"lr-tb", 0, {{M::cssWritingModeHorizontalLegacy, 1}}},
        {L"writing-mode", checkWritingMode, L"tb-rl", 0, {{M::cssWritingModeVerticalLegacy, 1}}},
        {L"writing-mode", checkWritingMode, L"tb-lr", 0, {{M::cssWritingModeTbLr, 1}}},
        {L"writing-mode", checkWritingMode, L"sideways-lr", compat, {{M::cssWritingModeSideways, 1}}},
        {L"writing-mode", checkWritingMode, L"sideways-rl", 0, {}},
        {L"writing-mode", checkWritingMode, L"bt-rl", 0, {}},
        {L"zoom", checkZoom, L"reset", 0, {{M::cssZoomReset, 1}}},
        {L"zoom", checkZoom, L"normal", standards, {{M::cssZoomNormal, 1}}},
    };
    for (const Case &c : cases) {
        // Counted notes would go silent after a few rows if the reporter were shared, so each row
        // starts with its own.
        TextReporter reporter;
        applyOptions(reporter, c.options);
        Declaration d(reporter, c.property, c.value);
        EXPECT_TRUE(c.grammar(d.style)) << narrow(c.value);
        std::vector<std::pair<CheckMessage, int64_t>> got;
        std::vector<int32_t> ids;
        for (const RecordedValueMessage &m : reporter.messages) {
            got.emplace_back(m.message, m.column);
            // Messages with id -1 are left out, so ids can be shorter than the message list. For
            // "underline 2px" with standards | compat there are two messages but one id, that of
            // cssValueNonStandard.
            if (m.id != -1)
                ids.push_back(m.id);
        }
        // Options appear in the label as a decimal number, for example 3 for standards | compat.
        // The label needs them because the same property and value occur in several rows.
        EXPECT_EQ(got, c.messages) << narrow(c.property) << ": " << narrow(c.value) << " options " << c.options;
        EXPECT_EQ(ids, c.ids) << narrow(c.property) << ": " << narrow(c.value);
    }
}

// Quiet mode silences most of the notes but not these of word-break, word-spacing and
// text-overflow, which are reported without asking whether the style is quiet. A caller that tries
// one of these grammars quietly can therefore still leave messages behind, and raise their
// counters.
TEST(StyleGrammarText, QuietTrialsSayNothingExceptTheNotesThatDoNotAsk)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        std::vector<CheckMessage> messages;
    };
    // For word-spacing "10%" only the percentage note is expected. The accessibility note, which
    // the same value gives in the previous test, does respect quiet mode, so the two notes of one
    // grammar behave differently.
    const Case cases[] = {
        {L"word-break", checkWordBreak, L"break-word", {M::cssWordBreakBreakWord}},
        {L"word-spacing", checkWordSpacing, L"10%", {M::cssWordSpacingPercentage}},
        {L"text-overflow", checkTextOverflow, L"clip 'x'", {M::cssTextOverflowTwoValues, M::cssTextOverflowString}},
        {L"text-decoration", checkTextDecoration, L"underline wavy red 2px", {}},
        {L"text-transform", checkTextTransform, L"uppercase full-width", {}},
        {L"writing-mode", checkWritingMode, L"tb-lr", {}},
        {L"zoom", checkZoom, L"reset", {}},
    };
    for (const Case &c : cases) {
        TextReporter reporter;
        // Both gates are opened so that an empty list is caused by quiet mode and not by a closed
        // gate: the thickness note of text-decoration needs compat, and the uppercase note needs
        // a11y.
        applyOptions(reporter, a11y | compat);
        Declaration d(reporter, c.property, c.value);
        d.style.makeQuiet();
        EXPECT_TRUE(c.grammar(d.style)) << narrow(c.value);
        std::vector<CheckMessage> got;
        for (const RecordedValueMessage &m : reporter.messages)
            got.push_back(m.message);
        EXPECT_EQ(got, c.messages) << narrow(c.value);
    }
}

// Repeats one declaration five times against the same reporter and counts what was recorded. The
// counters live with the reporter, so a limit holds across declarations and not per value.
TEST(StyleGrammarText, CountedNotesStopAtTheirLimits)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        unsigned options;
        size_t shown;  // of five declarations
    };
    // A result of 1 or 3 is the limit of that note; 5 means that no limit was met within five
    // declarations, as for "tb-lr". "digits 1" gives two kinds of message: the note on digits
    // stops after 3 and the range error comes all 5 times, which makes 8.
    const Case cases[] = {
        {L"line-height", checkLineHeight, L"20px", 0, 1},
        {L"letter-spacing", checkLetterSpacing, L"1px", a11y, 1},
        {L"text-decoration", checkTextDecoration, L"underline wavy red 2px", compat, 3},
        {L"text-decoration-line", checkTextDecorationLine, L"blink underline", 0, 3},
        {L"text-transform", checkTextTransform, L"uppercase", a11y, 3},
        {L"text-transform", checkTextTransform, L"full-width", 0, 1},
        {L"text-wrap-style", checkTextWrapStyle, L"pretty", 0, 1},
        {L"text-overflow", checkTextOverflow, L"clip ellipsis", 0, 1},
        {L"word-spacing", checkWordSpacing, L"10%", compat, 3},
        {L"writing-mode", checkWritingMode, L"tb-lr", 0, 5},
        {L"writing-mode", checkWritingMode, L"lr", 0, 1},
        {L"zoom", checkZoom, L"reset", 0, 3},
        // The range error has no counter.
        {L"text-combine-upright", checkTextCombineUpright, L"digits 1", 0, 3 + 5},
    };
    for (const Case &c : cases) {
        // Created outside the inner loop on purpose: moving it inside would start the counters
        // afresh and give the same count per declaration each time.
        TextReporter reporter;
        applyOptions(reporter, c.options);
        for (int i = 0; i < 5; ++i) {
            // The declaration, by contrast, is new on each turn, because the grammar moves the
            // cursor to the end of the value.
            Declaration d(reporter, c.property, c.value);
            // The value stays accepted after its note has reached the limit; being silent must not
            // change the answer.
            EXPECT_TRUE(c.grammar(d.style));
        }
        EXPECT_EQ(reporter.messages.size(), c.shown) << narrow(c.value);
    }
}

// A note is counted once the reporter has kept it. If refused notes were counted as well, a note
// with a limit of one could be used up without having been stored.
TEST(StyleGrammarText, TheWordSpacingNoteTheStoreRefusedIsNotCounted)
{
    TextReporter reporter;
    applyOptions(reporter, a11y);
    reporter.refuse = true;
    // Each of the three calls tries to report again, because the counter is still 0 after every
    // refusal.
    for (int i = 0; i < 3; ++i) {
        Declaration d(reporter, L"word-spacing", L"2px");
        EXPECT_TRUE(checkWordSpacing(d.style));
    }
    // Three messages are seen here although they were refused, since TextReporter records before
    // it answers notKept.
    EXPECT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(reporter.counter(L"css_word_spacing_access_msgcount"), 0);
    reporter.refuse = false;
    // The first of these two declarations is reported and raises the counter to 1. The second
    // finds the limit reached and reports nothing, yet still raises the counter to 2.
    for (int i = 0; i < 2; ++i) {
        Declaration d(reporter, L"word-spacing", L"2px");
        EXPECT_TRUE(checkWordSpacing(d.style));
    }
    // Three refused notes plus the one kept note make 4; the second accepted declaration adds
    // none.
    EXPECT_EQ(reporter.messages.size(), 4u);
    // The counter tells how often the note was due, not how often it was shown, so it may pass the
    // limit. This line also proves that the name is spelt as the grammar spells it, which the
    // check for 0 above cannot do.
    EXPECT_EQ(reporter.counter(L"css_word_spacing_access_msgcount"), 2);
}

// Pins the wording of the notes word for word, so a change of text in the product needs the same
// change here. With links set, a note gains a web address and in some cases a longer explanation,
// as the two line-height rows show.
TEST(StyleGrammarText, NoteTextsNameThePropertyTokenAndLinksAsTheOptionsSay)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        unsigned options;
        const char *text;  // of the first message
    };
    // Letter case differs between notes: "Math-Bold" and "FULL-WIDTH" are quoted as the author of
    // the style wrote them, while "TB-LR" is named in lower case as "tb-lr". The sentence on how
    // often a message is displayed is part of the text and goes with the note's limit.
    const Case cases[] = {
        {L"line-height", checkLineHeight, L"20px", 0,
         "Consider using a unitless <number> value instead of a length or percentage. In most cases this is "
         "preferred. This message is displayed only once."},
        {L"line-height", checkLineHeight, L"20px", links,
         "Consider using a unitless <number> value instead of a length or percentage. The used value is the unitless "
         "number multiplied by the element's font size. In most cases using a <number> value is the preferred way to "
         "set line-height because length and percentage line-heights have poor inheritance behavior. Visit "
         "https://developer.mozilla.org/en-US/docs/Web/CSS/line-height for more information. This message is "
         "displayed only once."},
        {L"letter-spacing", checkLetterSpacing, L"3px", a11y | wcag2,
         "When specifying letter-spacing values, be sure to avoid large positive or large negative values that make "
         "the text too difficult to read (because there is too much or too little space between letters). [AAA, "
         "1.4.8]. This message is displayed only once."},
        {L"text-align", checkTextAlign, L"centre", 0, "Should this be \"center\" instead of \"centre\"?"},
        {L"text-combine-upright", checkTextCombineUpright, L"digits 5", 0,
         "The \"digits\" value for the \"text-combine-upright\" property has limited or no support. This message is "
         "displayed up to 3 times."},
        {L"text-transform", checkTextTransform, L"Math-Bold", links,
         "The \"Math-Bold\" value for the \"text-transform\" property is not a recognized math-* value. The "
         "recognized math-* values are: \"math-auto\". Visit "
         "https://www.w3.org/TR/mathml-core/#new-text-transform-values for more information."},
        {L"text-transform", checkTextTransform, L"FULL-WIDTH", 0,
         "The \"FULL-WIDTH\" value for the \"text-transform\" property has very limited support. Only Firefox 19+ "
         "and Safari 17+ support this value. This message is displayed only once."},
        {L"word-spacing", checkWordSpacing, L"0.5em", a11y | option512,
         "Avoid large positive or negative values for \"word-spacing\", which can make text unreadable. Ensure that "
         "this value \"0.5em\" does not make text difficult to read. [AAA, 1.4.8]. This message is displayed only "
         "once."},
        {L"writing-mode", checkWritingMode, L"TB-LR", 0,
         "The \"tb-lr\" value for the \"writing-mode\" property is obsolete. Use the \"vertical-rl\" value instead of "
         "\"tb-lr\"."},
        {L"text-emphasis-position", checkTextEmphasisPosition, L"under", 0,
         "The \"[ right | left ]?\" part of the value for the \"text-emphasis-position\" property was omitted. When "
         "omitted it defaults to 'right'. This message is displayed up to 3 times."},
    };
    for (const Case &c : cases) {
        TextReporter reporter;
        applyOptions(reporter, c.options);
        Declaration d(reporter, c.property, c.value);
        // The result is ignored because the table mixes taken values with a refused one: "centre"
        // is not valid for text-align, but still gets its spelling hint.
        c.grammar(d.style);
        // Must be an ASSERT, as the next line reads the first element. It leaves the whole test on
        // failure, so the rows after a failing one are not run.
        ASSERT_FALSE(reporter.messages.empty()) << narrow(c.value);
        EXPECT_EQ(narrow(reporter.messages[0].text), c.text);
    }
}

// Here the grammars are called through runCheckFunc, which gives the final verdict on a value.
// "underline underline" shows the division of work: the grammar returns true after one token, and
// the runner answers false because a token is left over. "-webkit-match-parent" passes outside
// standards mode and fails within it.
TEST(StyleGrammarText, TheRunnerJudgesWhatTheGrammarsRefuseAndTheVendorRuleTakesVendorValues)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        // Inside this struct the name hides the enumerator standards of the options enum; it is a
        // plain bool and not a bit to be joined with others.
        bool standards;
        bool valid;
    };
    const Case cases[] = {
        {L"text-align", checkTextAlign, L"-webkit-match-parent", false, true},
        {L"text-align", checkTextAlign, L"-webkit-match-parent", true, false},
        {L"text-align", checkTextAlign, L"centre", false, false},
        {L"text-decoration-line", checkTextDecorationLine, L"underline underline", false, false},
        {L"text-transform", checkTextTransform, L"math-bold", false, true},
        {L"text-shadow", checkTextShadow, L"none, 1px 1px", false, false},
        {L"text-overflow", checkTextOverflow, L"ellipsis ellipsis ellipsis", false, false},
        {L"word-break", checkWordBreak, L"auto-phrase", true, false},
        {L"zoom", checkZoom, L"reset", true, true},
    };
    for (const Case &c : cases) {
        TextReporter reporter;
        // The reporter and the host get the same value, for the grammar may ask one and the runner
        // the other.
        reporter.standards = c.standards;
        StandardsHost host(c.standards);
        Declaration d(reporter, c.property, c.value);
        EXPECT_EQ(runCheckFunc(host, d.style, c.grammar, 0), c.valid)
            << narrow(c.value) << (c.standards ? " (std)" : "");
    }
}

// Wrong numbers reach the reporter by two separate ways: a negative value as an engine error, a
// number beyond its range as an ordinary message. voice-balance "-150" is a range matter and must
// not raise the negative error, whereas zoom "-1" raises just that error and no message.
TEST(StyleGrammarText, NegativeAndOutOfRangeNumbersAreReportedByTheValueChecker)
{
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        const wchar_t *value;
        bool engineError;  // the negative-value error
        std::vector<CheckMessage> messages;
    };
    const Case cases[] = {
        // The advice does not look at the sign.
        {L"line-height", checkLineHeight, L"-1px", true, {M::cssLineHeightUnitless}},
        {L"text-decoration-thickness", checkTextDecorationThickness, L"-1px", true, {}},
        {L"tab-size", checkGrammarRow, L"-4", true, {}},
        {L"text-size-adjust", checkGrammarRow, L"-10%", true, {}},
        {L"text-shadow", checkTextShadow, L"1px 2px -3px", true, {}},
        {L"zoom", checkZoom, L"-1", true, {}},
        {L"voice-balance", checkVoiceBalance, L"-150", false, {M::cssNumberOutsideRange}},
        {L"voice-volume", checkVoiceVolume, L"150", false, {M::cssNumberOutsideRange}},
        {L"voice-volume", checkVoiceVolume, L"50", false, {}},
    };
    for (const Case &c : cases) {
        TextReporter reporter;
        Declaration d(reporter, c.property, c.value);
        // The result is not checked, since this test is about what is reported and not about what
        // is taken.
        c.grammar(d.style);
        bool negative = false;
        // Finds out whether the negative error occurs at least once; other engine errors would
        // pass unnoticed. The cast is there because the recorded number is a plain integer.
        for (const RecordedEngineError &e : reporter.engineErrors)
            negative = negative || e.number == static_cast<int32_t>(StyleEngineError::negativeValue);
        EXPECT_EQ(negative, c.engineError) << narrow(c.value);
        std::vector<CheckMessage> got;
        for (const RecordedValueMessage &m : reporter.messages)
            got.push_back(m.message);
        // The list must match exactly, so an empty one also proves that a negative value does not
        // draw an additional range message.
        EXPECT_EQ(got, c.messages) << narrow(c.value);
    }
}

// Calls the matcher directly, without the runner. The name must be that of a target function, in
// any letter case and also with the -webkit- prefix seen here, and it must be written as a
// function: "target-counter" without brackets is refused.
TEST(StyleGrammarText, TargetFunctionsAreTakenByNameOnly)
{
    const struct {
        const wchar_t *value;
        bool taken;
    } cases[] = {
        {L"target-counter(attr(href), page)", true},
        {L"-webkit-target-text(attr(href))", true},
        {L"TARGET-COUNTERS(attr(href), section, '.')", true},
        {L"counter(page)", false},
        {L"target-counter", false},
    };
    for (const auto &c : cases) {
        TextReporter reporter;
        Declaration d(reporter, L"content", c.value);
        EXPECT_EQ(matchTargetFunction(d.style), c.taken) << narrow(c.value);
        // A function counts as one token together with its arguments, so the cursor moves by 1
        // however many arguments there are; after a refusal it stays at 0.
        EXPECT_EQ(d.style.getPos(), c.taken ? 1u : 0u) << narrow(c.value);
    }
}

// Feeds very large values through the runner to show that lists and strings have no small limit,
// while nesting does. A grammar that handled list items by recursion would be at risk of running
// out of stack here, so the loops in the grammars should stay loops.
TEST(StyleGrammarText, LongListsAndStringsAreTakenWholeAndDeepFunctionsStopAtTheValueLimit)
{
    std::wstring shadows = L"1px 1px red";
    std::wstring families = L"male";
    // Starts at 1 because both strings already hold their first item; the result is 100000 items
    // in each list.
    for (int i = 1; i < 100000; ++i) {
        shadows += L", 1px 1px red";
        families += L", male";
    }
    // The round brackets matter: they ask for 1048576 copies of the letter, whereas braces could
    // be read as a list of two characters.
    const std::wstring emphasis = L"'" + std::wstring(1 << 20, L'x') + L"'";
    std::wstring deep;
    // Builds 10000 nested calc calls with "1px" in the innermost one and then as many closing
    // brackets. The value is well formed, so the message it draws can come from its depth alone
    // and not from a syntax error.
    for (int i = 0; i < 10000; ++i)
        deep += L"calc(1px + ";
    deep += L"1px" + std::wstring(10000, L')');
    struct Case {
        const wchar_t *property;
        Grammar grammar;
        // A reference avoids copying strings of this size into the table; the strings have to stay
        // alive for as long as the cases are used.
        const std::wstring &value;
        size_t messages;
    };
    // The emphasis string draws one message for being longer than one character, as 'ab' does in
    // the notes test. The two long lists draw none, so their length by itself is no reason for a
    // note.
    const Case cases[] = {
        {L"text-shadow", checkTextShadow, shadows, 0},
        {L"voice-family", checkVoiceFamily, families, 0},
        {L"text-emphasis-style", checkTextEmphasisStyle, emphasis, 1},
        {L"text-indent", checkTextIndent, deep, 1},
    };
    for (const Case &c : cases) {
        TextReporter reporter;
        StandardsHost host(false);
        StyleObject style(&reporter);
        style.setPropertyNameText(c.property);
        style.setValue(placedText(c.value.c_str()));
        // The deep value is expected to pass as well: a value too complex to be checked is
        // reported, but not judged invalid.
        EXPECT_TRUE(runCheckFunc(host, style, c.grammar, 0)) << narrow(c.property);
        ASSERT_EQ(reporter.messages.size(), c.messages) << narrow(c.property);
        // Comparing the function pointer picks out the deep row, the only one that uses this
        // grammar.
        if (c.grammar == checkTextIndent) {
            EXPECT_EQ(reporter.messages[0].message, M::cssValueTooComplex);
        }
        // Depth is tracked on the reporter, which outlives a single value. Whatever was entered
        // must be left again, also when the check stops early at the limit; otherwise the next
        // value would start with part of its depth already spent.
        EXPECT_EQ(reporter.valueDepth().level(), 0) << narrow(c.property);
    }
}
