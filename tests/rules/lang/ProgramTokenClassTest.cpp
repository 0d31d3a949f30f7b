// Tokens: their fields, flags and readers, deep copies, and the table of kinds and spellings.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/TokenKinds.h"
#include "tests/rules/lang/TokenText.h"

namespace {

// The flag and kind tests below rely on this empty start, since they first expect their reader to
// answer false.
TEST(ProgramTokenClass, StartsAsAnEmptyWord)
{
    ProgramTokenClass token;
    EXPECT_TRUE(token.isEmpty());
    EXPECT_EQ(token.getSubToken(), nullptr);
    EXPECT_EQ(token.getSourceOffset(), 0u);
    EXPECT_EQ(token.getIntValue(), 0);
    EXPECT_FALSE(token.hasIntParams());
    EXPECT_EQ(token.getIntParamCount(), 0u);
    EXPECT_EQ(token.getFlags(), 0u);
    EXPECT_EQ(token.getLexFlags(), 0u);
    EXPECT_EQ(token.getKind(), tkWord);
    EXPECT_EQ(token.getClassChar(), 0);
    EXPECT_EQ(token.getFirstChar(), 0);
    EXPECT_FALSE(token.isIntLiteral());
    EXPECT_FALSE(token.isCall());
}

TEST(ProgramTokenClass, ReadersAnswerFromTheirFlag)
{
    using T = ProgramTokenClass;
    // Pairs a flag with the reader it must switch on. hasSingleArg is listed twice because either
    // single-argument flag is enough for it.
    struct Case {
        uint32_t flags;
        bool (T::*reader)() const;
    } cases[] = {
        {T::hasTargetFlag, &T::hasTarget},
        {T::preparsedArgsFlag, &T::hasPreparsedArgs},
        {T::comparisonFlag, &T::isComparison},
        {T::logicalFlag, &T::isLogical},
        {T::singleStringArgFlag, &T::hasSingleStringArg},
        {T::binaryFlag, &T::isBinaryOperator},
        {T::singleIntArgFlag, &T::hasSingleIntArg},
        {T::singleStringArgFlag, &T::hasSingleArg},
        {T::singleIntArgFlag, &T::hasSingleArg},
    };
    for (const Case &c : cases) {
        T token;
        EXPECT_FALSE((token.*c.reader)()) << c.flags;
        token.addFlags(c.flags);
        EXPECT_TRUE((token.*c.reader)()) << c.flags;
        // The mask may hold bits the token lacks, here 0x1000: one common bit is enough for
        // hasFlag().
        EXPECT_TRUE(token.hasFlag(c.flags | 0x1000));
    }
    T token;
    EXPECT_TRUE(token.hasNoAttachedInt());
    token.setAttachedInt();
    EXPECT_FALSE(token.hasNoAttachedInt());
    token.setComparison();
    token.setLogical();
    // Three setters leave four bits, 0x12C together, so at least one of them sets more than one
    // bit. Code that compares getFlags() as a whole has to allow for that.
    EXPECT_EQ(token.getFlags(), 0x100u | 0x4 | 0x8 | 0x20);
    // One call does two things: it raises the target flag and stores the number where
    // getIntValue() reads it.
    token.setTarget(7);
    EXPECT_TRUE(token.hasTarget());
    EXPECT_EQ(token.getIntValue(), 7);

    // Both tkVariableMarker and tkVariableRead answer to isVariableMarker(); the assigning kind,
    // checked after the loop, does not.
    struct KindCase {
        int32_t kind;
        bool (T::*reader)() const;
    } kinds[] = {
        {tkComma, &T::isComma},
        {tkLeftParenthesis, &T::isLeftParenthesis},
        {tkMinus, &T::isMinus},
        {tkDot, &T::isDot},
        {tkMemberDot, &T::isMemberDot},
        {tkRightParenthesis, &T::isRightParenthesis},
        {tkSemicolon, &T::isSemicolon},
        {tkVariableMarker, &T::isVariableMarker},
        {tkVariableRead, &T::isVariableMarker},
    };
    for (const KindCase &c : kinds) {
        T token;
        EXPECT_FALSE((token.*c.reader)()) << c.kind;
        token.setKind(c.kind);
        EXPECT_TRUE((token.*c.reader)()) << c.kind;
        EXPECT_TRUE(token.isKind(c.kind));
    }
    T marker;
    marker.setKind(tkVariableAssign);
    EXPECT_FALSE(marker.isVariableMarker());
}

// A string literal "{" is text, never a block: brackets are told by the classification
// character, which string literals do not have.
TEST(ProgramTokenClass, BracketsAreToldByTheClassificationCharacter)
{
    ZrProgramStore program(nullptr, 1);
    // Counted from 0, the two literals are tokens 0 and 1, the braces 2 and 7, and a, [, 1 and ]
    // are 3 to 6.
    tokenizeUtf8(program, "'{' ']' { a[1] }");
    EXPECT_STREQ(program.getToken(0)->getString(), L"{");
    EXPECT_FALSE(program.getToken(0)->isLeftBrace());
    EXPECT_FALSE(program.getToken(1)->isRightBracket());
    EXPECT_TRUE(program.getToken(2)->isLeftBrace());
    EXPECT_TRUE(program.getToken(6)->isRightBracket());
    // The literal's first character is still the brace, so getFirstChar() cannot tell text from a
    // block. getClassChar() is 0 here and can.
    EXPECT_EQ(program.getToken(0)->getFirstChar(), L'{');
    EXPECT_EQ(program.getToken(0)->getClassChar(), 0);
}

// An integer literal answers with its stored number, here -5 although the text is 5. Another token
// is read from its leading digits: 42abc gives 42, and abc gives 0, which cannot be told from a
// real 0.
TEST(ProgramTokenClass, ToIntPrefersTheLiteralsValue)
{
    ProgramTokenClass token;
    token.setString(L"5");
    token.setIntLiteral(-5);  // a folded negative literal keeps its text
    EXPECT_EQ(token.toInt(), -5);
    ProgramTokenClass word;
    word.setString(L"42abc");
    EXPECT_EQ(word.toInt(), 42);
    word.setString(L"abc");
    EXPECT_EQ(word.toInt(), 0);
}

TEST(ProgramTokenClass, CopiesAreDeepAndIndependent)
{
    // The chain is three tokens deep because a copy that duplicated only the first sub-token would
    // still pass with two.
    auto *inner = new ProgramTokenClass;
    inner->setString(L"inner");
    inner->setIntLiteral(3);
    auto *middle = new ProgramTokenClass;
    middle->setString(L"middle");
    middle->setSubToken(inner);
    ProgramTokenClass outer;
    outer.setString(L"outer");
    outer.setSubToken(middle);
    outer.setSourceOffset(12);
    outer.setKind(tkSetFlag);
    outer.addFlags(0x22);
    outer.setLexFlags(0x5);
    outer.setClassChar(L'o');
    outer.setFirstChar(L'o');
    outer.setCall(true);
    outer.newIntParams().add(4);

    ProgramTokenClass *copy = outer.copy();
    EXPECT_EQ(tokenText(*copy), tokenText(outer));
    EXPECT_EQ(copy->getSourceOffset(), 12u);
    EXPECT_EQ(copy->getLexFlags(), 0x5u);
    EXPECT_EQ(copy->getClassChar(), L'o');
    EXPECT_EQ(copy->getFirstChar(), L'o');
    ASSERT_NE(copy->getSubToken(), middle);
    ASSERT_NE(copy->getSubToken()->getSubToken(), inner);
    EXPECT_STREQ(copy->getSubToken()->getSubToken()->getString(), L"inner");
    EXPECT_NE(copy->getIntParams(), outer.getIntParams());
    // The copy is deleted before outer is read again, so a sub-token or parameter list shared by
    // the two would now be freed memory.
    delete copy;
    EXPECT_STREQ(outer.getSubToken()->getSubToken()->getString(), L"inner");
    EXPECT_EQ(outer.getIntParam(0), 4);

    // The extra record exists only once needed, and a copy has its own.
    ProgramTokenClass plain;
    // Copied while there is no float value yet: the parameter list is null, and getFloatValue()
    // answers 0.0 instead of failing.
    ProgramTokenClass *before = plain.copy();
    EXPECT_EQ(before->getIntParams(), nullptr);
    EXPECT_EQ(before->getFloatValue(), 0.0);
    plain.setFloatLiteral(2.5);
    ProgramTokenClass *after = plain.copy();
    // Changed after the copy was made, so the copy must still read 2.5.
    plain.setFloatLiteral(1.0);
    EXPECT_EQ(after->getKind(), tkFloatLiteral);
    EXPECT_EQ(after->getFloatValue(), 2.5);
    delete before;
    delete after;
}

TEST(ProgramTokenClass, AsciiLettersAreTheLocalesNone)
{
    EXPECT_TRUE(isAsciiLetterOrUnderscore(L'a'));
    EXPECT_TRUE(isAsciiLetterOrUnderscore(L'Z'));
    EXPECT_TRUE(isAsciiLetterOrUnderscore(L'_'));
    EXPECT_FALSE(isAsciiLetterOrUnderscore(L'1'));
    // A letter outside ASCII is refused, although many locales would call it one.
    EXPECT_FALSE(isAsciiLetterOrUnderscore(L'\u00e9'));
}

// Every spelling of the table tokenises to its kind, and the table covers every kind.
TEST(TokenKinds, EverySpellingGivesItsKind)
{
    size_t n = 0;
    const TokenSpelling *spellings = tokenSpellings(n);
    std::set<std::wstring> seen;
    std::map<int32_t, int> perKind;
    for (size_t i = 0; i < n; i++) {
        // This has to be a reference: the last check in the loop compares addresses, because
        // findTokenSpelling() returns a pointer to the row in the table itself.
        const TokenSpelling &s = spellings[i];
        // The second member is false when the spelling was already in the set, so a row listed
        // twice is caught even if both rows have the same kind.
        EXPECT_TRUE(seen.insert(s.text).second) << "twice: " << StrStore(s.text).getString();
        perKind[s.kind]++;
        ZrProgramStore program(nullptr, 1);
        StrStoreEx text{StrStore(s.text)};
        program.tokenize(text, 0);
        ASSERT_EQ(program.getCount(), 1u);
        EXPECT_EQ(program.getToken(0)->getKind(), s.kind) << utf8(StrStore(s.text));
        if (s.kind == tkIntLiteral) {
            EXPECT_EQ(program.getToken(0)->getIntValue(), s.value);
        }
        EXPECT_EQ(findTokenSpelling(s.text, std::wcslen(s.text)), &s);
    }
    // Reading a missing kind from the map adds it with count 0, so a kind without a spelling fails
    // the check instead of throwing.
    for (int32_t kind = firstGeneralKind; kind <= lastGeneralKind; kind++)
        EXPECT_GE(perKind[kind], 1) << kind;
    // Three kinds in this range have no spelling. The comparison works both ways: it also fails
    // once one of the three gets a spelling, and this list then has to change.
    for (int32_t kind = firstValidatorKind; kind <= lastValidatorKind; kind++) {
        const bool unused = kind == 10097 || kind == 10099 || kind == tkGetAttValueExFused;
        EXPECT_EQ(perKind[kind] == 0, unused) << kind;
    }
    EXPECT_EQ(perKind[tkIntLiteral], 23);
    // The sum is 318, so a new row in the table also needs its number raised here.
    EXPECT_EQ(n, 23u + 113 + 171 + 11);  // constants, general and validator kinds, second spellings
}

TEST(TokenKinds, SpellingsMatchWholeWordsWithTheirCase)
{
    // The expected text gives each token as word|kind and a constant as word|32=value. Words that
    // differ from a spelling in case or by an extra letter, such as IF or strlenx, get kind 1. A $
    // directly before a constant vanishes, so $f is just f with value 0; before another word it
    // stays, and $t2 gives $ with kind 50 and t2 with kind 1.
    struct Case {
        const char *source;
        const char *tokens;
    } cases[] = {
        {"True IF Strlen iF strlenx _if", "True|1 IF|1 Strlen|1 iF|1 strlenx|1 _if|1"},
        {"stripos getStringStartIndex", "stripos|148 getStringStartIndex|148"},
        {"isDescendantOf isDescendentOf isInRange", "isDescendantOf|10090 isDescendentOf|10090 isInRange|10090"},
        {"DocTypeFlags DoctypeFlags hasDocType hasDoctype", "DocTypeFlags|10017 DoctypeFlags|10017 hasDocType|10063 "
                                                            "hasDoctype|10063"},
        {"QORJOBSUBTYPE ZEQJOBSUBTYPESTRING isInZEQMainEditor", "QORJOBSUBTYPE|10001 ZEQJOBSUBTYPESTRING|10002 "
                                                                "isInZEQMainEditor|10117"},
        {"getAttValueEx", "getAttValueEx|10044"},
        {"t f TRUE FALSE MSGBOX_YESNOQUESTION SET_ATTANDATTVALUE",
         "t|32=1 f|32=0 TRUE|32=1 FALSE|32=0 "
         "MSGBOX_YESNOQUESTION|32=128 SET_ATTANDATTVALUE|32=3"},
        {"$f #true $t2", "f|32=0 true|32=1 $|50 t2|1"},
    };
    for (const Case &c : cases) {
        ZrProgramStore program(nullptr, 1);
        tokenizeUtf8(program, c.source);
        EXPECT_EQ(programText(program), c.tokens) << c.source;
    }
}

}  // namespace
