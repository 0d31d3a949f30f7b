// A step that cannot be done (an operator that joins no two values, a value nested past its
// limit) is an error of the run like any other: no exception leaves a program run or a
// user-function call, the levels entered are left, and the interpreter runs the next program.
#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>

#include "core/MessageIds.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

const wchar_t *const kDeepArray =
    L"$x = 1; $i = 0; while ($i < 2500) { $y = $x; $x = 0; $x[0] = $y; $i = $i + 1; } $after = 1;";

struct FaultCase {
    const wchar_t *functions;  // the user functions
    const wchar_t *program;    // run as a program, then "f" is called as an event calls it
    uint32_t code;
    const wchar_t *text;  // a part of the error text
};

}  // namespace

TEST(Faults, AFailedStepIsTheRunsErrorInProgramsAndUserFunctions)
{
    const std::wstring deepFunction = std::wstring(L"function f() { ") + kDeepArray + L" }";
    const FaultCase cases[] = {
        {L"function f() { $x = 66!6; $after = 1; }", L"$x = 66!6; $after = 1;", MessageId::binaryOperatorError,
         L"'!' cannot stand between two values"},
        {L"function f() { if (1 ! 2) { $after = 1; } }", L"$x = ('a' ! 'b'); $after = 1;",
         MessageId::binaryOperatorError, L"'!' cannot stand between two values"},
        // Deep inside calls and blocks.
        {L"function g() { return 5 ! 5; }\nfunction f() { $v = g(); $after = 1; }",
         L"function() { $x = 1 ! 1; }(); $after = 1;", MessageId::binaryOperatorError, L"'!'"},
        {L"function f() { eval('$x = 3 ! 3;'); $after = 1; }", L"eval('$x = 3 ! 3;'); $after = 1;",
         MessageId::evalExecuteError, L"'!'"},
        // An exception of a value's own operation.
        {deepFunction.c_str(), kDeepArray, MessageId::internalFaultError,
         L"the rule program failed: VarArray::copyOf(): arrays nested too deeply"},
    };
    for (const FaultCase &c : cases) {
        const std::string which(c.program, c.program + std::wcslen(c.program));
        RuleRun run(c.functions);
        bool ran = false;
        EXPECT_NO_THROW(ran = run.run(c.program)) << which;
        EXPECT_TRUE(ran) << which;
        EXPECT_EQ(run.code(), c.code) << which << ": " << std::string(run.error().begin(), run.error().end());
        EXPECT_NE(run.error().find(c.text), std::wstring::npos) << which;
        EXPECT_EQ(run.variable(L"after"), L"missing") << which;
        EXPECT_EQ(run.interpreter.getNesting(), 0) << which;

        VarStore result;
        EXPECT_NO_THROW(run.interpreter.callUserFunction(result, L"f", -1, 1)) << which;
        EXPECT_EQ(run.code(), c.code) << which;
        EXPECT_EQ(run.variable(L"after"), L"missing") << which;
        EXPECT_EQ(run.interpreter.getNesting(), 0) << which;

        // The interpreter is fit for the next run.
        ASSERT_TRUE(run.run(L"$after = 2;"));
        EXPECT_EQ(run.code(), 0u) << which;
        EXPECT_EQ(run.variable(L"after"), L"integer:2") << which;
    }
}

// The input the interpreter's fuzz target stopped on: a user function and a program, split at a
// line "%%", run as the target runs them.
TEST(Faults, TheFuzzTargetsBinaryNotInputRunsToItsEnd)
{
    std::ifstream file(std::string(QM_SOURCE_DIR) + "/fuzz/corpus/interpreter/binary-not", std::ios::binary);
    ASSERT_TRUE(file.good());
    std::stringstream bytes;
    bytes << file.rdbuf();
    StrStore text;
    ASSERT_GE(text.setStringA(bytes.str().c_str(), static_cast<int64_t>(bytes.str().size())), 0);
    const int64_t separator = text.find(L"\n%%\n");
    ASSERT_GE(separator, 0);
    StrStore functions;
    functions.setStringN(text.getString(), static_cast<size_t>(separator));
    RuleRun run(functions.getString());
    run.interpreter.setStepBudget(20000);
    EXPECT_NO_THROW(run.run(text.getString() + separator + 4));
    EXPECT_EQ(run.code(), MessageId::binaryOperatorError);
    EXPECT_EQ(run.interpreter.getNesting(), 0);
    VarStore result;
    EXPECT_NO_THROW(run.interpreter.callUserFunction(result, L"onStartValidation", -1, 1 | 2 | 8));
    EXPECT_EQ(run.code(), MessageId::binaryOperatorError);
    EXPECT_EQ(run.interpreter.getNesting(), 0);
}

// An index is a slot of a dense list: one past the largest is refused as a bad index, so a
// program cannot ask for petabytes.
TEST(Faults, AnArrayIndexPastTheLargestIsABadIndexNotAnAllocation)
{
    struct IndexCase {
        const wchar_t *program;
        bool stored;
    };
    const IndexCase cases[] = {
        {L"$a[1000] = 1; $after = 1;", true},
        {L"$a[16777216] = 1; $after = 1;", false},
        {L"$a[0555555555755555] = 1; $after = 1;", false},
        {L"$a[9223372036854775807] = 1; $after = 1;", false},
    };
    for (const IndexCase &c : cases) {
        const std::string which(c.program, c.program + std::wcslen(c.program));
        RuleRun run;
        bool ran = false;
        EXPECT_NO_THROW(ran = run.run(c.program)) << which;
        EXPECT_TRUE(ran) << which;
        if (c.stored) {
            EXPECT_EQ(run.code(), 0u) << which;
            EXPECT_EQ(run.variable(L"after"), L"integer:1") << which;
        } else {
            EXPECT_EQ(run.code(), MessageId::badIndexError) << which;
            EXPECT_NE(run.error().find(L"bad array index"), std::wstring::npos) << which;
        }
        EXPECT_EQ(run.interpreter.getNesting(), 0) << which;
    }
}
