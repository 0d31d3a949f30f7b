// The string built-ins, their call protocol and failure values.
#include "tests/rules/general/BuiltinCases.h"

#include "rules/interp/InterpreterW.h"

TEST(StringBuiltins, LengthSearchAndComparison)
{
    // A number is measured as its text, so 12 has length 2, and an array has length 0. A failed
    // search or a badly formed strlen call answers -1, and an empty search text counts as not
    // found, not as found at 0. A call of strcmp with one argument answers 0, the same as for
    // equal texts, so only the code tells them apart. Where the size of a difference is open, rows
    // test its sign.
    checkCases({
        {L"$r = strlen('abc');", L"integer:3"},
        {L"$r = strlen(12);", L"integer:2"},
        {L"$r = strlen(array(1, 2));", L"integer:0"},
        {L"$r = (strlen 'x');", L"integer:-1", 98012902},
        {L"$r = strlen('x' 'y');", L"integer:-1", 98012903},
        {L"$r = strpos('abcabc', 'c');", L"integer:2"},
        {L"$r = strpos('abc', 'C');", L"integer:-1"},
        {L"$r = strpos('abc', '');", L"integer:-1"},
        {L"$r = stripos('abc', 'C');", L"integer:2"},
        {L"$r = getStringStartIndex('abc', '');", L"integer:-1"},
        {L"$r = stripos('abc' 'b');", L"integer:-1", 98081402},
        {L"$r = (strcmp('a', 'b') < 0);", L"integer:1"},
        {L"$r = stricmp('ABC', 'abc');", L"integer:0"},
        {L"$r = strncmp('abcx', 'abcy', 3);", L"integer:0"},
        {L"$r = (strnicmp('ABCx', 'abcy', 4) < 0);", L"integer:1"},
        {L"$r = strcmp('a');", L"integer:0", 98081402},
    });
}

TEST(StringBuiltins, ValueEditsKeepTheValuesType)
{
    // A number passes through as an integer and is not turned into text. An array is edited
    // element by element and stays an array. Case changes reach beyond ASCII here, as é to É
    // shows.
    checkCases({
        {L"$r = trim('  a b \t');", L"string:a b"},
        {L"$r = ltrim('  a ');", L"string:a "},
        {L"$r = rtrim('  a \n');", L"string:  a"},
        {L"$r = toUpper(5);", L"integer:5"},
        {L"$r = toUpper('aé');", L"string:AÉ"},
        {L"$r = toLower('ABC');", L"string:abc"},
        {L"$a[] = ' x '; $a[] = ' y'; $r = trim($a);", L"array:array(\"x\", \"y\")"},
    });
}

// Characters outside ASCII come back untouched, including the capital É that toLower style folding
// would change. Unlike toUpper(5) in the test above, which stays an integer, a number comes back
// here as a string.
TEST(StringBuiltins, ToAsciiLowerFoldsOnlyAsciiCapitals)
{
    // A keyword compared with the folded value (case-sensitively) must not match through U+0130
    // or the Kelvin sign.
    checkCases({
        {L"$r = toAsciiLower('SUBMIT');", L"string:submit"},
        {L"$r = toAsciiLower('SUBM\u0130T') === 'submit';", L"integer:0"},
        {L"$r = toAsciiLower('SUBM\u0130T');", L"string:subm\u0130t"},
        {L"$r = toAsciiLower('\u212Aeep-\u00C9');", L"string:\u212Aeep-\u00C9"},
        {L"$r = toAsciiLower('Text/JavaScript') === 'text/javascript';", L"integer:1"},
        {L"$r = toAsciiLower('');", L"string:"},
        {L"$r = toAsciiLower(12);", L"string:12"},
    });
}

// Operators of the same rank group from the right: 4 - 1 - 1 is 4 - (1 - 1) = 4, so the part
// starts at e and gives "ef". Grouping from the left would give 2 and "cd". A comparison counts as
// 1 when true, so 2 > 1 starts at b, and a length of 9 is cut at the end of the text.
TEST(StringBuiltins, AnIntegerArgumentIsTheWholeExpressionThatBeginsWithALiteral)
{
    // A lone literal is read straight from its token; whatever follows it still belongs to it.
    checkCases({
        {L"$r = getMidString('abcdef', 1, 2);", L"string:bc"},
        {L"$r = getMidString('abcdef', 1 + 1, 2);", L"string:cd"},
        {L"$r = getMidString('abcdef', 1, 1 + 2);", L"string:bcd"},
        {L"$r = getMidString('abcdef', 4 - 1 - 1, 2);", L"string:ef"},
        {L"$r = getMidString('abcdef', 1 == 1, 2);", L"string:bc"},
        {L"$r = getMidString('abcdef', 2 > 1, 9);", L"string:bcdef"},
        {L"$n = 3; $r = getMidString('abcdef', 0, 2 + $n);", L"string:abcde"},
    });
}

TEST(StringBuiltins, SubstringsReplacementsAndEndings)
{
    // A negative start still uses up length: -2 with 3 covers positions -2 to 0 and leaves "a",
    // while -5 with 3 ends before the text. Length -1 means the rest. Replacement goes from left
    // to right and does not look at its own output, so 'aaa' gives "ba" and three letters replaced
    // by 'bb' give six. An empty search text changes nothing. In pluralize a count of 0 takes the
    // plural, form 1 adds y or ies, and the unknown form 5 returns the word as it was.
    checkCases({
        {L"$r = getMidString('abcdef', -2, 3);", L"string:a"},
        {L"$r = getMidString('abcdef', -5, 3);", L"string:"},
        {L"$r = getMidString('abc', 1, -1);", L"string:bc"},
        {L"$r = getMidString('abc', 5, 1);", L"string:"},
        {L"$r = getMidString('abc', 0, 99);", L"string:abc"},
        {L"$r = getStringBetween('a[b]c', '[', ']');", L"string:b"},
        {L"$r = getStringBetween('a[]c', '[', ']');", L"string:"},
        {L"$r = getStringBetween('a[bc', '[', ']');", L"string:"},
        {L"$r = getStringBetween('aXbYc', 'x', 'y', 1);", L"string:b"},
        {L"$r = replaceStringCase('aaa', 'aa', 'b');", L"string:ba"},
        {L"$r = replaceStringNoCase('aAa', 'A', 'bb');", L"string:bbbbbb"},
        {L"$r = replaceStringCase('aAa', 'A', 'x');", L"string:axa"},
        {L"$r = replaceStringCase('abc', '', 'x');", L"string:abc"},
        {L"$r = pluralize('class', 2);", L"string:classes"},
        {L"$r = pluralize('item', 1);", L"string:item"},
        {L"$r = pluralize('item', 0);", L"string:items"},
        {L"$r = pluralize('propert', 0, 1);", L"string:properties"},
        {L"$r = pluralize('propert', 1, 1);", L"string:property"},
        {L"$r = pluralize('x', 2, 5);", L"string:x"},
    });
}

TEST(StringBuiltins, ListBuiltinsStopAtTheFirstMatchWithoutEvaluatingTheRest)
{
    // The sum in the first row is 2 + 0: the match at position 2 keeps setInt from running, so the
    // variable stays undefined. An empty prefix fits any text. In the rows with +, 'Hex' + 'x' is
    // compared as "Hexx" and 'He' + 'lp' as "Help", which matches in second place before 'H' gets
    // its turn.
    checkCases({
        {L"$r = beginsWithNoCase('Hello', 'x', 'he', setInt('never', 1)) + isDefined('never');", L"integer:2"},
        {L"$r = beginsWithCase('Hello', 'he', 'H');", L"integer:2"},
        {L"$r = beginsWithCase('Hello', '');", L"integer:1"},
        {L"$r = endsWithCase('a', 'ab');", L"integer:0"},
        {L"$r = endsWithNoCase('index.HTML', '.htm', '.html');", L"integer:2"},
        {L"$r = endsWithNoCase('x', toLower('X'), toUpper('never'));", L"integer:1"},
        {L"$r = beginsWithCase('x', 'y' 'z');", L"integer:0", 98012903},
        // A literal that is only the start of its candidate is not compared alone.
        {L"$r = beginsWithCase('Help', 'Hex' + 'x', 'He' + 'lp', 'H');", L"integer:2"},
        {L"$r = endsWithNoCase('a.TXT', '.txt' + 'x', 'TXT');", L"integer:2"},
    });
    // A skipped candidate may hold calls whose '(' the tokenizer removed.
    RuleRun run;
    // The first candidate matches, so two nested calls are skipped. Skipping has to end at the
    // parenthesis that closes beginsWithCase; stopping at an inner one would break the condition,
    // and $r would not be set without an error.
    ASSERT_TRUE(
        run.run(L"if (beginsWithCase('abc', 'a', toUpper(toLower('b')), getMidString('x', 0, 1))) { $r = 1; }"));
    EXPECT_EQ(run.code(), 0u) << run.error();
    EXPECT_EQ(run.variable(L"r"), L"integer:1");
}

TEST(StringBuiltins, FontNameSpellingNotes)
{
    StrStore text(L"font-family: \"Ariel\", \"sans\", serif");
    // The call needs no interpreter and edits the text in place. Each note goes behind the closing
    // quote of its name, and the unquoted serif gets none.
    InterpreterW::checkFontNameSpelling(text);
    EXPECT_STREQ(text.getString(), L"font-family: \"Ariel\" (should this be \"Arial\"?), \"sans\" (should this be "
                                   L"\"sans-serif\"?), serif");
}
