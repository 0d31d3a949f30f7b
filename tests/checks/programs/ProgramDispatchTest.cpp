// The dispatcher's table finds each number it holds, the small ones by number and the large
// ones by search, and no number between or around them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "checks/programs/CheckPrograms.h"

namespace {

TEST(ProgramDispatch, KnowsTheNumbersOfItsTableAndNoOthers)
{
    struct Case {
        int32_t number;
        bool known;
    };
    const Case cases[] = {
        {1, true},          {53, true},   {60, true},    {92, true},        {160, true},     {256, true},
        {258, true},        {512, true},  {4096, true},  {0x100000, true},  {0, false},      {54, false},
        {59, false},        {93, false},  {99, false},   {161, false},      {255, false},    {259, false},
        {511, false},       {513, false}, {4095, false}, {0x200000, false}, {-1, false},     {INT32_MIN, false},
        {INT32_MAX, false}, {257, true},  {260, false},  {768, false},      {0x80000, true}, {0x40000000, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(checks::isKnownProgram(c.number), c.known) << c.number;
}

}  // namespace
