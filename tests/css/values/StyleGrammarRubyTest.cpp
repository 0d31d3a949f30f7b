// quotes, resize, rotate, scale, ruby-* and the other grammars beside them, with their notes and
// gates; and the small grammars the function, colour, keyframe and animation grammars call,
// each reached through its caller.
#include <gtest/gtest.h>

#include <string>

#include "StyleGrammarCases.h"
#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleSelectorParser.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalc.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarRuby.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleSubGrammars.h"

using grammarcases::expectCases;
using M = CheckMessage;

// Quotes come in pairs: a third string is left over, and a single string fails. For rotate the
// axis may stand before or after the angle, as one letter or three numbers, but an axis without an
// angle fails, and in "45deg y x" the second letter is left. Scale takes up to three values. The
// ruby-position grammar goes by the property name: "before" passes only under the prefixed name in
// these rows, and "over" is refused there.
TEST(StyleGrammarRuby, ValuesTakenAndLeft)
{
    expectCases({
        {L"quotes", checkQuotes, L"'<' '>'", true, 0, {}},
        {L"quotes", checkQuotes, L"'<' '>' \"[\" \"]\"", true, 0, {}},
        {L"quotes", checkQuotes, L"'<' '>' '['", true, 1, {}},
        {L"quotes", checkQuotes, L"'<'", false, 0, {}},
        {L"quotes", checkQuotes, L"'<' x", false, 0, {}},
        {L"quotes", checkQuotes, L"none", true, 0, {}},
        {L"quotes", checkQuotes, L"auto", true, 0, {}},
        {L"rotate", checkRotate, L"45deg", true, 0, {}},
        {L"rotate", checkRotate, L"x 45deg", true, 0, {}},
        {L"rotate", checkRotate, L"45deg 0 0 1", true, 0, {}},
        {L"rotate", checkRotate, L"1 0 0 -0.5turn", true, 0, {}},
        {L"rotate", checkRotate, L"x", false, 0, {}},
        {L"rotate", checkRotate, L"0 0 1", false, 0, {}},
        {L"rotate", checkRotate, L"none", true, 0, {}},
        {L"rotate", checkRotate, L"45deg y x", true, 1, {}},
        {L"scale", checkScale, L"1.5", true, 0, {}},
        {L"scale", checkScale, L"150% 50%", true, 0, {}},
        {L"scale", checkScale, L"1 2 3", true, 0, {}},
        {L"scale", checkScale, L"1 2 3 4", true, 1, {}},
        {L"scale", checkScale, L"big", false, 0, {}},
        {L"resize", checkResize, L"both", true, 0, {}},
        {L"resize", checkResize, L"inline", true, 0, {}},
        {L"resize", checkResize, L"diagonal", false, 0, {}},
        {L"reading-flow", checkGrammarRow, L"grid-order", true, 0, {}},
        {L"reading-order", checkReadingOrder, L"-3", true, 0, {}},
        {L"rtl-ordering", checkGrammarRow, L"visual", true, 0, {}},
        {L"print-color-adjust", checkGrammarRow, L"exact", true, 0, {}},
        {L"speak", checkGrammarRow, L"never", true, 0, {}},
        {L"ruby-merge", checkGrammarRow, L"merge", true, 0, {}},
        {L"ruby-overhang", checkGrammarRow, L"none", true, 0, {}},
        {L"ruby-align", checkRubyAlign, L"space-around", true, 0, {}},
        {L"ruby-align", checkRubyAlign, L"distribute-letter", true, 0, {}},
        {L"ruby-position", checkRubyPosition, L"under", true, 0, {}},
        {L"ruby-position", checkRubyPosition, L"before", false, 0, {}},
        {L"-webkit-ruby-position", checkRubyPosition, L"before", true, 0, {}},
        {L"-webkit-ruby-position", checkRubyPosition, L"over", false, 0, {}},
        {L"-ms-progress-appearance", checkProgressAppearance, L"ring", true, 0, {}},
        {L"-ms-progress-appearance", checkProgressAppearance, L"bar ring", true, 1, {}},
        {L"-ms-progress-appearance", checkProgressAppearance, L"circle", false, 0, {}},
    });
}

// Goes from notes that need no option to those behind the compatibility and standards switches,
// then checks texts, ids and limits on one reporter. The column marks the keyword concerned: in
// "under alternate" it is 7, after five letters and a space.
TEST(StyleGrammarRuby, NotesFollowTheirOptions)
{
    expectCases({
        {L"ruby-position", checkRubyPosition, L"alternate over", true, 0, {{M::cssRubyAlternate, 1}}},
        {L"ruby-position", checkRubyPosition, L"under alternate", true, 0, {{M::cssRubyAlternate, 7}}},
        {L"ruby-position", checkRubyPosition, L"inter-character", true, 0, {{M::cssRubyInterCharacter, 1}}},
        {L"quotes", checkQuotes, L"match-parent", true, 0, {{M::cssValueLimitedSupport, 1}}},
        // Without compatibility notes neither of these says anything.
        {L"quotes", checkQuotes, L"auto", true, 0, {}},
        {L"resize", checkResize, L"block", true, 0, {}},
        {L"ruby-align", checkRubyAlign, L"left", true, 0, {}},
    });
    // The same two declarations that were silent above now each get a note at column 1, so the
    // option alone makes the difference.
    grammarcases::Options compat;
    compat.compat = true;
    expectCases({{L"quotes", checkQuotes, L"auto", true, 0, {{M::cssQuotesAuto, 1}}},
                 {L"resize", checkResize, L"block", true, 0, {{M::cssResizeFlowRelative, 1}}}},
                compat);
    // Under the standards option "left" is still accepted but noted as non-standard, while
    // "center" passes without a note.
    grammarcases::Options standards;
    standards.standards = true;
    expectCases({{L"ruby-align", checkRubyAlign, L"left", true, 0, {{M::cssValueNonStandard, 1}}},
                 {L"ruby-align", checkRubyAlign, L"center", true, 0, {}}},
                standards);

    // The texts, ids and counters.
    grammarcases::OptionsReporter reporter;
    reporter.compat = true;
    reporter.standards = true;
    // Five rounds go past the limits of one and three, and all four declarations share a reporter
    // so that their counters are seen to run side by side.
    for (int i = 0; i < 5; ++i) {
        grammarcases::Declaration quotes(reporter, L"quotes", L"auto");
        EXPECT_TRUE(checkQuotes(quotes.style));
        grammarcases::Declaration ruby(reporter, L"ruby-position", L"alternate");
        EXPECT_TRUE(checkRubyPosition(ruby.style));
        grammarcases::Declaration align(reporter, L"ruby-align", L"line-edge");
        EXPECT_TRUE(checkRubyAlign(align.style));
        grammarcases::Declaration match(reporter, L"quotes", L"match-parent");
        EXPECT_TRUE(checkQuotes(match.style));
    }
    // Messages of the four kinds come interleaved, so they are tallied by kind and not compared by
    // position.
    int quotesAuto = 0, alternate = 0, nonStandard = 0, limited = 0;
    for (const RecordedValueMessage &m : reporter.messages) {
        if (m.message == M::cssQuotesAuto) {
            ++quotesAuto;
            EXPECT_EQ(m.text, L"The \"auto\" value for the \"quotes\" property is gaining support but may not yet be "
                              L"widely supported. This message is displayed only once.");
        } else if (m.message == M::cssRubyAlternate) {
            ++alternate;
        } else if (m.message == M::cssValueNonStandard) {
            ++nonStandard;
            EXPECT_EQ(m.id, 2023040500);
        } else if (m.message == M::cssValueLimitedSupport) {
            ++limited;
            EXPECT_EQ(m.id, 2024041100);
        }
    }
    EXPECT_EQ(quotesAuto, 1);
    EXPECT_EQ(alternate, 3);
    EXPECT_EQ(limited, 3);
    // The loop above checks the id of each non-standard note, and this line makes sure that at
    // least one was there to check. It sets no upper limit.
    EXPECT_GE(nonStandard, 1);
}

namespace {

class SilentParserReporter : public StyleReporter {
public:
    void nestedTooDeep(Nesting, size_t, size_t) override {}
};

// "resize: <value>" in a rule of the selector list, checked the given number of times on one
// reporter (its counters run on), with accessibility checking on or off.
std::vector<RecordedValueMessage> resizeMessages(const wchar_t *selectors, const wchar_t *value, bool accessibility,
                                                 int times = 1)
{
    // This one reporter serves all repeats. Its messages are copied out at the end, because it is
    // destroyed when the function returns.
    grammarcases::OptionsReporter reporter;
    reporter.access.accessibility = accessibility;
    ParsedStyleSheet sheet;
    SilentParserReporter parserReporter;
    StrStoreEx source;
    source.setText(selectors, false);
    // The sheet takes over the text, so the rule's source pointer and the selector length have to
    // come from the stored copy and not from the moved-from variable.
    const StrStoreEx &kept = sheet.addSource(std::move(source));
    StyleRule *rule = sheet.addRule();
    rule->source = &kept;
    rule->selector = StyleSpan{0, static_cast<uint32_t>(kept.length())};
    StyleSelectorParser(sheet, parserReporter).parseSelectorList(*rule);
    for (int i = 0; i < times; ++i) {
        grammarcases::Declaration d(reporter, L"resize", value);
        // The rule is attached before the check runs, since the textarea warning depends on the
        // selectors the declaration stands under.
        d.style.rule = rule;
        checkResize(d.style);
    }
    return reporter.messages;
}

}  // namespace

// The warning depends on what a selector finally matches. "form > textarea.big" ends in a textarea
// and is enough even as the second item of a list, but "textarea > p" styles a paragraph and stays
// silent. The value is compared without regard to case, as "None" shows. Turning accessibility off
// or using "both" also gives no message, and five checks on one reporter stop at three.
TEST(StyleGrammarRuby, ResizeNoneOnATextareaRuleWarnsUnderAccessibilityUpToThreeTimes)
{
    const auto warned = resizeMessages(L"p, form > textarea.big", L"None", true);
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].message, M::cssResizeNoneTextarea);
    EXPECT_EQ(warned[0].column, 1);
    EXPECT_EQ(warned[0].text.substr(0, 40), L"Disabling resizing for <textarea> elemen");
    EXPECT_TRUE(resizeMessages(L"form > textarea.big", L"none", false).empty());
    EXPECT_TRUE(resizeMessages(L"textarea > p", L"none", true).empty());
    EXPECT_TRUE(resizeMessages(L"textarea", L"both", true).empty());
    EXPECT_EQ(resizeMessages(L"textarea", L"none", true, 5).size(), 3u);
}

// When reporting, the matcher accepts "longer" without "hue" and an unknown word before "hue",
// with one error for each slip. When quiet it has no way to tell the user, so both are refused and
// other readings of the value stay open. Two slips together are not forgiven: "bogus" alone fails
// in both modes.
TEST(StyleSubGrammars, HueMethodForgivesTwoSlipsOnlyWhileReporting)
{
    // These are named constants so that a table row can point at one, with a null pointer standing
    // for no message.
    static const M kMissing = M::cssHueKeywordMissing;
    static const M kExpected = M::cssHueMethodKeywordExpected;
    struct Case {
        const wchar_t *value;
        bool matched;
        uint64_t pos;
        const M *said;  // null for nothing
        bool quietMatched;
    };
    const Case cases[] = {
        {L"longer hue", true, 2, nullptr, true},    {L"longer", true, 1, &kMissing, false},
        {L"longer red", true, 1, &kMissing, false}, {L"bogus hue", true, 2, &kExpected, false},
        {L"hue", false, 0, nullptr, false},         {L"bogus", false, 0, nullptr, false},
    };
    for (const Case &c : cases) {
        // A fresh reporter and declaration for each mode keep the quiet run from seeing the
        // position or messages of the reporting run.
        for (const bool quiet : {false, true}) {
            grammarcases::OptionsReporter reporter;
            grammarcases::Declaration d(reporter, L"color", c.value);
            if (quiet)
                d.style.makeQuiet();
            const bool matched = matchHueInterpolationMethod(d.style);
            const std::string what = grammarcases::narrow(c.value) + (quiet ? " quiet" : "");
            EXPECT_EQ(matched, quiet ? c.quietMatched : c.matched) << what;
            // The position shows how many tokens were consumed. A quiet match must have taken both
            // words, so it ends at 2. For "longer" the reporting run ends at 1, since the missing
            // word cannot be consumed, and the quiet run fails and ends at 0. A failure in either
            // mode leaves the position where it began.
            EXPECT_EQ(d.style.getPos(), matched ? (quiet ? 2u : c.pos) : 0u) << what;
            if (quiet || c.said == nullptr) {
                EXPECT_TRUE(reporter.messages.empty()) << what;
            } else {
                ASSERT_EQ(reporter.messages.size(), 1u) << what;
                EXPECT_EQ(reporter.messages[0].message, *c.said) << what;
                EXPECT_EQ(reporter.messages[0].column, 1) << what;
            }
        }
    }
    // The message quotes the word that was actually written, so a second method keyword is used
    // here to show that the text is filled in.
    grammarcases::OptionsReporter reporter;
    grammarcases::Declaration d(reporter, L"color", L"increasing");
    matchHueInterpolationMethod(d.style);
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text, L"Expected the keyword \"hue\" after \"increasing\".");
}

// A quoted name is legal, so the value still matches and the note is a warning. It appears when
// the string equals a keyword, without regard to case: in the second row it is "EASE", at column 8
// after the first name, the comma and a space. A quoted name that is no keyword passes silently.
TEST(StyleSubGrammars, KeyframesNameWarnsAboutAQuotedKeyword)
{
    expectCases({
        {L"animation-name", checkAnimationName, L"'none'", true, 0, {{M::cssKeyframesNameQuotedKeyword, 1}}},
        {L"animation-name", checkAnimationName, L"slide, \"EASE\"", true, 0, {{M::cssKeyframesNameQuotedKeyword, 8}}},
        {L"animation-name", checkAnimationName, L"'slide-in'", true, 0, {}},
        {L"animation-name", checkAnimationName, L"slide-in", true, 0, {}},
        {L"animation", checkAnimation, L"'none' 2s", true, 0, {{M::cssKeyframesNameQuotedKeyword, 1}}},
    });
    grammarcases::OptionsReporter reporter;
    // With links on, the message ends in a reference, which lets the full text be compared once.
    reporter.links = true;
    grammarcases::Declaration d(reporter, L"animation-name", L"'none'");
    EXPECT_TRUE(matchKeyframesName(d.style));
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].text,
              L"Accepting \"none\" as a <string> value for <keyframes-name>. This string is unusual (because it "
              L"matches a keyword) and may indicate a syntax error in the value. Should this really be a quoted "
              L"string <keyframes-name>? Visit https://developer.mozilla.org/en-US/docs/Web/CSS/animation for more "
              L"information.");
}

// A range name without its percentage is accepted with an error at the name, so checking can go
// on. A percentage without a range name is not this grammar's to take, and fails without a
// message.
TEST(StyleSubGrammars, RangeKeyframeSelectorWantsItsPercentage)
{
    expectCases({
        {L"keyframe", matchRangeKeyframeSelector, L"entry 10%", true, 0, {}},
        {L"keyframe", matchRangeKeyframeSelector, L"exit", true, 0, {{M::cssRangeKeyframePercentageMissing, 1}}},
        {L"keyframe", matchRangeKeyframeSelector, L"10%", false, 0, {}},
    });
}

// Runs two unrelated matchers through one table, as both take a style object and consume a single
// token. The element argument has to be an id token: the same text in quotes is a string and
// fails, as does a plain word. Keywords match without regard to case, as "Stretch" shows.
TEST(StyleSubGrammars, IdAndBasisKeywordMatchers)
{
    struct Case {
        bool (*matcher)(StyleObject &);
        const wchar_t *value;
        bool matched;
    };
    const Case cases[] = {
        {matchElementArgument, L"#header", true},      {matchElementArgument, L"'#header'", false},
        {matchElementArgument, L"header", false},      {matchCalcSizeBasisKeyword, L"fit-content", true},
        {matchCalcSizeBasisKeyword, L"Stretch", true}, {matchCalcSizeBasisKeyword, L"any", false},
    };
    for (const Case &c : cases) {
        grammarcases::OptionsReporter reporter;
        grammarcases::Declaration d(reporter, L"x", c.value);
        EXPECT_EQ(c.matcher(d.style), c.matched) << grammarcases::narrow(c.value);
        // A match moves on by exactly one token, and a refusal must leave the position at 0 so
        // that the caller can try something else.
        EXPECT_EQ(d.style.getPos(), c.matched ? 1u : 0u) << grammarcases::narrow(c.value);
    }
}

// Reaches the small grammars through the larger ones that call them, so a broken connection shows
// even if each matcher works when called alone.
TEST(StyleSubGrammars, CallersReachTheirSubGrammars)
{
    // The colour-interpolation method after a polar space: the hue method's forgiving error.
    {
        grammarcases::OptionsReporter reporter;
        grammarcases::Declaration d(reporter, L"color-mix", L"in hsl longer, red");
        // The declaration's value stands for the inside of a function, so the object is switched
        // to argument mode before the matcher sees it.
        setFunctionArgs(d.style);
        EXPECT_TRUE(matchColorInterpolationMethod(d.style));
        // Three tokens are taken, "in", "hsl" and "longer", and the comma stays for the caller.
        // The error points at column 8, where "longer" begins, which shows that the forgiving form
        // of the hue method was used.
        EXPECT_EQ(d.style.getPos(), 3u);
        ASSERT_EQ(reporter.messages.size(), 1u);
        EXPECT_EQ(reporter.messages[0].message, M::cssHueKeywordMissing);
        EXPECT_EQ(reporter.messages[0].column, 8);
    }
    // After a rectangular space only a whole method is looked for (and reported as misplaced).
    {
        grammarcases::OptionsReporter reporter;
        grammarcases::Declaration d(reporter, L"color-mix", L"in srgb longer, red");
        setFunctionArgs(d.style);
        EXPECT_TRUE(matchColorInterpolationMethod(d.style));
        // Just "in" and "srgb" are taken. The stray "longer" is not a whole hue method without
        // "hue", so it is left in place and no error comes from here.
        EXPECT_EQ(d.style.getPos(), 2u);
        EXPECT_TRUE(reporter.messages.empty());
    }
    // element() and calc-size() arguments.
    struct Case {
        const wchar_t *function;
        bool (*grammar)(StyleObject &);
        const wchar_t *arguments;
        bool matched;
    };
    const Case cases[] = {
        {L"element", checkElementArguments, L"#header", true},
        {L"element", checkElementArguments, L"'#header'", false},
        {L"element", checkElementArguments, L"header", false},
        {L"calc-size", checkCalcSizeArguments, L"fit-content, size * 2", true},
        {L"calc-size", checkCalcSizeArguments, L"stretch, size", true},
        {L"calc-size", checkCalcSizeArguments, L"fill, size", false},
    };
    for (const Case &c : cases) {
        grammarcases::OptionsReporter reporter;
        grammarcases::Declaration d(reporter, c.function, c.arguments);
        setFunctionArgs(d.style);
        // Quiet mode leaves the result as the sole thing under test. These rows say nothing about
        // which messages a refused argument would bring.
        d.style.makeQuiet();
        EXPECT_EQ(c.grammar(d.style), c.matched) << grammarcases::narrow(c.arguments);
    }
}
