// Selectors through qmcheck and the default configuration: the names a style sheet selects are
// judged against the configuration's elements and attributes, and an HTML page's report names
// the classes, IDs and type selectors its inline CSS declares but never uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The list lines "line:column|id|type" of a run on the files.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    // Leaves out the message text, so these tests depend on position, id and type only. The two
    // tests that need the wording pass a format of their own.
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_selectors_e2e", files, args).out;
}

// The messages placed on the line.
size_t onLine(const std::string &out, int line)
{
    size_t count = 0;
    for (const std::string &message : messageLines(out))
        count += message.rfind(std::to_string(line) + ":", 0) == 0 ? 1 : 0;
    return count;
}

}  // namespace

TEST(CssSelectorsEndToEnd, SheetNamesAreJudgedByTheConfiguration)
{
    // The first two lines hold names that must all be known: SVG and MathML elements, an obsolete
    // element in capitals, and ARIA, data- and boolean attributes. The other three lines each hold
    // one problem.
    const char *const sheet = "svg path, math mi, use, circle, main > article, MARQUEE { margin: 0 }\n"
                              "[aria-expanded=true], [role], [data-x], [hidden], button:focus-visible { margin: 0 }\n"
                              "foo.bar { margin: 0 }\n"
                              "[colour] { margin: 0 }\n"
                              "a, p.a.5 { margin: 0 }\n";
    const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
    EXPECT_EQ(onLine(out, 1), 0u) << out;
    EXPECT_EQ(onLine(out, 2), 0u) << out;
    EXPECT_TRUE(hasLine(out, "3:1|2017011707|warning")) << out;
    // Column 2 is the attribute name, just after the bracket.
    EXPECT_TRUE(hasLine(out, "4:2|118|warning")) << out;
    // A class name cannot start with a digit, so .5 is no valid selector. The message stands at
    // column 1, the start of the whole list, although the faulty part comes after the comma.
    EXPECT_TRUE(hasLine(out, "5:1|2010010500|warning")) << out;
}

TEST(CssSelectorsEndToEnd, AnHtmlPageReportsTheInlineSelectorsItNeverUses)
{
    // p, used and top occur in the body and must stay unreported, while aside, spare and gone do
    // not occur there.
    const char *const page = "<!DOCTYPE html>\n"
                             "<html lang=\"en\"><head><title>t</title>\n"
                             "<style>\n"
                             "  p.used, aside, .spare, #top, #gone { margin: 0 }\n"
                             "</style>\n"
                             "</head><body>\n"
                             "<p class=\"used\" id=\"top\">x</p>\n"
                             "</body></html>\n";
    const std::string out = listed({{"page.html", page}}, {"page.html"});
    EXPECT_TRUE(hasLine(out, "4:11|2017121900|warning")) << out;  // aside
    // For a class or an ID the column is that of the name, one past the dot or hash: .spare starts
    // at 18 and the message says 19.
    EXPECT_TRUE(hasLine(out, "4:19|2017120500|warning")) << out;  // spare
    EXPECT_TRUE(hasLine(out, "4:33|2017120501|warning")) << out;  // gone
    // Two classes are declared, so a count of 1 shows that used was matched with the paragraph's
    // attribute.
    EXPECT_EQ(countOf(out, "|2017120500|"), 1u) << out;

    // A style sheet of its own has no page to compare with.
    const std::string sheet = listed({{"a.css", "aside.spare { margin: 0 }\n"}}, {"--css", "a.css"});
    EXPECT_EQ(countOf(sheet, "|2017120500|"), 0u) << sheet;
    EXPECT_EQ(countOf(sheet, "|2017121900|"), 0u) << sheet;
}

TEST(CssSelectorsEndToEnd, AnAtSupportsSelectorTestDeclaresNoSelectorsOfThePage)
{
    // selector() of @supports and of an @import's supports() tests the browser; the rule inside
    // @supports still selects, so its unused names are still reported.
    const char *const page = "<!DOCTYPE html>\n"
                             "<html lang=\"en\"><head><title>t</title>\n"
                             "<style>\n"
                             "@import url(a.css) supports(selector(:has(a)));\n"
                             "@supports selector(:has(> q.tested)) and (not selector(#probe)) { .lost { margin: 0 } }\n"
                             "</style>\n"
                             "</head><body>\n"
                             "<p>x</p>\n"
                             "</body></html>\n";
    // The conditions mention a, q, tested and probe, none of which the body uses. Reading any of
    // them as a selector of the page would raise one of the counts below.
    const std::string out = listed({{"page.html", page}}, {"page.html"});
    EXPECT_EQ(countOf(out, "|2017121900|"), 0u) << out;
    EXPECT_EQ(countOf(out, "|2017120501|"), 0u) << out;
    EXPECT_EQ(countOf(out, "|2017120500|"), 1u) << out;
    // Column 68 is the name after the dot in .lost, past both selector() tests on the same line.
    EXPECT_TRUE(hasLine(out, "5:68|2017120500|warning")) << out;  // lost
}

TEST(CssSelectorsEndToEnd, ClassesOfEveryDoctypeCountAsUsed)
{
    // Older DOCTYPEs keep their own class attribute; its names are still the page's classes.
    const char *const doctypes[] = {
        "<!DOCTYPE html>",
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">",
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">",
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"http://www.w3.org/TR/html4/frameset.dtd\">",
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">",
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">",
    };
    for (const char *doctype : doctypes) {
        // The markup varies how classes are written: single quotes, a name on a nested element,
        // and a value with spaces at both ends and two between the names. Of the four selected
        // classes only spare is left unused.
        const std::string page = std::string(doctype) + "\n<html><head><title>t</title>\n"
                                                        "<style type=\"text/css\">\n"
                                                        "p.used, .second, span.quoted, .spare { margin: 0 }\n"
                                                        "</style>\n"
                                                        "</head><body>\n"
                                                        "<p class=\"used\">x <span class='quoted'>y</span></p>\n"
                                                        "<div class=\" first  second \">z</div>\n"
                                                        "</body></html>\n";
        // With this format the id starts the line, so the search below has no bar in front of it.
        std::vector<std::string> args = listEverything("%msgid%|%msgtext%");
        args.push_back("page.html");
        const std::string out = qmcheckOnFiles("qm_css_selectors_e2e", {{"page.html", page}}, args).out;
        EXPECT_EQ(countOf(out, "2017120500|"), 1u) << doctype << "\n" << out;
        // The colon before the name and the period after it make spare the only name listed. If a
        // DOCTYPE's class attribute were overlooked, used, second or quoted would join the list
        // and break the match.
        EXPECT_NE(out.find("used in any \"class\" attribute: \"spare\"."), std::string::npos) << doctype << "\n" << out;
    }
}

TEST(CssSelectorsEndToEnd, ClassNamesAreSeparatedByAnyAsciiWhiteSpace)
{
    // A tab, a line break or a form feed separates two names as a space does; U+00A0 does not.
    const struct {
        // Kept apart from the "bb" that follows it in the page. In a single literal the letters b
        // would be read as further hexadecimal digits of the \xa0 escape.
        const char *separator;
        size_t unusedNotes;
    } cases[] = {{" ", 0}, {"\t", 0}, {"\n", 0}, {"\r\n", 0}, {"\f", 0}, {" \t\n ", 0}, {"\xc2\xa0", 1}};
    // With U+00A0 the attribute holds one long name, so neither .aa nor .bb is used. The expected
    // count is still 1 and not 2.
    for (const auto &c : cases) {
        const std::string page = std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n"
                                             "<style>\n.aa, .bb { margin: 0 }\n</style>\n</head><body>\n"
                                             "<p class=\"aa") +
                                 c.separator + "bb\">x</p>\n</body></html>\n";
        std::vector<std::string> args = listEverything("%msgid%|%msgtext%");
        args.push_back("page.html");
        const std::string out = qmcheckOnFiles("qm_css_selectors_e2e", {{"page.html", page}}, args).out;
        // PrintToString shows a tab or line break as an escape, so a failure tells which separator
        // was being tried.
        EXPECT_EQ(countOf(out, "2017120500|"), c.unusedNotes) << testing::PrintToString(c.separator) << "\n" << out;
    }
}
