/*
 * Exercises lookups in word lists by equality, prefix, suffix and containment, with and without
 * regard to case, and in comma-separated strings. Where several entries fit, the first in list
 * order wins, so the order of the sample list decides many of the expected numbers.
 */
#include "text/WordLists.h"

#include <gtest/gtest.h>

namespace {

// The empty string ends the list. "em" stands before "rem" on purpose of the suffix tests: text
// ending in "rem" also ends in "em".
const wchar_t *const units[] = {L"px", L"em", L"amp", L"rem", L""};
const wchar_t *const nullEnded[] = {L"alpha", L"", L"beta", nullptr};

TEST(WordLists, EqualityLookups)
{
    EXPECT_TRUE(isStringInListNoCase(L"PX", units));
    EXPECT_FALSE(isStringInList(L"PX", units));
    EXPECT_TRUE(isStringInList(L"em", units));
    EXPECT_EQ(findInList(L"rem", units), 3);
    EXPECT_EQ(findInList(L"REM", units), -1);
    EXPECT_EQ(findInListNoCase(L"REM", units), 3);
    EXPECT_EQ(findInListNoCase(nullptr, units), -1);
    EXPECT_EQ(findInListNoCase(L"px", nullptr), -1);
    // Returns the list's own spelling, not the caller's.
    EXPECT_STREQ(findInListNoCaseEntry(L"Em", units), L"em");
    EXPECT_EQ(findInListNoCaseEntry(L"pt", units), nullptr);
    const wchar_t *out = L"x";
    EXPECT_TRUE(findInListNoCaseOut(L"AMP", units, &out));
    EXPECT_STREQ(out, L"amp");
    EXPECT_FALSE(findInListNoCaseOut(L"pt", units, &out));
    // A failed lookup clears the output instead of leaving "amp" from the call before.
    EXPECT_EQ(out, nullptr);

    int64_t count = -1;
    EXPECT_TRUE(countUntilInListNoCase(&count, L"AMP", units));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(countUntilInListNoCase(&count, L"pt", units));
    // Without a match the count is the number of entries passed, not counting the empty one.
    EXPECT_EQ(count, 4);

    // The empty entry ends ordinary lists but not the null-ended form.
    EXPECT_FALSE(isStringInListNoCase(L"beta", nullEnded));
    EXPECT_TRUE(isInNullTerminatedListNoCase(L"BETA", nullEnded));
    EXPECT_FALSE(isInNullTerminatedListNoCase(L"gamma", nullEnded));

    EXPECT_TRUE(matchString(L"Abc", L"abc", false, &out));
    EXPECT_STREQ(out, L"abc");
    EXPECT_FALSE(matchString(L"Abc", L"abc", true, nullptr));
    EXPECT_TRUE(equalsNoCaseTrimmed(L"  Yes\t", L"yes"));
    // Trimming touches the edges; the inner space still counts.
    EXPECT_FALSE(equalsNoCaseTrimmed(L" y es ", L"yes"));
}

TEST(WordLists, PrefixSuffixAndContainment)
{
    int64_t index = 7;
    EXPECT_TRUE(findPrefixInList(L"ampersand", units, &index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(findPrefixInList(L"AMPersand", units, &index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(findPrefixInListNoCase(L"AMPersand", units, &index));
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(beginsWithOneOfNoCase(L"PXs", units));
    EXPECT_TRUE(endsWithOneOfNoCase(L"12REM", units, &index));
    EXPECT_EQ(index, 1);  // "em" comes first in the list
    EXPECT_FALSE(endsWithOneOfNoCase(L"12pt", units, &index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(containsOneOfNoCase(L"a camp", units));
    EXPECT_FALSE(containsOneOfNoCase(L"nothing", units));
}

// 0x1 makes case matter, and 0x2 makes a miss return -1. Without 0x2 a miss gives 0, the same as a
// match on the first entry.
TEST(WordLists, FindAnyFromEndGivesListOrderNotTextOrder)
{
    EXPECT_EQ(findAnyFromEnd(L"10em then px", units, 0x2), 0);  // px is first in the list
    EXPECT_EQ(findAnyFromEnd(L"only REM", units, 0x2), 1);      // "em" occurs inside REM
    EXPECT_EQ(findAnyFromEnd(L"only REM", units, 0x3), -1);
    EXPECT_EQ(findAnyFromEnd(L"only REM", units, 0), 1);
    EXPECT_EQ(findAnyFromEnd(L"none", units, 0), 0);
    EXPECT_EQ(findAnyFromEnd(L"none", nullptr, 0x2), -2);
    EXPECT_EQ(findAnyFromEnd(nullptr, units, 0x2), -1);
}

TEST(WordLists, CommaLists)
{
    EXPECT_EQ(isInCommaListNoCase(L"HTM", L"htm,html", 0x1), 0);
    // The result is a character offset, not an entry number: "html" starts after the four
    // characters "htm,".
    EXPECT_EQ(isInCommaListNoCase(L"html", L"htm,html", 0x1), 4);
    EXPECT_EQ(isInCommaListNoCase(L"ht", L"htm,html", 0x1), -1);
    // Without 0x1 even an exact entry is not found.
    EXPECT_EQ(isInCommaListNoCase(L"htm", L"htm,html", 0), -1);
    // An empty word does not match the empty entry between the two commas.
    EXPECT_EQ(isInCommaListNoCase(L"", L"htm,,html", 0x1), -1);
}

}  // namespace
