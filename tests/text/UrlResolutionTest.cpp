/*
 * Fixes the results of joining a reference to a base, removing dot segments, finding URLs in
 * running text and a set of small path tests. The resolution and dot-segment tables compare a
 * status with the exact output, because a failure must also leave the output empty. Input with
 * 100000 segments goes through the same functions, where work that grew with the square of the
 * length would make the test crawl.
 */
#include "text/UrlResolution.h"

#include <string>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "text/FilePaths.h"

namespace {

TEST(UrlResolution, ResolvesReferences)
{
    struct Case {
        const wchar_t *base;
        const wchar_t *reference;
        uint32_t flags;
        int32_t code;
        const wchar_t *expected;
    } cases[] = {
        {L"http://h/a/b.htm", L"c.htm", 0x6, 0, L"http://h/a/c.htm"},
        {L"http://h/a/b.htm", L" ../c.htm ", 0x6, 0, L"http://h/c.htm"},
        // C0 controls and spaces at the edges go; a wider space is part of the reference.
        {L"http://h/a/b.htm", L"\t\x01../c.htm\n\x1F", 0x6, 0, L"http://h/c.htm"},
        {L"http://h/a/b.htm", L"\u2003http://k/y", 0x6, 0, L"http://h/a/\u2003http://k/y"},
        {L" http://h/a/b.htm\u00A0", L"c.htm", 0x6, 0, L"http://h/a/c.htm"},
        {L"http://h/a/b.htm", L"../../c.htm", 0x6, -1, L""},
        {L"http://h/a/b.htm", L"./x/./y/../z", 0x6, 0, L"http://h/a/x/z"},
        {L"http://h/a/b.htm", L"/x", 0x6, 0, L"http://h/x"},
        {L"http://h/a/b.htm", L"//k/y", 0x6, 0, L"http://k/y"},
        {L"http://h/a/b.htm", L"//k", 0x6, 0, L"http://k/"},
        {L"http://h/a/b.htm", L"mailto:m@n", 0x6, 0, L"mailto:m@n"},
        {L"http://h/a/b.htm", L"#top", 0x6, 0, L"http://h/a/#top"},
        {L"http://h/a/b.htm", L"#top", 0x26, 0, L"http://h/a/b.htm#top"},
        {L"http://h/a/", L"#top", 0x26, 0, L"http://h/a/#top"},
        {L"http://h/a/b.htm?q=1", L"c.htm", 0x6, 0, L"http://h/a/c.htm"},
        {L"http://h/a/b.htm?q=1", L"#f", 0x26, 0, L"http://h/a/b.htm?q=1#f"},
        {L"http://h/a/", L"c", 0x6, 0, L"http://h/a/c"},
        {L"http://h/a", L"c", 0x2, 0, L"http://h/a/c"},
        {L"http://h/../a", L"c", 0x2, -3, L""},
        {L"C:\\site\\page.htm", L"img\\a.gif", 0x5, 0, L"C:\\site\\img\\a.gif"},
        {L"C:\\site\\page.htm", L"..\\a.gif", 0x5, 0, L"C:\\a.gif"},
        {L"C:\\site\\page.htm", L"\\a.gif", 0x5, 0, L"C:\\a.gif"},
        {L"C:\\site\\page.htm", L"img/a.gif", 0xD, 0, L"C:\\site\\img\\a.gif"},
        {L"C:\\site\\page.htm", L"//h/p", 0x5, 0, L"file://h/p"},
        {L"C:\\site\\page.htm", L"..\\..\\a.gif", 0x5, -1, L""},
        {L"\\\\server\\share\\page.htm", L"..\\..\\a", 0x5, -1, L""},
        {L"C:\\x\\y", L"z", 0x84, 0, L"C:\\x\\z"},
        {L"http://h/a", L"z", 0x84, 0, L"http://h/z"},
        {L"/home/u/page.htm", L"img/a.png", 0x6, 0, L"/home/u/img/a.png"},
        {L"http://h/a/b.htm", L"c.htm", 0x12, 0, L"http://h/a/b.htm"},
        {L"http://h/a/b.htm", L"http://k/./x/../y", 0x12, 0, L"http://k/y"},
    };
    for (const Case &c : cases) {
        StrStore out(L"old");
        EXPECT_EQ(resolveRelativeUrl(out, c.base, c.reference, c.flags), c.code) << c.base << L" + " << c.reference;
        EXPECT_STREQ(out.getString(), c.expected) << c.base << L" + " << c.reference;
    }

    StrStore out;
    // Caught by hand because the message text is checked as well. 0x4 alone names no separator;
    // the 0x84 rows above pass without flag 1 or 2.
    try {
        resolveRelativeUrl(out, L"http://h/", L"c.htm", 0x4);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"2012121100: flag 1 or 2 is required");
    }
}

TEST(UrlResolution, NetworkPathsAndDotSegments)
{
    StrStore out;
    // Starts at a value that is not a success, so the 0 below must have been written by the call.
    int32_t status = 5;
    // The base gives just its scheme; host and path come from the reference, whose dot segments
    // are then removed.
    resolveNetworkPathReference(out, StrStore(L"https://h/x"), StrStore(L"//k/a/../b"), &status);
    EXPECT_STREQ(out.getString(), L"https://k/b");
    EXPECT_EQ(status, 0);
    // A base without a scheme has nothing to give, and neither has one whose "//" does not
    // directly follow the colon; both leave the result empty.
    resolveNetworkPathReference(out, StrStore(L"//h/x"), StrStore(L"//k"), &status);
    EXPECT_TRUE(out.isEmpty());
    resolveNetworkPathReference(out, StrStore(L"a:b//c"), StrStore(L"//k"), &status);
    EXPECT_TRUE(out.isEmpty());

    struct Case {
        const wchar_t *text;
        // 1 splits at backslashes and 2 at slashes. The other separator is plain text, which is
        // why a\b/../c comes back unchanged with kind 1.
        int32_t kind;
        int32_t status;
        // A "." or ".." at the very end stays, as in a/b/.., since no separator follows it.
        const wchar_t *expected;
    } cases[] = {
        {L"a/b/../c/./d", 2, 0, L"a/c/d"},
        {L"http://h/a/./b/../c", 2, 0, L"http://h/a/c"},
        {L"/../x", 2, -2, L""},
        {L"http://h/../x", 2, -2, L""},
        {L"x\\..\\..\\y", 1, -2, L""},
        {L"C:\\a\\b\\..\\c", 1, 0, L"C:\\a\\c"},
        {L"a/b/..", 2, 0, L"a/b/.."},
        {L"a/b/.", 2, 0, L"a/b/."},
        {L"a/b/./../c", 2, 0, L"a/c"},
        {L"a\\b/../c", 1, 0, L"a\\b/../c"},
    };
    for (const Case &c : cases) {
        normalizeDotSegments(out, c.text, c.kind, &status);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_STREQ(out.getString(), c.expected) << c.text;
    }
    EXPECT_THROW(normalizeDotSegments(out, L"a", 3, nullptr), Exception);
}

TEST(UrlResolution, LongInputsStayLinear)
{
    std::wstring base = L"http://h";
    for (int i = 0; i < 100000; ++i)
        base += L"/segment";
    base += L"/page.htm";
    std::wstring reference;
    for (int i = 0; i < 100000; ++i)
        reference += L"../";
    reference += L"x";
    StrStore out;
    EXPECT_EQ(resolveRelativeUrl(out, base.c_str(), reference.c_str(), 0x6), 0);
    EXPECT_STREQ(out.getString(), L"http://h/x");
    // One more step up than there are directories, so the same call now has to fail.
    reference = L"../" + reference;
    EXPECT_EQ(resolveRelativeUrl(out, base.c_str(), reference.c_str(), 0x6), -1);

    // The first ".." removes page.htm and the other 99999 remove segments, so one segment is left,
    // followed by the final "." that is kept.
    std::wstring dotted = base;
    for (int i = 0; i < 100000; ++i)
        dotted += L"/../.";
    int32_t status = 0;
    normalizeDotSegments(out, dotted.c_str(), 2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_STREQ(out.getString(), L"http://h/segment/.");

    std::wstring text;
    for (int i = 0; i < 100000; ++i)
        text += L"see http://a.b/c, ";
    StrStore running(text.c_str());
    int64_t found = 0;
    int64_t from = 0;
    const wchar_t *last = nullptr;
    while ((from = findUrlInText(running, from, &last)) >= 0) {
        ++found;
        // last points at the final character of the URL inside the store's own buffer, so the
        // difference is an index and the next search starts just behind the match. The store must
        // not change during the loop.
        from = last - running.getString() + 1;
    }
    EXPECT_EQ(found, 100000);
}

TEST(UrlResolution, UrlsInTextAndSmallTests)
{
    StrStore text(L"see http://a.b/c, and https://d");
    const wchar_t *last = nullptr;
    // The URL covers indexes 4 to 15: the comma after it is left out, and last is inclusive.
    int64_t start = findUrlInText(text, 0, &last);
    EXPECT_EQ(start, 4);
    EXPECT_EQ(*last, L'c');
    start = findUrlInText(text, last - text.getString(), &last);
    EXPECT_EQ(start, 22);
    EXPECT_EQ(last, text.getString() + text.length() - 1);
    // Starting one character into "https" finds nothing, so a match needs its whole scheme at or
    // after the start.
    EXPECT_EQ(findUrlInText(text, 23, &last), -1);

    // Both closing parentheses count as part of the URL, even the outer one, whose partner stands
    // before the URL.
    StrStore parens(L"(http://a/(b)).");
    findUrlInText(parens, 0, &last);
    EXPECT_EQ(last - parens.getString(), 13);  // only the '.' is left out
    StrStore escaped(L"http://a/%41%zz#x#y");
    findUrlInText(escaped, 0, &last);
    EXPECT_EQ(last - escaped.getString(), 11);  // up to "%41"; "%zz" ends the URL

    EXPECT_TRUE(hasUrlScheme(L"  mailto:x"));
    // A drive letter with its colon passes as a scheme, so callers must tell drives apart
    // themselves.
    EXPECT_TRUE(hasUrlScheme(L"C:\\x"));
    // The slash before the colon rules out a scheme.
    EXPECT_FALSE(hasUrlScheme(L"a/b:c"));
    EXPECT_FALSE(hasUrlScheme(L"abc"));
    EXPECT_FALSE(hasUrlScheme(nullptr));

    EXPECT_TRUE(startsWithDriveLetter(L"C:\\x", 1));
    // A drive without a backslash after the colon is accepted with 2, but not with 1 or 0.
    EXPECT_FALSE(startsWithDriveLetter(L"C:x", 1));
    EXPECT_TRUE(startsWithDriveLetter(L"C:x", 2));
    EXPECT_FALSE(startsWithDriveLetter(L"C:x", 0));
    EXPECT_TRUE(endsWithBackslash(L"a\\"));
    EXPECT_FALSE(endsWithBackslash(L""));
    // The path ends at the "?", so what follows it does not count.
    EXPECT_TRUE(pathEndsWithBackslash(L"a\\?x"));
    EXPECT_FALSE(pathEndsWithBackslash(L"a?x\\"));
    EXPECT_TRUE(isWindowsFilePath(L"C:\\a"));
    EXPECT_TRUE(isWindowsFilePath(L"\\\\s\\a"));
    // A trailing backslash names a directory, not a file.
    EXPECT_FALSE(isWindowsFilePath(L"C:\\a\\"));
    EXPECT_FALSE(isWindowsFilePath(L"/a"));

    StrStore s(L"abc");
    EXPECT_EQ(s.charAtOrZero(1), L'b');
    EXPECT_EQ(s.charAtOrZero(3), 0);
    EXPECT_EQ(s.charAtOrZero(99), 0);
    EXPECT_EQ(StrStore(0, 0, 0).charAtOrZero(0), 0);

    EXPECT_TRUE(s.setToFileName(L"C:\\a\\b.txt", false));
    EXPECT_STREQ(s.getString(), L"b.txt");
    EXPECT_TRUE(s.setToFileName(L"http://h/a/b.htm", true));
    EXPECT_STREQ(s.getString(), L"b.htm");
    // The result tells whether a directory part was cut off; the name is stored even when it is
    // false.
    EXPECT_FALSE(s.setToFileName(L"name", true));
    EXPECT_STREQ(s.getString(), L"name");
    EXPECT_FALSE(s.setToFileName(nullptr, true));
    EXPECT_TRUE(s.isEmpty());

    s.setWithoutQuery(L"a?b?c");
    EXPECT_STREQ(s.getString(), L"a");
    s.setString(L"a#b#c");
    // Source and target are the same store, so the text must survive its own replacement. The cut
    // is at the last "#", whereas setWithoutQuery above cuts at the first "?".
    s.setWithoutFragment(s);
    EXPECT_STREQ(s.getString(), L"a#b");
    getUrlFileName(s, StrStore(L"http://a/b/c.htm?x=1").getString(), 0);
    EXPECT_STREQ(s.getString(), L"c.htm");
}

}  // namespace
