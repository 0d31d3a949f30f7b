// The syntax a browser reads in an input's pattern: ECMAScript with the v flag.
#include <gtest/gtest.h>

#include <string>

#include "text/RegexPropertyNames.h"
#include "text/UnicodeSetsPattern.h"

TEST(UnicodeSetsPattern, WhatTheVFlagAllowsIsValid)
{
    const wchar_t *const valid[] = {
        L"",
        L"abc",
        L"[a-z]+",
        L"\\d{3}-\\d{4}",
        L"a{2,}b{0,3}c{4}?",
        L"(?:ab|cd)*",
        L"(?<year>\\d{4})-(?<month>\\d{2})\\k<year>",
        L"(a)(b)\\2\\1",
        L"(?=x)y(?!z)(?<=a)b(?<!c)",
        L"^\\bword\\B$",
        L"(?i:abc)def(?-i:g)(?ms-i:h)(?i-:j)",
        L"\\p{L}+\\P{Lu}\\p{Lowercase_Letter}\\p{gc=Nd}\\p{General_Category=Letter}",
        L"\\p{Script=Greek}\\p{sc=Grek}\\p{Script_Extensions=Latin}\\p{scx=Latn}",
        L"\\p{Alphabetic}\\p{White_Space}\\p{Emoji}\\p{ASCII}\\p{Any}\\p{Assigned}",
        L"\\p{RGI_Emoji}+",
        L"[\\p{RGI_Emoji_Flag_Sequence}\\p{Emoji_Keycap_Sequence}]",
        L"[\\p{L}--[a-z]]",
        L"[\\p{L}&&\\p{Ll}]",
        L"[[a-z]--[aeiou]--x]",
        L"[\\p{ASCII}--\\p{Cc}]+",
        L"[[a-z][0-9]_]",
        L"[\\q{abc|de}x]",
        L"[^\\q{a|b}]",
        L"[\\w\\-.]+@example\\.com",
        L"[\\&\\!\\#\\%\\,\\:\\;\\<\\=\\>\\@\\`\\~]",
        L"[^]",
        L"[]",
        L"\\u{1F600}\\u00e9\\x41\\cA\\0\\t\\n\\/",
        L"[\\u0041-\\u005A\\x61-\\x7a]",
        L"[\\uD83D\\uDE00-\\uD83D\\uDE4F]",  // a surrogate pair escaped is one character
        L"\\uD83D\\uDE00+",
        L"a|b|",
        L"(?<a>x)|(?<a>y)",
        L"\\.\\*\\+\\?\\(\\)\\[\\]\\{\\}\\|\\^\\$\\\\",
    };
    for (const wchar_t *pattern : valid)
        EXPECT_TRUE(isUnicodeSetsPattern(pattern, 1000)) << pattern;
}

TEST(UnicodeSetsPattern, WhatTheVFlagRefusesIsNot)
{
    const wchar_t *const invalid[] = {
        L"[a-z-]",     // a lone hyphen in a class
        L"[\\w.-]+",   // the same after a class escape
        L"[(]",        // a syntax character in a class
        L"[a&&&b]",    // a third ampersand
        L"[a-z&&b]",   // a range in an intersection
        L"[ab--c]",    // a union mixed with a subtraction
        L"[a--b&&c]",  // two operators mixed
        L"[z-a]",      // a range out of order
        L"[\\uD83D\\uDE4F-\\uD83D\\uDE00]",
        L"[^\\p{RGI_Emoji}]",  // strings in a negated class
        L"[^\\q{ab}]",
        L"\\P{RGI_Emoji}",  // a property of strings negated
        L"\\p{Foo}",
        L"\\p{Script=Nowhere}",
        L"\\p{lu}",  // names keep their letter case
        L"\\p{Block=Basic_Latin}",
        L"a{2,1}",
        L"*a",
        L"a**",
        L"{",
        L"}",
        L"]",
        L"(a",
        L"a)",
        L"(?<1a>x)",
        L"\\k<nope>",
        L"(a)\\2",
        L"\\-",  // an identity escape of a non-syntax character
        L"\\e",
        L"\\u{110000}",
        L"\\u12",
        L"\\xZ1",
        L"\\c1",
        L"\\00",
        L"(?=a)+",  // an assertion takes no quantifier
        L"(?ii:a)",
        L"(?-:a)",
        L"[a",
        L"[[a]",
        L"[\\q{a|b]",
        L"[a--]",
    };
    for (const wchar_t *pattern : invalid)
        EXPECT_FALSE(isUnicodeSetsPattern(pattern, 1000)) << pattern;
}

TEST(UnicodeSetsPattern, DeepNestingAndLongPatternsAreRefusedNotRecursedThrough)
{
    std::wstring groups(kUnicodeSetsMaxDepth - 1, L'(');
    groups += L"a" + std::wstring(kUnicodeSetsMaxDepth - 1, L')');
    EXPECT_TRUE(isUnicodeSetsPattern(groups.c_str(), groups.size()));
    std::wstring deep(100000, L'(');
    deep += L"a" + std::wstring(100000, L')');
    EXPECT_FALSE(isUnicodeSetsPattern(deep.c_str(), deep.size()));
    std::wstring classes(100000, L'[');
    classes += std::wstring(100000, L']');
    EXPECT_FALSE(isUnicodeSetsPattern(classes.c_str(), classes.size()));
    EXPECT_FALSE(isUnicodeSetsPattern(L"abcd", 3));
    EXPECT_FALSE(isUnicodeSetsPattern(nullptr, 10));
}

TEST(UnicodeSetsPattern, PropertyNamesByKind)
{
    EXPECT_EQ(regexPropertyKind(L"Lu"), RegexPropertyKind::ofCharacters);
    EXPECT_EQ(regexPropertyKind(L"Hex"), RegexPropertyKind::ofCharacters);
    EXPECT_EQ(regexPropertyKind(L"Basic_Emoji"), RegexPropertyKind::ofStrings);
    EXPECT_EQ(regexPropertyKind(L"Greek"), RegexPropertyKind::unknown);
    EXPECT_EQ(regexPropertyKind(L"sc", L"Zyyy"), RegexPropertyKind::ofCharacters);
    EXPECT_EQ(regexPropertyKind(L"scx", L"Inherited"), RegexPropertyKind::ofCharacters);
    EXPECT_EQ(regexPropertyKind(L"gc", L"Greek"), RegexPropertyKind::unknown);
    EXPECT_EQ(regexPropertyKind(L"Alphabetic", L"Y"), RegexPropertyKind::unknown);
}
