// Statements and control flow: if chains, loops, return, function values and eval.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

using Case = ProgramCase;

}  // namespace

TEST(Statements, ConditionsAndElseChains)
{
    const Case cases[] = {
        {L"$r = 0; if 0.9 { $r = 1; }", L"r", L"integer:0"},
        {L"$r = 0; if ('12abc') $r = 1;", L"r", L"integer:1"},
        {L"$r = 0; if 0 $r = 1; else $r = 2;", L"r", L"integer:2"},
        {L"$r = 0; if 1 { $r = 1; } else { $r = 2; }", L"r", L"integer:1"},
        {L"$x = 1; if ($x == 0) { $r = 'a'; } elseif ($x == 1) { $r = 'b'; } else { $r = 'c'; }", L"r", L"string:b"},
        {L"$x = 5; if ($x == 0) { $r = 'a'; } elseif ($x == 1) { $r = 'b'; } else { $r = 'c'; }", L"r", L"string:c"},
        // With the first condition true no later condition is evaluated and no block runs.
        {L"if (1) { $r = 'a'; } elseif (setInt('y', 1)) { $r = 'b'; } else { $r = 'c'; }", L"y", L"missing"},
        {L"if (0) { $r = 'a'; } else if (1) { $r = 'b'; } else { $r = 'c'; }", L"r", L"string:b"},
        {L"$r = 0; if 0 { $r = 1; } $r = $r + 10;", L"r", L"integer:10"},
    };
    for (const Case &c : cases)
        expectProgramCase(c);
}

TEST(Statements, Loops)
{
    const Case cases[] = {
        {L"$i = 0; while ($i < 5) { $i++; }", L"i", L"integer:5"},
        {L"$i = 0; while ($i < 5) $i++;", L"i", L"integer:5"},
        {L"$i = 0; do { $i++; } while ($i < 3);", L"i", L"integer:3"},
        {L"$i = 10; do { $i++; } while (0);", L"i", L"integer:11"},
        {L"$i = 0; do { $i++; } $x = 1;", L"i", L"integer:1", 98081701},
        {L"$s = 0; for ($i = 0; $i < 4; $i++) { $s += $i; }", L"s", L"integer:6"},
        {L"$i = 0; $s = ''; for (; $i < 3; $i++) $s = $s + $i;", L"s", L"string:012"},
        {L"$s = 0; for ($i = 0; $i < 3;) { $s++; $i++; }", L"s", L"integer:3"},
        {L"for ($i = 0; ; $i++) { }", L"i", L"integer:0", 98081401},
        {L"$i = 0; while (1) { $i++; if ($i == 3) { return 7; } } $after = 1;", L"after", L"missing"},
        {L"$i = 0; while (1) { $i++; if ($i == 3) { return 7; } } $after = 1;", L"i", L"integer:3"},
        {L"for ($i = 0; $i < 10; $i++) { if ($i == 2) return; } $after = 1;", L"i", L"integer:2"},
    };
    for (const Case &c : cases)
        expectProgramCase(c);
}

TEST(Statements, FunctionValuesCopyTheirBody)
{
    RuleRun run;
    ASSERT_TRUE(run.run(L"$fv = function () { $y = $y + 1; $z = 'ran'; };"));
    EXPECT_EQ(run.variable(L"fv"), L"function");
    // The program that made the value is gone when it is called.
    ASSERT_TRUE(run.run(L"$y = 1; $fv(); $r = $fv();"));
    EXPECT_EQ(run.code(), 0u) << run.error();
    EXPECT_EQ(run.variable(L"y"), L"integer:3");
    EXPECT_EQ(run.variable(L"r"), L"undefined");
    ASSERT_TRUE(run.run(L"$o['go'] = function () { $w = 'member'; }; $o.go();"));
    EXPECT_EQ(run.variable(L"w"), L"string:member");
    ASSERT_TRUE(run.run(L"$g = function (); $g();"));
    EXPECT_EQ(run.code(), 0u) << run.error();
    ASSERT_TRUE(run.run(L"$h = function x () { };"));
    EXPECT_EQ(run.code(), 98012902u) << run.error();
}

TEST(Statements, EvalRunsInTheSameInterpreter)
{
    const Case cases[] = {
        {L"$r = eval('$x = 2; $x + 1');", L"r", L"integer:3"},
        {L"$r = eval('$x = 2; $x + 1');", L"x", L"integer:2"},
        {L"$r = eval('return 4; 5');", L"r", L"integer:4"},
        {L"$r = eval('return 4; 5'); $after = 1;", L"after", L"integer:1"},
        {L"$r = eval('(');", L"r", L"undefined", 2014052101},
        {L"$r = eval('$nosuch + 1');", L"r", L"undefined", 2014052102},
    };
    for (const Case &c : cases)
        expectProgramCase(c);
    RuleRun run;
    ASSERT_TRUE(run.run(L"eval('$nosuch + 1');"));
    EXPECT_NE(run.error().find(L"eval() execute error: 2012051705: undefined variable '$nosuch'"), std::wstring::npos)
        << run.error();
}

namespace {

// The programs runProgram reached, with the nesting each saw. 7 fails with an error of its own,
// 9 throws; every program answers ten times its number.
std::vector<std::pair<int32_t, int>> programsRun;

int64_t recordPrograms(InterpreterW &interpreter, int32_t number, int32_t)
{
    programsRun.emplace_back(number, interpreter.getNesting());
    if (number == 7)
        interpreter.getStatus().setError(7007, L"program seven failed");
    if (number == 9)
        throw Exception(L"program nine failed");
    // A program that raises an event: a user function on the functions view while a run of that
    // view's lone calls is under way.
    if (number == 11) {
        VarStore nested;
        interpreter.callUserFunction(nested, L"nested", -1, 3);
    }
    return number * 10;
}

std::wstring numbersRun()
{
    std::wstring out;
    for (const auto &[number, level] : programsRun)
        out += std::to_wstring(number) + L" ";
    return out;
}

}  // namespace

// Lone calls that follow one another run straight from the statement loops; written in
// parentheses each takes the evaluator. Both must run the same programs, stop at the same one
// and leave the same variables and error.
TEST(Statements, RunsOfLoneCallsEndAsTheEvaluatorsPathDoes)
{
    struct Case {
        const wchar_t *lone;
        const wchar_t *general;
        const wchar_t *numbers;
        uint32_t code;
    } cases[] = {
        {L"runProgram(1, 2); runProgram(3); $r = 1; runProgram(4);",
         L"(runProgram(1, 2)); (runProgram(3)); $r = 1; (runProgram(4));", L"1 2 3 4 ", 0},
        {L"runProgram(1); runProgram(7); runProgram(3); $r = 1;",
         L"(runProgram(1)); (runProgram(7)); (runProgram(3)); $r = 1;", L"1 7 ", 7007},
        {L"runProgram(1); runProgram(9, 3); $r = 1;", L"(runProgram(1)); (runProgram(9, 3)); $r = 1;", L"1 9 ",
         MessageId::internalFaultError},
        {L"$r = 0; { runProgram(1); runProgram(2); $r = $r + 1; runProgram(3); }; runProgram(4);",
         L"$r = 0; { (runProgram(1)); (runProgram(2)); $r = $r + 1; (runProgram(3)); }; (runProgram(4));", L"1 2 3 4 ",
         0},
        {L"if 1 { runProgram(1); runProgram(7); runProgram(3); } $r = 1;",
         L"if 1 { (runProgram(1)); (runProgram(7)); (runProgram(3)); } $r = 1;", L"1 7 ", 7007},
        // A '(' after a block would call it, hence the ';'; the last call has none.
        {L"$r = 0; runProgram(1); { }; runProgram(2)", L"$r = 0; (runProgram(1)); { }; (runProgram(2))", L"1 2 ", 0},
    };
    const InterpreterW::ProgramDispatcher before = InterpreterW::setProgramDispatcher(&recordPrograms);
    for (const Case &c : cases) {
        const std::string which(c.lone, c.lone + std::wcslen(c.lone));
        std::wstring shown[2];
        const wchar_t *forms[2] = {c.lone, c.general};
        for (int form = 0; form < 2; form++) {
            RuleRun run;
            programsRun.clear();
            ASSERT_TRUE(run.run(forms[form], InterpreterW::programEndTag)) << which;
            EXPECT_EQ(run.code(), c.code) << which << " form " << form;
            EXPECT_EQ(numbersRun(), c.numbers) << which << " form " << form;
            EXPECT_EQ(run.interpreter.getNesting(), 0) << which;
            shown[form] = run.variable(L"r") + L"|" + run.error().substr(0, run.error().find(L" (source: "));
        }
        EXPECT_EQ(shown[0], shown[1]) << which;
    }
    // One level for each lone call, one more inside a block or a user function's body; the body
    // leaves the last call's answer in the result.
    RuleRun run(L"function events() { runProgram(5); runProgram(6); }");
    programsRun.clear();
    ASSERT_TRUE(run.run(L"runProgram(1); runProgram(2); { runProgram(3); runProgram(4); }"));
    VarStore result;
    run.interpreter.callUserFunction(result, L"events", -1, 0);
    InterpreterW::setProgramDispatcher(before);
    EXPECT_EQ(run.code(), 0u) << run.error();
    EXPECT_EQ(programsRun, (std::vector<std::pair<int32_t, int>>{{1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 3}}));
    EXPECT_EQ(RuleRun::shown(result), L"integer:60");
}

// A packed program carries the prepared marks that its runs of lone calls and its user
// functions' plain bodies run by; a copy has none, so it runs by its tokens. Both must reach
// the same programs at the same nesting, and leave the same error, variables and result.
TEST(Statements, PreparedProgramsRunAsTheirTokensDo)
{
    std::wstring longRun;
    for (int i = 0; i < 130; i++)
        longRun += i == 128 ? L"runProgram(7); " : L"runProgram(1); ";
    const std::wstring longProgram = longRun + L"$r = 1;";
    const std::wstring longBody = L"function ev() { " + longRun + L"}";
    struct Case {
        const wchar_t *program;
        const wchar_t *functions;  // ev() is called after the program when they define it
    } cases[] = {
        {L"runProgram(1, 2); runProgram(3); $r = 1; runProgram(4);", nullptr},
        {L"runProgram(1); runProgram(7); runProgram(3); $r = 1;", nullptr},
        {L"runProgram(1); runProgram(9, 3); $r = 1;", nullptr},
        {L"$r = 0; { runProgram(1); runProgram(2); $r = $r + 1; runProgram(3); }; runProgram(4);", nullptr},
        {L"if 1 { runProgram(1); runProgram(7); runProgram(3); } $r = 1;", nullptr},
        {L"$r = 0; runProgram(1); { }; runProgram(2)", nullptr},
        {longProgram.c_str(), nullptr},
        {L"$r = 0;", L"function ev() { runProgram(5); runProgram(6); }"},
        // A body's block that an operator continues is no plain body.
        {L"$r = 0;", L"function ev() { runProgram(5); } + 1; function ev() { runProgram(6); } * 3;"},
        {L"$r = 0;",
         L"function ev() { runProgram(5); $r = 2; runProgram(7); runProgram(8); } function ev() { runProgram(4); }"},
        {L"$r = 0;", L"function ev() { runProgram(5); } function other() { } function ev() { runProgram(6); }"},
        {L"$r = 0;", L"function ev() { runProgram(1); return 5; runProgram(2); }"},
        {L"$r = 0;", L"function ev() { runProgram(1); inner(); runProgram(3); } function inner() { runProgram(2); }"},
        {L"$r = 0;", L"function ev() runProgram(3); function ev() { runProgram(9); runProgram(4); }"},
        {L"$r = 0;", L"function ev() { runProgram(2); }; function ev() { }"},
        {L"$r = 0;", longBody.c_str()},
        // The branches of if and else: the marks' blocks, and blocks that something continues.
        {L"if 1 { runProgram(1); $r = 2; } else { runProgram(2); } runProgram(3);", nullptr},
        {L"if 0 { runProgram(1); } else { runProgram(2); $r = 3; }; runProgram(3);", nullptr},
        {L"if 0 { runProgram(1); } elseif 1 { runProgram(2); } else { runProgram(3); } runProgram(4);", nullptr},
        {L"if 1 { if 0 { runProgram(1); } else { runProgram(2); { runProgram(3); } } runProgram(4); } $r = 1;",
         nullptr},
        {L"if 1 { runProgram(1); runProgram(9, 3); runProgram(2); } runProgram(3);", nullptr},
        {L"if 0 { runProgram(1); } else { runProgram(7); runProgram(2); } runProgram(3);", nullptr},
        {L"$r = 0; if 1 { runProgram(1); } + 2; runProgram(2);", nullptr},
        {L"$r = 0; if 1 { } else { runProgram(1); } runProgram(2);", nullptr},
        {L"$r = 0;", L"function ev() { if 1 { runProgram(1); return 4; runProgram(2); } runProgram(3); }"},
        {L"$r = 0;", L"function ev() { if 0 { runProgram(1); } else { runProgram(5); inner(); } runProgram(3); } "
                     L"function inner() { if 1 { runProgram(2); } }"},
        {L"runProgram(8);", L"function ev { runProgram(1); } function ev() { if 1 { runProgram(2); } }"},
        // An if as a statement: its condition failing, branches that are no blocks, a value
        // joined after it.
        {L"if runProgram(7) { runProgram(1); } runProgram(2);", nullptr},
        {L"if 0 runProgram(1); else runProgram(2); if 1 runProgram(3); runProgram(4);", nullptr},
        {L"$r = 0; if 0 { runProgram(1); } else runProgram(2) + 1; runProgram(3);", nullptr},
        // Conditions that are one built-in call, or '!' before one: with a fused comparison, a
        // comparison with a variable, a call in an argument, an assignment in an argument, an
        // operator after the call, a member call on its value, a throw, an error, a refusing gate.
        {L"if strlen('abc') == 3 { runProgram(1); } if strlen('ab') > 5 { runProgram(2); } runProgram(3);", nullptr},
        {L"$x = 20; if runProgram(2) == $x { runProgram(1); } else { runProgram(4); } $r = $x;", nullptr},
        {L"if strlen(toLower('ABCD')) == 4 { runProgram(1); } elseif runProgram(2) { runProgram(3); }", nullptr},
        {L"if 0 { runProgram(1); } elseif strlen($s = 'abcde') != 5 { runProgram(2); } else { runProgram(3); } "
         L"$r = $s;",
         nullptr},
        {L"if runProgram(1) + runProgram(2) == 30 { runProgram(3); } $r = 1;", nullptr},
        {L"if toLower('AB').hasValue('ab') { runProgram(1); } else { runProgram(2); }", nullptr},
        {L"if !strlen('') { runProgram(1); } if !runProgram(2) { runProgram(3); } else { runProgram(4); }", nullptr},
        {L"if !runProgram(1) == 10 { runProgram(2); } if !strlen('ab') + 1 { runProgram(3); } $r = 1;", nullptr},
        {L"if runProgram(9) { runProgram(1); } runProgram(2);", nullptr},
        {L"if !runProgram(9, 3) { runProgram(1); } runProgram(2);", nullptr},
        {L"if runProgram(1) { if !runProgram(7) { runProgram(2); } } runProgram(3);", nullptr},
        {L"runProgram(5); if checkTagLocation(1) { runProgram(1); } runProgram(2);", nullptr},
        {L"runProgram(5); if !checkTagLocation(1) { runProgram(1); } runProgram(2);", nullptr},
        {L"$r = 0;",
         L"function ev() { if runProgram(3) == 30 { runProgram(1); return strlen('xyz'); } runProgram(2); }"},
        {L"$r = 0;", L"function ev() { if !inner() { runProgram(1); } } function inner() { runProgram(2); }"},
        // Programs and bodies of lone calls alone: to the end, to an error, to a throw, and with an
        // event raised by a program halfway, which moves and puts back the functions view.
        {L"runProgram(1); runProgram(2, 3);", nullptr},
        {L"runProgram(2); runProgram(7); runProgram(3);", nullptr},
        // A run that another row's lone call breaks and that runProgram calls take up again.
        {L"runProgram(1); checkTagLocation(1); runProgram(2); runProgram(3);", nullptr},
        {L"$r = 0;", L"function ev() { runProgram(1); checkTagLocation(1); runProgram(2); runProgram(3); }"},
        {L"runProgram(4); runProgram(9); runProgram(5);", nullptr},
        {L"$r = 0;", L"function ev() { runProgram(1); runProgram(7); runProgram(3); }"},
        {L"$r = 0;", L"function ev() { runProgram(2); runProgram(9, 3); runProgram(4); }"},
        {L"runProgram(11); runProgram(3);",
         L"function ev() { runProgram(1); runProgram(11); runProgram(3); } function nested() { runProgram(2, 5); }"},
        {L"$r = 0;", L"function ev() { runProgram(1); runProgram(11); runProgram(3); } function nested() { "
                     L"runProgram(7); }"},
        {L"$r = 0;", L"function ev() { runProgram(11); $r = 4; runProgram(12); } function nested() { runProgram(6); } "
                     L"function ev() { runProgram(13); }"},
        // Events raised from a run's second call again and again: the nesting limit is reached at
        // the same depth and call.
        {L"runProgram(1); runProgram(11);", L"function ev() { } function nested() { runProgram(2); runProgram(11); }"},
    };
    const InterpreterW::ProgramDispatcher before = InterpreterW::setProgramDispatcher(&recordPrograms);
    for (const Case &c : cases) {
        const std::wstring source = std::wstring(c.program) + L" | " + (c.functions ? c.functions : L"");
        const std::string which(source.begin(),
                                source.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(source.size(), 160)));
        std::wstring shown[2];
        std::vector<std::pair<int32_t, int>> reached[2];
        for (int prepared = 0; prepared < 2; prepared++) {
            RuleRun run(c.functions != nullptr ? c.functions : L"function zzNone() {}");
            ZrProgramStore program(nullptr, 1);
            program.tokenize(StrStoreEx(StrStore(c.program)), 0);
            ASSERT_FALSE(program.hasError()) << which;
            ZrProgramStore programCopy(nullptr, 1);
            ZrProgramStore functionsCopy(nullptr, 1);
            ZrProgramStore *runs = &program;
            if (prepared == 0) {
                programCopy.copyFrom(program);
                functionsCopy.copyFrom(*run.functions);
                run.interpreter.setFunctionsProgram(&functionsCopy);
                runs = &programCopy;
            }
            ASSERT_EQ(runs->getPreparedMarks() != nullptr, prepared == 1) << which;
            ASSERT_EQ(run.interpreter.getFunctionsProgram()->getPreparedMarks() != nullptr, prepared == 1) << which;
            programsRun.clear();
            run.interpreter.executeProgram(runs, InterpreterW::programEndTag);
            VarStore result;
            if (c.functions != nullptr)
                run.interpreter.callUserFunction(result, L"ev", -1, 0);
            EXPECT_EQ(run.interpreter.getNesting(), 0) << which;
            reached[prepared] = programsRun;
            shown[prepared] = run.variable(L"r") + L"|" + RuleRun::shown(result) + L"|" + std::to_wstring(run.code()) +
                              L"|" + run.error();
        }
        EXPECT_EQ(reached[1], reached[0]) << which;
        EXPECT_EQ(shown[1], shown[0]) << which;
        EXPECT_FALSE(reached[0].empty()) << which;
    }
    InterpreterW::setProgramDispatcher(before);
}
