// qmcheck on JSON, JSON Lines, NDJSON, robots.txt and cache-manifest files, and on JSON inside
// an HTML page: the located problems each checker reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so files written by one test are not seen by the
// next.
class JsonFamilyEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no file is written to an
        // empty path.
        ASSERT_FALSE(scratch.path.empty());
        home = scratch.path / "home";
        fs::create_directories(home);
    }

    // The list lines "line:column|id|type" of a file with that content.
    std::string check(const std::string &name, const std::string &content, std::vector<std::string> options = {},
                      int exitCode = 0)
    {
        // Callers may check the same name twice with other options, as the robots.txt test does.
        writeWholeFile(scratch.path / name, content);
        std::vector<std::string> args = {"-f", "-h", "-l", "--format", "%linenum%:%colnum%|%msgid%|%type%"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(name);
        const ProcessResult r = qmcheckRun(scratch.path, args, home).run();
        EXPECT_EQ(r.exitCode, exitCode) << r.err;
        // Standard error is appended, so a caller finds a line whichever stream it was written to.
        return r.out + r.err;
    }

    static bool has(const std::string &out, const std::string &line) { return hasLine(out, line); }

    ScratchFolder scratch{"qm_json_e2e"};
    fs::path home;
};

TEST_F(JsonFamilyEndToEnd, JsonDocumentsGiveLocatedErrors)
{
    // Column 6 is the closing bracket, where a value was due after the second comma.
    const std::string trailing = check("a.json", "[1,2,]\n");
    EXPECT_TRUE(has(trailing, "1:6|2014072104|error")) << trailing;
    EXPECT_TRUE(has(trailing, "-1:-1|2014071800|comment")) << trailing;
    EXPECT_EQ(trailing.find("Congratulations"), std::string::npos);

    // Nothing after a duplicate key, even a broken rest.
    const std::string duplicate = check("d.json", "{\"a\": 1,\n \"a\": 2, ]]\n");
    // Column 5 of the second line is the colon after the repeated key: the space is column 1 and
    // the quoted key takes columns 2 to 4.
    EXPECT_TRUE(has(duplicate, "2:5|2016120100|error")) << duplicate;
    EXPECT_EQ(duplicate.find("|20140721"), std::string::npos) << duplicate;

    // A million open brackets would overrun the stack of a parser that recursed without a bound.
    // The error at column 1001 means that 1000 levels are accepted and the next one is refused.
    const std::string deep = check("deep.json", std::string(1000000, '['));
    EXPECT_TRUE(has(deep, "1:1001|2026121400|error")) << deep;
}

TEST_F(JsonFamilyEndToEnd, InvalidUtf8NeverReachesTheChecker)
{
    // The file is unreadable (exit code 5): one load error, no JSON message.
    const std::string out = check("bad.json", "[\"\xC3\x28\"]\n", {}, 5);
    // 0xC3 starts a two-byte UTF-8 sequence, but 0x28 is no continuation byte.
    EXPECT_EQ(out.find("|20140721"), std::string::npos) << out;
    EXPECT_TRUE(has(out, "-1:-1|-1|error")) << out;
}

TEST_F(JsonFamilyEndToEnd, CleanJsonLdDocumentsGetTheStructuredDataPass)
{
    // Column 63 is the opening quote of "x", the value of "Name". The second document differs in
    // having no "@context", and gets no such warning.
    const std::string ld = "{\"@context\": \"https://schema.org\", \"@type\": \"Person\", \"Name\": \"x\"}\n";
    const std::string checked = check("ld.json", ld);
    EXPECT_TRUE(has(checked, "1:63|-1|warning")) << checked;
    const std::string plain = check("plain.json", "{\"@type\": \"Person\", \"Name\": \"x\"}\n");
    EXPECT_FALSE(has(plain, "|-1|warning")) << plain;
}

TEST_F(JsonFamilyEndToEnd, LineDocumentsCheckEachLine)
{
    const std::string lines = check("a.jsonl", "{}\n\n[1]\n");
    EXPECT_TRUE(has(lines, "2:1|2022052700|error")) << lines;
    const std::string nd = check("a.ndjson", "{}\n\n   \n[1]\n");
    EXPECT_TRUE(has(nd, "3:1|2022052703|error")) << nd;
    // Looks for a second report from one character past the first. If there is no first, npos plus
    // 1 wraps to 0 and the search finds nothing again.
    EXPECT_EQ(nd.find("|2022052703|", nd.find("|2022052703|") + 1), std::string::npos) << nd;
}

TEST_F(JsonFamilyEndToEnd, RobotsTxtAndItsSitemapAdvice)
{
    const std::string robots = check("robots.txt", "User-agent: *\nDisallow:\n");
    EXPECT_FALSE(has(robots, "|error")) << robots;
    EXPECT_TRUE(has(robots, "-1:-1|2020080700|warning")) << robots;
    EXPECT_TRUE(has(robots, "-1:-1|2015031903|comment")) << robots;

    // With -S the sitemap warning goes away and another comment takes its place.
    const std::string quiet = check("robots.txt", "User-agent: *\nDisallow:\n", {"-S"});
    EXPECT_TRUE(has(quiet, "-1:-1|2015031912|comment")) << quiet;
    EXPECT_FALSE(has(quiet, "-1:-1|2020080700|warning")) << quiet;
}

TEST_F(JsonFamilyEndToEnd, CacheManifestEntries)
{
    // The entry on the second line carries a fragment, and the error is placed at its first
    // column.
    const std::string out = check("site.appcache", "CACHE MANIFEST\nstyle.css#top\n");
    EXPECT_TRUE(has(out, "2:1|2014071007|error")) << out;
    EXPECT_TRUE(has(out, "-1:-1|2014071004|comment")) << out;
}

}  // namespace
