// Rule programs run through qmcheck: user-functions files print through writeFile, load events
// report their errors, failing events become message 460, and the default configuration's own
// programs run without a word.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

// Runs qmcheck on one page with the given rule functions. uf.txt is written in any case, but named
// on the command line only when there are functions, so an empty string leaves the configuration's
// own programs alone. The options stand between --uf and the page name.
ProcessResult runQmcheck(const std::string &functions, const std::string &page, std::vector<std::string> options = {})
{
    std::vector<std::string> args;
    if (!functions.empty())
        args = {"--uf", "uf.txt"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("page.html");
    return qmcheckOnFiles("qm_rules", {{"uf.txt", functions}, {"page.html", page}}, args);
}

// The smallest page the tests share. It has to stay free of errors and warnings under the default
// configuration, since one test expects exactly that report; a change here can break tests that
// look unrelated.
const char *const kPage =
    "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p><!-- c --></body></html>\n";

}  // namespace

// Covers how expressions group and where writeFile with an empty name sends its text: the lines
// written with 8 are looked for in the standard output, the one written with 16 in the standard
// error.
TEST(RulePrograms, LoadEventsPrintTheirLinesBeforeTheFileHeader)
{
    const ProcessResult r = runQmcheck("function onConfigLoad() {\n"
                                       "  writeFile('', 'A=' + (1 - 2 - 3), 8); writeFile('', 'B=' + (2 * 3 + 4), 8);\n"
                                       "  $x = -2 + 3; writeFile('', 'C=' + $x, 8);\n"
                                       "  writeFile('', 'D=' + eval('$x = 2; $x + 1'), 8);\n"
                                       "}\n"
                                       "function onConfigLoad2() { writeFile('', 'second load event', 16); }\n",
                                       kPage);
    EXPECT_EQ(r.exitCode, 0);
    // The values show that operators group from the right, with no precedence: 1 - (2 - 3) is 2, 2
    // * (3 + 4) is 14 and -(2 + 3) is -5. eval gives the value of its last expression, 2 + 1.
    // Position 0 means that nothing is printed ahead of these lines.
    EXPECT_EQ(r.out.find("A=2\nB=14\nC=-5\nD=3\n"), 0u) << r.out;
    EXPECT_NE(r.err.find("second load event\n"), std::string::npos) << r.err;
}

// An error in a load event is no finding about a page, so it is looked for in the standard error,
// with its own number and the variable's name.
TEST(RulePrograms, AFailingLoadEventShowsItsErrorAndTheRunGoesOn)
{
    const ProcessResult r = runQmcheck("function onConfigLoad() { $y = $nosuch + 1; }\n", kPage);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.err.find("An error occurred running the onConfigLoad() function for the configuration being loaded:"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("2012051705: undefined variable '$nosuch'"), std::string::npos) << r.err;
    // One "Checking" line shows that the page was still checked after the failure, and only once.
    EXPECT_EQ(countOf(r.out, "Checking \""), 1u) << r.out;
}

// Unlike a failing load event, an event that fails during the check of a page is reported among
// that page's messages, and the exit code stays 0.
TEST(RulePrograms, AFailingEventIsMessage460)
{
    const ProcessResult r = runQmcheck("function onStartValidation() { $z = 7 / 0; }\n", kPage, {"-l"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("The onStartValidation() function generated an error while executing: "
                         "2012051803: division by 0 (zero)"),
              std::string::npos)
        << r.out;
}

// Definitions of the same event add up instead of replacing each other, and run in the order they
// are written. The two runs differ only in the return 1 of the first definition, so that alone
// must account for the missing second line.
TEST(RulePrograms, TwoDefinitionsOfAnEventBothRunAndAReturnSilencesTheRest)
{
    ProcessResult r = runQmcheck("function onStartValidation() { writeFile('', 'first', 8); }\n"
                                 "function onStartValidation() { writeFile('', 'second', 8); }\n",
                                 kPage);
    EXPECT_NE(r.out.find("first\nsecond\n"), std::string::npos) << r.out;
    r = runQmcheck("function onStartValidation() { writeFile('', 'first', 8); return 1; }\n"
                   "function onStartValidation() { writeFile('', 'second', 8); }\n",
                   kPage);
    EXPECT_NE(r.out.find("first\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("second\n"), std::string::npos) << r.out;
}

// With no functions given, only the configuration's programs can cause output here. A failing one
// would show as "generated an error" in the report, so that text is ruled out as well as anything
// on the standard error.
TEST(RulePrograms, TheDefaultConfigurationsProgramsRunSilently)
{
    const ProcessResult r = runQmcheck("", kPage);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.find("generated an error"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("not available yet"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("No errors or warnings were detected!"), std::string::npos) << r.out;
}

// The category name is taken when a message is added: the first keeps "Tips" although $TIPS
// changes right after it, and the second gets "My Tips".
TEST(RulePrograms, MessagesOfRuleCodeCarryTheirCategories)
{
    const ProcessResult r = runQmcheck("function onStartValidation() {\n"
                                       "  MessageEx(5, 2014012800, MSG_MESSAGE, 30, \"first tip\");\n"
                                       "  $TIPS = \"My Tips\";\n"
                                       "  MessageEx(5, 2014012801, MSG_MESSAGE, 30, \"second tip\");\n"
                                       "}\n",
                                       kPage, {"-j", "-f"});
    EXPECT_EQ(r.exitCode, 0);
    // The fields are matched as one run of text, so their order and line breaks in the JSON output
    // count too, not just their values.
    EXPECT_NE(r.out.find("\"messagecategory\":\"Tips\",\n\"messagenumber\":1,\n\"messageflags\":1,\n"
                         "\"messageid\":2014012800,\n\"message\":\"first tip\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("\"messagecategory\":\"My Tips\""), std::string::npos) << r.out;
}

// getTagName() needs a current tag, and onStartValidation has none. The call is refused with an
// error that names the function, instead of giving an empty name.
TEST(RulePrograms, ABuiltInInTheWrongProgramTypeIsMessage460)
{
    const ProcessResult r = runQmcheck("function onStartValidation() { $n = getTagName(); }\n", kPage, {"-l"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("The onStartValidation() function generated an error while executing: 2013070200: "
                         "cannot do this or use this function in this program type: getTagName()"),
              std::string::npos)
        << r.out;
}

// The "||" marks divide the text into a statement and an explanation. In full they are dropped and
// the parts run together as "Short. Longer."; with -s the line ends after "Short."
TEST(RulePrograms, StatementAndExplanationFollowTheShortOption)
{
    const std::string functions =
        "function onStartValidation() { MessageEx(0x2000005, 2014012802, MSG_MESSAGE, 30, \"Short.|| Longer.||\"); }\n";
    const ProcessResult full = runQmcheck(functions, kPage, {"-l", "-f"});
    EXPECT_NE(full.out.find("Short. Longer.\n"), std::string::npos) << full.out;
    const ProcessResult shortened = runQmcheck(functions, kPage, {"-l", "-s", "-f"});
    EXPECT_NE(shortened.out.find("Short.\n"), std::string::npos) << shortened.out;
    EXPECT_EQ(shortened.out.find("Longer."), std::string::npos) << shortened.out;
}

// onMessageAdded calls clearMessages() while a message is being added, the moment when emptying
// the store would pull it from under the code that is adding. Both messages must therefore
// survive.
TEST(RulePrograms, ClearMessagesLeavesTheStoreAloneWhileItsEventsRun)
{
    const ProcessResult r = runQmcheck("function onMessageAdded() { clearMessages(); }\n"
                                       "function onStartValidation() {\n"
                                       "  MessageEx(5, 2014012800, MSG_MESSAGE, 30, \"kept one\");\n"
                                       "  MessageEx(5, 2014012801, MSG_MESSAGE, 30, \"kept two\");\n"
                                       "}\n",
                                       kPage, {"-l", "-f"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("kept one"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("kept two"), std::string::npos) << r.out;
}

// One line per li gathers the answers of the tag functions, so the two items can be compared
// answer by answer. The p event then makes a call that is allowed and one that is not.
TEST(RulePrograms, TagEventsAskAboutTheTagAndTheTree)
{
    const ProcessResult r = runQmcheck(
        "function onStartTag_li() {\n"
        "  writeFile('', 'LI ' + isChildOf('ol', 'ul') + ' ' + CurrentParentTagName + ' ' + isNChildTag(2) + ' '"
        " + hasAtt('id', 'class') + ' ' + getAttValueEx('class', 40) + ' ' + getAttValueEx('lang', 16) + ' '"
        " + isDescendantOf('div') + ' ' + getCurrentNodePath(), 8);\n"
        "}\n"
        "function onStartTag_p() { $r = getTagName(); $n = getValueInt(21); }\n",
        "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body><div id=\"main\"><ul>"
        "<li>a</li><li class=\" b  c \">d</li></ul></div><p>x</p></body></html>\n",
        {"-l"});
    EXPECT_EQ(r.exitCode, 0);
    // isChildOf gives 2 because ul is the second name asked about. The first li is not the second
    // child and has neither id nor class, hence 0, 0 and an empty text between two spaces. The
    // language "en" comes from the html element, as the li has none. The path starts at the
    // nearest element with an id and counts from 1.
    EXPECT_NE(r.out.find("LI 2 ul 0 0  en 1 //div[@id='main']/ul[1]/li[1]\n"), std::string::npos) << r.out;
    // For the second li, isNChildTag(2) gives 2 and hasAtt gives 1 for its class. The value " b  c
    // " comes back as "b c", trimmed and with its inner spaces reduced to one.
    EXPECT_NE(r.out.find("LI 2 ul 2 1 b c en 1 //div[@id='main']/ul[1]/li[2]\n"), std::string::npos) << r.out;
    // getValueInt(21) belongs to attribute programs: message 460 names it.
    EXPECT_NE(r.out.find("cannot do this or use this function in this program type: getValueInt()"), std::string::npos)
        << r.out;
}

TEST(RulePrograms, AnHtml5DocumentKeepsTheCategoriesOfItsVersion)
{
    // The DOCTYPE program switches proprietary extensions off; the configuration has none, so
    // the version's categories stay on.
    const ProcessResult r =
        runQmcheck("function onEndingValidation() {\n"
                   "  writeFile('', 'active ' + isCatActive(8) + isCatActive(47) + isCatActive(50) + "
                   "isCatActive(52) + ' off ' + isCatActive(17), 8);\n"
                   "}\n",
                   "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n", {"-f"});
    // Every + here has a string on one side, so the answers are joined as digits and not summed:
    // four active categories read 1111, and the inactive 17 reads 0.
    EXPECT_NE(r.out.find("active 1111 off 0"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("An HTML5 DOCTYPE was found."), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("generated an error"), std::string::npos) << r.out;
}

// An operator that joins no two values, or a step that fails inside, in any event: the report of
// every file is complete, with the failing event as message 460.
TEST(RulePrograms, AFailedStepInAnEventLeavesEveryReportComplete)
{
    // Five lines, with the <nosuch> element on the fourth; the counts below depend on both.
    const char *const page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<p><b>x</b></p>\n"
                             "<nosuch>y</nosuch>\n</body></html>\n";
    // The first three cases fail on an operator in different events. The last wraps $x in a new
    // array on each of 2500 rounds, until copying the nested value fails inside the program.
    const struct {
        const char *functions;
        const char *event;
        const char *error;
    } cases[] = {
        {"function onStartValidation() { $x = 66!6; }\n", "onStartValidation", "2012051804: '!' cannot stand"},
        {"function onTextHTML() { $x = 1 ! 2; }\n", "onTextHTML", "2012051804: '!' cannot stand"},
        {"function onEndingValidation() { $x = 'a' ! 'b'; }\n", "onEndingValidation", "2012051804"},
        {"function onStartValidation() { $x = 1; $i = 0; while ($i < 2500) { $y = $x; $x = 0; $x[0] = $y; "
         "$i = $i + 1; } }\n",
         "onStartValidation", "2026121406: the rule program failed: VarArray::copyOf(): arrays nested too deeply"},
    };
    for (const auto &c : cases) {
        // Two pages in one run show that a failure on the first does not spoil the report of the
        // second.
        const ProcessResult r =
            qmcheckOnFiles("qm_rules_fault", {{"uf.txt", c.functions}, {"a.html", page}, {"b.html", page}},
                           {"--uf", "uf.txt", "-j", "a.html", "b.html"});
        EXPECT_EQ(r.exitCode, 0) << c.event;
        for (const char *file : {"\"filename\":\"a.html\"", "\"filename\":\"b.html\""})
            EXPECT_EQ(countOf(r.out, file), 1u) << c.event << "\n" << r.out;
        // Once for each page: the ordinary checks still find the unknown element although the
        // event failed.
        EXPECT_EQ(countOf(r.out, "The <nosuch> element is not valid"), 2u) << c.event << "\n" << r.out;
        // At least one for each page, not exactly two, because an event such as onTextHTML may run
        // more than once on a page.
        EXPECT_GE(countOf(r.out,
                          std::string("The ") + c.event + "() function generated an error while executing: " + c.error),
                  2u)
            << c.event << "\n"
            << r.out;
        EXPECT_EQ(countOf(r.out, "\"lineschecked\":5,"), 2u) << c.event << "\n" << r.out;
    }
}
