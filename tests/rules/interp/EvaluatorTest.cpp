// The evaluator: right grouping without precedence, unary operators, fused comparisons, fast
// reads and assignments, blocks, and the nesting bound.
#include <gtest/gtest.h>

#include <string>

#include "core/MessageIds.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

// Each case runs a short rule program in a RuleRun and compares the status code, and mostly $r as
// "type:text", with what the grammar should give. Table cases get a fresh interpreter each, so no
// variable or error carries over; the test of block and statement values shares one and depends on
// its order. Text that does not tokenise fails the ASSERT, while errors of the running program
// show in the code. The last two tests build their inputs: very deep nesting, and the same program
// in packed and copied form.
std::wstring repeat(const wchar_t *text, int times)
{
    std::wstring out;
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

// A code of 0 means the run must end without an error. Both code and $r are checked, since a
// failing operator can still leave a value: 7 / 0 reports its error and $r stays 7.
struct Expectation {
    const wchar_t *program;   // run as one program; the result is left in $r
    const wchar_t *expected;  // $r as "type:text", or the error code in the status
    uint32_t code = 0;
};

void check(const Expectation &c)
{
    RuleRun run;
    // A failed ASSERT leaves only this helper, so the caller's loop goes on with its next case.
    ASSERT_TRUE(run.run(c.program)) << c.program;
    EXPECT_EQ(run.code(), c.code) << c.program << " " << run.error();
    // A null expectation checks the code alone.
    if (c.expected != nullptr) {
        EXPECT_EQ(run.variable(L"r"), c.expected) << c.program;
    }
}

}  // namespace

TEST(Evaluator, OperatorsGroupToTheRightWithoutPrecedence)
{
    // The right operand takes in all that follows: 1 - 2 - 3 is 1 - (2 - 3) = 2, and 2 * 3 + 4 is
    // 2 * (3 + 4) = 14. Unary operators do too, so -2 + 3 is -(2 + 3) = -5, though inside
    // parentheses the same text gives 1. With $a and $b both 0, $a == 1 && $b == 1 reads as $a ==
    // (1 && ($b == 1)), which is 0 == 0, hence 1. A shift by 65 acts as a shift by 1.
    const Expectation cases[] = {
        {L"$r = 1 - 2 - 3;", L"integer:2"},         {L"$r = (1 - 2) - 3;", L"integer:-4"},
        {L"$r = 2 * 3 + 4;", L"integer:14"},        {L"$r = 2 + 3 * 4;", L"integer:14"},
        {L"$r = !0 && 0;", L"integer:1"},           {L"$r = -2 + 3;", L"integer:-5"},
        {L"$r = (-2 + 3);", L"integer:1"},          {L"$a = 0; $b = 0; $r = $a == 1 && $b == 1;", L"integer:1"},
        {L"$r = 'x' + 1.5;", L"string:x1.50"},      {L"$r = 1.5 + 'x';", L"string:1.500000x"},
        {L"$r = 5 + 'px';", L"string:5px"},         {L"$r = 'ABC' == 'abc';", L"integer:1"},
        {L"$r = 'ABC' === 'abc';", L"integer:0"},   {L"$r = 7 / 2;", L"integer:3"},
        {L"$r = 1 << 65;", L"integer:2"},           {L"$r = 7 / 0;", L"integer:7", 2012051803},
        {L"$r = 7 % 0;", L"integer:7", 2018062101},
    };
    for (const Expectation &c : cases)
        check(c);
}

TEST(Evaluator, FusedComparisonsReadTheLiteralFromTheOperator)
{
    // Against an integer literal 5.5 counts as 5, so > 5 is 0 and >= 5 is 1, and 1.5 != 1 is 0.
    // The forms == and != ignore letter case and convert '3' to 3; === and !== compare type and
    // exact text.
    const Expectation cases[] = {
        {L"$v = 5.5; $r = ($v > 5);", L"integer:0"},           {L"$v = 5.5; $r = ($v >= 5);", L"integer:1"},
        {L"$s = 'Auto'; $r = ($s == 'auto');", L"integer:1"},  {L"$s = 'Auto'; $r = ($s === 'auto');", L"integer:0"},
        {L"$s = 'Auto'; $r = ($s !== 'auto');", L"integer:1"}, {L"$n = 3; $r = ($n === 3);", L"integer:1"},
        {L"$n = '3'; $r = ($n === 3);", L"integer:0"},         {L"$n = '3'; $r = ($n == 3);", L"integer:1"},
        {L"$n = 1.5; $r = ($n != 1);", L"integer:0"},          {L"$n = -2; $r = ($n == -2);", L"integer:1"},
    };
    for (const Expectation &c : cases)
        check(c);
}

TEST(Evaluator, PrimariesAndTheirErrors)
{
    struct Case {
        const wchar_t *program;
        uint32_t code;
        const wchar_t *inText;
    };
    // An undefined variable has one text but two codes: 2013101801 when it stands alone in
    // parentheses, 2012051705 as an operand of +. A name without parentheses is a bad token, with
    // them an undefined function.
    const Case cases[] = {
        {L"$r = 1 +", 2011062800, L"no more program tokens"},
        {L"foo;", 2012051801, L"bad token 'foo' where expression or function expected"},
        {L"$r = ,;", 2012051801, L"bad token ','"},
        {L"foo();", 99121301, L"call to undefined function 'foo()'"},
        {L"$r = ($nosuch);", 2013101801, L"undefined variable '$nosuch'"},
        {L"$y = $nosuch + 1;", 2012051705, L"undefined variable '$nosuch'"},
        {L"$r = 'a'; $r();", 2014052801, L"function call for non-function"},
        {L"isArray($x);", 99121301, L"call to undefined function 'isArray()'"},
        {L"isArray;", 2012051801, L"bad token 'isArray'"},
        {L"]", 2012051801, L"bad token ']'"},
        {L"{ ] }", 2012051801, L"bad token ']'"},
    };
    for (const Case &c : cases) {
        RuleRun run;
        ASSERT_TRUE(run.run(c.program)) << c.program;
        EXPECT_EQ(run.code(), c.code) << c.program << " " << run.error();
        // Several cases share a code, so the text must also name the offending token, function or
        // variable.
        EXPECT_NE(run.error().find(c.inText), std::wstring::npos) << run.error();
    }
}

TEST(Evaluator, ValuesOfBlocksStatementsAndBothSidesOfLogicalOperators)
{
    RuleRun run;
    EXPECT_TRUE(run.value(L";").isUndefined());
    EXPECT_TRUE(run.value(L"{ 1; }").isUndefined());
    // $r gets 5 first, so "undefined" afterwards proves that the block's missing value was
    // assigned and did not leave the old one.
    ASSERT_TRUE(run.run(L"$r = 5; $r = { 1; };"));
    EXPECT_EQ(run.variable(L"r"), L"undefined");
    // No short circuit: the right side runs although the left is 0.
    ASSERT_TRUE(run.run(L"$r = 0 && setInt('y', 5);"));
    // Only the right operand sets $y; it would be "missing" if the 0 on the left had ended the
    // evaluation.
    EXPECT_EQ(run.variable(L"y"), L"integer:5");
    EXPECT_EQ(run.variable(L"r"), L"integer:0");
    // An assignment is an expression with the assigned value.
    EXPECT_EQ(RuleRun::shown(run.value(L"$q = 4")), L"integer:4");
    EXPECT_EQ(RuleRun::shown(run.value(L"'s'.toUpper()")), L"string:S");
    // The member call belongs to the literal before + is applied: 3 + 1 = 4.
    EXPECT_EQ(RuleRun::shown(run.value(L"'abc'.stringLength() + 1")), L"integer:4");
}

TEST(Evaluator, DeepNestingEndsWithAnErrorNotACrash)
{
    std::wstring parentheses = L"$r = " + std::wstring(100000, L'(') + L"1" + std::wstring(100000, L')') + L";";
    // A plain sum nests as deeply as parentheses do, because grouping to the right makes it 1 + (1
    // + (1 + ...)), one level for each operator.
    std::wstring sum = L"$r = 1";
    for (int i = 0; i < 100000; i++)
        sum += L" + 1";
    sum += L";";
    const std::wstring programs[] = {
        parentheses,
        sum,
        L"$r = " + repeat(L"- ", 100000) + L"1;",
        L"$r = " + std::wstring(100000, L'!') + L"1;",
    };
    for (const std::wstring &program : programs) {
        RuleRun run;
        // Tokenising must succeed at this depth; the bound belongs to the evaluation.
        ASSERT_TRUE(run.run(program.c_str()));
        EXPECT_EQ(run.code(), MessageId::interpreterNestingError) << run.error().substr(0, 200);
    }
    // 200 levels must still work, so the bound cannot be lowered beneath that unnoticed.
    RuleRun shallow;
    ASSERT_TRUE(shallow.run((L"$r = " + std::wstring(200, L'(') + L"1" + std::wstring(200, L')') + L";").c_str()));
    EXPECT_EQ(shallow.variable(L"r"), L"integer:1");

    // Calls count towards the same bound as expressions, so recursion without an end stops with
    // the same code.
    RuleRun recursive(L"function g() { $n++; g(); }");
    ASSERT_TRUE(recursive.run(L"g();"));
    EXPECT_EQ(recursive.code(), MessageId::interpreterNestingError);
    RuleRun evals;
    ASSERT_TRUE(evals.run(L"$s = 'eval($s)'; eval($s);"));
    // The text evaluates itself through $s. Each eval() reports a failure inside it under its own
    // code, so the test looks for the inner message within the error text.
    EXPECT_NE(evals.error().find(L"nested too deeply"), std::wstring::npos) << evals.error().substr(0, 300);
    // $fv is looked up when the body runs, so the function value can call itself.
    RuleRun values;
    ASSERT_TRUE(values.run(L"$fv = function () { $fv(); }; $fv();"));
    EXPECT_EQ(values.code(), MessageId::interpreterNestingError);
}

// Token texts read the same from a packed program's block as from separate tokens: literals
// (joined, empty, escaped, long, beyond Latin-1 and the BMP), names of variables, members and
// user functions, and the error excerpt of a token after them. Each runs packed and as a copy.
TEST(Evaluator, TokenTextsReadTheSameFromThePackedBlock)
{
    const std::wstring longText(5000, L'\u0416');
    const std::wstring longLiteral = L"$r = '" + longText + L"\U0001F600';";
    const std::wstring longExpected = L"string:" + longText + L"\U0001F600";
    // The long name is written twice; $r is 5 only if both places read as the same variable, 4 +
    // 1.
    const std::wstring longName =
        L"$" + std::wstring(300, L'v') + L"_9 = 4; $r = $" + std::wstring(300, L'v') + L"_9 + 1;";
    // The long cases point into the strings above, which must outlive the loop.
    const struct {
        const wchar_t *program;
        const wchar_t *expected;
        uint32_t code = 0;
    } cases[] = {
        {L"$r = 'h\u00e9llo w\u00f6rld';", L"string:h\u00e9llo w\u00f6rld"},
        {L"$r = '\u65e5\u672c\u8a9e' + '\u03a9' + 'x';", L"string:\u65e5\u672c\u8a9e\u03a9x"},
        {L"$r = '' + 'x';", L"string:x"},
        {L"$r = '';", L"string:"},
        {L"$r = \"d\u00e9j\u00e0\";", L"string:d\u00e9j\u00e0"},
        {L"$r = '\u03a9' === '\u03a9';", L"integer:1"},
        {L"$r = '\u03a9' === '\u03c9';", L"integer:0"},
        {L"$r = ('\u00e9t\u00e9' == '\u00e9t\u00e9');", L"integer:1"},
        {L"$r = '\u0416\u0416\u0416'.stringLength();", L"integer:3"},
        {L"$r = 'ab'.toUpper() + tk15Echo();", L"string:ABecho\u2013\u00e9"},
        {L"$r = 2.5 + 1;", L"float:3.500000"},
        {longLiteral.c_str(), longExpected.c_str()},
        {longName.c_str(), L"integer:5"},
        {L"$r = '\u03a9\u03a9'; setInt('y' 5);", L"string:\u03a9\u03a9", 98081402},
    };
    for (const auto &c : cases) {
        for (const bool packed : {true, false}) {
            RuleRun run(L"function tk15Echo() { return 'echo\u2013\u00e9'; }");
            auto program = std::make_unique<ZrProgramStore>(nullptr, 1);
            program->tokenize(StrStoreEx(StrStore(c.program)), 0);
            ASSERT_FALSE(program->hasError()) << packed;
            // Both forms are asserted, as the comparison would prove nothing if tokenising gave an
            // unpacked program or the copy were packed.
            ASSERT_TRUE(program->isPacked());
            if (!packed) {
                auto copy = std::make_unique<ZrProgramStore>(nullptr, 1);
                copy->copyFrom(*program);
                ASSERT_FALSE(copy->isPacked());
                // The move destroys the packed original, so the copy has to run from its own
                // texts.
                program = std::move(copy);
            }
            run.interpreter.executeProgram(program.get(), InterpreterW::programStartOfValidation);
            EXPECT_EQ(run.code(), c.code) << packed << " " << run.error().substr(0, 200);
            EXPECT_EQ(run.variable(L"r"), c.expected) << packed;
            // The expected text belongs to the one failing case; another case with a code would
            // need its own. Its $r is still checked, because the assignment ran before the faulty
            // call.
            if (c.code != 0) {
                EXPECT_EQ(run.error(),
                          L"98081402: misplaced or missing comma where token '5' found for setInt() (source: "
                          L"...$r = '\u03a9\u03a9'; setInt('y'  [[[ 5 ]]] );...)");
            }
        }
    }
}
