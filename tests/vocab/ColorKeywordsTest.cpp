/*
 * Checks the tables of colour keywords and the two ways of looking in them. The match functions
 * read the start of a text and answer a length, so other letters may follow the keyword. The find
 * functions want the whole text to be the name and answer the spelling of the table, or null. Both
 * ignore case.
 */
#include "vocab/ColorKeywords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These tables end with a null pointer, which stops the loop.
size_t count(const wchar_t *const *table)
{
    size_t n = 0;
    while (table[n] != nullptr)
        ++n;
    return n;
}

TEST(ColorKeywords, TablesHoldEveryKeywordOfTheirFamily)
{
    EXPECT_EQ(count(cssSystemColors2), 28u);
    EXPECT_EQ(count(cssSystemColors4), 19u);
    EXPECT_EQ(count(mozVendorColors), 42u);
    EXPECT_EQ(count(msVendorColors), 1u);
    EXPECT_EQ(count(webkitVendorColors), 5u);
}

TEST(ColorKeywords, LongestKeywordAtTheStartOfTheTextIsFoundIgnoringCase)
{
    struct Case {
        ColorKeywordTable table;
        const wchar_t *text;
        size_t length;
    };
    // A length of 0 means that no keyword was found. When two keywords begin alike the longer one
    // wins: "selecteditemtext" gives 16, but "SelectedItem x" gives 12 because the space breaks
    // the longer one off.
    const Case cases[] = {
        {ColorKeywordTable::named, L"red", 3},
        {ColorKeywordTable::named, L"RED", 3},
        {ColorKeywordTable::named, L"Red)", 3},
        {ColorKeywordTable::named, L"redx", 3},  // letters after it: still the longest match
        {ColorKeywordTable::named, L"darkslategrey", 13},
        {ColorKeywordTable::named, L"rebeccapurple", 0},  // its own table
        {ColorKeywordTable::rebeccaPurple, L"RebeccaPurple", 13},
        {ColorKeywordTable::named, L"", 0},
        {ColorKeywordTable::named, L"re", 0},
        {ColorKeywordTable::system2, L"ButtonFace", 10},
        {ColorKeywordTable::system2, L"ThreeDLightShadow", 17},
        {ColorKeywordTable::system4, L"selecteditemtext", 16},
        {ColorKeywordTable::system4, L"SelectedItem x", 12},
        {ColorKeywordTable::vendorMoz, L"-MOZ-FIELD", 10},
        {ColorKeywordTable::vendorMoz, L"-moz-fieldtext", 14},
        {ColorKeywordTable::vendorMoz, L"-moz-mac-accentlightesthighlight", 32},
        {ColorKeywordTable::vendorMs, L"-ms-hotlight", 12},
        {ColorKeywordTable::vendorWebkit, L"-webkit-text", 12},
        // A shorter keyword ends at the "-" of a longer one: the longer one is the colour.
        {ColorKeywordTable::vendorWebkit, L"-webkit-text-fill-color", 23},
        {ColorKeywordTable::vendorWebkit, L"-o-link", 0},
    };
    for (const Case &c : cases) {
        const ColorKeywordMatch match = matchColorKeyword(c.table, c.text);
        EXPECT_EQ(match.length, c.length) << std::wstring(c.text).size() << " " << static_cast<int>(c.table);
    }
}

TEST(ColorKeywords, SystemColourBeginningWithANamedColourIsNotReadAsThatColour)
{
    // "gray" alone would match with 4 letters, but here the text goes on to spell a system colour,
    // so nothing is matched. A space in between, as in "gray text", makes it the named colour
    // again.
    EXPECT_EQ(matchNamedColorKeyword(L"GrayText").length, 0u);
    EXPECT_EQ(matchNamedColorKeyword(L"graytext").length, 0u);
    EXPECT_EQ(matchNamedColorKeyword(L"gray").length, 4u);
    EXPECT_EQ(matchNamedColorKeyword(L"grayish").length, 4u);  // no system colour there
    EXPECT_EQ(matchNamedColorKeyword(L"gray text").length, 4u);
}

TEST(ColorKeywords, SystemColourLookupsAnswerTheMixedCaseSpelling)
{
    EXPECT_STREQ(findSystemColor(L"graytext"), L"GrayText");
    EXPECT_STREQ(findSystemColor(L"CANVAS"), L"Canvas");
    // Unlike the match functions this lookup refuses a name with a letter too many.
    EXPECT_EQ(findSystemColor(L"Canvasx"), nullptr);
    EXPECT_EQ(findSystemColor(nullptr), nullptr);
    EXPECT_STREQ(findSystemColor2(L"threedface"), L"ThreeDFace");
    EXPECT_EQ(findSystemColor2(L"Canvas"), nullptr);
    EXPECT_STREQ(findSystemColor4(L"mark"), L"Mark");
    // Deprecated: the CSS 2 colours that CSS Color 4 dropped (23 of 28).
    EXPECT_STREQ(findDeprecatedSystemColor(L"windowtext"), L"WindowText");
    // ButtonFace is still a system colour in CSS Color 4 and so is not deprecated. Canvas is not
    // deprecated either, because the CSS 2 table does not hold it.
    EXPECT_EQ(findDeprecatedSystemColor(L"ButtonFace"), nullptr);
    EXPECT_EQ(findDeprecatedSystemColor(L"Canvas"), nullptr);
    size_t deprecated = 0;
    // Each hit adds true as 1, so the sum counts the dropped names and 28 - 23 = 5 are still
    // current.
    for (const wchar_t *const *name = cssSystemColors2; *name != nullptr; ++name)
        deprecated += findDeprecatedSystemColor(*name) != nullptr;
    EXPECT_EQ(deprecated, 23u);
}

}  // namespace
