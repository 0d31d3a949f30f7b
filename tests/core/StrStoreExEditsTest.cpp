/*
 * Exercises strings that can tell the source line and column of their characters and that carry a
 * reading cursor. The editing tests place a text, change it and then read the places back, to show
 * that what is left still points at its old source position. A place set at one index holds for
 * the characters after it, with the column counting on, until the next one set. Texts without
 * places are tried as well: some edits refuse them and others must not invent any. The later tests
 * follow the cursor through skips, line reading and error reports.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ErrorStore.h"
#include "core/StrStoreEx.h"

namespace {

// The place given is that of the first character; those after it count on from there, so "abcdef"
// at 3:10 has 'c' at 3:12.
StrStoreEx located(const wchar_t *text, int64_t line, int64_t column)
{
    StrStoreEx s;
    s.setText(text, false);
    s.setBaseLoc(LocStore(line, column));
    return s;
}

// "line:column" of a character, "?" when unknown.
std::wstring at(const StrStoreEx &s, int64_t index)
{
    LocStore loc = s.locationAt(index, 0);
    if (!loc.isValid())
        return L"?";
    return std::to_wstring(loc.getLine()) + L":" + std::to_wstring(loc.getColumn());
}

}  // namespace

TEST(StrStoreExEditsTest, ChopAndUnquoteKeepPlaces)
{
    StrStoreEx s = located(L"abcdef", 3, 10);
    s.setLocation(4, 1, 4);
    s.setUserFlags(7);
    s.setPos(2);
    // The first place moves two columns on, from 10 to 12, and the one at index 4 moves to index
    // 2. The cursor and the user flags go back to 0, so a caller that needs them must save them
    // first.
    EXPECT_EQ(s.chopFront(2), 2);
    EXPECT_STREQ(s.getString(), L"cdef");
    EXPECT_EQ(at(s, 0), L"3:12");
    EXPECT_EQ(at(s, 2), L"4:1");
    EXPECT_EQ(s.getPos(), 0);
    EXPECT_EQ(s.getUserFlags(), 0u);
    EXPECT_EQ(s.chopCharacters(4, 4), 4);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.chopCharacters(0, 4), 0);
    StrStoreEx t = located(L"abc", 1, 1);
    try {
        // Flags of 0 throw here, while the same call on a plain StrStore returns 0 and removes
        // nothing.
        t.chopCharacters(1, 0);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"StrStoreEx::chopCharacters(): flags not supported");
    }

    StrStoreEx quoted = located(L"'ab'", 2, 7);
    EXPECT_TRUE(quoted.removeQuotes());
    EXPECT_STREQ(quoted.getString(), L"ab");
    EXPECT_EQ(at(quoted, 0), L"2:8");
    // The two quotes are of different kinds, so nothing is removed and the text stays complete.
    StrStoreEx mixed = located(L"'ab\"", 2, 7);
    EXPECT_FALSE(mixed.removeQuotes());
    EXPECT_STREQ(mixed.getString(), L"'ab\"");
    StrStoreEx empty = located(L"''", 2, 7);
    // When nothing is left between the quotes, the empty text keeps the place of the opening
    // quote, column 7, and does not move on to 8.
    EXPECT_TRUE(empty.removeQuotes());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(at(empty, 0), L"2:7");

    StrStoreEx plain;
    plain.setText(L"'x'", false);
    try {
        plain.removeQuotes();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // A search backwards from position 0 can match at the start alone, so this checks the
        // beginning of the message and leaves the rest open.
        EXPECT_EQ(std::wstring(e.getText()).rfind(L"20110411119: *** Exception ***: 9806048: ", 0), 0u);
    }
}

TEST(StrStoreExEditsTest, ChoppingTheFrontOfATextPlacedByItsFirstCharacterMatchesTheLocatedCopyOfTheRest)
{
    // The copy made by getStringFrom is what the chop must leave, character for character and
    // place for place; an unknown column stays unknown.
    struct Case {
        // The text is kept with its length because one row has a 0 inside it; a plain pointer
        // would end there.
        std::wstring text;
        int64_t column;
        int64_t n;
    };
    const std::vector<Case> cases = {
        {L"/li", 5, 1},
        {L"/li", 5, 2},
        {std::wstring(L"/a\0b", 4), 1, 1},
        {L"abcdef", 0, 3},
        {std::wstring(300, L'x'), 2, 299},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.n));
        StrStoreEx chopped;
        chopped.StrStore::setStringN(c.text.data(), c.text.size());
        chopped.setBaseLoc(LocStore(7, c.column));
        chopped.setUserFlags(3);
        chopped.setPos(1);
        StrStoreEx expected;
        // The expected copy has to be taken before the chop, which changes the string it is made
        // from.
        chopped.getStringFrom(expected, c.n);
        EXPECT_EQ(chopped.chopFront(c.n), c.n);
        // The loop below reads both strings by index, so the test stops here if the lengths
        // differ.
        ASSERT_EQ(chopped.length(), expected.length());
        EXPECT_EQ(std::wstring(chopped.getString(), chopped.length()),
                  std::wstring(expected.getString(), expected.length()));
        EXPECT_EQ(chopped.getString()[chopped.length()], L'\0');
        // The loop includes the index of the terminator, so the place just behind the last
        // character is compared as well.
        for (int64_t i = 0; i <= static_cast<int64_t>(chopped.length()); i++)
            EXPECT_EQ(at(chopped, i), at(expected, i)) << i;
        // The rest must still be described by the place of its first character, without a table of
        // places for single characters.
        EXPECT_FALSE(chopped.hasCharLocTable());
        EXPECT_EQ(chopped.getPos(), 0);
        EXPECT_EQ(chopped.getUserFlags(), 0u);
    }

    // Attached texts go with the rebuild, as before.
    StrStoreEx withPiece = located(L"/p", 1, 1);
    withPiece.setPiece(0, StrStore(L"kept"));
    EXPECT_EQ(withPiece.chopFront(1), 1);
    EXPECT_STREQ(withPiece.getString(), L"p");
    EXPECT_FALSE(withPiece.hasPieces());
    EXPECT_EQ(at(withPiece, 0), L"1:2");

    // A text without places still refuses to be chopped as a located one.
    StrStoreEx unplaced;
    unplaced.setText(L"/p", false);
    EXPECT_THROW(unplaced.chopFront(1), Exception);
}

TEST(StrStoreExEditsTest, PercentDecodingPutsTheLastDecodedCharacterOnTheLastDigit)
{
    StrStoreEx s = located(L"a%41%42b", 5, 1);
    s.decodePercentEscapes();
    EXPECT_STREQ(s.getString(), L"aABb");
    EXPECT_EQ(at(s, 0), L"5:1");
    // The escapes stand in columns 2 to 4 and 5 to 7. The run ends on column 7, where 'B' goes,
    // and 'A' is counted back from there to 6, not put on its own last digit in column 4.
    EXPECT_EQ(at(s, 1), L"5:6");
    EXPECT_EQ(at(s, 2), L"5:7");
    EXPECT_EQ(at(s, 3), L"5:8");

    StrStoreEx multi = located(L"x%E2%82%ACy", 1, 1);
    // Three escapes form one UTF-8 character. It stands on the last digit, column 10, and the 'y'
    // keeps its column 11.
    multi.decodePercentEscapes();
    EXPECT_STREQ(multi.getString(), L"x\u20ACy");
    EXPECT_EQ(at(multi, 1), L"1:10");
    EXPECT_EQ(at(multi, 2), L"1:11");

    // An escape with a wrong digit and a percent sign at the end of the text stay as they are.
    StrStoreEx kept = located(L"%4G%", 1, 1);
    kept.decodePercentEscapes();
    EXPECT_STREQ(kept.getString(), L"%4G%");
    // A plus sign is not turned into a blank, as form decoding would do.
    StrStoreEx plus = located(L"a+%20", 1, 1);
    plus.decodePercentEscapes();
    EXPECT_STREQ(plus.getString(), L"a+ ");
    EXPECT_EQ(at(plus, 2), L"1:5");
}

TEST(StrStoreExEditsTest, PercentDecodingATextWithoutPlacesInventsNone)
{
    // A copy of a plain string has no places: decoding it must not make up invalid ones, which
    // later readers of the places took for real.
    const struct {
        // In the last row %00 stays spelt out, so decoding puts no terminator into the text.
        const wchar_t *text;
        const wchar_t *decoded;
    } cases[] = {
        {L"%41", L"A"},
        {L"a%41%42b", L"aABb"},
        {L"x%E2%82%ACy%", L"x\u20ACy%"},
        {L"#%3Cinit%3E()", L"#<init>()"},
        {L"%4G%00", L"%4G%00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        StrStoreEx s(StrStore(c.text));
        s.decodePercentEscapes();
        EXPECT_STREQ(s.getString(), c.decoded);
        EXPECT_FALSE(s.hasLocData());
        EXPECT_EQ(at(s, 0), L"?");
    }
}

TEST(StrStoreExEditsTest, ReplaceDelimitedBlanksServerCode)
{
    StrStoreEx s = located(L"x<?php 1 ?>y", 8, 3);
    s.setLocation(9, 1, 11);  // the 'y' starts a new source line
    // The numbers after the delimiters and the replacement are their lengths, the last argument
    // holds flags, and the result counts the replacements. Both delimiters go together with what
    // lies between them.
    EXPECT_EQ(s.replaceDelimited(L"<?", 2, L"?>", 2, L"!PHP!", 5, 4), 1);
    EXPECT_STREQ(s.getString(), L"x!PHP!y");
    EXPECT_EQ(at(s, 0), L"8:3");
    EXPECT_EQ(at(s, 1), L"8:4");  // the first character stands on the opening delimiter
    EXPECT_EQ(at(s, 2), L"?");    // the rest of the replacement has no place
    EXPECT_EQ(at(s, 6), L"9:1");

    StrStoreEx xml = located(L"<?xml version ?>", 1, 1);
    // A block that opens with "<?xml" is left alone under the same flags, and the count is 0.
    EXPECT_EQ(xml.replaceDelimited(L"<?", 2, L"?>", 2, L"!PHP!", 5, 4), 0);
    EXPECT_STREQ(xml.getString(), L"<?xml version ?>");
    StrStoreEx open = located(L"a<?b <?c?>", 1, 1);
    EXPECT_EQ(open.replaceDelimited(L"<%", 2, L"%>", 2, L"!ASP!", 5, 0), 0);
    StrStoreEx unclosed = located(L"a<% b", 1, 1);
    // Without a closing delimiter the rest of the text is kept, not cut off.
    EXPECT_EQ(unclosed.replaceDelimited(L"<%", 2, L"%>", 2, L"!ASP!", 5, 0), 0);
    EXPECT_STREQ(unclosed.getString(), L"a<% b");

    StrStoreEx two = located(L"<%a%>-<%b%>", 1, 1);
    EXPECT_EQ(two.replaceDelimited(L"<%", 2, L"%>", 2, L"!ASP!", 5, 0), 2);
    EXPECT_STREQ(two.getString(), L"!ASP!-!ASP!");
    // The '-' keeps its source column 6 although five characters on each side were replaced by
    // others.
    EXPECT_EQ(at(two, 5), L"1:6");
    EXPECT_EQ(at(two, 6), L"1:7");

    StrStoreEx cf = located(L"#x# #now()# ## #1#", 1, 1);
    // With these flags "#x#" and "#now()#" are replaced, while the empty pair and the one holding
    // a number stay.
    EXPECT_EQ(cf.replaceDelimited(L"#", 1, L"#", 1, L"!CF!", 4, 2 | 8), 2);
    EXPECT_STREQ(cf.getString(), L"!CF! !CF! ## #1#");

    StrStoreEx plain;
    plain.setText(L"<%a%>", false);
    EXPECT_EQ(plain.replaceDelimited(L"<%", 2, L"%>", 2, L"", 0, 0), 1);
    EXPECT_TRUE(plain.isEmpty());
    EXPECT_FALSE(plain.hasLocData());
    EXPECT_EQ(plain.replaceDelimited(nullptr, 2, L"%>", 2, L"x", 1, 0), 0);
}

TEST(StrStoreExEditsTest, ColumnJumps)
{
    StrStoreEx s = located(L"abcdef", 1, 5);
    // Counted on from column 5, index 3 would be column 8 anyway, so this entry makes no jump.
    // Column 9 in the next call does.
    s.setLocation(1, 8, 3);
    EXPECT_FALSE(s.hasColumnJump(s.getString(), s.getString() + 5));
    s.setLocation(1, 9, 3);
    EXPECT_TRUE(s.hasColumnJump(s.getString(), s.getString() + 5));
    EXPECT_FALSE(s.hasColumnJump(s.getString() + 1, s.getString() + 5));
    // The end pointer is that of the last character, index 5; one that points at the terminator
    // gives false.
    EXPECT_FALSE(s.hasColumnJump(s.getString(), s.getString() + 6));
    EXPECT_FALSE(StrStoreEx().hasColumnJump(nullptr, nullptr));
}

TEST(StrStoreExEditsTest, CursorSkips)
{
    StrStoreEx s;
    s.setText(L"  :  x", false);
    // Blanks before and after the character are skipped with it. On a miss the leading blanks are
    // still gone, and the cursor waits on the character found instead.
    EXPECT_TRUE(s.skipChar(L':'));
    EXPECT_EQ(*s.getPosPtr(), L'x');
    s.setPos(0);
    EXPECT_FALSE(s.skipChar(L';'));
    EXPECT_EQ(*s.getPosPtr(), L':');

    StrStoreEx t;
    t.setText(L":  x", false);
    // Flag 2 leaves the blanks after the character alone, so the cursor stops at 1. With flag 1
    // those before it are not skipped, so the blank itself fails the test.
    EXPECT_TRUE(t.skipCharEx(L':', 2));
    EXPECT_EQ(t.getPos(), 1);
    t.setPos(0);
    t.setText(L" :x", false);
    EXPECT_FALSE(t.skipCharEx(L':', 1));
    EXPECT_EQ(t.getPos(), 0);

    t.setPos(2);
    // The text has three characters, so 4 is out of range. Such positions are ignored, not
    // clipped, and the cursor stays at 2.
    t.setPos(4);
    EXPECT_EQ(t.getPos(), 2);
    t.setPos(-1);
    EXPECT_EQ(t.getPos(), 2);
    StrStoreEx bare(0, 0, 0);
    // The pointer belongs to no buffer of this string and is ignored. Reading at the cursor still
    // gives an empty text and not null.
    bare.setPosPtr(L"x");
    EXPECT_EQ(bare.getPos(), 0);
    EXPECT_STREQ(bare.getPosPtr(), L"");

    StrStoreEx w;
    w.setText(L"\x0B \tx \n", false);
    w.skipWhitespace();
    EXPECT_EQ(w.getPos(), 0);  // U+000B is not in the short set
    w.skipLeadingWhitespace();
    EXPECT_EQ(w.getPos(), 3);
    // The result says whether anything was skipped; the cursor stands on 'x', so nothing was.
    EXPECT_FALSE(w.skipHtmlWhitespace());
    EXPECT_FALSE(w.isAtEndAfterWhitespace());
    w.movePos(1);
    // This only looks ahead: the cursor stays at 4, so the skip that follows still has white space
    // to pass.
    EXPECT_TRUE(w.isAtEndAfterWhitespace());
    EXPECT_TRUE(w.skipHtmlWhitespace());
    EXPECT_EQ(w.getPos(), 6);
    w.movePos(1);
    EXPECT_EQ(w.getPos(), 6);
    w.movePos(-6);
    EXPECT_EQ(w.getPos(), 0);

    // Bit 0x1 says that a quote is open and 0x2 that it is a double one: without 0x2 the text is a
    // single quote, and without both it is empty.
    w.setUserFlags(0x1 | 0x2 | 0x4);
    EXPECT_STREQ(w.getQuoteText(), L"\"");
    w.seek(0);
    EXPECT_EQ(w.getUserFlags(), 0x7u);
    // Moving to another position clears 0x2 and keeps the other bits, so 7 becomes 5. The seek
    // before went to where the cursor already was and changed nothing.
    w.seek(3);
    EXPECT_EQ(w.getUserFlags(), 0x5u);
    w.setUserFlags(0x1);
    EXPECT_STREQ(w.getQuoteText(), L"'");
    w.setUserFlags(0);
    EXPECT_STREQ(w.getQuoteText(), L"");
    w.resetCursor();
    EXPECT_EQ(w.getPos(), 0);
}

TEST(StrStoreExEditsTest, ReadLines)
{
    StrStoreEx s;
    s.setText(L"a\r\nb\rc\nd", false);
    std::vector<std::pair<std::wstring, uint32_t>> lines;
    StrStore line;
    uint32_t kind = 0;
    // The kind is 1 for "\r", 2 for "\n" and 3 for the two together. The last line has no break
    // and leaves the variable as it was, which the 99 set in the loop makes visible.
    while (s.readLine(line, &kind)) {
        lines.emplace_back(line.getString(), kind);
        kind = 99;
    }
    std::vector<std::pair<std::wstring, uint32_t>> expected = {{L"a", 3}, {L"b", 1}, {L"c", 2}, {L"d", 99}};
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(s.readLine(line, &kind));
    // The call that finds no more lines also clears the target, so the last line cannot be taken
    // for a new one.
    EXPECT_TRUE(line.isEmpty());
}

TEST(StrStoreExEditsTest, AdvanceToNextSourceLine)
{
    StrStoreEx s = located(L"ab\ncdef", 4, 1);
    s.setLocation(5, 1, 3);
    // This place starts a new source line in the middle of "cdef", with no line break in the text.
    s.setLocation(9, 2, 5);
    int64_t next = 0;
    int64_t breakLength = -1;
    EXPECT_TRUE(s.advanceToNextLine(&next, &breakLength));
    EXPECT_EQ(s.getPos(), 3);
    EXPECT_EQ(next, 5);
    EXPECT_EQ(breakLength, 1);
    // The move to index 5 follows the change of source line alone, so the break length is 0. The
    // next call goes to the end of the text and reports -1, as no line follows.
    EXPECT_TRUE(s.advanceToNextLine(&next, &breakLength));
    EXPECT_EQ(s.getPos(), 5);
    EXPECT_EQ(next, 9);
    EXPECT_EQ(breakLength, 0);
    EXPECT_TRUE(s.advanceToNextLine(&next, &breakLength));
    EXPECT_EQ(s.getPos(), 7);
    EXPECT_EQ(next, -1);
    EXPECT_FALSE(s.advanceToNextLine(&next, &breakLength));

    StrStoreEx crlf = located(L"a\r\nb", 1, 1);
    EXPECT_TRUE(crlf.advanceToNextLine(&next, &breakLength));
    EXPECT_EQ(crlf.getPos(), 3);
    EXPECT_EQ(breakLength, 2);
    EXPECT_EQ(next, 1);  // derived from the only entry

    StrStoreEx unknown;
    unknown.setText(L"ab", false);
    // With neither places nor breaks there is nothing to move to, and the cursor stays where it
    // was.
    EXPECT_FALSE(unknown.advanceToNextLine(&next, &breakLength));
    EXPECT_EQ(unknown.getPos(), 0);
}

TEST(StrStoreExEditsTest, MissingTokenReports)
{
    StrStoreEx s;
    s.setText(L"FileContents x(1)", false);
    // Position 14 is the parenthesis, yet the report names the 'x' at 13, the token just before
    // the cursor.
    s.setPos(14);
    ErrorStore error;
    // The result is false here, so a parser can report the error and return failure in one
    // statement.
    EXPECT_FALSE(s.reportMissingToken(error, L" for FileContents()", L"opening parenthesis", 98012902, 1));
    StrStore text;
    error.getText(text);
    EXPECT_STREQ(text.getString(), L"98012902: misplaced or missing opening parenthesis where token 'x' "
                                   L"found for FileContents() at location 13 (...FileContents x(1)...)");

    StrStoreEx t;
    // The "%s" in the text must come out unchanged, while the one in the message is replaced by
    // the name of the missing token. The control character is left out of the quoted context.
    t.setText(L"a %s\x01 b", false);
    t.setPos(3);
    ErrorStore formatted;
    t.reportMissingToken(formatted, L"no %s here", L"value", 5, 2);
    formatted.getText(text);
    EXPECT_STREQ(text.getString(), L"5: no value here (...a %s b...)");
}
