/*
 * Exercises the reading cursor of FileStore: tokens and names, reads up to a string or a
 * character, and peeking. The tests fill a store with addLine, place the cursor with resetLocation
 * or setCursor, then check both what was read and where the cursor stopped. That position is
 * shared state, so the order of the calls within a test matters. Cursor lines and columns count
 * from 1, while getLine and setCurrentLine take indexes from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/FileStore.h"

namespace {

// Copies the lines out so that a whole store can be compared with one expected list.
std::vector<std::wstring> linesOf(const FileStore &doc)
{
    std::vector<std::wstring> out;
    for (int64_t i = 0; i < doc.getLineCount(); ++i)
        out.emplace_back(doc.getLine(i)->getString());
    return out;
}

TEST(FileStoreCursor, TokensOfATag)
{
    FileStore doc;
    doc.addLine(L"  <a href = \"x y\">\n<h1 class='p\nq'>", 0);
    doc.resetLocation();
    std::vector<std::wstring> tokens;
    StrStore token;
    // Zero means a token was read. A quoted value comes back without its quotes, and the one that
    // spans two lines has its line break turned into a blank, giving "p q".
    while (doc.readToken(token, 0) == 0)
        tokens.emplace_back(token.getString());
    EXPECT_EQ(tokens, (std::vector<std::wstring>{L"<", L"a", L"href", L"=", L"x y", L">", L"<", L"h1", L"class", L"=",
                                                 L"p q", L">"}));
    doc.resetLocation();
    // Takes the < so that readName starts on the tag name.
    doc.readToken(token, 1);
    EXPECT_EQ(doc.readName(token), 0);
    EXPECT_STREQ(token.getString(), L"a");
    FileStore names;
    names.addLine(L"x:y.z-1\u00B7 rest", 0);
    names.resetLocation();
    names.readName(token);
    EXPECT_STREQ(token.getString(), L"x:y.z-1\u00B7");
    // Same text, different reader: a name runs on through colon, dot, hyphen and digits, while a
    // token stops before the colon.
    names.resetLocation();
    names.readToken(token, 0);
    EXPECT_STREQ(token.getString(), L"x");
}

TEST(FileStoreCursor, ReadUntilStringAcrossLines)
{
    FileStore doc;
    doc.addLine(L"ab\ncd-->e", 0);
    doc.resetLocation();
    FileStore target;
    EXPECT_EQ(doc.readUntilString(&target, L"-->", 1), 0);
    EXPECT_EQ(linesOf(target), (std::vector<std::wstring>{L"ab", L"cd"}));
    // Two lines but one complete: "cd" ended at the terminator and not at a line break, so it
    // stays open.
    EXPECT_EQ(target.getCompleteLineCount(), 1);
    EXPECT_EQ(doc.peekChar(), L'e');
    // The terminator was consumed by the first call. With none left, the result is -3 and the
    // cursor has gone to the end of the text.
    EXPECT_EQ(doc.readUntilString(&target, L"-->", 1), -3);
    EXPECT_TRUE(doc.isAtEnd());
    EXPECT_EQ(doc.readUntilString(nullptr, L"x", 1), -1);
    EXPECT_EQ(doc.readUntilString(&target, nullptr, 1), -2);
    EXPECT_EQ(doc.readUntilString(&target, L"x", 0), 0);

    // A terminator at the start of a line leaves an empty open last line: the line break
    // before it is part of the text.
    FileStore atStart;
    atStart.addLine(L"ab\n-->e", 0);
    atStart.resetLocation();
    EXPECT_EQ(atStart.readUntilString(&target, L"-->", 1), 0);
    EXPECT_EQ(linesOf(target), (std::vector<std::wstring>{L"ab", L""}));
    EXPECT_EQ(target.getCompleteLineCount(), 1);
    EXPECT_EQ(atStart.peekChar(), L'e');
}

TEST(FileStoreCursor, ReadUntilChar)
{
    FileStore doc;
    doc.addLine(L"text<b>\nmore &lt;<", 0);
    // Column 5 is the < itself, so nothing lies before it: the old content is replaced by one
    // empty line and the cursor stays.
    doc.setCursor(1, 5);
    FileStore target;
    target.addLine(L"old", 0);
    doc.readUntilChar(&target, L'<', 1);
    EXPECT_EQ(linesOf(target), (std::vector<std::wstring>{L""}));
    EXPECT_EQ(doc.getCursor().getColumn(), 5);

    doc.setCursor(1, 1);
    doc.readUntilChar(&target, L'<', 1);
    EXPECT_EQ(linesOf(target), (std::vector<std::wstring>{L"text"}));
    doc.setCursor(1, 6);
    doc.readUntilChar(&target, L'<', 1 | 2);
    // Option 2 decodes &lt; in the copied text, yet the encoded character does not end the read;
    // only the literal < after it does.
    EXPECT_EQ(linesOf(target), (std::vector<std::wstring>{L"b>", L"more <"}));
    EXPECT_EQ(doc.getCursor().getLine(), 2);
    EXPECT_EQ(doc.peekChar(), L'<');

    FileStore first;
    first.addLine(L"<x", 0);
    first.resetLocation();
    first.readUntilChar(&target, L'<', 1);
    // At the very start of the text the target has no lines at all, unlike the read that began in
    // mid-line above.
    EXPECT_TRUE(target.isEmpty());
    // With option 0 a character that is not found leaves the cursor where it was.
    first.readUntilChar(&target, L'z', 0);
    EXPECT_EQ(first.getCursor().getColumn(), 1);

    // Without a target only the cursor moves; without the character it stops at the text's end
    // with every line read.
    FileStore lines;
    lines.addLine(L"ab\ncd<e", 0);
    lines.resetLocation();
    lines.readUntilChar(nullptr, L'<', 1);
    EXPECT_EQ(lines.getCursor().getLine(), 2);
    EXPECT_EQ(lines.peekChar(), L'<');
    lines.resetLocation();
    lines.readUntilChar(&target, L'z', 1);
    EXPECT_EQ(linesOf(target), (std::vector<std::wstring>{L"ab", L"cd<e"}));
    EXPECT_TRUE(lines.isAtEnd());
}

TEST(FileStoreCursor, ExtendedReads)
{
    FileStore doc;
    doc.addLine(L"<!-- a  b\n c -->tail", 0);
    doc.setCursor(1, 5);
    StrStoreEx out;
    // The terminator is on the next line and option 1 alone does not reach it. The cursor stays
    // put, so the second read starts from the same place and, with 4 and 2 added, returns the
    // double blank and the line break as single blanks.
    doc.readUntilStringEx(out, L"-->", 1);
    EXPECT_STREQ(out.getString(), L"");
    doc.readUntilStringEx(out, L"-->", 1 | 4 | 2);
    EXPECT_STREQ(out.getString(), L" a b c ");
    EXPECT_EQ(doc.peekChar(), L't');

    FileStore line;
    line.addLine(L"key=value;", 0);
    line.resetLocation();
    line.setCursor(1, 1);
    // Returns the column of the character found: "key=value" fills columns 1 to 9, so the
    // semicolon is at 10. Zero means not found, and then the cursor does not move.
    EXPECT_EQ(line.readUntilCharEx(&out, L';', 1), 10);
    EXPECT_STREQ(out.getString(), L"key=value");
    EXPECT_EQ(line.readUntilCharEx(&out, L'#', 1), 0);
    EXPECT_EQ(line.getCursor().getColumn(), 10);
}

TEST(FileStoreCursor, PeekingAndPositions)
{
    FileStore doc;
    doc.addLine(L"a   b\n  \nlast", 0);
    doc.resetLocation();
    EXPECT_EQ(doc.peekChar(), L'a');
    EXPECT_EQ(doc.peekNextChar(0), L' ');
    EXPECT_EQ(doc.peekNextChar(1), L'b');
    // The search begins after the cursor's own character, so the a under it is not found. The b
    // lies behind three blanks and is reached with option 1, not with 0.
    EXPECT_TRUE(doc.findCharInLine(L'b', 1));
    EXPECT_FALSE(doc.findCharInLine(L'a', 1));
    EXPECT_FALSE(doc.findCharInLine(L'b', 0));
    EXPECT_TRUE(doc.isStringAheadInLine(L" b", 1));
    // Option 2 also consumes the match, moving from column 1 to 3. Option 1 in the later call
    // skips the blanks before b.
    EXPECT_TRUE(doc.isAtString(L"a ", 2));
    EXPECT_EQ(doc.getCursor().getColumn(), 3);
    EXPECT_TRUE(doc.isAtString(L"b", 1));
    doc.setCursor(1, 6);
    EXPECT_FALSE(doc.isAtEnd());
    doc.skipWhitespace();
    EXPECT_EQ(doc.getCursor().getLine(), 3);
    EXPECT_EQ(doc.peekChar(), L'l');
    doc.setCursor(3, 5);
    EXPECT_TRUE(doc.isAtEnd());
    doc.skipWhitespace();
    EXPECT_EQ(doc.getCursor().getColumn(), 5);

    LocStore where;
    EXPECT_STREQ(doc.setCurrentLine(1, &where), L"  ");
    EXPECT_EQ(where.getLine(), 2);
    EXPECT_EQ(doc.getCursorState().fetchedLine, 2);
    EXPECT_EQ(doc.setCurrentLine(9, nullptr), nullptr);
    EXPECT_STREQ(doc.getLineTextAt(2), L"last");
    EXPECT_EQ(doc.getCursorLine(), 2);
    EXPECT_STREQ(doc.readLineAtCursor(&where), L"  ");
    EXPECT_STREQ(doc.readLineAtCursor(nullptr), L"last");
    EXPECT_EQ(doc.readLineAtCursor(nullptr), nullptr);
    doc.setCurrentLine(0, nullptr);
    // The pointer must lie in the current line's own buffer. Four characters in is the b, and a
    // pointer from elsewhere is ignored.
    doc.setColumnFromPointer(doc.getLine(0)->getString() + 4);
    EXPECT_EQ(doc.peekChar(), L'b');
    doc.setColumnFromPointer(L"elsewhere");
    EXPECT_EQ(doc.peekChar(), L'b');
}

}  // namespace
