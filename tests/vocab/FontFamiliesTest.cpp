// The monospace and symbol font families the engine interface answers 25011 with.
#include <gtest/gtest.h>

#include "vocab/FontFamilies.h"

TEST(FontFamilies, SpecialFamiliesAreMonospaceOrSymbolNames)
{
    EXPECT_TRUE(isSpecialFontFamily(L"Menlo", 0));
    EXPECT_TRUE(isSpecialFontFamily(L"ZAPF DINGBATS", 0));
    EXPECT_TRUE(isSpecialFontFamily(L" \"courier   new\" ", 0));
    EXPECT_FALSE(isSpecialFontFamily(L" \"courier   new\" ", 1));
    EXPECT_FALSE(isSpecialFontFamily(L"Georgia", 0));
    EXPECT_FALSE(isSpecialFontFamily(nullptr, 0));
}
