// qmcheck runs user functions that call the numbered string checks, the bit tests and the
// conversions with the engine of the run attached. (The start-tag events
// that will print them per tag arrive with the start-tag rules.)
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/ProcessRun.h"

namespace {

ProcessResult runWithFunctions(const std::string &functions, const std::string &page)
{
    ScratchFolder scratch{"qm_strchk"};
    if (scratch.path.empty())
        return {};
    writeWholeFile(scratch.path / "uf.txt", functions);
    writeWholeFile(scratch.path / "page.html", page);
    ProcessRun run;
    run.program = std::string(QM_BINARY_DIR) + "/qmcheck";
    run.args = {"--cfg", std::string(QM_BINARY_DIR) + "/qmcheckV260.cfg", "--uf", "uf.txt", "page.html"};
    run.folder = scratch.path;
    run.environment = {{"HOME", scratch.path.string()}, {"LC_ALL", "C.UTF-8"}};
    return run.run();
}

}  // namespace

TEST(StringCheckPrograms, AnEventPrintsTheAnswersOfTheChecks)
{
    const ProcessResult r = runWithFunctions(
        "function onStartValidation() {\n"
        "  writeFile('', 'c3=' + checkStringEx(0, 3, 'en-US') + '/' + checkStringEx(1, 3, 'US-en'), 8);\n"
        "  writeFile('', 'hint=' + $checkstringex3append, 8);\n"
        "  writeFile('', 'c8=' + checkStringEx(0, 8, 'a, b, a, , c,') + ' ' + $repeatedlist + ' ' + $numemptywords, 8);\n"
        "  writeFile('', 'c27=' + checkStringEx(0, 27, 'Email') + ' ' + checkStringEx(2, 27, 'foo'), 8);\n"
        "  writeFile('', 'c34=' + checkStringEx(0, 34, 'table') + ' ' + checkStringEx(0, 34, 'doc-toc'), 8);\n"
        "  writeFile('', 'cs=' + checkString(3, ' x') + '/' + checkString(0x1000, 'a%2Fb'), 8);\n"
        "  writeFile('', 'cv=' + convertString(1, 'a&amp;b') + '|' + convertStringEx(4, 'ALL'), 8);\n"
        "}\n",
        "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("c3=1/0\n"
                         "hint=Should this be \"en-US\" instead?\n"
                         "c8=1 \"a\" (2x) 2\n"
                         "c27=15 4\n"
                         "c34=66 239\n"
                         "cs=1/0\n"
                         "cv=a&b|, like style=\"clear: both\"\n"),
              std::string::npos)
        << r.out << r.err;
    EXPECT_EQ(r.out.find("not available yet"), std::string::npos) << r.out;
}
