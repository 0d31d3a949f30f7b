// qmcheck runs user functions that call the numbered string checks, the bit tests and the
// conversions with the engine of the run attached. (The start-tag events
// that will print them per tag arrive with the start-tag rules.)
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

// Runs qmcheck on a small page together with a file of user functions, and reads back what those
// functions print. The functions text becomes uf.txt, handed over with --uf, and the page becomes
// page.html. In both tests the function is onStartValidation: it calls the checks and passes their
// answers to writeFile with an empty name, and each such call shows up as one line of the captured
// output. The tests then search that output for the expected lines.
ProcessResult runWithFunctions(const std::string &functions, const std::string &page)
{
    return qmcheckOnFiles("qm_strchk", {{"uf.txt", functions}, {"page.html", page}}, {"--uf", "uf.txt", "page.html"});
}

}  // namespace

TEST(StringCheckPrograms, AnEventPrintsTheAnswersOfTheChecks)
{
    // Variables such as $repeatedlist are read right after the check that fills them, in the same
    // expression, so the order of the terms matters. In 'a, b, a, , c,' the "a" occurs twice, and
    // the gap between two commas and the one after the last comma make 2 empty words.
    const ProcessResult r = runWithFunctions(
        "function onStartValidation() {\n"
        "  writeFile('', 'c3=' + checkStringEx(0, 3, 'en-US') + '/' + checkStringEx(1, 3, 'US-en'), 8);\n"
        "  writeFile('', 'hint=' + $checkstringex3append, 8);\n"
        "  writeFile('', 'c8=' + checkStringEx(0, 8, 'a, b, a, , c,') + ' ' + $repeatedlist + ' ' + $numemptywords, "
        "8);\n"
        "  writeFile('', 'c27=' + checkStringEx(0, 27, 'Email') + ' ' + checkStringEx(2, 27, 'foo'), 8);\n"
        "  writeFile('', 'c34=' + checkStringEx(0, 34, 'table') + ' ' + checkStringEx(0, 34, 'doc-toc'), 8);\n"
        "  writeFile('', 'cs=' + checkString(3, ' x') + '/' + checkString(0x1000, 'a%2Fb'), 8);\n"
        "  writeFile('', 'cv=' + convertString(1, 'a&amp;b') + '|' + convertStringEx(4, 'ALL'), 8);\n"
        "}\n",
        "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n");
    EXPECT_EQ(r.exitCode, 0);
    // The lines are searched as one block, so they must follow each other in this order with
    // nothing printed between them.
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

TEST(StringCheckPrograms, TokenListsContentsAndUrlsAnswerInAnEvent)
{
    // The pairs differ in one point: 'shipping email' passes but the reverse order does not, '1.5
    // -2 3' passes but '1e3' does not, and the same font name gives 1 or 0 depending on the first
    // argument. An initial-scale of 20 exceeds the maximum of 10.0.
    const ProcessResult r = runWithFunctions(
        "function onStartValidation() {\n"
        "  $rel = dissect(2, 'stylesheet foo bar');\n"
        "  writeFile('', 'a2=' + checkArray(0, 2, $rel) + ' ' + $checkarray2badlistnum + ' ' + $checkarray2badlist, "
        "8);\n"
        "  $one = dissect(2, 'nofollow');\n"
        "  writeFile('', 'a6=' + checkArray(0, 6, $one) + ' ' + checkArray(0, 6, dissect(2, 'nosuch')), 8);\n"
        "  writeFile('', 'a11=' + checkArray(0, 11, dissect(2, 'shipping email')) + ' ' + checkArray(0, 11, dissect(2, "
        "'email shipping')), 8);\n"
        "  writeFile('', 'a13=' + checkArray(0, 13, dissect(2, '1.5 -2 3')) + ' ' + checkArray(0, 13, dissect(2, "
        "'1e3')), 8);\n"
        "  writeFile('', 'c44=' + checkStringEx(0, 44, '5;URL=x') + ' ' + $checkstringex44details, 8);\n"
        "  writeFile('', 'c67=' + checkStringEx(0, 67, 'width=device-width, initial-scale=20') + ' ' + "
        "$checkstringex67msgtype + ' ' + $checkstringex67details, 8);\n"
        "  writeFile('', 'c37=' + checkStringEx(0, 37, '16x16 16x16') + ' ' + $checkstringex37badlist, 8);\n"
        "  writeFile('', 'c24=' + checkStringEx(0, 24, 'Roboto Mono Bold') + ' ' + checkStringEx(1, 24, 'Roboto Mono "
        "Bold'), 8);\n"
        "}\n",
        "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n");
    EXPECT_EQ(r.exitCode, 0);
    // The repeated 16x16 counts as 1 bad entry, and "foo" and "bar" as 2.
    EXPECT_NE(r.out.find("a2=0 2 \"foo\" and \"bar\"\n"
                         "a6=1 0\n"
                         "a11=1 0\n"
                         "a13=1 0\n"
                         "c44=0 missing one or more space characters after the semicolon\n"
                         "c67=0 16 bad value for \"initial-scale\" (minimum is 0.1 and maximum is 10.0)\n"
                         "c37=0 1 duplicate size; each size should be unique\n"
                         "c24=1 0\n"),
              std::string::npos)
        << r.out << r.err;
}
