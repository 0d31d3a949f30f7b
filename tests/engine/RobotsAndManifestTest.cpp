// The robots.txt and cache-manifest checkers: each problem on its line with its id and text,
// sitemap and manifest links, and long inputs kept linear.
#include "EngineMessagesFixture.h"

#include <algorithm>

#include "engine/json/TextDocuments.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "text/FileStore.h"

namespace {

// Feeds short texts to the robots.txt and cache-manifest checkers and compares what they report,
// as sorted "line id" strings, with the expected lists. A run goes through robots or manifest: a
// new message store, the text cut into the job's document, the checker called on the engine, then
// the messages filtered and sorted. Tests that need wording, severity or position fetch a single
// message by id afterwards, and link tests print the engine's links table. Message store,
// document, settings and links table are shared state of the fixture, so a run must prepare them
// before the checker is called.
class LineCheckers : public EngineMessages {
protected:
    void SetUp() override
    {
        // The base sets up the engine that the next two calls work on, so it has to come first.
        EngineMessages::SetUp();
        // With this option on, a robots.txt without a sitemap line gets 2020080700 instead of
        // 2015031912, and the expected lists below are written for the latter.
        option(SearchEngineFlag::searchEngineChecking, false);
        ensureLinksTable(engine);
    }

    // Cuts the text at line feeds. One line feed at the very end closes the last line and opens no
    // new one: "a\n" gives one line, "a\n\n" gives two, the second empty.
    void setDocument(const std::wstring &text)
    {
        // The job keeps its document between runs, so the lines of the previous case have to go
        // before new ones are added.
        job.document.reset(0);
        // An empty text must leave a document with no lines at all. Without this return the loop
        // would add one empty line, and the empty robots.txt case expects its messages without a
        // location.
        if (text.empty())
            return;
        size_t start = 0;
        for (;;) {
            const size_t end = text.find(L'\n', start);
            const std::wstring line = text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
            job.document.addLine(line.c_str(), 0);
            // The second condition stops at a closing line feed; going on would add an empty line
            // after it and could shift messages that stand on the last line.
            if (end == std::wstring::npos || end + 1 == text.size())
                break;
            start = end + 1;
        }
    }

    // "line id" of each message of the two checkers (-1 without a location), sorted.
    std::vector<std::string> found()
    {
        std::vector<std::string> list;
        // Other messages of the engine are kept out of the comparison. The ids between the bounds
        // count except 2014071004, so a case that raises that one shows nothing of it in its list.
        auto checkerId = [](int32_t id) {
            return (id >= 2014071002 && id <= 2014071110 && id != 2014071004) ||
                   (id >= 2015031904 && id <= 2015032007) || id == 2020080700;
        };
        for (MessageClass *m : all())
            if (checkerId(m->getMsgId()))
                list.push_back(std::to_string(m->getLineNum()) + " " + std::to_string(m->getMsgId()));
        // The order is that of text, not of numbers: "-1 ..." comes before "1 ...", and "10 ..."
        // before "2 ...". Expected lists are sorted the same way before they are compared.
        std::sort(list.begin(), list.end());
        return list;
    }

    std::vector<std::string> robots(const std::wstring &text)
    {
        // A new store for the run keeps messages of the previous case out of the result. The links
        // table, by contrast, is not emptied here, so sitemap rows of several calls within one
        // test may add up.
        result.messages = std::make_unique<MsgStore>(&engine);
        setDocument(text);
        parseRobotsTxt(engine);
        return found();
    }

    std::vector<std::string> manifest(const std::wstring &text, const wchar_t *name = L"https://example.org/m.appcache")
    {
        result.messages = std::make_unique<MsgStore>(&engine);
        // Rows of an earlier manifest are dropped and the table is set up again, so that links()
        // shows the last call alone.
        engine.rules().linksTable.clear();
        ensureLinksTable(engine);
        // The name has to be set before the check: relative entries are resolved against it and
        // its scheme is the one entries are compared with. The default argument puts the https
        // name back after a test has used another.
        job.settings.setSourceFileName(name);
        setDocument(text);
        checkCacheManifest(engine);
        return found();
    }

    // Answers null when the last run raised no such message. As robots and manifest replace the
    // message store, the tests ask again after a run instead of keeping the pointer.
    const MessageClass *first(int32_t id)
    {
        auto list = withId(id);
        return list.empty() ? nullptr : list.front();
    }

    // "url|type|line:column" of each link row.
    std::vector<std::string> links()
    {
        std::vector<std::string> rows;
        const VarStore *urls = engine.rules().linksTable.variable(LinksTable::links);
        // The links column alone decides how many rows there are; a table without that column
        // gives an empty list.
        for (uint64_t i = 0; urls != nullptr && i < urls->arraySize(); i++) {
            // Turns a cell into text whatever it holds: a dash for a missing or undefined element,
            // the string itself, or else the integer in decimal.
            auto cell = [&](LinksTable::Column c) {
                const VarStore *e = engine.rules().linksTable.variable(c)->getArrayElement(i);
                if (e == nullptr || e->isUndefined())
                    return std::string("-");
                if (const StrStore *s = e->getStringIfString())
                    return narrow(s->getString());
                return std::to_string(e->getInt());
            };
            // The flags stand between type and position, as the 32 in "a.css|APPCACHE
            // CACHE|32|2:1".
            rows.push_back(cell(LinksTable::links) + "|" + cell(LinksTable::types) + "|" + cell(LinksTable::flags) +
                           "|" + cell(LinksTable::line) + ":" + cell(LinksTable::character));
        }
        return rows;
    }
};

using Messages = std::vector<std::string>;

TEST_F(LineCheckers, RobotsTxtRecordsAndFields)
{
    // Most texts leave out a sitemap line, hence the frequent "-1 2015031912", a message about the
    // whole file. A sitemap line with a bad or empty value still counts as one: "Sitemap:
    // /relative.xml" gets only 2015031915. The message for a file without agents, 2015031910,
    // stands on the last line, or on -1 when there are no lines. A "#" cuts the value, so "a#/b"
    // is read as "a" and fails for not starting with a slash.
    struct Case {
        const wchar_t *text;
        Messages expected;
    } cases[] = {
        {L"User-agent: *\nDisallow: /private\nSitemap: https://example.org/sitemap.xml\n", {}},
        {L"", {"-1 2015031910", "-1 2015031912"}},
        {L"# no groups\n", {"1 2015031910", "-1 2015031912"}},
        {L"# sitemaps only\nSitemap: https://example.org/a.xml\nSitemap: https://example.org/b.xml\n", {}},
        {L"Sitemap: /relative.xml\n", {"1 2015031915"}},
        // An empty path disallows nothing; the other fields still need a value.
        {L"User-agent: *\nDisallow:\n", {"-1 2015031912"}},
        {L"User-agent: *\nAllow:  # none\nDisallow: /\n", {"-1 2015031912"}},
        {L"User-agent: *\nDisallow:\nCrawl-delay:\nSitemap:\nHost:\n",
         {"3 2015031908", "3 2015032002", "4 2015031908", "5 2015031908"}},
        {L"User-agent:\nDisallow: /\n", {"1 2015031908", "-1 2015031912"}},
        {L"User-agent: *\nUser-agent: *\nAllow: /\n", {"2 2015032001", "-1 2015031912"}},
        {L"User-agent: bot\nUser-agent: BOT\nAllow: /\n", {"2 2015032006", "-1 2015031912"}},
        {L"User-agent: *\nCrawl-delay: -5\nCrawl-delay: soon\nCrawl-delay: +5\n",
         {"2 2015032002", "3 2015032002", "-1 2015031912"}},
        {L"User-agent: *\nDisallow: /a#b\n", {"-1 2015031912"}},
        {L"User-agent: *\nDisallow: a#/b\n", {"2 2015031913", "-1 2015031912"}},
        // A blank line does not end the group for crawlers of today: the warning tells of older ones.
        {L"User-agent: *\n\nDisallow: /\n", {"2 2015032005", "-1 2015031912"}},
        {L"User-agent: *\nDisallow: /a\n\nDisallow: /b\n", {"-1 2015031912"}},
        // A user-agent line after member lines starts the next group, with or without a blank line.
        {L"Allow: /\nUser-agent: a\n", {"1 2015031909", "2 2015031911", "-1 2015031912"}},
        {L"User-agent: a\nAllow: /\nUser-agent: b\nAllow: /\n", {"-1 2015031912"}},
        {L"User-agent: a\nUser-agent: b\nAllow: /\nUser-agent: c\nUser-agent: d\nDisallow: /x\n", {"-1 2015031912"}},
        {L"User-agent: a\nAllow: /\nSitemap: https://example.org/s.xml\nUser-agent: b\nDisallow: /\n", {}},
        {L"User-agent: a\nAllow: /\nUser-agent: b\n", {"3 2015031911", "-1 2015031912"}},
        // An agent named in two groups has them merged: advice, in the same group or another.
        {L"User-agent: *\nAllow: /\n\nUser-agent: *\nDisallow: /x\n", {"4 2015032001", "-1 2015031912"}},
        {L"User-agent: a\nAllow: /\nUser-agent: A\nDisallow: /x\n", {"3 2015032006", "-1 2015031912"}},
        {L"Useragent: *\n", {"1 2015032007", "1 2015031910", "-1 2015031912"}},
        {L"Agent: *\nUser-agent: *\nAllow: /\n", {"1 2015031907", "-1 2015031912"}},
        {L"User-agent *\n: x\nUser-agent: *\nAllow: /\n", {"1 2015031905", "2 2015031906", "-1 2015031912"}},
        {L"  User-agent : *\nAllow: /\n", {"1 2015031904", "1 2015031916", "-1 2015031912"}},
        {L"# only a comment\nUser-agent: *\nAllow: /  # all\n", {"-1 2015031912"}},
        {L"User-agent: *\nAllow: /\nHost: a.org\nHost: b.org\n", {"4 2015032003", "-1 2015031912"}},
        // A relative reference is named as such; what parses against no base is unparsed.
        {L"User-agent: *\nAllow: /\nSitemap: /sitemap.xml\n", {"3 2015031915"}},
        {L"User-agent: *\nAllow: /\nSitemap: sitemap.xml\n", {"3 2015031915"}},
        {L"User-agent: *\nAllow: /\nSitemap: //example.org/sitemap.xml\n", {"3 2015031915"}},
        {L"User-agent: *\nAllow: /\nSitemap: http://[bad/s.xml\n", {"3 2015031914"}},
        {L"User-agent: *\nAllow: /\nSitemap:\n", {"3 2015031908"}},
        // An internationalised host is a host; one holding a character no host may hold is not.
        {L"User-agent: *\nAllow: /\nSitemap: https://\u4F8B\u3048.jp/sitemap.xml\n", {}},
        {L"User-agent: *\nAllow: /\nSitemap: https://b\u00FCcher.example/s.xml\n", {}},
        {L"User-agent: *\nAllow: /\nSitemap: https://b\u00FCch<er.example/s.xml\n", {"3 2015031914"}},
        {L"User-agent: *\nAllow: /\nSitemap: https://b\u00FCcher.example:99x/s.xml\n", {"3 2015031914"}},
    };
    // The cases are not const because their lists are sorted in place, which lets them be written
    // in whatever order reads best.
    for (Case &c : cases) {
        std::sort(c.expected.begin(), c.expected.end());
        EXPECT_EQ(robots(c.text), c.expected) << narrow(c.text);
    }
}

TEST_F(LineCheckers, RobotsTxtTextsAreTheSystemsOwn)
{
    // This single line raises three messages at once: the unknown field name, the absent agent and
    // the absent sitemap. One run therefore serves all the checks up to the next call.
    robots(L"Agent: *\n");
    EXPECT_EQ(text(first(2015031907)),
              "Unrecognized field name \"Agent\". Recognized field names for robots.txt files are: \"allow\", "
              "\"content-signal\", \"crawl-delay\", \"disallow\", \"host\", \"sitemap\", and \"user-agent\". Note "
              "that field names are case-insensitive.");
    EXPECT_EQ(text(first(2015031910)),
              "No \"user-agent\" field was found anyhere in this document. At least one record is required, and "
              "records start with one or more \"user-agent\" fields.");
    EXPECT_TRUE(first(2015031912)->isComment());
    EXPECT_FALSE(first(2015031912)->hasLocation());

    robots(L"Useragent: x\n");
    EXPECT_EQ(text(first(2015032007)), "Unrecognized field name \"Useragent\". Perhaps this should be \"user-agent\"?");

    // Allow comes before an agent, and the agent that follows has no member lines, so both ends of
    // a broken record are reported in one run.
    robots(L"Allow: /\nUser-agent: a\n");
    EXPECT_EQ(text(first(2015031909)),
              "No \"user-agent\" fields have been specified for this record. Specify one or more \"user-agent\" "
              "fields before any of these fields: \"allow\", \"disallow\", and \"crawl-delay\". NOTE: Use "
              "\"user-agent: *\" to specify all user agents. Use blank lines only to delimit multiple records.");
    EXPECT_EQ(text(first(2015031911)),
              "Missing one or more member fields after the last \"user-agent\" field. Expected one or more of these "
              "group-member fields: \"allow\", \"disallow\", or \"crawl-delay\".");

    robots(L"User-agent: *\nAllow: /\n\nUser-agent: *\nAllow: /\n\nUser-agent: Bot\nAllow: /\nUser-agent: bot\n");
    EXPECT_TRUE(first(2015032001)->isWarning());
    EXPECT_TRUE(first(2015032006)->isWarning());

    robots(L"  User-agent: *\n");
    EXPECT_TRUE(first(2015031904)->isWarning());
    // The position is where the leading blanks start, column 1, not column 3 where the field name
    // begins.
    EXPECT_EQ(first(2015031904)->getCharNum(), 1);
}

// White space is space and tab alone: a wider space is part of the field or value it touches.
TEST_F(LineCheckers, RobotsTxtWhiteSpaceIsSpaceAndTab)
{
    struct Case {
        const wchar_t *text;
        Messages expected;
    } cases[] = {
        {L"\tUser-agent:\t*\t\nAllow: / \t\n", {"1 2015031904", "-1 2015031912"}},
        {L"User-agent\t: *\nAllow: /\n", {"1 2015031916", "-1 2015031912"}},
        {L"\u2003User-agent: *\nAllow: /\n", {"1 2015031907", "2 2015031909", "2 2015031910", "-1 2015031912"}},
        {L"User-agent\u3000: *\nAllow: /\n", {"1 2015031907", "2 2015031909", "2 2015031910", "-1 2015031912"}},
        {L"User-agent: *\nDisallow:\u3000\n", {"2 2015031913", "-1 2015031912"}},
        {L"User-agent: *\nDisallow: \u00A0/a\n", {"2 2015031913", "-1 2015031912"}},
        {L"User-agent: *\nDisallow: /a\u2003\nSitemap: https://example.org/s.xml\u2003\n", {}},
    };
    for (Case &c : cases) {
        std::sort(c.expected.begin(), c.expected.end());
        EXPECT_EQ(robots(c.text), c.expected) << narrow(c.text);
    }
}

TEST_F(LineCheckers, RobotsTxtTextsQuoteTheFieldAndValueAsWritten)
{
    // The field name keeps the line's spelling; where a text quotes both, the value comes first.
    struct Case {
        // A text may raise further messages, such as the one about the absent sitemap; only the
        // one with the given id is looked at.
        const wchar_t *text;
        int32_t id;
        const char *expected;
    } cases[] = {
        {L"User-agent: *\nAllow: /\nSITEMAP: http://[bad\n", 2015031914,
         "Cannot properly parse the URL \"http://[bad\". The value for \"SITEMAP\" must be a valid absolute URL."},
        {L"User-agent: *\nDISALLOW: x\n", 2015031913, "The value for a \"DISALLOW\" field must start with \"/\"."},
        {L"User-agent: *\nAllow: /\nCrawl-Delay: soon\n", 2015032002,
         "The value for a \"Crawl-Delay\" field should be a non-negative integer that specifies the time in seconds "
         "to wait between successive requests to the same server."},
        {L"User-agent: *\nAllow: /\nHost:\n", 2015031908, "Missing value for \"Host\"."},
        {L"User-agent: Bot\nAllow: /\n\nUser-agent: BOT\nAllow: /\n", 2015032006,
         "The user-agent \"BOT\" has already been specified and should not be specified again. Only one group of "
         "group-member fields is valid for a particular user-agent."},
    };
    for (const Case &c : cases) {
        robots(c.text);
        const MessageClass *message = first(c.id);
        // An assertion that ends the test, because the next line reads the message and must not be
        // reached with null.
        ASSERT_NE(message, nullptr) << narrow(c.text);
        EXPECT_EQ(text(message), c.expected) << narrow(c.text);
    }
}

TEST_F(LineCheckers, RobotsTxtSitemapWarningWithSearchEngineChecking)
{
    option(SearchEngineFlag::searchEngineChecking, true);
    // The warning takes the place of 2015031912 rather than joining it, so the list holds one
    // entry, again without a location.
    EXPECT_EQ(robots(L"User-agent: *\nAllow: /\n"), Messages{"-1 2020080700"});
    EXPECT_TRUE(first(2020080700)->isWarning());
    EXPECT_EQ(narrow(first(2020080700)->getCategoryText()), "Search Engine");
    option(SearchEngineFlag::searchEngineChecking, false);
}

TEST_F(LineCheckers, RobotsTxtSitemapsAreLinks)
{
    robots(L"User-agent: *\nAllow: /\nSitemap:   https://example.org/a.xml # main\n");
    // Column 12 is where the URL starts: eight characters of "Sitemap:" and three spaces stand
    // before it. The comment after the URL is not part of the link.
    EXPECT_EQ(links(), std::vector<std::string>{"https://example.org/a.xml|robots.txt sitemap|32|3:12"});
}

TEST_F(LineCheckers, RobotsTxtManyDistinctAgentsStayLinear)
{
    // Looking through all earlier agents for each new one would take about five billion
    // comparisons for 100000 names, which would show as run time. The names differ, so no
    // duplicate is reported.
    std::wstring text;
    for (int i = 0; i < 100000; i++)
        text += L"User-agent: bot" + std::to_wstring(i) + L"\nAllow: /\n\n";
    // Without this line the result would hold 2015031912 instead of being empty.
    text += L"Sitemap: https://example.org/s.xml\n";
    EXPECT_EQ(robots(text), Messages{});
    // A line of a megabyte.
    EXPECT_EQ(robots(L"User-agent: *\nDisallow: /" + std::wstring(1 << 20, L'a') + L"\nSitemap: https://e.org/s\n"),
              Messages{});
}

TEST_F(LineCheckers, CacheManifestSectionsAndEntries)
{
    struct Case {
        const wchar_t *text;
        Messages expected;
    } cases[] = {
        {L"CACHE MANIFEST\n# v1\na.css\nCACHE:\nb.js\nNETWORK:\n*\nFALLBACK:\n/ "
         L"/offline.html\nSETTINGS:\nprefer-online\n",
         {}},
        {L"CACHE MANIFESTO\na.css\n", {"1 2014071002"}},
        {L" CACHE MANIFEST\na.css\n", {"1 2014071002"}},
        {L"CACHE MANIFEST v2\n", {"1 2014071100"}},
        {L"CACHE MANIFEST\ta\n", {"1 2014071100"}},
        {L"CACHE MANIFEST\na.css#x\n", {"2 2014071007"}},
        {L"CACHE MANIFEST\na.css\na.css\n", {"3 2014071102"}},
        {L"CACHE MANIFEST\na.css\nhttps://example.org/a.css\n", {"3 2014071102"}},
        {L"CACHE MANIFEST\nhttp://example.org/a.css\n", {"2 2014071106"}},
        {L"CACHE MANIFEST\nFALLBACK:\n/x\n", {"3 2014071005"}},
        {L"CACHE MANIFEST\nFALLBACK:\n/x /a.html\n/x /b.html\n", {"4 2014071104"}},
        {L"CACHE MANIFEST\nFALLBACK:\n/x#y /a.html\n", {"3 2014071008"}},
        {L"CACHE MANIFEST\nNETWORK:\n/api\n/api\n/a#b\nftp://example.org/\n",
         {"4 2014071103", "5 2014071009", "6 2014071108"}},
        {L"CACHE MANIFEST\nSETTINGS:\nfast\n", {"3 2014071101"}},
        // One URL a line, two in FALLBACK, and the first token is the one that counts.
        {L"CACHE MANIFEST\na.css b.css\n", {"2 2014071109"}},
        {L"CACHE MANIFEST\na.css\t b.css\nb.css\na.css\n", {"2 2014071109", "4 2014071102"}},
        {L"CACHE MANIFEST\nNETWORK:\n* /api\n/api  \t\n", {"3 2014071110"}},
        // A fragment in the token a browser ignores is no fragment of the URL it reads.
        {L"CACHE MANIFEST\na.css b.css#x\nNETWORK:\n/api /b#c\n", {"2 2014071109", "4 2014071110"}},
        {L"CACHE MANIFEST\na.css#x b.css\n", {"2 2014071007", "2 2014071109"}},
        {L"CACHE MANIFEST\nFALLBACK:\n/ /offline.html /other.html#x\n", {"3 2014071005"}},
        {L"CACHE MANIFEST\nFALLBACK:\n/ /offline.html#x\n", {"3 2014071008"}},
        {L"CACHE MANIFEST\nFALLBACK:\n/ /offline.html /other.html\n", {"3 2014071005"}},
        {L"CACHE MANIFEST\nFALLBACK:\n \t/ \t/offline.html \t\n", {}},
        {L"CACHE MANIFEST\nEXTRA:\na\nb\nCACHE:\nc\n", {"2 2014071006", "3 2014071003", "4 2014071003"}},
    };
    for (Case &c : cases) {
        std::sort(c.expected.begin(), c.expected.end());
        EXPECT_EQ(manifest(c.text), c.expected) << narrow(c.text);
    }

    manifest(L"CACHE MANIFEST\nSETTINGS:\nfast\n");
    EXPECT_EQ(text(first(2014071101)),
              "This setting line is not a recognized as a valid setting. Ensure that it is correct.");
    manifest(L"CACHE MANIFEST\nEXTRA:\n");
    EXPECT_EQ(text(first(2014071006)), "This line ends in a colon but the section name \"EXTRA\" is not recognized.");
    // A name of 81 characters is left out of the text, whereas the short "EXTRA" above is quoted.
    manifest(L"CACHE MANIFEST\n" + std::wstring(81, L'x') + L":\n");
    EXPECT_EQ(text(first(2014071006)), "This line ends in a colon but the section name is not recognized.");
    manifest(L"CACHE MANIFEST\na.css b.css\n");
    EXPECT_EQ(text(first(2014071109)), "This line holds more than one URL, but a line of the CACHE or NETWORK section "
                                       "must hold a single one (browsers read the first and ignore the rest).");
    // The https in the expected text comes from the default manifest name, the http from the
    // entry.
    manifest(L"CACHE MANIFEST\nhttp://example.org/a.css\n");
    EXPECT_EQ(text(first(2014071106)),
              "This URL's scheme (http) does not match the manifest's URL scheme (https) when it must match (or it "
              "will be ignored).");
}

TEST_F(LineCheckers, CacheManifestWithoutSchemeOrWithFileSchemeHasNoSchemeErrors)
{
    // Under an https name these two entries would give 2014071106 and 2014071108; here the
    // manifest's own name offers no scheme to hold them to.
    const wchar_t *text = L"CACHE MANIFEST\nhttp://example.org/a.css\nNETWORK:\nftp://example.org/\n";
    // The drive letter and its colon must not be taken for a URL scheme.
    EXPECT_EQ(manifest(text, L"C:\\site\\m.appcache"), Messages{});
    EXPECT_EQ(manifest(text, L"/site/m.appcache"), Messages{});
    EXPECT_EQ(manifest(text, L"file:///site/m.appcache"), Messages{});
    // Without a scheme the entries are compared as written.
    EXPECT_EQ(manifest(L"CACHE MANIFEST\na.css\na.css\n", L"/site/m.appcache"), Messages{"3 2014071102"});
}

TEST_F(LineCheckers, CacheManifestLinksAreCacheEntriesAndFallbackPages)
{
    // The line "/y" names no fallback page and "/api" belongs to NETWORK, so neither may appear
    // among the links.
    manifest(L"CACHE MANIFEST\n  a.css\nFALLBACK:\n /x \t /offline.html\n/y\nNETWORK:\n/api\n");
    // The two positions are counted differently: the cache entry is given at column 1 although two
    // spaces precede it, while the fallback page is given where its own token starts, column 7
    // after " /x", a space, a tab and a space.
    EXPECT_EQ(links(),
              (std::vector<std::string>{"a.css|APPCACHE CACHE|32|2:1", "/offline.html|APPCACHE FALLBACK|32|4:7"}));
    // A line with a token too many links what a browser reads.
    manifest(L"CACHE MANIFEST\na.css b.css\nFALLBACK:\n/x /offline.html /y.html\n");
    EXPECT_EQ(links(),
              (std::vector<std::string>{"a.css|APPCACHE CACHE|32|2:1", "/offline.html|APPCACHE FALLBACK|32|4:4"}));
}

TEST_F(LineCheckers, CacheManifestManyDistinctEntriesStayLinear)
{
    // Both long lists and the huge fallback path have to pass in one manifest. The prefixes "/f"
    // and "/n" and the running numbers keep the entries distinct, so the message list must come
    // back empty.
    std::wstring text = L"CACHE MANIFEST\n";
    for (int i = 0; i < 100000; i++)
        text += L"/f" + std::to_wstring(i) + L".css\n";
    text += L"NETWORK:\n";
    for (int i = 0; i < 100000; i++)
        text += L"/n" + std::to_wstring(i) + L"\n";
    // The fallback line carries a path of 1048577 characters, slash included, to exercise the
    // splitting of a very long line into its two tokens.
    text += L"FALLBACK:\n/" + std::wstring(1 << 20, L'a') + L" /b.html\n";
    EXPECT_EQ(manifest(text), Messages{});
}

}  // namespace
