// The default configuration's job-level programs through qmcheck: each validation mode announces
// itself and filters, -f ends with the run summary, the built-in DOCTYPE, comment and raw-content
// programs report, and HTML5 documents pass the DOCTYPE program without an error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The summary test counts this page: html, head, title, body and p are the 5 elements with 5 end
// tags, and there are one comment, one character reference and two lines. A change here changes
// those figures.
const char *const kHtml5Page =
    "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x &amp; y</p><!-- c --></body></html>\n";
// The DOCTYPE has a public identifier but no system identifier, and is expected to draw the "not
// recognized" advice that the mode test uses as its sample warning.
const char *const kUnknownDocTypePage = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Strict//EN\">\n"
                                        "<html><head><title>t</title></head><body><p>x</p></body></html>\n";

// Every message as "id|text", one a line.
ProcessResult listed(const std::string &page, std::vector<std::string> options)
{
    std::vector<std::string> args = {"-h", "-l", "--format", "%msgid%|%msgtext%"};
    // The options of the case go before the file name, because after the first file an argument is
    // taken as another file.
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("page.html");
    return qmcheckOnFiles("qm_jobs", {{"page.html", page}}, args);
}

bool hasId(const std::string &out, const std::string &id)
{
    return countId(out, id) > 0;
}

}  // namespace

// The same page runs in each mode, so the differences in the output come from the options alone.
// The advice stands for the warnings and the run summary for the comments.
TEST(JobProgramsEndToEnd, EachModeAnnouncesItselfAndFilters)
{
    struct Case {
        std::vector<std::string> options;
        const char *commentId;  // null: no mode comment
        const char *comment;
        bool warningShown;
        bool commentsShown;
    } cases[] = {
        {{}, "2002071603", "\"Errors and warnings only\" mode enabled.", true, false},
        {{"-w"}, "2002071603", "\"Errors and warnings only\" mode enabled.", true, false},
        {{"-e"}, "2002071602", "\"Errors only\" mode enabled.", false, false},
        {{"--std"}, "2002072900", "\"Standards-compliant check\" mode enabled.", true, true},
        {{"-f"}, nullptr, nullptr, true, true},
    };
    for (const Case &c : cases) {
        const ProcessResult r = listed(kUnknownDocTypePage, c.options);
        const std::string label = c.options.empty() ? "(default)" : c.options.front();
        EXPECT_EQ(r.exitCode, 0) << label;
        for (const char *id : {"2002071602", "2002071603", "2002072900"}) {
            // All three mode ids are looked for in each run, so a mode that announced itself under
            // a second id would fail too. The null test has to come first, as a std::string must
            // not be compared with a null pointer.
            const bool expected = c.commentId != nullptr && std::string(id) == c.commentId;
            EXPECT_EQ(hasId(r.out, id), expected) << label << " " << id << "\n" << r.out;
        }
        if (c.comment != nullptr) {
            EXPECT_NE(r.out.find(std::string(c.commentId) + "|" + c.comment), std::string::npos) << label << r.out;
            // Set on the command line, so no flag is named.
            EXPECT_EQ(r.out.find("Check (enable) flag"), std::string::npos) << label;
        }
        // The leading "|" ties the text to the start of the message column. The advice disappears
        // with -e alone, since the other modes let warnings through.
        const bool advice = r.out.find("|[65] This document's DOCTYPE declaration is not recognized and may not be "
                                       "valid.") != std::string::npos;
        EXPECT_EQ(advice, c.warningShown) << label << "\n" << r.out;
        // The summary is a comment: the modes that hide comments hide it too.
        EXPECT_EQ(hasId(r.out, "2002071593"), c.commentsShown) << label << "\n" << r.out;
    }
}

TEST(JobProgramsEndToEnd, FullModeEndsWithTheSummaryAndHtml5PassesTheDocTypeProgram)
{
    const ProcessResult r = listed(kHtml5Page, {"-f"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("2009091800|An HTML5 DOCTYPE was found. "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("generated an error"), std::string::npos) << r.out;
    const size_t at = r.out.find("2002071593|[Info] ");
    ASSERT_NE(at, std::string::npos) << r.out;
    // Cuts out the summary line. If no newline follows, npos minus the position is still a huge
    // count, and substr stops at the end of the text.
    const std::string summary = r.out.substr(at, r.out.find('\n', at) - at);
    // The run time varies; the counts do not.
    const size_t seconds = summary.find("s, ");
    // Has to be fatal: substr with npos as its start would throw.
    ASSERT_NE(seconds, std::string::npos) << summary;
    EXPECT_EQ(summary.substr(seconds), "s, 0 errors, 0 warnings, 1 message, 1 validator comment, 2 lines, "
                                       "5 elements (with 5 end tags), 1 document comment, 1 character reference.")
        << summary;
}

TEST(JobProgramsEndToEnd, CommentAndRawContentProgramsReport)
{
    // The second zeqignore opens before the first has been closed, which makes it nested. The last
    // comment holds " -- " between its delimiters, which XML 1.0 does not allow.
    const ProcessResult r = listed("<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n"
                                   "<!--zeqignore-->\n<p>a</p>\n<!--zeqignore-->\n<!--/zeqignore-->\n"
                                   "<!-- a -- b -->\n</body></html>\n",
                                   {"-f"});
    EXPECT_NE(r.out.find("2012091700|Found a nested qorignore/zeqignore section."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2019061405|The document is not mappable to XML 1.0 due to two or more consecutive hyphens "
                         "in a comment."),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("generated an error"), std::string::npos) << r.out;
}
