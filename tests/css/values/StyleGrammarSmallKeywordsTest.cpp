// The small keyword grammars from font-variant-ligatures to math-depth: what each takes, what it
// leaves for the runner, and the properties checked only with their "-ms-" prefix.
#include <gtest/gtest.h>

#include "StyleGrammarCases.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleGrammarRows.h"
#include "css/values/StyleGrammarSmallKeywords.h"
#include "css/values/StyleObjectQueries.h"

using grammarcases::expectCases;

// Each keyword set may supply one word and the sets may come in any order. The numeric row with
// five words draws on five sets and is taken whole, while lining-nums and oldstyle-nums belong to
// the same set, so the second is left over. Words such as none and normal stand alone: in "none
// first" the second word remains. An unread rest does not make the grammar return false, so
// success alone does not mean the whole value was good.
TEST(StyleGrammarSmallKeywords, KeywordSetsTakeEachSetOnceInAnyOrderAndLeaveWhatIsLeft)
{
    expectCases({
        {L"font-variant-ligatures", checkFontVariantLigatures, L"none", true, 0, {}},
        {L"font-variant-ligatures", checkFontVariantLigatures, L"common-ligatures no-contextual", true, 0, {}},
        {L"font-variant-ligatures",
         checkFontVariantLigatures,
         L"historical-ligatures historical-ligatures",
         true,
         1,
         {}},
        {L"font-variant-ligatures", checkFontVariantLigatures, L"normal none", true, 1, {}},
        {L"font-variant-ligatures", checkFontVariantLigatures, L"ordinal", false, 0, {}},
        {L"font-variant-numeric",
         checkFontVariantNumeric,
         L"ordinal slashed-zero lining-nums tabular-nums diagonal-fractions",
         true,
         0,
         {}},
        {L"font-variant-numeric", checkFontVariantNumeric, L"lining-nums oldstyle-nums", true, 1, {}},
        {L"font-variant-position", checkGrammarRow, L"Super", true, 0, {}},
        {L"font-variant-position", checkGrammarRow, L"'sub'", false, 0, {}},
        {L"hanging-punctuation", checkHangingPunctuation, L"first force-end last", true, 0, {}},
        {L"hanging-punctuation", checkHangingPunctuation, L"last first", true, 0, {}},
        {L"hanging-punctuation", checkHangingPunctuation, L"force-end allow-end", true, 1, {}},
        {L"hanging-punctuation", checkHangingPunctuation, L"none first", true, 1, {}},
        {L"masonry-auto-flow", checkMasonryAutoFlow, L"ordered next", true, 0, {}},
        {L"masonry-auto-flow", checkMasonryAutoFlow, L"pack next", true, 1, {}},
        {L"margin-collapse", checkMarginCollapse, L"collapse discard", true, 0, {}},
        {L"margin-collapse", checkMarginCollapse, L"collapse discard separate", true, 1, {}},
        {L"margin-collapse", checkMarginCollapse, L"merge", false, 0, {}},
    });
}

// hyphenate-limit-chars takes at most three values, so "6 auto 2 3" matches and leaves the last.
// Strings and words are kept apart: locale wants quotes and refuses a bare en, while
// hyphenate-character takes a string or auto but no other word. For math-depth, auto-add and auto
// are different words, and only the first is accepted.
TEST(StyleGrammarSmallKeywords, NumbersStringsAndFunctionsGoThroughTheirMatchers)
{
    expectCases({
        {L"hyphenate-limit-chars", checkHyphenateLimitChars, L"auto 2 3", true, 0, {}},
        {L"hyphenate-limit-chars", checkHyphenateLimitChars, L"6 auto 2 3", true, 1, {}},
        // The integer matcher takes a negative one and judges it itself.
        {L"hyphenate-limit-chars", checkHyphenateLimitChars, L"-1", true, 0, {}},
        {L"hyphenate-character", checkGrammarRow, L"\"-\"", true, 0, {}},
        {L"hyphenate-character", checkGrammarRow, L"auto", true, 0, {}},
        {L"hyphenate-character", checkGrammarRow, L"dash", false, 0, {}},
        {L"locale", checkGrammarRow, L"'en-GB'", true, 0, {}},
        {L"locale", checkGrammarRow, L"en", false, 0, {}},
        {L"marquee-play-count", checkMarqueePlayCount, L"infinite", true, 0, {}},
        {L"marquee-play-count", checkMarqueePlayCount, L"3", true, 0, {}},
        {L"math-depth", checkMathDepth, L"-2", true, 0, {}},
        {L"math-depth", checkMathDepth, L"auto-add", true, 0, {}},
        {L"math-depth", checkMathDepth, L"add(2)", true, 0, {}},
        {L"math-depth", checkMathDepth, L"auto", false, 0, {}},
        {L"line-fit-edge", checkLineFitEdge, L"anything at all 3px", true, -1, {}},  // past the end
        {L"line-break", checkGrammarRow, L"anywhere", true, 0, {}},
        {L"hyphens", checkGrammarRow, L"manual", true, 0, {}},
        {L"isolation", checkGrammarRow, L"isolate", true, 0, {}},
        {L"interactivity", checkGrammarRow, L"inert", true, 0, {}},
        {L"interpolate-size", checkGrammarRow, L"allow-keywords", true, 0, {}},
        {L"layout-flow", checkGrammarRow, L"vertical-ideographic", true, 0, {}},
        {L"marquee-speed", checkGrammarRow, L"fast", true, 0, {}},
        {L"marquee-style", checkGrammarRow, L"slide", true, 0, {}},
        {L"marquee-direction", checkGrammarRow, L"backward", false, 0, {}},
    });
}

// ime-mode does not follow the pattern of the others: normal is accepted for the plain name but
// refused with the prefix, where disabled is still taken. That is why its grammar is not in the
// loop for unprefixed names.
TEST(StyleGrammarSmallKeywords, MsOnlyPropertiesAreCheckedWithThePrefixAndTakenUncheckedWithout)
{
    expectCases({
        {L"-ms-high-contrast-adjust", checkHighContrastAdjust, L"auto", true, 0, {}},
        {L"-ms-high-contrast-adjust", checkHighContrastAdjust, L"bogus", false, 0, {}},
        {L"-ms-hyphenate-limit-lines", checkHyphenateLimitLines, L"no-limit", true, 0, {}},
        {L"-ms-hyphenate-limit-zone", checkHyphenateLimitZone, L"8%", true, 0, {}},
        {L"-ms-hyphenate-limit-zone", checkHyphenateLimitZone, L"4px", true, 0, {}},
        {L"-ms-interpolation-mode", checkInterpolationMode, L"bicubic", true, 0, {}},
        {L"ime-mode", checkImeMode, L"normal", true, 0, {}},
        {L"-ms-ime-mode", checkImeMode, L"normal", false, 0, {}},
        {L"-ms-ime-mode", checkImeMode, L"disabled", true, 0, {}},
    });
    // Unprefixed: anything goes, nothing is consumed and the value counts as one with var().
    for (const auto grammar :
         {checkHighContrastAdjust, checkHyphenateLimitLines, checkHyphenateLimitZone, checkInterpolationMode}) {
        // All four grammars get the same property name, since only the lack of a prefix matters
        // here. The value mixes a word, a number and a string, so a grammar that really checked it
        // would be expected to refuse it. The position must stay at 0, because the value is
        // accepted without being read.
        grammarcases::OptionsReporter reporter;
        grammarcases::Declaration d(reporter, L"high-contrast-adjust", L"whatever 12 'x'");
        EXPECT_TRUE(grammar(d.style));
        EXPECT_TRUE(isVarUsed(d.style));
        EXPECT_EQ(d.style.getPos(), 0u);
        EXPECT_TRUE(reporter.messages.empty());
    }
}

// These matchers are the parts from which a larger font-variant grammar can be put together, so
// each must refuse the words of its neighbours. The width matcher, for instance, takes
// proportional-width but not ruby, and the variant matcher takes jis04 but not full-width.
TEST(StyleGrammarSmallKeywords, FontVariantSetMatchersTakeOneKeywordOfTheirSet)
{
    // Holds a plain function pointer, so matchers for different sets can share one table and one
    // loop.
    struct Case {
        bool (*matcher)(StyleObject &);
        const wchar_t *value;
        bool matched;
    };
    const Case cases[] = {
        {matchEastAsianVariantValues, L"jis04", true},
        {matchEastAsianVariantValues, L"full-width", false},
        {matchEastAsianWidthValues, L"proportional-width", true},
        {matchEastAsianWidthValues, L"ruby", false},
        {matchHistoricalLigValues, L"no-historical-ligatures", true},
        {matchHistoricalLigValues, L"common-ligatures", false},
    };
    for (const Case &c : cases) {
        grammarcases::OptionsReporter reporter;
        grammarcases::Declaration d(reporter, L"font-variant", c.value);
        EXPECT_EQ(c.matcher(d.style), c.matched) << grammarcases::narrow(c.value);
        // A match moves on by exactly one token and a refusal by none. The second half matters
        // most to callers: a matcher that consumed a word it refused would hide it from the next
        // set tried.
        EXPECT_EQ(d.style.getPos(), c.matched ? 1u : 0u) << grammarcases::narrow(c.value);
    }
}
