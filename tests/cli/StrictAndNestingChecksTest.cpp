// Attributes strict DOCTYPEs do not allow, elements nested in their own kind, embedded script
// and style content, the name attribute of XHTML 1.0, elements directly in the body of strict
// XHTML and system colour names, through qmcheck and the default configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Runs qmcheck on one small page at a time and checks how often given pieces of text occur in what
// it prints. A test joins a DOCTYPE constant with markup, often through page(), and hands a table
// of cases to expectAll(), which gets each listing from listed() and counts the expected piece.
// One test instead takes the end-tag reports apart in order, and another looks for pieces of the
// document outline. The expected line and column numbers follow from the exact page text, so each
// DOCTYPE constant has to stay a single line ending in a newline.
const std::string kHtml5 = "<!DOCTYPE html>\n";
const std::string kStrict =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n";
const std::string kTransitional =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n";
const std::string kHtml40Transitional =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\" \"http://www.w3.org/TR/REC-html40/loose.dtd\">\n";
const std::string kXhtmlStrict = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
const std::string kXhtmlTransitional = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                       "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";
const std::string kXhtml11 =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";

std::string page(const std::string &doctype, const std::string &body)
{
    // The search is case-sensitive and finds the capitals in the public identifier. kHtml5 has no
    // such text and gets the plain start tag, so an XHTML5 page has to be written out by hand.
    const bool xhtml = doctype.find("XHTML") != std::string::npos;
    // XHTML pages get the namespace and xml:lang in place of lang. No newline may be added before
    // the body, or expected line numbers such as the (3) in the outline test would shift.
    return doctype + (xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">" : "<html lang=\"en\">") +
           "<head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
}

// Every message as "id|type|text", one a line.
std::string listed(const std::string &document, std::vector<std::string> options = {"-s"})
{
    // The newline that ends the format puts each message on a line of its own. It also lets an
    // expected piece end in a newline, which proves that the message stops there with nothing
    // appended.
    std::vector<std::string> args = {"-h", "-f", "-l", "--format", "%msgid%|%type%|%msgtext%\n"};
    // A caller's options replace the default "-s" and are not added to it, so a caller that still
    // wants "-s" has to pass it again, as the --std check does.
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("page.html");
    const ProcessResult result = qmcheckOnFiles("qm_strict", {{"page.html", document}}, args);
    // The exit code is expected to be 0 even for pages whose listing holds errors. The check is
    // not fatal, so the output is still returned and the caller's own checks can show it.
    EXPECT_EQ(result.exitCode, 0);
    return result.out;
}

// One row of a table: a document and how many times a piece of text must occur in its listing.
// Rows are independent, since each one gets its own qmcheck run, and the same document may appear
// in several rows to check different pieces.
struct Case {
    // Only shown when the row fails, to tell which one it was.
    const char *label;
    std::string document;
    std::string part;  // a piece of the listing
    // The exact count, not a minimum. 0 demands that the piece is absent; such a row also passes
    // when its text matches no message at all, so keep its wording in step with a row that expects
    // the same message.
    size_t times;
};

// Runs qmcheck once per row with the same options for all rows. A wrong count does not stop the
// loop, so one run of a test shows every failing row along with its whole listing.
void expectAll(const std::vector<Case> &cases, std::vector<std::string> options = {"-s"})
{
    for (const Case &c : cases) {
        const std::string out = listed(c.document, options);
        EXPECT_EQ(countOf(out, c.part), c.times) << c.label << "\n" << out;
    }
}

// Begins with a space because it is appended directly to the sentence before it, and ends in a
// newline so that a match reaches the end of the message.
const std::string kTargetNote =
    " Note: There is no standards-based substitute for the \"target\" attribute for this document type. If this "
    "functionality is required then consider using a document type that supports it (such as XHTML 1.0 "
    "transitional, HTML 4.0 transitional, or HTML5). This message is displayed only once.\n";

}  // namespace

// The message is given once per element name and lists all the attributes forbidden there, not
// just those used: a td with only bgcolor gets all eight names. The advice at the end does depend
// on use: an a with only name is told of "name" and "target" but gets no target note.
TEST(StrictAndNestingChecks, StrictDocTypesTellEachElementsForbiddenAttributesOnce)
{
    // The number in brackets goes with the document type: 80 for XHTML 1.1, 81 for strict HTML
    // 4.0/4.01 and 82 for strict XHTML 1.0. The first two rows use the same page. The first
    // matches the full message, and the second counts the bare prefix, so a message for the second
    // link in any wording would make it 2.
    expectAll({
        {"a with target in XHTML 1.1, once, plural, with the target note",
         page(kXhtml11, "<p><a href=\"#x\" target=\"_blank\">a</a> <a href=\"#y\" target=\"_top\">b</a></p>"),
         "2009111800|error|[80] The following attributes may not be used with the <a> element in an XHTML 1.1 "
         "document: \"name\" and \"target\"." +
             kTargetNote,
         1},
        {"the second a says nothing",
         page(kXhtml11, "<p><a href=\"#x\" target=\"_blank\">a</a> <a href=\"#y\" "
                        "target=\"_top\">b</a></p>"),
         "[80] ", 1},
        {"a with name only in XHTML 1.1", page(kXhtml11, "<p><a name=\"n\">a</a></p>"),
         "2007092002|error|[80] The following attributes may not be used with the <a> element in an XHTML 1.1 "
         "document: \"name\" and \"target\". This message is displayed only once.\n",
         1},
        {"p with align in strict HTML 4.01, singular, align advice", page(kStrict, "<p align=\"center\">x</p>"),
         "-1|error|[81] The \"align\" attribute may not be used with the <p> element in a strict HTML 4.0/4.01 "
         "document. Instead of the \"align\" attribute, consider using CSS like the \"text-align\", \"float\" or "
         "\"vertical-align\" properties. This message is displayed only once.\n",
         1},
        {"td with bgcolor in strict XHTML 1.0 lists all eight",
         page(kXhtmlStrict, "<table><tr><td bgcolor=\"red\">x</td></tr></table>"),
         "[82] The following attributes may not be used with the <td> element in a strict XHTML 1.0 document: "
         "\"background\", \"bgcolor\", \"bordercolor\", \"bordercolorlight\", \"bordercolordark\", \"height\", "
         "\"nowrap\", and \"width\".",
         1},
        {"form with target in strict HTML 4.01", page(kStrict, "<form action=\"x\" target=\"_blank\"><p>x</p></form>"),
         "2009111801|error|[81] The \"target\" attribute may not be used with the <form> element in a strict "
         "HTML 4.0/4.01 document." +
             kTargetNote,
         1},
        {"iframe with name only in XHTML 1.1", page(kXhtmlStrict, "<p><iframe name=\"f\" src=\"a.html\"></iframe></p>"),
         "name\" attribute may not be used", 0},
        {"map with name in XHTML 1.1",
         page(kXhtml11, "<p><map name=\"m\" id=\"m\"><area href=\"#\" alt=\"a\"/></map></p>"),
         "[80] The \"name\" attribute may not be used with the <map> element in an XHTML 1.1 document.", 1},
        {"nothing in a transitional document", page(kTransitional, "<p align=\"center\">x</p>"), "[81]", 0},
        {"nothing in HTML5", page(kHtml5, "<p align=\"center\">x</p>"), "may not be used with", 0},
    });
}

// These attributes are reported one at a time under ids of their own, not in the per-element lists
// of the test before. Two div elements with accesskey give one message, while accesskey on a link
// gives none.
TEST(StrictAndNestingChecks, AttributesStrictDocTypesLackAreReportedWhereTheirProgramsRun)
{
    // Where a piece runs from the id through "|error|" straight into the text, it also proves that
    // no bracketed prefix stands between them. The accesskey row relies on this; the onmouseenter
    // row expects [82] in the same place.
    expectAll({
        {"onmouseenter on a div of strict XHTML 1.0", page(kXhtmlStrict, "<div onmouseenter=\"f()\">x</div>"),
         "2002071611|error|[82] The \"onmouseenter\" attribute may not be used in a strict XHTML 1.0 document. "
         "Consider using \"onmouseover\" instead.\n",
         1},
        {"accesskey on a div: once, without prefix",
         page(kStrict, "<div accesskey=\"a\">x</div><div accesskey=\"b\">y</div>"),
         "2003012400|error|The \"accesskey\" attribute may not be used with the <div> element in a strict HTML "
         "4.0/4.01 document. Even though \"accesskey\" is a non-standard HTML attribute for the <div> element, "
         "consider still using it for accessibility reasons. You may want to disable this specific message by "
         "choosing \"Options for this Message->Disable Message\" in the context menu for this message in the "
         "integrated editor. This message is displayed only once.\n",
         1},
        {"accesskey on a link is standard", page(kStrict, "<p><a href=\"#\" accesskey=\"a\">x</a></p>"), "2003012400",
         0},
        {"clear on br in strict HTML 4.01", page(kStrict, "<p>a<br clear=\"all\">b</p>"),
         "2002071601|warning|[84] You've used the \"clear\" attribute.", 1},
        {"clear on br in a transitional document", page(kTransitional, "<p>a<br clear=\"all\">b</p>"), "2002071601", 0},
    });
    // An HTML 4.0 document checked for standards compliance: no prefix, an id of its own.
    const std::string out = listed(page(kHtml40Transitional, "<div onmouseleave=\"f()\">x</div>"), {"-s", "--std"});
    // Counted directly because this page needs the extra --std option, while one expectAll() call
    // uses the same options for all its rows.
    EXPECT_EQ(countOf(out, "2015111903|error|The \"onmouseleave\" attribute may not be used in an HTML 4.0 document. "
                           "Consider using \"onmouseout\" instead.\n"),
              1u)
        << out;
}

// The element lists of the strict DOCTYPEs give the error; the general strict-DOCTYPE warning
// stands in for them only where they are switched off, so an element is not told twice.
TEST(StrictAndNestingChecks, AnElementStrictDocTypesLackGetsOneMessage)
{
    // Each strict page is checked twice, once for the error and once for the absence of the
    // warning's id, 2002071600. The transitional row looks for "[7" alone, which rules out every
    // prefix that starts with a 7, [76] included.
    expectAll({
        {"iframe in strict HTML 4.01: the error", page(kStrict, "<div><iframe src=\"a.html\"></iframe></div>"),
         "2002071608|error|[76] The <iframe> element", 1},
        {"iframe in strict HTML 4.01: no warning too", page(kStrict, "<div><iframe src=\"a.html\"></iframe></div>"),
         "2002071600|", 0},
        {"menu in strict XHTML 1.0: the error", page(kXhtmlStrict, "<div><menu><li>a</li></menu></div>"),
         "|error|[83] The <menu> element", 1},
        {"menu in strict XHTML 1.0: no warning too", page(kXhtmlStrict, "<div><menu><li>a</li></menu></div>"),
         "2002071600|", 0},
        {"iframe in a transitional document", page(kTransitional, "<div><iframe src=\"a.html\"></iframe></div>"), "[7",
         0},
    });
}

// The nesting is found through elements in between: each pair here has a div or a span separating
// the outer element from the inner one. A form that follows a closed form is not nested and must
// give nothing.
TEST(StrictAndNestingChecks, ElementsNestedInTheirOwnKindAreReportedOnce)
{
    // Kept without id and type so that the row expecting no message fails under whatever id the
    // text appears. The row that expects it puts "-1|error|" in front to pin those down too.
    const std::string nested = "The <form> tag is nested in another <form> tag and cannot be nested. Does the previous "
                               "<form> start tag have an end tag?\n";
    // The form rows match the whole message; the label and header rows match only its first
    // sentence, which shows that the wording follows the element's name.
    expectAll({
        {"form in a div in a form", page(kHtml5, "<form action=\"x\"><div><form action=\"y\"></form></div></form>"),
         "-1|error|" + nested, 1},
        {"form after a closed form", page(kHtml5, "<form action=\"x\"></form><form action=\"y\"></form>"), nested, 0},
        {"label in a span in a label", page(kHtml5, "<p><label>a <span><label>b</label></span></label></p>"),
         "The <label> tag is nested in another <label> tag", 1},
        {"header in a div in a header", page(kHtml5, "<header><div><header>x</header></div></header>"),
         "The <header> tag is nested in another <header> tag", 1},
    });
}

// A <head> start tag inside a head that is already open (an implied one too, as a <meta> before
// <head> implies) is the error: the parser keeps one head, so its <title> counts for it.
TEST(StrictAndNestingChecks, AHeadStartTagInAnOpenHeadIsTheError)
{
    const std::string nested = "-1|error|Should this be </head> instead? The <head> element (with parent <head>) "
                               "cannot be used here. It is nested in another <head> element (which was started in "
                               "line 3) and cannot be nested.";
    // Counts title errors for whichever head they are raised. With two head start tags the right
    // number is still one at most, because the parser has a single head.
    const std::string noTitle = "The <title> element must be used at least once in this <head> section.";
    // Takes the html start tag as a parameter because HTML and XHTML need different ones. The meta
    // is written with a closing slash so that the same text serves both syntaxes.
    const auto metaFirst = [](const std::string &doctype, const std::string &html) {
        return doctype + html + "\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"/>\n<head>\n" +
               "<title>t</title>\n</head>\n<body><p>x</p></body></html>\n";
    };
    // Written out here because page() puts its own head before the body, and these pages need a
    // meta in front of the head.
    const std::string xhtml = "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">";
    // Has its title only after the second head tag. If that tag opened a head of its own, the
    // first one would lack a title and noTitle would be found.
    const std::string explicitTwice = kHtml5 + "<html lang=\"en\">\n<head><meta charset=\"utf-8\">\n<head>\n"
                                               "<title>t</title>\n</head>\n<body><p>x</p></body></html>\n";
    // No title at all, and both heads have end tags. A check made for each head tag would report
    // twice; the expected count is one.
    const std::string nestedNoTitle = kHtml5 + "<html lang=\"en\">\n<head><meta charset=\"utf-8\">\n<head>\n"
                                               "</head>\n</head>\n<body><p>x</p></body></html>\n";
    // The plain case for comparison: it gets the title error but must not get the nesting error.
    const std::string oneHeadNoTitle =
        kHtml5 + "<html lang=\"en\">\n<head><meta charset=\"utf-8\">\n</head>\n<body><p>x</p></body></html>\n";
    // Rows that expect no nesting search only for the words "(with parent <head>)" and the element
    // name, without the line number, so a report with any starting line would fail them.
    expectAll({
        {"meta before head in HTML5", metaFirst(kHtml5, "<html lang=\"en\">"), nested, 1},
        {"meta before head in HTML5: its title counts", metaFirst(kHtml5, "<html lang=\"en\">"), noTitle, 0},
        {"meta before head in XHTML 1.0 Strict", metaFirst(kXhtmlStrict, xhtml), nested, 1},
        {"meta before head in XHTML 1.0 Strict: its title counts", metaFirst(kXhtmlStrict, xhtml), noTitle, 0},
        {"meta before head in HTML 4.01", metaFirst(kTransitional, "<html lang=\"en\">"), nested, 1},
        {"a head started in an explicit head", explicitTwice, nested, 1},
        {"a head started in an explicit head: its title counts", explicitTwice, noTitle, 0},
        {"a head started in an explicit head, no title anywhere: the one title error", nestedNoTitle, noTitle, 1},
        {"one head without a title", oneHeadNoTitle, noTitle, 1},
        {"one head without a title: no nesting", oneHeadNoTitle, "<head> element (with parent <head>)", 0},
        {"one head with its title", page(kHtml5, "<p>x</p>"), "<head> element (with parent <head>)", 0},
    });
}

// Covers head and body tags that come after the first of their kind, which have ids of their own.
// A head inside a head that is still open belongs to the test before and must not be reported here
// as well. The second body in HTML 4.01 Transitional must not get the body id either.
TEST(StrictAndNestingChecks, ASecondHeadOrBodyStartTagIsTheErrorOnItsLine)
{
    // HTML's parser keeps one head and one body: a later start tag of either is a parse error.
    const std::string head = "2026121727|error|", body = "2026121728|error|";
    // Shorter than the text in the test before, stopping ahead of the part that names the section.
    const std::string noTitle = "The <title> element must be used at least once";
    const std::string start = kHtml5 + "<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>t</title></head>\n";
    // The second head holds only a meta and no title. It must not bring a title error, since the
    // first head has its title.
    const std::string headAgain =
        start + "<head><meta name=\"a\" content=\"b\"></head>\n<body><p>x</p></body></html>\n";
    // The first body is closed here, while bodyInBody leaves it open. Both must give exactly one
    // error, so the end tag makes no difference.
    const std::string bodyAgain = start + "<body><p>x</p></body>\n<body class=\"b\"><p>y</p></body></html>\n";
    const std::string bodyInBody = start + "<body><p>x</p>\n<body class=\"b\"><p>y</p></body></html>\n";
    // Nothing but implied tags comes first: the meta and title imply the head and the paragraph
    // implies the body. The written body and head tags after them are therefore both second ones,
    // and each gets its error once.
    const std::string impliedFirst = kHtml5 + "<html lang=\"en\"><meta charset=\"utf-8\"><title>t</title>\n<p>x</p>\n"
                                              "<body><p>y</p>\n<head></head></body></html>\n";
    // The page's own body is already open when the template starts, so the body tag inside the
    // template counts as a second one.
    const std::string inTemplate = page(kHtml5, "<template><body><p>z</p></body></template>");
    // XML syntax keeps both elements: the error stands, HTML's parser is not its reason.
    const std::string xmlBoth =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + kHtml5 +
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\">\n"
        "<head><meta charset=\"utf-8\"/><title>t</title></head>\n<head><title>u</title></head>\n"
        "<body><p>x</p></body>\n<body><p>y</p></body></html>\n";
    // Template contents hold no part of the document's head or body.
    const std::string templateInHead = kHtml5 + "<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>t</title>\n"
                                                "<template><body><p>x</p></body></template>\n</head>\n"
                                                "<body><p>y</p></body></html>\n";
    // Neither the document's head nor the one in the template has a title, yet one error is
    // expected: the template's head is not asked for one and does not stand in for the document's.
    const std::string templateHeadNoTitle = kHtml5 + "<html lang=\"en\">\n<head><meta charset=\"utf-8\">\n"
                                                     "<template><head></head></template>\n</head>\n"
                                                     "<body><p>y</p></body></html>\n";
    // Both tags come when the document has its head and its body, so each is reported once. In
    // templateInHead the document's body has not started yet, and there the same kind of body tag
    // is no error.
    const std::string templateInBody = page(kHtml5, "<template><head></head><body></body></template>");
    // The ids are the same in both syntaxes and only the reason differs, so the rows on wording
    // search for the sentence and the others for the id. Rows that search for "|error|" alone
    // demand a page with no errors of any kind, which is why those pages have to be correct in
    // every other respect.
    expectAll({
        {"a body in a template in the head leaves the body to come", templateInHead, body, 0},
        {"a head in a template in the head: the document's head keeps its title error", templateHeadNoTitle, noTitle,
         1},
        {"a head in a template in the body", templateInBody, head, 1},
        {"a body in a template in the body", templateInBody, body, 1},
        {"a head in a template is asked for no title", templateInBody, noTitle, 0},
        {"HTML syntax names the parser's reason", headAgain, "HTML's parser ignores a second <head>", 1},
        {"a second head in XML syntax", xmlBoth,
         head + "The <head> element cannot be used here: the document already has", 1},
        {"a second body in XML syntax", xmlBoth,
         body + "The <body> element cannot be used here: the document already has", 1},
        {"XML syntax names no HTML parser", xmlBoth, "HTML's parser", 0},
        {"a head after </head>", headAgain, head, 1},
        {"a head after </head>: on its line", headAgain, "\n" + head, 1},
        {"a head after </head>: no second title error", headAgain, noTitle, 0},
        {"a body after </body>", bodyAgain, body, 1},
        {"a body in the body", bodyInBody, body, 1},
        {"a body after an implied body", impliedFirst, body, 1},
        {"a head in an implied body, after an implied head", impliedFirst, head, 1},
        {"a body in template contents", inTemplate, body, 1},
        {"one head and one body", page(kHtml5, "<p>x</p>"), "|error|", 0},
        {"implied head and body", kHtml5 + "<title>t</title><p>x</p>\n", "|error|", 0},
        {"a head in the open head is the nesting error alone",
         kHtml5 + "<html lang=\"en\"><meta charset=\"utf-8\"><head><title>t</title></head><body></body></html>\n", head,
         0},
        {"one head without a title keeps its title error",
         kHtml5 + "<html lang=\"en\"><head><meta charset=\"utf-8\"></head><body></body></html>\n", noTitle, 1},
        {"a second body in HTML 4.01 Transitional",
         kTransitional + "<html lang=\"en\"><head><title>t</title></head><body><p>x</p></body><body></body></html>\n",
         body, 0},
    });
}

// The advice is for script that is run, not for data. The type is compared without regard to case
// or surrounding spaces, so " TEXT/JAVASCRIPT " counts, as do a module and an empty type. JSON, an
// import map, speculation rules and an unknown type do not, nor does an element with only white
// space or a src.
TEST(StrictAndNestingChecks, EmbeddedScriptAndStyleContentGetTheirAdvice)
{
    // The full text ends in a newline and says that it is shown once; the first row has two
    // scripts and expects one. The rows without advice search for the id alone, so other wording
    // under it would fail them too.
    const std::string advice = "2011020801|message|If possible, avoid directly embedding script content into pages. "
                               "Use the \"src\" attribute instead to keep script content in separate files. This "
                               "message is displayed only once.\n";
    // The last row is written out in full because it needs an XML declaration before the DOCTYPE
    // and a style element in the head, neither of which page() can provide.
    expectAll({
        {"an embedded script, once", page(kHtml5, "<script>var a = 1;</script><script>var b = 2;</script>"), advice, 1},
        {"white space only", page(kHtml5, "<script>\n  \n</script>"), "2011020801", 0},
        {"JSON data", page(kHtml5, "<script type=\"application/ld+json\">{\"a\": 1}</script>"), "2011020801", 0},
        {"a data block of another type",
         page(kHtml5, "<script type=\"text/x-mathjax-config\">MathJax.Hub.Config({});</script>"), "2011020801", 0},
        {"an import map", page(kHtml5, "<script type=\"importmap\">{\"imports\": {}}</script>"), "2011020801", 0},
        {"speculation rules", page(kHtml5, "<script type=\"speculationrules\">{\"prefetch\": []}</script>"),
         "2011020801", 0},
        {"a module script", page(kHtml5, "<script type=\"module\">import a from \"./a.js\";</script>"), advice, 1},
        {"a JavaScript type, in capitals", page(kHtml5, "<script type=\" TEXT/JAVASCRIPT \">var a = 1;</script>"),
         advice, 1},
        {"an empty type", page(kHtml5, "<script type=\"\">var a = 1;</script>"), advice, 1},
        {"an external script", page(kHtml5, "<script src=\"a.js\"></script>"), "2011020801", 0},
        {"style in a comment in XHTML",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kXhtmlStrict +
             "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\"><head><title>t</title><style "
             "type=\"text/css\"><!-- p { color: red } --></style></head><body><p>x</p></body></html>\n",
         "2003021401|warning|In XHTML documents (that are correctly treated as XHTML), style and script content "
         "must NOT be in a comment",
         1},
    });
}

// Checks three separate things that each depend on the DOCTYPE. Two images with a name give one
// message, and an id beside the name prevents it. An img placed directly in the body is an error
// in strict XHTML, while one inside a paragraph is not.
TEST(StrictAndNestingChecks, XhtmlNameAttributesBodyContentAndSystemColours)
{
    // The colour row has four system colours in mixed case and expects three messages, the limit
    // stated in the text. Its piece starts after the colour's name, because each message names a
    // different one and a longer piece would match fewer of them.
    expectAll({
        {"img with name in XHTML 1.0",
         page(kXhtmlTransitional, "<p><img src=\"a.png\" alt=\"a\" name=\"i\" /><img src=\"b.png\" alt=\"b\" "
                                  "name=\"j\" /></p>"),
         "2002080801|message|The \"name\" attribute for the <a>, <applet>, <form>, <frame>, <iframe>, <img>, and "
         "<map> elements is deprecated in XHTML 1.0 and has been removed in XHTML 1.1. Consider using the \"id\" "
         "attribute instead (although you may want to continue to use the \"name\" attribute for backward "
         "compatibility).\n",
         1},
        {"img with name and id", page(kXhtmlTransitional, "<p><img src=\"a.png\" alt=\"a\" name=\"i\" id=\"i\" /></p>"),
         "2002080801", 0},
        {"img with name in HTML 4.01", page(kTransitional, "<p><img src=\"a.png\" alt=\"a\" name=\"i\"></p>"),
         "2002080801", 0},
        {"img directly in the body of strict XHTML 1.0", page(kXhtmlStrict, "<img src=\"a.png\" alt=\"a\" />"),
         "-1|error|The <img> element is not valid here. In ", 1},
        {"img in a p of strict XHTML 1.0", page(kXhtmlStrict, "<p><img src=\"a.png\" alt=\"a\" /></p>"),
         "element is not valid here. In ", 0},
        {"system colours, up to 3 times",
         page(kTransitional, "<table bgcolor=\"ButtonFace\"><tr bgcolor=\"window\"><td bgcolor=\"MENU\">x</td><td "
                             "bgcolor=\"buttonface\">y</td></tr></table>"),
         "color name and the other system/user interface (UI) color names are non-standard HTML color names and "
         "may have poor browser support. Use CSS to set colors instead (CSS supports colors that HTML doesn't). This "
         "message is displayed up to 3 times.\n",
         3},
        {"an ordinary colour", page(kTransitional, "<table bgcolor=\"red\"><tr><td>x</td></tr></table>"), "2009102800",
         0},
    });
}

// Each end tag reports the elements left open inside it, innermost first, and content found
// reported by an earlier end tag is not reported again by an outer one.
TEST(StrictAndNestingChecks, NestingErrorsNameEachOpenElementOnceAtTheFirstEndTagPastIt)
{
    // One body and the full list of reports it must give. An empty list means that nothing may be
    // reported.
    struct NestingCase {
        const char *body;
        std::vector<std::string> reports;  // "<open>@column before </end>", in order
    };
    // A column is that of the first letter of the tag's name, counted from 1. In the first body
    // the span's bracket is character 9, so the report says 10. Elements whose end tags may be
    // left out, such as li, tr and td, are not reported. In the fifth body the inner end tag
    // reports em, and the outer one reports only span, since em has been told already.
    const std::vector<NestingCase> cases = {
        {"<div><p><span>x</p><b>y</div>", {"<span>@10 before </p>", "<b>@21 before </div>"}},
        {"<div><span><b>x</div>", {"<b>@13 before </div>", "<span>@7 before </div>"}},
        {"<section><div><span>a</div><em>b</section>", {"<span>@16 before </div>", "<em>@29 before </section>"}},
        {"<div><span><div>x</div></span></div>", {}},
        {"<div><span><div><em>x</div>y</div>", {"<em>@18 before </div>", "<span>@7 before </div>"}},
        {"<b><i>x</b></i>", {"<i>@5 before </b>"}},
        {"<ul><li><span>a<li><em>b</ul>", {"<em>@21 before </ul>", "<span>@10 before </ul>"}},
        {"<div><form><span>x</div></form>", {"<span>@13 before </div>", "<form>@7 before </div>"}},
        {"<table><tr><td><span>x</table>", {"<span>@17 before </table>"}},
        {"<div><span><span><b>x</span></div>", {"<b>@19 before </span>", "<span>@7 before </div>"}},
    };
    // The leading bar is the separator before the message text, so only messages that begin with
    // these words are picked up and not those that merely contain them.
    const std::string head = "|The end tag for <";
    // Rebuilds each report in the short form used in the table. This relies on the order of the
    // parts in the message: the open element's name, its column up to a closing parenthesis, then
    // the end tag. A change to that wording has to be followed here.
    for (const NestingCase &c : cases) {
        const std::string out = listed(page(kHtml5, c.body));
        std::vector<std::string> reports;
        // Searching again from one character further on finds the next message and keeps the order
        // of the listing, which is part of what is compared.
        for (size_t at = out.find(head); at != std::string::npos; at = out.find(head, at + 1)) {
            const size_t nameEnd = out.find('>', at + head.size());
            // The 7 is the length of "column ", so this is the position of the first digit.
            const size_t column = out.find("column ", nameEnd) + 7;
            // The first end tag named after the column is the one that ran past the open element.
            // Starting the search at the column skips anything written before it.
            const size_t end = out.find("</", column);
            reports.push_back("<" + out.substr(at + head.size(), nameEnd - at - head.size()) + ">@" +
                              out.substr(column, out.find(')', column) - column) + " before " +
                              out.substr(end, out.find('>', end) + 1 - end));
        }
        // Compares whole lists, so a missing report, an extra one and a changed order all fail.
        EXPECT_EQ(reports, c.reports) << c.body << "\n" << out;
    }
}

// The whole-document walks go back up through every level of a deep nest and carry on with
// what follows it: what lies below an element counts for it (its text, the inline elements
// around a block), and nothing of a closed nest counts for its siblings.
TEST(StrictAndNestingChecks, WholeDocumentWalksComeBackOutOfDeepNests)
{
    // Puts 3000 open tags, the inner text once and 3000 close tags in a row. The depth is what the
    // test is about: a walk that gave up partway down or lost its place on the way back would give
    // other counts.
    const auto nest = [](const std::string &open, const std::string &close, const std::string &inner) {
        std::string text;
        for (int i = 0; i < 3000; i++)
            text += open;
        text += inner;
        for (int i = 0; i < 3000; i++)
            text += close;
        return text;
    };
    const std::string table = "<table><tr><td>x</td></tr></table>";
    // Ends just after the opening bracket of the outer element's name, so it counts any inline
    // element. Adding "span>" narrows it to one kind.
    const std::string inlineTable = "[28] Found a <td> element contained in a <";
    // The first two rows share a page with one table in a deep span and another in a later b: two
    // messages in all, but only one that names span, so the closed span does not reach the second
    // table. In the third row one cell sits in both a span and a b and gives two messages, while
    // the table after the nest adds none. Text 3000 spans down still fills its paragraph, so only
    // the second paragraph is empty.
    expectAll({
        {"a block in an inline element deep down, then one in another",
         page(kTransitional, nest("<div>", "</div>", "<span>" + table + "</span>") + "<b>" + table + "</b>"),
         inlineTable, 2},
        {"the inline element closed with its nest is not around the later block",
         page(kTransitional, nest("<div>", "</div>", "<span>" + table + "</span>") + "<b>" + table + "</b>"),
         inlineTable + "span>", 1},
        {"each inline element around the block, and none once they are closed",
         page(kTransitional, nest("<div>", "</div>", "<span><b>" + table + "</b></span>") + table), inlineTable, 2},
        {"empty paragraphs deep down and after the nest", page(kHtml5, nest("<div>", "</div>", "<p></p>") + "<p></p>"),
         "This <p> element is empty", 2},
        {"text deep inside a paragraph is its text",
         page(kHtml5, "<p>" + nest("<span>", "</span>", "z") + "</p><p></p>"), "This <p> element is empty", 1},
        {"images without alt deep down and after the nest",
         page(kHtml5, nest("<div>", "</div>", "<img src=\"a.png\">") + "<img src=\"b.png\">"),
         "The <img> element is missing the required attribute \"alt\"", 2},
    });
}

// The tags an element name implies are found for names in any letter case, and for names
// that fold to a listed name only beyond ASCII (a dotted capital I, a Kelvin sign).
TEST(StrictAndNestingChecks, ImpliedTagsFollowTheNameInAnyCase)
{
    // No format or file here: these options give the outline of the document instead of the
    // message lines, and the file name is added for each run.
    const std::vector<std::string> args = {"-h", "-e", "-t"};
    // The piece needs only to occur somewhere in the outline, so it can leave out the html and
    // head lines that all these pages share.
    struct OutlineCase {
        std::string document;
        std::string part;  // a piece of the outline
    };
    const std::vector<OutlineCase> cases = {
        {page(kHtml5, "<UL><Li>a<LI>b</Ul>"), "| | | <Li> (3) </Li> (i)\n| | | <LI> (3) </LI> (i)\n"},
        {page(kHtml5, "<ul><li>a<l\xc4\xb0>b</ul>"),
         "| | | <li> (3) </li> (i)\n| | | <l\xc4\xb0> (3) </l\xc4\xb0> (i)\n"},
        {page(kHtml5, "<table><TR><Td>a<TD>b</table>"),
         "| | | <tbody> (i)\n| | | | <TR> (3)\n| | | | | <Td> (3) </Td> (i)\n| | | | | <TD> (3) </TD> (i)\n"},
        {kHtml5 + "<mar\xe2\x84\xaa>x</mar\xe2\x84\xaa>\n",
         "| <body> (i)\n| | <mar\xe2\x84\xaa> (2) </mar\xe2\x84\xaa> (2)\n"},
        {kHtml5 + "<marX>x</marX>\n", "<marX> (2) </marX> (2)\n"},
    };
    for (const OutlineCase &c : cases) {
        // The lambda is called on the spot to make a copy with the file name added, so the shared
        // options stay the same for the next case.
        const ProcessResult result = qmcheckOnFiles("qm_implied", {{"page.html", c.document}}, [&] {
            std::vector<std::string> all = args;
            all.push_back("page.html");
            return all;
        }());
        EXPECT_NE(result.out.find(c.part), std::string::npos) << c.document << "\n" << result.out;
    }
}

// What an SVG foreignObject or a template holds is not the content of the paragraph or inline
// element around it: the parser closes nothing across them. Blocks beside them still count.
TEST(StrictAndNestingChecks, BlocksInAForeignObjectOrATemplateSitInNoOuterParagraphOrInlineElement)
{
    // Names the div, for rows where a block really does sit in the paragraph. Rows that must stay
    // silent search for "[56]" alone, so a report about any other element would fail them too.
    const std::string inParagraph = "[56] The <div> element is contained in a <p> element";
    const std::string cellInSpan = "[28] Found a <td> element contained in a <span> element";
    const std::string table = "<table><tr><td>x</td></tr></table>";
    // Opened here and closed in the rows, since each one puts different content inside.
    const std::string object = "<foreignObject width=\"9\" height=\"9\">";
    // In the rows with a block both inside and after a template, the count of 1 belongs to the one
    // after it. In the last row the inner table sits in the template's own span and the outer
    // table in the outer span, giving 2; if the search went up through the template, the inner
    // table would count for both spans and make it 3. The i element does not matter, as the piece
    // names only span.
    expectAll({
        {"a foreignObject in a paragraph",
         page(kHtml5, "<p><svg width=\"9\" height=\"9\">" + object + "<div><p>x</p></div></foreignObject></svg></p>"),
         "[56]", 0},
        {"a foreignObject in a group",
         page(kHtml5, "<p><svg><g>" + object + "<b><div>x</div></b></foreignObject></g></svg></p>"), "[56]", 0},
        {"a template in a paragraph", page(kHtml5, "<p><b><template><div>x</div></template></b></p>"), "[56]", 0},
        {"a template in a span", page(kHtml5, "<p><span><template>" + table + "</template></span></p>"), "[28]", 0},
        {"nested templates in a span",
         page(kHtml5, "<span><template><template>" + table + "</template>" + table + "</template></span>"), "[28]", 0},
        {"a block after a template in the paragraph",
         page(kHtml5, "<p><template><div>x</div></template><b><div>y</div></b></p>"), inParagraph, 1},
        {"a block beside the svg", page(kHtml5, "<p><svg width=\"9\" height=\"9\"></svg><b><div>y</div></b></p>"),
         inParagraph, 1},
        {"a span inside a template holds its block",
         page(kHtml5, "<div><template><span>" + table + "</span></template></div>"), cellInSpan, 1},
        {"a block in a span after a template in it",
         page(kHtml5, "<div><span><template>x</template>" + table + "</span></div>"), cellInSpan, 1},
        // The template opens inside an open span and holds a span of its own: each table is in one.
        {"a span in a template in a span",
         page(kHtml5, "<div><i><span><template><span>" + table + "</span></template>" + table + "</span></i></div>"),
         cellInSpan, 2},
    });
}
