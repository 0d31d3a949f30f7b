// The numbered engine integers, runProgram and the tag queries in an interpreter without an
// engine (the configuration's own programs): every answer is the no-engine one.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/Exception.h"
#include "core/MessageIds.h"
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
        {1, L"integer:-1"},  {5, L"integer:1"},    {13, L"integer:1"},  {18, L"integer:0"},  {21, L"integer:-1"},
        {22, L"integer:0"},  {23, L"integer:0"},   {26, L"integer:0"},  {38, L"integer:1"},  {44, L"integer:1"},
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
    ASSERT_TRUE(
        run.run(L"$a = setValueInt(1, 2, 4); $x = 8; $b = setValueInt(1, 16, $x);", InterpreterW::programConfigLoad));
    EXPECT_FALSE(run.interpreter.getStatus().isSet()) << statusOf(run);
    EXPECT_EQ(run.variable(L"a"), L"integer:0");  // no configuration database here
    ASSERT_TRUE(run.run(L"$c = setValueInt(1 2);", InterpreterW::programConfigLoad));
    EXPECT_TRUE(run.interpreter.getStatus().isSet());
}

namespace {
// The run serial each runProgram call saw, by program number.
std::vector<std::pair<int32_t, uint64_t>> seenSerials;
int64_t recordSerial(InterpreterW &interpreter, int32_t number, int32_t)
{
    seenSerials.emplace_back(number, interpreter.getRunSerial());
    return 0;
}
}  // namespace

// What a check keeps for "the event under way" is keyed by the run serial: the programs of one
// run share it, a user function called in between has its own and gives the run's back, and
// the next run never meets an earlier one's.
TEST(NumberedValues, ProgramsOfOneRunShareItsSerialAndNoOtherRunDoes)
{
    RuleRun run(L"function inner() { runProgram(3); }");
    seenSerials.clear();
    const InterpreterW::ProgramDispatcher before = InterpreterW::setProgramDispatcher(&recordSerial);
    ASSERT_TRUE(run.run(L"runProgram(1, 2); inner(); runProgram(4);", InterpreterW::programEndTag));
    ASSERT_TRUE(run.run(L"runProgram(5);", InterpreterW::programEndTag));
    VarStore result;
    run.interpreter.callUserFunction(result, L"inner", -1, 0);
    InterpreterW::setProgramDispatcher(before);
    ASSERT_EQ(seenSerials.size(), 6u);
    const uint64_t first = seenSerials[0].second;
    EXPECT_EQ(seenSerials[1].second, first);
    EXPECT_NE(seenSerials[2].second, first);  // inside inner()
    EXPECT_EQ(seenSerials[3].second, first);  // after inner() returned
    std::set<uint64_t> distinct;
    for (size_t i = 2; i < seenSerials.size(); i++)
        distinct.insert(seenSerials[i].second);
    EXPECT_EQ(distinct.size(), 4u) << "inner(), the first run, the second run and the call each differ";
}

namespace {
std::vector<int> levelsAtTwo;

// A dispatcher that calls the user function "again" from every program but 9, which throws, and
// 2, which answers 42: a run of runProgram that recurses until the nesting bound stops it.
int64_t recurseOrThrow(InterpreterW &interpreter, int32_t number, int32_t)
{
    if (number == 9)
        throw Exception(L"program nine failed");
    if (number == 2) {
        levelsAtTwo.push_back(interpreter.getNesting());
        return 42;
    }
    VarStore ignored;
    interpreter.callUserFunction(ignored, L"again", -1, 2);
    return 0;
}

// The two forms differ in their source, so the excerpt of where a run stopped does too.
std::wstring withoutExcerpt(const std::wstring &text)
{
    return text.substr(0, text.find(L" (source: "));
}
}  // namespace

// A statement that is only a call with literal arguments, or a block, takes a shorter road
// through the evaluator; written in parentheses the same call or block takes the general one.
// Both must end alike: the same error, the same value, every level left.
TEST(NumberedValues, ALoneCallOrBlockStatementEndsAsTheGeneralPathDoes)
{
    struct Case {
        const wchar_t *lone;
        const wchar_t *general;
        uint32_t code;
    } cases[] = {
        {L"runProgram(1);", L"(runProgram(1));", MessageId::interpreterNestingError},
        {L"runProgram(9);", L"(runProgram(9));", MessageId::internalFaultError},
        {L"runProgram(2, 9);", L"(runProgram(2, 9));", MessageId::internalFaultError},
        {L"$r = 0; runProgram(2); $r = 1;", L"$r = 0; (runProgram(2)); $r = 1;", 0},
        {L"{ runProgram(1); }", L"({ runProgram(1); });", MessageId::interpreterNestingError},
        {L"{ { runProgram(9); } $r = 1; }", L"({ ({ runProgram(9); }); $r = 1; });", MessageId::internalFaultError},
        {L"$r = 0; { runProgram(2); $r = 1; } $r = $r + 1;", L"$r = 0; ({ runProgram(2); $r = 1; }); $r = $r + 1;", 0},
        // A return inside a block ends the run, and a function's value is what it returned.
        {L"$r = 1; { return 5; } $r = 2;", L"$r = 1; ({ return 5; }); $r = 2;", 0},
        {L"{ }", L"({ });", 0},
    };
    const InterpreterW::ProgramDispatcher before = InterpreterW::setProgramDispatcher(&recurseOrThrow);
    for (const Case &c : cases) {
        const std::string which(c.lone, c.lone + std::wcslen(c.lone));
        std::wstring shown[2];
        std::wstring value[2];
        const wchar_t *forms[2] = {c.lone, c.general};
        for (int form = 0; form < 2; form++) {
            const std::wstring body = std::wstring(L"function again() { ") + forms[form] + L" }";
            RuleRun run(body.c_str());
            ASSERT_TRUE(run.run(forms[form], InterpreterW::programEndTag)) << which;
            EXPECT_EQ(run.code(), c.code) << which << " form " << form;
            EXPECT_EQ(run.interpreter.getNesting(), 0) << which;
            shown[form] = withoutExcerpt(statusOf(run)) + L"|" + run.variable(L"r");
            VarStore result;
            run.interpreter.callUserFunction(result, L"again", -1, 0);
            EXPECT_EQ(run.interpreter.getNesting(), 0) << which;
            value[form] = RuleRun::shown(result) + L"|" + withoutExcerpt(statusOf(run));
        }
        EXPECT_EQ(shown[0], shown[1]) << which;
        EXPECT_EQ(value[0], value[1]) << which;
    }
    // The call runs one level deep, as it does as the left operand of an expression.
    RuleRun run;
    levelsAtTwo.clear();
    ASSERT_TRUE(run.run(L"runProgram(2); runProgram(2) + 0;", InterpreterW::programEndTag));
    EXPECT_EQ(run.code(), 0u);
    EXPECT_EQ(levelsAtTwo, (std::vector<int>{1, 1}));
    // A block statement is one level, as the evaluator's frame was, and its call one more.
    levelsAtTwo.clear();
    ASSERT_TRUE(run.run(L"{ runProgram(2); } { { runProgram(2); } }", InterpreterW::programEndTag));
    EXPECT_EQ(run.code(), 0u);
    EXPECT_EQ(levelsAtTwo, (std::vector<int>{2, 3}));
    InterpreterW::setProgramDispatcher(before);
}
