// The grammar primitives: keywords, delimiters, punctuation with the messages that say what was
// expected and where, extra separators, the optional comma of SVG values and a component given
// twice.
#include <gtest/gtest.h>

#include <string>

#include "StyleValueTestSupport.h"
#include "css/values/StylePrimitives.h"

// A keyword compares without regard to case and only against an unquoted token. AUTO matches
// "auto", while the quoted string that follows is refused although its text is the same.
TEST(StylePrimitives, KeywordsMatchWithoutCaseButNeverAQuotedString)
{
    ValueRecord r(L"AUTO \"auto\"");
    EXPECT_TRUE(matchKeyword(r.style, L"auto", 4));
    EXPECT_EQ(r.style.getPos(), 1u);
    // The text position is where the next token starts, not where the matched one ended: AUTO
    // fills offsets 0 to 3, the blank is 4, the opening quote is 5.
    EXPECT_EQ(r.style.getTextPos(), 5u);
    EXPECT_FALSE(matchKeywordText(r.style, L"auto"));
    // A failed match consumes nothing, so a grammar can try its next alternative at the same
    // token.
    EXPECT_EQ(r.style.getPos(), 1u);
    EXPECT_FALSE(matchKeyword(r.style, L"auto", 4));  // not a prefix match either
    EXPECT_TRUE(r.reporter.messages.empty());
}

TEST(StylePrimitives, KeywordTablesEndAtTheEmptyEntryAndNameTheOneThatMatched)
{
    static const wchar_t *const empty[] = {L""};
    static const wchar_t *const sides[] = {L"top", L"left", L""};
    ValueRecord r(L"Left top");
    // A table holding just its terminator matches nothing and leaves the value at its start, which
    // is why "Left" is still there for the next table.
    EXPECT_FALSE(matchKeywordTable(r.style, empty));
    // Preset to something that is neither null nor a table entry, so that the checks below show
    // the out parameter being written on success and on failure alike.
    const wchar_t *matched = L"stale";
    EXPECT_TRUE(matchKeywordTableIndex(r.style, sides, &matched));
    // Compares pointers, not text: the caller gets the table's own entry "left", not the "Left"
    // written in the value, and may identify the keyword by address.
    EXPECT_EQ(matched, sides[1]);
    ValueRecord other(L"TOP");
    // The keyword to match can also come from a token of another value; case is ignored here too,
    // so "TOP" consumes "top" and leaves nothing for the next table.
    EXPECT_TRUE(matchKeywordToken(r.style, other.style, *other.style.firstToken()));
    EXPECT_FALSE(matchKeywordTableIndex(r.style, sides, &matched));
    EXPECT_EQ(matched, nullptr);
}

// The report points to the token found instead of the delimiter and leaves it unconsumed; at the
// end of the value the match just fails.
TEST(StylePrimitives, AMissingDelimiterIsNamedAtTheTokenThatStandsThere)
{
    ValueRecord r(L"1 2");
    r.style.skipToken();
    EXPECT_FALSE(matchDelimiter(r.style, L"/", 1));
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    EXPECT_EQ(r.reporter.messages[0].text, L"Expected '/' here.");
    // Columns count from 1: in "1 2" the second number is at offset 2, hence column 3.
    EXPECT_EQ(r.reporter.messages[0].column, 3);
    EXPECT_EQ(r.style.getPos(), 1u);
    r.style.skipToken();
    EXPECT_FALSE(matchDelimiter(r.style, L"/", 1));  // the value ended: nothing to say
    EXPECT_EQ(r.reporter.messages.size(), 1u);
}

TEST(StylePrimitives, MissingPunctuationIsReportedAroundOrAfterHere)
{
    struct Case {
        const wchar_t *value;
        wchar_t what;
        CheckMessage message;
        // Counted from 1. When a token follows, a comma is placed right behind the previous token
        // (10px fills 1 to 4, so 5), the other marks at the token that stands there (b, 3). With
        // nothing following, the column is the start of the last token, 1.
        int64_t column;
        // Stays 1 in each row: the first token is skipped by the test and a failed match consumes
        // nothing.
        uint64_t posAfter;
    };
    const Case cases[] = {
        // Another token stands there: a comma is missing at the end of the one before.
        {L"10px 20px", L',', CheckMessage::cssValueCommaAround, 5, 1},
        {L"10px", L',', CheckMessage::cssValueCommaAfter, 1, 1},
        {L"a b", L':', CheckMessage::cssValueColonAround, 3, 1},
        {L"a", L':', CheckMessage::cssValueColonAfter, 1, 1},
        {L"a b", L'(', CheckMessage::cssValueLeftParenAround, 3, 1},
        {L"a", L'(', CheckMessage::cssValueLeftParenAfter, 1, 1},
        {L"a b", L')', CheckMessage::cssValueRightParenAround, 3, 1},
        {L"a", L')', CheckMessage::cssValueRightParenAfter, 1, 1},
        {L"a b", L';', CheckMessage::cssValueSemicolonAround, 3, 1},
        {L"a", L';', CheckMessage::cssValueSemicolonAfter, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<char>(c.what));
        ValueRecord r(c.value);
        r.style.skipToken();
        // Starts as true, so the check below passes only if the matcher really returned false.
        bool ok = true;
        switch (c.what) {
        case L',': ok = matchComma(r.style, StyleObject::reportMissing); break;
        case L':': ok = matchColon(r.style, StyleObject::reportMissing); break;
        case L'(': ok = matchLeftParen(r.style, StyleObject::reportMissing); break;
        case L')': ok = matchRightParen(r.style, StyleObject::reportMissing); break;
        default: ok = matchSemicolon(r.style, StyleObject::reportMissing); break;
        }
        EXPECT_FALSE(ok);
        // Must be an ASSERT, because the lines below index the first message. It also ends the
        // loop, so later rows don't run after a wrong count.
        ASSERT_EQ(r.reporter.messages.size(), 1u);
        EXPECT_EQ(r.reporter.messages[0].message, c.message);
        EXPECT_EQ(r.reporter.messages[0].column, c.column);
        EXPECT_EQ(r.style.getPos(), c.posAfter);
    }
}

// Three separate reasons for silence: the caller passed no report flag, the value is quiet, or its
// tokens carry no places a message could point to. The match itself fails in each case.
TEST(StylePrimitives, PunctuationIsSilentWithoutTheReportFlagQuietOrWithoutPlaces)
{
    ValueRecord plain(L"a b");
    plain.style.skipToken();
    EXPECT_FALSE(matchComma(plain.style, 0));
    ValueRecord quiet(L"a b");
    quiet.style.skipToken();
    quiet.style.makeQuiet();
    // expectComma() takes no flag and reports on its own, so here quiet mode alone keeps it
    // silent.
    EXPECT_FALSE(expectComma(quiet.style));
    ValueRecord unplaced(L"a b", false);
    unplaced.style.skipToken();
    EXPECT_FALSE(expectComma(unplaced.style));
    EXPECT_FALSE(matchColon(unplaced.style, StyleObject::reportMissing));
    EXPECT_TRUE(plain.reporter.messages.empty());
    EXPECT_TRUE(quiet.reporter.messages.empty());
    EXPECT_TRUE(unplaced.reporter.messages.empty());
}

// When the last token consumed is a right parenthesis, the usual colon message gets a second
// question about that parenthesis, and the column is that of the parenthesis.
TEST(StylePrimitives, AColonMissingAfterARightParenthesisAsksAboutIt)
{
    ValueRecord r(L"a )");
    r.style.moveToEnd();
    // Position 2 lies behind both tokens, so the ")" is the token before the missing colon.
    r.style.setPos(2);
    EXPECT_FALSE(matchColon(r.style, StyleObject::reportMissing));
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    EXPECT_EQ(r.reporter.messages[0].text, L"Expected a colon after here. Is there a missing or misplaced colon? "
                                           L"Is this an extra or mismatched right parenthesis?");
    EXPECT_EQ(r.reporter.messages[0].column, 3);
}

// One separator is matched; further ones directly after it are reported and skipped so that
// checking can go on at the next real token. A quiet run must not skip them.
TEST(StylePrimitives, ExtraSeparatorsAreReportedAndSkippedOnlyWhileReporting)
{
    ValueRecord r(L"a , , b");
    r.style.skipToken();
    // Succeeds in spite of the extra comma; the message is the only sign of it.
    EXPECT_TRUE(expectComma(r.style));
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    EXPECT_EQ(r.reporter.messages[0].text, L"Extra or misplaced comma (',') found.");
    EXPECT_EQ(r.reporter.messages[0].column, 5);
    EXPECT_EQ(r.next(), L"b");

    ValueRecord quiet(L"a , , b");
    quiet.style.skipToken();
    quiet.style.makeQuiet();
    EXPECT_TRUE(matchComma(quiet.style, StyleObject::reportMissing));
    // Quiet, only the first comma is taken: position 2 is the second comma, which stays for the
    // caller to trip over.
    EXPECT_EQ(quiet.style.getPos(), 2u);
    EXPECT_TRUE(quiet.reporter.messages.empty());

    ValueRecord slashes(L"1 / / / 2");
    slashes.style.skipToken();
    EXPECT_TRUE(matchSlash(slashes.style));
    // Three slashes give two messages: the first is the separator, each of the others is an extra.
    ASSERT_EQ(slashes.reporter.messages.size(), 2u);
    EXPECT_EQ(slashes.reporter.messages[1].text, L"Extra or misplaced forward slash ('/') found.");
    EXPECT_EQ(slashes.next(), L"2");
    EXPECT_FALSE(matchSlash(slashes.style));
}

// With svgOptional a match can succeed without consuming anything: "1 2" gives true at position 1,
// "1,2" true at position 2. A loop must therefore advance by its own items. At the end of the
// value the result is false, so a trailing blank starts no further item.
TEST(StylePrimitives, InSvgAttributeValuesTheCommaIsOptional)
{
    struct Case {
        const wchar_t *value;
        bool svg;
        bool matched;
        uint64_t pos;
    };
    const Case cases[] = {
        {L"1 2", true, true, 1},
        {L"1,2", true, true, 2},
        {L"1", true, false, 1},
        {L"1 2", false, false, 1},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        r.reporter.svg = c.svg;
        r.style.skipToken();
        EXPECT_EQ(matchComma(r.style, StyleObject::svgOptional), c.matched);
        EXPECT_EQ(r.style.getPos(), c.pos);
        // Back behind the first token, so that matchCommaOrSvgSpace() meets the same state and
        // must give the same result and position.
        r.style.setPos(1);
        EXPECT_EQ(matchCommaOrSvgSpace(r.style), c.matched);
        EXPECT_EQ(r.style.getPos(), c.pos);
        EXPECT_TRUE(r.reporter.messages.empty());
    }
}

TEST(StylePrimitives, AComponentGivenTwiceIsReportedAtTheLastToken)
{
    ValueRecord r(L"repeat-x no-repeat");
    // Without a consumed token there is no place to report at, so nothing is said.
    reportDuplicateComponent(r.style, L"<repeat-style>", nullptr);  // nothing consumed yet
    EXPECT_TRUE(r.reporter.messages.empty());
    r.style.skipToken();
    r.style.skipToken();
    // With the earlier text given, the message quotes it; with null it falls back to the wording
    // without a quotation.
    reportDuplicateComponent(r.style, L"<repeat-style>", L"repeat-x");
    reportDuplicateComponent(r.style, L"<repeat-style>", nullptr);
    ASSERT_EQ(r.reporter.messages.size(), 2u);
    EXPECT_EQ(r.reporter.messages[0].text,
              L"The <repeat-style> value was specified earlier in the value with \"repeat-x\".");
    // The repeated component is the last token consumed: "repeat-x" fills columns 1 to 8, so
    // "no-repeat" starts at 10.
    EXPECT_EQ(r.reporter.messages[0].column, 10);
    EXPECT_EQ(r.reporter.messages[1].text, L"The <repeat-style> value was already specified earlier in the value.");
    r.style.makeQuiet();
    reportDuplicateComponent(r.style, L"<repeat-style>", nullptr);
    EXPECT_EQ(r.reporter.messages.size(), 2u);
}
