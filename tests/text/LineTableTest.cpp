#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "text/LineTable.h"

namespace {

std::vector<std::wstring> linesOf(const LineTable &table)
{
    std::vector<std::wstring> out;
    for (uint64_t i = 0; i < table.count(); ++i) {
        EXPECT_EQ(table.text(i)[table.length(i)], L'\0') << "line " << i << " is NUL-ended";
        out.emplace_back(table.text(i), table.length(i));
    }
    return out;
}

// A buffer from malloc as a decoded document is, for adoptAndSplit.
wchar_t *mallocCopy(const std::wstring &text)
{
    auto *buffer = static_cast<wchar_t *>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

TEST(LineTable, SplittingADocumentInPlaceKeepsEveryLine)
{
    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
        uint32_t style;
    } cases[] = {
        {L"", {}, 0},
        {L"a", {L"a"}, 0},
        {L"a\n", {L"a"}, 2},
        {L"\n", {L""}, 2},
        {L"\n\n\n", {L"", L"", L""}, 2},
        {L"a\r\nb\rc\nd", {L"a", L"b", L"c", L"d"}, 3},
        {L"\r\n\r\nx", {L"", L"", L"x"}, 3},
        {L"a\n\rb", {L"a", L"", L"b"}, 2},
        {std::wstring(L"n\0ul\nz", 6), {std::wstring(L"n\0ul", 4), L"z"}, 2},
        {L"\rend", {L"", L"end"}, 1},
        // Lines longer than a block of the search, and characters whose low byte is a line end.
        {std::wstring(17, L'x') + L"\n" + std::wstring(40, L'y') + L"\r\n" + std::wstring(16, L'z'),
         {std::wstring(17, L'x'), std::wstring(40, L'y'), std::wstring(16, L'z')},
         2},
        {std::wstring(15, L'x') + L"\r" + std::wstring(30, L'y'), {std::wstring(15, L'x'), std::wstring(30, L'y')}, 1},
        {L"aaaaaaaa\u010A\U0001000Dbbbbbbbbbbbbbbbbbb\nc", {L"aaaaaaaa\u010A\U0001000Dbbbbbbbbbbbbbbbbbb", L"c"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        LineTable table;
        EXPECT_EQ(table.adoptAndSplit(mallocCopy(c.text), c.text.size(), c.text.size() + 1), c.style);
        EXPECT_EQ(linesOf(table), c.lines);
    }
    // Only line ends: the lines take no characters at all.
    LineTable blank;
    const std::wstring ends(1000, L'\n');
    blank.adoptAndSplit(mallocCopy(ends), ends.size(), ends.size() + 1);
    EXPECT_EQ(blank.count(), 1000u);
    EXPECT_EQ(blank.charCount(), 0u);
}

TEST(LineTable, LinesAreAddedContinuedReplacedAndRemoved)
{
    LineTable table;
    table.push(L"one", 3);
    table.push(nullptr, 0);
    table.push(L"three", 5);
    table.appendToLast(L"+", 1);
    EXPECT_EQ(linesOf(table), (std::vector<std::wstring>{L"one", L"", L"three+"}));

    // Characters of the table itself, which move when it grows.
    for (int i = 0; i < 50; ++i)
        table.push(table.text(0), table.length(0));
    table.appendToLast(table.text(2), table.length(2));
    EXPECT_EQ(table.count(), 53u);
    EXPECT_EQ(linesOf(table).back(), L"onethree+");

    table.replace(1, L"two", 3);
    table.replace(0, nullptr, 0);
    table.replace(2, L"3", 1);
    std::vector<std::wstring> lines = linesOf(table);
    EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.begin() + 4),
              (std::vector<std::wstring>{L"", L"two", L"3", L"one"}));
    table.removeLast();
    EXPECT_EQ(table.count(), 52u);
    EXPECT_EQ(linesOf(table).back(), L"one");

    LineTable copy(table);
    EXPECT_EQ(linesOf(copy), linesOf(table));
    LineTable moved(std::move(copy));
    EXPECT_EQ(linesOf(moved), linesOf(table));
    EXPECT_EQ(copy.count(), 0u);
    moved.shrinkToFit();
    EXPECT_EQ(linesOf(moved), linesOf(table));
    moved.clear();
    EXPECT_TRUE(moved.isEmpty());
}

TEST(LineTable, StartsBeyondTheNarrowLimitWiden)
{
    LineTable pushed(10);
    for (int i = 0; i < 20; ++i)
        pushed.push(L"abc", 3);
    EXPECT_EQ(pushed.count(), 20u);
    EXPECT_EQ(linesOf(pushed), std::vector<std::wstring>(20, L"abc"));

    LineTable split(10);
    const std::wstring text = L"aaaa\nbbbb\ncccc\ndddd";
    split.adoptAndSplit(mallocCopy(text), text.size(), text.size() + 1);
    EXPECT_EQ(linesOf(split), (std::vector<std::wstring>{L"aaaa", L"bbbb", L"cccc", L"dddd"}));
    LineTable copy;
    copy = split;
    EXPECT_EQ(linesOf(copy), linesOf(split));
}

// The lines of a text split at CR LF, CR and LF, as a reader expects them.
std::vector<std::wstring> expectedLines(const std::wstring &text)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::wstring repeatedLines(int count, const std::wstring &line, const wchar_t *end = L"\n")
{
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += line + std::to_wstring(i) + end;
    return text;
}

// A loaded document whose characters lie below U+0100 is held at one byte a character, a line
// with one above keeps its own wide form, and every reader sees the same lines: kept wide
// copies whose pointers stay put, a reader's room, the bytes, and the edits after.
TEST(LineTable, LinesBelowU0100AreHeldAtOneByteAndReadTheSame)
{
    struct Case {
        const char *name;
        std::wstring text;
        bool narrow;
    } cases[] = {
        {"ascii", repeatedLines(40, L"<p class=\"x\">some text "), true},
        {"latin-1", repeatedLines(30, L"caf\u00e9 \u00ff\u0080\u00a0 "), true},
        {"one line above U+00FF",
         repeatedLines(20, L"plain ") + L"dash \u2013 and \U0001F600 here\n" + repeatedLines(20, L"after "), true},
        {"NULs in lines", repeatedLines(20, std::wstring(L"n\0u\0l ", 6)), true},
        {"CR, LF and CR LF",
         repeatedLines(10, L"cr ", L"\r") + repeatedLines(10, L"lf ") + repeatedLines(10, L"crlf ", L"\r\n"), true},
        {"empty lines between and after", repeatedLines(20, L"x") + L"\n\n\n" + repeatedLines(20, L"y") + L"\n\n",
         true},
        {"mostly above U+00FF", repeatedLines(100, std::wstring(60, L'\u0416')), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::wstring> lines = expectedLines(c.text);
        LineTable table;
        table.adoptAndSplit(mallocCopy(c.text), c.text.size(), c.text.size() + 1);
        EXPECT_EQ(table.isNarrow(), c.narrow);
        ASSERT_EQ(table.count(), lines.size());
        WideLineRoom room;
        for (uint64_t i = 0; i < table.count(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(table.length(i), lines[i].size());
            EXPECT_EQ(std::wstring(table.transientText(i, room), table.length(i)), lines[i]);
            const bool below = std::all_of(lines[i].begin(), lines[i].end(), [](wchar_t ch) { return ch <= 0xFF; });
            const unsigned char *bytes = table.narrowText(i);
            EXPECT_EQ(bytes != nullptr, c.narrow && below);
            if (bytes != nullptr) {
                EXPECT_EQ(std::wstring(bytes, bytes + table.length(i)), lines[i]);
            }
        }
        // Wide copies are kept: every pointer stays valid and in place while others are read.
        std::vector<const wchar_t *> kept;
        for (uint64_t i = 0; i < table.count(); ++i)
            kept.push_back(table.text(i));
        for (uint64_t i = 0; i < table.count(); ++i)
            table.transientText(table.count() - 1 - i, room);
        for (uint64_t i = 0; i < table.count(); ++i) {
            EXPECT_EQ(table.text(i), kept[i]);
            EXPECT_EQ(std::wstring(kept[i], table.length(i)), lines[i]);
            EXPECT_EQ(kept[i][table.length(i)], L'\0');
        }
        EXPECT_EQ(table.isNarrow(), c.narrow);

        LineTable copy(table);
        EXPECT_EQ(copy.isNarrow(), c.narrow);
        EXPECT_EQ(linesOf(copy), lines);
        // The last line goes; the others and their copies stay where they were.
        copy.removeLast();
        ASSERT_EQ(copy.count(), lines.size() - 1);
        const std::vector<const wchar_t *> copied = [&copy] {
            std::vector<const wchar_t *> out;
            for (uint64_t i = 0; i < copy.count(); ++i)
                out.push_back(copy.text(i));
            return out;
        }();
        copy.removeLast();
        for (uint64_t i = 0; i < copy.count(); ++i)
            EXPECT_EQ(copy.text(i), copied[i]);
        // Adding a line, also one of the table's own, makes the lines wide and keeps them.
        std::vector<std::wstring> edited(lines.begin(), lines.end() - 2);
        copy.push(copy.text(1), copy.length(1));
        edited.push_back(lines[1]);
        copy.push(L"\u0100z", 2);
        edited.push_back(L"\u0100z");
        EXPECT_FALSE(copy.isNarrow());
        EXPECT_EQ(linesOf(copy), edited);
        copy.replace(0, L"q", 1);
        edited[0] = L"q";
        EXPECT_EQ(linesOf(copy), edited);

        LineTable moved(std::move(table));
        EXPECT_EQ(moved.isNarrow(), c.narrow);
        EXPECT_EQ(linesOf(moved), lines);
        moved.shrinkToFit();
        EXPECT_EQ(linesOf(moved), lines);
    }
    // A line of a quarter of the document or more is read by turning the whole table wide.
    const std::wstring oneLine = std::wstring(100, L'a') + L"\nb\n";
    LineTable minified;
    minified.adoptAndSplit(mallocCopy(oneLine), oneLine.size(), oneLine.size() + 1);
    ASSERT_TRUE(minified.isNarrow());
    WideLineRoom room;
    EXPECT_EQ(std::wstring(minified.transientText(0, room), 100), std::wstring(100, L'a'));
    EXPECT_FALSE(minified.isNarrow());
    EXPECT_EQ(linesOf(minified), (std::vector<std::wstring>{std::wstring(100, L'a'), L"b"}));
}

// Line starts are kept as 16-bit steps above a base per block of 64 lines, and a block whose
// starts lie further apart is kept apart: every line reads the same on either side of a block's
// edge, split, pushed, edited, joined and copied.
TEST(LineTable, LinesReadTheSameAcrossTheEdgesOfBlocksOfStarts)
{
    const std::wstring longLine(70000, L'w');  // past 16 bits on its own
    struct Case {
        const char *name;
        std::wstring text;
    } cases[] = {
        {"empty", L""},
        {"one line, no end", L"last"},
        {"63 lines: the block's last entry is the end", repeatedLines(63, L"a")},
        {"64 lines: a block of one entry after", repeatedLines(64, L"b")},
        {"65 lines, the last without an end", repeatedLines(64, L"c") + L"tail"},
        {"CR, LF and CR LF over blocks",
         repeatedLines(50, L"cr", L"\r") + repeatedLines(50, L"lf") + repeatedLines(50, L"crlf", L"\r\n")},
        {"a long line first", longLine + L"\n" + repeatedLines(70, L"s")},
        {"a long line at a block's edge", repeatedLines(63, L"s") + longLine + L"\n" + repeatedLines(3, L"t")},
        {"a long line in the middle", repeatedLines(10, L"s") + longLine + L"\r\n" + repeatedLines(80, L"t")},
        {"a long line last", repeatedLines(64, L"s") + longLine},
        {"long lines only", longLine + L"\n" + longLine + L"\r" + longLine},
        {"many empty lines and a long one", std::wstring(200, L'\n') + longLine + std::wstring(100, L'\n') + L"x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::wstring> lines = expectedLines(c.text);
        for (const uint64_t spanLimit : {uint64_t{0xFFFF}, uint64_t{3}}) {
            SCOPED_TRACE(spanLimit);
            LineTable split(spanLimit);
            split.adoptAndSplit(mallocCopy(c.text), c.text.size(), c.text.size() + 1);
            EXPECT_EQ(linesOf(split), lines);

            LineTable pushed(spanLimit);
            for (const std::wstring &line : lines)
                pushed.push(line.c_str(), line.size());
            EXPECT_EQ(linesOf(pushed), lines);

            if (!lines.empty()) {
                // Every line made long and short again moves the starts of all after it.
                std::vector<std::wstring> edited = lines;
                for (const uint64_t i : {uint64_t{0}, uint64_t{lines.size() / 2}, uint64_t{lines.size() - 1}}) {
                    split.replace(i, longLine.c_str(), longLine.size());
                    edited[i] = longLine;
                    EXPECT_EQ(linesOf(split), edited) << "line " << i << " long";
                    split.replace(i, L"", 0);
                    edited[i].clear();
                    EXPECT_EQ(linesOf(split), edited) << "line " << i << " empty";
                }
                split.appendToLast(longLine.c_str(), longLine.size());
                edited.back() += longLine;
                EXPECT_EQ(linesOf(split), edited);
                split.removeLast();
                edited.pop_back();
                split.push(L"z", 1);
                edited.push_back(L"z");
                EXPECT_EQ(linesOf(split), edited);

                LineTable copy;
                copy = split;
                EXPECT_EQ(linesOf(copy), edited);
                LineTable moved(std::move(copy));
                moved.shrinkToFit();
                EXPECT_EQ(linesOf(moved), edited);

                // Joined and back: the empty lines take a character and every start after moves.
                uint64_t length = 0;
                const wchar_t *joined = pushed.joinInPlace(length);
                std::wstring expected;
                for (size_t i = 0; i < lines.size(); ++i)
                    expected += (i > 0 ? L" " : L"") + lines[i];
                EXPECT_EQ(std::wstring(joined, length), expected);
                pushed.endJoinedText();
                EXPECT_EQ(linesOf(pushed), lines);
            }
        }
    }
}

TEST(LineTable, JoinedInPlaceTheLinesReadAsOneTextAndComeBackWhole)
{
    // The text is what copying the lines with a space between two of them gives.
    struct Case {
        std::wstring text;
        std::wstring joined;
    } cases[] = {
        {L"a", L"a"},
        {L"a\nb", L"a b"},
        {L"\n\nx\r\n\ry", L"  x  y"},
        {L"a\n\n\nb\n\n", L"a   b "},
        {L"\n\n\n", L"  "},
        {L"\n", L""},
        {std::wstring(L"n\0ul\n\nz", 7), std::wstring(L"n\0ul  z", 7)},
        // Held at one byte a character with one wide line, read as lines before the join.
        {L"aa\nbb\n\ncc\n\u0100d\nee\nff\ngg\nhh", L"aa bb  cc \u0100d ee ff gg hh"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        for (const uint64_t narrowLimit : {uint64_t{UINT32_MAX}, uint64_t{4}}) {
            LineTable table(narrowLimit);
            table.adoptAndSplit(mallocCopy(c.text), c.text.size(), c.text.size() + 1);
            const std::vector<std::wstring> before = linesOf(table);
            uint64_t length = 99;
            const wchar_t *text = table.joinInPlace(length);
            EXPECT_EQ(std::wstring(text, length), c.joined);
            EXPECT_EQ(text[length], L'\0');
            for (uint64_t i = 0; i < table.count(); ++i)
                EXPECT_EQ(std::wstring(table.text(i), table.length(i)), before[i]) << "line " << i;
            table.endJoinedText();
            EXPECT_EQ(linesOf(table), before);
            // The lines work as lines again.
            table.push(L"z", 1);
            table.replace(0, L"q", 1);
            std::vector<std::wstring> edited = before;
            edited.push_back(L"z");
            edited[0] = L"q";
            EXPECT_EQ(linesOf(table), edited);
        }
    }
    LineTable none;
    uint64_t length = 99;
    EXPECT_EQ(std::wstring(none.joinInPlace(length)), L"");
    EXPECT_EQ(length, 0u);
}

}  // namespace
