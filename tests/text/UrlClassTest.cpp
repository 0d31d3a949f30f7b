/*
 * Checks a URL parser, its character helpers and a string pool by giving them short texts and
 * comparing what comes back. In the parser tests a text becomes a record, alone or against a base
 * record, and small helpers flatten its parts, written form and problem list into plain strings.
 * Two outcomes are kept apart: whether a URL could be made at all, and whether the text had
 * problems on the way. Later tests use very long inputs, and the last two hold a quick reader of
 * relative references to what the full parser finds.
 */
#include "text/UrlClass.h"

#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "text/StringPoolStore.h"
#include "text/UrlCharacters.h"

namespace {

// Returns a copy of the text, so the result outlives the local store. The null third argument
// means the caller does not ask for a status. Flag value 1 leaves out the fragment, and 3 leaves
// out the query as well.
std::wstring serialized(const UrlClass &url, uint32_t flags = 0)
{
    StrStore out;
    url.serialize(out, flags, nullptr);
    return out.getString();
}

// The text is copied into the returned string before scratch goes away, so it does not matter
// whether the record writes its message there or hands back text of its own. A record without
// problems gives an empty string.
std::wstring problemsOf(const UrlClass &url)
{
    StrStore scratch;
    return url.getErrorText(scratch);
}

// Joins the segments with '|', so that segment boundaries show in a comparison: the path of "/a/c"
// reads "a|c". A null path list and an empty one both give an empty string, so a test that must
// tell them apart has to ask getPath itself.
std::wstring pathOf(const UrlClass &url)
{
    std::wstring joined;
    if (const UrlClass::PathList *path = url.getPath()) {
        for (uint64_t i = 0; i < path->getCount(); ++i)
            joined += (i ? L"|" : L"") + std::wstring(path->get(i)->getString());
    }
    return joined;
}

TEST(UrlClass, ParsesIntoPartsAndSerialises)
{
    // One text that needs several repairs. The scheme is lowered, "080" loses its zero and equals
    // the http default, "." vanishes, ".." takes "b" with it to leave a and c, and the space in
    // the query becomes %20.
    UrlClass url(StrStore(L"HTTP://Host.A:080/a/./b/../c?x y#f"), nullptr);
    ASSERT_NE(url.getScheme(), nullptr);
    EXPECT_STREQ(url.getScheme()->getString(), L"http");
    EXPECT_TRUE(url.isRelative());
    EXPECT_STREQ(url.getHost()->getString(), L"Host.A");
    EXPECT_STREQ(url.getHostLower()->getString(), L"host.a");
    // A port that was written but equals the default is kept as an empty text, not as null. Null
    // is left for a URL with no port in it, as the second record below shows, and hasPort is false
    // for the empty one.
    ASSERT_NE(url.getPort(), nullptr);
    EXPECT_STREQ(url.getPort()->getString(), L"");
    EXPECT_FALSE(url.hasPort());
    EXPECT_EQ(pathOf(url), L"a|c");
    EXPECT_STREQ(url.getQuery()->getString(), L"x%20y");
    EXPECT_STREQ(url.getFragment()->getString(), L"f");
    EXPECT_EQ(problemsOf(url), L"invalid space character(s) in query (encode space characters as %20 or '+')");
    EXPECT_EQ(serialized(url), L"http://host.a/a/c?x%20y#f");
    EXPECT_EQ(serialized(url, 1), L"http://host.a/a/c?x%20y");
    EXPECT_EQ(serialized(url, 3), L"http://host.a/a/c");
    EXPECT_TRUE(url.schemeHasUpperCase());
    EXPECT_TRUE(url.hostHasUpperCase());
    // The record is complete and can be written out, yet it does not count as valid, because the
    // space in the query was recorded as a problem.
    EXPECT_FALSE(url.isValid());
    EXPECT_TRUE(url.isHttpOrHttps());
    EXPECT_FALSE(url.isHttps());
    EXPECT_STREQ(url.getDefaultPort(), L"80");

    // A clean URL has no problem holder at all, and parts it lacks stay null.
    UrlClass clean(StrStore(L"https://example.org/"), nullptr);
    EXPECT_TRUE(clean.isValid());
    EXPECT_EQ(clean.getProblems(), nullptr);
    EXPECT_EQ(clean.getQuery(), nullptr);
    EXPECT_EQ(clean.getFragment(), nullptr);
    EXPECT_EQ(clean.getPort(), nullptr);
    EXPECT_FALSE(clean.hostHasUpperCase());
    // Compares pointers, not texts: a host without upper-case letters serves as its own lower-case
    // form, so no second string is held.
    EXPECT_EQ(clean.getHostLower(), clean.getHost());
    EXPECT_EQ(serialized(clean), L"https://example.org/");

    // Scheme names are interned: two URLs share one entry.
    EXPECT_EQ(UrlClass(StrStore(L"https://a/"), nullptr).getScheme(), clean.getScheme());
}

TEST(UrlClass, ResolvesAgainstABase)
{
    // The base path has the segments b and c. A relative path replaces the last one, so "d" gives
    // /b/d and "../d" drops b too and gives /d, while "?q", "#f" and the empty text keep the whole
    // path.
    UrlClass base(StrStore(L"http://a/b/c"), nullptr);
    // Stops here if the base has a problem, since such a base is ignored and every relative row
    // would then fail for a reason that has nothing to do with resolving.
    ASSERT_TRUE(base.isValid());
    struct Case {
        const wchar_t *text;
        const wchar_t *expected;
    } cases[] = {
        {L"//h/p", L"http://h/p"},
        {L"d", L"http://a/b/d"},
        {L"../d", L"http://a/d"},
        {L"?q", L"http://a/b/c?q"},
        {L"#f", L"http://a/b/c#f"},
        {L"", L"http://a/b/c"},
        {L"/x/./y/%2E%2e/z", L"http://a/x/z"},
        {L"~user", L"http://a/b/~user"},
        {L"..", L"http://a/"},
        {L"http:q", L"http://a/b/q"},
        {L"ftp://f/", L"ftp://f/"},
    };
    for (const Case &c : cases) {
        UrlClass url;
        EXPECT_TRUE(url.parse(c.text, &base)) << c.text;
        // The left side is a std::wstring, so this compares contents and not addresses. In the row
        // with "%2E%2e" the encoded dots act as "..", which removes y and leaves /x/z.
        EXPECT_EQ(serialized(url), c.expected) << c.text;
    }
    // Same scheme without "//" is resolved, with a problem.
    UrlClass sameScheme(StrStore(L"http:q"), &base);
    EXPECT_EQ(problemsOf(sameScheme), L"missing //");

    // Parsing a record against itself works on a copy of it.
    UrlClass self(StrStore(L"http://s/dir/page"), nullptr);
    EXPECT_TRUE(self.parse(L"other", &self));
    EXPECT_EQ(serialized(self), L"http://s/dir/other");
}

TEST(UrlClass, RecordsProblemsAndFailures)
{
    struct Case {
        const wchar_t *text;
        const wchar_t *base;
        // What parse returns. It stays true for a text that could be read in spite of its
        // problems, such as port 0, and is false where no URL results, such as a letter in the
        // port.
        bool result;
        const wchar_t *serialisation;  // null: not checked
        // The messages joined with "; ", or an empty text for a valid URL. It must not be null,
        // since the loop reads its first character.
        const wchar_t *problems;
    } cases[] = {
        {L"x/y", nullptr, false, nullptr, L"base URL not available so can't compute URL"},
        {L"x/y", L"mailto:a@b", false, nullptr, L"base URL is not a relative scheme so can't compute URL"},
        {L"http:h/x", nullptr, true, L"http://h/x", L"missing first '/' in authority"},
        {L"http:/h/x", nullptr, true, L"http://h/x", L"missing second '/' in authority"},
        {L"http:///h", nullptr, true, L"http://h/", L"encountered bad '/' or '\\' character in authority"},
        {L"http://u@v@h/", nullptr, true, L"http://u%40v@h/", L"extra '@' in authority"},
        {L"http://u:p w@h/", nullptr, true, L"http://u:p%20w@h/", L"invalid character"},
        {L"http://u%zz@h/", nullptr, true, L"http://u%zz@h/", L"bad '%' encoding sequence in authority"},
        {L"http://h:0/", nullptr, true, L"http://h:0/", L"port number 0 is unusable/reserved"},
        {L"http://h:99999/", nullptr, true, L"http://h:99999/", L"invalid port number (greater than 65535)"},
        {L"http://h:123456/", nullptr, true, L"http://h:123456/", L"invalid port number (too many digits)"},
        {L"http://h:0081/", nullptr, true, L"http://h:81/", L""},
        {L"https://h:443/", nullptr, true, L"https://h/", L""},
        {L"http://h:8a/", nullptr, false, nullptr, L"invalid character in port (fatal error)"},
        {L"http://h:8\t1/", nullptr, true, L"http://h:81/", L"invalid TAB, LF, or CR character in port"},
        {L"http://a\\b", nullptr, true, L"http://a/b",
         L"invalid '\\' character at start of relative path (should be '/')"},
        {L"http://a/b\\c", nullptr, true, L"http://a/b/c",
         L"invalid backslash ('\\') character in path (should be '/')"},
        {L"http://a/<b>", nullptr, true, L"http://a/%3Cb%3E",
         L"invalid '<' character in path; invalid '>' character in path"},
        {L"http://a/b c d", nullptr, true, L"http://a/b%20c%20d",
         L"invalid space character(s) in path (use %20 for a space character)"},
        {L"http://a/%zz", nullptr, true, L"http://a/%zz", L"bad '%' encoding sequence in path"},
        {L"http://a/b\nc", nullptr, true, L"http://a/bc", L"invalid TAB, LF, or CR character in path"},
        {L"http://a/?x  y|", nullptr, true, L"http://a/?x%20%20y|",
         L"invalid space character(s) in query (encode space characters as %20 or '+'); "
         L"invalid URL character(s) in query (U+007C)"},
        {L"mailto:a@b?subject=a b", nullptr, true, L"mailto:a@b?subject=a%20b",
         L"invalid space character(s) in query (encode space characters as %20)"},
        {L"http://a/#x\ty\tz", nullptr, true, L"http://a/#xyz", L"invalid TAB, LF, or CR character(s) in fragment"},
        {L"http://a/#x y^", nullptr, true, L"http://a/#x y^", L"invalid URL character(s) in fragment"},
        {L"mailto:a b@c", nullptr, true, L"mailto:a%20b@c",
         L"invalid space character(s) in scheme data section (use %20 for a space character)"},
        {L"x:<a><b>", nullptr, true, L"x:<a><b>", L"invalid '<' character in scheme data section"},
        {L"x:a^b", nullptr, true, L"x:a^b", L"invalid character(s) in scheme data section"},
        {L"x:a#b^", nullptr, true, L"x:a#b^", L"invalid URL character(s) in fragment"},
        {L"x:a%G", nullptr, true, L"x:a%G", L"bad '%' encoding sequence in scheme data section"},
        {L"a1:b", nullptr, true, L"a1:b", L""},
        {L"http://", nullptr, false, nullptr, L"host is missing"},
        {L"http://a b/", nullptr, false, nullptr, L"host contains invalid character"},
    };
    for (const Case &c : cases) {
        UrlClass base;
        if (c.base)
            base.parse(c.base, nullptr);
        UrlClass url;
        // A row without a base passes a null pointer and not the empty record, so it tests parsing
        // with no base at all.
        EXPECT_EQ(url.parse(c.text, c.base ? &base : nullptr), c.result) << c.text;
        if (c.serialisation) {
            EXPECT_EQ(serialized(url), c.serialisation) << c.text;
        }
        EXPECT_EQ(problemsOf(url), c.problems) << c.text;
        // Validity and problem text have to agree: a record is valid exactly when the expected
        // text is empty, whatever parse returned.
        EXPECT_EQ(url.isValid(), c.problems[0] == 0) << c.text;
        // The rows are the problems one by one, as the error text joins them.
        std::wstring rows;
        // Rebuilds the error text from the separate rows. The two match because these inputs have
        // few problems; past ten, the text ends in a count that the rows do not contain, as the
        // long-input test shows.
        for (const std::wstring &row : url.getProblemRows())
            rows += (rows.empty() ? L"" : L"; ") + row;
        EXPECT_EQ(rows, c.problems) << c.text;
    }

    UrlClass port(StrStore(L"http://h:0/"), nullptr);
    // Leading zeros are dropped from a port, as "0081" becomes "81" in the table, but a port of
    // zero must keep its one digit and not turn into an empty text, which would mean the default
    // port.
    EXPECT_STREQ(port.getPort()->getString(), L"0");
    UrlClass user(StrStore(L"http://u@v@h/"), nullptr);
    // The last '@' ends the user part and earlier ones are encoded, so "u@v@h" gives the user
    // "u%40v" and the host "h". With no ':' in the user part, the password stays null and not
    // empty.
    EXPECT_STREQ(user.getUserName()->getString(), L"u%40v");
    EXPECT_EQ(user.getPassword(), nullptr);
    UrlClass schemeData(StrStore(L"mailto:a b@c"), nullptr);
    // For a scheme without the relative form, what follows the colon is kept as a single text with
    // spaces encoded, not split into host and path.
    EXPECT_STREQ(schemeData.getSchemeData()->getString(), L"a%20b@c");
    EXPECT_TRUE(schemeData.isMailtoScheme());
    EXPECT_FALSE(schemeData.isRelative());
    // An upper-case letter in what turns out not to be a scheme is still noted.
    UrlClass noScheme;
    noScheme.parse(L"Page.htm", nullptr);
    EXPECT_TRUE(noScheme.schemeHasUpperCase());
}

// A browser removes every tab and newline before it parses, so one inside a scheme does not
// hide it; where no ':' makes a scheme of the text, the relative parse reports the character.
TEST(UrlClass, ATabOrNewlineInsideTheSchemeKeepsTheScheme)
{
    const struct {
        const wchar_t *text;
        const wchar_t *base;
        const wchar_t *scheme;  // a relative reference takes the base's
        const wchar_t *serialisation;
        // One message stands for all the characters removed from the scheme: the row with both CR
        // and LF expects it once. In the last two rows no scheme is found, the second because its
        // '/' comes before the ':', so the message names the path.
        const wchar_t *problems;
    } cases[] = {
        {L"java\tscript:alert(1)", nullptr, L"javascript", L"javascript:alert(1)",
         L"invalid TAB, LF, or CR character in scheme"},
        {L"JAVA\nSCRIPT:x", nullptr, L"javascript", L"javascript:x", L"invalid TAB, LF, or CR character in scheme"},
        {L"ht\r\ntp://h/a", nullptr, L"http", L"http://h/a", L"invalid TAB, LF, or CR character in scheme"},
        {L"javascript:x", nullptr, L"javascript", L"javascript:x", L""},
        {L"pa\tge.htm", L"http://b/", L"http", L"http://b/page.htm", L"invalid TAB, LF, or CR character in path"},
        {L"a\tb/c:d", L"http://b/", L"http", L"http://b/ab/c:d", L"invalid TAB, LF, or CR character in path"},
    };
    for (const auto &c : cases) {
        UrlClass base;
        if (c.base)
            base.parse(c.base, nullptr);
        UrlClass url;
        EXPECT_TRUE(url.parse(c.text, c.base ? &base : nullptr)) << c.text;
        // An ASSERT, because the next line dereferences the scheme. It leaves the whole test, so
        // the rows after a failing one are not run.
        ASSERT_NE(url.getScheme(), nullptr) << c.text;
        EXPECT_STREQ(url.getScheme()->getString(), c.scheme) << c.text;
        EXPECT_EQ(serialized(url), c.serialisation) << c.text;
        EXPECT_EQ(problemsOf(url), c.problems) << c.text;
    }
}

// Spaces and control characters are skipped before the first letter, but further in only tab, CR
// and LF are. That is why a form feed, a space or U+00A0 inside the word breaks the match.
TEST(UrlCharacters, APrefixIsReadAsABrowserReadsTheUrl)
{
    const struct {
        const wchar_t *text;
        size_t n;  // 0: the whole text
        bool begins;
    } cases[] = {
        {L"javascript:x", 0, true},         {L"JavaScript:x", 0, true},        {L"java\tscript:x", 0, true},
        {L" \t\fjava\nscri\rpt:", 0, true}, {L"\x01javascript:x", 0, true},    {L"java script:x", 0, false},
        {L"java\fscript:x", 0, false},      {L"java\u00A0script:x", 0, false}, {L"xjavascript:x", 0, false},
        {L"javascript", 0, false},          {L"javascript:x", 10, false},      {L"", 0, false},
    };
    for (const auto &c : cases) {
        // Zero marks a row that uses the full length. The row with 10 cuts "javascript:x" to
        // "javascript", just before the colon, so the prefix is incomplete and the answer must be
        // false even though the colon follows in memory.
        const size_t n = c.n != 0 ? c.n : std::wcslen(c.text);
        EXPECT_EQ(urlBeginsWithNoCase(c.text, n, L"javascript:"), c.begins) << c.text;
    }
}

TEST(UrlClass, WindowsPathsDataAndFileUrls)
{
    // A drive path becomes a file URL without a problem being recorded: its backslashes separate
    // segments and its space is encoded silently, where both would be reported in an http path.
    UrlClass path(StrStore(L"C:\\dir\\my file.htm"), nullptr);
    EXPECT_TRUE(path.isValid());
    EXPECT_TRUE(path.isFileScheme());
    EXPECT_EQ(path.getHost(), nullptr);
    EXPECT_EQ(pathOf(path), L"C:|dir|my%20file.htm");
    EXPECT_EQ(serialized(path), L"file:///C:/dir/my%20file.htm");

    UrlClass share(StrStore(L"\\\\server\\share"), nullptr);
    EXPECT_EQ(serialized(share), L"file://///server/share");

    UrlClass drive(StrStore(L"file:///c|/x"), nullptr);
    // The old drive form "c|" is rewritten as "c:", and the letter keeps its case.
    EXPECT_EQ(serialized(drive), L"file:///c:/x");
    UrlClass fileHost(StrStore(L"file://server/x"), nullptr);
    EXPECT_STREQ(fileHost.getHost()->getString(), L"server");

    // "file:" without a slash and without a base takes nothing from a base.
    UrlClass noBase(StrStore(L"file:x"), nullptr);
    EXPECT_EQ(serialized(noBase), L"file:///x");
    UrlClass empty(StrStore(L"file:"), nullptr);
    EXPECT_EQ(serialized(empty), L"file:///");
    // Nor from a base of another scheme: a web server's host is no file host.
    UrlClass web(StrStore(L"http://h/a/b"), nullptr);
    UrlClass fromWeb(StrStore(L"file:x"), &web);
    EXPECT_EQ(serialized(fromWeb), L"file:///x");
    UrlClass fileBase(StrStore(L"file://s/a/b"), nullptr);
    UrlClass fromFile(StrStore(L"file:x"), &fileBase);
    // A base that is also a file URL does count: its host s and its directory a are kept, and x
    // replaces the last segment b.
    EXPECT_EQ(serialized(fromFile), L"file://s/a/x");

    UrlClass data(StrStore(L"DATA:text/plain,hi there"), nullptr);
    EXPECT_TRUE(data.isValid());
    EXPECT_TRUE(data.isDataScheme());
    EXPECT_EQ(data.getPath(), nullptr);
    // Starts with text in it so that the check for an empty result proves serialize cleared the
    // store. For the same reason status starts at 0, which shows that the 3 was written by the
    // call.
    StrStore out(L"old");
    int32_t status = 0;
    data.serialize(out, 0, &status);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(status, 3);

    // A base that has any problem is ignored.
    UrlClass spacedBase(StrStore(L"http://h/a b"), nullptr);
    UrlClass relative;
    EXPECT_FALSE(relative.parse(L"c", &spacedBase));
    EXPECT_EQ(problemsOf(relative), L"base URL not available so can't compute URL");
}

TEST(UrlClass, SettersClearAndCompact)
{
    UrlClass url;
    EXPECT_EQ(serialized(url), L"");
    // The cast gives the null a definite type, wide text. A null text is refused with false,
    // unlike the empty text, which against a base resolves to the base itself.
    EXPECT_FALSE(url.parse(static_cast<const wchar_t *>(nullptr), nullptr));
    url.setScheme(L"http");
    url.setRelative(true);
    url.setHost(L"::1");  // an IPv6 text set without brackets is written in brackets
    url.appendPathSegment(L"a");
    url.setPort(L"81");
    url.setQuery(L"q");
    url.setFragment(L"f");
    EXPECT_EQ(serialized(url), L"http://[::1]:81/a?q#f");
    // Null removes a part together with its delimiter. An empty text is still a part: the empty
    // password set below makes the output carry ":@" although no user name was given.
    url.setQuery(nullptr);
    url.setFragment(nullptr);
    url.setPassword(L"");
    EXPECT_EQ(serialized(url), L"http://:@[::1]:81/a");
    // An empty message is not recorded, so the record stays valid. The two that follow are kept in
    // the order they were added.
    url.addProblem(L"");
    EXPECT_TRUE(url.isValid());
    url.addProblem(L"one");
    url.addProblem(L"two");
    EXPECT_EQ(problemsOf(url), L"one; two");
    url.compact();
    // Compacting must not change what the record says, so the same text as before is expected.
    EXPECT_EQ(serialized(url), L"http://:@[::1]:81/a");
    url.clear();
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.getScheme(), nullptr);
    EXPECT_EQ(url.getHost(), nullptr);
    EXPECT_EQ(url.getFlags(), 0u);
    EXPECT_TRUE(url.isPathEmpty());
}

// The two units must be combined before the character is classed or encoded: 0x10000 + 0x3D *
// 0x400 + 0x200 gives 0x1F600. Encoding each half by itself would not give the four UTF-8 bytes
// expected here.
TEST(UrlClass, SurrogatePairsAreOneCodePoint)
{
    // U+1F600 held as two wide units is a URL code point and is encoded as four bytes.
    UrlClass url(StrStore(L"http://h/\xD83D\xDE00"), nullptr);
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(serialized(url), L"http://h/%F0%9F%98%80");
    // A lone surrogate is reported and written as U+FFFD.
    UrlClass lone(StrStore(L"http://h/\xD800"), nullptr);
    EXPECT_EQ(problemsOf(lone), L"invalid URL character in path");
    EXPECT_EQ(serialized(lone), L"http://h/%EF%BF%BD");
}

// Hostile texts: each would take seconds if any step were quadratic.
TEST(UrlClass, HostileInputStaysLinear)
{
    const size_t n = 1000000;
    std::wstring longPath = L"http://h/" + std::wstring(n, L'a');
    UrlClass url(StrStore(longPath.c_str()), nullptr);
    EXPECT_TRUE(url.isValid());
    // The letter a needs no encoding and the path no repair, so input and output have the same
    // length.
    EXPECT_EQ(serialized(url).size(), longPath.size());

    // Each round adds a "." that is skipped and a b that the following ".." removes, so after
    // 200000 rounds just a is left, and then c is added.
    std::wstring dots = L"http://h/a";
    for (size_t i = 0; i < 200000; ++i)
        dots += L"/./b/..";
    dots += L"/c";
    UrlClass dotted(StrStore(dots.c_str()), nullptr);
    EXPECT_EQ(serialized(dotted), L"http://h/a/c");

    std::wstring climbing = L"http://h/" + std::wstring(300000, L'x');
    for (size_t i = 0; i < 100000; ++i)
        climbing += L"/x";
    // There are 100001 segments and 200000 climbs, so the last 99999 find the path already empty
    // and must leave it so. The first segment is very long, which would make each climb costly if
    // it went over the whole path text again.
    for (size_t i = 0; i < 200000; ++i)
        climbing += L"/..";
    UrlClass climbed(StrStore(climbing.c_str()), nullptr);
    EXPECT_EQ(serialized(climbed), L"http://h/");

    // A problem on every character.
    std::wstring angles = L"http://h/" + std::wstring(n / 10, L'<');
    UrlClass reported(StrStore(angles.c_str()), nullptr);
    StrStore scratch;
    // The first ten are listed and the rest counted.
    const StrStore problems(reported.getErrorText(scratch));
    // Ten semicolons: nine between the ten listed messages and one before the closing count. The
    // input has 100000 bad characters, so 99990 are left to count.
    EXPECT_EQ(problems.countChar(L';'), 10);
    EXPECT_TRUE(problems.endsWith(L"; and 99990 more problems")) << problems.getString();
    EXPECT_EQ(reported.getProblemRows().size(), 10u);
    EXPECT_EQ(reported.getUnlistedProblemCount(), 99990u);
    // Parsing again into the same record has to drop both the listed problems and the count of
    // unlisted ones, or they would be charged to the new text.
    reported.parse(L"http://h/", nullptr);
    EXPECT_TRUE(reported.getProblemRows().empty());
    EXPECT_EQ(reported.getUnlistedProblemCount(), 0u);

    std::wstring query = L"http://h/?" + std::wstring(n, L' ') + L"#" + std::wstring(n, L'\t');
    UrlClass queried(StrStore(query.c_str()), nullptr);
    // Each space becomes the three characters "%20", hence three times n. The million tabs in the
    // fragment are dropped.
    EXPECT_EQ(queried.getQuery()->length(), 3 * n);

    std::wstring ats = L"http://";
    for (size_t i = 0; i < 100000; ++i)
        ats += L"u@";
    ats += L"h/";
    UrlClass users(StrStore(ats.c_str()), nullptr);
    // Only the last of the 100000 '@' characters ends the user part, so the host is the single
    // letter h.
    EXPECT_EQ(users.getHost()->length(), 1u);

    std::wstring port = L"http://h:" + std::wstring(n, L'0') + L"8/";
    UrlClass ported(StrStore(port.c_str()), nullptr);
    // A million zeros before the 8 do not make the port too long, because the value is taken
    // without its leading zeros.
    EXPECT_STREQ(ported.getPort()->getString(), L"8");
}

TEST(UrlCharacters, ClassesAndEncoding)
{
    // The casts give the list one element type, without which a braced list mixing char and
    // unsigned would not compile. 0xFDCF and 0xFDF0 are the neighbours of the noncharacter range
    // U+FDD0 to U+FDEF, and 0x10FFFD is the last code point before the two noncharacters that end
    // Unicode.
    for (uint32_t c : {uint32_t('a'), uint32_t('~'), uint32_t('/'), 0xA0u, 0xFDCFu, 0xFDF0u, 0x10FFFDu})
        EXPECT_TRUE(isUrlCodePoint(c)) << c;
    for (uint32_t c : {uint32_t('%'), uint32_t(' '), uint32_t('<'), uint32_t('|'), 0x7Fu, 0x9Fu, 0xD800u, 0xFDD0u,
                       0xFFFEu, 0x1FFFFu, 0x10FFFEu, 0x110000u})
        EXPECT_FALSE(isUrlCodePoint(c)) << c;
    EXPECT_TRUE(isUrlSafeText(nullptr));
    // This looser check takes '%', '[', ']' and '#', characters that mark structure or encoding in
    // a finished URL. isUrlCodePoint refuses '%', so the two are not interchangeable.
    EXPECT_TRUE(isUrlSafeText(L"a-b_c~d%20:/?#[]@!$&'()*+,;="));
    EXPECT_FALSE(isUrlSafeText(L"a b"));
    EXPECT_EQ(urlHexDigitValue('f'), 15u);
    EXPECT_EQ(urlHexDigitValue('B'), 11u);

    // Every call appends to the same store, so the expected text is the six results in a row. With
    // true the space and '?' stay as they are; with false they become %20 and %3F. U+00E9 is
    // encoded even with true, and 0x110000, beyond Unicode, is written as U+FFFD.
    StrStore out;
    percentEncodeCodePoint(0xE9, out, true);
    percentEncodeCodePoint(' ', out, true);
    percentEncodeCodePoint(' ', out, false);
    percentEncodeCodePoint('?', out, false);
    percentEncodeCodePoint('?', out, true);
    percentEncodeCodePoint(0x110000, out, true);
    EXPECT_STREQ(out.getString(), L"%C3%A9 %20%3F?%EF%BF%BD");

    EXPECT_TRUE(startsWithDataScheme(L"DaTa:x"));
    EXPECT_FALSE(startsWithDataScheme(nullptr));
    EXPECT_TRUE(isWindowsPath(L"C:\\x"));
    EXPECT_TRUE(isWindowsPath(L"\\\\s"));
    // The backslash is required: a drive with a forward slash is not taken for a Windows path, and
    // neither is a single leading backslash.
    EXPECT_FALSE(isWindowsPath(L"C:/x"));
    EXPECT_FALSE(isWindowsPath(L"\\x"));
    EXPECT_TRUE(startsWithRelativeScheme(L"HTTPS:x"));
    EXPECT_TRUE(startsWithRelativeScheme(L"wss:"));
    // The scheme must match in full and be followed by its colon, so a longer name fails and so
    // does "http" alone.
    EXPECT_FALSE(startsWithRelativeScheme(L"httpx:"));
    EXPECT_FALSE(startsWithRelativeScheme(L"http"));
    EXPECT_FALSE(startsWithRelativeScheme(nullptr));
    // Leading blanks and letter case are ignored here, but https does not count, so this cannot
    // stand in for a test of all web links.
    EXPECT_TRUE(StrStore(L" \tFTP:x").startsWithHttpOrFtp());
    EXPECT_FALSE(StrStore(L"https:x").startsWithHttpOrFtp());
    EXPECT_EQ(getRelativeSchemeDefaultPort(L"file"), nullptr);
    EXPECT_STREQ(getRelativeSchemeDefaultPort(L"gopher"), L"70");
}

TEST(StringPoolStore, InternsOnceAndClears)
{
    StringPoolStore pool;
    const StrStore *a = pool.intern(L"abc");
    ASSERT_NE(a, nullptr);
    // Equal text gives back the same pointer, which is what lets users of the pool compare entries
    // by address. Letter case matters: "ABC" is an entry of its own.
    EXPECT_EQ(pool.intern(StrStore(L"abc")), a);
    EXPECT_NE(pool.intern(L"ABC"), a);
    EXPECT_EQ(pool.intern(static_cast<const wchar_t *>(nullptr)), nullptr);
    const StrStore *empty = pool.intern(L"");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(pool.intern(L""), empty);
    // The three are "abc", "ABC" and the empty text. Null gave no entry, and repeated texts added
    // none.
    EXPECT_EQ(pool.getCount(), 3u);
    pool.clear();
    EXPECT_EQ(pool.getCount(), 0u);
    // The pool can be used again after clear. Entries obtained earlier are not touched from here
    // on; the text is asked for anew.
    EXPECT_STREQ(pool.intern(L"abc")->getString(), L"abc");

    // Interning from several threads gives one entry per text.
    StringPoolStore shared;
    std::vector<std::thread> threads;
    // Sized before the threads start, so the vector is not reallocated while they run. Each thread
    // writes just its own slot, which needs no lock.
    std::vector<const StrStore *> seen(8);
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop goes on changing it. The pool and the vector are
        // captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&shared, &seen, t] {
            for (int i = 0; i < 1000; ++i)
                shared.intern(StrStore(static_cast<int32_t>(i)));
            // The numbers 0 to 999 were interned as decimal text, so "7" finds an existing entry
            // and the total stays at 1000 for all eight threads.
            seen[t] = shared.intern(L"7");
        });
    }
    // Joining comes before the checks, since the count and the slots are settled only when all
    // threads have ended.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(shared.getCount(), 1000u);
    for (const StrStore *entry : seen)
        EXPECT_EQ(entry, seen[0]);
}

}  // namespace

namespace {

// What the full parse against a relative-scheme base finds, in the terms of PlainReference.
struct FullParse {
    // True when no problem was recorded and the scheme is the base's own.
    bool clean;
    bool query;
    bool fragment;
};

// Schemes are interned, so comparing the pointers is enough to see that the text did not bring a
// different scheme. Query and fragment are tested for null, which tells absent from empty.
FullParse parsedAgainst(const UrlClass &base, const std::wstring &text)
{
    UrlClass url(StrStore(text.c_str()), &base);
    return {!url.hasError() && url.getScheme() == base.getScheme(), url.getQuery() != nullptr,
            url.getFragment() != nullptr};
}

}  // namespace

TEST(UrlClass, PlainReferenceAgreesWithTheParserOnEveryShortText)
{
    // Every text of up to four characters from an alphabet of the characters that change the
    // parser's course: whenever the quick reading answers, the parser must agree.
    const UrlClass base(StrStore(L"http://example.invalid/dir/page?q"), nullptr);
    // Has no query to hand down, so a query found after parsing against it must come from the text
    // itself and can be compared directly with the quick reading.
    const UrlClass queryless(StrStore(L"https://example.invalid/"), nullptr);
    ASSERT_FALSE(base.hasError());
    const std::wstring alphabet = L"a1/.?#:%E@ \\-\u00e9[";
    std::vector<std::wstring> texts{L""};
    // Builds the texts length by length, each round extending those of the round before. With 15
    // characters that makes 1 + 15 + 225 + 3375 + 50625 = 54241 texts.
    for (size_t from = 0, length = 0; length < 4; ++length) {
        // The end is fixed before the inner loop appends, otherwise the round would go on to
        // extend its own new texts.
        const size_t to = texts.size();
        for (size_t k = from; k < to; ++k)
            for (wchar_t c : alphabet)
                texts.push_back(texts[k] + c);
        from = to;
    }
    size_t answered = 0;
    for (const std::wstring &text : texts) {
        UrlClass::PlainReference found;
        // A refusal is no error, it means the text is left to the full parser. Only an answer that
        // disagrees with the parser fails the test.
        if (!UrlClass::readPlainReference(text.c_str(), text.size(), found))
            continue;
        ++answered;
        SCOPED_TRACE(text);
        const FullParse full = parsedAgainst(queryless, text);
        EXPECT_TRUE(full.clean);
        EXPECT_EQ(full.query, found.query);
        EXPECT_EQ(full.fragment, found.fragment);
        // Against a base with a query, a reference of no query of its own keeps the base's
        // only when it is empty or starts with '#'.
        const FullParse withQuery = parsedAgainst(base, text);
        EXPECT_TRUE(withQuery.clean);
        // With the base query q, "#a" and the empty text keep it, while "a1" names a new path and
        // loses it.
        EXPECT_EQ(withQuery.query, found.query || text.empty() || text[0] == L'#');
    }
    // Without this, a reader that refused every text would pass, since none of the checks in the
    // loop would run.
    EXPECT_GT(answered, 0u);
}

TEST(UrlClass, PlainReferenceTakesCommonLinksAndLeavesTheRestToTheParser)
{
    struct Case {
        const wchar_t *text;
        bool plain;
        bool query;
        bool fragment;
    };
    // In the rows that are refused the last two values are not looked at. "a/b:c" is plain because
    // its colon follows a slash and so cannot end a scheme, and in "?x#y?z" the second '?' belongs
    // to the fragment.
    const Case cases[] = {
        {L"library/intro.html#built-in-functions", true, false, true},
        {L"/posts/12?ref=list&page=2", true, true, false},
        {L"#top", true, false, true},
        {L"../img/a%2Fb.png?x#y?z", true, true, true},
        {L"a/b:c", true, false, false},
        {L"?q#f:g", true, true, true},
        {L"mailto:someone@example.com", false, false, false},  // a scheme
        {L"http://example.com/", false, false, false},
        {L"//cdn.example.com/x.js", false, false, false},  // an authority
        {L"a\\b", false, false, false},
        {L"a b", false, false, false},
        {L"100%", false, false, false},
        {L"%2", false, false, false},
        {L"a#b#c", false, false, false},
        {L"caf\u00e9", false, false, false},
        {L"a<b", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        UrlClass::PlainReference found;
        const std::wstring text(c.text);
        // An ASSERT, so that the flags in found are compared only after the reader has given the
        // expected answer; they are read just for plain rows.
        ASSERT_EQ(UrlClass::readPlainReference(text.c_str(), text.size(), found), c.plain);
        if (c.plain) {
            EXPECT_EQ(found.query, c.query);
            EXPECT_EQ(found.fragment, c.fragment);
        }
    }
}
