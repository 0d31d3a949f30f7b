// Elements closed by the end tag of an element around them (a table left open inside a div, a
// cell inside a table): they get the end-of-element checks of an element closed by its own end
// tag, once each, and are still reported as left open. Every case runs through qmcheck and the
// default configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

const char *const kHtml5 = "<!DOCTYPE html>";
const char *const kHtml401 =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">";
const char *const kXhtml10 = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                             "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">";

std::string document(const char *doctype, const std::string &body)
{
    const bool xhtml = doctype == kXhtml10;
    return std::string(doctype) + "\n" +
           (xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">" : "<html lang=\"en\">") +
           "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"" + (xhtml ? " />" : ">") +
           "<title>t</title></head><body>\n" + body + "\n</body></html>\n";
}

// The errors and warnings of the page, one "type|id|text" a line, with no cap on their number.
std::string findings(const std::string &page, const char *functions = nullptr)
{
    std::vector<std::string> args = {
        "-h", "-s", "-l", "--maxerr=1000", "--maxwarn=1000", "--format", "%type%|%msgid%|%msgtext%\n"};
    FileList files = {{"page.html", page}};
    if (functions != nullptr) {
        files.push_back({"uf.txt", functions});
        args.insert(args.end(), {"--uf", "uf.txt"});
    }
    args.push_back("page.html");
    const ProcessResult result = qmcheckOnFiles("qm_implicit_closing", files, args);
    std::string out;
    for (const std::string &line : messageLines(result.out))
        if (line.rfind("error|", 0) == 0 || line.rfind("warning|", 0) == 0)
            out += line + "\n";
    return out;
}

const char *const kTwoCaptions = "<table><caption>a</caption><caption>b</caption><tr><td>x</td></tr>";
const char *const kOnceEach = "must only be used once per table";

}  // namespace

TEST(ImplicitClosing, ATableClosedByAnEnclosingEndTagGetsItsTableChecksOnce)
{
    const struct {
        const char *doctype;
        std::string body;
        const char *fault;      // the table check's finding, expected once
        size_t tablesLeftOpen;  // each named by a nesting error
    } cases[] = {
        {kHtml5, std::string("<div>") + kTwoCaptions + "</div>", kOnceEach, 1},
        {kHtml401, std::string("<div>") + kTwoCaptions + "</div>", kOnceEach, 1},
        {kXhtml10, std::string("<div>") + kTwoCaptions + "</div>", kOnceEach, 1},
        // Left open to the end of the body.
        {kHtml5, kTwoCaptions, kOnceEach, 1},
        // The cell and row left open inside as well.
        {kHtml5, "<div><table><caption>a</caption><caption>b</caption><tr><td>x</div>", kOnceEach, 1},
        // Nested tables: the fault in the inner one, then in the outer one.
        {kHtml5, std::string("<div><table><tr><td>") + kTwoCaptions + "</div>", kOnceEach, 2},
        {kHtml5, "<div><table><caption>a</caption><caption>b</caption><tr><td><table><tr><td>x</div>", kOnceEach, 2},
        // The header-cell references of a table's cells.
        {kHtml5, "<div><table><tr><th id=\"h\">H</th></tr><tr><td headers=\"nope\">x</td></tr></div>",
         "does not match the ID of any header cell", 1},
        // Closed by its own end tag, as before.
        {kHtml5, std::string("<div>") + kTwoCaptions + "</table></div>", kOnceEach, 0},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(c.doctype, c.body));
        EXPECT_EQ(countOf(out, c.fault), 1u) << c.body << "\n" << out;
        EXPECT_EQ(countOf(out, "The end tag for <table>"), c.tablesLeftOpen) << c.body << "\n" << out;
        EXPECT_EQ(countOf(out, "nesting error"), c.tablesLeftOpen) << c.body << "\n" << out;
    }
}

TEST(ImplicitClosing, AGoodTableLeftOpenGivesOnlyTheNestingError)
{
    for (const char *doctype : {kHtml5, kHtml401, kXhtml10}) {
        for (const char *body : {"<div><table><tr><td>x</td></tr></div>",
                                 "<div><table><thead><tr><th>h</th></tr></thead><tbody><tr><td>x</div>",
                                 "<div><table><tr><td><table><tr><td>x</td></tr></table></td></tr></div>"}) {
            const std::string out = findings(document(doctype, body));
            // Each error is about an end tag left out: a nesting error or a missing end tag.
            EXPECT_EQ(countOf(out, "error|"),
                      countOf(out, "This is a nesting error.") + countOf(out, "but the end tag was not found"))
                << body << "\n"
                << out;
            EXPECT_EQ(countOf(out, "The end tag for <table> (started in line 3"), 1u) << body << "\n" << out;
        }
    }
}

TEST(ImplicitClosing, AnElementsEndTagEventRunsForItWithItsOwnText)
{
    const char *functions = "function onEndTag_table()\n{\n    Message(1, MSG_ERROR, 'table text=[' + "
                            "getValueString(13) + ']');\n}\n";
    const std::string out = findings(document(kHtml5, "<div><table><tr><td>a<table><tr><td>b</div>"), functions);
    EXPECT_EQ(countOf(out, "table text=[b]"), 1u) << out;
    EXPECT_EQ(countOf(out, "table text=[a"), 1u) << out;
    EXPECT_EQ(countOf(out, "table text=["), 2u) << out;
}
