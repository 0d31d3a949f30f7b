// Content models and attribute requirements of the default configuration, through qmcheck: each
// page breaks one rule of HTML (or keeps it) and the report names it.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

const char *const kHtml5 = "<!DOCTYPE html>\n";
const char *const kStrict =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n";
const char *const kTransitional =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n";

struct ContentCase {
    const char *docType;
    const char *head;      // inside <head>
    const char *content;   // inside <body>
    const char *expected;  // a part of the report's JSON; null: no error at all
};

void PrintTo(const ContentCase &c, std::ostream *out)
{
    *out << c.head << " | " << c.content;
}

class ContentModelsEndToEnd : public ::testing::TestWithParam<ContentCase> {
protected:
    ScratchFolder scratch{"qm_content"};
};

TEST_P(ContentModelsEndToEnd, TheReportNamesTheBrokenRule)
{
    const ContentCase &c = GetParam();
    const std::string page = std::string(c.docType) + "<html lang=\"en\"><head>" + c.head + "</head><body>\n" +
                             c.content + "\n</body></html>\n";
    writeWholeFile(scratch.path / "a.html", page);
    const ProcessResult r = qmcheckRun(scratch.path, {"--json", "a.html"}).run();
    if (c.expected == nullptr)
        EXPECT_EQ(r.out.find("\"messagetype\":\"ERROR\""), std::string::npos) << r.out;
    else
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentModelsEndToEnd,
    ::testing::Values(
        ContentCase{kHtml5, "<title>t</title>",
                    "<table><tfoot><tr><td>f</td></tr></tfoot><tbody><tr><td>b</td></tr></tbody></table>",
                    "\"messageid\":2022110401"},
        ContentCase{kHtml5, "<meta charset=\"utf-8\">", "<p>x</p>",
                    "The <title> element must be used at least once in this <head> section."},
        ContentCase{kHtml5, "<title> </title>", "<p>x</p>",
                    "The <title> element is empty but it must contain non-whitespace text."},
        ContentCase{kHtml5, "<title>t</title>", "<a href=\"#a\">go <button type=\"button\">b</button></a>",
                    "cannot be used here because interactive content and the <a> element is not allowed in <a> "
                    "elements"},
        ContentCase{kHtml5, "<title>t</title>", "<label>Name <input name=\"a\"> <input name=\"b\"></label>",
                    "it's not the label's labeled control"},
        ContentCase{kHtml5, "<title>t</title>", "<ul>loose<li>item</li></ul>",
                    "Text is not valid here. The <ul> element must contain only <li> child elements"},
        ContentCase{kHtml5, "<title>t</title><base>", "<p>x</p>",
                    "The <base> element requires one or more of the following attributes: \\\"href\\\", "
                    "\\\"target\\\"."},
        ContentCase{kHtml5, "<title>t</title>",
                    "<picture><source srcset=\"a.webp\"><img src=\"a.png\" srcset=\"b.png 2x\" alt=\"\"></picture>",
                    "\"messageid\":2019052900"},
        ContentCase{kStrict, "<title>t</title>", "loose text", "\"messageid\":2002072201"},
        ContentCase{kTransitional, "<title>t</title>", "<p><span><div>x</div></span></p>",
                    "The <div> element is contained in a <p> element (with <p> start tag in line 3)"},
        ContentCase{kHtml5, "<title>t</title>", "<picture>text<img src=\"a.png\" alt=\"\"></picture>",
                    "Text is not valid here. The <picture> element must contain only the following child elements: "
                    "<source>, <img>, and script-supporting elements (like <script>)."},
        ContentCase{kHtml5, "<title>t</title>", "<dl><div><div><dt>a</dt><dd>b</dd></div></div></dl>",
                    "The <div> element is not valid here (as a child of the <div> element). The <div> element, when "
                    "a child of <dl>, must contain only the following child elements"},
        // Conforming pages stay quiet.
        ContentCase{kHtml5, "<title>t</title><meta name=\"viewport\" content=\"width=device-width\">",
                    "<ul><li>a</li><template></template></ul><label>Name <input name=\"a\"></label>"
                    "<table><caption>c</caption><thead><tr><th>h</th></tr></thead><tbody><tr><td>d</td></tr>"
                    "</tbody><tfoot><tr><td>f</td></tr></tfoot></table>"
                    "<picture><source srcset=\"a.webp\" type=\"image/webp\"><img src=\"a.png\" alt=\"\"></picture>"
                    "<a href=\"#x\"><span>go</span></a><object data=\"a.svg\"></object>"
                    "<dl><div><dt>a</dt><dd>b</dd><script></script></div></dl><div id=\"x\"><div>x</div></div>",
                    nullptr},
        // A template's contents are a fragment of their own: a shadow root's <style> is in place
        // inside any element, and a <style> in a <div> of the contents is still misplaced.
        ContentCase{kHtml5, "<title>t</title>",
                    "<div><template shadowrootmode=\"open\"><style>:host{display:block}</style><slot></slot>"
                    "</template><p>x</p></div><section><template><style>p{margin:0}</style><p>y</p></template>"
                    "</section>",
                    nullptr},
        ContentCase{kHtml5, "<title>t</title>", "<template><div><style>p{margin:0}</style></div></template>",
                    "It is contained in a <div> element"},
        // xmlns on an HTML element of an HTML5 page names the HTML namespace or nothing valid; svg
        // and math keep their own, and the older DTDs allow it on <html> alone.
        ContentCase{kHtml5, "<title>t</title>",
                    "<div xmlns=\"http://www.w3.org/1999/xhtml\">x</div><svg viewBox=\"0 0 1 1\"><foreignObject "
                    "width=\"1\" height=\"1\"><p xmlns=\"http://www.w3.org/1999/xhtml\">y</p></foreignObject></svg>",
                    nullptr},
        ContentCase{kHtml5, "<title>t</title>", "<p xmlns=\"http://www.w3.org/2000/svg\">x</p>",
                    "for attribute \\\"xmlns\\\" on element <p>"},
        ContentCase{kHtml5, "<title>t</title>", "<svg xmlns=\"http://www.w3.org/1999/xhtml\"></svg>",
                    "2000\\/svg\\\"."},
        ContentCase{kHtml5, "<title>t</title>", "<math xmlns=\"http://www.w3.org/1999/xhtml\"><mi>x</mi></math>",
                    "Math\\/MathML\\\"."},
        ContentCase{kStrict, "<title>t</title>", "<div xmlns=\"http://www.w3.org/1999/xhtml\">x</div>",
                    "Bad attribute \\\"xmlns\\\" on element <div>"}));

}  // namespace

namespace {

// A label inside a label is reported where it starts and checks its own content: the outer one
// counts only the controls outside it, so n unclosed labels give n-1 nesting errors and no report
// per open ancestor (n(n-1)/2), whether the controls are found by position or by "for".
TEST(ContentModelsEndToEnd, EachNestedLabelChecksItsOwnControlsAlone)
{
    const struct {
        const char *label;   // %d: the label's number
        size_t notLabeled;   // "not the label's labeled control"
        size_t noControl;    // "No labelable element was found"
        size_t forMismatch;  // "must have an ID value"
    } kinds[] = {{"<label>t%d <input name=\"i%d\">", 0, 0, 0},
                 {"<label for=\"i%d\">t%d <input id=\"i%d\">", 0, 0, 0},
                 {"<label>t%d", 0, 1, 0}};
    for (const auto &kind : kinds) {
        for (const int n : {2, 3, 300}) {
            std::string body;
            for (int i = 0; i < n; i++) {
                std::string one = kind.label;
                for (size_t at; (at = one.find("%d")) != std::string::npos;)
                    one.replace(at, 2, std::to_string(i));
                body += one + "\n";
            }
            const std::string page = std::string(kHtml5) + "<html lang=\"en\"><head><title>t</title></head><body>\n" +
                                     body + "</body></html>\n";
            const ProcessResult r = qmcheckOnFiles(
                "qm_content", {{"a.html", page}},
                {"-h", "-s", "-l", "--maxerr=1000000", "--maxwarn=1000000", "--format", "%msgtext%\n", "a.html"});
            ASSERT_EQ(r.exitCode, 0);
            const std::string where = std::string(kind.label) + " n=" + std::to_string(n);
            EXPECT_EQ(countOf(r.out, "It is nested in another <label> element"), static_cast<size_t>(n - 1)) << where;
            EXPECT_EQ(countOf(r.out, "it's not the label's labeled control"), kind.notLabeled) << where;
            EXPECT_EQ(countOf(r.out, "No labelable element was found"), kind.noControl) << where;
            EXPECT_EQ(countOf(r.out, "must have an ID value"), kind.forMismatch) << where;
        }
    }
    // The outer label still reports a second control of its own, beside or after the inner one.
    for (const char *body :
         {"<label>a <input name=\"a\"> <input name=\"b\"> <label>c <input name=\"c\"></label></label>",
          "<label>a <input name=\"a\"> <label>c <input name=\"c\"></label> <input name=\"b\"></label>"}) {
        const std::string page = std::string(kHtml5) + "<html lang=\"en\"><head><title>t</title></head><body>\n" +
                                 body + "\n</body></html>\n";
        const ProcessResult r =
            qmcheckOnFiles("qm_content", {{"a.html", page}}, {"-h", "-s", "-l", "--format", "%msgtext%\n", "a.html"});
        EXPECT_EQ(countOf(r.out, "it's not the label's labeled control"), 1u) << body << "\n" << r.out;
    }
}

}  // namespace
