// The arguments of :lang(), :dir(), :heading() and the other functional pseudo-classes, and
// counter(), counters() and leader(), through qmcheck --css: what passes, what is reported under
// which id, and how often the notes come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Checks a.css, so the files passed in must include one of that name. The id comes first in the
// format, which lets the tests recognise a message by how its line begins.
std::string listed(const FileList &files)
{
    std::vector<std::string> args = listEverything("%msgid%|%linenum%:%colnum%|%type%|%msgtext%");
    args.insert(args.end(), {"--css", "a.css"});
    return qmcheckOnFiles("qm_css_pseudo_functions", files, args).out;
}

}  // namespace

TEST(CssPseudoFunctionsEndToEnd, ValidArgumentsPass)
{
    // Covers the forms that are easy to refuse by mistake: an upper-case RTL, a relative selector
    // in :has(), either kind of quote around the separator of counters(), and the optional counter
    // style as last argument.
    const std::string out =
        listed({{"a.css", "p:lang(en) { color: red }\n"
                          "p:dir(ltr), p:dir(RTL) { color: red }\n"
                          "h1:heading(1, 2, 3) { color: red }\n"
                          "p:has(> img) { color: red }\n"
                          "::highlight(mine) { color: red }\n"
                          "li::before { content: counter(item) \" \" counter(item, upper-roman) }\n"
                          "li::after { content: counters(item, '.') counters(item, \".\", lower-alpha) }\n"}});
    // Only the support notes of the experimental names warn.
    for (const std::string &line : messageLines(out)) {
        EXPECT_EQ(line.find("|error|"), std::string::npos) << line << "\n" << out;
        // Plain messages are let through unchecked; a warning must begin with one of the two ids,
        // which rfind at position 0 tests.
        if (line.find("|warning|") != std::string::npos) {
            EXPECT_TRUE(line.rfind("2025111200|", 0) == 0 || line.rfind("2023100200|", 0) == 0) << line;
        }
    }
}

TEST(CssPseudoFunctionsEndToEnd, ProbesReportUnderTheirIds)
{
    const std::string out =
        listed({{"a.css", "p:lang(en, fr) { color: red }\n"
                          "p:dir(auto) { color: red }\n"
                          "h1:heading(1 2) { color: red }\n"
                          "li::before { content: counters(item) }\n"
                          "li::after { content: leader('.') leader('.') leader('.') leader(dotted) }\n"
                          "p:lang(xx-qq) { color: red }\n"
                          "p:lang(*-CH), q:lang(*-CH) { color: red }\n"
                          "p:lang(\"en\"), q:lang(\"fr\") { color: red }\n"
                          "p:lang() { color: red }\n"}});
    // Column 15 lies just past the closing parenthesis of :lang(en, fr), whereas the :dir() and
    // :heading() errors below point at the function name.
    expectMessages(out, {"2024080600", 1, "2024080600|1:15|warning|Using a comma-separated list"}, "list");
    expectMessages(out, {"2020051806", 1, "2020051806|2:3|error|"}, "dir");
    expectMessages(out, {"2025111201", 1, "2025111201|3:4|error|"}, "heading");
    // counters(item) lacks its separator and is reported twice: here at "item" in column 32, after
    // which the comma was expected, and below at the function name in column 23.
    EXPECT_TRUE(hasLine(out, "-1|4:32|error|Expected a comma after here. Is there an error in the value or a missing "
                             "or misplaced comma?"))
        << out;
    expectMessages(out, {"2016100306", 1, "2016100306|4:23|error|"}, "counters");
    expectMessages(out, {"2024062700", 3, "2024062700|5:22|warning|The leader() function has limited or no support."},
                   "leader");
    expectMessages(out,
                   {"2020052202", 1,
                    "2020052202|6:8|error|The \":lang()\" pseudo-class appears to specify an invalid or unrecognized "
                    "language code \"xx-qq\". Note that whitespace"},
                   "code");
    expectMessages(out, {"2024080602", 1, "2024080602|7:8|warning|Wildcard language codes like \"*-CH\""}, "wildcard");
    expectMessages(out, {"2024080601", 1, "2024080601|8:8|warning|Quoted language codes"}, "quoted");
    expectMessages(out, {"2024080501", 1, "2024080501|9:3|error|"}, "empty");
    EXPECT_EQ(countId(out, "2024080500"), 0u) << out;
}

TEST(CssPseudoFunctionsEndToEnd, AQuotedLanguageCodeIsQuotedOnceInItsMessage)
{
    // A selector and the beginning of the message line that it must draw.
    struct Case {
        const char *selector;
        const char *line;
    };
    // Column 8 is the opening quote of the argument. The messages put double quotes round the code
    // themselves, so the quotes written in the sheet have to be dropped first.
    const Case cases[] = {
        {"p:lang(\"*-CH\")", "2024080602|1:8|warning|Wildcard language codes like \"*-CH\" have limited support."},
        {"p:lang('*-CH')", "2024080602|1:8|warning|Wildcard language codes like \"*-CH\" have limited support."},
        {"p:lang(\"xx-qq\")", "2020052202|1:8|error|The \":lang()\" pseudo-class appears to specify an invalid or "
                              "unrecognized language code \"xx-qq\"."},
    };
    for (const Case &c : cases) {
        const std::string out = listed({{"a.css", std::string(c.selector) + " { color: red }\n"}});
        // The newline on both sides ties the match to the start of an output line while leaving
        // its end open, since the expected text may be only the first part of the message.
        EXPECT_NE(("\n" + out).find("\n" + std::string(c.line)), std::string::npos) << c.selector << "\n" << out;
        // A code that kept its double quotes would show up as two in a row, and one that kept its
        // single quotes as a double quote followed by a single one.
        EXPECT_EQ(out.find("\"\""), std::string::npos) << c.selector << "\n" << out;
        EXPECT_EQ(out.find("\"'"), std::string::npos) << c.selector << "\n" << out;
    }
}
