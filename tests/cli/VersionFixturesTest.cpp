// One small document per HTML version through qmcheck and the default configuration: a valid
// one gives no error, and one with a misplaced element, an unknown attribute and a bad
// enumerated value gives each of them once, under its own DOCTYPE. Each version is checked
// against its own definitions: what only it has is accepted, what only another version has is
// reported, and the elements and attributes of current HTML ask an older page whether it should
// be HTML5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/HtmlVersions.h"
#include "tests/cli/QmcheckRun.h"

namespace {

const HtmlVersion *const kVersions[] = {&kHtml5,   &kHtml401Strict,   &kHtml401, &kHtml401Frameset, &kXhtml10Strict,
                                        &kXhtml10, &kXhtml10Frameset, &kXhtml11, &kHtml32,          &kHtml20};

std::string document(const HtmlVersion &version, const std::string &content)
{
    std::string html = version.xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">" : "<html>";
    std::string text = std::string(version.doctype) + "\n" + html + "<head><title>t</title></head>";
    if (version.frameset)
        return text + content + "</html>\n";
    return text + "<body>\n" + content + "\n</body></html>\n";
}

// The errors, one "error|text" a line (errors and warnings only, the default mode); with
// warnings, the warnings too.
std::string errors(const std::string &page, bool warnings = false)
{
    const ProcessResult result = qmcheckOnFiles("qm_version_fixtures", {{"page.html", page}},
                                                {"-h", "-s", "-l", "--format", "%type%|%msgtext%\n", "page.html"});
    EXPECT_EQ(result.exitCode, 0);
    std::string out;
    size_t start = 0;
    while (start < result.out.size()) {
        size_t end = result.out.find('\n', start);
        if (end == std::string::npos)
            end = result.out.size();
        const std::string line = result.out.substr(start, end - start);
        if (line.rfind("error|", 0) == 0 || (warnings && line.rfind("warning|", 0) == 0))
            out += line + "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace

TEST(VersionFixtures, AValidDocumentOfEveryVersionHasNoError)
{
    for (const HtmlVersion *each : kVersions) {
        const HtmlVersion &version = *each;
        const std::string end = version.xhtml ? " />" : ">";
        const std::string content = version.frameset ? "<frameset cols=\"50%,50%\"><frame src=\"a.html\"" + end +
                                                           "<frame src=\"b.html\"" + end + "</frameset>"
                                                     : "<p>Text <em>here</em>.</p>";
        const std::string out = errors(document(version, content));
        EXPECT_EQ(out, "") << version.name;
    }
}

TEST(VersionFixtures, EachFaultOfADocumentIsReportedOnceUnderItsDocType)
{
    for (const HtmlVersion *each : kVersions) {
        const HtmlVersion &version = *each;
        const std::string end = version.xhtml ? " />" : ">";
        // A misplaced element, an unknown attribute and a bad enumerated value.
        const std::string content =
            version.frameset ? "<frameset cols=\"50%,50%\" foo=\"1\"><frame src=\"a.html\" scrolling=\"sideways\"" +
                                   end + "<li>x</li></frameset>"
                             : "<li>x</li><p foo=\"1\">y</p><form action=\"x\"><p><input type=\"nonsense\" name=\"a\"" +
                                   end + "</p></form>";
        const std::string out = errors(document(version, content));
        EXPECT_EQ(countOf(out, "error|The <li> element (with parent <"), 1u) << version.name << "\n" << out;
        EXPECT_EQ(countOf(out, "error|Bad attribute \"foo\" on element <"), 1u) << version.name << "\n" << out;
        EXPECT_EQ(countOf(out, version.frameset ? "error|Bad value \"sideways\" for attribute \"scrolling\""
                                                : "error|Bad value \"nonsense\" for attribute \"type\""),
                  1u)
            << version.name << "\n"
            << out;
        EXPECT_EQ(countOf(out, "error|"), 3u) << version.name << "\n" << out;
    }
}

TEST(VersionFixtures, AnAttributeOnlyHtml401HasIsAcceptedThereAndReportedInHtml5)
{
    const std::string content = "<p><a href=\"a.html\" charset=\"utf-8\">a</a></p>";
    EXPECT_EQ(errors(document(*kVersions[2], content)), "");
    const std::string out = errors(document(*kVersions[0], content));
    EXPECT_EQ(countOf(out, "error|"), 1u) << out;
    EXPECT_EQ(countOf(out, "This <a> element uses attributes that are obsolete in HTML5."), 1u) << out;
}

TEST(VersionFixtures, WhatOnlyOneVersionHasIsAcceptedThere)
{
    const struct {
        size_t version;
        const char *content;
    } cases[] = {
        {1, "<p><abbr title=\"x\">y</abbr></p><address>a <span>b</span></address>"
            "<table summary=\"s\"><tbody><tr><td>x</td></tr></tbody></table>"},
        {2, "<p><a href=\"a.html\" target=\"_blank\">a</a></p><ul type=\"disc\"><li>x</li></ul>"
            "<center><iframe src=\"a.html\"></iframe></center>"},
        {5, "<p><a href=\"a.html\" target=\"_blank\">a</a><iframe src=\"a.html\"></iframe></p>"},
        {7, "<p><abbr title=\"x\">y</abbr> <span xml:lang=\"en\">z</span></p>"},
        {8, "<p align=\"center\"><font size=\"2\">x</font></p><center>y</center>"},
        {9, "<pre>x</pre><dl compact><dt>a<dd>b</dl>"},
    };
    for (const auto &c : cases) {
        const HtmlVersion &version = *kVersions[c.version];
        EXPECT_EQ(errors(document(version, c.content)), "") << version.name << ": " << c.content;
    }
}

TEST(VersionFixtures, WhatOnlyAnotherVersionHasIsReportedAsItsVersionSays)
{
    const struct {
        size_t version;
        const char *content;
        const char *part;  // a piece of the one error line expected of this kind
        size_t errors;     // all errors of the document
    } cases[] = {
        // Elements older versions lack are not valid there, one error per element.
        {8, "<p><span>x</span></p>", "error|The <span> element is not valid here.", 1},
        {9, "<table><tr><td>x</td></tr></table>", "error|The <table> element is not valid here.", 3},
        // Current elements strict DOCTYPEs lack: the strict-DOCTYPE check names the first only.
        {1, "<p><u>x</u><u>y</u></p>", "error|[76] The <u> element should not be used in a strict HTML 4.0/4.01", 1},
        {4, "<p><u>x</u><u>y</u></p>", "error|[83] The <u> element should not be used in a strict XHTML 1.0", 1},
        // A transitional attribute in a strict document: the strict-attribute check names it once,
        // and no "Bad attribute" beside it.
        {1, "<p><a href=\"a.html\" target=\"_blank\">a</a></p>",
         "error|[81] The \"target\" attribute may not be used with the <a> element in a strict HTML 4.0/4.01", 1},
        {7, "<p><a href=\"a.html\" target=\"_blank\">a</a></p>",
         "error|[80] The following attributes may not be used with the <a> element in an XHTML 1.1", 1},
        {4, "<table summary=\"s\"><tr><td bgcolor=\"red\" nowrap>x</td></tr></table>",
         "error|[82] The following attributes may not be used with the <td> element in a strict XHTML 1.0", 1},
        // An attribute no version has is still bad.
        {1, "<p><a href=\"a.html\" foo=\"1\">a</a></p>", "error|Bad attribute \"foo\" on element <a>.", 1},
        // An attribute current HTML made obsolete, on a current element.
        {0, "<p><a href=\"a.html\" charset=\"utf-8\">a</a></p>",
         "This <a> element uses attributes that are obsolete in HTML5.", 1},
    };
    for (const auto &c : cases) {
        const HtmlVersion &version = *kVersions[c.version];
        const std::string out = errors(document(version, c.content));
        EXPECT_EQ(countOf(out, c.part), 1u) << version.name << ": " << c.content << "\n" << out;
        EXPECT_EQ(countOf(out, "error|"), c.errors) << version.name << ": " << c.content << "\n" << out;
    }
}

TEST(VersionFixtures, CurrentElementsAndAttributesAskAnHtml401PageWhetherItShouldBeHtml5)
{
    // Each feature once, as a warning, and its attributes and contents still checked as current
    // HTML: no error.
    const std::string content =
        "<section class=\"c\" id=\"s\">z</section><section>w</section>"
        "<div hidden>h</div><p><img src=\"a.png\" alt=\"a\" srcset=\"b.png 2x\"></p>"
        "<form action=\"x\"><p><input name=\"q\" required><input name=\"r\" required></p></form>";
    const std::string out = errors(document(*kVersions[2], content), true);
    const std::string question = "does not appear to be an HTML5 document. Perhaps the document type should be "
                                 "changed to HTML5? This message is displayed only once.\n";
    for (const char *feature : {"warning|The HTML5 <section> element was used but this ",
                                "warning|[129] The HTML5 global \"hidden\" attribute was used but this ",
                                "warning|[129] The HTML5 \"srcset\" attribute for \"img\" was used but this ",
                                "warning|[129] The HTML5 \"required\" attribute for \"input\" was used but this "})
        EXPECT_EQ(countOf(out, std::string(feature) + question), 1u) << feature << "\n" << out;
    EXPECT_EQ(countOf(out, "error|"), 0u) << out;
    // A current element's own attributes are checked against current HTML there too.
    const std::string bad =
        errors(document(*kVersions[2], "<details open=\"x\" foo=\"1\"><summary>s</summary></details>"));
    EXPECT_EQ(countOf(bad, "error|Bad attribute \"foo\" on element <details>."), 1u) << bad;
}

TEST(VersionFixtures, RowsWrittenStraightIntoATableAreValidInEveryVersionWithTables)
{
    // HTML 3.2 has no <tbody>: the one the parser supplies elsewhere must not be reported there.
    for (const HtmlVersion *each : kVersions) {
        const HtmlVersion &version = *each;
        if (version.frameset || &version == &kHtml20)
            continue;
        const std::string out =
            errors(document(version, "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
                                     "</table>"));
        EXPECT_EQ(out, "") << version.name;
    }
    // The rows are still laid out as a grid there.
    const std::string uneven =
        errors(document(kHtml32,
                        "<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr><tr><td>d</td><td>e</td></tr></table>"),
               true);
    EXPECT_EQ(countOf(uneven, "warning|This table row is only 1 column wide"), 1u) << uneven;
    EXPECT_EQ(countOf(uneven, "error|"), 0u) << uneven;
    // A <tbody> written out is still one HTML 3.2 does not have.
    const std::string out = errors(document(kHtml32, "<table><tbody><tr><td>a</td></tr></tbody></table>"));
    EXPECT_EQ(countOf(out, "error|The <tbody> element is not valid here."), 1u) << out;
}
