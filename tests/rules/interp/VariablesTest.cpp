// Variables: paths, index and key steps, compound assignments, member calls and the variable
// built-ins.
#include <gtest/gtest.h>

#include <string>

#include "core/StringArrayStore.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

using Case = ProgramCase;

}  // namespace

// A variable shown as "undefined" exists without a value, while "missing" means that it was not
// created. So $a[1.5] = 1 fails after creating $a, and $x += setInt('y', 1) fails before its right
// side could create $y.
TEST(Variables, PathsStepsAndAssignments)
{
    // The compound chain runs 2, 6, 5, 20, 6, 14. An increment takes an undefined variable as 0,
    // and $n++ yields the new value. Writing $a[2] first fills the places 0 and 1 with empty
    // elements. $a.key and $a['key'] reach the same element, hence 1 + 1 = 2 in a single entry. A
    // division by zero leaves the old value standing, and reading $nosuch[0] reports an error yet
    // leaves $nosuch behind as an empty array.
    const Case cases[] = {
        {L"$r = $n++;", L"r", L"integer:1"},
        {L"$n++; $n++; $n--;", L"n", L"integer:1"},
        {L"$a[] = 5; $a[] = 6;", L"a", L"array:array(5, 6)"},
        {L"$a.key = 1; $a['key'] = $a['key'] + 1;", L"a", L"array:array(2)"},
        {L"$a[2] = 'x';", L"a", L"array:array(, , \"x\")"},
        {L"$a['k']['j'] = 1; $r = $a.k.j;", L"r", L"integer:1"},
        {L"$a[1.5] = 1;", L"a", L"undefined", 2012052800},
        {L"$a[-1] = 1;", L"a", L"undefined", 2012052900},
        {L"$x += setInt('y', 1);", L"y", L"missing", 2012070400},
        {L"$x = 2; $x *= 3; $x -= 1; $x <<= 2; $x %= 7; $x |= 8;", L"x", L"integer:14"},
        {L"$s = 'a'; $s += 'b';", L"s", L"string:ab"},
        {L"$x = 1; $x /= 0;", L"x", L"integer:1", 2012051803},
        {L"$(('na') + 'me') = 3;", L"name", L"integer:3"},
        {L"$('') = 3;", L"r", L"missing", 2012051702},
        {L"$v = 'x'; $($v) = 'dyn';", L"x", L"string:dyn"},
        {L"$r = 2; $r = $r;", L"r", L"integer:2"},
        {L"$r = $nosuch[0];", L"nosuch", L"array:array()", 2012051705},
    };
    for (const Case &c : cases)
        expectProgramCase(c);
    RuleRun run;
    ASSERT_TRUE(run.run(L"$x += 1;"));
    EXPECT_NE(run.error().find(L"undefined variable '$x'"), std::wstring::npos) << run.error();
    // The message gives the full path that was read, '$nosuch.d', and not the target on the left,
    // which has no value either.
    ASSERT_TRUE(run.run(L"$a.b.c = $nosuch.d;"));
    EXPECT_NE(run.error().find(L"undefined variable '$nosuch.d'"), std::wstring::npos) << run.error();
}

TEST(Variables, VariableBuiltins)
{
    // unset takes the value but keeps the variable, so isDefined still gives 1 and isSet gives 0;
    // unDefine removes the variable itself. isSet needs a value in every argument, isSetAny in one
    // of them, and asking about $c[0] does not create $c, unlike a plain read of an element. In a
    // sum unDefine counts as 0: with $b = 2, $b + unDefine('b') is 2, because $b was read before
    // it was removed.
    const Case cases[] = {
        {L"$a = 1; $r = isSet($a, $b);", L"r", L"integer:0"},
        {L"$a = 1; $b = 2; $r = isSet($a, $b);", L"r", L"integer:1"},
        {L"$a = 1; $r = isSetAny($b, $a);", L"r", L"integer:1"},
        {L"$r = isSetAny($b, $c[0]);", L"r", L"integer:0"},
        {L"$r = isSetAny($b, $c[0]);", L"c", L"missing"},
        {L"$r = isSet(5);", L"r", L"integer:0", 2012053002},
        {L"$r = isSetAny(5);", L"r", L"integer:0", 2016090906},
        {L"$a = 1; unset($a); $r = isDefined('a');", L"r", L"integer:1"},
        {L"$a = 1; unset($a); $r = isSet($a);", L"r", L"integer:0"},
        {L"$a = 1; unDefine('a'); $r = isDefined('a');", L"r", L"integer:0"},
        {L"$a = 1; $b = 2; unDefine('a', 'b');", L"b", L"missing"},
        // A right side that removes the variable it is assigned to, or another one.
        {L"$a = 1; $a = unDefine('a') + 5;", L"a", L"undefined"},
        {L"$a = 1; $a = 2 + unDefine('a');", L"a", L"integer:2"},
        {L"$a = 1; $b = 2; $a = $b + unDefine('b');", L"a", L"integer:2"},
        {L"$a = 1; $b = 2; $a = $b + unDefine('b'); $r = isDefined('b');", L"r", L"integer:0"},
        {L"$r = setInt('n' + 'm', 4);", L"nm", L"integer:4"},
        {L"$r = setInt('n', 4);", L"r", L"integer:4"},
        {L"unset(1);", L"r", L"missing", 2012053002},
        {L"$a[0] = 1; unset($a[0]);", L"a", L"array:array()"},
    };
    for (const Case &c : cases)
        expectProgramCase(c);
}

TEST(Variables, MemberCalls)
{
    // Converting members change the variable itself and also pass the value on, so
    // $s.trim().toUpper() turns ' a b ' into 'A B' with or without an assignment. trim keeps the
    // inner space, while collapseSpaces also shortens inner runs. isEmpty2 counts a no-break space
    // as blank. The last case packs two answers into one number: isString gives 1 and isInt gives
    // 0, so 1 + 0 * 10 = 1.
    const Case cases[] = {
        {L"$a[] = 1; $a[] = 2; $r = $a.arrayLength();", L"r", L"integer:2"},
        {L"$a = 'x'; $r = $a.arrayLength();", L"r", L"integer:0"},
        {L"$s = 'abc'; $r = $s.stringLength();", L"r", L"integer:3"},
        {L"$a[] = 1; $r = $a.lastIndex();", L"r", L"integer:0"},
        {L"$s = ' a '; $r = $s.isEmpty2();", L"r", L"integer:0"},
        {L"$s = ' \u00a0 '; $r = $s.isEmpty2();", L"r", L"integer:1"},
        {L"$s = '000'; $r = $s.isZero();", L"r", L"integer:1"},
        {L"$s = 0; $r = $s.isEmpty();", L"r", L"integer:1"},
        {L"$s = 1; $r = $s.isNotSet();", L"r", L"integer:0"},
        {L"$s = 1; $r = $s.isSet();", L"r", L"integer:1"},
        {L"$s = '7px'; $s.toInt();", L"s", L"integer:7"},
        {L"$s = ' a b '; $r = $s.trim().toUpper();", L"r", L"string:A B"},
        {L"$s = ' a b '; $s.trim().toUpper();", L"s", L"string:A B"},
        {L"$s = '  a   b  '; $s.collapseSpaces();", L"s", L"string:a b"},
        {L"$s = 5; $s.resetArray();", L"s", L"array:array()"},
        {L"$s = 5; $s.resetString();", L"s", L"string:"},
        {L"$s = 5; $s.reset();", L"s", L"undefined"},
        {L"$s = 'x'; $s.resetInt();", L"s", L"integer:0"},
        {L"$src = 'copied'; $copy.setToVar($src);", L"copy", L"string:copied"},
        {L"$s = 1; $s.nosuch();", L"s", L"integer:1", 2012101000},
        {L"$s = 'text'; $r = $s.isString() + $s.isInt() * 10;", L"r", L"integer:1"},
    };
    for (const Case &c : cases)
        expectProgramCase(c);
}

TEST(Variables, ValuesFreedWhileInUseAreNotWrittenAfterwards)
{
    // In the first three cases the right side or an index replaces the array in which the target
    // element lies. The write is then refused with 2026121403 and $a keeps the value that replaced
    // the array. setToVar($a) on its own element is allowed and takes the old array as it was, so
    // array(1) becomes array(array(1)) without nesting further.
    const Case cases[] = {
        {L"$a[0] = ($a = 1);", L"a", L"integer:1", 2026121403},
        {L"$a[0][0] = 1; $a[0][$a = 2] = 3;", L"a", L"integer:2", 2026121403},
        {L"$a[0] = 1; $a[0] += ($a = 5);", L"a", L"integer:5", 2026121403},
        {L"$a[0] = 1; $a[0].setToVar($a);", L"a", L"array:array(array(1))"},
        {L"$a = 1; $a = unDefine('a');", L"a", L"undefined"},
    };
    for (const Case &c : cases)
        expectProgramCase(c);
}

TEST(Variables, ArrayHelpersForOtherBuiltins)
{
    RuleRun run;
    InterpreterW &in = run.interpreter;
    // The answer is the index of the new element, or -1 when nothing was added. With 1 as the last
    // argument a null text and the number 0 are left out; with 0 a null text is added as "".
    EXPECT_EQ(in.addArrayValueWcs(L"list", L"a", 0), 0);
    EXPECT_EQ(in.addArrayValueWcs(L"list", nullptr, 1), -1);
    EXPECT_EQ(in.addArrayValueWcs(L"list", nullptr, 0), 1);
    VarStore number;
    number.setInt(int64_t(0));
    EXPECT_EQ(in.addArrayValue(L"list", number, 1), -1);
    number.setInt(int64_t(3));
    EXPECT_EQ(in.addArrayValue(L"list", number, 2), 2);
    EXPECT_EQ(run.variable(L"list"), L"array:array(\"a\", \"\", 3)");

    // The empty string ends the list. The index moves past each item handed out and stays at 2 on
    // the end mark.
    const wchar_t *const list[] = {L"x", L"y", L""};
    int64_t index = 0;
    EXPECT_STREQ(in.nextArrayItem(index, list, nullptr), L"x");
    EXPECT_STREQ(in.nextArrayItem(index, list, nullptr), L"y");
    EXPECT_EQ(in.nextArrayItem(index, list, nullptr), nullptr);
    EXPECT_EQ(index, 2);
    StringArrayStore strings;
    strings.addString(L"s");
    // The index belongs to the caller and has to go back to 0 before another source is walked.
    index = 0;
    EXPECT_STREQ(in.nextArrayItem(index, nullptr, &strings), L"s");
    EXPECT_EQ(in.nextArrayItem(index, nullptr, &strings), nullptr);
    // With neither source the answer is nullptr, just as at the end of a list; only the status
    // code tells the two apart.
    EXPECT_EQ(in.nextArrayItem(index, nullptr, nullptr), nullptr);
    EXPECT_EQ(in.getStatus().getCode(), 100122601u);
}

TEST(Variables, AnArrayTakesATextThatLiesInItselfOrInTheVariableItReplaces)
{
    // A text given by where it lies: in an element of the array it joins, or in the string
    // the new array replaces, which the change frees.
    struct Case {
        const wchar_t *program;
        const wchar_t *source;  // the variable whose text is given
        const wchar_t *expected;
    };
    const Case cases[] = {
        {L"$a[] = 'first'; $a[] = 'second';", L"a", L"array:array(\"first\", \"second\", \"first\")"},
        {L"$a = 'a text long enough to live on the heap';", L"a",
         L"array:array(\"a text long enough to live on the heap\")"},
        {L"$s = 'other'; $a = 'replaced';", L"s", L"array:array(\"other\")"},
    };
    for (const Case &c : cases) {
        RuleRun run;
        ASSERT_TRUE(run.run(c.program)) << c.program;
        SymbolValueEntry *source = run.interpreter.getVariables().find(c.source);
        // Stops the test here, since the next line dereferences the entry.
        ASSERT_NE(source, nullptr) << c.program;
        // This pointer leads into the store that the next call may change. Copying the text into a
        // string first would remove the very situation under test.
        const wchar_t *text = source->value.isArray() ? source->value.getElementText(0) : source->value.getText();
        EXPECT_GE(run.interpreter.addArrayValueWcs(L"a", text, 0), 0) << c.program;
        EXPECT_EQ(run.variable(L"a"), c.expected) << c.program;
    }
}
