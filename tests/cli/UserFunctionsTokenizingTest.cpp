// A user-functions file that does not tokenise is reported once at start-up with the
// tokenizer's error, every document is validated all the same, and the run fails (exit 4) as
// it does for a user-functions file that cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

namespace fs = std::filesystem;

TEST(UserFunctionsTokenizing, ABrokenFileIsReportedOnceAndValidationGoesOn)
{
    struct Case {
        const char *functions;
        const char *error;
        const char *excerpt;
    } cases[] = {
        {"function onStartTag_p() {\n  $x = 1;\n",
         "Error Tokenizing a Tag Name Program or User Function: 2011062901: mismatched curly braces; found left "
         "brace(s) with no matching right brace(s) (source: ...",
         "function onStartTag_p()  [[[ { ]]]    $x = 1;"},
        {"function onStartTag_p() { }\n$x = g(1));\n",
         "Error Tokenizing a Tag Name Program or User Function: 2011070300: mismatched parenthesis; found right "
         "parenthesis with no matching left parenthesis(s) (source: ...",
         "$x = g(1) [[[ ) ]]] ;"},
        {"function onStartTag_p() { $x = 1 ? 2 : 3; }\n",
         "Error Tokenizing a Tag Name Program or User Function: 98012905: cannot determine token type in source \"",
         "$x = 1  [[[ ? ]]]  2 : 3;"},
    };
    for (const Case &c : cases) {
        ScratchFolder scratch{"qm_uf"};
        ASSERT_FALSE(scratch.path.empty());
        writeWholeFile(scratch.path / "uf.txt", c.functions);
        writeWholeFile(scratch.path / "a.html", "<p>one</p>\n");
        writeWholeFile(scratch.path / "b.html", "<p>two</p>\n");
        const ProcessResult r = qmcheckRun(scratch.path, {"--uf", "uf.txt", "a.html", "b.html"}).run();
        EXPECT_EQ(r.exitCode, 4) << c.functions;
        EXPECT_EQ(countOf(r.err, "Error Tokenizing"), 1u) << r.err;
        EXPECT_EQ(r.err.find(c.error), 0u) << r.err;
        EXPECT_NE(r.err.find(c.excerpt), std::string::npos) << r.err;
        EXPECT_EQ(countOf(r.out, "Checking \""), 2u) << r.out;
        EXPECT_EQ(countOf(r.out, "No errors or warnings were detected!"), 2u) << r.out;
    }
}

}  // namespace
