#include "text/RegexSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "core/StrStore.h"

namespace {

TEST(RegexSearch, SearchesWithEcmaScriptGrammar)
{
    EXPECT_TRUE(regexSearch(L"abc123", L"\\d+$", 0));
    EXPECT_FALSE(regexSearch(L"abc", L"^B", 0));
    EXPECT_TRUE(regexSearch(L"abc", L"^AB", kRegexIgnoreCase));
    // Case folding beyond ASCII follows the locale (the tests run under C.UTF-8).
    EXPECT_TRUE(regexSearch(L"\u00E9t\u00E9", L"\u00C9T\u00C9", kRegexIgnoreCase));
    EXPECT_FALSE(regexSearch(L"a(", L"a(", 0));  // invalid pattern
    EXPECT_FALSE(regexSearch(nullptr, L"a", 0));
    EXPECT_FALSE(regexSearch(L"a", nullptr, 0));
}

TEST(RegexSearch, ReplacesEveryMatch)
{
    StrStore text(L"abbc");
    EXPECT_TRUE(regexReplace(text, L"(b+)", L"[$1]", 0));
    EXPECT_STREQ(text.getString(), L"a[bb]c");
    text.setString(L"a-B-b");
    EXPECT_TRUE(regexReplace(text, L"b", L"<$&>", kRegexIgnoreCase));
    EXPECT_STREQ(text.getString(), L"a-<B>-<b>");
    EXPECT_FALSE(regexReplace(text, L"(", L"x", 0));
    EXPECT_STREQ(text.getString(), L"a-<B>-<b>");
    EXPECT_FALSE(regexReplace(text, L"a", nullptr, 0));
}

// Compiled patterns are shared across the process: a holder must get its own pattern with its
// own options, also after many others have come and gone, and from several threads at once.
TEST(RegexSearch, SharedPatternsKeepTheirOptionsAndServeManyHolders)
{
    struct Case {
        const wchar_t *text, *pattern;
        uint32_t options;
        bool found;
    };
    const Case cases[] = {
        {L"ABC", L"^abc$", 0, false}, {L"ABC", L"^abc$", kRegexIgnoreCase, true},
        {L"ABC", L"^abc$", 0, false}, {L"abc", L"^abc$", 0, true},
        {L"a(", L"a(", 0, false},     {L"a(", L"a\\(", 0, true},
    };
    for (int round = 0; round < 2; round++) {
        for (const Case &c : cases)
            EXPECT_EQ(regexSearch(c.text, c.pattern, c.options), c.found) << round << " " << c.options;
        // More patterns than are kept: the first ones compile again.
        for (int k = 0; k < 100; k++) {
            const std::wstring pattern = L"^x" + std::to_wstring(k) + L"$";
            EXPECT_TRUE(regexSearch(pattern.substr(1, pattern.size() - 2).c_str(), pattern.c_str(), 0)) << k;
            EXPECT_FALSE(regexSearch(L"x", pattern.c_str(), 0)) << k;
        }
    }
    // A long pattern is compiled for its holder alone, and still matches.
    const std::wstring longPattern = L"^" + std::wstring(3000, L'b') + L"$";
    EXPECT_TRUE(regexSearch(std::wstring(3000, L'b').c_str(), longPattern.c_str(), 0));
    EXPECT_FALSE(regexSearch(std::wstring(2999, L'b').c_str(), longPattern.c_str(), 0));

    RegexPattern first, second;
    ASSERT_TRUE(first.compile(L"b+c", 0));
    ASSERT_TRUE(second.compile(L"b+c", 0));
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; t++)
        threads.emplace_back([&, t] {
            const RegexPattern &mine = t % 2 == 0 ? first : second;
            for (int k = 0; k < 500; k++)
                if (!mine.search(L"abbbc", 5) || mine.search(L"abbb", 4))
                    wrong++;
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Hostile input must end in the failure result, never in a crash or a hang.
TEST(RegexSearch, PathologicalInputIsBounded)
{
    std::wstring nested(50000, L'(');
    nested += L"a";
    nested += std::wstring(50000, L')');
    EXPECT_FALSE(regexSearch(L"a", nested.c_str(), 0));
    std::wstring hugePattern(kRegexMaxPatternLength + 1, L'a');
    EXPECT_FALSE(regexSearch(hugePattern.c_str(), hugePattern.c_str(), 0));

    std::wstring catastrophic(60, L'a');
    EXPECT_FALSE(regexSearch(catastrophic.c_str(), L"(a|aa)*c", 0));
    StrStore subject(catastrophic.c_str());
    EXPECT_FALSE(regexReplace(subject, L"(a|aa)*c", L"x", 0));
    EXPECT_EQ(subject.length(), 60u);

    // Above the subject limit: the error result, the text unchanged.
    std::wstring big(3 * 1024 * 1024, L'a');
    EXPECT_FALSE(regexSearch(big.c_str(), L"a", 0));
    StrStore bigText(big.c_str());
    EXPECT_FALSE(regexReplace(bigText, L"a", L"b", 0));
    EXPECT_EQ(bigText.length(), big.size());
    // Within the limit a long subject still works.
    std::wstring fits(kRegexMaxSubjectLength, L'a');
    fits.back() = L'z';
    EXPECT_TRUE(regexSearch(fits.c_str(), L"z$", 0));
}

}  // namespace
