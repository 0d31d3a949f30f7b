/*
 * Verifies a table of inclusive code point ranges: its order, its closing row, some exact rows and
 * the membership of single code points. The closing row starts at 0 and is not part of
 * validCharacterRangeCount, so code can walk the table by count or up to that row.
 */
#include "text/ValidCharacterRanges.h"

#include <gtest/gtest.h>

namespace {

// Plain linear search that does not rely on the order of the rows, so membership is tested apart
// from sorting.
bool inRanges(uint32_t cp)
{
    for (size_t i = 0; i < validCharacterRangeCount; ++i) {
        if (cp >= validCharacterRanges[i].first && cp <= validCharacterRanges[i].last)
            return true;
    }
    return false;
}

TEST(ValidCharacterRanges, SortedDisjointAndTerminated)
{
    EXPECT_EQ(validCharacterRanges[validCharacterRangeCount].first, 0u);
    for (size_t i = 0; i < validCharacterRangeCount; ++i) {
        const CharacterRange &r = validCharacterRanges[i];
        // A row starting at 0 would look like the end of the table.
        ASSERT_NE(r.first, 0u) << i;
        ASSERT_LE(r.first, r.last) << i;
        ASSERT_LT(r.last, 0xF0000u) << i;
        // Ranges are maximal: the next one starts after a gap.
        if (i > 0) {
            // The + 1 also refuses ranges that touch: 9..9 followed by A..A must be stored as
            // 9..A.
            ASSERT_GT(r.first, validCharacterRanges[i - 1].last + 1) << i;
        }
    }
}

TEST(ValidCharacterRanges, KnownRows)
{
    // Both ends must match, so a range that was widened or split is noticed even if it still
    // covers these code points.
    const CharacterRange expected[] = {
        {0x9, 0xA},         {0xC, 0xD},         {0x20, 0x7E},       {0xA0, 0x377},      {0xD7B0, 0xD7C6},
        {0xD7CB, 0xD7FB},   {0xD800, 0xFA6D},   {0xFFF9, 0xFFFD},   {0x10000, 0x1000B}, {0x30000, 0x3134A},
        {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
    };
    for (const CharacterRange &e : expected) {
        bool found = false;
        for (size_t i = 0; i < validCharacterRangeCount && !found; ++i)
            found = validCharacterRanges[i].first == e.first && validCharacterRanges[i].last == e.last;
        EXPECT_TRUE(found) << std::hex << e.first << "-" << e.last;
    }
    EXPECT_EQ(validCharacterRanges[0].first, 0x9u);
    EXPECT_EQ(validCharacterRanges[validCharacterRangeCount - 1].last, 0xE01EFu);
}

// Surrogates such as D800 count as valid here, while noncharacters such as FDD0 and FFFE do not.
TEST(ValidCharacterRanges, Membership)
{
    struct Case {
        uint32_t cp;
        bool valid;
    };
    const Case cases[] = {
        {0x9, true},
        {0xA, true},
        {0xC, true},
        {0xD, true},
        {0x20, true},
        {0xD800, true},
        {0xDFFF, true},
        {0xE000, true},
        {0xF8FF, true},
        {0xFEFF, true},
        {0x1F600, true},
        {0x0, false},
        {0xB, false},
        {0x7F, false},
        {0x85, false},
        {0x378, false},
        {0xFDD0, false},
        {0xFFFE, false},
        {0xFFFF, false},
        {0x1FFFE, false},
        {0xF0000, false},
        {0x10FFFD, false},
        {0x3134B, false},
        // Added after Unicode 13.0, so not assigned here.
        {0x0870, false},
        {0x1FAE0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(inRanges(c.cp), c.valid) << std::hex << c.cp;
}

}  // namespace
