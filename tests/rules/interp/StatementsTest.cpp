// Statements and control flow: if chains, loops, return, function values and eval.
#include <gtest/gtest.h>

#include <string>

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
