// The numbered engine integers, runProgram and the tag queries in an interpreter without an
// engine (the configuration's own programs): every answer is the no-engine one.
#include <gtest/gtest.h>

#include <string>

#include "tests/rules/interp/RuleRun.h"

namespace {
std::wstring statusOf(RuleRun &run)
{
    StrStore text;
    run.interpreter.getStatus().getText(text);
    return text.getString();
}
}  // namespace

TEST(NumberedValues, WithoutAnEngineTheNumbersGiveTheirFixedAnswers)
{
    struct Case {
        int number;
        const wchar_t *answer;
    } cases[] = {
        {1, L"integer:-1"},  {5, L"integer:1"},  {13, L"integer:1"},  {18, L"integer:0"}, {21, L"integer:-1"},
        {22, L"integer:0"},  {23, L"integer:0"}, {26, L"integer:0"},  {38, L"integer:1"}, {44, L"integer:1"},
        {99, L"integer:-1"}, {131, L"integer:-1"}, {-4, L"integer:-1"}, {130, L"integer:0"},
    };
    for (const Case &c : cases) {
        RuleRun run;
        const std::wstring program = L"$r = getValueInt(" + std::to_wstring(c.number) + L");";
        ASSERT_TRUE(run.run(program.c_str(), InterpreterW::programConfigLoad));
        EXPECT_EQ(run.variable(L"r"), c.answer) << c.number;
    }
    RuleRun run;
    ASSERT_TRUE(run.run(L"$fl = getValueFloat(1); $s = setValueInt(3, 4); $u = setValueInt(99, 1);"
                        L"$p = runProgram(1); $q = runProgram(257, 0, -5, 3000);",
                        InterpreterW::programConfigLoad));
    EXPECT_FALSE(run.interpreter.getStatus().isSet()) << statusOf(run);
    EXPECT_EQ(run.variable(L"fl").rfind(L"float:-1", 0), 0u) << run.variable(L"fl");
    EXPECT_EQ(run.variable(L"s"), L"integer:0");
    EXPECT_EQ(run.variable(L"u"), L"integer:-1");
    EXPECT_EQ(run.variable(L"p"), L"integer:0");
    EXPECT_EQ(run.variable(L"q"), L"integer:0");
}

TEST(NumberedValues, TagAndTreeQueriesWithoutAnEngineAnswerEmpty)
{
    RuleRun run;
    ASSERT_TRUE(run.run(L"$a = getTagName(); $b = getAttName(0); $c = hasAtt('x', 'y'); $d = isChildOf('x');"
                        L"$e = getAttValueEx('x', 16); $pa = CurrentParentTagName; $g = isDescendantOf('p');"
                        L"$h = getNumAncestorElements(1); $i = CurrentParentTagNameLineEx;",
                        InterpreterW::programStartTag));
    EXPECT_FALSE(run.interpreter.getStatus().isSet()) << statusOf(run);
    EXPECT_EQ(run.variable(L"a"), L"string:");
    EXPECT_EQ(run.variable(L"b"), L"string:");
    EXPECT_EQ(run.variable(L"c"), L"integer:0");
    EXPECT_EQ(run.variable(L"d"), L"integer:0");
    EXPECT_EQ(run.variable(L"e"), L"string:");
    EXPECT_EQ(run.variable(L"pa"), L"string:");
    EXPECT_EQ(run.variable(L"g"), L"integer:0");
    EXPECT_EQ(run.variable(L"h"), L"integer:0");
    EXPECT_EQ(run.variable(L"i"), L"integer:0");
}

TEST(NumberedValues, SetValueIntTakesEveryValueInTurn)
{
    RuleRun run;
    // Literal lists, a list with an evaluated tail, and a syntax error.
    ASSERT_TRUE(run.run(L"$a = setValueInt(1, 2, 4); $x = 8; $b = setValueInt(1, 16, $x);",
                        InterpreterW::programConfigLoad));
    EXPECT_FALSE(run.interpreter.getStatus().isSet()) << statusOf(run);
    EXPECT_EQ(run.variable(L"a"), L"integer:0");  // no configuration database here
    ASSERT_TRUE(run.run(L"$c = setValueInt(1 2);", InterpreterW::programConfigLoad));
    EXPECT_TRUE(run.interpreter.getStatus().isSet());
}
