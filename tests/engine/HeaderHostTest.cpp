// The header checker as a host of the engine interface sees it: qmhost gives the job its
// response headers and prints each message as "id|Type|text".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/ProcessRun.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs the qmhost program as a child process on a tiny page and checks the messages it prints for
// a given set of response headers. The fixture writes the page for each test; host writes the
// headers beside it, starts the program in that scratch folder and returns its exit code and
// output. Tests compare whole lines where the full text matters and substrings where the id, type
// or opening words are enough.
const std::string kBinaryDir = QM_BINARY_DIR;

class HeaderHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so nothing is written without a scratch
        // folder.
        ASSERT_FALSE(scratch.path.empty());
        fs::create_directories(scratch.path / "home");
        writeWholeFile(
            scratch.path / "page.html",
            "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body><p>x</p></body></html>\n");
    }

    ProcessResult host(const std::string &headers, std::vector<std::string> extra = {})
    {
        // Overwritten by each call, so one test can run several header sets in turn.
        writeWholeFile(scratch.path / "headers.txt", headers);
        ProcessRun run;
        run.program = kBinaryDir + "/qmhost";
        run.args = {"--headers", "headers.txt", "--cfg", kBinaryDir + "/qmcheckV260.cfg"};
        run.args.insert(run.args.end(), extra.begin(), extra.end());
        // The page name goes last, after the extra options; like headers.txt it is relative to the
        // run's folder.
        run.args.push_back("page.html");
        run.folder = scratch.path;
        // A home folder of its own and a fixed locale keep the user's settings out of the run.
        run.environment = {{"HOME", (scratch.path / "home").string()}, {"LC_ALL", "C.UTF-8"}};
        return run.run();
    }

    static bool hasLine(const std::string &text, const std::string &line)
    {
        // The newline put in front lets the first line match too, and the one behind demands a
        // whole line: in "a\nbc\n" the line "bc" is found but "b" is not. A last line without a
        // newline does not match.
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }

    ScratchFolder scratch{"qmhost"};
};

TEST_F(HeaderHost, HeaderMessagesComeBeforeTheDocumentsWithTheirIdsAndTypes)
{
    // Two max-age values in one header give the conflict: 3600 is taken first and 60 is then
    // reported.
    const ProcessResult r = host("HTTP/1.1 200 OK\nContent-Type: text/html; charset=utf-8\n"
                                 "Cache-Control: max-age=3600, max-age=60\nX-Frame-Options: ALLOW-FROM /x\n"
                                 "Referer-Policy: no-referrer\nStrict-Transport-Security: max-age=86400\n");
    // Messages of type Error leave the exit code at 0.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(hasLine(r.out, "-1|Error|A \"Cache-Control\" HTTP header is trying to set max-age=60 but "
                               "max-age=3600 has already been set. Check \"Cache-Control\" headers."))
        << r.out;
    EXPECT_THAT(r.out, HasSubstr("2017072702|Error|An \"X-Frame-Options\" HTTP header was sent with a value of "
                                 "\"ALLOW-FROM /x\", but the expected value is one of the following: DENY, SAMEORIGIN. "
                                 "Do not use the obsolete ALLOW-FROM <uri> value."));
    EXPECT_TRUE(hasLine(r.out, "2017072602|Error|A \"Referer-Policy\" HTTP header was sent but this header field name "
                               "should be \"Referrer-Policy\". \"Referer\" is a misspelling."));
    EXPECT_THAT(r.out, HasSubstr("2019030607|Warning|A \"Strict-Transport-Security\" HTTP header was sent with a "
                                 "max-age of only 86400 seconds."));
    EXPECT_THAT(r.out, HasSubstr("2019030606|Warning|"));
    // The end of the headers: security headers that were not sent, on a page not served over HTTPS.
    for (const char *id : {"2023110900|Warning|No \"Permissions-Policy\" HTTP header was sent.", "2017072603|Warning|",
                           "2017072600|Message|", "2017072705|Message|"})
        EXPECT_THAT(r.out, HasSubstr(id));
    // This id reports a missing Strict-Transport-Security header, which was sent here.
    EXPECT_THAT(r.out, Not(HasSubstr("2023110901|")));
}

TEST_F(HeaderHost, TheDocumentNameMakesAnHttpsPage)
{
    // The name gives the page its address; the bytes still come from page.html.
    const ProcessResult r = host("Content-Type: text/html; charset=utf-8\nAccept-CH: DPR\n",
                                 {"--name", "https://www.example.com/page.html"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("2023110901|Warning|No \"Strict-Transport-Security\" HTTP header was sent."));
    EXPECT_THAT(r.out, Not(HasSubstr("2023102301|")));  // no HTTPS-only note on an HTTPS page
}

TEST_F(HeaderHost, SecurityChecksOffAndStandardsMode)
{
    const ProcessResult off = host("Content-Type: text/html; charset=utf-8\nX-Powered-By: PHP/8.2\n", {"--nosecurity"});
    EXPECT_EQ(off.exitCode, 0) << off.err;
    EXPECT_THAT(off.out, Not(HasSubstr("X-Powered-By")));
    EXPECT_THAT(off.out, Not(HasSubstr("2017072603|")));

    const ProcessResult on = host("Content-Type: text/html; charset=utf-8\nX-Powered-By: PHP/8.2\n");
    EXPECT_TRUE(hasLine(on.out, "2016012900|Message|An \"X-Powered-By: PHP/8.2\" HTTP header was sent announcing "
                                "details about the web server that serve little purpose and may not be desirable to "
                                "announce for security reasons (it also increases data transmission). Consider "
                                "configuring the server not to send this header. Search the web for \"X-Powered-By\" "
                                "for more information."))
        << on.out;

    const ProcessResult standards =
        host("Content-Type: text/html; charset=utf-8\nWarning: 199\nWarning: 199\n", {"--std", "--nosecurity"});
    EXPECT_EQ(standards.exitCode, 0) << standards.err;
    EXPECT_THAT(standards.out, HasSubstr("2023102404|Error|A \"Warning\" HTTP header was sent but this header is "
                                         "deprecated and may have limited or no support."));
}

TEST_F(HeaderHost, BadUsage)
{
    // Built by hand because host always passes --headers; page.html exists in the folder, so the
    // usage error comes from the missing option.
    ProcessRun run;
    run.program = kBinaryDir + "/qmhost";
    run.args = {"page.html"};
    run.folder = scratch.path;
    const ProcessResult r = run.run();
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr("Usage: qmhost --headers FILE"));
}

}  // namespace
