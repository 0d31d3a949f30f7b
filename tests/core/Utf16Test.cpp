#include <gtest/gtest.h>

#include <cwchar>

#include "core/Utf16.h"

TEST(Utf16, PairsReadAsOneCodePointAndLoneSurrogatesStay)
{
    const wchar_t text[] = {L'a', 0xD83D, 0xDE00, 0xDC00, 0xD800, 0};
    const size_t n = std::wcslen(text);
    size_t units = 0;
    EXPECT_EQ(codePointAt(text, n, 0, units), 0x61u);
    EXPECT_EQ(units, 1u);
    EXPECT_EQ(codePointAt(text, n, 1, units), 0x1F600u);
    EXPECT_EQ(units, 2u);
    EXPECT_EQ(codePointAt(text, n, 3, units), 0xDC00u);  // a low surrogate alone
    EXPECT_EQ(units, 1u);
    EXPECT_EQ(codePointAt(text, n, 4, units), 0xD800u);  // a high one at the end
    EXPECT_EQ(units, 1u);
}

TEST(Utf16, LittleEndianUnitsDecodeWithReplacementForLoneSurrogates)
{
    // "A", U+1F600 as a pair, a lone low surrogate, a high surrogate before "B", a lone high at the end.
    const unsigned char bytes[] = {0x41, 0, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xDC, 0x00, 0xD8, 0x42, 0, 0x00, 0xD8};
    wchar_t out[7] = {};
    const size_t written = decodeUtf16Le(bytes, sizeof bytes / 2, out);
    ASSERT_EQ(written, 6u);
    const wchar_t expected[] = {L'A', 0x1F600, 0xFFFD, 0xFFFD, L'B', 0xFFFD};
    for (size_t i = 0; i < written; i++)
        EXPECT_EQ(out[i], expected[i]) << i;
}
