// Findings on real pages, judged by each page's own version: what that version allows gives no
// error, each fault gives one error, and advice that HTML words as "should" is a warning. Every
// case runs through qmcheck and the default configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/HtmlVersions.h"
#include "tests/cli/QmcheckRun.h"

namespace {

std::string document(const HtmlVersion &version, const std::string &body)
{
    // HTML 3.2 has no lang attribute.
    const std::string html = version.xhtml          ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">"
                             : &version == &kHtml32 ? "<html>"
                                                    : "<html lang=\"en\">";
    return std::string(version.doctype) + "\n" + html + "<head><title>t</title></head><body>\n" + body +
           "\n</body></html>\n";
}

// The errors and warnings of the page, one "type|id|text" a line, with no cap on their number.
std::string findings(const std::string &page, const std::vector<std::string> &extra = {},
                     const std::string &file = "page.html")
{
    std::vector<std::string> args = {
        "-h", "-s", "-l", "--maxerr=1000", "--maxwarn=1000", "--format", "%type%|%msgid%|%msgtext%\n"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file);
    FileList files = {{file, page}};
    if (!extra.empty())
        files.push_back({"uf.txt", "function onDocTypeFlagsChange()\n{\n}\n"});
    const ProcessResult result = qmcheckOnFiles("qm_page_version_trust", files, args);
    EXPECT_EQ(result.exitCode, 0);
    std::string out;
    for (const std::string &line : messageLines(result.out))
        if (line.rfind("error|", 0) == 0 || line.rfind("warning|", 0) == 0)
            out += line + "\n";
    return out;
}

}  // namespace

TEST(PageVersionTrust, SameDocumentLinksFindIdsAndAnchorNamesInEveryVersion)
{
    for (const HtmlVersion *version : kBodyVersionsSince401) {
        const std::string body = "<h2 id=\"a\">A</h2>\n<p><a name=\"c\">c</a> <a href=\"#a\">to a</a> "
                                 "<a href=\"#c\">to c</a> <a href=\"#zz\">nothing</a></p>";
        const std::string out = findings(document(*version, body));
        EXPECT_EQ(countOf(out, "error|2014060400|"), 1u) << version->name << "\n" << out;
        EXPECT_EQ(countOf(out, "an ID of \"zz\""), 1u) << version->name << "\n" << out;
    }
    // HTML 3.2 names its anchors only by name.
    const std::string out =
        findings(document(kHtml32, "<p><a name=\"c\">c</a> <a href=\"#c\">to c</a> <a href=\"#zz\">none</a></p>"));
    EXPECT_EQ(countOf(out, "error|2014060400|"), 1u) << out;
    EXPECT_EQ(countOf(out, "an ID of \"zz\""), 1u) << out;
}

TEST(PageVersionTrust, AnAnchorNameInHtml5IsObsoleteButConformingUnlessItDiffersFromTheId)
{
    const struct {
        const char *anchor;
        size_t errors;
        size_t warnings;  // the obsolete-feature warning
    } cases[] = {
        {"<a name=\"x\">x</a>", 0, 1},
        {"<a name=\"x\" id=\"x\">x</a>", 0, 1},
        {"<a name=\"x\" id=\"y\">x</a>", 1, 0},
        {"<a id=\"x\">x</a>", 0, 0},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(kHtml5, std::string("<p>") + c.anchor + "</p>"));
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.anchor << "\n" << out;
        EXPECT_EQ(countOf(out, "error|2026121790|"), c.errors) << c.anchor << "\n" << out;
        EXPECT_EQ(countOf(out, "warning|2026121791|"), c.warnings) << c.anchor << "\n" << out;
        EXPECT_EQ(countOf(out, "not valid here"), 0u) << c.anchor << "\n" << out;
    }
}

TEST(PageVersionTrust, LinksNestedThroughOtherElementsAreReportedOnceInEveryVersion)
{
    const HtmlVersion *const versions[] = {&kHtml5,   &kHtml401Strict, &kHtml401, &kXhtml10Strict,
                                           &kXhtml10, &kXhtml11,       &kHtml32};
    for (const HtmlVersion *version : versions) {
        for (const char *body : {"<p><a href=\"x.html\"><em><a href=\"y.html\">in</a></em></a></p>",
                                 "<p><a href=\"x.html\"><em><strong><a href=\"y.html\">in</a></strong></em></a></p>"}) {
            const std::string out = findings(document(*version, body));
            EXPECT_EQ(countOf(out, "error|"), 1u) << version->name << ": " << body << "\n" << out;
            EXPECT_EQ(countOf(out, "<a> elements cannot be nested in other <a> elements"), 1u)
                << version->name << ": " << body << "\n"
                << out;
        }
        // Links side by side stay valid.
        const std::string out =
            findings(document(*version, "<p><a href=\"x.html\"><em>x</em></a><a href=\"y.html\">y</a></p>"));
        EXPECT_EQ(countOf(out, "error|"), 0u) << version->name << "\n" << out;
    }
}

// A parser ends an open link (or button) at the next one, so each of n unclosed ones is nested
// once, in the one just before it: n-1 messages, not one per open ancestor (n(n-1)/2).
TEST(PageVersionTrust, EachUnclosedLinkOrButtonIsReportedOnceInTheOneBeforeIt)
{
    const struct {
        const char *tag;
        const char *reason;
    } kinds[] = {{"<a href=\"#x\">", "<a> elements cannot be nested in other <a> elements"},
                 {"<button type=\"button\">", "interactive content is not allowed in <button> elements"}};
    for (const auto &kind : kinds) {
        for (const int n : {2, 3, 300}) {
            std::string body = "<div id=\"x\">\n";
            for (int i = 0; i < n; i++)
                body += std::string(kind.tag) + "t\n";
            body += "</div>";
            const std::string page = document(kHtml5, body);
            const ProcessResult result = qmcheckOnFiles("qm_page_version_trust", {{"page.html", page}},
                                                        {"-h", "-s", "-l", "--maxerr=1000000", "--maxwarn=1000000",
                                                         "--format", "%linenum%|%msgtext%\n", "page.html"});
            ASSERT_EQ(result.exitCode, 0);
            size_t reported = 0;
            std::string misnamed;
            for (const std::string &line : messageLines(result.out)) {
                if (line.find(kind.reason) == std::string::npos)
                    continue;
                reported++;
                // The element on line k (the first is on line 4) names the one on line k-1.
                const int at = std::stoi(line);
                if (line.find("started in line " + std::to_string(at - 1) + ")") == std::string::npos)
                    misnamed += line + "\n";
            }
            EXPECT_EQ(reported, static_cast<size_t>(n - 1)) << kind.tag << " n=" << n;
            EXPECT_EQ(misnamed.substr(0, 2000), "") << kind.tag << " n=" << n;
        }
    }
    // Content of the inner link is reported in it alone; the outer link still reports what is
    // in it outside the inner one.
    const struct {
        const char *body;
        size_t nested;        // links reported in links
        size_t buttonInLink;  // the button reported in a link
        size_t linkInButton;  // links reported in the button
    } cases[] = {
        {"<p><a href=\"#x\"><span>\n<a href=\"#x\">\n<button type=\"button\">b</button></a></span></a></p>", 1, 1, 0},
        {"<p><a href=\"#x\"><button type=\"button\">b</button><span>\n<a href=\"#x\">i</a></span></a></p>", 1, 1, 0},
        {"<p><a href=\"#x\"><button type=\"button\">b</button></a>\n<a href=\"#x\">y</a></p>", 0, 1, 0},
        {"<p><button type=\"button\">\n<a href=\"#x\">1\n<a href=\"#x\">2</a></a></button></p>", 1, 0, 2},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(kHtml5, std::string("<p id=\"x\">x</p>") + c.body));
        const std::string where = std::string(c.body) + "\n" + out;
        EXPECT_EQ(countOf(out, "<a> elements cannot be nested in other <a> elements"), c.nested) << where;
        EXPECT_EQ(countOf(out, "The <button> element cannot be used here"), c.buttonInLink) << where;
        EXPECT_EQ(countOf(out, "is not allowed in <button> elements"), c.linkInButton) << where;
    }
}

// A parser closes an open link at the next <a> start tag, so a link's text ends where a link
// inside it begins; one inside svg closes nothing. Each text is read once, by its own link.
TEST(PageVersionTrust, ALinksTextEndsWhereALinkInsideItBegins)
{
    const struct {
        const char *body;
        size_t vagueClickHere;  // "click here" is a link's whole text (two warnings a link)
        size_t vagueMore;
        size_t sameTextElsewhere;  // a link's text was used before for another destination
        size_t noText;             // a link without text
    } cases[] = {
        {"<a href=\"a.html\">click here<a href=\"b.html\">more</a></a>", 2, 2, 0, 0},
        {"<a href=\"a.html\">click here <a href=\"b.html\">more</a> and on</a>", 2, 2, 0, 0},
        {"<a href=\"a.html\"><a href=\"b.html\">more</a>click here</a>", 0, 2, 0, 1},
        {"<a href=\"a.html\"><em>click here<a href=\"b.html\">more</a></em></a>", 2, 2, 0, 0},
        // The image names the outer link; "more" is the inner one's alone.
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"click here\"><a href=\"b.html\">more</a></a>", 0, 2, 0, 0},
        // Near-misses: a span holds on past it, an svg link closes nothing, links side by side.
        {"<a href=\"a.html\">click here<span> now<a href=\"b.html\">more</a></span></a>", 0, 2, 0, 0},
        {"<a href=\"a.html\">click here<svg><a href=\"b.html\"><text>more</text></a></svg></a>", 0, 2, 0, 0},
        {"<a href=\"a.html\"><span>click here</span></a> | <a href=\"b.html\">click here</a>", 4, 0, 1, 0},
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"click here\"></a>", 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(kHtml5, std::string("<p>") + c.body + "</p>"), {"-a"});
        const std::string where = std::string(c.body) + "\n" + out;
        EXPECT_EQ(countOf(out, "than simply \"click here\""), c.vagueClickHere) << where;
        EXPECT_EQ(countOf(out, "than simply \"more\""), c.vagueMore) << where;
        EXPECT_EQ(countOf(out, "has already been used to link to a different resource"), c.sameTextElsewhere) << where;
        EXPECT_EQ(countOf(out, "error|2012031500|No link text was found for this link"), c.noText) << where;
    }
    // An image link's text, and the text of the link after it, end there too.
    const struct {
        const char *body;
        size_t noText;       // 2010031202: neither text nor alt text
        size_t altIsText;    // 2010031201: the link's text repeats the image's alt
        size_t nextRepeats;  // 2010031200: the next link to the same place repeats the alt
    } images[] = {
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"\"><a href=\"b.html\">text</a></a>", 1, 0, 0},
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"Home\"><a href=\"b.html\">Home</a></a>", 0, 0, 0},
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"Home\">Home<a href=\"b.html\">x</a></a>", 0, 1, 0},
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"Home\"></a><a href=\"a.html\">Home<a href=\"c.html\">x</a></a>",
         0, 0, 1},
        // Near-misses without a nested link.
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"\"><span>text</span></a>", 0, 0, 0},
        {"<a href=\"a.html\"><img src=\"i.png\" alt=\"Home\"><span>Home</span></a>", 0, 1, 0},
    };
    for (const auto &c : images) {
        const std::string out = findings(document(kHtml5, std::string("<p>") + c.body + "</p>"), {"-a"});
        const std::string where = std::string(c.body) + "\n" + out;
        EXPECT_EQ(countOf(out, "|2010031202|"), c.noText) << where;
        EXPECT_EQ(countOf(out, "|2010031201|"), c.altIsText) << where;
        EXPECT_EQ(countOf(out, "|2010031200|"), c.nextRepeats) << where;
    }
    // n links of one text, each inside the one before it: n-1 texts alike to other destinations
    // (a whole subtree's text would give none).
    for (const int n : {2, 3, 40}) {
        std::string body = "<div>\n";
        for (int i = 0; i < n; i++)
            body += "<a href=\"p" + std::to_string(i) + ".html\">click here\n";
        for (int i = 0; i < n; i++)
            body += "</a>\n";
        body += "</div>";
        const std::string out = findings(document(kHtml5, body), {"-a"});
        EXPECT_EQ(countOf(out, "The link text \"click here\" has already been used"), static_cast<size_t>(n - 1))
            << "n=" << n;
    }
}

TEST(PageVersionTrust, RoleTokensMustBeAriaRolesAndAHeadingNeedsItsLevel)
{
    const struct {
        const char *element;
        const char *id;  // the one error expected, or null for none
    } cases[] = {
        {"<div role=\"bogus\">x</div>", "error|2026121793|Bad value \"bogus\" for attribute \"role\""},
        {"<div role=\"button bogus2\">x</div>", "error|2026121793|Bad value \"button bogus2\""},
        {"<div role=\"button\">x</div>", nullptr},
        {"<div role=\"switch checkbox\" aria-checked=\"false\">x</div>", nullptr},
        // The roles of the later drafts that browsers ship; a near name is still no role.
        {"<span role=\"mark\">x</span>", nullptr},
        {"<div role=\"suggestion\"><ins>x</ins><del>y</del></div>", nullptr},
        {"<div role=\"comment\">x</div>", nullptr},
        {"<div role=\"image\" aria-label=\"x\">x</div>", nullptr},
        {"<img src=\"a.png\" alt=\"Pic\" role=\"image\">", nullptr},
        {"<span role=\"marked\">x</span>", "error|2026121793|Bad value \"marked\""},
        {"<div role=\"comments\">x</div>", "error|2026121793|Bad value \"comments\""},
        // The abstract roles are roles, which authors must not use: a message of their own.
        {"<div role=\"widget\">x</div>", "error|2026121860|Bad value \"widget\" for attribute \"role\" on element "
                                         "<div>: \"widget\" is an abstract ARIA role, which authors must not use."},
        {"<div role=\"Landmark button\">x</div>", "error|2026121860|Bad value \"Landmark button\" for attribute "
                                                  "\"role\" on element <div>: \"Landmark\" is an abstract"},
        {"<div role=\"button sectionhead\">x</div>", "error|2026121860|Bad value \"button sectionhead\" for attribute "
                                                     "\"role\" on element <div>: \"sectionhead\" is"},
        {"<div role=\"widgets\">x</div>", "error|2026121793|Bad value \"widgets\" for attribute \"role\" on element "
                                          "<div>: \"widgets\" is not an ARIA role."},
        {"<section role=\"region\" aria-label=\"x\">x</section>", nullptr},
        {"<div role=\"heading\">x</div>", "error|2026121794|"},
        {"<div role=\"heading\" aria-level=\"2\">x</div>", nullptr},
        {"<span role=\"heading\">x</span>", "error|2026121794|"},
        // h1 to h6 give their own level, whichever attribute comes first.
        {"<h2 role=\"heading\">x</h2>", nullptr},
        {"<h2 role=\"heading\" aria-level=\"2\">x</h2>", nullptr},
        {"<h2 aria-level=\"2\" role=\"heading\">x</h2>", nullptr},
        {"<h6 role=\"heading\">x</h6>", nullptr},
        {"<p role=\"heading\">x</p>", "error|2026121794|"},
        {"<div aria-level=\"2\" role=\"heading\">x</div>", nullptr},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(kHtml5, c.element));
        EXPECT_EQ(countOf(out, "error|"), c.id != nullptr ? 1u : 0u) << c.element << "\n" << out;
        if (c.id != nullptr) {
            EXPECT_EQ(countOf(out, c.id), 1u) << c.element << "\n" << out;
        }
    }
}

TEST(PageVersionTrust, AMisplacedVoidElementTakesInNothingThatFollowsIt)
{
    // Each misplaced element is one error that names its real parent; what follows it is not
    // taken to be inside it, so the table keeps its cell and the pre its second image.
    const struct {
        const HtmlVersion *version;
        const char *body;
        size_t errors;
        const char *parent;  // the parent every error names
    } cases[] = {
        {&kHtml401, "<pre>a<img src=\"1.png\" alt=\"one\">b<img src=\"2.png\" alt=\"two\"></pre>", 2,
         "(with parent <pre>)"},
        {&kHtml5, "<table><tr><input type=\"hidden\" name=\"x\"><td>b</td></tr></table>", 1, "(with parent <tr>)"},
        {&kHtml5, "<select name=\"s\"><img src=\"a.png\" alt=\"pic\"><option>o</option></select>", 1,
         "(with parent <select>)"},
        // A misplaced element with content still holds what follows it, up to its end tag.
        {&kHtml5, "<table><tr><div>a</div><td>b</td></tr></table>", 1, "(with parent <tr>)"},
        // XML syntax may close a void element with its end tag.
        {&kXhtml10Strict, "<pre>a<img src=\"1.png\" alt=\"one\"></img>b</pre>", 1, "(with parent <pre>)"},
        {&kXhtml10Strict, "<pre>a<img src=\"1.png\" alt=\"one\" />b</pre>", 1, "(with parent <pre>)"},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(*c.version, c.body));
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.body << "\n" << out;
        EXPECT_EQ(countOf(out, c.parent), c.errors) << c.body << "\n" << out;
    }
    // An XHTML5 page is XML syntax as .xhtml.
    const std::string out = findings("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html>\n"
                                     "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\"><head><title>t</title>"
                                     "</head><body>\n<table><tr><input type=\"hidden\" name=\"x\"></input><td>b</td>"
                                     "</tr></table>\n</body></html>\n",
                                     {}, "page.xhtml");
    EXPECT_EQ(countOf(out, "error|"), 1u) << out;
    EXPECT_EQ(countOf(out, "(with parent <tr>)"), 1u) << out;
}

TEST(PageVersionTrust, AnObsoleteOrBadValueGivesOneError)
{
    // A page without a DOCTYPE is read by current HTML with its obsolete attributes allowed.
    static constexpr HtmlVersion kNoDocType = {"no DOCTYPE", "", false, false};
    const struct {
        const HtmlVersion *version;
        const char *body;
        size_t errors;
        const char *part;  // of the error expected, or null
    } cases[] = {
        // Obsolete in HTML5: the attribute is the error, its value none of its own.
        {&kHtml5, "<table><tr><td width=\"50%\">a</td></tr></table>", 1, "obsolete in HTML5"},
        {&kHtml5, "<table><tr><td width=\"150px\">a</td></tr></table>", 1, "obsolete in HTML5"},
        // HTML 4.01 allows a percentage there, not a CSS length: one "Bad value", no second note.
        {&kHtml401, "<table><tr><td width=\"50%\">a</td></tr></table>", 0, nullptr},
        {&kHtml401, "<table><tr><td width=\"150px\">a</td></tr></table>", 1, "Bad value \"150px\""},
        {&kHtml401, "<table><col width=\"150px\"><tr><td>a</td></tr></table>", 1, "Bad value \"150px\""},
        {&kXhtml10, "<table><tr><td width=\"150px\">a</td></tr></table>", 1, "Bad value \"150px\""},
        // There the widths are read as browsers render them: pixels or a percentage.
        {&kNoDocType, "<table width=\"1%\"><col width=\"50%\"><tr><td width=\"50%\">a</td></tr></table>", 0, nullptr},
        {&kNoDocType, "<hr width=\"50%\"><table><tr><th width=\"10\">a</th></tr></table>", 0, nullptr},
        {&kNoDocType, "<table><tr><td width=\"150px\">a</td></tr></table>", 1, "Bad value \"150px\""},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(*c.version, c.body));
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.version->name << ": " << c.body << "\n" << out;
        if (c.part != nullptr) {
            EXPECT_EQ(countOf(out, c.part), 1u) << c.version->name << ": " << c.body << "\n" << out;
        }
    }
}

TEST(PageVersionTrust, ARetiredMediaTypeIsOneErrorInCurrentHtmlAndAWarningBefore)
{
    const char *const retired[] = {"tty", "tv", "projection", "handheld", "braille", "embossed", "aural"};
    for (const char *type : retired) {
        for (const HtmlVersion *version : {&kHtml5, &kHtml401}) {
            const bool current = version == &kHtml5;
            const std::string head = std::string("<link rel=\"stylesheet\" type=\"text/css\" href=\"a.css\" "
                                                 "media=\"screen, ") +
                                     type + "\">";
            const std::string page = std::string(version->doctype) +
                                     "\n<html lang=\"en\"><head><meta http-equiv=\"Content-Type\" "
                                     "content=\"text/html; charset=utf-8\"><title>t</title>" +
                                     head + "</head><body>\n<p>x</p>\n</body></html>\n";
            const std::string out = findings(page);
            // Current HTML forbids it: the error alone. An older page may use it: the advice alone.
            EXPECT_EQ(countOf(out, "|2026121718|"), current ? 1u : 0u) << version->name << " " << type << "\n" << out;
            EXPECT_EQ(countOf(out, "|2018060700|"), current ? 0u : 1u) << version->name << " " << type << "\n" << out;
            EXPECT_EQ(countOf(out, "error|"), current ? 1u : 0u) << version->name << " " << type << "\n" << out;
        }
    }
    // On a source of a picture as well.
    const std::string out = findings(
        document(kHtml5, "<picture><source srcset=\"a.webp\" media=\"tv\"><img src=\"a.png\" alt=\"A\"></picture>"));
    EXPECT_EQ(countOf(out, "|2026121718|"), 1u) << out;
    EXPECT_EQ(countOf(out, "|2018060700|"), 0u) << out;
}

// Media type and feature names fold by ASCII rules: a dotted capital I is no i, so "PROJECT\u0130ON"
// names no retired type.
TEST(PageVersionTrust, RetiredMediaNamesAreMatchedWithoutCaseByAsciiRules)
{
    const struct {
        const char *media;
        size_t errors;  // of the retired names
    } cases[] = {
        {"PROJECTION", 1},
        {"print, Tv", 1},
        {"screen and (MAX-DEVICE-WIDTH: 500px)", 1},
        {"PROJECT\xC4\xB0ON", 0},
        {"screen and (max-dev\xC4\xB0"
         "ce-width: 500px)",
         0},
        {"T\xE1\xB4\xA0", 0},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(kHtml5, std::string("<picture><source srcset=\"a.webp\" media=\"") +
                                                              c.media + "\"><img src=\"a.png\" alt=\"A\"></picture>"));
        EXPECT_EQ(countOf(out, "|2026121718|"), c.errors) << c.media << "\n" << out;
    }
}

TEST(PageVersionTrust, KeywordsAreMatchedWithoutCaseByAsciiRules)
{
    // U+0130 and the Kelvin sign (U+212A) fold to "i" and "k" by Unicode rules, not by ASCII's.
    const std::string dottedI = "\xC4\xB0", kelvin = "\xE2\x84\xAA";
    const char *xlinkOnly = "only \"http://www.w3.org/1999/xlink\" is allowed";
    const struct {
        std::string body;
        const char *marker;  // in a message of the page
        size_t count;
    } cases[] = {
        {"<form action=\"x\"><input type=\"SUBM" + dottedI + "T\" value=\"s\"></form>", "Bad value \"SUBM", 1},
        {"<form action=\"x\"><input type=\"SUBMIT\" value=\"s\"></form>", "Bad value", 0},
        {"<form action=\"x\"><input type=\"wee" + kelvin + "\" name=\"w\"></form>", "Bad value \"wee", 1},
        {"<button type=\"SUBM" + dottedI + "T\">b</button>", "Bad value \"SUBM", 1},
        {"<input name=\"q\" disabled=\"D" + dottedI + "SABLED\">", "Bad value \"D", 1},
        {"<input name=\"q\" disabled=\"DISABLED\">", "Bad value", 0},
        {"<p hidden=\"H" + dottedI + "DDEN\">x</p>", "Bad value \"H", 1},
        {"<video src=\"a.webm\" controls><track kind=\"SUBT" + dottedI + "TLES\" src=\"a.vtt\"></video>", "srclang", 0},
        {"<video src=\"a.webm\" controls><track kind=\"SUBTITLES\" src=\"a.vtt\"></video>", "srclang", 1},
        {"<textarea name=\"t\" wrap=\"HARD\"></textarea>", "\"cols\"", 1},
        {"<div role=\"HEAD" + dottedI + "NG\">h</div>", "aria-level", 0},
        {"<div role=\"HEADING\">h</div>", "aria-level", 1},
        {"<input name=\"c\" type=\"checkbox\" aria-checked=\"true\">", "aria-checked", 1},
        {"<link rel=\"STYLESHEET\" href=\"a.css\" itemprop=\"x\">", "Bad value", 0},
        {"<link rel=\"pingbac" + kelvin + "\" href=\"/p\" itemprop=\"x\">", "Bad value \"pingbac", 1},
        // The XLink namespace is exact (HTML's parser compares it case-sensitively).
        {"<svg xmlns:xlink=\"HTTP://WWW.W3.ORG/1999/XLINK\"><rect width=\"1\" height=\"1\"/></svg>", xlinkOnly, 1},
        {"<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><rect width=\"1\" height=\"1\"/></svg>", xlinkOnly, 0},
        {"<svg xmlns:xl" + dottedI + "nk=\"http://www.w3.org/1999/xlink\"><rect width=\"1\" height=\"1\"/></svg>",
         "declare namespaces", 1},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(kHtml5, c.body));
        EXPECT_EQ(countOf(out, c.marker), c.count) << c.body << "\n" << out;
    }
}

TEST(PageVersionTrust, ElementAndAttributeNamesAreFoundByAsciiCase)
{
    // Unicode folds U+0130 to "i" and the Kelvin sign to "k"; U+0131 and U+017F (long s) are
    // what Unicode upper-cases to "I" and "S". HTML's names match by ASCII case alone, and
    // XHTML's as written.
    const std::string dottedI = "\xC4\xB0", dotlessI = "\xC4\xB1", longS = "\xC5\xBF", kelvin = "\xE2\x84\xAA";
    const char *caseOnly = "(with case-sensitivity)";
    const struct {
        std::string body;
        std::string marker;  // in the page's one error, if any
        size_t html, xhtml;  // errors
    } cases[] = {
        {"<div><d" + dottedI + "v>a</d" + dottedI + "v></div>", "The <d" + dottedI + "v> element is not valid", 1, 1},
        {"<ul><l" + dottedI + ">c</l" + dottedI + "></ul>", "The <l" + dottedI + "> element is not valid", 1, 1},
        {"<div><l" + dotlessI + "nk rel=\"x\" href=\"a.css\"></l" + dotlessI + "nk></div>",
         "The <l" + dotlessI + "nk> element is not valid", 1, 1},
        {"<p>x<mar" + kelvin + ">y</mar" + kelvin + "></p>", "The <mar" + kelvin + "> element is not valid", 1, 1},
        {"<p clas" + longS + "=\"x\">d</p>", "Bad attribute \"clas" + longS + "\"", 1, 1},
        {"<DIV>a</DIV>", caseOnly, 0, 1},
        {"<ul><Li>c</Li></ul>", caseOnly, 0, 1},
        {"<p CLASS=\"x\">d</p>", caseOnly, 0, 1},
    };
    for (const auto &c : cases) {
        for (const HtmlVersion *version : {&kHtml5, &kXhtml10}) {
            const std::string out = findings(document(*version, c.body));
            const size_t errors = version->xhtml ? c.xhtml : c.html;
            EXPECT_EQ(countOf(out, "error|"), errors) << version->name << ": " << c.body << "\n" << out;
            EXPECT_EQ(countOf(out, c.marker), errors) << version->name << ": " << c.body << "\n" << out;
        }
    }
}

TEST(PageVersionTrust, WhatHtmlWordsAsShouldIsAWarning)
{
    // A name repeated in one description list (older versions have no such check).
    for (const HtmlVersion *version : {&kHtml5, &kHtml401, &kXhtml10}) {
        const std::string out = findings(document(*version, "<dl><dt>a</dt><dd>1</dd><dt>a</dt><dd>2</dd></dl>"));
        EXPECT_EQ(countOf(out, "error|"), 0u) << version->name << "\n" << out;
        EXPECT_EQ(countOf(out, "warning|2019061706|"), version == &kHtml5 ? 1u : 0u) << version->name << "\n" << out;
    }
    // An empty title: required content in HTML5, allowed by the older versions' definitions.
    const struct {
        const HtmlVersion *version;
        bool error;
    } titles[] = {{&kHtml5, true}, {&kHtml401, false}, {&kXhtml10, false}, {&kXhtml11, false}};
    for (const auto &c : titles) {
        std::string page = document(*c.version, "<p>x</p>");
        page.replace(page.find("<title>t</title>"), 16, "<title></title>");
        const std::string out = findings(page);
        EXPECT_EQ(countOf(out, "error|"), c.error ? 1u : 0u) << c.version->name << "\n" << out;
        EXPECT_EQ(countOf(out, "The <title> element is empty"), 1u) << c.version->name << "\n" << out;
    }
}

TEST(PageVersionTrust, TableModelErrorsOfCurrentHtmlAreWarningsInOlderVersions)
{
    const struct {
        const char *table;  // COL stands for the column markup
        const char *id;
    } cases[] = {
        {"<table><colgroup span=\"2\"></colgroup><tbody><tr><td>a</td></tr></tbody></table>",
         "2023082300"},  // a column no cell begins in
        {"<table><tbody><tr><td rowspan=\"3\">a</td></tr></tbody></table>", "2019100405"},  // past its row group
    };
    for (const auto &c : cases) {
        for (const HtmlVersion *version : {&kHtml5, &kHtml401, &kXhtml10}) {
            std::string table = c.table;
            if (const size_t at = table.find("COL"); at != std::string::npos)
                table.replace(at, 3, version->xhtml ? "<col />" : "<col>");
            const std::string out = findings(document(*version, table));
            const bool html5 = version == &kHtml5;
            EXPECT_EQ(countOf(out, "error|"), html5 ? 1u : 0u) << version->name << ": " << table << "\n" << out;
            EXPECT_EQ(countOf(out, std::string(html5 ? "error|" : "warning|") + c.id + "|"), 1u)
                << version->name << ": " << table << "\n"
                << out;
        }
    }
}

TEST(PageVersionTrust, RowsWiderOrNarrowerThanTheColumnMarkupAreAWarningInEveryVersion)
{
    // Current HTML widens the table to the row; a column without cells is the error.
    const struct {
        const char *table;  // COL stands for the column markup
        const char *warning;
    } cases[] = {
        {"<table>COL<tbody><tr><td>a</td><td>b</td></tr></tbody></table>", "2023082301"},
        {"<table>COLCOL<tbody><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></tbody></table>", "2023082202"},
    };
    for (const auto &c : cases) {
        for (const HtmlVersion *version : {&kHtml5, &kHtml401, &kXhtml10}) {
            std::string table = c.table;
            for (size_t at; (at = table.find("COL")) != std::string::npos;)
                table.replace(at, 3, version->xhtml ? "<col />" : "<col>");
            const std::string out = findings(document(*version, table));
            EXPECT_EQ(countOf(out, "error|"), 0u) << version->name << ": " << table << "\n" << out;
            EXPECT_EQ(countOf(out, std::string("warning|") + c.warning + "|"), 1u)
                << version->name << ": " << table << "\n"
                << out;
        }
    }
}

TEST(PageVersionTrust, AmpMarkersPassInAmpPagesOnly)
{
    const std::string head =
        "<!doctype html>\n<html MARK lang=\"en\"><head><meta charset=\"utf-8\">"
        "<script async src=\"https://cdn.ampproject.org/v0.js\"></script><title>t</title>"
        "<link rel=\"canonical\" href=\"https://example.com/\"><meta name=\"viewport\" content=\"width=device-width\">"
        "<style amp-boilerplate>body{-webkit-animation:-amp-start 8s steps(1,end) 0s 1 normal both}"
        "@-webkit-keyframes -amp-start{from{visibility:hidden}to{visibility:visible}}</style><noscript>"
        "<style amp-boilerplate>body{-webkit-animation:none}</style></noscript></head>\n<body>\n<p>x</p>\n";
    const struct {
        const char *mark;
        const char *style;
        size_t errors;
    } cases[] = {
        {"\xE2\x9A\xA1", "<style amp-keyframes>@keyframes a{from{opacity:0}to{opacity:1}}</style>", 0},
        {"amp", "<style amp-keyframes>@keyframes a{from{opacity:0}to{opacity:1}}</style>", 0},
        {"\xE2\x9A\xA1", "<style>p{color:red}</style>", 1},
        {"", "<style amp-keyframes>@keyframes a{from{opacity:0}to{opacity:1}}</style>", 1},
    };
    for (const auto &c : cases) {
        std::string page = head;
        page.replace(page.find("MARK"), 4, c.mark);
        page += std::string(c.style) + "\n</body></html>\n";
        const std::string out = findings(page);
        EXPECT_EQ(countOf(out, "error|"), c.errors) << c.mark << " " << c.style << "\n" << out;
        if (c.errors == 1) {
            EXPECT_EQ(countOf(out, "error|2026121795|"), 1u) << out;
        }
    }
}

TEST(PageVersionTrust, AUsersOwnDocTypeEventLeavesThePageItsVersion)
{
    // Transitional XHTML allows center and a target; as current HTML both would be errors.
    const std::string page = document(kXhtml10, "<center><a href=\"x.html\" target=\"_top\">x</a></center>");
    EXPECT_EQ(countOf(findings(page), "error|"), 0u) << findings(page);
    const std::string out = findings(page, {"--uf", "uf.txt"});
    EXPECT_EQ(countOf(out, "error|"), 0u) << out;
}

TEST(PageVersionTrust, TheLimitNoticeIsCountedApartFromTheErrors)
{
    // Eleven obsolete anchor names: ten warnings, then the notice; no error in the page.
    std::string body = "<p>";
    for (int i = 0; i < 11; i++)
        body += "<a name=\"n" + std::to_string(i) + "\">x</a> ";
    body += "</p>";
    const FileList files = {{"warnings.html", document(kHtml5, body)}};
    ProcessResult result = qmcheckOnFiles("qm_page_version_limits", files, {"-h", "-j", "warnings.html"});
    EXPECT_NE(result.out.find("\"numberoferrors\":0,"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"numberofwarnings\":10,"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"numberoflimitnotices\":1,"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Terminating validation due to too many warnings."), std::string::npos) << result.out;
    result = qmcheckOnFiles("qm_page_version_limits", files, {"-h", "warnings.html"});
    EXPECT_NE(result.out.find("            Number of errors: 0\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("     Number of limit notices: 1 (not counted as errors)"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.find("Congratulations"), std::string::npos) << result.out;
    // Lifted limits: every warning, and no notice.
    result = qmcheckOnFiles("qm_page_version_limits", files, {"-h", "-j", "--maxwarn=100", "warnings.html"});
    EXPECT_NE(result.out.find("\"numberofwarnings\":11,"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"numberoflimitnotices\":0,"), std::string::npos) << result.out;
}

TEST(PageVersionTrust, AnEndTagsTextIsThatOfTheElementItCloses)
{
    const FileList files = {
        {"page.html", document(kHtml5, "<ul><li>a<ul><li>b</li></ul> c</li></ul>")},
        {"uf.txt",
         "function onEndTag_li()\n{\n    Message(1, MSG_ERROR, 'li text=[' + getValueString(13) + ']');\n}\n"}};
    const ProcessResult result =
        qmcheckOnFiles("qm_page_version_end_text", files,
                       {"-h", "-l", "--uf", "uf.txt", "--format", "%msgid%|%msgtext%", "page.html"});
    // The inner item's text once; the outer one's holds its own text, not the inner item's alone.
    EXPECT_EQ(countOf(result.out, "li text=[b]"), 1u) << result.out;
    EXPECT_EQ(countOf(result.out, "li text=["), 2u) << result.out;
    EXPECT_TRUE(anyLineHas(messageLines(result.out), "c]")) << result.out;
}
