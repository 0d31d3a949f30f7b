/*
 * Checks how FileStore keeps its lines: splitting and joining added text, measuring and searching
 * it, mapping lines to source positions, and the compact forms for leading empty lines and
 * one-byte text. Text enters through addLine, addLineChars, addLineEx or decodeBytes, and is read
 * back line by line, as a whole, or as lent text. A line can stay open, in which case the next
 * added text continues it, so the results depend on the order of the calls. Several tests compare
 * two routes to the same content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileStoreTestSupport.h"
#include "core/ErrorStore.h"
#include "core/Utf8.h"
#include "text/FileStore.h"

namespace {

// Goes through getLineCount and getLine, so lines that are merely counted appear in the result
// too.
std::vector<std::wstring> linesOf(const FileStore &doc)
{
    std::vector<std::wstring> out;
    for (int64_t i = 0; i < doc.getLineCount(); ++i)
        out.emplace_back(doc.getLine(i)->getString());
    return out;
}

TEST(FileStoreLines, AddingSplitsAtLineEnds)
{
    // A line end closes a line and does not start another, so "a\n" is one line. CR LF, LF CR and
    // a lone CR each count as one end. Empty text still adds one empty line.
    struct Case {
        const wchar_t *text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"a\nb", {L"a", L"b"}},
        {L"a\n", {L"a"}},
        {L"\n", {L""}},
        {L"", {L""}},
        {L"a\r\n\r\nb", {L"a", L"", L"b"}},
        {L"a\n\rb", {L"a", L"b"}},
        {L"a\rb\r", {L"a", L"b"}},
    };
    for (const Case &c : cases) {
        FileStore doc;
        doc.addLine(c.text, 0);
        EXPECT_EQ(linesOf(doc), c.lines) << testing::PrintToString(std::wstring(c.text));
    }
}

// Characters given with their number are lines as the same text given whole is, and nothing
// past the number is read: a piece ending in CR before an LF of the larger text ends there.
TEST(FileStoreLines, CharactersAddLikeTheWholeText)
{
    // One call of an adding method. The steps of a case go to the same store, so a line left open
    // by one step is continued by the next.
    struct Step {
        std::wstring text;
        int flags;
    };
    const std::vector<std::vector<Step>> cases = {
        {{L"a\nb", 0}},
        {{L"a\r\n\r\nb", 0}},
        {{L"a\n\rb\r", 0}},
        {{L"", 0}, {L"\n", 0}},
        {{L"x", FileStore::addLeaveOpen}, {L"y\nz", 0}},
        {{L"x", FileStore::addLeaveOpen}, {L"y\nz", FileStore::addSpaceWhenJoining}},
        {{L"a", FileStore::addOpenUnlessLineFeed},
         {L"b\n", FileStore::addOpenUnlessLineFeed},
         {L"c", FileStore::addCloseFirst}},
        {{L"&lt;a&gt; &amp;amp;", FileStore::addUnescapeBasic}},
        {{L"&eacute;&lt;", FileStore::addDecodeReferences | FileStore::addUnescapeBasic}},
        {{std::wstring(L"nul\0inside", 10), 0}},
    };
    for (const std::vector<Step> &steps : cases) {
        FileStore whole, counted;
        for (const Step &step : steps) {
            StrStore copy;
            // The explicit length keeps the NUL inside the last case's text, where a plain pointer
            // would end the text after "nul".
            copy.setStringAndStringLength(step.text.data(), static_cast<int64_t>(step.text.size()));
            whole.addLine(copy, step.flags);
            // The characters lie in a larger text that goes on after them.
            const std::wstring larger = step.text + L"\nMORE";
            // Reading past the given number would pick up the line end or the line "MORE" and make
            // the two stores differ.
            counted.addLineChars(larger.data(), step.text.size(), step.flags);
        }
        EXPECT_EQ(linesOf(counted), linesOf(whole)) << testing::PrintToString(steps.front().text);
        // The lines alone look alike whether the last one is open or closed; this count tells the
        // two apart.
        EXPECT_EQ(counted.getCompleteLineCount(), whole.getCompleteLineCount());
    }
    const std::wstring text = L"one\r\ntwo";
    FileStore cut;
    cut.addLineChars(text.data(), 4, 0);  // "one\r": the LF after it is not the line's
    // The CR already closed the line, so this piece starts a line of its own with no empty one
    // between.
    cut.addLineChars(L"next", 4, 0);
    EXPECT_EQ(linesOf(cut), (std::vector<std::wstring>{L"one", L"next"}));
}

TEST(FileStoreLines, OpenLinesContinue)
{
    FileStore doc;
    doc.addLine(L"x", FileStore::addLeaveOpen);
    doc.addLine(L"y\nz", 0);
    EXPECT_EQ(linesOf(doc), (std::vector<std::wstring>{L"xy", L"z"}));

    FileStore spaced;
    spaced.addLine(L"x", FileStore::addLeaveOpen);
    // The blank goes in where the open line is continued, giving "x y", and not before z, which
    // starts its own line.
    spaced.addLine(L"y\nz", FileStore::addSpaceWhenJoining);
    EXPECT_EQ(linesOf(spaced), (std::vector<std::wstring>{L"x y", L"z"}));
    EXPECT_EQ(spaced.getCompleteLineCount(), 2);

    FileStore openUnlessLf;
    openUnlessLf.addLine(L"a", FileStore::addOpenUnlessLineFeed);
    // Text without a line feed leaves its line open, so the b below joins the a. The line feed
    // after b then closes the line.
    EXPECT_EQ(openUnlessLf.getCompleteLineCount(), 0);
    openUnlessLf.addLine(L"b\n", FileStore::addOpenUnlessLineFeed);
    openUnlessLf.addLine(L"c", FileStore::addCloseFirst);
    EXPECT_EQ(linesOf(openUnlessLf), (std::vector<std::wstring>{L"ab", L"c"}));

    // Text added after every line was removed is kept, not dropped.
    FileStore cleared;
    cleared.addLine(L"old", FileStore::addLeaveOpen);
    cleared.clearLines();
    cleared.addLine(L"new", 0);
    EXPECT_EQ(linesOf(cleared), (std::vector<std::wstring>{L"new"}));

    FileStore entities;
    // One level of escaping is removed, so &amp;amp; becomes &amp; and not a bare ampersand.
    // &quot; is outside this flag's set and stays.
    entities.addLine(L"&lt;a&gt; &amp;amp; &quot;", FileStore::addUnescapeBasic);
    entities.addLine(L"&eacute;&lt;", FileStore::addDecodeReferences | FileStore::addUnescapeBasic);
    EXPECT_EQ(linesOf(entities), (std::vector<std::wstring>{L"<a> &amp; &quot;", L"\u00E9<"}));

    FileStore empty;
    // Makes two empty lines and then an open third line holding three blanks, which the x
    // continues.
    empty.setEmptyLines(2, 3);
    empty.addLine(L"x", 0);
    EXPECT_EQ(linesOf(empty), (std::vector<std::wstring>{L"", L"", L"   x"}));
}

TEST(FileStoreLines, WholeTextAndLengths)
{
    FileStore doc;
    doc.addLine(L"a\nb", 0);
    StrStore text(L"keep");
    EXPECT_STREQ(doc.getText(text, 0).getString(), L"a\nb");
    EXPECT_STREQ(doc.getText(text, 2).getString(), L"a\r\nb");
    // Option 8 appends, so the CR LF text of the call above is still in front. The other two calls
    // replace what was there.
    EXPECT_STREQ(doc.getText(text, 8).getString(), L"a\r\nba\nb");
    // Option 2 counts the two characters alone. Option 0 adds a line end for both lines, the last
    // included: 2 + 2 = 4, and with style 3, whose line end has two characters, 2 + 4 = 6.
    EXPECT_EQ(doc.getTextLength(2), 2);
    EXPECT_EQ(doc.getTextLength(0), 4);
    EXPECT_EQ(doc.getTextLength(1), 5);
    doc.setLineEndStyle(3);
    EXPECT_EQ(doc.getTextLength(0), 6);
    EXPECT_EQ(doc.getLineEndLength(), 2);
    EXPECT_EQ(doc.getLineUtf8Length(0), 3);
    char *utf8 = nullptr;
    // The buffer is allocated with new[] for the caller, who must release it with delete[]. An
    // index past the last line returns false.
    EXPECT_TRUE(doc.getLineA(&utf8, 1, nullptr));
    EXPECT_STREQ(utf8, "b");
    delete[] utf8;
    EXPECT_FALSE(doc.getLineA(&utf8, 5, nullptr));
}

TEST(FileStoreLines, SearchesAndCleanups)
{
    FileStore doc;
    doc.addLine(L"a\n\n \nb\n\n", 0);
    doc.addLine(L"", 0);
    // Six lines go in: a, two blank ones, b and two more blank ones. The inner run shrinks to one
    // empty line and the trailing run goes entirely, which makes three removed. A second pass must
    // find nothing left to do.
    EXPECT_EQ(doc.collapseBlankLines(), 3);
    EXPECT_EQ(linesOf(doc), (std::vector<std::wstring>{L"a", L"", L"b"}));
    EXPECT_EQ(doc.collapseBlankLines(), 0);

    FileStore find;
    find.addLine(L"  <Title>x\n<p>title</p>\nTab\there", 0);
    EXPECT_EQ(find.findLine(L"<title>", 0), 0);
    // Option 1 makes upper and lower case count, so <Title> no longer matches <title>.
    EXPECT_EQ(find.findLine(L"<title>", 1), -1);
    EXPECT_EQ(find.findLine(L"title", 4 | 1 | 2), 1);
    EXPECT_EQ(find.getCursor().getLine(), 2);
    EXPECT_EQ(find.getCursor().getColumn(), 4);
    // A null search text has its own result, distinct from the -1 for not found.
    EXPECT_EQ(find.findLine(nullptr, 0), -2);
    StrStore out;
    EXPECT_STREQ(find.getLineTabsExpanded(out, 2).getString(), L"Tab here");
    EXPECT_STREQ(find.getLineTabsExpanded(out, 0).getString(), L"  <Title>x");
    EXPECT_TRUE(find.hasNonHtmlWhitespaceLine());
    EXPECT_FALSE(find.allLinesBlank());
    // Compares addresses, so the method must return the store's own line and not a copy.
    EXPECT_EQ(find.firstNonEmptyLine()->getString(), find.getLine(0)->getString());

    FileStore copy;
    copy = find;
    EXPECT_TRUE(copy.equals(find));
    copy.removeLastLine();
    EXPECT_FALSE(copy.equals(find));
    FileStore moved;
    // The two lines left after removeLastLine move over, and the source must end up with no lines.
    moved = std::move(copy);
    EXPECT_EQ(moved.getLineCount(), 2);
    EXPECT_EQ(copy.getLineCount(), 0);

    FileStore refs;
    refs.addLine(L"&amp;&#65;", 0);
    refs.decodeReferencesInLines();
    EXPECT_STREQ(refs.getLine(0)->getString(), L"&A");
}

TEST(FileStoreLines, LocatedTextKeepsSourceLines)
{
    StrStoreEx located;
    located.appendRangeWithLoc(L"ab", LocStore(3, 5));
    located.appendRangeWithLoc(L"cd", LocStore(3, 20));  // a jump on the same line
    located.appendRangeWithLoc(L"e", LocStore(6, 1));    // two source lines later
    FileStore doc;
    doc.addLine(L"x", FileStore::addLeaveOpen);
    doc.addLineEx(located);
    EXPECT_EQ(linesOf(doc), (std::vector<std::wstring>{L"xabcd", L"", L"", L"e"}));
    LocStore where;
    // Line and column count from 1 here: x, a, b are columns 1 to 3 and c is 4. It came from
    // column 20 of its source, so the jump on the line must be remembered.
    doc.getLocation(where, 1, 4, 0);  // the 'c'
    EXPECT_EQ(where.getLine(), 3);
    EXPECT_EQ(where.getColumn(), 20);
    doc.getLocation(where, 4, 1, 2);  // a line without a located form
    EXPECT_EQ(where.getLine(), 4);
    EXPECT_EQ(where.getColumn(), 1);
    EXPECT_EQ(where.getLength(), 2);
    doc.getEndLocation(where);
    EXPECT_EQ(where.getLine(), 4);
    EXPECT_EQ(where.getColumn(), 2);

    StrStoreEx all;
    // Returns the number of lines and joins them without line ends. The offset below counts from
    // 0, so 5 is the e.
    EXPECT_EQ(doc.getTextWithLocations(all, 0), 4);
    EXPECT_STREQ(all.getString(), L"xabcde");
    all.getLocation(where, int64_t{5}, 0);
    EXPECT_EQ(where.getLine(), 4);

    FileStore plain;
    // Text without any source positions is split at its line feeds as usual.
    StrStoreEx none(StrStore(L"p\nq"));
    plain.addLineEx(none);
    EXPECT_EQ(linesOf(plain), (std::vector<std::wstring>{L"p", L"q"}));
}

// A text cut from line 1,000 of a page starts with 999 empty lines that are counted, not held:
// every reader sees them as before, and the rare edits of held lines still work.
TEST(FileStoreLines, LeadingEmptyLinesAreCountedNotHeld)
{
    StrStoreEx located;
    located.appendRangeWithLoc(L"ab", LocStore(1000, 3));
    located.appendRangeWithLoc(L"cd", LocStore(1000, 9));  // a jump: the line keeps its places
    located.appendRangeWithLoc(L"\ne", LocStore(1000, 11));
    FileStore doc;
    doc.setEmptyLines(999, 2);
    doc.addLineEx(located);
    EXPECT_EQ(doc.getLineCount(), 1001);
    EXPECT_EQ(doc.firstHeldLine(), 999);
    EXPECT_FALSE(doc.isEmpty());
    // A counted line must still give a usable empty string; null is kept for an index past the
    // end.
    EXPECT_STREQ(doc.getLine(0)->getString(), L"");
    EXPECT_STREQ(doc.getLine(998)->getString(), L"");
    EXPECT_STREQ(doc.getLine(999)->getString(), L"  abcd");
    EXPECT_STREQ(doc.getLine(1000)->getString(), L"e");
    EXPECT_TRUE(doc.getLine(1001) == nullptr);
    EXPECT_EQ(doc.findLine(L"e", 0), 1000);
    LocStore where;
    // The two blanks fill columns 1 and 2, a and b are 3 and 4, so c is column 5 here and column 9
    // in the source.
    doc.getLocation(where, 1000, 5, 0);  // the 'c'
    EXPECT_EQ(where.getLine(), 1000);
    EXPECT_EQ(where.getColumn(), 9);
    doc.getLocation(where, 500, 1, 0);
    EXPECT_EQ(where.getLine(), 500);
    doc.getEndLocation(where);
    EXPECT_EQ(where.getLine(), 1001);
    EXPECT_EQ(where.getColumn(), 2);
    StrStore text;
    EXPECT_EQ(doc.getText(text, 0).length(), 1000u + 6 + 1);  // the line ends, "  abcd" and "e"
    EXPECT_EQ(doc.getTextLength(0), 7 + 1001);                // the characters and one per line
    StrStoreEx all;
    EXPECT_EQ(doc.getTextWithLocations(all, 0), 1001);
    all.getLocation(where, int64_t{4}, 0);  // the 'c' again
    EXPECT_EQ(where.getColumn(), 9);

    // Taken before the edit below, so it also proves that the edit does not reach into a copy.
    FileStore copy;
    copy = doc;
    EXPECT_TRUE(copy.equals(doc));
    // Changing an empty line makes the lines held, places included.
    EXPECT_TRUE(doc.setLine(10, L"ten"));
    EXPECT_EQ(doc.firstHeldLine(), 0);
    EXPECT_STREQ(doc.getLine(10)->getString(), L"ten");
    EXPECT_STREQ(doc.getLine(999)->getString(), L"  abcd");
    doc.getLocation(where, 1000, 5, 0);
    EXPECT_EQ(where.getColumn(), 9);
    EXPECT_FALSE(copy.equals(doc));

    // Only counted lines and no held one, so removing and clearing have to work on the count
    // itself.
    FileStore blank;
    blank.setEmptyLines(3, 0);
    EXPECT_EQ(linesOf(blank), (std::vector<std::wstring>{L"", L"", L""}));
    blank.removeLastLine();
    EXPECT_EQ(blank.getLineCount(), 2);
    blank.clearLines();
    EXPECT_TRUE(blank.isEmpty());
}

// A reader of the whole document borrows the lines as one text: the store's own lines come
// back whole; a store with counted leading lines, or none, lends nothing.
TEST(FileStoreLines, LinesAreLentAsOneTextAndTakenBack)
{
    FileStore doc;
    doc.addLine(L"a {\n\n  color: red }\n", 0);
    const std::vector<std::wstring> before = linesOf(doc);
    StrStore whole;
    doc.getText(whole, 0);
    uint64_t length = 0;
    // The three lines come joined by one blank each. The empty middle line adds a second, and with
    // the two that begin the third line this makes four blanks before color.
    const wchar_t *text = doc.lendLinesAsText(length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(text, length), L"a {    color: red }");
    // The line length must stay right even while the text is lent.
    EXPECT_EQ(doc.getLine(2)->length(), 14u);
    // Ends the loan, after which the store has to give the same lines and whole text as before.
    doc.takeBackLines();
    EXPECT_EQ(linesOf(doc), before);
    StrStore again;
    EXPECT_STREQ(doc.getText(again, 0).getString(), whole.getString());

    FileStore cut;
    cut.setEmptyLines(2, 0);
    cut.addLine(L"b", 0);
    EXPECT_EQ(cut.lendLinesAsText(length), nullptr);
    // The variable still held the first text's length, so zero shows that a refused loan resets
    // it.
    EXPECT_EQ(length, 0u);
    FileStore none;
    EXPECT_EQ(none.lendLinesAsText(length), nullptr);
}

// A loaded document held at one byte a character reads the same through every reader: lines and
// their lengths, a pass's room, the bytes, the whole text, the lent text and the written file.
TEST(FileStoreLines, LoadedLinesHeldAtOneByteReadAsLoaded)
{
    std::string utf8;
    for (int i = 0; i < 30; ++i)
        utf8 += "<p>caf\xc3\xa9 " + std::to_string(i) + (i == 12 ? " \xe2\x80\x93" : "") + (i % 3 == 0 ? "\r\n" : "\n");
    utf8 += "\nlast";
    // The two zero bytes are part of the size passed on, yet must not show up in the last line.
    std::string bytes = utf8 + std::string(2, '\0');
    FileStore doc;
    ASSERT_EQ(doc.decodeBytes(bytes.data(), static_cast<int64_t>(bytes.size()), EncodingSpec(65001), 0),
              FileStore::kLoadOk);
    doc.splitTextIntoLines();
    // Holds although one line has a character too wide for a byte, so a single such line does not
    // widen the whole document.
    EXPECT_TRUE(doc.linesAreNarrow());
    // Thirty generated lines, the empty one and "last".
    ASSERT_EQ(doc.getLineCount(), 32);
    EXPECT_EQ(doc.getLineEndStyle(), 3u);
    std::vector<std::wstring> expected;
    for (int i = 0; i < 30; ++i)
        expected.push_back(L"<p>caf\u00e9 " + std::to_wstring(i) + (i == 12 ? L" \u2013" : L""));
    expected.push_back(L"");
    expected.push_back(L"last");

    // Shared by the calls in the loop, so each line's characters are copied and compared before
    // the next call can reuse it.
    WideLineRoom room;
    std::vector<const wchar_t *> kept;
    for (int64_t i = 0; i < doc.getLineCount(); ++i) {
        SCOPED_TRACE(i);
        uint64_t n = 0;
        const wchar_t *chars = doc.readLineChars(i, n, room);
        EXPECT_EQ(std::wstring(chars, n), expected[i]);
        EXPECT_EQ(doc.getLineLength(i), expected[i].size());
        // The callback takes a pointer to any character type, as lines may be held at one byte a
        // character. Copying by range widens them when needed.
        EXPECT_EQ(
            doc.visitLine(i, [](const auto *chars, uint64_t length) { return std::wstring(chars, chars + length); }),
            expected[i]);
        kept.push_back(doc.getLine(i)->getString());
    }
    // A second round must give the same addresses, so a caller may keep a line's text while
    // fetching others.
    for (int64_t i = 0; i < doc.getLineCount(); ++i)
        EXPECT_EQ(doc.getLine(i)->getString(), kept[i]);
    EXPECT_EQ(linesOf(doc), expected);
    StrStore whole;
    doc.getText(whole, 0);
    std::wstring joined;
    for (size_t i = 0; i < expected.size(); ++i)
        joined += (i > 0 ? L"\n" : L"") + expected[i];
    EXPECT_EQ(std::wstring(whole.getString()), joined);

    const std::string path = scratchPath("narrow_lines.html");
    ASSERT_EQ(doc.writeFileToPath(StrStore(widen(path).c_str()), 65001, 0, L"\n", 0), 0);
    std::string written;
    // Built from the joined lines and not from the loaded bytes, because writing gives all lines
    // the same LF, also those that came with CR LF, and ends the last line too.
    appendUtf8(written, joined.data(), joined.size());
    EXPECT_EQ(readBytes(path), written + "\n");
    std::remove(path.c_str());

    uint64_t length = 0;
    const wchar_t *text = doc.lendLinesAsText(length);
    ASSERT_NE(text, nullptr);
    std::wstring spaced;
    // Lent text has a blank between lines where getText puts a line end.
    for (size_t i = 0; i < expected.size(); ++i)
        spaced += (i > 0 ? L" " : L"") + expected[i];
    EXPECT_EQ(std::wstring(text, length), spaced);
    doc.takeBackLines();
    EXPECT_EQ(linesOf(doc), expected);
}

// addLine copies straight into the line table: a text that lies in that very table stays
// readable while the table grows, and the flags still decode or keep the line open.
TEST(FileStoreLines, LinesAddedFromTheStoresOwnTextSurviveItsGrowth)
{
    FileStore doc;
    doc.addLine(L"a &amp; b", 0);
    // Each new line copies the one before it, so the source pointer lies in the table being
    // extended. If growth released the old memory before the copy was made, one of the 301 lines
    // would come out wrong.
    for (int64_t i = 0; i < 300; ++i)
        doc.addLine(doc.getLine(i)->getString(), 0);
    ASSERT_EQ(doc.getLineCount(), 301);
    for (int64_t i = 0; i < doc.getLineCount(); ++i)
        ASSERT_EQ(std::wstring(doc.getLine(i)->getString()), L"a &amp; b") << i;

    doc.addLine(doc.getLine(0)->getString(), FileStore::addDecodeReferences);
    EXPECT_EQ(std::wstring(doc.getLine(301)->getString()), L"a & b");
    // The flags combine: the references are decoded and the line stays open, so " c" of the next
    // call joins it to give "a & b c".
    doc.addLine(doc.getLine(0)->getString(), FileStore::addUnescapeBasic | FileStore::addLeaveOpen);
    doc.addLine(StrStore(L" c\nd"), 0);
    // Null and an empty StrStore each add one empty line. The cast picks the overload for a
    // character pointer.
    doc.addLine(static_cast<const wchar_t *>(nullptr), 0);
    doc.addLine(StrStore(), 0);
    const std::vector<std::wstring> all = linesOf(doc);
    // Index 301 is the decoded line checked above, so the tail starts with the line after it.
    const std::vector<std::wstring> tail(all.begin() + 302, all.end());
    EXPECT_EQ(tail, (std::vector<std::wstring>{L"a & b c", L"d", L"", L""}));
}

}  // namespace
