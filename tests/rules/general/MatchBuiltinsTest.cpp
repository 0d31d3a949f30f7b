// Matching, regular expressions, hashes, escapes and JSON through the rule language.
#include "tests/rules/general/BuiltinCases.h"

TEST(MatchBuiltins, CandidateLists)
{
    // The answer is the position of the first matching candidate, counted from 1, or 0 for none.
    // matchCase compares as text, so the number 10 equals '10'. In the third row the match at
    // position 2 ends the evaluation: setInt does not run, isDefined adds 0 and the sum stays 2.
    // An evaluated candidate would make it 3.
    checkCases({
        {L"$r = matchCase(10, 'x', '10');", L"integer:2"},
        {L"$r = matchCase('A', 'a');", L"integer:0"},
        {L"$r = matchNoCase('ABC', 'x', 'abc', setInt('never', 1)) + isDefined('never');", L"integer:2"},
        {L"$r = matchNumber(3, 1, 2, 3);", L"integer:3"},
        {L"$r = matchNumber(3, 4);", L"integer:0"},
        {L"$r = matchNumber(3);", L"integer:0"},
        {L"$r = (matchCase 'a', 'a');", L"integer:0", 98012902},
    });
}

TEST(MatchBuiltins, RegularExpressions)
{
    // An argument of 1 ignores case, which lets '^a' find 'Ab' in second place. A pattern that
    // does not compile is no error for the program: matching answers 0 and replacing returns the
    // subject unchanged, as text even if it was a number.
    checkCases({
        {L"$r = matchRegEx('^a', 1, 'xa', 'Ab');", L"integer:2"},
        {L"$r = matchRegEx('^a', 0, 'xa', 'Ab');", L"integer:0"},
        {L"$r = matchRegEx('(', 0, '(');", L"integer:0"},
        {L"$r = matchRegEx('a', 0);", L"integer:0"},
        {L"$r = replaceRegEx('a1b22', '[0-9]+', '#');", L"string:a#b#"},
        {L"$r = replaceRegEx('a1b22', '[0-9]+', '<$&>');", L"string:a<1>b<22>"},
        {L"$r = replaceRegEx('aXb', 'x', '-', 1);", L"string:a-b"},
        {L"$r = replaceRegEx(12, '(', 'x');", L"string:12"},
    });
    // Catastrophic backtracking counts as no match, and a long subject is refused, not searched.
    RuleRun run;
    // The final b keeps the pattern from reaching the end of the text, so a plain backtracking
    // search would try every way of splitting the run of a's. The answer must be 0 with no error
    // code.
    std::wstring program = L"$s = '" + std::wstring(32768, L'a') + L"b'; $r = matchRegEx('(a+)+$', 0, $s);";
    ASSERT_TRUE(run.run(program.c_str()));
    EXPECT_EQ(run.code(), 0u) << run.error();
    EXPECT_EQ(run.variable(L"r"), L"integer:0");
}

TEST(MatchBuiltins, HashesAndEscapes)
{
    // For htmlspecialchars, flag 0 escapes both kinds of quotes, 2 leaves angle brackets alone,
    // 0x20 writes the single quote as &apos; and adding 4 leaves both quotes as they are. URL
    // escapes work on UTF-8 bytes, so é becomes two escapes and back. A percent sign without two
    // hex digits stays in the decoded text.
    checkCases({
        {L"$r = getHashString('');", L"string:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {L"$r = getHashString('é');", L"string:4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
        {L"$r = htmlspecialchars(0, '<&\"\\'');", L"string:&lt;&amp;&quot;&#39;"},
        {L"$r = htmlspecialchars(2, '<a>');", L"string:<a>"},
        {L"$r = htmlspecialchars(0x24, '\"\\'');", L"string:\"'"},
        {L"$r = htmlspecialchars(0x20, '\\'');", L"string:&apos;"},
        {L"$r = encodeUrl('a b/c');", L"string:a+b%2Fc"},
        {L"$r = encodeUrl('é~');", L"string:%C3%A9~"},
        {L"$r = decodeUrl('a+b%2Fc');", L"string:a b/c"},
        {L"$r = decodeUrl('100%');", L"string:100%"},
        {L"$r = decodeUrl('%C3%A9');", L"string:é"},
    });
}

TEST(MatchBuiltins, Json)
{
    // json_encode takes a variable: an undefined one encodes as null, while a literal is an error.
    // In the decoded object true counts as 1 and the array has 2 elements, which gives 3. Broken
    // input keeps what was read before the break.
    checkCases({
        {L"$a = array(1, 2.5, 'a/b'); $r = json_encode($a);", L"string:[1,2.5,\"a\\/b\"]"},
        {L"$r = json_encode($nosuch);", L"string:null"},
        {L"$r = json_encode('x');", L"undefined", 2014040400},
        {L"$r = (json_encode $a);", L"undefined", 98012902},
        {L"$r = json_decode('{\"k\": [1, true]}'); $r = $r.k[1] + $r.k.arrayLength();", L"integer:3"},
        {L"$r = json_decode('[1,');", L"array:array(1, )"},
    });
    RuleRun run;
    // Both texts open 100000 levels and close none, one through arrays and one through object
    // members. A decoder that called itself for each level without a limit could exhaust the
    // stack.
    for (const std::wstring &text : {std::wstring(100000, L'['), [] {
                                         std::wstring s;
                                         for (int i = 0; i < 100000; i++)
                                             s += L"{\"a\":";
                                         return s;
                                     }()}) {
        ASSERT_TRUE(run.run((L"$r = json_decode('" + text + L"');").c_str()));
        EXPECT_EQ(run.code(), 0u);
    }
    // A long string without nesting must still decode in full: 1 << 20 is 1048576 characters. It
    // runs in the interpreter that has just handled the deep inputs.
    const std::wstring big = L"$r = json_decode('\"" + std::wstring(1 << 20, L'x') + L"\"'); $r = $r.stringLength();";
    ASSERT_TRUE(run.run(big.c_str()));
    EXPECT_EQ(run.variable(L"r"), L"integer:1048576");
}
