// The token shapes the built-in handlers read: literal arguments taken into the call token,
// dropped parentheses, fused comparisons and joined string literals.
#include <gtest/gtest.h>

#include "core/MessageIds.h"
#include "rules/lang/ZrProgramStore.h"
#include "tests/rules/lang/TokenText.h"

namespace {

// A literal moves into the call token only if it is the sole argument: hasValue('x') becomes one
// token, while hasValue('a', 'b') keeps its arguments. An integer list is taken from the front up
// to the first argument that is not a literal, so setFlag(1, $x, 3) stores {1} and leaves $x, 3 in
// place. A comparison takes its literal only before ')' or '{', which is why $n >= 3 && $m stays
// as it was, and even there > 'x' and < 1.5 are left alone.
TEST(ArgumentPreparation, PreparesCallsAndOperators)
{
    struct Case {
        const char *source;
        // Each token is written as text|kind. Square brackets hold a literal taken into the token,
        // braces an integer list, and >n the position of the matching bracket. Positions count the
        // tokens that remain: in ($a != 5) the 5 has moved into !=, so the ')' is token 4.
        const char *tokens;
    } cases[] = {
        // One string argument, else the '(' is dropped.
        {"hasValue('x')", "hasValue|96^#12['x'|45]"},
        {"hasValue($v)", "hasValue|96^#200 $|51 v|1 )|47"},
        {"hasValue('a', 'b')", "hasValue|96^#200 'a'|45#40 ,|19 'b'|45#40 )|47"},
        {"$x.hasValue('a')", "$|50 x|1 .|43 hasValue|96^#12['a'|45]"},
        {"isDescendentOf('div') hasAttStartTag('id')",
         "isDescendentOf|10090^#12['div'|45] hasAttStartTag|10058^#12['id'|45]"},
        // One integer argument, a folded negative one included.
        {"getValueInt(-3)", "getValueInt|92^#82[3|32=-3]"},
        {"random(TRUE)", "random|126^#82[TRUE|32=1]"},
        {"getValueString(1 + 2)", "getValueString|93^#200 1|32=1 +|44#20 2|32=2 )|47"},
        // Integer parameter lists.
        {"setFlag(1, 2, 3)", "setFlag|140^#2{1,2,3}"},
        {"setFlag(1, $x, 3)", "setFlag|140^{1} (|34>6 $|51 x|1 ,|19 3|32=3 )|47"},
        {"setFlag($x, 1)", "setFlag|140^ (|34>6 $|51 x|1 ,|19 1|32=1 )|47"},
        {"runProgram(26) setValueInt(-1, 0x10)", "runProgram|10166^#2{26} setValueInt|10171^#2{-1,16}"},
        {"setFlag()", "setFlag|140^ (|34>2 )|47"},
        // Opening parenthesis dropped; the call is marked (#200) because its ')' is still there.
        {"isSet($a) toInt('5') Message(1, 'x')",
         "isSet|110^#200 $|51 a|1 )|47 toInt|155^#200 '5'|45#40 )|47 Message|10018^#200 "
         "1|32=1 ,|19 'x'|45#40 )|47"},
        {"strlen('x')", "strlen|149^ (|34>3 'x'|45#40 )|47"},
        // Marker of the first argument dropped.
        {"$a.setToVar($x, 'v')", "$|50 a|1 .|43 setToVar|143^ (|34>8 x|1 ,|19 'v'|45#40 )|47"},
        // Argument fusion of getAttValueEx.
        {"getAttValueEx('class', 1)", "getAttValueEx|10045^ 'class'|45=1#100"},
        {"getAttValueEx($n, 1)", "getAttValueEx|10044^#200 $|51 n|1 ,|19 1|32=1 )|47"},
        {"getAttValueEx('a', -1)", "getAttValueEx|10044^#200 'a'|45#40 ,|19 1|32=-1 )|47"},
        {"getAttValueEx('a', 1) + 'b'", "getAttValueEx|10045^ 'a'|45=1#100 +|44#20 'b'|45"},
        // Comparisons with one literal operand directly before ')' or '{'.
        {"($a != 5)", "(|34>4 $|50 a|1 !=|31#a4[5|32=5] )|47"},
        {"($a > 'x')", "(|34>5 $|50 a|1 >|26#24 'x'|45#40 )|47"},
        {"if $a === 'x' { }", "if|99 $|50 a|1 ===|28#30['x'|45] {|33>5 }|46"},
        {"if ($n >= 3) { }", "if|99^ (|34>5 $|50 n|1 >=|27#a4[3|32=3] )|47 {|33>7 }|46"},
        {"$n >= 3 && $m;", "$|50 n|1 >=|27#24 3|32=3 &&|38#28 $|51 m|1 ;|49"},
        {"$a == 'x';", "$|50 a|1 ==|21#24 'x'|45 ;|49"},
        {"($a <> -1)", "(|34>4 $|50 a|1 <>|31#a4[1|32=-1] )|47"},
        {"($a < 1.5)", "(|34>5 $|50 a|1 <|36#24 1.5|24~1.5 )|47"},
        // String literals joined by '+'.
        {"'a' + 'b'", "'ab'|45"},
        {"x = 'a' + 'b' + 'c';", "x|1 =|2 'abc'|45 ;|49"},
        {"'a' + $b + 'c'", "'a'|45 +|44#20 $|50 b|1 +|44#20 'c'|45"},
        {"1 + 2", "1|32=1 +|44#20 2|32=2"},
        // elseif is marked for the linking of its chain.
        {"x elseif", "x|1 elseif|76=-1"},
    };
    for (const Case &c : cases) {
        ZrProgramStore program(nullptr, 1);
        tokenizeUtf8(program, c.source);
        // The lone elseif has no if to link to, so its status is left unchecked and only its token
        // is compared, still holding -1. The std::string makes this a comparison of text and not
        // of pointers.
        if (std::string(c.source) != "x elseif") {
            EXPECT_EQ(statusText(program.getStatus()), "") << c.source;
        }
        EXPECT_EQ(programText(program), c.tokens) << c.source;
    }
}

TEST(ArgumentPreparation, SkippingTheRestOfAnArgumentListCountsRemovedParentheses)
{
    ZrProgramStore program(nullptr, 1);
    // Counting bracket tokens alone would stop too early. hasValue($v) has lost its '(' but kept
    // its ')', so its marked call token has to count as the opening one; g(1) still has both, and
    // getValueInt(2) has neither.
    tokenizeUtf8(program, "f('a', toUpper(toLower('b')), g(1), hasValue($v), getValueInt(2)) ; x");
    ASSERT_EQ(statusText(program.getStatus()), "");
    program.setPosition(2);  // after f(
    const ProgramTokenClass *close = program.skipArgumentList();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isRightParenthesis());
    // The position now lies just behind the closing parenthesis of f, so a caller can go on with
    // the next token at once.
    EXPECT_TRUE(program.isNextKind(tkSemicolon));
    // A list that never closes ends with an error, not past the last token.
    ZrProgramStore open(nullptr, 1);
    tokenizeUtf8(open, "f('a' ; x");
    open.setPosition(2);
    EXPECT_EQ(open.skipArgumentList(), nullptr);
    EXPECT_EQ(open.getStatus()->getCode(), uint32_t{MessageId::unendedBlockError});
}

TEST(ArgumentPreparation, HelpersRefuseAMissingToken)
{
    ZrProgramStore program(nullptr, 1);
    // Puts a null entry at position 0, the position that each helper below is given.
    program.addToken(nullptr);
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*call)(ZrProgramStore &);
        const wchar_t *text;
    } cases[] = {
        {[](ZrProgramStore &p) { p.tokenize_GetSingleStringArg(0); },
         L"ZrProgramStore::tokenize_GetSingleStringArg(): functoken is nullptr"},
        {[](ZrProgramStore &p) { p.tokenize_GetSingleIntArg(0); },
         L"ZrProgramStore::tokenize_GetSingleIntArg(): functoken is nullptr"},
        {[](ZrProgramStore &p) { p.tokenize_GetIntParamList(0); },
         L"ZrProgramStore::tokenize_GetIntParamList(): functoken is nullptr"},
        {[](ZrProgramStore &p) { p.tokenize_GetSingleIntOrStringArg2(0, true); },
         L"ZrProgramStore::tokenize_GetSingleIntOrStringArg2: functoken is nullptr"},
    };
    for (const Case &c : cases) {
        try {
            c.call(program);
            // Reached only when the helper returned without throwing.
            ADD_FAILURE() << "no exception";
        } catch (const Exception &e) {
            // The whole text is compared, so the last case has to match without the "()" that the
            // other three carry after the name.
            EXPECT_STREQ(e.getText(), c.text);
        }
    }
}

}  // namespace
