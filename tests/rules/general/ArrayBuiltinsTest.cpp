// The array, set and list built-ins and the property-list splitter.
#include "tests/rules/general/BuiltinCases.h"

#include "core/ErrorStore.h"

// An unkeyed value takes the index after the key before it: in array('a', 5 => 'b', 'c') the 'c'
// lands at 6, so $r[6] + $r[5] joins to "cb". A key of 1.5 or -1 leaves the whole array empty and
// comes with an error number.
TEST(ArrayBuiltins, ArraysWithAndWithoutKeys)
{
    checkCases({
        {L"$r = array();", L"array:array()"},
        {L"$r = array(1, 2);", L"array:array(1, 2)"},
        {L"$r = array('a', 5 => 'b', 'c'); $r = $r[6] + $r[5];", L"string:cb"},
        {L"$r = array('k' => 1, 'j' => 'x'); $r = json_encode($r);", L"string:{\"k\":1,\"j\":\"x\"}"},
        {L"$r = array(1.5 => 'x');", L"array:array()", 2013011001},
        {L"$r = array(-1 => 'x');", L"array:array()", 2013011003},
        {L"$r = (array 1);", L"array:array()", 98012902},
    });
    // The rows above pin only the error's number, so this run checks its wording. run() must still
    // succeed: a bad index is reported without failing the program.
    RuleRun run;
    ASSERT_TRUE(run.run(L"$r = array(-1 => 'x');"));
    EXPECT_NE(run.error().find(L"could not create variable at index -1"), std::wstring::npos) << run.error();
}

TEST(ArrayBuiltins, AddingAndSearching)
{
    // addValue returns the new element's index, so the first row gives 0 + 10 * 7 = 70. Searches
    // ignore case unless a third argument of 1 is given. An undefined variable yields -1 silently,
    // while a string in place of the array yields -1 with an error number.
    checkCases({
        {L"$r = addValue('list', 7) + 10 * $list[0];", L"integer:70"},
        {L"$r = addValue('list', '', 1);", L"integer:-1"},
        {L"addValue('list', 'a'); $r = addValue('list', 'b');", L"integer:1"},
        {L"$r = addValue('list' 'x');", L"integer:-1", 98081402},
        {L"$a = array('a', 'b'); $r = array_search($a, 'B');", L"integer:1"},
        {L"$a = array('a', 'b'); $r = array_search($a, 'B', 1);", L"integer:-1"},
        {L"$r = array_search($nosuch, 'B');", L"integer:-1"},
        {L"$r = array_search('a', 'B');", L"integer:-1", 2013013101},
        {L"$a = array('x', 'Y'); $r = isValueInArray('a', 'y');", L"integer:1"},
        {L"$r = isValueInArray('nosuch', 'y');", L"integer:-1"},
    });
}

TEST(ArrayBuiltins, ValuesOfNamedVariablesAndMemberTests)
{
    // Called on an array, hasValue gives the one-based position of the first matching argument,
    // not of the element: ('x', 'A') gives 2 though 'A' is the first element. countStringsNoCase
    // counts matching elements instead. The setInt('never', 1) arguments prove that evaluation
    // stops at a match: 'never' stays undefined, so the sum is 1 + 0.
    checkCases({
        {L"$z = 0; $r = hasNoValue('z');", L"integer:1"},
        {L"$z = '0'; $r = hasNoValue('z');", L"integer:0"},
        {L"$z = '0'; $r = hasValue('z');", L"integer:1"},
        {L"$r = hasValue('nosuch', 'other');", L"integer:0"},
        {L"$y = 1; $r = hasValue('nosuch', 'y', setInt('never', 1)) + isDefined('never');", L"integer:1"},
        {L"$y = 1; $n = 'y'; $r = hasNoValue($n);", L"integer:0"},
        {L"$s = 'text'; $r = $s.hasValue('text');", L"integer:0"},
        {L"$a = array('A', 'b'); $r = $a.hasValue('x', 'A');", L"integer:2"},
        {L"$a = array('A', 'b'); $r = $a.hasValue('a');", L"integer:0"},
        {L"$a = array('A', 'b'); $r = $a.hasValueNoCase('a');", L"integer:1"},
        {L"$a = array('A', 'b'); $c = 'B'; $r = $a.hasValueNoCase('x', $c);", L"integer:2"},
        {L"$a = array('1'); $r = $a.hasValue(1);", L"integer:0"},
        {L"$a = array('A', 'a', 'b'); $r = $a.countStringsNoCase('a', 'b');", L"integer:3"},
        {L"$a = array('a'); $r = $a.countStringsNoCase('a', setInt('never', 1)) + isDefined('never');", L"integer:1"},
        {L"$a = array(); $r = $a.countStringsNoCase('a', 'b');", L"integer:0"},
        {L"$s = 'AB'; $r = $s.countStringsNoCase('ab');", L"integer:1"},
        {L"$set.resetStringSetCase(); $set.insert('b'); $set.insert('a'); $set.insert(''); $r = "
         L"$set.hasValue('a') + 10 * $set.hasValue('c');",
         L"integer:1"},
    });
}

TEST(ArrayBuiltins, Dissect)
{
    // The first argument picks the splitting rule. In rule 1 a name without '=' becomes null, but
    // 'c=' an empty string. Rule 4 trims only the ends of each piece, so ' a = 1 ' keeps the
    // blanks around '=' as "a " and " 1". Rule 7 without a separator, like the unknown rule 9,
    // gives an empty array.
    checkCases({
        {L"$d = dissect(1, 'a=1&&b&c='); $r = json_encode($d);", L"string:{\"a\":\"1\",\"b\":null,\"c\":\"\"}"},
        {L"$r = dissect(3, 'a,,b');", L"array:array(\"a\", \"\", \"b\")"},
        {L"$r = dissect(2, '  ');", L"array:array()"},
        {L"$r = dissect(2, ' a  b ');", L"array:array(\"a\", \"b\")"},
        {L"$d = dissect(4, ' a = 1 , b=2,'); $r = json_encode($d);", L"string:{\"a \":\" 1\",\"b\":\"2\"}"},
        {L"$d = dissect(5, 'x=1; =2; y'); $r = json_encode($d);", L"string:{\"x\":\"1\",\"=2\":null,\"y\":null}"},
        {L"$d = dissect(6, ' w=v '); $r = json_encode($d);", L"string:{\"w\":\"v\"}"},
        {L"$r = dissect(7, 'a|b||c', '|');", L"array:array(\"a\", \"b\", \"\", \"c\")"},
        {L"$r = dissect(7, 'a|b');", L"array:array()"},
        {L"$r = dissect(9, 'a');", L"array:array()"},
    });
    // Called directly so that the notes on the property list can be read from an ErrorStore.
    InterpreterW interpreter;
    VarStore result;
    result.setToEmptyArray();
    ErrorStore problems;
    interpreter.dissect(result, 4, 0, StrStore(L"a=1, a=2"), &problems, 1);
    // For a repeated name the later value wins, and the repetition is noted once.
    EXPECT_STREQ(result.findElementByKeyText(L"a", 1)->getText(), L"2");
    StrStore notes;
    problems.getText(notes);
    EXPECT_STREQ(notes.getString(), L"the \"a\" property was used more than once");
}
