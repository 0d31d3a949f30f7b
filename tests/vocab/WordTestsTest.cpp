// Element-name, colour, font, PHP and e-mail word tests, and the CSS property families by name.
#include <gtest/gtest.h>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "vocab/CssPropertyFamilies.h"
#include "vocab/ElementNames.h"
#include "vocab/WordTests.h"

namespace {

// The counts leave out the end marker: entries below the count are not empty, and the one at the
// count is. Code that walks to the empty entry and code that uses the count therefore see the same
// names.
TEST(ElementNames, ListsEndWithAnEmptyEntry)
{
    const struct {
        const wchar_t *const *list;
        size_t count;
    } lists[] = {
        {flowContentList, flowContentCount},           {phrasingContentList, phrasingContentCount},
        {obsoletePhrasingList, obsoletePhrasingCount}, {interactiveContentList, interactiveContentCount},
        {labelableElementList, labelableElementCount}, {xhtml11ElementList, xhtml11ElementCount},
        {bodyOkLinkTypeList, bodyOkLinkTypeCount},     {reservedCustomElementList, reservedCustomElementCount},
        {phrasingParentList, phrasingParentCount},     {transparentElementList, transparentElementCount},
    };
    for (const auto &entry : lists) {
        for (size_t i = 0; i < entry.count; ++i)
            EXPECT_NE(entry.list[i][0], L'\0') << i;
        EXPECT_EQ(entry.list[entry.count][0], L'\0');
    }
}

TEST(ElementNames, NameTests)
{
    EXPECT_TRUE(isMediaElementName(L"Video"));
    EXPECT_TRUE(isMediaElementName(L"model"));
    EXPECT_FALSE(isMediaElementName(L"img"));
    EXPECT_FALSE(isMediaElementName(nullptr));
    const StrStore div(L"div"), upper(L"Div");
    EXPECT_TRUE(isXhtml11ElementName(&div));
    // This test compares exactly, unlike the media and focus tests around it, which ignore case.
    EXPECT_FALSE(isXhtml11ElementName(&upper));
    EXPECT_FALSE(isXhtml11ElementName(nullptr));
    EXPECT_TRUE(isFocusableElementName(L"IFRAME"));
    EXPECT_FALSE(isFocusableElementName(L"div"));
    EXPECT_TRUE(isBodyOkLinkType(L"Preload"));
    EXPECT_FALSE(isBodyOkLinkType(L"icon"));
    // The empty end marker of the list must not count as a match.
    EXPECT_FALSE(isBodyOkLinkType(L""));
}

TEST(ElementNames, CustomElementNames)
{
    const struct {
        const wchar_t *name;
        const wchar_t *problem;  // null: valid
    } cases[] = {
        {L"my-element", nullptr},
        {L"x-", nullptr},
        {L"math-\u00B7\u0300", nullptr},
        {L"a-\U00010000", nullptr},
        {L"my_element", L"custom element names must contain at least one hyphen character"},
        {L"My-element", L"custom element names must start with an ASCII lower alpha character (a-z)"},
        {L"1-x", L"custom element names must start with an ASCII lower alpha character (a-z)"},
        {L"my-Element", L"custom element names must not contain ASCII uppercase characters (A-Z)"},
        {L"my-element!", L"invalid character used in custom element name"},
        {L"my element", L"invalid character used in custom element name"},
        {L"font-face", L"custom elements may not be named \"font-face\" (to avoid potential conflicts)"},
        {L"missing-glyph", L"custom elements may not be named \"missing-glyph\" (to avoid potential conflicts)"},
        {L"", L"custom element name is empty or missing"},
    };
    for (const auto &c : cases) {
        // A new store for each name, so that messages do not add up across cases.
        ErrorStore problems;
        EXPECT_EQ(checkCustomElementName(c.name, &problems), c.problem == nullptr) << c.name;
        EXPECT_EQ(isCustomElementName(c.name), c.problem == nullptr) << c.name;
        StrStore text;
        problems.getText(text);
        // A valid name has to leave the store without text.
        EXPECT_STREQ(text.getString(), c.problem != nullptr ? c.problem : L"") << c.name;
    }
    // The store is optional: a null one must not matter even when there is a problem to report.
    EXPECT_FALSE(checkCustomElementName(nullptr, nullptr));
}

TEST(WordTests, ColoursFontsAndPhpNames)
{
    EXPECT_TRUE(isColorKeyword(L"AliceBlue"));
    // The two colour tests differ on this name: the keyword test does not know it, the
    // named-colour test does.
    EXPECT_FALSE(isColorKeyword(L"rebeccapurple"));
    EXPECT_TRUE(isNamedColor(L"RebeccaPurple"));
    EXPECT_FALSE(isNamedColor(L"transparent"));
    EXPECT_FALSE(isColorKeyword(nullptr));

    EXPECT_TRUE(isGenericFontFamily(L"Sans-Serif"));
    EXPECT_TRUE(isGenericFontFamily(L"ui-rounded"));
    EXPECT_FALSE(isGenericFontFamily(L"sans"));
    EXPECT_TRUE(isSystemFontAlias(L"-apple-system-headline"));
    EXPECT_TRUE(isSystemFontAlias(L"blinkmacsystemfont"));
    // Aliases are compared whole, so one more letter is enough for a miss.
    EXPECT_FALSE(isSystemFontAlias(L"BlinkMacSystemFontX"));
    EXPECT_TRUE(isAppleSystemFontName(L"-APPLE-SYSTEM"));
    EXPECT_FALSE(isGenericOrSystemFontFamily(StrStore(L"")));
    EXPECT_TRUE(isGenericOrSystemFontFamily(StrStore(L"monospace")));
    EXPECT_TRUE(isGenericOrSystemFontFamily(StrStore(L"-apple-system")));
    EXPECT_FALSE(isGenericOrSystemFontFamily(StrStore(L"Arial")));

    EXPECT_TRUE(isSerifFontName(L"Baskerville"));
    // The "find" functions look the word up as it stands among lower-case entries, so callers have
    // to fold it first; the "is" functions ignore case themselves.
    EXPECT_FALSE(findSerifFontName(L"Baskerville"));
    EXPECT_TRUE(findSerifFontName(L"baskerville"));
    EXPECT_TRUE(isSansSerifFontName(L"ARIAL"));
    EXPECT_TRUE(findSansSerifFontName(L"arial"));
    EXPECT_FALSE(isSerifFontName(L"arial"));
    EXPECT_TRUE(isCursiveFontName(L"Comic Sans MS"));
    EXPECT_FALSE(findCursiveFontName(nullptr));
    EXPECT_FALSE(isOtherFontName(L"no such font at all"));
    EXPECT_TRUE(isPhpFunctionName(L"STR_REPLACE"));
    EXPECT_FALSE(isPhpFunctionName(L"str_replacer"));
}

TEST(WordTests, EmailAddressesValidOrWarned)
{
    EXPECT_TRUE(isValidEmailAddress(L"jane@example.com"));
    EXPECT_TRUE(isValidEmailAddress(L"jane+x@example.com"));  // a warning, but valid
    // The form is fine, but the last label is not a known top-level domain.
    EXPECT_FALSE(isValidEmailAddress(L"jane@example.notatld"));
    EXPECT_FALSE(isValidEmailAddress(L"jane"));
    EXPECT_FALSE(isValidEmailAddress(nullptr));
}

TEST(CssPropertyFamilies, MembersByName)
{
    // A shared prefix does not make a member: families are explicit lists, so "border-collapse" is
    // out while "border-image-slice" is in.
    EXPECT_FALSE(isBorderPropertyName(L"border-collapse"));
    EXPECT_TRUE(isBorderPropertyName(L"border-image-slice"));
    EXPECT_FALSE(isBorderColorPropertyName(L"border-block-color"));
    EXPECT_TRUE(isBorderColorPropertyName(L"Border-Top-Color"));
    // The shorthand family is narrower than the font family: "font-kerning" is only in the wider
    // one, "line-height" in both.
    EXPECT_FALSE(isFontShorthandPropertyName(L"font-kerning"));
    EXPECT_TRUE(isFontPropertyName(L"font-kerning"));
    EXPECT_TRUE(isFontShorthandPropertyName(L"line-height"));
    EXPECT_TRUE(isFontPropertyName(L"line-height"));
    EXPECT_FALSE(isInsetPropertyName(L"inset-area"));
    EXPECT_TRUE(isInsetPropertyName(L"top"));
    EXPECT_FALSE(isSizingPropertyName(L"max-logical-width"));
    EXPECT_TRUE(isSizingPropertyName(L"min-inline-size"));
    EXPECT_FALSE(isAnimationPropertyName(L"animation-timeline"));
    EXPECT_FALSE(isBackgroundPropertyName(L"background-position-x"));
    EXPECT_FALSE(isOutlinePropertyName(L"outline-offset"));
    EXPECT_TRUE(isMarginPropertyName(L"margin-trim"));
    EXPECT_FALSE(isPaddingPropertyName(L"padding-start"));
    EXPECT_TRUE(isSelfAlignmentPropertyName(L"place-self"));
    EXPECT_FALSE(isTextDecorationPropertyName(L"text-decoration-inset"));
    EXPECT_FALSE(isTransitionPropertyName(L"transition-behavior"));
    EXPECT_FALSE(isTransitionPropertyName(nullptr));

    // Sizes follow the order of the enumeration. A family added without a number here would be
    // compared with 0, since missing initialisers are zero.
    const size_t sizes[stylePropertyFamilyCount] = {9, 10, 5, 31, 9, 26, 11, 12, 4, 11, 3, 12, 7, 5};
    for (size_t f = 0; f < stylePropertyFamilyCount; ++f) {
        size_t n = 0;
        // Each list ends with an empty string, and the double dereference reads the first
        // character of the current name to find it.
        for (const wchar_t *const *name = getStylePropertyFamilyNames(static_cast<StylePropertyFamily>(f)); **name;
             ++name)
            ++n;
        EXPECT_EQ(n, sizes[f]) << f;
    }
}

TEST(CssPropertyFamilies, CustomPropertiesResolutionUnitsAndPrefixes)
{
    // White space may stand between the name and the colon, and the name may begin with a hyphen
    // or an escape.
    for (const wchar_t *start : {L"--main-color: red", L"--x :1", L"---x:", L"--\\41 x:", L"--a\t\n:"})
        EXPECT_TRUE(isCustomPropertyDeclarationStart(start, customPropertyColonFollows)) << start;
    // Refused are a digit right after the dashes, a single dash, an empty name, and a name not
    // followed by a colon, even if one comes after a second word. The cast is needed because a
    // bare nullptr has another type than the strings, and the list's type could not be deduced.
    for (const wchar_t *other :
         {L"--1x: a", L"-x: a", L"--: a", L"--a b", L"--a\tb:", L"", static_cast<const wchar_t *>(nullptr)})
        EXPECT_FALSE(isCustomPropertyDeclarationStart(other, customPropertyColonFollows));
    EXPECT_TRUE(isCustomPropertyDeclarationStart(L"--a-b", 0));
    // Without the colon option only the start is judged, so the text after the name does not
    // matter.
    EXPECT_TRUE(isCustomPropertyDeclarationStart(L"--a b", 0));

    // The text is lower-cased and "dppx" becomes "x": "3DPPX" gives "3x". Each occurrence is
    // replaced, so "dppxdppx" gives "xx".
    StrStore unit(L"3DPPX");
    EXPECT_STREQ(unit.normalizeResolutionUnit().getString(), L"3x");
    unit.setString(L"dppxdppx");
    EXPECT_STREQ(unit.normalizeResolutionUnit().getString(), L"xx");
    unit.setString(L"2X");
    EXPECT_STREQ(unit.normalizeResolutionUnit().getString(), L"2x");

    // The last argument limits the comparison: with 2 only the dashes are compared, with 3 the "a"
    // meets the "x" and fails.
    EXPECT_TRUE(beginsWith(L"--abc", L"--x", 2));
    EXPECT_FALSE(beginsWith(L"--abc", L"--x", 3));
    EXPECT_FALSE(beginsWith(nullptr, L"--", 2));
    // A text shorter than the compared length is no match.
    EXPECT_FALSE(beginsWith(L"-", L"--", 2));
}

}  // namespace
