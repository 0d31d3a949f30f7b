/*
 * Checks an index that maps words to their places in a list, counted from 1, with 0 meaning not
 * found. The list is closed by an empty string or a null pointer, and neither is counted as a
 * word. Searching ignores ASCII case, while reading a word back by number returns the spelling in
 * the list.
 */
#include "vocab/FoldedWordIndex.h"

#include <cwchar>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The third word equals the second when case is ignored. It still takes up number 3, so "Zh-Hant"
// is 4, but a search for either spelling gives 2.
const wchar_t *const kWords[] = {L"en", L"en-GB", L"EN-gb", L"Zh-Hant", L"x", L"de-CH-1996", L""};

}  // namespace

TEST(FoldedWordIndexTest, WordsAreFoundIgnoringAsciiCaseAndTheFirstSpellingKeepsItsNumber)
{
    const FoldedWordIndex index(kWords);
    EXPECT_EQ(index.size(), 6u);
    struct Case {
        const wchar_t *text;
        int32_t number;
    };
    const std::vector<Case> cases = {
        {L"en", 1},         {L"EN", 1},
        {L"en-gb", 2},      {L"EN-GB", 2},
        {L"zh-hant", 4},    {L"X", 5},
        {L"DE-ch-1996", 6}, {L"e", 0},
        {L"en-g", 0},       {L"en-gb-x", 0},
        {L"", 0},           {L"zh-hant\u0130", 0},
        {L"\u00c9N", 0},    {L"de-ch-1996-longer", 0},
    };
    for (const Case &c : cases) {
        // Narrowing each wchar_t to char can garble non-ASCII letters, which affects only this
        // label.
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        EXPECT_EQ(index.find(c.text), c.number);
    }
    EXPECT_EQ(index.find(nullptr), 0);
    EXPECT_EQ(index.find(L"en-GBxyz", 5), 2);  // a length takes a prefix
    EXPECT_STREQ(index.word(3), L"EN-gb");
    EXPECT_EQ(index.word(0), nullptr);
    EXPECT_EQ(index.word(7), nullptr);
}

// A long list (the language codes have thousands) keeps every word apart.
TEST(FoldedWordIndexTest, EveryWordOfALongListIsFound)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back(L"Word-" + std::to_wstring(i));
    // The pointers are collected after texts has stopped growing, because a reallocation could
    // leave earlier c_str() results dangling.
    std::vector<const wchar_t *> list;
    for (const std::wstring &text : texts)
        list.push_back(text.c_str());
    list.push_back(nullptr);
    const FoldedWordIndex index(list.data());
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(index.find((L"WORD-" + std::to_wstring(i)).c_str()), i + 1);
    EXPECT_EQ(index.find(L"word-5000"), 0);
}

TEST(FoldedWordIndexTest, AnEmptyListFindsNothing)
{
    // The terminator is the sole element, so the list has no words.
    const wchar_t *const none[] = {L""};
    const FoldedWordIndex index(none);
    EXPECT_EQ(index.size(), 0u);
    EXPECT_EQ(index.find(L"en"), 0);
}
