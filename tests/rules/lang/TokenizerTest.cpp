// Tokenising: classification, bracket partners, literals, folding of negative arguments,
// compaction, marking, else chains and the user-function table.
#include <gtest/gtest.h>

#include <string>

#include "core/MessageIds.h"
#include "rules/lang/ZrProgramStore.h"
#include "tests/rules/lang/TokenText.h"

namespace {

// Link targets are positions in the finished list, after dropped tokens are gone: in "( @ @ x @ )"
// the left parenthesis targets 2, not 5. Brackets pair by kind, without regard to nesting, so in
// "( { ) }" the parenthesis at 0 targets 2 and the brace at 1 targets 3. Integers too large for 64
// bits stop at 9223372036854775807. Folding "-2" into the argument of foo(1, -2) also removes a
// token, so that parenthesis targets 5 instead of 6.
TEST(Tokenizer, ClassifiesLinksAndFoldsTokens)
{
    struct Case {
        const char *source;
        // The expected list in the notation of programText. A target or a value that a token
        // should not have shows up here as extra text, so a row also fails on what should be
        // absent.
        const char *tokens;
    } cases[] = {
        {"", ""},
        {"  // only a comment\n /* and another */ ", ""},
        {"@ a @@ b @", "a|1 b|1"},
        {"( { ) }", "(|34>2 {|33>3 )|47 }|46"},
        {"( @ @ x @ )", "(|34>2 x|1 )|47"},
        {"$TRUE; TRUE; #t; $f; True;", "TRUE|32=1 ;|49 TRUE|32=1 ;|49 t|32=1 ;|49 f|32=0 ;|49 True|1 ;|49"},
        {"f(1)", "f|32^=0 (|34>3 1|32=1 )|47"},
        {"0xff 0x 0XFF 007 0 00.25 0.5", "0xff|32=255 0x|32=0 0XFF|32=255 007|32=7 0|32=0 00.25|24~0.25 0.5|24~0.5"},
        {"0.5e3 0. 0.1.2 0e5 1.5e3 1.2.3 2e 12",
         "0.5e3|1 0.|1 0.1.2|1 0e5|1 1.5e3|24~1500 1.2.3|24~1.2 2e|24~2 12|32=12"},
        {"99999999999999999999 0x1FFFFFFFFFFFFFFFF 0x7FFFFFFFFFFFFFFF",
         "99999999999999999999|32=9223372036854775807 0x1FFFFFFFFFFFFFFFF|32=9223372036854775807 "
         "0x7FFFFFFFFFFFFFFF|32=9223372036854775807"},
        // A leading point spells a float; with an exponent it is no literal, like 0.5e3.
        {".5 .25 .5e3", ".5|24~0.5 .25|24~0.25 .5e3|1"},
        {": _x", ":|1 _x|1"},
        {"a < b <= c <> d << e >= k == g != h !== i === j", "a|1 <|36#24 b|1 <=|37#24 c|1 <>|31#24 d|1 <<|15#24 e|1 "
                                                            ">=|27#24 k|1 ==|21#24 g|1 !=|31#24 h|1 !==|29#24 i|1 "
                                                            "===|28#20 j|1"},
        {"!a && b || c", "!|23#28 a|1 &&|38#28 b|1 |||39#28 c|1"},
        {"a = b &= c <<= d |= e >>= k ^= g /= h -= i %= j *= k += l", "a|1 =|2 b|1 &=|3 c|1 <<=|4#24 d|1 |=|5 e|1 "
                                                                      ">>=|6#24 k|1 ^=|7 g|1 /=|8 h|1 -=|9 i|1 "
                                                                      "%=|10 j|1 *=|11 k|1 +=|12 l|1"},
        {"a * b & c | d ^ e / k % g >> h", "a|1 *|13#20 b|1 &|14#20 c|1 ||16#20 d|1 ^|18#20 e|1 /|25#20 k|1 "
                                           "%|41#20 g|1 >>|17#24 h|1"},
        {"a++ b-- x => y", "a|1 ++|30 b|1 --|20 x|1 =>|22 y|1"},
        // Negative integer arguments are folded; other minus signs stay for the evaluator.
        {"foo(1, -2)", "foo|1^ (|34>5 1|32=1 ,|19 2|32=-2 )|47"},
        {"$x == -1; !-1; $a = -2;", "$|50 x|1 ==|21#24 1|32=-1 ;|49 !|23#28 1|32=-1 ;|49 $|52 a|1 =|2 -|40#20 "
                                    "2|32=2 ;|49"},
        {"return -1; $y === -1; [-1]; g(-1.5)", "return|138 -|40#20 1|32=1 ;|49 $|50 y|1 ===|28#20 -|40#20 1|32=1 "
                                                ";|49 [|35 -|40#20 1|32=1 ]|48 ;|49 g|1^ (|34>19 -|40#20 "
                                                "1.5|24~1.5 )|47"},
        {"$v.trim(); $w.length; x . y()", "$|50 v|1 .|43 trim|160^ (|34>5 )|47 ;|49 $|50 w|1 .|42 length|1 ;|49 x|1 "
                                          ".|43 y|1^ (|34>16 )|47"},
        // Variable markers: read before { , ) ;, assigned before =, left alone otherwise.
        {"$a; #b, ($c) $d{} $e = 1 $f2[0] $g.h $i + 1 $(x) $_y;",
         "$|51 a|1 ;|49 #|51 b|1 ,|19 (|34>9 $|51 c|1 )|47 $|51 d|1 {|33>13 }|46 $|52 e|1 =|2 1|32=1 $|50 f2|1 [|35 "
         "0|32=0 ]|48 $|50 g|1 .|42 h|1 $|50 i|1 +|44#20 1|32=1 $|50 (|34>34 x|1 )|47 $|51 _y|1 ;|49"},
        {"f('a', 'b'); if 'c' {} 'd';",
         "f|32^=0 (|34>5 'a'|45#40 ,|19 'b'|45#40 )|47 ;|49 if|99 'c'|45#40 {|33>10 }|46 'd'|45 ;|49"},
    };
    for (const Case &c : cases) {
        // A new store for each row keeps a failing row from leaving tokens or an error behind for
        // the next one.
        ZrProgramStore program(nullptr, 1);
        tokenizeUtf8(program, c.source);
        // Checked as text, so that a row which unexpectedly fails to tokenise prints its message
        // next to the token mismatch that follows.
        EXPECT_EQ(statusText(program.getStatus()), "") << c.source;
        EXPECT_EQ(programText(program), c.tokens) << c.source;
    }
}

// The target is the closing brace of the chain's last block. In the first row both elseif tokens
// and the else point at 14, the brace before x. A plain if and else, as in the second row, gets no
// target. "else if" continues the chain, and chains at different depths stay apart: in the fourth
// row the inner elseif targets 10 and the outer one 15. The last row shows that a chain needs no
// leading if.
TEST(Tokenizer, ElseChainsTargetTheirLastBlock)
{
    struct Case {
        const char *source;
        const char *tokens;
    } cases[] = {
        {"if a { } elseif b { } elseif c { } else { } x;",
         "if|99 a|1 {|33>3 }|46 elseif|76>14 b|1 {|33>7 }|46 elseif|76>14 c|1 {|33>11 }|46 else|75>14 {|33>14 "
         "}|46 x|1 ;|49"},
        {"if a { } else { }", "if|99 a|1 {|33>3 }|46 else|75 {|33>6 }|46"},
        {"if a { } elseif (b) { } else if c { } else { }",
         "if|99 a|1 {|33>3 }|46 elseif|76^>17 (|34>7 b|1 )|47 {|33>9 }|46 else|75>17 if|99 c|1 {|33>14 }|46 "
         "else|75>17 {|33>17 }|46"},
        {"{ if a { } elseif b { x; } } elseif c { }",
         "{|33>11 if|99 a|1 {|33>4 }|46 elseif|76>10 b|1 {|33>10 x|1 ;|49 }|46 }|46 elseif|76>15 c|1 {|33>15 }|46"},
        {"x elseif elseif y { }", "x|1 elseif|76>5 elseif|76>5 y|1 {|33>5 }|46"},
    };
    for (const Case &c : cases) {
        ZrProgramStore program(nullptr, 1);
        tokenizeUtf8(program, c.source);
        EXPECT_EQ(statusText(program.getStatus()), "") << c.source;
        EXPECT_EQ(programText(program), c.tokens) << c.source;
    }
}

// The offset counts characters from the start of the source to the token between the [[[ ]]]
// marks. For unclosed braces it is the first open one that is named: "a { b { (" gives 2, and its
// open brace is reported ahead of its open parenthesis. For an unfinished chain it is likewise the
// first elseif, as "x elseif y; elseif z" gives 2. Comments already closed do not count, so the
// last row gives 11.
TEST(Tokenizer, ReportsItsErrorsWithTheOffendingToken)
{
    struct Case {
        const char *source;
        const char *error;
        int64_t offset;
    } cases[] = {
        {"a ) b",
         "2011070300: mismatched parenthesis; found right parenthesis with no matching left parenthesis(s) "
         "(source: ...a  [[[ ) ]]]  b...)",
         2},
        {"x; } y",
         "2011062900: mismatched curly braces; found right brace(s) with no matching left brace(s) "
         "(source: ...x;  [[[ } ]]]  y...)",
         3},
        {"{ ( }",
         "2011070301: mismatched parenthesis; found left parenthesis with no matching right parenthesis "
         "(source: ...{  [[[ ( ]]]  }...)",
         2},
        {"a { b { (",
         "2011062901: mismatched curly braces; found left brace(s) with no matching right brace(s) "
         "(source: ...a  [[[ { ]]]  b { (...)",
         2},
        {"if a { } elseif",
         "2016092101: missing token or statement block after 'else' or 'elseif' "
         "(source: ...if a { }  [[[ elseif ]]] ...)",
         9},
        {"x elseif y; elseif z",
         "2016092101: missing token or statement block after 'else' or 'elseif' "
         "(source: ...x  [[[ elseif ]]]  y; elseif z...)",
         2},
        {"a ? b", "98012905: cannot determine token type in source \"a  [[[ ? ]]]  b\"", 2},
        {"x = 'abc", "98012904: missing closing quotation mark for a string (source: ...x =  [[[ ' ]]] abc...)", 4},
        {"x; /* a */ /* b",
         "98081601: cannot find the end of a comment; looking for '*/' "
         "(source: ...x; /* a */  [[[ /* ]]]  b...)",
         11},
    };
    for (const Case &c : cases) {
        ZrProgramStore program(nullptr, 1);
        tokenizeUtf8(program, c.source);
        // The whole message is compared, including its excerpt, so a change in the spacing around
        // the marks fails here too.
        EXPECT_EQ(statusText(program.getStatus()), c.error) << c.source;
        EXPECT_EQ(program.getTokenizeErrorOffset(), c.offset) << c.source;
    }
    // Without an error the offset is -1, which cannot be mistaken for a token at the very start of
    // a source, where the offset is 0.
    ZrProgramStore clean(nullptr, 1);
    tokenizeUtf8(clean, "x;");
    EXPECT_EQ(clean.getTokenizeErrorOffset(), -1);
}

// An entry needs the bare word function followed by a name: the quoted 'function' is a string
// literal and the last word has no name, so three entries remain.
TEST(Tokenizer, BuildsTheUserFunctionTableOnRequest)
{
    ZrProgramStore program(nullptr, 1);
    tokenizeUtf8(program, "function a() {} 'function' b; function b() {} function a2 ( ) { } function", 1);
    ASSERT_EQ(program.getFunctionCount(), 3u);
    EXPECT_EQ(program.findFunction(L"a", 0), 0);
    // The start is the index of the parenthesis after the name. For a that is token 2; for b the
    // tokens before it, with the literal, its b and the semicolon, bring it to 11.
    EXPECT_EQ(program.getFunctionStart(0), 2);
    EXPECT_EQ(program.findFunction(L"b", 0), 1);
    EXPECT_EQ(program.getFunctionStart(1), 11);
    EXPECT_STREQ(program.getToken(11)->getString(), L"(");
    EXPECT_EQ(program.findFunction(L"a2", 0), 2);
    // Names are matched with case, so A does not find a.
    EXPECT_EQ(program.findFunction(L"A", 0), -1);

    // Without the flag there is no table, and a new program drops the old one's.
    tokenizeUtf8(program, "function a() {}", 0);
    EXPECT_EQ(program.getFunctionCount(), 0u);
    EXPECT_EQ(program.findFunction(L"a", 0), -1);
}

TEST(Tokenizer, KeepsACopyOfItsSourceAndTokenOffsets)
{
    ZrProgramStore program(nullptr, 1);
    // The text holds a backslash and a t, not a tab. The stored source must keep both characters,
    // while the literal's token holds the decoded tab.
    StrStoreEx text{StrStore(L"/* c */ x = \"a\\tb\";")};
    program.tokenize(text, 0);
    EXPECT_STREQ(program.getSource().getString(), L"/* c */ x = \"a\\tb\";");
    // Tokenising moves the position of the caller's text to its end, so a caller that wants to
    // read the text again has to reset it.
    EXPECT_EQ(text.getPos(), static_cast<int64_t>(text.length()));
    EXPECT_EQ(program.getToken(0)->getSourceOffset(), 8u);  // the token, not the comment before it
    // The offset of a literal is that of its opening quotation mark: x is at 8, = at 10 and the
    // mark at 12.
    EXPECT_EQ(program.getToken(2)->getSourceOffset(), 12u);
    EXPECT_STREQ(program.getToken(2)->getString(), L"a\tb");
}

// Hostile programs end with their errors or their tokens: nothing is recursive, and no pass
// walks the same tokens again for each bracket or else.
TEST(Tokenizer, HugeProgramsEndWithTheirErrors)
{
    // The source is a std::string because these rows are built at run time; an error of 0 means
    // that the row must tokenise without one.
    struct Case {
        std::string source;
        uint32_t error;
    } cases[] = {
        {std::string(1000000, '('), MessageId::unclosedParenthesisError},
        {std::string(1000000, '{'), MessageId::unclosedBraceError},
        {std::string(1000000, ')'), MessageId::strayRightParenthesisError},
        {"x " + std::string(500000, '@'), 0},
    };
    for (const Case &c : cases) {
        ZrProgramStore program(nullptr, 1);
        tokenizeUtf8(program, c.source);
        EXPECT_EQ(program.getStatus()->getCode(), c.error);
    }
    // A chain of 200000 elseif words with no block between them. Following the chain from each
    // word to its end would take about 20 billion steps, so the test would become very slow if
    // linking did that.
    std::string elseifs;
    for (int i = 0; i < 200000; i++)
        elseifs += "elseif ";
    // With no block at the end, no elseif has anything to target, so the whole chain fails.
    ZrProgramStore failing(nullptr, 1);
    tokenizeUtf8(failing, "x " + elseifs);
    EXPECT_EQ(failing.getStatus()->getCode(), uint32_t{MessageId::unfinishedElseChainError});
    ZrProgramStore linked(nullptr, 1);
    tokenizeUtf8(linked, "x " + elseifs + "{ }");
    EXPECT_EQ(linked.getStatus()->getCode(), 0u);
    // x is token 0, the elseif words are 1 to 200000, and the braces are 200001 and 200002. The
    // last elseif must therefore target 200002.
    EXPECT_EQ(linked.getToken(200000)->getIntValue(), 200002);
    // Here the links of the chain do have blocks, and only the elseif added at the end lacks one.
    std::string chain = "if a { }";
    for (int i = 0; i < 100000; i++)
        chain += " elseif b { }";
    chain += " elseif";
    ZrProgramStore unfinished(nullptr, 1);
    tokenizeUtf8(unfinished, chain);
    EXPECT_EQ(unfinished.getStatus()->getCode(), uint32_t{MessageId::unfinishedElseChainError});

    // A megabyte literal: read once, and its excerpts stay short.
    std::string big = "x = '" + std::string(1 << 20, 'q') + "'; )";
    ZrProgramStore literal(nullptr, 1);
    tokenizeUtf8(literal, big);
    EXPECT_EQ(literal.getStatus()->getCode(), uint32_t{MessageId::strayRightParenthesisError});
    // The stray parenthesis comes after the literal, and the tokens read before the error can
    // still be looked at.
    EXPECT_EQ(literal.getToken(2)->length(), 1u << 20);
    StrStore excerpt;
    literal.getSourceExcerpt(excerpt, literal.getToken(2), true);
    EXPECT_LT(excerpt.length(), 300u);
    // The excerpt is cut inside the literal, yet it still shows the token that follows, so the
    // reader can see where the literal ends.
    EXPECT_NE(excerpt.find(L"qqq... ]]] ;"), -1);
}

// A second tokenize drops the error, the tokens and the source of the first, and puts the reading
// position back to 0. An empty text is no error: it leaves no tokens and an empty source.
TEST(Tokenizer, TokenisingAgainReplacesTheProgram)
{
    ZrProgramStore program(nullptr, 1);
    tokenizeUtf8(program, "a )");
    EXPECT_TRUE(program.hasError());
    tokenizeUtf8(program, "b;");
    EXPECT_FALSE(program.hasError());
    EXPECT_EQ(programText(program), "b|1 ;|49");
    EXPECT_EQ(program.getPosition(), 0u);
    StrStoreEx empty;
    program.tokenize(empty, 0);
    EXPECT_EQ(program.getCount(), 0u);
    EXPECT_TRUE(program.getSource().isEmpty());
}

}  // namespace
