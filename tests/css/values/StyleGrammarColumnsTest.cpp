// The colour-scheme, column and containment grammars with their notes.
#include <gtest/gtest.h>

#include "StyleGrammarCases.h"
#include "css/values/StyleGrammarColumns.h"
#include "css/values/StyleGrammarRows.h"

using namespace grammarcases;
using M = CheckMessage;

// The number after the match flag is the count of tokens left over. "light only dark" leaves one,
// because "only" may stand first or last but not between names, and "light normal" leaves one
// because "normal" does not join a list. "only" with no name beside it is refused. A comma between
// names is reported but passed over; columns count from 1, so the comma in "light, dark" is at 6.
TEST(StyleGrammarColumns, ColorSchemeTakesTheNamesWithOnlyBeforeOrAfter)
{
    expectCases({
        {L"color-scheme", checkColorScheme, L"normal", true, 0, {}},
        {L"color-scheme", checkColorScheme, L"light dark only", true, 0, {}},
        {L"color-scheme", checkColorScheme, L"only dark", true, 0, {}},
        {L"color-scheme", checkColorScheme, L"only", false, 0, {}},
        {L"color-scheme", checkColorScheme, L"light mytheme", true, 0, {}},
        {L"color-scheme", checkColorScheme, L"auto", true, 0, {}},
        {L"color-scheme", checkColorScheme, L"only my-theme dark", true, 0, {}},
        {L"color-scheme", checkColorScheme, L"light inherit", true, 1, {}},
        {L"color-scheme", checkColorScheme, L"light normal", true, 1, {}},
        {L"color-scheme", checkColorScheme, L"\"light\"", false, 0, {}},
        {L"color-scheme", checkColorScheme, L"light only dark", true, 1, {}},
        {L"color-scheme", checkColorScheme, L"normal light", true, 1, {}},
        {L"color-scheme", checkColorScheme, L"light, dark", true, 0, {{M::cssListCommaNotSpace, 6}}},
        {L"color-correction", checkGrammarRow, L"SRGB", true, 0, {}},
    });
}

// The shorthand takes at most one count and one width, in either order, so "3 4" leaves the second
// number and a third "auto" is left as well. The rule shorthand likewise takes one colour, which
// leaves the second "red". A leftover token is not a refusal: the grammar still matches and says
// nothing about it.
TEST(StyleGrammarColumns, ColumnsAndTheirParts)
{
    expectCases({
        {L"columns", checkColumns, L"auto auto", true, 0, {}},
        {L"columns", checkColumns, L"3 12em", true, 0, {}},
        {L"columns", checkColumns, L"12em auto", true, 0, {}},
        {L"columns", checkColumns, L"3 4", true, 1, {}},
        {L"columns", checkColumns, L"auto auto auto", true, 1, {}},
        {L"column-count", checkColumnCount, L"auto", true, 0, {}},
        {L"column-count", checkColumnCount, L"3", true, 0, {}},
        {L"column-width", checkColumnWidth, L"auto", true, 0, {}},
        {L"column-width", checkColumnWidth, L"10em", true, 0, {}},
        {L"column-rule", checkColumnRule, L"dotted 1px red", true, 0, {}},
        {L"column-rule", checkColumnRule, L"red red", true, 1, {}},
        {L"column-span", checkGrammarRow, L"all", true, 0, {}},
        {L"column-progression", checkGrammarRow, L"reverse", true, 0, {}},
        {L"column-fill", checkColumnFill, L"balance", true, 0, {}},
    });
}

TEST(StyleGrammarColumns, BalanceAllIsNotedThreeTimesADocument)
{
    // One reporter serves all five declarations, because the count of shown messages has to carry
    // from one declaration to the next. With a new reporter for each, the limit would never be
    // reached.
    OptionsReporter reporter;
    for (int i = 0; i < 5; ++i) {
        Declaration d(reporter, L"column-fill", L"balance-all");
        // The value is still taken after its note has reached the limit; just the message stops.
        EXPECT_TRUE(checkColumnFill(d.style));
    }
    EXPECT_EQ(
        said(reporter),
        (Said{{M::cssColumnFillBalanceAll, 1}, {M::cssColumnFillBalanceAll, 1}, {M::cssColumnFillBalanceAll, 1}}));
    EXPECT_EQ(reporter.messages[0].text, L"The \"balance-all\" value for the \"column-fill\" property has limited or "
                                         L"no support. This message is displayed up to 3 times.");
}

// Keywords that exclude or repeat one another end the match: "size inline-size" and "layout
// layout" both leave one token. After a slash the container shorthand needs a type, and the error
// column shows where it was missed: "sidebar /" ends with the slash at column 9, so 9 is given,
// while in "sidebar / bogus" the wrong word starts at 11. In an intrinsic length, "auto" needs a
// length or "none" after it.
TEST(StyleGrammarColumns, ContainmentAndContainers)
{
    expectCases({
        {L"contain", checkContain, L"strict", true, 0, {}},
        {L"contain", checkContain, L"paint layout inline-size style", true, 0, {}},
        {L"contain", checkContain, L"layout layout", true, 1, {}},
        {L"contain", checkContain, L"size inline-size", true, 1, {}},
        {L"contain", checkContain, L"none layout", true, 1, {}},
        {L"contain-intrinsic-width", checkContainIntrinsicLength, L"auto 10px", true, 0, {}},
        {L"contain-intrinsic-width", checkContainIntrinsicLength, L"auto none", true, 0, {}},
        {L"contain-intrinsic-width", checkContainIntrinsicLength, L"auto", false, 0, {}},
        {L"contain-intrinsic-size", checkContainIntrinsicSize, L"auto 1px auto none", true, 0, {}},
        {L"contain-intrinsic-size", checkContainIntrinsicSize, L"1px 2px 3px", true, 1, {}},
        {L"container", checkContainer, L"sidebar / size", true, 0, {}},
        {L"container", checkContainer, L"a b / inline-size scroll-state", true, 0, {}},
        {L"container", checkContainer, L"sidebar /", false, 0, {{M::cssContainerTypeAfterSlash, 9}}},
        {L"container", checkContainer, L"sidebar / bogus", false, 0, {{M::cssContainerTypeAfterSlash, 11}}},
        {L"container-name", checkContainerName, L"none", true, 0, {}},
        {L"container-name", checkContainerName, L"a none", true, 1, {}},
        {L"container-name", checkContainerName, L"and", false, 0, {{M::cssListItemExpected, 1}}},
        {L"container-type", checkContainerType, L"normal", true, 0, {}},
        {L"container-type", checkContainerType, L"scroll-state size", true, 0, {}},
        {L"container-type", checkContainerType, L"size inline-size", true, 1, {}},
        {L"container-type", checkContainerType, L"anchored", true, 0, {{M::cssValueLimitedSupport, 1}}},
        {L"content-visibility", checkContentVisibility, L"auto", true, 0, {}},
    });
}

TEST(StyleGrammarColumns, ContentVisibilityAutoIsAnAccessibilityNote)
{
    // The same "auto" value passes without a message in the test above, where the options are the
    // defaults. Here the accessibility option reaches the reporter through apply, and "hidden"
    // shows that the note belongs to the value and not to the property.
    Options access;
    access.access.accessibility = true;
    expectCases({{L"content-visibility", checkContentVisibility, L"auto", true, 0, {{M::cssContentVisibilityAuto, 1}}},
                 {L"content-visibility", checkContentVisibility, L"hidden", true, 0, {}}},
                access);
}
