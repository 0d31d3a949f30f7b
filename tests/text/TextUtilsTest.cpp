/*
 * Checks the string helpers: trimming, quotes, character filters, small word forms, replacing and
 * editing, and the token reader. Most checks build a StrStore, change it in place and compare both
 * the return value and the remaining text. Two sets of whitespace run through the code: HTML
 * whitespace leaves out the vertical tab, plain whitespace includes it, and many checks exist to
 * keep the two apart.
 */
#include "text/TextUtils.h"

#include <string>

#include <gtest/gtest.h>

#include "core/StrStore.h"

namespace {

// Returns a std::wstring so that the comparisons look at the characters; two plain wide pointers
// would be compared as addresses.
std::wstring collapsed(const wchar_t *text)
{
    StrStore s(text);
    s.collapseHtmlWhitespace();
    return s.getString();
}

}  // namespace

// The ends are trimmed first. If no run of two or more whitespace characters is left, the text
// stays as it is, so the tab in "a\tb" survives. If there is one, the whole text is rebuilt and
// single tabs become spaces too: "a\tb\n\nc" gives "a b c".
TEST(TextUtilsTest, CollapseHtmlWhitespaceRebuildsOnlyWhenARunRemains)
{
    EXPECT_EQ(collapsed(L" a  b "), L"a b");
    EXPECT_EQ(collapsed(L"a\tb"), L"a\tb");
    EXPECT_EQ(collapsed(L"a\tb\n\nc"), L"a b c");
    EXPECT_EQ(collapsed(L""), L"");
    EXPECT_EQ(collapsed(L"   "), L"");
    // A wider space is text: it stays, at the ends too, and parts no run.
    EXPECT_EQ(collapsed(L" \u2003a\u3000 "), L"\u2003a\u3000");
    EXPECT_EQ(collapsed(L"\ta \u00A0 b\n"), L"a \u00A0 b");
    EXPECT_EQ(collapsed(L"a\u2003\u2003b"), L"a\u2003\u2003b");
}

TEST(TextUtilsTest, HtmlAndPlainWhitespaceStayApart)
{
    // The literal is split because a hex escape takes in all the hex digits that follow: in one
    // piece, the letters a and b would become part of the character code.
    StrStore html(L"\x0B"
                  L"ab ");
    EXPECT_TRUE(html.trimHtmlWhitespace());
    EXPECT_STREQ(html.getString(), L"\x0B"
                                   L"ab");
    // The return value tells whether anything was removed, so a second trim gives false.
    EXPECT_FALSE(html.trimHtmlWhitespace());

    StrStore plain(L"\x0B"
                   L"ab ");
    plain.trimLeft();
    EXPECT_STREQ(plain.getString(), L"ab ");

    StrStore onlySpace(L" \t\n");
    EXPECT_TRUE(onlySpace.trimHtmlWhitespace());
    EXPECT_TRUE(onlySpace.isEmpty());

    StrStore both(L"\t a b \r");
    EXPECT_TRUE(both.trimHtmlWhitespace());
    EXPECT_STREQ(both.getString(), L"a b");

    // Trimming from the right stops at the vertical tab, which is neither a space nor a tab, so
    // the space before it stays as well.
    StrStore tabs(L" \ta \x0B\t ");
    tabs.trimSpacesAndTabs();
    EXPECT_STREQ(tabs.getString(), L"a \x0B");

    int64_t first = -5, last = -5;
    StrStore range(L"  ab\x0B");
    // Both ends are inclusive indexes. In "  ab\x0B" the letters are at 2 and 3, so the plain
    // range is 2 to 3; the HTML range keeps the vertical tab at 4.
    EXPECT_TRUE(range.getTrimmedRange(first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    EXPECT_TRUE(range.getHtmlTrimmedRange(first, last));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(StrStore(L"\x0B x").firstNonSpaceChar(), L'x');
    // Zero stands for text that has nothing but whitespace.
    EXPECT_EQ(StrStore(L" ").firstNonSpaceChar(), 0);
}

// The kind selects where whitespace has to be: 1 at the start, 2 at the end, 5 between other
// characters. That is why " a b" passes with 5 and " ab " doesn't. An unknown kind such as 9 gives
// false.
TEST(TextUtilsTest, WhitespaceKinds)
{
    struct Case {
        const wchar_t *text;
        int kind;
        bool expected;
    };
    const Case cases[] = {
        {L"a b", 5, true},
        {L" a b", 5, true},
        {L" ab ", 5, false},
        {L"ab", 5, false},
        {L" a", 1, true},
        {L"a ", 1, false},
        {L"a\n", 2, true},
        {L"a\tb", 3, false},
        {L"a\tb", 4, true},
        {L"a\x0B"
         L"b",
         4, false},
        {L"a b", 9, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StrStore(c.text).hasWhitespaceOfKind(c.kind), c.expected) << c.text << " " << c.kind;

    StrStore vt(L"a\x0B"
                L"b");
    // The three low bits together still leave out the vertical tab; it has the bit 0x8 to itself.
    EXPECT_FALSE(vt.hasWhitespace(0x1 | 0x2 | 0x4));
    EXPECT_TRUE(vt.hasWhitespace(0x8));
    EXPECT_FALSE(vt.containsHtmlWhitespace());
}

// isQuoted and unquote need the same quote character at both ends. stripQuotes looks at each end
// by itself, so it also handles a mismatched pair and a quote that is never closed.
TEST(TextUtilsTest, Quotes)
{
    EXPECT_TRUE(StrStore(L"'a'").isQuoted());
    EXPECT_FALSE(StrStore(L"'a\"").isQuoted());
    // A single quote character can't serve as both the opening and the closing one.
    EXPECT_FALSE(StrStore(L"\"").isQuoted());
    EXPECT_TRUE(StrStore(L"\"\"").isDoubleQuoted());
    EXPECT_FALSE(StrStore(L"''").isDoubleQuoted());

    StrStore q(L"'ab'");
    EXPECT_TRUE(q.unquote());
    EXPECT_STREQ(q.getString(), L"ab");
    EXPECT_FALSE(q.unquote());

    StrStore mixed(L"'ab\"");
    EXPECT_TRUE(mixed.stripQuotes());
    EXPECT_STREQ(mixed.getString(), L"ab");
    StrStore open(L"\"ab");
    EXPECT_TRUE(open.stripQuotes());
    EXPECT_STREQ(open.getString(), L"ab");
    EXPECT_FALSE(open.stripQuotes());
}

TEST(TextUtilsTest, FiltersFollowTheLocaleLetters)
{
    StrStore letters(L"Zo\u00EB 42!");
    letters.keepLetters();
    EXPECT_STREQ(letters.getString(), L"Zo\u00EB");
    StrStore alnum(L"Zo\u00EB 42!");
    alnum.keepLettersOrDigits();
    EXPECT_STREQ(alnum.getString(), L"Zo\u00EB42");
    StrStore digits(L"Zo\u00EB 42!");
    digits.keepDigits();
    EXPECT_STREQ(digits.getString(), L"42");
    StrStore printable(L"a\x01"
                       L"b\x7F");
    printable.keepPrintable();
    EXPECT_STREQ(printable.getString(), L"ab");
    // U+0180 is a letter outside the extra Latin range.
    StrStore ex(L"\u00D7\u0180a");
    // Argument 0 keeps letters alone and drops the multiplication sign U+00D7; argument 1 also
    // keeps the extra Latin range, which contains that sign.
    ex.keepLettersEx(0);
    EXPECT_STREQ(ex.getString(), L"\u0180a");
    StrStore exLatin(L"\u00D7\u0180a");
    exLatin.keepLettersEx(1);
    EXPECT_STREQ(exLatin.getString(), L"\u00D7\u0180a");
}

TEST(TextUtilsTest, CharacterClassTests)
{
    EXPECT_TRUE(isNameStartChar(L':'));
    EXPECT_TRUE(isNameStartChar(0x3001));
    EXPECT_FALSE(isNameStartChar(L'-'));
    // The multiplication sign lies in the middle of the accented Latin letters, but XML leaves it
    // out of the name characters. In the same way the hyphen and U+00B7 may continue a name but
    // not start it.
    EXPECT_FALSE(isNameStartChar(0xD7));
    EXPECT_TRUE(isXmlNameChar(L'-'));
    EXPECT_TRUE(isXmlNameChar(0xB7));
    EXPECT_TRUE(startsWithXmlNameAndSpace(L"xml-stylesheet href"));
    // A name that ends the text isn't enough; whitespace has to follow it.
    EXPECT_FALSE(startsWithXmlNameAndSpace(L"xml"));
    EXPECT_FALSE(startsWithXmlNameAndSpace(L"xml?"));
    EXPECT_FALSE(startsWithXmlNameAndSpace(L"1a "));

    EXPECT_TRUE(isNameTokenText(L"a-b.c_d:1", 0));
    EXPECT_FALSE(isNameTokenText(L"a b", 0));
    EXPECT_FALSE(isNameTokenText(L"ab", 1));
    EXPECT_TRUE(isUnquotedAttributeValueText(L"a/b", 0));
    EXPECT_FALSE(isUnquotedAttributeValueText(L"a`b", 0));
    // An attribute value without quotes can't be empty, while other tests here, such as
    // isPrintableAscii, accept empty text.
    EXPECT_FALSE(isUnquotedAttributeValueText(L"", 0));
    EXPECT_TRUE(isHashDelimitedName(L"#a#"));
    EXPECT_FALSE(isHashDelimitedName(L"#1#"));
    EXPECT_FALSE(isHashDelimitedName(L"#a"));
    // The space may fill the fourth place, but at least three capitals are needed and five are too
    // many.
    EXPECT_TRUE(isThreeOrFourCapitals(L"ABC "));
    EXPECT_FALSE(isThreeOrFourCapitals(L"AB  "));
    EXPECT_FALSE(isThreeOrFourCapitals(L"ABCDE"));
    EXPECT_TRUE(StrStore(L"").isPrintableAscii());
    EXPECT_FALSE(StrStore(L"\u00E9").isPrintableAscii());

    EXPECT_TRUE(isTextOfKind(L"", 2));
    EXPECT_FALSE(isTextOfKind(L"1a", 2));
    EXPECT_FALSE(isTextOfKind(L"Arial Black", 4));
    EXPECT_FALSE(isTextOfKind(L"Arial \t Black-2", 4));
    EXPECT_TRUE(isTextOfKind(L"Arial  Black ", 4));
    EXPECT_TRUE(isTextOfKind(L"3D", 4));
    EXPECT_TRUE(isTextOfKind(L"Font_1", 4));
    EXPECT_TRUE(isTextOfKind(L"", 4));
    EXPECT_FALSE(isTextOfKind(L"x", 3));
    // The vertical tab separates words like a space does, which leaves a, bc and d.
    EXPECT_EQ(countWords(L" a  bc\x0B"
                         L"d "),
              3);
}

TEST(TextUtilsTest, WordsForMessages)
{
    EXPECT_STREQ(getIndefiniteArticle(L"HTML"), L"a");
    EXPECT_STREQ(getIndefiniteArticle(L"img"), L"an");
    // A lone 8 takes "an", as it is spoken, but "8-bit" gets "a".
    EXPECT_STREQ(getIndefiniteArticle(L"8 images"), L"an");
    EXPECT_STREQ(getIndefiniteArticle(L"8-bit"), L"a");
    EXPECT_STREQ(getIndefiniteArticle(L""), L"a");
    EXPECT_STREQ(getIndefiniteArticle(nullptr), L"a");
    // For null this variant returns an empty string, where getIndefiniteArticle falls back to "a".
    EXPECT_STREQ(getIndefiniteArticleFor(nullptr), L"");
    EXPECT_STREQ(getIndefiniteArticle(StrStore(L"Element").getString()), L"an");

    StrStore out;
    makePlural(out, L"error", 1);
    EXPECT_STREQ(out.getString(), L"error");
    // Only a count of 1 gives the singular, so zero errors are plural.
    makePlural(out, L"error", 0);
    EXPECT_STREQ(out.getString(), L"errors");
    makePlural(out, nullptr, 2);
    EXPECT_TRUE(out.isEmpty());
    // The word is passed without its last letter: the function adds "ies" or "y" to the stem.
    makePluralY(out, L"propert", 2);
    EXPECT_STREQ(out.getString(), L"properties");
    makePluralY(out, L"propert", 1);
    EXPECT_STREQ(out.getString(), L"property");
}

TEST(TextUtilsTest, HistogramSimilarityScoresIdenticalWordsByLength)
{
    // Not initialised here, so building the histogram has to set the entries for letters that
    // don't occur as well.
    int32_t counts[256];
    buildCharacterHistogram(counts, L"color");
    EXPECT_EQ(counts[L'o'], 2);
    // Identical words score one point per letter, so the best possible score grows with the length
    // of the word. A word with no letter in common ends up below zero.
    EXPECT_EQ(characterHistogramSimilarity(counts, L"color"), 5);
    // colour: c,o,l,o,r shared (5), one extra 'u' (-1).
    EXPECT_EQ(characterHistogramSimilarity(counts, L"colour"), 4);
    EXPECT_LT(characterHistogramSimilarity(counts, L"width"), 0);
}

TEST(TextUtilsTest, ReplaceAndEdit)
{
    StrStore s(L"aaaa");
    // Matches don't overlap and replaced text isn't searched again: "aaaa" holds two pairs, each
    // becomes one letter, and the result "aa" stays.
    EXPECT_EQ(s.replaceAll(L"aa", L"a"), 2);
    EXPECT_STREQ(s.getString(), L"aa");
    EXPECT_EQ(s.replaceAll(L"", L"x"), 0);
    // A null replacement changes nothing, unlike an empty one, which deletes the matches.
    EXPECT_EQ(s.replaceAll(L"a", nullptr), 0);
    EXPECT_STREQ(s.getString(), L"aa");

    StrStore noCase(L"A-a-A-a");
    // The third argument turns case sensitivity on and the last limits the number of replacements;
    // 0 sets no limit, as the call on self below shows.
    EXPECT_EQ(noCase.replaceAllEx(L"a", L"bb", false, 2), 2);
    EXPECT_STREQ(noCase.getString(), L"bb-bb-A-a");
    EXPECT_EQ(noCase.replaceAllNoCase(L"A", L""), 2);
    EXPECT_STREQ(noCase.getString(), L"bb-bb--");

    StrStore self(L"abab");
    // The search text is the string being rewritten, so it has to remain readable until the
    // replacing is done.
    EXPECT_EQ(self.replaceAllEx(self, StrStore(L"x"), true, 0), 1);
    EXPECT_STREQ(self.getString(), L"x");

    StrStore big(0, size_t{500});
    big.append(L"xyx");
    big.replaceAllEx(L"y", L"", true, 4);
    // A replacement that shortens the text must not give up the space reserved earlier.
    EXPECT_GE(big.capacity(), 500u);

    StrStore e(L"abcde");
    // The end index is exclusive: 1 to 3 removes b and c. An end of -1 means up to the end of the
    // text.
    EXPECT_TRUE(e.eraseRange(1, 3));
    EXPECT_STREQ(e.getString(), L"ade");
    StrStore e2(L"abcde");
    EXPECT_TRUE(e2.eraseRange(2, -1));
    EXPECT_STREQ(e2.getString(), L"ab");
    EXPECT_FALSE(e2.eraseRange(3, 4));
    EXPECT_FALSE(e2.eraseRange(1, 0));
    // An empty range at the very end is valid, while a start beyond the end or a reversed range is
    // refused.
    EXPECT_TRUE(e2.eraseRange(2, 2));

    StrStore ins(L"ac");
    ins.insertAt(L"b", 1);
    // A position beyond the end is ignored; the text isn't added at the end instead.
    ins.insertAt(L"!", 9);
    EXPECT_STREQ(ins.getString(), L"abc");
    ins.insertAfterNoCase(L"-", L"B");
    EXPECT_STREQ(ins.getString(), L"ab-c");
    ins.insertAfterNoCase(L"-", L"z");
    EXPECT_STREQ(ins.getString(), L"ab-c");

    StrStore w(L"b");
    w.prependWithSpace(L"a");
    EXPECT_STREQ(w.getString(), L"a b");
    // A space is put in between only when the new front part doesn't already end in whitespace.
    w.prependWithSpace(L"x\t");
    EXPECT_STREQ(w.getString(), L"x\ta b");

    StrStore pre(L"HTTP://x");
    EXPECT_FALSE(pre.removePrefixNoCase(L"https", -1));
    // The length 4 compares and removes just "http". With -1 the whole prefix must match, and it
    // fails on the missing s.
    EXPECT_TRUE(pre.removePrefixNoCase(L"https", 4));
    EXPECT_STREQ(pre.getString(), L"://x");

    StrStore t(L"//a/b");
    // The result is the index of the slash at which the text is cut, and with these options the
    // slash itself stays.
    EXPECT_EQ(t.truncateAtCharEx(L'/', 1 | 2), 3);
    EXPECT_STREQ(t.getString(), L"//a/");
    EXPECT_EQ(t.truncateAtChar(L'q'), -1);
    EXPECT_EQ(t.truncateAtChar(0), -1);

    StrStore url(L"a#b#c");
    StrStore fragment;
    // Returns the number of characters removed, not a position: "#c" has two. The fragment starts
    // at the last hash sign and includes it.
    EXPECT_EQ(url.removeFragment(&fragment), 2);
    EXPECT_STREQ(url.getString(), L"a#b");
    EXPECT_STREQ(fragment.getString(), L"#c");

    StrStore file(L"page.HTML");
    EXPECT_EQ(file.removeSuffixNoCase(L".html"), 5);
    EXPECT_STREQ(file.getString(), L"page");
    EXPECT_EQ(file.removeSuffixNoCase(StrStore(L"longer than page")), 0);

    StrStore narrow;
    const char *bytes = "x\xC3\xA9y";
    // The second pointer is the last byte, not one past it: the two bytes form a single UTF-8
    // character. A last byte before the first gives empty text.
    narrow.setFromNarrowRange(bytes + 1, bytes + 2);
    EXPECT_STREQ(narrow.getString(), L"\u00E9");
    narrow.setFromNarrowRange(bytes + 2, bytes + 1);
    EXPECT_TRUE(narrow.isEmpty());

    StrStore before;
    getTextBeforeParenthesis(before, L"rgb(1)");
    EXPECT_STREQ(before.getString(), L"rgb");
    // Without a parenthesis the output is emptied; the whole word isn't copied.
    getTextBeforeParenthesis(before, L"red");
    EXPECT_TRUE(before.isEmpty());
}

TEST(TextUtilsTest, SmallConversions)
{
    EXPECT_EQ(mapTriState(0), 0);
    EXPECT_EQ(mapTriState(3), 2);
    EXPECT_EQ(mapTriState(7), 1);
    EXPECT_EQ(findNarrowNoCase("<meta CHARSET=x>", "charset="), 6);
    EXPECT_EQ(findNarrowNoCase("abc", "abcd"), -1);
    EXPECT_EQ(findNarrowNoCase(nullptr, "a"), -1);
    EXPECT_EQ(countChar(L"a,b,,c", L','), 3);
}

// The result is 1 for a quoted token, 0 for a bare one, 2 when the closing quote is missing and -1
// when there is nothing to read. The cursor is moved to the token's first character, and next is
// where the following call has to start.
TEST(TextUtilsTest, ReadQuotedToken)
{
    const wchar_t *text = L"  'a b' c";
    const wchar_t *cursor = text;
    const wchar_t *end = nullptr;
    const wchar_t *next = nullptr;
    EXPECT_EQ(readQuotedToken(&cursor, &end, &next), 1);
    // The end pointer is on the last character, so the range needs one added.
    EXPECT_EQ(std::wstring(cursor, end + 1), L"a b");
    EXPECT_STREQ(next, L" c");

    cursor = next;
    EXPECT_EQ(readQuotedToken(&cursor, &end, &next), 0);
    EXPECT_EQ(std::wstring(cursor, end + 1), L"c");
    EXPECT_EQ(*next, 0);

    const wchar_t *open = L"'abc";
    cursor = open;
    EXPECT_EQ(readQuotedToken(&cursor, &end, &next), 2);
    EXPECT_EQ(std::wstring(cursor, end + 1), L"abc");
    // With no closing quote, next stops at the terminator and doesn't go past it.
    EXPECT_EQ(next, open + 4);

    const wchar_t *empty = L"'' x";
    cursor = empty;
    EXPECT_EQ(readQuotedToken(&cursor, &end, &next), 1);
    // An empty token can't be told from the pointers alone: end equals cursor for a one-character
    // token such as c too.
    EXPECT_EQ(end, cursor);
    EXPECT_STREQ(next, L" x");

    cursor = L"   ";
    EXPECT_EQ(readQuotedToken(&cursor, &end, &next), -1);
    // When nothing is read, end is reset to null, so the pointer from the previous token isn't
    // left behind.
    EXPECT_EQ(end, nullptr);
    cursor = nullptr;
    EXPECT_EQ(readQuotedToken(&cursor, &end, &next), -1);
}
