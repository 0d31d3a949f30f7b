// The URL and link numbers of checkStringEx: answers and the variables each leaves.
#include <gtest/gtest.h>

#include <string>

#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "rules/general/StringCheckUrls.h"
#include "rules/general/StringChecks.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

using Case = StringCheckCase;

const std::wstring kSha256 = L"sha256-" + std::wstring(43, L'A') + L"=";

TEST(StringCheckUrls, AnswersAsTheRowsSay)
{
    const std::wstring goodIntegrity = kSha256 + L" " + kSha256 + L"?opt";
    const Case cases[] = {
        {1, 4, L"page.html#", 2},
        {1, 4, L"page.html# ", 6},
        {1, 4, L"page.html #top", 4},
        {1, 4, L"page.html#:~:text=x", 8},
        {0, 4, L"#top", 1},
        {4, 4, L"#   ", 0},
        {4, 4, L"#a b", 0},
        {4, 4, L" #top", 1},
        {0, 4, L"page.html", 0},
        {1, 4, L"a#b#c", 0},
        {0, 12, L"/docs/index.html", 1},
        {0, 12, L"/docs/main.html", 0},
        {0, 12, L"/docs/myindex.html", 0},
        {0, 12, L"INDEX.PHP", 1},
        {0, 13, L"a@example.com;b@example.com", 1},
        {0, 13, L"a@example.com, x;b@example.com", 0},
        {0, 13, L"a@example.com b@example.com", 0},
        {0, 13, L"x?a@b.c;d@e.f", 0},
        {0, 16, L"C:\\dir\\file", 0},
        {0, 16, L"dir\\file.html", 1},
        {0, 16, L"javascript:a\\b", 0},
        // A tab or newline inside the scheme does not hide a script link from a browser.
        {0, 16, L"java\tscript:a\\b", 0},
        {0, 16, L" JAVA\nSCRIPT:a\\b", 0},
        {0, 16, L"java script:a\\b", 1},
        {0, 16, L"dir/file.html", 0},
        {0, 17, L"http://example.com/a//b", 1},
        {0, 17, L"http://example.com/a?x=//b", 0},
        {0, 17, L"http://example.com/redirect/http://other.org/", 0},
        {0, 17, L"http://example.com/x/http://other.org//y", 1},
        {0, 17, L"file:///c//d", 1},
        {0, 17, L"javascript://x//y", 0},
        {0, 17, L"java\r\nscript://x//y", 0},
        {0, 17, L"a//b", 1},
        {0, 23, L"  HTTPS://x", 1},
        {0, 23, L"news:x", 0},
        {0, 29, L"stylesheet", 1},
        {0, 29, L"Stylesheet alternate", 1},
        {0, 37, L"16x16 32X32", 1},
        {0, 37, L"any", 1},
        {0, 37, L"", 1},
        {0, 37, L"16x16 16x16", 0},
        {0, 37, L"016x16 any", 0},
        {0, 48, L"", 1},
        {0, 48, goodIntegrity.c_str(), 1},
        {0, 48, L"sha256-AAAA", 0},
        {0, 48, L"md5-AAAA", 0},
        {0, 53, L"web+app:x", 1},
        {0, 53, L"1http:", 0},
        {0, 53, L"http", 0},
        {0, 78, L"http://example.com/", 1},
        {0x10, 78, L"http://example.com/", 0},
        {0x10, 78, L"https://example.com/", 1},
        {2, 78, L"ftp://example.com/", 0},
        {4, 78, L"https://example.com/?q", 0},
        {8, 78, L"https://example.com/#f", 0},
        {0, 85, L"img/photo.JPG?x=1", 4},
        {0, 85, L"data:image/png;base64,AAAA", 2},
        {0, 85, L"doc.pdf", 0},
        {0, 113, L"a b", 0},
        {0, 113, L"a%20b/c?d=e&f#g", 1},
        {0, 113, L"a\u00e9", 0},
    };
    RuleRun run;
    expectStringChecks(run, cases);
}

TEST(StringCheckUrls, VariablesOfTheUrlChecks)
{
    RuleRun run;
    EXPECT_EQ(run.checkString(0, 12, L"/docs/index.html"), 1);
    EXPECT_EQ(run.variable(L"checkstringex12docname"), L"missing");
    EXPECT_EQ(run.checkString(1, 12, L"/docs/index.html"), 1);
    EXPECT_EQ(run.variable(L"checkstringex12docname"), L"string:index.html");
    EXPECT_EQ(run.variable(L"checkstringex12recommendedurl"), L"string:/docs/");
    EXPECT_EQ(run.checkString(1, 12, L"index.php"), 1);
    EXPECT_EQ(run.variable(L"checkstringex12recommendedurl"), L"string:./");

    EXPECT_EQ(run.checkString(0, 29, L"icon ikon foo"), 0);
    EXPECT_EQ(run.variable(L"checkstringex29badlist"), L"string:\"ikon\", and \"foo\"");
    EXPECT_EQ(run.variable(L"checkstringex29badlistnum"), L"integer:2");
    EXPECT_EQ(run.variable(L"checkstringex29badmsgappend"), L"string: Perhaps \"ikon\" should be \"icon\"?");
    EXPECT_EQ(run.checkString(0, 29, L"nosuch"), 0);
    EXPECT_EQ(run.variable(L"checkstringex29badlist"), L"string:\"nosuch\"");
    EXPECT_EQ(run.variable(L"checkstringex29badlistnum"), L"integer:1");

    EXPECT_EQ(run.checkString(0, 37, L"16x16 16x16"), 0);
    EXPECT_EQ(run.variable(L"checkstringex37badlist"), L"string:1 duplicate size; each size should be unique");
    EXPECT_EQ(run.checkString(0, 37, L"8x8 8x8 8x8"), 0);
    EXPECT_EQ(run.variable(L"checkstringex37badlist"), L"string:2 duplicate sizes; each size should be unique");
    EXPECT_EQ(run.checkString(0, 37, L"016x16 any"), 0);
    EXPECT_EQ(run.variable(L"checkstringex37badlist"), L"string:\"016x16\", and \"any\"");

    EXPECT_EQ(run.checkString(0, 48, L"sha256-AAAA"), 0);
    EXPECT_EQ(run.variable(L"checkstringex48details"),
              L"string:The base64 encoded sha256 hash \"AAAA\" must be exactly 44 characters but it is 4 characters");
    EXPECT_EQ(run.checkString(0, 48, L"md5-x sha512-"), 0);
    EXPECT_EQ(run.variable(L"checkstringex48details"),
              L"string:\"md5-x\" does not begin with a recognized hash algorithm (like sha256, sha384, or sha512) "
              L"followed by a dash; missing base64 encoded hash for \"sha512-\"");
    EXPECT_EQ(run.checkString(0, 48, (kSha256 + L"?a\u00e9").c_str()), 0);
    EXPECT_EQ(run.variable(L"checkstringex48details"), L"string:invalid character in option expression \"a\u00e9\"");

    EXPECT_EQ(run.checkString(0x10, 78, L"http://example.com/"), 0);
    EXPECT_EQ(run.variable(L"checkstringex78details"), L"string:not https");

    StringArrayStore list;
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 29, nullptr, &list), 1);
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 113, nullptr, &list), 1);
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 48, nullptr, &list), 0);
    EXPECT_EQ(run.variable(L"checkstringex48details"), L"string:string is nullptr");
    EXPECT_EQ(checkStringExRP(run.interpreter, 0, 75, nullptr, &list), 0);
}

TEST(StringCheckUrls, AttributeModeJudgesRelativeUrlsAndLeavesWhatNoErrorIs)
{
    struct UrlCase {
        const wchar_t *text;
        int64_t answer;
        const wchar_t *details;  // the whole details text when the answer is 0
    };
    const UrlCase cases[] = {
        // Relative URLs are parsed against a stand-in base.
        {L"page.html?q=1#top", 1, nullptr},
        {L"//example.com/a", 1, nullptr},
        {L"", 1, nullptr},
        {L" /a b", 0, L"invalid space character(s) in path (use %20 for a space character)"},
        {L"//exa mple.com/", 0, L"host contains invalid character"},
        // Mode bit 1 trims the value; without it the spaces are part of the URL.
        {L" https://example.com/ ", 1, nullptr},
        // Port 0 and an authority written with one slash in ws: and gopher: are no errors here.
        {L"http://f:0/c", 1, nullptr},
        {L"http://f:00/a b", 0, L"invalid space character(s) in path (use %20 for a space character)"},
        {L"ws:/example.com/", 1, nullptr},
        {L"wss:/f:0/a b", 0, L"invalid space character(s) in path (use %20 for a space character)"},
        {L"gopher:/example.com/", 1, nullptr},
        // Each of the parser's problems is weighed whole; the count of those past the listed
        // ones stays, after what is left of the list.
        {L"wss:/f:0/<<<<<<<<<<<<", 0,
         L"invalid '<' character in path; invalid '<' character in path; invalid '<' character in path; "
         L"invalid '<' character in path; invalid '<' character in path; invalid '<' character in path; "
         L"invalid '<' character in path; invalid '<' character in path; and 4 more problems"},
        {L"http:/example.com/", 0, L"missing //"},
        // An internationalised host is judged after its width forms fold to ASCII.
        {L"http://\uFF27\uFF4F.com", 1, nullptr},
        {L"http://\uFF05\uFF14\uFF11.com", 0,
         L"host contains a character that is not allowed in an internationalized domain name"},
        {L"http://%ef%bc%85%ef%bc%90%ef%bc%90.com", 0,
         L"host contains a character that is not allowed in an internationalized domain name"},
        {L"http://\uFDD0zyx.com", 0,
         L"host contains a character that is not allowed in an internationalized domain name"},
        {L"http://%ff.com", 0, L"host contains bad % encoding(s)"},
        // A data: URL is a media type (or none) and a comma before the data.
        {L"data:text/plain;charset=utf-8;base64,Zm9v", 1, nullptr},
        {L"data:,foo", 1, nullptr},
        {L"data:/example.com/", 0, L"expected a token character or a semicolon in the media type of a data: URL"},
        {L"data:text/plain", 0, L"a data: URL needs a comma before its data"},
        // A file: host may be a drive letter written with "|", nothing else holds one.
        {L"file://C|/foo/bar", 1, nullptr},
        {L"file://abc|/foo/bar", 0, L"host contains a character that is not allowed (\"|\")"},
        // User names and passwords: ASCII, other characters percent-encoded.
        {L"http://%25DOMAIN:foobar@example.com", 1, nullptr},
        {L"http://\U0001F4A9:foo@example.com", 0,
         L"a user name or password may only hold ASCII characters (others are percent-encoded)"},
        {L"http://foo:\U0001F4A9@example.com", 0,
         L"a user name or password may only hold ASCII characters (others are percent-encoded)"},
        // An '@' after the authority, or a "//" past the scheme, makes no user info.
        {L"http://example.com/\u00E9@x", 1, nullptr},
        {L"mailto:a@example.com?body=http://\u00E9@x", 1, nullptr},
    };
    for (const UrlCase &c : cases) {
        RuleRun run;
        EXPECT_EQ(run.checkString(0x21, 78, c.text), c.answer) << "on \"" << c.text << "\"";
        if (c.details != nullptr) {
            EXPECT_EQ(run.variable(L"checkstringex78details"), std::wstring(L"string:") + c.details) << c.text;
        }
    }
    // Without the mode bit a relative URL needs a base and port 0 stays a problem.
    RuleRun run;
    EXPECT_EQ(run.checkString(1, 78, L"page.html"), 0);
    EXPECT_EQ(run.checkString(1, 78, L"http://f:0/c"), 0);
    EXPECT_EQ(run.variable(L"checkstringex78details"), L"string:port number 0 is unusable/reserved");
    EXPECT_EQ(run.checkString(1, 78, L"http://f:0/a b"), 0);
    EXPECT_EQ(run.variable(L"checkstringex78details"),
              L"string:port number 0 is unusable/reserved; invalid space character(s) in path (use %20 for a "
              L"space character)");
}

TEST(StringCheckUrls, AttributeModeRestrictionsReadPlainAndParsedReferencesAlike)
{
    // A plain relative reference is judged without the parser; one with an authority goes
    // through it. Against the stand-in http base both must meet the mode's restrictions in the
    // same order.
    struct RestrictionCase {
        int32_t mode;
        const wchar_t *reference;  // without an authority
        const wchar_t *details;    // null: allowed
    };
    const RestrictionCase cases[] = {
        {0x22, L"p?q#f", nullptr},
        {0x24, L"p?q#f", L"contains a query string"},
        {0x24, L"p#f?q", nullptr},
        {0x28, L"p?q#f", L"contains a fragment identifier"},
        {0x28, L"p?q", nullptr},
        {0x30, L"p", L"not https"},
        {0x34, L"p?q", L"contains a query string"},
        {0x38, L"p#f", L"contains a fragment identifier"},
        {0x3C, L"p", L"not https"},
        {0x2C, L"p", nullptr},
    };
    for (const RestrictionCase &c : cases) {
        for (const std::wstring &text : {std::wstring(c.reference), L"//h.example/" + std::wstring(c.reference)}) {
            SCOPED_TRACE(text);
            SCOPED_TRACE(c.mode);
            RuleRun run;
            EXPECT_EQ(run.checkString(c.mode, 78, text.c_str()), c.details == nullptr ? 1 : 0);
            if (c.details != nullptr) {
                EXPECT_EQ(run.variable(L"checkstringex78details"), std::wstring(L"string:") + c.details);
            }
        }
    }
}

TEST(StringCheckUrls, AuthorityIsCutIntoUserInfoHostAndPort)
{
    struct AuthorityCase {
        const wchar_t *text;
        bool present;
        const wchar_t *userInfo;
        const wchar_t *host;
        const wchar_t *port;
    };
    const AuthorityCase cases[] = {
        {L"http://user:pw@example.com:8080/a?b#c", true, L"user:pw", L"example.com", L"8080"},
        // An '@' after the authority is path, query or fragment, not user info.
        {L"http://example.com/a@b", true, L"", L"example.com", L""},
        {L"http://example.com?to=a@b", true, L"", L"example.com", L""},
        {L"http://example.com\\a@b", true, L"", L"example.com", L""},
        // The last '@' of the authority ends the user info.
        {L"http://a@b@example.com/", true, L"a@b", L"example.com", L""},
        // IPv6: the colons inside the brackets are the host's.
        {L"http://[::1]/", true, L"", L"[::1]", L""},
        {L"http://u@[2001:db8::1]:443/", true, L"u", L"[2001:db8::1]", L"443"},
        {L"http://[::1", true, L"", L"[::1", L""},
        {L"http://example.com:/", true, L"", L"example.com", L""},
        {L"file:///c/d", true, L"", L"", L""},
        {L"//example.com:80", true, L"", L"example.com", L"80"},
        {L" \tHTTPS://h", true, L"", L"h", L""},
        // No authority: no "//" right after the scheme or at the start.
        {L"mailto:a@example.com", false, L"", L"", L""},
        {L"mailto:a?body=http://u\u00E9@example.com", false, L"", L"", L""},
        {L"page.html?next=//u@example.com", false, L"", L"", L""},
        {L"http:/example.com", false, L"", L"", L""},
        {L"", false, L"", L"", L""},
    };
    for (const AuthorityCase &c : cases) {
        const UrlAuthority parts = urlAuthorityOf(c.text);
        EXPECT_EQ(parts.present, c.present) << c.text;
        EXPECT_EQ(std::wstring(parts.userInfo), c.userInfo) << c.text;
        EXPECT_EQ(std::wstring(parts.host), c.host) << c.text;
        EXPECT_EQ(std::wstring(parts.port), c.port) << c.text;
    }
}

TEST(StringCheckUrls, DataUrlsOfSvgDocuments)
{
    RuleRun run;
    EXPECT_EQ(run.checkString(2, 75, L"data:image/svg+xml,%3Csvg%3E%3C/svg%3E"), 1);
    EXPECT_EQ(run.variable(L"checkstringex75mediatype"), L"string:image/svg+xml");
    EXPECT_EQ(run.checkString(4, 75, L"data:image/svg+xml;base64,PHN2Zz48L3N2Zz4="), 1);
    EXPECT_EQ(run.checkString(4, 75, L"data:image/svg+xml;base64,PHN2Zz4*"), 0);
}

TEST(StringCheckUrls, ABase64BodyIsReadAfterItsPercentEscapesAreDecoded)
{
    struct Case {
        const wchar_t *url;
        int64_t holds;
    };
    const Case cases[] = {
        // "%2F" and "%2B" stand for '/' and '+': 66 characters that decode to 60.
        {L"data:image/gif;base64,R0lGODlhAQABAIAAAP%2F%2F%2FwAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==", 1},
        {L"data:image/gif;base64,ab%2Bc", 1},
        {L"data:image/gif;base64,%3D%3DAA", 0},   // padding first, once decoded
        {L"data:image/gif;base64,abc%2F%2F", 0},  // five characters once decoded
        {L"data:image/gif;base64,abc", 0},
        {L"data:image/gif;base64,ab%zzcd", 0},
    };
    for (const Case &c : cases) {
        RuleRun run;
        EXPECT_EQ(run.checkString(4, 75, c.url), c.holds) << c.url;
        EXPECT_EQ(run.checkString(5, 75, c.url), c.holds) << c.url;
    }
}

TEST(StringCheckUrls, EveryOldLinkTypePasses)
{
    RuleRun run;
    for (const wchar_t *const *token = oldLinkRelTokens; *token != nullptr; ++token)
        EXPECT_EQ(run.checkString(0, 29, *token), 1) << *token;
}

}  // namespace
