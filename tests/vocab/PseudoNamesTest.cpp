/*
 * Checks which words count as pseudo-class and pseudo-element names, and how the option argument
 * changes the way the text is read. With 0 the whole text has to equal a listed name, apart from
 * case. With PSEUDO_NAME_FROM_SELECTOR the name is first taken out of selector text, so leading
 * blanks, arguments and whatever follows the name do not count.
 */
#include "vocab/PseudoNames.h"

#include <gtest/gtest.h>

#include <string>

#include "vocab/VocabularyLists.h"

namespace {

// Counts entries up to the first empty string, which is not counted itself. A list without that
// end marker would be read past its end.
size_t listLength(const wchar_t *const *list)
{
    size_t count = 0;
    while (*list[count])
        ++count;
    return count;
}

TEST(PseudoNames, ListsHoldTheirNames)
{
    // Expected sizes stand in list order, so adding a name to a list or a list to the table means
    // changing these arrays too.
    const size_t classCounts[] = {7, 23, 30, 3, 10};
    const size_t elementCounts[] = {4, 2, 8, 32, 16, 9, 18, 7, 4};
    for (size_t i = 0; i < pseudoClassListCount; ++i)
        EXPECT_EQ(listLength(pseudoClassLists[i]), classCounts[i]) << i;
    for (size_t i = 0; i < pseudoElementListCount; ++i)
        EXPECT_EQ(listLength(pseudoElementLists[i]), elementCounts[i]) << i;
}

TEST(PseudoNames, WholeNamesWithoutSelectorOption)
{
    EXPECT_TRUE(isKnownPseudoClassName(L"HOVER", 0));
    EXPECT_FALSE(isKnownPseudoClassName(L" hover", 0));
    // The entry is spelled with empty parentheses, so an argument between them breaks the
    // whole-text comparison.
    EXPECT_FALSE(isKnownPseudoClassName(L"nth-child(2)", 0));
    EXPECT_TRUE(isKnownPseudoClassName(L"nth-child()", 0));
    EXPECT_TRUE(isKnownPseudoClassName(L"autofill", 0));
    EXPECT_TRUE(isKnownPseudoClassName(L"window-inactive", 0));
    EXPECT_FALSE(isKnownPseudoClassName(L"before", 0));
    EXPECT_TRUE(isKnownPseudoElementName(L"before", 0));
    EXPECT_FALSE(isKnownPseudoElementName(L"hover", 0));
    EXPECT_FALSE(isKnownPseudoClassName(L"", 0));
    EXPECT_FALSE(isKnownPseudoClassName(nullptr, 0));
    EXPECT_FALSE(isKnownPseudoElementName(nullptr, 1));
}

TEST(PseudoNames, NamesTakenFromSelectorText)
{
    const unsigned fromSelector = PSEUDO_NAME_FROM_SELECTOR;
    EXPECT_TRUE(isKnownPseudoClassName(L" hover", fromSelector));
    EXPECT_TRUE(isKnownPseudoClassName(L"\t\nhover  {", fromSelector));
    // Arguments are dropped before the lookup: "nth-child(2n+1)" matches the entry "nth-child()".
    EXPECT_TRUE(isKnownPseudoClassName(L"nth-child(2n+1)", fromSelector));
    EXPECT_TRUE(isKnownPseudoClassName(L"is(a, b)", fromSelector));
    EXPECT_FALSE(isKnownPseudoClassName(L"lang(en)", fromSelector));  // listed without "()"
    EXPECT_TRUE(isKnownPseudoClassName(L"lang", fromSelector));
    EXPECT_TRUE(isKnownPseudoClassName(L"hover:focus", fromSelector));
    EXPECT_FALSE(isKnownPseudoClassName(L"h0ver", fromSelector));  // the digit ends the name
    EXPECT_FALSE(isKnownPseudoClassName(L"(", fromSelector));
    EXPECT_FALSE(isKnownPseudoClassName(L"", fromSelector));

    EXPECT_TRUE(isKnownPseudoElementName(L"selection", fromSelector));
    EXPECT_TRUE(isKnownPseudoElementName(L"-webkit-scrollbar-thumb", fromSelector));
    EXPECT_TRUE(isKnownPseudoElementName(L"cue(v)", fromSelector));
    EXPECT_TRUE(isKnownPseudoElementName(L"CUE-REGION", fromSelector));
    EXPECT_FALSE(isKnownPseudoElementName(L"highlight(x)", fromSelector));
    // An underscore ends the name, leaving "first", which is unknown; in the next case it leaves
    // "first-line", which is listed.
    EXPECT_FALSE(isKnownPseudoElementName(L"first_line", fromSelector));
    EXPECT_TRUE(isKnownPseudoElementName(L"first-line_x", fromSelector));
}

TEST(PseudoNames, LongRunsOfLettersAreNoNames)
{
    std::wstring run(100000, L'a');
    EXPECT_FALSE(isKnownPseudoClassName(run.c_str(), PSEUDO_NAME_FROM_SELECTOR));
    run += L"(";
    EXPECT_FALSE(isKnownPseudoElementName(run.c_str(), PSEUDO_NAME_FROM_SELECTOR));
    EXPECT_FALSE(isKnownPseudoElementName(run.c_str(), 0));
}

TEST(PseudoNames, NotNull)
{
    int value = 0;
    EXPECT_TRUE(isNotNull(&value));
    EXPECT_FALSE(isNotNull(nullptr));
}

}  // namespace
