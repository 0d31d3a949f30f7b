/*
 * Pins down how wide strings answer questions about equality, order, prefixes, lists, searches,
 * character classes and numbers. The same question is often put to a StrStore member and to a free
 * function on plain pointers, because null, empty and non-ASCII input can be treated differently
 * by each. A string built from three zeros appears next to a default-built one wherever the two
 * should agree or differ. Each test builds its own strings; what they share is the process's
 * character type, which the tests that switch it save first and put back at the end.
 */
#include <gtest/gtest.h>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/StrStoreInline.h"
#include "core/WideText.h"

#include <clocale>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string>
#include <vector>

TEST(StrStoreCompareTest, EqualityTreatsMissingBuffersAsEmpty)
{
    StrStore bare(0, 0, 0);
    StrStore empty;
    EXPECT_TRUE(StrStore::equals(bare, empty));
    EXPECT_TRUE(StrStore::equalsNoCase(bare, empty));
    EXPECT_TRUE(bare.equals(&empty));
    // The names are close but the null rules differ: isEqualNoCase takes a null pointer as an
    // empty text, while equals and equalsNoCase answer false for it. One cannot replace the other
    // where null may arrive.
    EXPECT_TRUE(empty.isEqualNoCase(static_cast<const wchar_t *>(nullptr)));
    EXPECT_FALSE(empty.equals(static_cast<const wchar_t *>(nullptr)));
    EXPECT_FALSE(empty.equalsNoCase(static_cast<const wchar_t *>(nullptr)));
    EXPECT_FALSE(empty.equals(static_cast<const StrStoreBase *>(nullptr)));
    EXPECT_TRUE(bare.equals(L""));

    StrStore s(L"Text");
    EXPECT_TRUE(s.equals(L"Text"));
    // The count is the length of the argument and does not shorten the string itself. With 4,
    // "Texts" is read as "Text" and matches; with 3, "Text" is read as "Tex" and the string has
    // one character too many.
    EXPECT_TRUE(s.equals(L"Texts", 4));
    EXPECT_FALSE(s.equals(L"Text", 3));
    EXPECT_TRUE(s.equalsNoCase(L"tEXT"));
    EXPECT_TRUE(s.equalsNoCase(L"tEXTs", 4));
    EXPECT_TRUE(s.isNotEqualNoCase(L"Tex"));
    // Here the count limits both sides, so "Text" and "Tex!" are compared as "Tex". When the
    // argument ends before the count is reached, as "Te" does with 3, the texts differ.
    EXPECT_TRUE(s.equalsN(L"Tex!", 3));
    EXPECT_TRUE(s.equalsNNoCase(L"tex!", 3));
    EXPECT_FALSE(s.equalsN(L"Te", 3));
    EXPECT_TRUE(StrStore(L"x").equalsChar(L'x'));
    EXPECT_FALSE(StrStore(L"xx").isSingleChar(L'x'));

    // The small-buffer string shares the read-only members.
    StrStoreInline in(L"TEXT");
    EXPECT_TRUE(StrStore::equalsNoCase(s, in));
    EXPECT_FALSE(StrStore::equals(s, in));
    EXPECT_TRUE(StrStore::isNotEqualNoCase(in, StrStoreInline(L"TEXTS")));

    StrStore a(L"apple"), b(L"Banana");
    // The exact order goes by character code, where 'B' (66) comes before 'a' (97), so "apple" is
    // not less than "Banana"; without case it is. A null string sorts before a real one.
    EXPECT_FALSE(StrStore::lessThan(nullptr, &a, &b));
    EXPECT_TRUE(StrStore::lessThanNoCase(nullptr, &a, &b));
    EXPECT_TRUE(StrStore::lessThan(nullptr, nullptr, &a));
}

// Nothing in this test sets the locale, so the results for letters beyond ASCII rest on the
// character type in force when it runs.
TEST(StrStoreCompareTest, NoCaseFollowsTheProcessLocale)
{
    // Under C.UTF-8 the wide case mappings cover letters beyond ASCII.
    StrStore s(L"Zo\u00EB");
    EXPECT_TRUE(s.equalsNoCase(L"ZO\u00CB"));
    EXPECT_EQ(compareNoCase(L"\u00E9t\u00E9", L"\u00C9T\u00C9"), 0);
    EXPECT_LT(compareNoCase(L"a", L"B"), 0);
    // The limit of 2 stops the comparison before 'c' meets 'D', which would make the texts differ.
    EXPECT_EQ(compareNNoCaseA("ABc", "abD", 2), 0);
    EXPECT_TRUE(equalsNoCase(L"\u0394", L"\u03B4"));
    EXPECT_FALSE(equalsNoCase(nullptr, L""));
    EXPECT_TRUE(containsCharNoCase(L"stra\u00DFe", L'S'));
    EXPECT_TRUE(containsCharNoCase(L"caf\u00C9", L'\u00E9'));

    StrStore word(L"\u00C9t\u00E9");
    word.toLowerCase();
    EXPECT_STREQ(word.getString(), L"\u00E9t\u00E9");
    word.toUpperCase();
    EXPECT_STREQ(word.getString(), L"\u00C9T\u00C9");
    // With 0 the letter is looked for beyond the start: the digits and the blank are passed over
    // and the letter at index 3 is raised. With 1 the same kind of text stays unchanged, because
    // its first character is a digit.
    StrStore first(L"12 \u00E9cole");
    first.upperCaseFirstLetter(0);
    EXPECT_STREQ(first.getString(), L"12 \u00C9cole");
    StrStore onlyFirst(L"12 abc");
    onlyFirst.upperCaseFirstLetter(1);
    EXPECT_STREQ(onlyFirst.getString(), L"12 abc");
    EXPECT_EQ(StrStore(L"Abc").firstCharLower(), L'a');
    EXPECT_EQ(StrStore(L"\u00C9").firstCharLower(), L'\u00C9');  // single-byte mapping
}

// The plain prefix tests stop at the first difference; the case-blind one hands a character
// beyond ASCII to the locale's comparison of the rest.
TEST(StrStoreCompareTest, PrefixTestsOfPlainTexts)
{
    // The second row has a prefix longer than its text, so the comparison must fail at the text's
    // terminator. An empty prefix fits a real text. In the last row two different accented letters
    // stay different without case too.
    const struct {
        const wchar_t *text;
        const wchar_t *prefix;
        bool exact;
        bool noCase;
    } cases[] = {
        {L"xmlns:a", L"xmlns:", true, true},
        {L"xmlns", L"xmlns:", false, false},
        {L"XMLNS:a", L"xmlns:", false, true},
        {L"abc", L"", true, true},
        {L"", L"a", false, false},
        {L"ab\u00E9c", L"AB\u00E9", false, true},
        {L"\u00E9a", L"\u00E9a", true, true},
        {L"a\u00E9", L"a\u00E8", false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(beginsWith(c.text, c.prefix), c.exact) << c.text << " / " << c.prefix;
        EXPECT_EQ(beginsWithNoCase(c.text, c.prefix), c.noCase) << c.text << " / " << c.prefix;
    }
    // Null on either side gives false, even with the empty prefix that the table accepts for a
    // real text.
    EXPECT_FALSE(beginsWith(nullptr, L""));
    EXPECT_FALSE(beginsWithNoCase(L"a", nullptr));
}

TEST(StrStoreCompareTest, PrefixesSuffixesAndCharacters)
{
    StrStore s(L"Hello World");
    EXPECT_TRUE(s.beginsWith(L"Hello"));
    EXPECT_FALSE(s.beginsWith(static_cast<const wchar_t *>(nullptr)));
    EXPECT_TRUE(s.beginsWith(StrStore(L"Hel")));
    EXPECT_FALSE(s.beginsWith(StrStore(L"Hello World!")));
    EXPECT_TRUE(s.beginsWithNoCase(L"hELLO"));
    EXPECT_TRUE(s.endsWith(L"World"));
    EXPECT_TRUE(s.endsWith(StrStore(L"d")));
    EXPECT_FALSE(s.endsWith(L"world"));
    EXPECT_TRUE(s.endsWithNoCase(L"WORLD"));
    // The suffix has 12 characters against 11 in the string, so the place where it would have to
    // start lies before the text.
    EXPECT_FALSE(s.endsWith(L"xHello World"));
    EXPECT_TRUE(s.endsWithChar(L'd'));
    EXPECT_TRUE(s.startsWithChar(L'H'));

    StrStore empty;
    // beginsWithChar compares with whatever stands first, so 0 matches the terminator of an empty
    // string; startsWithChar refuses it. Without a buffer there is no terminator to match, and the
    // answer is false.
    EXPECT_TRUE(empty.beginsWithChar(0));
    EXPECT_FALSE(empty.startsWithChar(0));
    EXPECT_FALSE(StrStore(0, 0, 0).beginsWithChar(0));
    EXPECT_EQ(empty.firstChar(), 0);
    EXPECT_EQ(empty.lastChar(), 0);
    // There is no last character to point at, so callers must check for null before reading
    // through the result.
    EXPECT_EQ(empty.lastCharPtr(), nullptr);
    EXPECT_EQ(*s.lastCharPtr(), L'd');

    EXPECT_TRUE(StrStore(L"HTTPS://x").isHttpUrl());
    EXPECT_FALSE(StrStore(L"ftp://x").isHttpUrl());
    // Case is ignored and a leading blank, tab or line feed is passed over before the scheme is
    // compared.
    for (const wchar_t *insecure : {L"http://x", L" \t\nHTTP:x", L"Ftp://x"})
        EXPECT_TRUE(StrStore(insecure).isInsecureUrl()) << insecure;
    // An empty text, a link without a scheme and "http:" further inside do not count. A no-break
    // space in front is not skipped, so it hides the scheme.
    for (const wchar_t *secure : {L"https://x", L"", L"//x", L"x http:", L"\u00a0http:x", L"mailto:a@b"})
        EXPECT_FALSE(StrStore(secure).isInsecureUrl()) << secure;
    StrStore mail(L"MailTo:a@b");
    EXPECT_TRUE(StrStore::beginsWithUrlScheme(&mail));
    EXPECT_FALSE(StrStore::beginsWithUrlScheme(nullptr));
    EXPECT_TRUE(beginsWithUrlScheme(L"gopher:x"));
    // A name followed by a colon is not enough: "file:" is refused while "gopher:" is accepted.
    EXPECT_FALSE(beginsWithUrlScheme(L"file:x"));
}

TEST(StrStoreCompareTest, ListsEndAtTheFirstEmptyEntry)
{
    // The empty entry ends the list for the default lookups, so "gamma" behind it is out of reach.
    // With nullEndedList the search goes on to the null pointer and finds it.
    const wchar_t *const list[] = {L"alpha", L"Beta", L"", L"gamma", nullptr};
    StrStore beta(L"BETA");
    EXPECT_TRUE(beta.isInListNoCase(list));
    EXPECT_FALSE(beta.isInList(list));
    EXPECT_TRUE(StrStore(L"Beta").isInList(list));
    EXPECT_FALSE(StrStore(L"gamma").isInListNoCase(list));
    EXPECT_TRUE(StrStore(L"GAMMA").isInListNoCase(list, nullEndedList));
    // An empty string is not found in the list, because the empty entry is an end mark and is not
    // compared as a member.
    EXPECT_FALSE(StrStore().isInListNoCase(list));
    EXPECT_FALSE(StrStore(0, 0, 0).isOneOfNoCase(list));
    EXPECT_FALSE(beta.isInListNoCase(nullptr));
    EXPECT_EQ(beta.findInListNoCase(list), 1);
    EXPECT_EQ(StrStore(L"x").findInListNoCase(list), -1);

    // The start value shows that the variable is written on a hit and on a miss. A hit stores the
    // index, 1 for "Beta"; a miss stores the number of entries before the end mark, 2, where
    // findInListNoCase gives -1.
    int64_t count = -5;
    EXPECT_TRUE(beta.indexInListNoCase(&count, list));
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(StrStore(L"x").indexInListNoCase(&count, list));
    EXPECT_EQ(count, 2);

    // A miss stores -1 here. "BETAMAX" also shows that the end mark is not tried as a prefix: an
    // empty prefix would fit, and the exact search would then report index 2.
    int64_t index = 7;
    EXPECT_TRUE(StrStore(L"alphabet").beginsWithOneOf(list, &index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(StrStore(L"BETAMAX").beginsWithOneOf(list, &index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(StrStore(L"BETAMAX").beginsWithOneOfNoCase(list, &index));
    EXPECT_EQ(index, 1);

    EXPECT_TRUE(isInListNoCase(L"ALPHA", list));
    EXPECT_TRUE(isInListNoCase(&beta, list));
    EXPECT_FALSE(isInListNoCase(static_cast<const StrStoreBase *>(nullptr), list));
    // Flag 1 asks for an exact comparison, so "ALPHA" misses "alpha"; with 0 case is ignored.
    EXPECT_FALSE(isInListWithFlags(L"ALPHA", list, 1));
    EXPECT_TRUE(isInListWithFlags(L"ALPHA", list, 0));
}

TEST(StrStoreCompareTest, IndexOfAndSearches)
{
    // The three groups start at 0, 3 and 6. Flag 4 ignores case, so "bca" matches "bcA" at 1. Flag
    // 2 accepts a match at the very end alone, hence 6 for "abc" and -1 for "ABC". Both together,
    // 6, let "ABC" match the final "abc".
    StrStore s(L"abcABCabc");
    EXPECT_EQ(s.indexOf(L"ABC", 0), 3);
    EXPECT_EQ(s.indexOf(L"ABC", 1), 3);
    EXPECT_EQ(s.indexOf(L"bca", 4), 1);
    EXPECT_EQ(s.indexOf(L"abc", 2), 6);
    EXPECT_EQ(s.indexOf(L"ABC", 2), -1);
    EXPECT_EQ(s.indexOf(L"ABC", 6), 6);
    EXPECT_EQ(s.indexOf(L"abcABCabcX", 2), -1);
    EXPECT_EQ(s.indexOf(nullptr, 0), -1);
    EXPECT_EQ(StrStore(0, 0, 0).indexOf(L"", 0), -1);
    EXPECT_TRUE(s.contains(L"cAB"));
    EXPECT_TRUE(s.containsNoCase(L"CAB"));
    EXPECT_FALSE(s.containsNoCase(StrStore(L"abcABCabcabc")));

    // The no-case scan pre-checks the first character with the single-byte mapping.
    StrStore accented(L"x\u00C9COLE");
    EXPECT_EQ(accented.indexOf(L"\u00C9cole", 4), 1);
    EXPECT_EQ(accented.indexOf(L"\u00E9cole", 4), -1);
    EXPECT_EQ(accented.findNoCase(L"\u00E9cole"), 1);  // the wide upper-case pre-check

    EXPECT_EQ(s.find(L"abc", 1), 6);
    EXPECT_EQ(s.find(StrStore(L"cA")), 2);
    EXPECT_EQ(s.find(L"abc", 99), -1);
    // An empty search text counts as not found, unlike with wcsstr, which would return the start
    // of the text.
    EXPECT_EQ(findString(L"abc", L""), -1);
    // The last argument cuts the search text to 2 characters, so "ca" is looked for and found at
    // 2; the 'x' is not compared.
    EXPECT_EQ(findString(L"abcabc", L"cax", 0, 2), 2);
    EXPECT_EQ(findString(nullptr, L"a"), -1);
    EXPECT_EQ(s.findNoCaseFrom(L"abc", 1), 3);
    // The "cA" at 2 lies before the start position, so the next match, "Ca" at 5, is the answer.
    EXPECT_EQ(s.findNoCaseFrom(StrStore(L"CA"), 3), 5);
    // This search is exact: the 'C' at 5 is passed over and the 'c' at 8 is found.
    EXPECT_EQ(s.findChar(L'c', 3), 8);
    EXPECT_EQ(s.indexOfChar(L'z'), -1);
    EXPECT_EQ(s.findChar(L'a', 100), -1);
    EXPECT_EQ(s.countChar(L'a'), 2);
    EXPECT_TRUE(s.hasChar(L'C'));
    EXPECT_TRUE(s.containsCharNoCase(L'C'));
    // The terminator is not part of the text. wcschr would find a 0 at the end, so it cannot stand
    // in for these functions.
    EXPECT_FALSE(s.hasChar(0));
    EXPECT_TRUE(wcsContainsChar(L"ab", L'b'));
    EXPECT_FALSE(wcsContainsChar(L"ab", 0));
}

TEST(StrStoreCompareTest, CharacterClassesAndWhiteSpaceTests)
{
    // An empty text fails the "all white" questions instead of passing for lack of a
    // counterexample. In the third row the no-break space counts in the variant named for it but
    // not as plain white space, and the blank after it is enough for htmlAtEnds, which needs white
    // space at one end and not at both.
    struct Case {
        const wchar_t *text;
        bool allWhite, allHtmlWhite, allWhiteOrNbsp, nonHtmlWhite, htmlAtEnds;
    } cases[] = {
        {L"", false, false, false, false, false},
        {L" \t\n", true, true, true, false, true},
        {L"\u00A0 ", false, false, true, true, true},
        {L"\u2003", true, false, true, true, false},  // an em space is white space, not HTML's
        {L"a b", false, false, false, true, false},
        {L" a", false, false, false, true, true},
    };
    for (const Case &c : cases) {
        StrStore s(c.text);
        EXPECT_EQ(s.isAllWhitespace(), c.allWhite) << s.length();
        EXPECT_EQ(s.isAllHtmlWhitespace(), c.allHtmlWhite) << s.length();
        EXPECT_EQ(s.isAllWhitespaceOrNbsp(), c.allWhiteOrNbsp) << s.length();
        EXPECT_EQ(s.hasNonHtmlWhitespace(), c.nonHtmlWhite) << s.length();
        EXPECT_EQ(s.hasHtmlWhitespaceAtEnds(), c.htmlAtEnds) << s.length();
    }
    EXPECT_FALSE(StrStore(L"\u00A0").hasNonHtmlWhitespaceOrNbsp());
    EXPECT_TRUE(StrStore(L"\u00A0x").hasNonWhitespaceOrNbsp());
    EXPECT_TRUE(StrStore(L"x ").endsWithWhitespace());
    EXPECT_TRUE(StrStore(L"\u2003x").beginsWithWhitespace());
    EXPECT_FALSE(StrStore(L"\u2003x").beginsWithHtmlWhitespace());

    // Unlike the white space tests, isAllDigits accepts an empty string, so a caller about to
    // parse a number has to check for emptiness itself. A string without a buffer is refused.
    EXPECT_TRUE(StrStore().isAllDigits());
    EXPECT_FALSE(StrStore(0, 0, 0).isAllDigits());
    EXPECT_TRUE(StrStore(L"0123").isAllDigits());
    EXPECT_FALSE(StrStore(L"12a").isAllDigits());

    // The form feed is where the two sets differ: it is white space in HTML but not in XML.
    EXPECT_TRUE(isHtmlWhitespace(12));
    EXPECT_FALSE(isXmlSpaceChar(12));
    EXPECT_TRUE(isHexDigitChar(L'F'));
    EXPECT_FALSE(isHexDigitChar(L'g'));
    EXPECT_TRUE(isAlphaChar(L'\u00E9'));
    EXPECT_FALSE(isAsciiLetter(L'\u00E9'));
    EXPECT_TRUE(isBase64Char(L'/'));
    // The padding sign is not part of the alphabet here, so code that scans Base64 must deal with
    // it separately.
    EXPECT_FALSE(isBase64Char(L'='));
    // The second control range ends at 0x9F, so 0x85 is inside it and the no-break space 0xA0 is
    // outside.
    EXPECT_TRUE(isControlChar(0x85));
    EXPECT_FALSE(isControlChar(0xA0));
    EXPECT_TRUE(isBelowSpaceChar(31));
    EXPECT_TRUE(isLineBreakAt(L"\r\n"));
    EXPECT_TRUE(isBlankAt(L"\t"));
    EXPECT_FALSE(isLineBreakAt(nullptr));
    EXPECT_TRUE(isBackslashEscapeAt(L"\\n"));
    // A backslash needs a following character that is not a line break; one at the end of the text
    // escapes nothing.
    EXPECT_FALSE(isBackslashEscapeAt(L"\\\n"));
    EXPECT_FALSE(isBackslashEscapeAt(L"\\"));
}

TEST(StrStoreCompareTest, NumberConversions)
{
    // Leading blanks and a sign are accepted and the first character that does not fit ends the
    // number. A missing buffer gives 0, which cannot be told from a real zero.
    EXPECT_EQ(StrStore(L"  -42abc").toLong(), -42);
    EXPECT_EQ(StrStore(0, 0, 0).toLong(), 0);
    EXPECT_EQ(StrStore(L"ff").toLongHex(), 255);
    EXPECT_DOUBLE_EQ(StrStore(L"2.5e1").toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(StrStore(0, 0, 0).toDouble(), 0.0);

    const wchar_t *end = nullptr;
    StrStore n(L"  +17px");
    EXPECT_EQ(n.toLongWithEnd(&end), 17);
    EXPECT_STREQ(end, L"px");
    // With a sign but no digit the end pointer rests behind the sign, at "x". wcstol would set it
    // back to the start of the text.
    StrStore sign(L" -x");
    EXPECT_EQ(sign.toLongWithEnd(&end), 0);
    EXPECT_STREQ(end, L"x");

    // The value starts at -1, so the table shows when it is written. "0" is parsed and stored
    // although it is not positive. A trailing blank, a plus sign, an empty text and a leading em
    // space are refused and leave the variable alone.
    struct Case {
        const wchar_t *text;
        bool positive;
        int64_t value;
    } cases[] = {{L" \n12", true, 12}, {L"0", false, 0}, {L"12 ", false, -1},
                 {L"+3", false, -1},   {L"", false, -1}, {L"\u20035", false, -1}};
    for (const Case &c : cases) {
        int64_t value = -1;
        EXPECT_EQ(StrStore(c.text).isPositiveInt(&value), c.positive) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// The signs '[', '_', '`' and '@' lie next to or between the two ASCII letter ranges, so their
// order against a letter depends on whether letters are folded up or down. The last two folds
// carry characters behind a terminator, which must not be reached.
TEST(StrStoreCompareTest, CaseCompareGivesTheLibraryResults)
{
    // The ASCII path must give the library's values, sign and size, also where a character
    // beyond ASCII, a control character, a negative wide value or the end comes first, and where
    // texts spelt alike up to there differ late in case or beyond ASCII.
    const wchar_t *const texts[] = {
        L"",           L"a",          L"A",          L"Z",          L"[",    L"_",         L"`",
        L"@",          L"div",        L"DIV",        L"Div ",       L"diva", L"dIv\u00C9", L"div\u00E9",
        L"div\u0130",  L"\u00C9",     L"\u00E9a",    L"\x7F",       L"\x80", L"\x01",      L"\U0001F600",
        L"\xFFFFFFFF", L"ab\u00E9cd", L"AB\u00C9CD", L"ab\u00E9cD", L"abc",  L"abC",
    };
    // Folds that are not one to one (dotted and dotless i, the Kelvin sign, sharp s, y with
    // diaeresis), lone surrogates, and equal characters beyond ASCII before a late difference.
    const wchar_t *const folds[] = {
        L"i",       L"I",       L"\u0130",       L"\u0131",       L"k",          L"K",
        L"\u212A",  L"\u212Aa", L"kA",           L"\u00DF",       L"\u1E9E",     L"ss",
        L"\u00FF",  L"\u0178",  L"\xD800",       L"\xDC00",       L"\xD800a",    L"\xD800B",
        L"\u00E9a", L"\u00E9B", L"\u00E9\u00E9", L"\u00C9\u00E9", L"div\u0130x", L"div\u0131X",
        L"a\0b",    L"A\0c",
    };
    std::vector<const wchar_t *> all(std::begin(texts), std::end(texts));
    all.insert(all.end(), std::begin(folds), std::end(folds));
    // Under the process's character type and under a Unicode one, where the library folds
    // beyond ASCII.
    const std::string processCtype = std::setlocale(LC_CTYPE, nullptr);
    for (const char *ctype : {processCtype.c_str(), "C.UTF-8"}) {
        // An uninstalled locale leaves the current one in place, so that round is skipped instead
        // of testing the same character type twice.
        if (std::setlocale(LC_CTYPE, ctype) == nullptr)
            continue;
        for (const wchar_t *a : all) {
            for (const wchar_t *b : all) {
                EXPECT_EQ(caseCompare(a, b), wcscasecmp(a, b))
                    << ctype << " " << static_cast<int>(a[0]) << " " << static_cast<int>(b[0]);
                // A count of 0 makes two texts equal whatever they hold, and 6 is one more than
                // the longest entry, so both the cut and the terminator get to end a comparison.
                for (size_t n = 0; n < 7; ++n)
                    EXPECT_EQ(caseCompareN(a, b, n), wcsncasecmp(a, b, n)) << ctype << " " << n;
                EXPECT_EQ(beginsWithNoCase(a, b), wcsncasecmp(a, b, std::wcslen(b)) == 0) << ctype;
            }
        }
    }
    std::setlocale(LC_CTYPE, processCtype.c_str());
}

// Under a character type whose fold of 'I' is the dotless i, ASCII still folds by ASCII rules,
// also after a character beyond ASCII, equal or not: a compare agrees with the case-blind keys
// (foldAsciiThenWide), and an ASCII word is found in a text in capitals.
TEST(StrStoreCompareTest, CaseBlindComparesKeepTheAsciiFoldUnderATurkishCharacterType)
{
    // The name is copied because a later setlocale call may overwrite the storage it returns.
    const std::string processCtype = std::setlocale(LC_CTYPE, nullptr);
    // The locale may be missing or may fold 'I' in another way. In the second case it has already
    // been switched, so it is put back before the skip leaves the test.
    if (std::setlocale(LC_CTYPE, "tr_TR.UTF-8") == nullptr || std::towlower(L'I') != 0x131) {
        std::setlocale(LC_CTYPE, processCtype.c_str());
        GTEST_SKIP() << "no Turkish character type here";
    }
    // The dotless i must stay different from 'I' although towlower maps one to the other here. The
    // last row differs late, after two pairs that are equal without case.
    struct Case {
        const wchar_t *a, *b;
        bool equal;
    } cases[] = {
        {L"I", L"i", true},
        {L"\u00E9I", L"\u00E9i", true},
        {L"\u00C9I", L"\u00E9i", true},
        {L"TITLE\u00C9", L"title\u00E9", true},
        {L"\u00C9TITLE", L"\u00E9title", true},
        {L"I", L"\u0131", false},
        {L"\u00C9I", L"\u00E9\u0131", false},
        {L"\u00C9Ix", L"\u00E9iy", false},
    };
    // The loop runs until both texts have ended. If one is shorter, its 0 is compared with a
    // character of the other, which ends the walk there.
    auto keysEqual = [](const wchar_t *a, const wchar_t *b) {
        for (; *a != 0 || *b != 0; ++a, ++b)
            if (foldAsciiThenWide(*a) != foldAsciiThenWide(*b))
                return false;
        return true;
    };
    for (const Case &c : cases) {
        const size_t n = std::wcslen(c.b);
        EXPECT_EQ(keysEqual(c.a, c.b), c.equal) << c.equal;
        EXPECT_EQ(caseCompare(c.a, c.b) == 0, c.equal) << c.equal;
        EXPECT_EQ(caseCompare(c.b, c.a) == 0, c.equal) << c.equal;
        EXPECT_EQ(caseCompareN(c.a, c.b, n) == 0, c.equal) << c.equal;
        EXPECT_EQ(beginsWithNoCase(c.a, c.b), c.equal) << c.equal;
        // The two characters put in front move the expected match to index 2, so a result of 0 or
        // -1 fails the rows that are equal.
        EXPECT_EQ(findStringNoCase((std::wstring(L"x ") + c.a).c_str(), c.b, 0) == 2, c.equal) << c.equal;
    }
    // "javascript:" takes up 11 characters. The 'I' in the capitals is the letter that the Turkish
    // fold would turn away from 'i'.
    EXPECT_EQ(findStringNoCase(L"javascript:OPENWINDOW('a')", L"openwindow", 0), 11);
    std::setlocale(LC_CTYPE, processCtype.c_str());
}
