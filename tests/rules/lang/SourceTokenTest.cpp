// The lexer: one token per call, in operator and plain mode.
#include <gtest/gtest.h>

#include <string>

#include "core/ErrorStore.h"
#include "core/StrStoreEx.h"
#include "rules/lang/SourceToken.h"
#include "tests/rules/lang/TokenText.h"

namespace {

// Every token of the source, each in brackets (string literals with their quotes), '$' after
// the one with the last-token flag; an error ends the list with '!' and its number.
std::string lexAll(const std::wstring &source, uint32_t mode)
{
    StrStoreEx text{StrStore(source.c_str())};
    ErrorStore status;
    StrStore token;
    std::string out;
    // The bound ends the loop with "(no end)" if the last-token flag is never set, instead of
    // letting the test hang.
    for (int guard = 0; guard < 100; guard++) {
        uint32_t flags = 0;
        const bool read = getSourceToken(token, &flags, text, status, mode);
        // The flags come back twice, through the pointer and as the text's user flags, and must
        // agree even when the read fails.
        if (flags != text.getUserFlags())
            return "flags differ";
        if (!out.empty())
            out += " ";
        if (!read)
            return out + "!" + std::to_string(status.getCode());
        // Two flags decide: without sourceTokenString the token is no literal, and
        // sourceTokenDoubleQuoted then separates the two sorts of quotes.
        const char *quote = (flags & sourceTokenString) == 0 ? "" : (flags & sourceTokenDoubleQuoted) != 0 ? "\"" : "'";
        out += "[" + std::string(quote) + utf8(token) + quote + "]";
        if ((flags & sourceTokenLast) != 0)
            return out + "$";
    }
    return out + " (no end)";
}

// In operator mode a sign is a token of its own, so a-1 gives a, - and 1. In plain mode it joins a
// number that follows it directly, which gives a and -1.
constexpr uint32_t op = sourceOperatorMode, plain = 0;

TEST(SourceToken, CutsTextIntoTokens)
{
    struct Case {
        const wchar_t *source;
        uint32_t mode;
        const char *tokens;
    } cases[] = {
        {L"", op, "[]$"},
        {L" \t\r\n /* c */ // d\n  ", op, "[]$"},
        {L"a-1", op, "[a] [-] [1]$"},
        {L"a-1", plain, "[a] [-1]$"},
        {L"a - 1", op, "[a] [-] [1]$"},
        {L"a - 1", plain, "[a] [-] [1]$"},
        {L"a++", op, "[a] [++]$"},
        {L"a++", plain, "[a] [+] [+]$"},
        {L"x -= 2 +x", plain, "[x] [-=] [2] [+] [x]$"},
        {L"-1.5e3 +.5 -e2 -", plain, "[-1.5e3] [+.5] [-e2] [-]$"},
        {L"x=>y a===b a<<=2", op, "[x] [=>] [y] [a] [===] [b] [a] [<<=] [2]$"},
        {L"! != !== % %= * *= ^ ^= & && &= | || |= + ++ += - -- -= / /=", op,
         "[!] [!=] [!==] [%] [%=] [*] [*=] [^] [^=] [&] [&&] [&=] [|] [||] [|=] [+] [++] [+=] [-] [--] [-=] [/] [/=]$"},
        {L"< <= <> << <<= > >= >> >>= = == === => # $ ( ) , : ; @ [ ] { } .", op,
         "[<] [<=] [<>] [<<] [<<=] [>] [>=] [>>] [>>=] [=] [==] [===] [=>] [#] [$] [(] [)] [,] [:] [;] [@] [[] []] [{] "
         "[}] [.]$"},
        {L"!!=", op, "[!] [!=]$"},
        {L"0x1F 0x 0X1g 07", op, "[0x1F] [0x] [0X1] [g] [07]$"},
        {L"1.2.3 2e 1ee 1.5e+3 1e5x .5 .x", op, "[1.2.3] [2e] [1e] [e] [1.5e+3] [1e5] [x] [.5] [.] [x]$"},
        {L"$name $(#x)", op, "[$] [name] [$] [(] [#] [x] [)]$"},
        {L"caf\u00e9_1 _x9", op, "[caf\u00e9_1] [_x9]$"},
        {L"'it\\'s' 'a\\nb' \"a\\nb\" 'a\\qb' \"a\\qb\"", op, "['it's'] ['a\\nb'] [\"a\nb\"] ['a\\qb'] [\"a\\qb\"]$"},
        {L"\"\\\" \\' \\\\ \\a\\b\\f\\n\\r\\t\" '\\\"\\\\\\\\n'", op, "[\"\" ' \\ \a\b\f\n\r\t\"] ['\\\"\\\\n']$"},
        {L"'' \"\"", op, "[''] [\"\"]$"},
        {L"x // note", op, "[x] []$"},
        {L"/* a */ /* b */ y /**/z", op, "[y] [z]$"},
        {L"// only\r\nx", op, "[x]$"},
        {L"\"ab", op, "!98012904"},
        {L"'a\\'", op, "!98012904"},
        {L"x /* c", op, "[x] !98081601"},
        {L"a ? b", op, "[a] !98012905"},
        {L"a \f b", op, "[a] !98012905"},
        {L"a\u00a0b", op, "[a] !98012905"},
        {L"~ ` \\", op, "!98012905"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lexAll(c.source, c.mode), c.tokens) << StrStore(c.source).getString();
}

TEST(SourceToken, AnUnknownCharacterIsShownInItsExcerpt)
{
    // A line break becomes one space in the excerpt. In the last row the ? is at position 47 and
    // the excerpt starts at 7, so 40 characters are kept in front of it.
    struct Case {
        const wchar_t *source;
        const char *error;
    } cases[] = {
        {L"a ? b", "98012905: cannot determine token type in source \"a  [[[ ? ]]]  b\""},
        {L"line one\r\nx ?\ny", "98012905: cannot determine token type in source \"line one x  [[[ ? ]]]  y\""},
        {L"0123456789012345678901234567890123456789012345 ?",
         "98012905: cannot determine token type in source "
         "\"789012345678901234567890123456789012345  [[[ ? ]]] \""},
    };
    for (const Case &c : cases) {
        StrStoreEx text{StrStore(c.source)};
        ErrorStore status;
        StrStore token;
        // The body is empty because the condition does the reading. The loop ends at the failed
        // read, which leaves its message in status.
        while (getSourceToken(token, nullptr, text, status, op) && (text.getUserFlags() & sourceTokenLast) == 0) {
        }
        EXPECT_EQ(statusText(&status), c.error);
    }
}

TEST(SourceToken, LeavesThePositionAfterTheTokenAndItsWhiteSpace)
{
    StrStoreEx text{StrStore(L"  ab  /* c */ d")};
    ErrorStore status;
    StrStore token;
    int64_t start = -1;
    ASSERT_TRUE(getSourceToken(token, nullptr, text, status, op, start));
    EXPECT_EQ(start, 2);
    // The spaces behind ab, at 4 and 5, are skipped at once, which leaves the position at the
    // comment. The comment itself is skipped by the next read.
    EXPECT_EQ(text.getPos(), 6);
    ASSERT_TRUE(getSourceToken(token, nullptr, text, status, op, start));
    EXPECT_STREQ(token.getString(), L"d");
    EXPECT_EQ(start, 14);  // behind the comment
    EXPECT_EQ(text.getPos(), 15);
    EXPECT_EQ(text.getUserFlags(), uint32_t{sourceTokenLast});
}

TEST(SourceToken, AnErrorAlreadySetStopsTheLexer)
{
    StrStoreEx text{StrStore(L"abc")};
    ErrorStore status;
    status.setError(5, L"earlier");
    StrStore token(L"old");
    // Flags and token hold other values beforehand, so the checks show that the refused call
    // clears both. The position and the earlier error stay as they were.
    uint32_t flags = 99;
    EXPECT_FALSE(getSourceToken(token, &flags, text, status, op));
    EXPECT_TRUE(token.isEmpty());
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(text.getPos(), 0);
    EXPECT_EQ(status.getCode(), 5u);
}

TEST(SourceToken, ExcerptsCutALongTokenTo200Characters)
{
    StrStore source(L"abc ");
    source.appendCharRepeated(L'x', 1000);
    source.append(L" tail");
    StrStore out;
    // The token starts at 4 and is 1000 long. Only 200 of its characters are shown, yet the text
    // after it is taken from its real end at 1004, so tail still follows.
    appendSourceExcerpt(out, source, 4, 1000);
    StrStore expected(L"abc  [[[ ");
    expected.appendCharRepeated(L'x', 200);
    expected.append(L"... ]]]  tail");
    EXPECT_STREQ(out.getString(), expected.getString());
}

// A missing-token report names the token the real lexer finds there.
TEST(SourceToken, MissingTokenReportsReadTheRuleLexer)
{
    StrStoreEx s{StrStore(L"FileContents '(x)' y")};
    // Position 14 is just inside the literal, whose quote is at 13. The last argument, 1, steps
    // back onto the quote, so the lexer reads the whole literal; from 14 it would find a lone
    // parenthesis.
    s.setPos(14);
    ErrorStore error;
    reportMissingToken(s, error, L" for FileContents()", L"opening parenthesis", 98012902, 1);
    EXPECT_EQ(statusText(&error), "98012902: misplaced or missing opening parenthesis where token '(x)' found for "
                                  "FileContents() at location 13 (...FileContents '(x)' y...)");
}

}  // namespace
