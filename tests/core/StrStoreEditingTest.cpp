/*
 * Checks the operations that rewrite a StrStore in place or copy a part of it into another: white
 * space clean-up, substrings, cutting at either end and joining. Calls often follow one another on
 * the same string, so an expected text depends on the steps before it. Return values are checked
 * along with the text where they report how much was removed. Some cases use a string as its own
 * source or look at its buffer pointer, so they cover the handling of storage too.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/StrStoreInline.h"

TEST(StrStoreEditingTest, CollapseAndTrimWhiteSpace)
{
    // clang-format off
    struct Case {
        const wchar_t *text;
        // With 0 a run of white space becomes one blank. Flag 1 protects quoted text, and a quote
        // that is not closed protects the rest of the string. Flag 2 removes the runs altogether,
        // so 3 gives "x'a  b'": the blanks outside go and those inside stay.
        int flags;
        const wchar_t *expected;
    } cases[] = {
        {L"\ta  b ", 0, L" a b "},
        {L"\ta  b ", 2, L"ab"},
        {L"x = 'a  b'  \"c  d", 1, L"x = 'a  b' \"c  d"},
        {L"x  'a  b'", 3, L"x'a  b'"},
        {L"", 0, L""},
    };
    // clang-format on
    for (const Case &c : cases) {
        StrStore s(c.text);
        s.collapseWhitespace(c.flags);
        EXPECT_STREQ(s.getString(), c.expected) << c.text << " / " << c.flags;
    }

    StrStore spaces(L"   ");
    spaces.trim();
    EXPECT_TRUE(spaces.isEmpty());
    // Trimming everything away leaves an empty text with its buffer still there, not a string
    // without one.
    EXPECT_NE(spaces.getStringPtr(), nullptr);
    StrStore both(L" \u2003a b\n");
    both.trim();
    EXPECT_STREQ(both.getString(), L"a b");
    StrStore right(L"a b  ");
    right.trim();
    EXPECT_STREQ(right.getString(), L"a b");
    StrStore none(L"ab");
    // With nothing to trim the text must stay in the same buffer, so pointers into it remain
    // usable.
    const wchar_t *before = none.getString();
    none.trim();
    EXPECT_EQ(none.getString(), before);
    StrStore tail(L" a \t");
    tail.trimRight();
    EXPECT_STREQ(tail.getString(), L" a");

    StrStore normal(L"  many   spaces\there ");
    normal.normalizeWhitespace();
    EXPECT_STREQ(normal.getString(), L"many spaces here");
    StrStore removed(L" a b\tc ");
    removed.removeWhitespace();
    EXPECT_STREQ(removed.getString(), L"abc");
    // White space is normalized first, giving "a very long text". The limit of 8 includes the
    // three dots, which leaves five characters of the text.
    StrStore cut(L"  a   very long   text ");
    cut.normalizeAndTruncate(8);
    EXPECT_STREQ(cut.getString(), L"a ver...");
}

// A text trims alike under every character type: the breaking spaces of Unicode go, the no-break
// ones stay. The C locale's wide class knows only ASCII, the UTF-8 locales' knows U+2000.
TEST(StrStoreEditingTest, TrimmingDoesNotDependOnTheLocale)
{
    // The unchanged rows go beyond the no-break spaces: U+0085, the zero-width U+200B and U+2060
    // and the controls U+001C and U+001F stop the trimming as well.
    struct Case {
        const wchar_t *text;
        const wchar_t *trimmed;
    } cases[] = {
        {L"\u2003a b\u3000", L"a b"},
        {L"\u1680\u2028a\u2029\u205F", L"a"},
        {L"\u200Aa\v", L"a"},
        {L"\u00A0a\u202F", L"\u00A0a\u202F"},
        {L"\u2007a\u0085", L"\u2007a\u0085"},
        {L"\u200Ba\u2060", L"\u200Ba\u2060"},
        {L"\x1F a \x1C", L"\x1F a \x1C"},
    };
    const std::string processCtype = std::setlocale(LC_CTYPE, nullptr);
    for (const char *locale : {"C", "de_DE.UTF-8", "tr_TR.UTF-8"}) {
        // Locales that are not installed are passed over; "C" exists everywhere, so the table is
        // run at least once.
        if (std::setlocale(LC_CTYPE, locale) == nullptr)
            continue;
        for (const Case &c : cases) {
            StrStore plain(c.text);
            plain.trim();
            EXPECT_STREQ(plain.getString(), c.trimmed) << locale;
            StrStoreInline inlined(c.text);
            inlined.trim();
            EXPECT_STREQ(inlined.getString(), c.trimmed) << locale;
        }
        EXPECT_TRUE(StrStore(L"\u2003\u3000 ").isAllWhitespace()) << locale;
        EXPECT_FALSE(StrStore(L"\u2003\u00A0").isAllWhitespace()) << locale;
    }
    std::setlocale(LC_CTYPE, processCtype.c_str());
}

TEST(StrStoreEditingTest, Substrings)
{
    StrStore s(L"abcdef");
    StrStore out(L"old");
    struct Case {
        // A negative start uses up part of the count: from -2, five characters cover two places
        // before the text and then "abc", and from -7 they end before it begins. A count of -1
        // means up to the end, and one that is too large is clipped.
        int64_t start, count;
        const wchar_t *expected;
    } cases[] = {{-2, 5, L"abc"}, {-7, 5, L""}, {1, 2, L"bc"}, {4, 99, L"ef"}, {2, -1, L"cdef"}, {6, 1, L""}};
    for (const Case &c : cases) {
        s.getSubstring(out, c.start, c.count);
        EXPECT_STREQ(out.getString(), c.expected) << c.start << "," << c.count;
    }

    StrStore lines(L"a\r\nb\rc\nd");
    // Flag 2 puts one blank for each line break, with "\r\n" taken as a single break; flag 1 drops
    // the breaks.
    lines.getSubstring(out, 0, -1, 2);
    EXPECT_STREQ(out.getString(), L"a b c d");
    lines.getSubstring(out, 0, -1, 1);
    EXPECT_STREQ(out.getString(), L"abcd");

    StrStore self(L"abcdef");
    // The target may be the string itself, so the source must not be cleared before the part is
    // copied.
    self.getSubstring(self, 2, 3);
    EXPECT_STREQ(self.getString(), L"cde");
    self.getSubstringRange(self, 1, -1);
    EXPECT_STREQ(self.getString(), L"de");
    // The second number is the index of the last character, inclusive: 1 to 3 gives three
    // characters. In getSubstring the same place holds a count.
    s.getSubstringRange(out, 1, 3);
    EXPECT_STREQ(out.getString(), L"bcd");
    s.getSubstringRange(out, 4, 99);
    EXPECT_STREQ(out.getString(), L"ef");

    StrStore withControls(L"a\u0001b\tc");
    withControls.getPrintableRange(out, 0, -1);
    EXPECT_STREQ(out.getString(), L"abc");

    StrStore context(L"0123456789\nabcdefghij");
    // Position 10 is the line feed, which is shown as a blank between the brackets; the same
    // happens to it in the surrounding text.
    context.debugContext(out, 10, 1);
    EXPECT_STREQ(out.getString(), L"0123456789 [[[   ]]] abcdefghij");
    context.debugContext(out, 2, 2);
    EXPECT_STREQ(out.getString(), L"01 [[[ 23 ]]] 456789 abcdefghij");
}

TEST(StrStoreEditingTest, ChoppingAndCutting)
{
    StrStore s(L"abcdef");
    EXPECT_EQ(s.chopCharacters(6, 4), 6);
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(s.chopCharacters(1, 4), 0);

    StrStore bars(L" | |");
    EXPECT_EQ(bars.chopCharacters(0, 2), 0);
    EXPECT_STREQ(bars.getString(), L" | |");
    StrStore lead(L"| |x|");
    // With flag 2 the three characters before 'x' go and the bar after it stays, while the text
    // above, which begins with a blank, is left whole.
    EXPECT_EQ(lead.chopCharacters(0, 2), 3);
    EXPECT_STREQ(lead.getString(), L"x|");
    EXPECT_EQ(lead.capacity(), 32u);

    StrStore left(L"abcdef");
    EXPECT_EQ(left.chopLeft(2), 2);
    EXPECT_STREQ(left.getString(), L"cdef");
    EXPECT_EQ(left.chopLeft(0), 0);
    // Flag 1 takes the character from the end, so "cdef" becomes "cde". With flags 0 nothing is
    // removed.
    EXPECT_EQ(left.chopCharacters(1, 1), 1);
    EXPECT_STREQ(left.getString(), L"cde");
    EXPECT_EQ(left.chopCharacters(1, 0), 0);
    // The result is the number really removed, 3, not the 5 asked for.
    EXPECT_EQ(left.chopRight(5), 3);
    EXPECT_TRUE(left.isEmpty());

    StrStore r(L"abc;");
    EXPECT_EQ(r.removeTrailingChar(L';'), 1);
    EXPECT_EQ(r.removeTrailingChar(L';'), 0);
    r.removeLast(1);
    EXPECT_STREQ(r.getString(), L"ab");
    r.truncateTo(5);
    EXPECT_STREQ(r.getString(), L"ab");
    r.truncateTo(1);
    EXPECT_STREQ(r.getString(), L"a");

    const wchar_t *text = L"range";
    StrStore big(0, size_t{4096});
    // The end pointer is inclusive, so 1 to 3 gives "ang". An end before the start gives an empty
    // text.
    big.setStringFromRange(text + 1, text + 3);
    EXPECT_STREQ(big.getString(), L"ang");
    EXPECT_EQ(big.capacity(), 1024u);
    big.setStringFromRange(text + 2, text);
    EXPECT_TRUE(big.isEmpty());
    big.setStringFromCount(text, 2);
    EXPECT_STREQ(big.getString(), L"ra");
    big.setStringFromCount(text, 0);
    EXPECT_TRUE(big.isEmpty());
    StrStore own(L"abcdef");
    // Both pointers lie in the string's own buffer, so the characters must be moved before that
    // storage is overwritten or given up.
    own.setStringFromRange(own.getString() + 2, own.getString() + 4);
    EXPECT_STREQ(own.getString(), L"cde");
}

TEST(StrStoreEditingTest, JoiningWords)
{
    StrStore s(0, 0, 0);
    // A blank is put in only where it is needed: not before the first word, not before " two",
    // which brings its own, and not for an empty word.
    s.appendWord(L"one");
    EXPECT_STREQ(s.getString(), L"one");
    s.appendWord(L" two");
    s.appendWord(StrStore(L"three"));
    s.appendWord(L"");
    EXPECT_STREQ(s.getString(), L"one two three");
    s.appendSpaceIfNeeded();
    s.appendSpaceIfNeeded();
    EXPECT_STREQ(s.getString(), L"one two three ");

    StrStore list;
    list.appendWithComma(StrStore(L"a"));
    list.appendWithComma(StrStore());
    // The list now ends in a separator, so the next item gets no second one. The empty item before
    // added nothing.
    list.append(L", ");
    list.appendWithComma(StrStore(L"b"));
    EXPECT_STREQ(list.getString(), L"a, b");

    StrStore unquoted;
    unquoted.appendUnquoted(StrStore(L"\"quoted\""));
    unquoted.appendUnquoted(StrStore(L"\"open"));
    // The closing quote is dropped only when there was an opening one, so this text keeps its
    // quote. The lone quote that follows adds nothing.
    unquoted.appendUnquoted(StrStore(L"plain\""));
    unquoted.appendUnquoted(StrStore(L"\""));
    EXPECT_STREQ(unquoted.getString(), L"quotedopenplain\"");

    StrStore q(L"x");
    q.quote();
    EXPECT_STREQ(q.getString(), L"\"x\"");
    StrStore emptyQuote(0, 0, 0);
    emptyQuote.quote();
    EXPECT_STREQ(emptyQuote.getString(), L"\"\"");
}
