/*
 * Checks how code points are classified, how surrogates are joined and decoded, and how invalid
 * characters in a store are replaced. Expected answers come from fixed code points and from
 * scanRanges, a plain linear walk over validCharacterRanges that acts as the reference for the
 * lookups under test. Both tests that call isValidCharacter fill the tables with
 * initCharacterTables first, because a test may be run alone and cannot lean on another one having
 * done so.
 */
#include "text/CharacterValidity.h"

#include <gtest/gtest.h>

#include <string>

#include "core/StrStore.h"
#include "text/ValidCharacterRanges.h"

namespace {

// Relies on the ranges being in ascending order and on an entry with first 0 ending the list. The
// first range whose last reaches cp decides: with ranges 0x20-0x7E and 0xA0-0xFF, 0x7F passes over
// the first, stops at the second and is refused because it is below 0xA0.
bool scanRanges(uint32_t cp)
{
    for (const CharacterRange *r = validCharacterRanges; r->first != 0; ++r) {
        if (r->last >= cp)
            return cp >= r->first;
    }
    return false;
}

TEST(CharacterValidity, KnownCodePoints)
{
    initCharacterTables();
    // Surrogates such as 0xD800 count as valid here, so a true answer does not mean that the code
    // point can stand alone in well-formed text.
    for (uint32_t cp : {0x9u, 0xAu, 0xCu, 0xDu, 0x20u, 0xD800u, 0xE000u, 0xFEFFu, 0x7FFu, 0x800u, 0x1F600u, 0xE01EFu})
        EXPECT_TRUE(isValidCharacter(cp)) << std::hex << cp;
    // 0x0 is also the value that ends the range list, and the last two values lie above 0x10FFFF,
    // the end of Unicode.
    for (uint32_t cp : {0x0u, 0xBu, 0x7Fu, 0x85u, 0xFFFEu, 0x378u, 0xF0000u, 0x10FFFFu, 0x110000u, 0xFFFFFFFFu})
        EXPECT_FALSE(isValidCharacter(cp)) << std::hex << cp;
}

// The binary search must answer as a scan from the start does, at every range edge.
TEST(CharacterValidity, SearchAgreesWithScanAtEveryEdge)
{
    initCharacterTables();
    initCharacterTables();  // refilling gives the same tables
    for (const CharacterRange *r = validCharacterRanges; r->first != 0; ++r) {
        // The neighbours just outside a range catch off-by-one errors. They need not be invalid,
        // since last + 1 may begin the next range, so the scan supplies the answer. first - 1
        // cannot wrap, as the loop stops at first 0.
        for (uint32_t cp : {r->first - 1, r->first, r->last, r->last + 1}) {
            ASSERT_EQ(isInValidRanges(cp), scanRanges(cp)) << std::hex << cp;
            ASSERT_EQ(isValidCharacter(cp), scanRanges(cp)) << std::hex << cp;
        }
    }
    // Edges alone leave out the middle of ranges and gaps, and this sweep covers them for low code
    // points.
    for (uint32_t cp = 0; cp < 0x3000; ++cp)
        ASSERT_EQ(isValidCharacter(cp), scanRanges(cp)) << std::hex << cp;
}

TEST(CharacterValidity, NoncharactersControlsAndSurrogates)
{
    EXPECT_TRUE(isNoncharacter(0x10FFFF));
    EXPECT_TRUE(isNoncharacter(0x1FFFE));
    EXPECT_TRUE(isNoncharacter(0xFDD0));
    EXPECT_TRUE(isNoncharacter(0xFDEF));
    EXPECT_FALSE(isNoncharacter(0xFDF0));
    // 0x11FFFE ends in FFFE like the plane-end noncharacters, but lies beyond 0x10FFFF.
    EXPECT_FALSE(isNoncharacter(0x11FFFE));
    EXPECT_FALSE(isNoncharacter(0xFFFD));

    EXPECT_TRUE(isControlOrNonchar(0x0));
    // Carriage return counts as a control here although isValidCharacter accepts it; tab, line
    // feed and form feed do not.
    EXPECT_TRUE(isControlOrNonchar(0xD));
    EXPECT_TRUE(isControlOrNonchar(0x9F));
    EXPECT_TRUE(isControlOrNonchar(0xFFFF));
    EXPECT_FALSE(isControlOrNonchar(0x9));
    EXPECT_FALSE(isControlOrNonchar(0xA));
    EXPECT_FALSE(isControlOrNonchar(0xC));
    EXPECT_FALSE(isControlOrNonchar(0x20));
    EXPECT_FALSE(isControlOrNonchar(0xA0));

    EXPECT_TRUE(isValidCharacterEx(0xDFFF));
    EXPECT_FALSE(isValidCharacterEx(0xFFFE));
    EXPECT_FALSE(isValidCharacterEx(0xFDD5));
    EXPECT_TRUE(isValidCharacterEx(0x41));
    EXPECT_FALSE(isValidCharacterEx(-5));

    EXPECT_TRUE(isSurrogate(0xD800));
    EXPECT_TRUE(isHighSurrogate(0xDBFF));
    EXPECT_FALSE(isHighSurrogate(0xDC00));
    EXPECT_TRUE(isLowSurrogate(0xDC00));
    // 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, where 0x3D and 0x200 are the offsets from 0xD800
    // and 0xDC00.
    EXPECT_EQ(combineSurrogates(0xD83D, 0xDE00), 0x1F600u);
}

TEST(CharacterValidity, DecodeUtf16ToUtf32)
{
    const uint16_t pair[] = {0xD83D, 0xDE00};
    const uint16_t reversed[] = {0xDE00, 0xD83D};
    const uint16_t mixed[] = {0x41, 0xD800, 0x42, 0xDC00};
    uint32_t out[4] = {};
    EXPECT_EQ(decodeUtf16ToUtf32(pair, 2, out), 1u);
    EXPECT_EQ(out[0], 0x1F600u);
    EXPECT_EQ(decodeUtf16ToUtf32(reversed, 2, out), 2u);
    EXPECT_EQ(out[0], 0xFFFDu);
    EXPECT_EQ(out[1], 0xFFFDu);
    // Each lone surrogate becomes one U+FFFD, and the 0x42 after 0xD800 must not be swallowed as
    // its partner, so four units give four code points.
    EXPECT_EQ(decodeUtf16ToUtf32(mixed, 4, out), 4u);
    EXPECT_EQ(out[1], 0xFFFDu);
    EXPECT_EQ(out[2], 0x42u);
    // A high surrogate whose partner lies past the count stays alone.
    EXPECT_EQ(decodeUtf16ToUtf32(pair, 1, out), 1u);
    EXPECT_EQ(out[0], 0xFFFDu);
}

TEST(CharacterValidity, ReplaceInvalidCharacters)
{
    // count is the number of characters replaced. A proper surrogate pair stays as two elements
    // and counts 0, while a lone half becomes one question mark.
    struct Case {
        std::wstring in, out;
        uint64_t count;
    } cases[] = {
        {L"a\x01"
         L"b",
         L"a?b", 1},
        {std::wstring(L"x") + wchar_t(0xD83D) + wchar_t(0xDE00), std::wstring(L"x") + wchar_t(0xD83D) + wchar_t(0xDE00),
         0},
        {std::wstring(1, wchar_t(0xDE00)) + L"a", L"?a", 1},
        {std::wstring(L"a") + wchar_t(0xD800) + L"b" + wchar_t(0xD800), L"a?b?", 2},
        {std::wstring(L"\uFFFE\uFDD0\U0010FFFF") + wchar_t(0x110000), L"????", 4},
        {L"\t\r\n\u00E9\U0001F600", L"\t\r\n\u00E9\U0001F600", 0},
    };
    for (const Case &c : cases) {
        StrStore s(c.in.c_str());
        // Starts at a value no case expects, so the call has to store the count itself, even when
        // it is zero.
        uint64_t count = 99;
        replaceInvalidCharacters(s, &count);
        EXPECT_EQ(std::wstring(s.getString()), c.out);
        EXPECT_EQ(count, c.count);
    }
    // In and after runs of printable ASCII of every length, the characters at its edges kept.
    const wchar_t invalid[] = {0x01, 0x1F, 0x7F, 0x80, 0x9F, 0xFFFE, 0x110000, wchar_t(-1)};
    const wchar_t valid[] = {0x09, 0x20, 0x7E, 0xA0, 0xE9};
    for (size_t length = 1; length <= 13; length++) {
        for (size_t at = 0; at < length; at++) {
            for (wchar_t bad : invalid) {
                std::wstring in(length, L'~');
                in[0] = L' ';
                // Written after the leading space, so at position 0 the invalid character takes
                // the place of the space. Otherwise space and tilde, the two ends of printable
                // ASCII, stand beside it and must survive.
                in[at] = bad;
                std::wstring out = in;
                out[at] = L'?';
                StrStore s(in.c_str());
                uint64_t count = 0;
                replaceInvalidCharacters(s, &count);
                EXPECT_EQ(std::wstring(s.getString()), out) << length << " " << at;
                EXPECT_EQ(count, 1u);
            }
            for (wchar_t good : valid) {
                std::wstring in(length, L'z');
                in[at] = good;
                StrStore s(in.c_str());
                uint64_t count = 9;
                replaceInvalidCharacters(s, &count);
                EXPECT_EQ(std::wstring(s.getString()), in);
                EXPECT_EQ(count, 0u);
            }
        }
    }
    // An unfilled store and a null count pointer must both be accepted.
    StrStore none;
    replaceInvalidCharacters(none, nullptr);
    EXPECT_TRUE(isNormalizedNfc(L"e\u0301", 2));
}

}  // namespace
