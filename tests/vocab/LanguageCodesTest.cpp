#include "vocab/LanguageCodes.h"

#include <string>

#include <gtest/gtest.h>

#include "vocab/FoldedWordIndex.h"

namespace {

// The index of the lists, which the look-ups answered by before the bits.
bool listed(const FoldedWordIndex &index, const std::wstring &text)
{
    return index.find(text.c_str(), text.size()) != 0;
}

}  // namespace

TEST(LanguageCodesTest, EveryTwoAndThreeLetterTextIsACodeExactlyWhenTheListHoldsIt)
{
    const FoldedWordIndex all(languageCodes);
    const FoldedWordIndex twoLetter(twoLetterLanguageCodes);
    size_t codes = 0, twoLetterCodes = 0;
    // Each text in lower case, in upper case and with the first letter capitalised.
    auto check = [&](const std::wstring &lower) {
        std::wstring upper = lower, first = lower;
        for (wchar_t &c : upper)
            c = static_cast<wchar_t>(c - 32);
        first[0] = upper[0];
        const bool isCode = listed(all, lower), isTwoLetter = listed(twoLetter, lower);
        codes += isCode;
        twoLetterCodes += isTwoLetter;
        for (const std::wstring &text : {lower, upper, first}) {
            ASSERT_EQ(isLanguageCode(text.c_str(), text.size()), isCode) << text;
            ASSERT_EQ(isTwoLetterLanguageCode(text.c_str()), isTwoLetter) << text;
        }
    };
    for (wchar_t a = L'a'; a <= L'z'; a++)
        for (wchar_t b = L'a'; b <= L'z'; b++) {
            check(std::wstring{a, b});
            for (wchar_t c = L'a'; c <= L'z'; c++)
                check(std::wstring{a, b, c});
        }
    // Every code of the lists was met.
    EXPECT_EQ(codes, languageCodeCount);
    EXPECT_EQ(twoLetterCodes, twoLetterLanguageCodeCount);
}

TEST(LanguageCodesTest, OtherTextsAreNoCodes)
{
    struct Case {
        const wchar_t *text;
        size_t length;
        bool code;
    };
    const Case cases[] = {
        {L"en", 2, true},
        {L"en-GB", 2, true},  // the first characters only
        {L"eng", 3, true},
        {L"engl", 4, false},
        {L"e", 1, false},
        {L"", 0, false},
        {nullptr, 2, false},
        {L"e\0n", 3, false},
        {L"@n", 2, false},  // just before A
        {L"[n", 2, false},  // just after Z
        {L"`n", 2, false},  // just before a
        {L"{n", 2, false},  // just after z
        {L"e1", 2, false},
        {L"\u0130t", 2, false},       // dotted capital I folds to i by Unicode rules, not by ASCII ones
        {L"\u212Aa", 2, false},       // the Kelvin sign folds to k by Unicode rules
        {L"\uFF45\uFF4E", 2, false},  // full-width e n
    };
    for (const Case &c : cases) {
        EXPECT_EQ(isLanguageCode(c.text, c.length), c.code) << (c.text != nullptr ? c.text : L"(null)");
        if (c.text != nullptr && std::wstring(c.text).size() == c.length) {
            EXPECT_EQ(isTwoLetterLanguageCode(c.text), c.code && c.length == 2) << c.text;
        }
    }
    EXPECT_FALSE(isTwoLetterLanguageCode(nullptr));
    EXPECT_TRUE(isTwoLetterLanguageCode(L"EN"));
    EXPECT_FALSE(isTwoLetterLanguageCode(L"iw"));  // withdrawn: in the full list only
    EXPECT_TRUE(isLanguageCode(L"iw", 2));
}
