// Older versions checked by their own DTD, limits that announce every error they drop, and
// warnings that hold for the page they are given on. Every case runs through qmcheck and the
// default configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/HtmlVersions.h"
#include "tests/cli/QmcheckRun.h"

namespace {

// Builds a whole page of the given version around the body markup, so each test supplies just the
// part it is about. Some tests expect no finding at all, so the frame itself must stay free of
// errors and warnings in the versions they use: a change to the head or the html tag here can make
// tests fail that have nothing to do with it.
std::string document(const HtmlVersion &version, const std::string &body)
{
    const std::string html =
        version.xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">" : "<html lang=\"en\">";
    // Current HTML is recognised by the address of its constant, not by its contents, so callers
    // must pass kHtml5 itself; a copy would get the older http-equiv form. XHTML needs the same
    // element closed with a slash, since XML has no void elements.
    const std::string meta = &version == &kHtml5 ? "<meta charset=\"utf-8\">"
                             : version.xhtml
                                 ? "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
                                 : "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">";
    return std::string(version.doctype) + "\n" + html + "<head>" + meta + "<title>t</title></head><body>\n" + body +
           "\n</body></html>\n";
}

// The errors and warnings of the page, one "type|id|text" a line; short messages and no cap on
// their number unless the options say otherwise.
std::string findings(const std::string &page,
                     const std::vector<std::string> &options = {"-s", "--maxerr=1000", "--maxwarn=1000"})
{
    // The format ends in a newline, so that each message takes a line of its own and begins with
    // its type. The prefix test below and the tests that match a message up to its end both rely
    // on this.
    std::vector<std::string> args = {"-h", "-l", "--format", "%type%|%msgid%|%msgtext%\n"};
    // The options given replace the default ones as a whole. A caller that passes its own list
    // must repeat the two caps if it wants them lifted.
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("page.html");
    const ProcessResult result = qmcheckOnFiles("qm_older_versions", {{"page.html", page}}, args);
    // The run is expected to exit with 0 even for pages full of errors, so the exit code shows
    // only that the check ran, and the findings have to be read from the output. EXPECT is used
    // because gtest's ASSERT macros cannot stand in a function that returns a value.
    EXPECT_EQ(result.exitCode, 0);
    std::string out;
    for (const std::string &line : messageLines(result.out))
        if (line.rfind("error|", 0) == 0 || line.rfind("warning|", 0) == 0)
            out += line + "\n";
    return out;
}

// The lines of the findings that hold the part.
size_t linesWith(const std::string &out, const std::string &part)
{
    // Counts lines, not occurrences: a message that holds the part twice still counts once. This
    // suits tests that ask how many messages speak of a thing.
    size_t n = 0;
    for (const std::string &line : messageLines(out))
        if (line.find(part) != std::string::npos)
            n++;
    return n;
}

}  // namespace

// Runs the same three paragraphs through each version in the list, so the number of CSS errors
// must not depend on the document type.
TEST(OlderVersions, CssInStyleAttributesIsCheckedInEveryVersion)
{
    // In the last case one bad value stands beside a good declaration. One error is expected, so
    // the bad value must be reported once and the declaration after it must pass.
    const struct {
        const char *paragraph;
        size_t errors;
    } cases[] = {
        {"<p style=\"color: red; margin: 0 1em\">x</p>", 0},
        {"<p style=\"color: bogus\">x</p>", 1},
        {"<p style=\"display: blok; font-weight: bold\">x</p>", 1},
    };
    for (const HtmlVersion *version : kBodyVersionsSince401) {
        for (const auto &c : cases) {
            const std::string out = findings(document(*version, c.paragraph));
            EXPECT_EQ(countOf(out, "error|"), c.errors) << version->name << ": " << c.paragraph << "\n" << out;
        }
    }
}

// An empty tbody, thead or tfoot is tried in each version: one error by the DTDs, none in current
// HTML. The two tables without an empty group show that filled groups pass, also with white space
// around their rows and with several bodies.
TEST(OlderVersions, AnEmptyRowGroupIsAnErrorWhereTheDtdAsksForRows)
{
    const struct {
        const char *table;
        const char *group;  // the empty group, or null for none
    } cases[] = {
        {"<table><tbody></tbody></table>", "tbody"},
        {"<table><thead></thead><tbody><tr><td>a</td></tr></tbody></table>", "thead"},
        // The footer where each version puts it: before the bodies in the DTDs, after them now.
        {"<table>OLD<tbody><tr><td>a</td></tr></tbody>NEW</table>", "tfoot"},
        {"<table><tbody><tr><td>a</td></tr></tbody></table>", nullptr},
        {"<table><tbody>\n  <tr><td>a</td></tr>\n</tbody><tbody><tr><td>b</td></tr></tbody></table>", nullptr},
    };
    for (const HtmlVersion *version : kBodyVersionsSince401) {
        for (const auto &c : cases) {
            std::string table = c.table;
            // Each mark is three characters long and is replaced by an empty footer or by nothing.
            // For kHtml5 the test is true for NEW and false for OLD, so the footer lands after the
            // body; for the other versions it is the reverse. Exactly one footer remains, in the
            // place its version allows, so its position adds no error of its own. Tables without
            // marks pass through unchanged.
            for (const char *mark : {"OLD", "NEW"})
                if (const size_t at = table.find(mark); at != std::string::npos)
                    table.replace(at, 3, (std::string(mark) == "NEW") == (version == &kHtml5) ? "<tfoot></tfoot>" : "");
            const std::string out = findings(document(*version, table));
            // Current HTML allows a row group without rows; the DTDs say (TR)+.
            const bool expected = c.group != nullptr && (version != &kHtml5);
            EXPECT_EQ(countOf(out, "error|"), expected ? 1u : 0u) << version->name << ": " << table << "\n" << out;
            // The count above shows that there is one error, and this one that it names the right
            // group. A null group makes expected false, so it is never appended to the string.
            if (expected) {
                EXPECT_EQ(countOf(out, std::string("The <") + c.group +
                                           "> element must contain at least one <tr> child element."),
                          1u)
                    << version->name << ": " << table << "\n"
                    << out;
            }
        }
    }
}

// Both orders are checked in every listed version, and exactly one of the two is an error each
// time. The rows are filled so that an empty group cannot add an error to the count.
TEST(OlderVersions, TheFooterComesBeforeTheBodiesInTheOlderVersionsAndAfterThemInCurrentHtml)
{
    const char *const footerFirst =
        "<table><tfoot><tr><td>f</td></tr></tfoot><tbody><tr><td>a</td></tr></tbody></table>";
    const char *const footerLast =
        "<table><tbody><tr><td>a</td></tr></tbody><tfoot><tr><td>f</td></tr></tfoot></table>";
    for (const HtmlVersion *version : kBodyVersionsSince401) {
        const std::string first = findings(document(*version, footerFirst));
        const std::string last = findings(document(*version, footerLast));
        EXPECT_EQ(countOf(first, "error|"), (version == &kHtml5) ? 1u : 0u) << version->name << "\n" << first;
        EXPECT_EQ(countOf(last, "error|"), (version == &kHtml5) ? 0u : 1u) << version->name << "\n" << last;
        // The wording is matched for the older versions alone, because it speaks of "this document
        // type" and asks for the footer first. For current HTML the count of one error is all that
        // is checked.
        if ((version != &kHtml5)) {
            EXPECT_EQ(countOf(last, "A <tfoot> section is not valid here. In this document type the <tfoot> section "
                                    "must come before (not after) the <tbody> / <tr> sections."),
                      1u)
                << version->name << "\n"
                << last;
        }
    }
}

// Gives an element an attribute it does not have and looks at which attributes the message offers
// instead. They must come from the version of the page, so an attribute that only current HTML has
// may not appear on an older page.
TEST(OlderVersions, BadAttributeSuggestionsNameAttributesOfThePagesOwnVersion)
{
    const struct {
        const HtmlVersion *version;
        const char *element;
        const char *named;    // an attribute the suggestions must name, or null
        const char *unnamed;  // one of current HTML alone they must not name
    } cases[] = {
        {&kXhtml10, "<table cols=\"3\"><tr><td>a</td></tr></table>", "\"summary\"", "exportparts"},
        {&kHtml401, "<table cols=\"3\"><tr><td>a</td></tr></table>", "\"summary\"", "exportparts"},
        {&kXhtml11, "<p><br foo=\"1\" /></p>", "One possible attribute for this element is \"xml:space\".",
         "exportparts"},
        {&kHtml401, "<p><br foo=\"1\"></p>", "One possible attribute for this element is \"clear\".", "exportparts"},
        // Where the version has none to offer beside the common ones, none is named.
        {&kXhtml10Strict, "<p><br foo=\"1\" /></p>", "Bad attribute \"foo\" on element <br>.\n", "possible"},
        {&kHtml401Strict, "<p><span bar=\"1\">x</span></p>", "Bad attribute \"bar\" on element <span>.\n", "possible"},
    };
    for (const auto &c : cases) {
        // Here -v stands in place of the default -s, and the two caps are repeated because the
        // list replaces the default one.
        const std::string out = findings(document(*c.version, c.element), {"-v", "--maxerr=1000", "--maxwarn=1000"});
        EXPECT_EQ(countOf(out, "error|"), 1u) << c.version->name << ": " << c.element << "\n" << out;
        EXPECT_EQ(countOf(out, "Bad attribute"), 1u) << c.version->name << ": " << c.element << "\n" << out;
        // In the last two cases the named text ends in a newline, which matches only if the
        // message stops right after its first sentence. Together with the ban on the word
        // "possible" this shows that no suggestion follows.
        if (c.named != nullptr) {
            EXPECT_EQ(countOf(out, c.named), 1u) << c.version->name << ": " << c.element << "\n" << out;
        }
        EXPECT_EQ(countOf(out, c.unnamed), 0u) << c.version->name << ": " << c.element << "\n" << out;
    }
    // Current HTML keeps its own.
    const std::string out =
        findings(document(kHtml5, "<p><br foo=\"1\"></p>"), {"-v", "--maxerr=1000", "--maxwarn=1000"});
    // The expected text stops after the first suggestion, so the rest of the list can change
    // without breaking the test.
    EXPECT_EQ(countOf(out, "Bad attribute \"foo\" on element <br>. Some possible attributes for this element are: "
                           "\"exportparts\""),
              1u)
        << out;
}

// Checks that text inside elements such as tt, big, font and center counts as placed in a proper
// container. The strict versions get only tt and big, as their DTDs have no font, strike or
// center.
TEST(OlderVersions, TextInTheirTextLevelElementsIsInItsContainer)
{
    const struct {
        const HtmlVersion *version;
        const char *body;
        size_t errors;
    } cases[] = {
        {&kHtml401Strict, "<p><tt>code</tt> and <big>big</big></p>", 0},
        {&kXhtml10Strict, "<p><tt>code</tt> and <big>big</big></p>", 0},
        {&kXhtml11, "<p><tt>code</tt> and <big>big</big></p>", 0},
        {&kHtml401, "<p><font color=\"red\">red</font> <strike>gone</strike></p><center>mid</center>", 0},
        {&kXhtml10, "<p><font color=\"red\">red</font> <strike>gone</strike></p><center>mid</center>", 0},
        // A strict body or blockquote still holds blocks only.
        {&kHtml401Strict, "<blockquote>quoted</blockquote>", 1},
        {&kXhtml11, "<blockquote>quoted</blockquote>", 1},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(*c.version, c.body));
        EXPECT_EQ(countOf(out, "error|2002072201|"), c.errors) << c.version->name << ": " << c.body << "\n" << out;
        // Cases that expect the message look at its id alone, whatever else is reported. Cases
        // that expect none must have no error of any kind, so a different complaint about the same
        // markup also fails them.
        if (c.errors == 0) {
            EXPECT_EQ(countOf(out, "error|"), 0u) << c.version->name << ": " << c.body << "\n" << out;
        }
    }
}

// Errors come from two stages, while the page is read and at its end, and share one limit. With 5
// and 8 there are 13 errors: ten are kept and the notice is added, which makes 11 lines. Exactly
// ten give no notice, as nothing was dropped. With 12 and 3 the first stage alone passes the
// limit, and the notice must still come only once.
TEST(NothingDroppedInSilence, ErrorsOfTheEndOfTheDocumentStopAtTheLimitWithItsNotice)
{
    const struct {
        int scanErrors;     // bad attribute values, found while the page is read
        int danglingLinks;  // same-page links to no element, found at its end
        size_t errors;      // kept with the default limit of 10
        bool notice;
    } cases[] = {
        {0, 9, 9, false}, {0, 10, 10, false}, {0, 15, 10, true}, {5, 8, 10, true}, {12, 3, 10, true},
    };
    for (const auto &c : cases) {
        std::string body = "<p>";
        for (int i = 0; i < c.scanErrors; i++)
            body += "<span dir=\"bogus" + std::to_string(i) + "\">x</span>";
        for (int i = 0; i < c.danglingLinks; i++)
            body += "<a href=\"#nowhere" + std::to_string(i) + "\">x</a> ";
        body += "</p>";
        // Passing -s alone leaves out the raised caps, so the default limit applies.
        const std::string out = findings(document(kHtml5, body), {"-s"});
        const std::string label = std::to_string(c.scanErrors) + "+" + std::to_string(c.danglingLinks);
        EXPECT_EQ(countOf(out, "Terminating validation due to too many errors."), c.notice ? 1u : 0u) << label << "\n"
                                                                                                      << out;
        // The notice is itself printed with the type "error", so it adds one to the count whenever
        // it is expected.
        EXPECT_EQ(countOf(out, "error|"), c.errors + (c.notice ? 1u : 0u)) << label << "\n" << out;
    }
}

// A button may get its name from text, aria-label, aria-labelledby, title or the alt of an image
// in it. An empty aria-label or alt names nothing, so the warning must stay in those cases.
TEST(TrueWarnings, AButtonWithALabelNeedsNoText)
{
    const struct {
        const char *button;
        bool warned;
    } cases[] = {
        {"<button type=\"button\"></button>", true},
        {"<button type=\"button\" aria-label=\"\"></button>", true},
        {"<button type=\"button\" aria-label=\"Close\"></button>", false},
        {"<button type=\"button\" aria-labelledby=\"l\"></button><span id=\"l\">Close</span>", false},
        {"<button type=\"button\" title=\"Close\"></button>", false},
        {"<button type=\"button\"><img src=\"x.png\" alt=\"Close\"></button>", false},
        {"<button type=\"button\"><img src=\"x.png\" alt=\"\"></button>", true},
        {"<button type=\"button\">Close</button>", false},
    };
    for (const HtmlVersion *version : {&kHtml5, &kHtml401}) {
        for (const auto &c : cases) {
            const std::string out = findings(document(*version, std::string("<div>") + c.button + "</div>"));
            // Only this warning is counted, so other messages about the button, in either version,
            // do not affect the result.
            EXPECT_EQ(countOf(out, "should probably contain text"), c.warned ? 1u : 0u)
                << version->name << ": " << c.button << "\n"
                << out;
        }
    }
}

// The rule for an id depends on the version: "_a" passes in XHTML, while "1a" breaks both the XML
// name rule and the HTML 4.01 one, each with its own wording. The id "a b" fails because a space
// cannot be part of an XML name.
TEST(TrueWarnings, IdAdviceFollowsThePagesVersion)
{
    const struct {
        const HtmlVersion *version;
        const char *id;
        const char *part;  // of the one message, or null for none
    } cases[] = {
        // XHTML types an id as an XML name: an underscore may begin it, a digit may not.
        {&kXhtml11, "_a", nullptr},
        {&kXhtml10, "_a", nullptr},
        {&kXhtml11, "1a", "XHTML requires that \"id\" attribute values be XML names"},
        {&kXhtml10Strict, "a b", "XHTML requires that \"id\" attribute values be XML names"},
        {&kXhtml11, "a", nullptr},
        // HTML 4.01's ID token begins with a letter.
        {&kHtml401, "1a", "HTML 4.01 (but not HTML5) requires"},
        {&kHtml401Strict, "a", nullptr},
    };
    for (const auto &c : cases) {
        const std::string out = findings(document(*c.version, std::string("<p id=\"") + c.id + "\">x</p>"));
        // An XHTML page must not be given the HTML 4.01 reason, whether or not its id is at fault.
        if (c.version->xhtml) {
            EXPECT_EQ(countOf(out, "HTML 4.01"), 0u) << c.version->name << ": " << c.id << "\n" << out;
        }
        if (c.part == nullptr) {
            // This compares the whole output, so a case without advice must be free of every error
            // and warning, including any that the frame from document() might cause.
            EXPECT_EQ(out, "") << c.version->name << ": " << c.id;
        } else {
            EXPECT_EQ(countOf(out, c.part), 1u) << c.version->name << ": " << c.id << "\n" << out;
            // The bars on both sides tie the match to the id field. One such line means the advice
            // is not given a second time in other words.
            EXPECT_EQ(linesWith(out, "|2006082302|"), 1u) << c.version->name << ": " << c.id << "\n" << out;
        }
    }
}

// Each alt text has one fault and must get one warning, with and without -a. The long text has 130
// characters, five more than the limit named in its message.
TEST(TrueWarnings, OneImageGetsOneAltTextWarningPerFinding)
{
    const std::string longText(130, 'x');
    const struct {
        std::string alt;
        const char *part;  // of the one warning
    } cases[] = {
        {"Up", "may be too short to be meaningful"},
        // A placeholder is told as one; its length adds nothing.
        {"image", "Good alt text is important"},
        {longText, "alt text be 125 characters or less"},
        {"picture of a cat on a mat", "should not begin with strings like \"picture of\""},
    };
    // With the accessibility checks on, they say what the search engine checks would.
    for (const std::vector<std::string> &options :
         {std::vector<std::string>{"-s"}, std::vector<std::string>{"-s", "-a"}}) {
        for (const auto &c : cases) {
            const std::string out =
                findings(document(kHtml5, "<p><img src=\"a.png\" alt=\"" + c.alt + "\"></p>"), options);
            // The part leaves out the first letter so that it matches both "Alt text" and "alt
            // text". The number of options in the failure label tells the two runs apart: 1 is -s
            // alone, 2 is -s with -a.
            EXPECT_EQ(linesWith(out, "lt text"), 1u) << options.size() << ": " << c.alt << "\n" << out;
            EXPECT_EQ(countOf(out, c.part), 1u) << options.size() << ": " << c.alt << "\n" << out;
        }
    }
}

// The same summary attribute is an error in current HTML and only a warning on an older page.
TEST(TrueWarnings, ObsoleteAttributeAdviceOnAnOlderPageIsAdviceForHtml5)
{
    const char *const table = "<table summary=\"Parts\"><tr><td>a</td></tr></table>";
    for (const HtmlVersion *version : kBodyVersionsSince401) {
        const std::string out = findings(document(*version, table));
        if ((version == &kHtml5)) {
            // The match runs from the type through the id into the text, so the advice must open
            // the message here, without the statement that precedes it on older pages.
            EXPECT_EQ(countOf(out, "error|2018022029|Use another technique for describing the table."), 1u) << out;
            continue;
        }
        // The page may use what its DTD allows: the statement first, the advice for HTML5 after it.
        EXPECT_EQ(countOf(out, "warning|2018022029|[122] This <table> element uses one or more obsolete (in HTML5) "
                               "attributes. Avoid using obsolete HTML5 attributes if possible (for "
                               "improved future compatibility). In HTML5: Use another technique for describing "
                               "the table."),
                  1u)
            << version->name << "\n"
            << out;
        EXPECT_EQ(countOf(out, "error|"), 0u) << version->name << "\n" << out;
    }
}

// The obsolete element stands between text, alone in its paragraph, and in an address. One error
// in all, and that one the obsolete message, means its place adds no second complaint. The same
// bodies must give no error in HTML 4.01.
TEST(TrueWarnings, AnObsoleteTextLevelElementIsOneErrorWhereverItStands)
{
    for (const char *body : {"<p>a <tt>b</tt> c</p>", "<p><big>b</big></p>", "<address><tt>b</tt></address>"}) {
        const std::string out = findings(document(kHtml5, body));
        EXPECT_EQ(countOf(out, "error|"), 1u) << body << "\n" << out;
        EXPECT_EQ(countOf(out, "entirely obsolete in HTML5"), 1u) << body << "\n" << out;
        const std::string older = findings(document(kHtml401, body));
        EXPECT_EQ(countOf(older, "error|"), 0u) << body << "\n" << older;
    }
}
