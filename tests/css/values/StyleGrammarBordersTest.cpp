// The border grammars: the side groups with their duplicates and omitted line styles, the
// border-image reset note, the value lists, the radii and border-image with its slashes.
#include <gtest/gtest.h>

#include "StyleGrammarCases.h"
#include "css/values/StyleGrammarBorders.h"

using namespace grammarcases;
using M = CheckMessage;

// A row gives the property, its grammar, the value, whether it matches, how many tokens are left
// over, and the expected notes with their one-based columns. A duplicate is reported at the second
// occurrence: in "solid 1px solid" the second "solid" starts at column 11, in "red thin blue" the
// "blue" at 10.
TEST(StyleGrammarBorders, SideGroupsReportAComponentGivenTwiceByTheirOwnIds)
{
    // Each border row expects this note at column 1, while the one-side and logical rows expect no
    // such note. It is listed even beside a duplicate, because the two reports are independent.
    const M reset = M::cssBorderResetsBorderImage;
    expectCases({
        {L"border", checkBorder, L"1px solid red", true, 0, {{reset, 1}}},
        {L"border", checkBorder, L"solid 1px solid", true, 0, {{M::cssBorderLineStyleTwice, 11}, {reset, 1}}},
        {L"border",
         checkBorder,
         L"red thin blue",
         true,
         0,
         {{M::cssBorderColorTwice, 10}, {reset, 1}, {M::cssBorderLineStyleOmitted, 1}}},
        {L"border-top", checkBorderSide, L"2px 3px", true, 0, {{M::cssBorderSideLineWidthTwice, 5}}},
        {L"border-left", checkBorderSide, L"dotted red dashed", true, 0, {{M::cssBorderSideLineStyleTwice, 12}}},
        {L"border-inline", checkBorderLogicalSide, L"solid solid", true, 0, {{M::cssBorderLogicalStyleTwice, 7}}},
        {L"border-block", checkBorderLogicalSide, L"red solid red", true, 0, {{M::cssBorderLogicalColorTwice, 11}}},
        // Three passes took all three: what follows is left over, not a duplicate.
        {L"border-block", checkBorderLogicalSide, L"red solid 1px red", true, 1, {}},
        // A comma ends the search for duplicates.
        {L"border-top", checkBorderSide, L"1px, 2px", true, 2, {}},
        {L"border-top", checkBorderSide, L"bogus", false, 0, {}},
    });
}

// Zero is judged by the number and not by its spelling: "0", "0px" and ".0em" all silence the
// omitted-style note, while "0.5px" does not. A missing width does not silence it either, as "red
// thin blue" shows in the test above.
TEST(StyleGrammarBorders, AnOmittedLineStyleIsNotedUnlessTheWidthIsZero)
{
    const M reset = M::cssBorderResetsBorderImage;
    const M omitted = M::cssBorderLineStyleOmitted;
    // The three families differ when the style is missing: border notes it unless the width is
    // zero or var() follows, the logical sides note it even before var(), and border-top says
    // nothing. The var() token itself stays left over, hence the count of 1.
    expectCases({
        {L"border", checkBorder, L"1px red", true, 0, {{reset, 1}, {omitted, 1}}},
        {L"border", checkBorder, L"thin", true, 0, {{reset, 1}, {omitted, 1}}},
        {L"border", checkBorder, L"0", true, 0, {{reset, 1}}},
        {L"border", checkBorder, L"0px", true, 0, {{reset, 1}}},
        {L"border", checkBorder, L".0em red", true, 0, {{reset, 1}}},
        {L"border", checkBorder, L"0.5px", true, 0, {{reset, 1}, {omitted, 1}}},
        // var() may bring the style: no note for border, while the logical sides do not ask.
        {L"border", checkBorder, L"1px var(--s)", true, 1, {{reset, 1}}},
        {L"border-block", checkBorderLogicalSide, L"1px", true, 0, {{M::cssBorderLogicalStyleOmitted, 1}}},
        {L"border-block", checkBorderLogicalSide, L"1px var(--s)", true, 1, {{M::cssBorderLogicalStyleOmitted, 1}}},
        {L"border-top", checkBorderSide, L"1px", true, 0, {}},
        // The reset note comes even when the value fails.
        {L"border", checkBorder, L"bogus", false, 0, {{reset, 1}}},
    });
}

TEST(StyleGrammarBorders, TheResetNoteComesOncePerDocument)
{
    // The reporter stands outside the loop because it is the one object the three declarations
    // share. With a new reporter for each value, the once-per-document rule could not be seen
    // here.
    OptionsReporter reporter;
    for (const wchar_t *value : {L"1px solid", L"bogus", L"solid"}) {
        Declaration d(reporter, L"border", value);
        checkBorder(d.style);
    }
    // The comparison covers the whole list, so it also proves that "bogus" and the two valid
    // values add no other note. "solid" and "1px solid" both name a style, which keeps the
    // omitted-style note out.
    EXPECT_EQ(said(reporter), (Said{{M::cssBorderResetsBorderImage, 1}}));
    // A find result of 0 means the text starts with this phrase; the wording after it is left
    // open.
    EXPECT_EQ(reporter.messages[0].text.find(L"Note that the \"border\" shorthand property resets"), 0u);
}

// The lists stop at their maximum and leave the rest: a fifth color stays over for border-color, a
// third for border-block-color. The radius takes up to four values on each side of the slash, but
// a slash with nothing behind it is given back. The corner grammar takes two values, yet just one
// under the -moz-outline name.
TEST(StyleGrammarBorders, ValueListsAndRadii)
{
    expectCases({
        {L"border-color", checkBorderColor, L"red green blue #000", true, 0, {}},
        {L"border-color", checkBorderColor, L"red red red red red", true, 1, {}},
        {L"border-style", checkBorderStyle, L"solid none", true, 0, {}},
        {L"border-width", checkBorderWidth, L"thin 2px 0 thick", true, 0, {}},
        {L"border-block-color", checkBorderLogicalColor, L"red blue green", true, 1, {}},
        {L"border-block-width", checkBorderLogicalWidth, L"1px 2px", true, 0, {}},
        {L"border-block-style", checkBorderLogicalStyle, L"solid, dashed", true, 0, {{M::cssListCommaNotSpace, 6}}},
        {L"border-spacing", checkBorderSpacing, L"1px 2px", true, 0, {}},
        {L"border-radius", checkBorderRadius, L"10px 5% / 20px", true, 0, {}},
        {L"border-radius", checkBorderRadius, L"1px 2px 3px 4px / 1px 2px 3px 4px", true, 0, {}},
        {L"border-radius", checkBorderRadius, L"10px /", true, 1, {}},
        {L"border-top-left-radius", checkBorderCornerRadius, L"4px 4px", true, 0, {}},
        {L"border-top-left-radius", checkBorderCornerRadius, L"4px 4px 4px", true, 1, {}},
        {L"-moz-outline-radius-topleft", checkBorderCornerRadius, L"4px 4px", true, 1, {{M::cssMozOutlineRadius, 1}}},
    });
}

// A slash with nothing after it is taken and noted at its own column, 17 in "url('a.png') 30 /".
// When an unusable word follows the first slash, both are left over without a note, hence the 2.
// After the second slash the note comes and just the word remains. The width between two slashes
// may be absent, and "fill" needs a number or percentage beside it.
TEST(StyleGrammarBorders, BorderImageWithItsSlashes)
{
    expectCases({
        {L"border-image", checkBorderImage, L"url('a.png') 30 round", true, 0, {}},
        {L"border-image", checkBorderImage, L"round 30 fill / 1 / 2 none", true, 0, {}},
        {L"border-image", checkBorderImage, L"url('a.png') 30 / / 2", true, 0, {}},
        {L"border-image", checkBorderImage, L"url('a.png') 30 / 2px", true, 0, {}},
        {L"border-image", checkBorderImage, L"url('a.png') 30 /", true, 0, {{M::cssBorderImageWidthAfterSlash, 17}}},
        {L"border-image",
         checkBorderImage,
         L"url('a.png') 30 / 1 / x",
         true,
         1,
         {{M::cssBorderImageOutsetAfterSlash, 21}}},
        {L"border-image", checkBorderImage, L"url('a.png') 30 / x", true, 2, {}},
        {L"border-image-slice", checkBorderImageSlice, L"fill 10%", true, 0, {}},
        {L"border-image-slice", checkBorderImageSlice, L"10% 5 fill", true, 0, {}},
        {L"border-image-slice", checkBorderImageSlice, L"fill", false, 0, {}},
        {L"border-image-width", checkBorderImageWidth, L"auto 1 10%", true, 0, {}},
        {L"border-image-outset", checkBorderImageOutset, L"1 2px", true, 0, {}},
        {L"border-image-repeat", checkBorderImageRepeat, L"stretch space", true, 0, {}},
        {L"border-image-source", checkBorderImageSource, L"none", true, 0, {}},
    });
}
