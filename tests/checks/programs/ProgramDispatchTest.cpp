// The dispatcher's table finds each number it holds, the small ones by number and the large
// ones by search, and no number between or around them.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "checks/programs/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/ProgramDispatch.h"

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

int64_t answerNothing(InterpreterW &, int32_t, int32_t)
{
    return 0;
}

// Callers run a program without the dispatcher's frame only where the dispatcher would run it
// whenever an engine is there: a known number without a gate and without a mode. A dispatcher
// put in the installed one's place takes the table away, so it answers every number.
TEST(ProgramDispatch, RunsDirectlyOnlyWhatNoGateOrModeDecides)
{
    registerCheckPrograms();
    const DirectProgram *direct = programSlots::direct.load();
    ASSERT_NE(direct, nullptr);
    struct Case {
        int32_t number;
        bool direct;
    };
    const Case cases[] = {
        {1, true},        {61, true},   {512, true},  {4096, true},  {0x100000, true},
        {8, true},        {3, false},   {103, false}, {104, false},  {45, false},
        {75, false},      {120, false}, {256, false}, {1024, false}, {0x10000, false},
        {0x20000, false}, {65, false},  {96, false},  {54, false},   {0x200000, false},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(hasProgramSlot(c.number)) << c.number;
        EXPECT_EQ(direct[programSlotOf(c.number)].body != nullptr, c.direct) << c.number;
    }
    EXPECT_TRUE(direct[programSlotOf(8)].keeps);
    EXPECT_FALSE(direct[programSlotOf(1)].keeps);
    EXPECT_FALSE(hasProgramSlot(-1));
    EXPECT_FALSE(hasProgramSlot(768));

    const InterpreterW::ProgramDispatcher before = InterpreterW::setProgramDispatcher(&answerNothing);
    EXPECT_EQ(programSlots::direct.load(), nullptr);
    EXPECT_EQ(installedProgramDispatcher(), &answerNothing);
    InterpreterW::setProgramDispatcher(before);
    registerCheckPrograms();
    EXPECT_EQ(programSlots::direct.load(), direct);
}

}  // namespace
