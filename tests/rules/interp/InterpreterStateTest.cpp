// The interpreter's state: program runs, run counts, resets, program-type gates, scratch
// texts and the console form of writeFile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/rules/interp/RuleRun.h"

// These tests pin down which interpreter state outlives a run, a reset or a lease. Variables stay
// from run to run while the status is cleared as a run starts, and reset(1) empties what reset(0)
// keeps. Tests that need program text go through RuleRun; the others call InterpreterW directly,
// each on its own instance.
TEST(InterpreterState, ProgramRunsKeepVariablesAndCountRuns)
{
    RuleRun run;
    InterpreterW &in = run.interpreter;
    // The odd mode and the error are planted to show that a null or an empty program touches
    // neither and is not counted.
    in.setEventMode(77);
    in.getStatus().setError(5, L"kept");
    in.executeProgram(nullptr, 1);
    ZrProgramStore empty(nullptr, 1);
    in.executeProgram(&empty, 1);
    EXPECT_EQ(in.getEventMode(), 77u);
    EXPECT_EQ(in.getStatus().getCode(), 5u);
    EXPECT_EQ(in.getRunCount(), 0);

    ASSERT_TRUE(run.run(L"$x = 1;", 2));
    EXPECT_EQ(in.getEventMode(), 2u);
    EXPECT_FALSE(in.getStatus().isSet());
    // $x comes from the run before. $y keeps its value although the next statement fails.
    ASSERT_TRUE(run.run(L"$y = $x + 1; $z = $nosuch + 1;"));
    EXPECT_EQ(run.variable(L"y"), L"integer:2");
    EXPECT_TRUE(in.getStatus().isSet());
    ASSERT_TRUE(run.run(L"$w = 1;"));
    EXPECT_FALSE(in.getStatus().isSet());
    // The failed run counts as well.
    EXPECT_EQ(in.getRunCount(), 3);
    in.resetRunCount();
    EXPECT_EQ(in.getRunCount(), 0);
}

TEST(InterpreterState, TheJobsVariablesComeWithTheFirstResetOnly)
{
    InterpreterW in;
    SymbolValueStore job;
    job.setText(L"custommsgformat", L"%t");
    // Planted to show that reset(1) empties the variables before the job's are added.
    in.getVariables().setText(L"old", L"x");
    in.reset(1, &job);
    EXPECT_EQ(in.getVariables().find(L"old"), nullptr);
    ASSERT_NE(in.getVariables().find(L"custommsgformat"), nullptr);
    in.reset(0);
    EXPECT_NE(in.getVariables().find(L"custommsgformat"), nullptr);
    // The second reset(1) clears again but does not take the job's variables, though they are
    // passed.
    in.reset(1, &job);
    EXPECT_EQ(in.getVariables().find(L"custommsgformat"), nullptr);
}

TEST(InterpreterState, UsedFontFamiliesKeepTheirOrderAndGoWithTheVariables)
{
    InterpreterW in;
    in.addUsedFontFamily(L"Open Sans");
    // An empty name is not recorded.
    in.addUsedFontFamily(L"");
    in.addUsedFontFamily(L"serif");
    EXPECT_EQ(in.getUsedFontFamilies(), (std::vector<std::wstring>{L"Open Sans", L"serif"}));
    in.reset(0);
    EXPECT_EQ(in.getUsedFontFamilies().size(), 2u);
    in.reset(1);
    EXPECT_TRUE(in.getUsedFontFamilies().empty());
}

TEST(InterpreterState, ProgramTypeGatesNameTheBuiltin)
{
    InterpreterW in;
    in.setEventMode(512);
    // The types are bits: 512 shares none with 1 | 16, so the gate refuses.
    EXPECT_FALSE(in.isProgramTypeIn(1 | 16, L"getTagName()"));
    EXPECT_EQ(in.getStatus().getCode(), 2013070200u);
    StrStore text;
    in.getStatus().getText(text);
    EXPECT_STREQ(text.getString(),
                 L"2013070200: cannot do this or use this function in this program type: getTagName()");
    // A set status answers false without a new report.
    EXPECT_FALSE(in.isProgramTypeNotIn(1, L"other()"));
    EXPECT_EQ(in.getStatus().getCode(), 2013070200u);
    in.getStatus().clear();
    EXPECT_FALSE(in.isProgramTypeNotIn(512, L"setFlag()"));
    EXPECT_EQ(in.getStatus().getCode(), 2013070201u);
    in.getStatus().clear();
    // One shared bit is enough.
    EXPECT_TRUE(in.isProgramTypeIn(512 | 1, L"x()"));
    EXPECT_TRUE(in.isProgramTypeNotIn(1, L"x()"));
    EXPECT_TRUE(in.isEventMode(512));
    EXPECT_FALSE(in.getStatus().isSet());
}

TEST(InterpreterState, ScratchTextsAreLentAndReused)
{
    InterpreterW in;
    StrStore *first = nullptr;
    {
        InterpreterW::ScratchTextLease a(in);
        InterpreterW::ScratchTextLease b(in);
        EXPECT_NE(&a.text(), &b.text());
        first = &a.text();
        a.text().setString(L"left");
    }
    // Both leases have ended, so the text that a held is lent again. It is not emptied: a borrower
    // must set it before reading.
    InterpreterW::ScratchTextLease again(in);
    EXPECT_EQ(&again.text(), first);
    EXPECT_STREQ(again.text().getString(), L"left");
}

TEST(InterpreterState, WriteFileWritesConsoleLinesAndNoFilesYet)
{
    RuleRun run;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(run.run(L"writeFile('', 'A=' + (1 - 2 - 3), 8); $a[] = 'x'; $a[] = 2; writeFile('ignored', $a, 8 | 2);"
                        L"$r1 = writeFile('', $nosuch, 8); $u = 1; $u.reset(); $r2 = writeFile('', $u, 8);"
                        L"$r3 = writeFile('/tmp/qm-never-written.txt', 'x'); $r4 = writeFile('', 1.5, 8);"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(run.code(), 0u) << run.error();
    // Here 8 writes to standard output, a line per value and per array element; 1 - 2 - 3 gives
    // the 2 after "A=".
    EXPECT_EQ(out, "A=2\nx\n2\n1.500000\n");
    // The answers are 0 for written, 2 for an undefined value and 3 for a path without a console
    // flag, none of them an error of the run.
    EXPECT_EQ(run.variable(L"r1"), L"integer:2");
    EXPECT_EQ(run.variable(L"nosuch"), L"missing");
    EXPECT_EQ(run.variable(L"r2"), L"integer:2");
    EXPECT_EQ(run.variable(L"r3"), L"integer:3");
    EXPECT_EQ(run.variable(L"r4"), L"integer:0");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(run.run(L"writeFile('', 'to error', 16);"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to error\n");
}
