// What a page's HTML version does not allow, through qmcheck and the default configuration:
// obsolete elements and attributes (errors in HTML5, once-only flagged warnings in older
// versions), the WCAG 2 note on presentational attributes, attributes HTML 4.01 deprecated, and
// HTML5 features in pages that are not HTML5 or have no DOCTYPE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Feeds small pages to qmcheck and counts exact message lines, to pin which messages a document's
// HTML version brings, at which severity and how often. The DOCTYPE constants and page() build the
// document, and listed() runs the program and returns its messages one a line. The tests then
// count whole lines or id prefixes in that text. Where a message has a display limit, the page
// usually repeats the markup beyond it, so that a lost limit changes the count.
const std::string kHtml5 = "<!DOCTYPE html>\n";
// Strict and transitional pages are told apart by the DOCTYPE alone: the same repeated <section>
// gives an error under this one and a warning under the transitional one.
const std::string kStrict =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n";
const std::string kTransitional =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n";

// Gives a complete document around the body, so that pages differ only in the DOCTYPE and the
// markup under test. An html element with other attributes, or a page with no head of this form,
// has to be written out by the test itself.
std::string page(const std::string &doctype, const std::string &body)
{
    return doctype + "<html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
}

// Every message as "id|type|text", one a line.
std::string listed(const std::string &document, std::vector<std::string> options)
{
    // The format ends in a newline and starts with the id, which is why expected lines end in "\n"
    // and why an id followed by "|" is enough to count a message whatever its type and text.
    std::vector<std::string> args = {"-h", "-f", "-l", "--format", "%msgid%|%type%|%msgtext%\n"};
    args.insert(args.end(), options.begin(), options.end());
    // The file name comes after the caller's options and must match the name the document is
    // stored under in the next call.
    args.push_back("page.html");
    const ProcessResult result = qmcheckOnFiles("qm_versions", {{"page.html", document}}, args);
    // Finding errors in the page does not change the exit code: the cases that expect error lines
    // pass through here as well. A nonzero code therefore means that the run itself failed.
    EXPECT_EQ(result.exitCode, 0);
    return result.out;
}

}  // namespace

TEST(VersionConformance, ObsoleteMarkupGivesItsMessagesWithTheirLimits)
{
    // The same id can carry different types, so each expected line includes the type: <center> is
    // 2018102500 as an error in HTML5 and as a warning in HTML 4.01. Six <center> elements against
    // a limit of 5 give 5 lines, and two against a limit of one give 1.
    struct Case {
        const char *label;
        std::string document;
        std::vector<std::string> options;
        const char *line;  // a whole message line
        // An exact count, so a message repeated too often fails just as a missing one does.
        size_t times;
    } cases[] = {
        {"center in HTML5, five of six",
         page(kHtml5, "<center>a</center><center>a</center><center>a</center><center>a</center><center>a</center>"
                      "<center>a</center>"),
         {"-s"},
         "2018102500|error|The <center> element is entirely obsolete in HTML5. It must not be used in HTML5 "
         "documents. This message is displayed up to 5 times.\n",
         5},
        {"center in HTML 4.01, once behind flag 121",
         page(kTransitional, "<center>a</center><center>b</center>"),
         {"-s"},
         "2018102500|warning|[121] The <center> element is entirely obsolete in HTML5. Avoid using this element if "
         "possible. This message is displayed only once.\n",
         1},
        {"version on html",
         kHtml5 + "<html version=\"1\"><head><title>t</title></head><body><p>x</p></body></html>\n",
         {"-s"},
         "2018022010|error|Omit the \"version\" attribute (it is obsolete and unnecessary). More: The \"version\" "
         "attribute for the <html> element is obsolete in HTML5. This message is displayed up to 5 times.\n",
         1},
        {"dropzone from the row for every element",
         page(kHtml5, "<div align=\"left\" dropzone=\"x\">y</div>"),
         {"-s"},
         "2020110803|error|This attribute was removed from HTML5 and has limited or no support. Use script to handle "
         "the \"dragenter\" and \"dragover\" events instead. More: This <div> element uses attributes that are "
         "obsolete in HTML5. This message is displayed up to 5 times.\n",
         1},
        {"an obsolete name in capitals, of the row for every element",
         page(kHtml5, "<div DROPZONE=\"x\" class=\"c\">y</div>"),
         {"-s"},
         "2020110803|error|This attribute was removed from HTML5 and has limited or no support. Use script to handle "
         "the \"dragenter\" and \"dragover\" events instead. More: This <div> element uses attributes that are "
         "obsolete in HTML5. This message is displayed up to 5 times.\n",
         1},
        {"an obsolete name in mixed capitals, of the element's row, after names of its length",
         page(kHtml5, "<a href=\"#x\" id=\"x\" title=\"t\" ChArSeT=\"utf-8\">z</a>"),
         {"-s"},
         "2020110502|error|Use an HTTP \"Content-Type\" header on the linked resource instead. More: This <a> element "
         "uses attributes that are obsolete in HTML5. This message is displayed up to 5 times.\n",
         1},
        {"frameborder=0 of a video frame is a warning",
         page(kHtml5, "<iframe src=\"https://www.youtube.com/embed/x\" frameborder=\"0\"></iframe>"),
         {"-s"},
         "2018021301|warning|This <iframe> element uses attributes that are obsolete in HTML5. This message is "
         "displayed up to 5 times.\n",
         1},
        {"frameborder=1 is the usual error",
         page(kHtml5, "<iframe src=\"https://www.youtube.com/embed/x\" frameborder=\"1\"></iframe>"),
         {"-s"},
         "-1|error|This <iframe> element uses attributes that are obsolete in HTML5. This message is displayed up to "
         "5 times.\n",
         1},
        {"namespaced name on embed",
         page(kHtml5, "<embed src=\"a.swf\" data:x=\"1\">"),
         {"-s"},
         "2013072302|error|The following attribute appears to have a namespace: \"data:x\". HTML5 requires "
         "namespace-less attributes for the <embed> element.\n",
         1},
        {"uppercase name on embed",
         page(kHtml5, "<embed src=\"a.swf\" Wmode=\"1\">"),
         {"-s"},
         "2011090700|error|The following attribute contains uppercase characters: \"Wmode\". HTML5 does not allow "
         "uppercase characters in attribute names for the <embed> element.\n",
         1},
        {"HTML 4.01 deprecated attributes on img",
         page(kTransitional, "<img src=\"a.png\" alt=\"a\" hspace=\"2\" align=\"left\">"),
         {"-s"},
         "2020102301|warning|The <img> element contains one or more deprecated attributes. The HTML 4.01 deprecated "
         "attributes for <img> include: \"align\", \"border\", \"hspace\", and \"vspace\". Consider not using "
         "deprecated HTML 4.01 attributes for better future compatibility. This message is displayed up to 3 "
         "times.\n",
         1},
    };
    for (const Case &c : cases) {
        const std::string out = listed(c.document, c.options);
        // The whole line is matched, with id, type, text and the sentence about its limit, so any
        // change of wording shows up here as a count of 0.
        EXPECT_EQ(countOf(out, c.line), c.times) << c.label << "\n" << out;
    }
}

// Checks that messages do not pile up: markup that could concern several checks must be reported
// by one of them, and markup that is allowed in its context by none.
TEST(VersionConformance, OneFaultGivesOneMessage)
{
    // The obsolete attributes are accepted by the definitions, so only program 61 speaks: one
    // message for the table row's first attribute, none for summary, and no "Bad attribute".
    std::string out = listed(page(kHtml5, "<table border=\"1\" summary=\"x\"><tr><td>x</td></tr></table>"), {"-s"});
    // Taken with the next count this fixes both number and identity: there is one error in all,
    // and it is 2022111600. A second error for summary would make the first count 2.
    EXPECT_EQ(countOf(out, "|error|"), 1u) << out;
    EXPECT_EQ(countOf(out, "2022111600|error|"), 1u) << out;
    out = listed(page(kHtml5, "<div dropzone=\"x\" contextmenu=\"m\">y</div><embed src=\"a\" name=\"n\">"), {"-s"});
    EXPECT_EQ(countOf(out, "Bad attribute"), 0u) << out;
    // Program 67 gives nothing in a strict document, nor for a table.
    out = listed(page(kStrict, "<img src=\"a.png\" alt=\"a\" align=\"left\"><table width=\"1\"><tr><td>x</td></tr>"
                               "</table>"),
                 {"-s"});
    // The transitional counterpart, where align on <img> does give 2020102301, is in the table of
    // the first test.
    EXPECT_EQ(countOf(out, "2020102301|"), 0u) << out;
    // Inside svg, font is the SVG element.
    out = listed(page(kHtml5, "<svg><font><font-face font-family=\"x\"/></font></svg>"), {"-s"});
    EXPECT_EQ(countOf(out, "entirely obsolete"), 0u) << out;
}

TEST(VersionConformance, PresentationalAttributesGetAtMostThreeWcag2Notes)
{
    // Four cells carry nowrap, one more than the note's limit of 3, and the first also has align.
    // The expected text recommends a replacement for nowrap in all three notes, so align does not
    // alter the recommendation for that cell.
    const std::string body = "<table><tr><td nowrap align=\"left\">x</td><td nowrap>x</td><td nowrap>x</td>"
                             "<td nowrap>x</td></tr></table>";
    const std::string note =
        "2012031601|warning|This <td> tag uses one or more presentational attributes. Use CSS to separate structure "
        "from presentation [A, 1.3.1; G140]. Visit https://www.w3.org/WAI/WCAG21/Techniques/general/G140 for more "
        "information. The presentational attributes for <td> include: \"align\", \"axis\", \"background\", "
        "\"bgcolor\", \"char\", \"charoff\", \"height\", \"nowrap\", \"valign\", and \"width\". Recommendation: "
        "Instead of the \"nowrap\" attribute, use CSS like style=\"white-space: nowrap\". This message is displayed "
        "up to 3 times.\n";
    // The page is the same in both runs and only the --wcag2 value changes, so the difference
    // between the two results comes from that option.
    std::string out = listed(page(kHtml5, body), {"-s", "-a", "--wcag2=1"});
    EXPECT_EQ(countOf(out, note), 3u) << out;
    // Without WCAG 2 checking the note is gone, the obsolete-attribute errors stay.
    out = listed(page(kHtml5, body), {"-s", "-a", "--wcag2=0"});
    EXPECT_EQ(countOf(out, "2012031601|"), 0u) << out;
    // One error for each of the four cells, below the limit of 5. The limit of 3 on the note is
    // counted separately and does not cut these short.
    EXPECT_EQ(countOf(out, "element uses attributes that are obsolete in HTML5."), 4u) << out;
}

// Covers the two ways an HTML5 feature is handled: without a DOCTYPE it settles the version, while
// under an older DOCTYPE the version stands and a question is asked.
TEST(VersionConformance, Html5FeaturesDecideOrQuestionTheDocumentType)
{
    // No DOCTYPE: the first HTML5 feature makes the page HTML5, with one note and no question.
    std::string out = listed("<html><head><title>t</title></head><body><section>a</section><article hidden>b"
                             "</article><section>c</section></body></html>\n",
                             {"-s"});
    // The note names <section> because it comes first. The <article>, the hidden attribute and the
    // second <section> follow once the page already counts as HTML5, so they add nothing.
    EXPECT_EQ(countOf(out, "2009092400|message|[Info] Assuming this is an HTML5 document because the HTML5 <section> "
                           "element was used.\n"),
              1u)
        << out;
    // Among these are the ids of the questions expected further down for older DOCTYPEs, and the
    // id of the assumption made from an input type. Only prefixes are counted, so no wording of
    // these messages can slip through.
    for (const char *id : {"2009092500|", "2009100802|", "2009092401|", "2014041800|", "2009092501|"})
        EXPECT_EQ(countOf(out, id), 0u) << id << "\n" << out;

    // The strict and the transitional page share this text. What differs is the id and type put in
    // front: 2014041800 as an error for strict, 2009092401 as a warning for transitional.
    const std::string question = "The HTML5 <section> element was used but this does not appear to be an HTML5 "
                                 "document. Perhaps the document type should be changed to HTML5? This message is "
                                 "displayed only once.\n";
    out = listed(page(kStrict, "<section>a</section><section>b</section>"), {"-s"});
    EXPECT_EQ(countOf(out, "2014041800|error|" + question), 1u) << out;
    out = listed(page(kTransitional, "<section>a</section><section>b</section>"), {"-s"});
    EXPECT_EQ(countOf(out, "2009092401|warning|" + question), 1u) << out;
    // An attribute is asked about once per page as well: hidden stands on a <div> and on a <p>,
    // yet one message is expected.
    out = listed(page(kTransitional, "<div hidden>a</div><p hidden>b</p>"), {"-s"});
    EXPECT_EQ(countOf(out, "2009092501|warning|[129] The HTML5 global \"hidden\" attribute was used but this does not "
                           "appear to be an HTML5 document. Perhaps the document type should be changed to HTML5? This "
                           "message is displayed only once.\n"),
              1u)
        << out;
}

TEST(VersionConformance, StrictDocTypesTellEachForbiddenElementOnce)
{
    // Ends both the HTML 4.01 and the XHTML 1.0 message. It carries the closing newline, so the
    // strings it is appended to must not have one.
    const std::string note = " Note that you may want to consider using a different DOCTYPE declaration that is more "
                             "lenient and allows more elements, such as an HTML5 or HTML 4.01 transitional DOCTYPE. "
                             "For example, you may want to use the HTML5 DOCTYPE: <!DOCTYPE html>.\n";
    // The limit applies per element name, not per message: the two <center> elements give one
    // line, and <u> still gets its own afterwards.
    std::string out = listed(page(kStrict, "<center>a</center><center>b</center><p><u>x</u><b>y</b></p>"), {"-s"});
    EXPECT_EQ(countOf(out, "2002071608|error|[76] The <center> element should not be used in a strict HTML 4.0/4.01 "
                           "document. Style sheets should be used instead of this element." +
                               note),
              1u)
        << out;
    EXPECT_EQ(countOf(out, "[76] The <u> element"), 1u) << out;
    EXPECT_EQ(countOf(out, "[76] The <b> element"), 0u) << out;  // allowed in strict HTML 4.01

    // Written out in full because page() has no place for the xmlns attribute on <html>. The XML
    // declaration comes before the DOCTYPE.
    const std::string xhtmlStrict =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<head><title>t</title></head><body><p><iframe src=\"a\"></iframe><marquee>m</marquee></p></body></html>\n";
    out = listed(xhtmlStrict, {"-s"});
    EXPECT_EQ(countOf(out, "2007092000|error|[83] The <iframe> element should not be used in a strict XHTML 1.0 "
                           "document." +
                               note),
              1u)
        << out;
    // The <marquee> line has the id -1 where <iframe> has 2007092000, although both share the flag
    // number 83 and the wording.
    EXPECT_EQ(countOf(out, "-1|error|[83] The <marquee> element"), 1u) << out;
    // HTML5 documents hear nothing of it.
    out = listed(page(kHtml5, "<p><u>x</u></p>"), {"-s"});
    EXPECT_EQ(countOf(out, "[76]"), 0u) << out;
}

// Follows three messages about HTML5 values of the type attribute: the fallback note, the question
// put to older documents, and the assumption made when there is no DOCTYPE.
TEST(VersionConformance, Html5InputAndScriptTypesGetTheValueNotes)
{
    const std::string fallBack = "2009101201|message|[Info] The HTML5 value \"email\" for the \"type\" attribute for "
                                 "\"input\" was used. Browsers that do not support this input type should fall back "
                                 "to type=\"text\". This message is displayed only once.\n";
    const std::string notHtml5 = "2009100803|warning|The HTML5 value \"email\" for the \"type\" attribute for "
                                 "\"input\" was used but this does not appear to be an HTML5 document. Perhaps the "
                                 "document type should be changed to HTML5? This message is displayed only once.\n";
    const std::string assumed = "2009100802|message|[Info] Assuming this is an HTML5 document because the \"type\" "
                                "attribute for \"input\" is set to the HTML5 value \"email\".\n";
    // Two inputs in lower case with one in capitals between them. A message given for each element
    // would push the counts above the single one expected.
    const std::string emails =
        "<form action=\"x\"><p><input type=\"email\" name=\"a\"><input type=\"EMAIL\" name=\"b\">"
        "<input type=\"email\" name=\"c\"></p></form>";
    struct Case {
        const char *label;
        std::string document;
        // The expected counts of the three messages, in the order fallBack, notHtml5, assumed. The
        // fallback note is due in all three documents, the question only in the HTML 4.01 one, and
        // the assumption only without a DOCTYPE.
        size_t fallBacks, notHtml5s, assumptions;
    } cases[] = {
        {"HTML 4.01: asked once whether it should be HTML5", page(kTransitional, emails), 1, 1, 0},
        {"HTML5: no question", page(kHtml5, emails), 1, 0, 0},
        {"no DOCTYPE: becomes HTML5 with one note",
         "<html><head><title>t</title></head><body>" + emails + "</body></html>\n", 1, 0, 1},
    };
    for (const Case &c : cases) {
        const std::string out = listed(c.document, {"-s"});
        EXPECT_EQ(countOf(out, fallBack), c.fallBacks) << c.label << "\n" << out;
        EXPECT_EQ(countOf(out, notHtml5), c.notHtml5s) << c.label << "\n" << out;
        EXPECT_EQ(countOf(out, assumed), c.assumptions) << c.label << "\n" << out;
        // Counting the bare id as well catches an assumption with different text, for example one
        // that quotes the value as "EMAIL", which the full-line count above would miss.
        EXPECT_EQ(countOf(out, "2009100802|"), c.assumptions) << c.label << "\n" << out;
    }

    // Types older versions have, the dropped datetime and classic script types are no HTML5 values.
    std::string out = listed(page(kTransitional, "<form action=\"x\"><p><input type=\"text\" name=\"a\"><input "
                                                 "type=\"checkbox\" name=\"b\"><input type=\"datetime\" name=\"c\">"
                                                 "</p></form><script type=\"text/javascript\" src=\"a.js\"></script>"),
                             {"-s"});
    // Here the page is transitional, where an HTML5 type would bring both messages, so zero shows
    // that text, checkbox, datetime and text/javascript are not taken for HTML5 values.
    EXPECT_EQ(countOf(out, "2009101201|"), 0u) << out;
    EXPECT_EQ(countOf(out, "2009100803|"), 0u) << out;
    // Each HTML5 type is asked about once, module scripts too (their support note needs the feature notes).
    out = listed(page(kTransitional, "<form action=\"x\"><p><input type=\"date\" name=\"a\"><input type=\"range\" "
                                     "name=\"b\"><input type=\"date\" name=\"c\"></p></form><script type=\"Module\" "
                                     "src=\"a.js\"></script><script type=\"module\" src=\"b.js\"></script>"),
                 {"-s"});
    // The question is limited per value, not per page: date is used twice and asked about once,
    // and range still gets a question of its own.
    EXPECT_EQ(countOf(out, "2009100803|warning|The HTML5 value \"date\""), 1u) << out;
    EXPECT_EQ(countOf(out, "2009100803|warning|The HTML5 value \"range\""), 1u) << out;
    // The value is quoted as the first script writes it, with its capital, and the later "module"
    // counts as the same value.
    EXPECT_EQ(countOf(out, "2009100803|warning|The HTML5 value \"Module\" for the \"type\" attribute for \"script\""),
              1u)
        << out;
    // The total closes the gap left by the three counts above: date, range and Module make 3, so a
    // separate question for the lower-case module would make it 4.
    EXPECT_EQ(countOf(out, "2009100803|"), 3u) << out;
    EXPECT_EQ(countOf(out, "2021042003|"), 0u) << out;
}
