// Content placement and attribute value advice through qmcheck and the default configuration:
// phrasing-only and block-only elements by DOCTYPE, blocks inside inline elements, end tags of
// void elements, elements without text, CSS units in size attributes, script attributes, form
// control names, tabindex, id values and markup inside attribute values. Faults the engine
// reports itself (placement lists, value types) get no second message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The document types that listed() puts at the head of a page. Several checks judge the same
// markup differently by type: a p directly in an address gets one 2004070200 under kStrict and
// none under kTransitional. Changing a constant therefore changes what the cases below it may
// expect.
const char *const kHtml5 = "<!DOCTYPE html>";
const char *const kStrict =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">";
const char *const kTransitional =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">";
// The capital letters XHTML in the public identifier matter: listed() looks for exactly that
// spelling to decide between an XHTML and an HTML page. The address alone, which has it in small
// letters, would not be enough.
const char *const kXhtmlStrict = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";

// Every message as "type|id|text", one a line, all kinds shown.
std::string listed(const std::string &doctype, const std::string &body, const std::vector<std::string> &options)
{
    // The document type alone settles the shape of the page, so a case names no syntax of its own.
    // With XHTML the page gets an XML declaration, the namespace on its root element and an .xhtml
    // file name; with the others it gets none of these.
    const bool xhtml = doctype.find("XHTML") != std::string::npos;
    const std::string html = xhtml ? "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">" : "<html lang=\"en\">";
    const std::string name = xhtml ? "page.xhtml" : "page.html";
    const std::string page = (xhtml ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" : "") + doctype + "\n" + html +
                             "<head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
    // The bars in this format are what the expectations rely on: the id stands between two of
    // them, so it can be counted as a whole field. The case's options follow the listing options,
    // and the file name goes last, spelled as in the file list given to qmcheckOnFiles.
    std::vector<std::string> args = listEverything("%type%|%msgid%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(name);
    return qmcheckOnFiles("qm_advice", {{name, page}}, args).out;
}

// Expected messages of one id in a "type|id|text" listing.
struct TypedExpectation {
    // Kept as text since it is compared with the listing as written. The id -1 is shared by quite
    // different messages, such as a misplaced element, a bad attribute value and an invalid id, so
    // a count for it covers all of those on the page together.
    const char *id;
    // Zero is a real expectation: the message must not appear. The count is exact, so a second
    // copy of a message fails the case as surely as a missing one.
    size_t count;          // messages of the id
    const char *fragment;  // null, or a text one of them holds
};

// One page and what qmcheck must say about it. The text members are plain pointers and own
// nothing, so a body built at run time must live in a string that outlasts the call to runCases().
// Ids that are not listed in expected are not checked, which leaves a page free to draw other
// messages.
struct Case {
    const char *label;
    const char *doctype;
    const char *body;
    std::vector<std::string> options;
    std::vector<TypedExpectation> expected;
};

// Runs the program once for each case and holds the listing against the expectations. Label and
// listing go into every failure text, because the line number of a failed check is the same for
// all cases.
void runCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const std::string out = listed(c.doctype, c.body, c.options);
        // The summary message proves that a run came through with output. Without this check an
        // empty listing would satisfy all the expectations of zero. A failed ASSERT returns from
        // this function, so the cases after it are not run.
        ASSERT_NE(out.find("|2002071593|"), std::string::npos) << c.label << ": no summary\n" << out;
        for (const TypedExpectation &e : c.expected) {
            // The bars on both sides keep an id from matching inside a longer number or in the
            // text of a message: "|-1|" finds the id -1 and nothing that merely ends in -1.
            EXPECT_EQ(countOf(out, std::string("|") + e.id + "|"), e.count) << c.label << " " << e.id << "\n" << out;
            if (e.fragment != nullptr) {
                // The search covers the whole listing, not just the messages of this id. A
                // fragment that starts with "type|id|" ties the text to its message and also
                // checks whether it is an error, a warning or a plain message; one that ends in a
                // line break checks that the text stops there.
                EXPECT_NE(out.find(e.fragment), std::string::npos) << c.label << " " << e.fragment << "\n" << out;
            }
        }
    }
}

}  // namespace

// Pairs of cases show where the rule changes with the document type. A div in an address is
// refused even in transitional, while a p there is refused only in strict; a blockquote of bare
// text and a span directly in body are errors in strict and pass in current HTML.
TEST(AdviceChecks, PhrasingAndBlockOnlyElementsAreJudgedByDocumentType)
{
    // Cases that expect zero mark the limits of a rule. The second address holds a P in capitals
    // beside a small p, so the exception for paragraphs must not depend on letter case. The script
    // directly in a strict body must not be taken for misplaced inline content.
    runCases({
        {"address holding a div, transitional",
         kTransitional,
         "<address><div>x</div></address>",
         {"-s"},
         {{"2004070200", 1,
           "error|2004070200|In a transitional HTML 4.01 document, the <div> element may not be directly contained in "
           "an <address> element. The <address> element may contain only inline elements in this document type.\n"}}},
        {"address holding paragraphs, transitional",
         kTransitional,
         "<address><p>x</p><P>y</P>z</address>",
         {},
         {{"2004070200", 0, nullptr}}},
        {"caption holding a p, transitional",
         kTransitional,
         "<table><caption><p>x</p></caption><tr><td>x</td></tr></table>",
         {"-s"},
         {{"2012101900", 1, "Note: In HTML5, flow content is allowed in <caption>."}}},
        {"address holding a p, strict",
         kStrict,
         "<address><p>x</p></address>",
         {},
         {{"2004070200", 1, "In a strict HTML 4.01 document, the <p> element"}}},
        // Current HTML: what the placement lists refuse is the engine's, custom elements are
        // phrasing content, and address and caption hold flow content.
        {"current HTML",
         kHtml5,
         "<p><my-el>x</my-el></p><address><h1>x</h1></address><table><caption><div>x</div></caption></table>",
         {},
         {{"2004070206", 0, nullptr}, {"2004070200", 0, nullptr}, {"2012101900", 0, nullptr}}},
        {"blockquote of text, strict",
         kStrict,
         "<blockquote>text only</blockquote>",
         {},
         {{"2004070205", 1,
           "error|2004070205|In a strict HTML 4.01 document, the <blockquote> element must directly contain at least "
           "one block-level element (such as <p>, <h1>, <ol>, <table>).\n"}}},
        {"span in body, strict",
         kStrict,
         "<span>x</span>",
         {},
         {{"-1", 1,
           "error|-1|In a strict HTML 4.01 document, the <span> element may not be directly contained in a <body> "
           "element. It should be in a container element like <address>, <div>, <p>, <pre>, a heading element, etc. "
           "The <body> element may directly contain only block-level elements in this document type.\n"}}},
        {"script and p in body, strict",
         kStrict,
         "<script type=\"text/javascript\"></script><p>x</p>",
         {},
         {{"-1", 0, nullptr}, {"2004070205", 0, nullptr}}},
        {"empty map, strict",
         kStrict,
         "<p>x</p><map name=\"m\"></map>",
         {},
         {{"2004070204", 1,
           "must directly contain at least one block-level element (such as <p>, <h1>, <ol>, <table>) "
           "or one <area> element."}}},
        {"block-only elements in current HTML",
         kHtml5,
         "<blockquote>text</blockquote><span>x</span>",
         {},
         {{"2004070205", 0, nullptr}, {"-1", 0, nullptr}}},
    });
}

// The type of the message depends on the document: the same div in a font is an error in strict
// and a warning in current HTML. A div in b in current HTML is already refused by the engine under
// -1, so the walk has to stay silent about it.
TEST(AdviceChecks, BlocksInsideInlineElementsAreFoundOnceByTheWholeDocumentWalk)
{
    const char *found = "] Found a <div> element contained in a <font> element (with <font> start tag in line 3). "
                        "Although this may appear to work in some browsers";
    // The first case takes c_str() of a temporary string. That works because the temporary lives
    // until the end of this whole statement, and so through the call. Moving the list into a named
    // variable first would leave the pointer dangling.
    runCases({
        {"div in font, strict: an error under number 30",
         kStrict,
         "<div><font><div>y</div></font></div>",
         {},
         {{"2003053000", 1, (std::string("error|2003053000|[30") + found).c_str()}}},
        {"div in font, current HTML: a warning",
         kHtml5,
         "<font><div>y</div></font>",
         {},
         {{"2003053000", 1, "warning|2003053000|[30] Found a <div>"}}},
        // The placement lists refuse a div in b; the engine says so once.
        {"div in b, current HTML",
         kHtml5,
         "<b><div>y</div></b>",
         {},
         {{"-1", 1, "The <div> element (with parent <b>) cannot be used here."}}},
    });
    // Looks for the text with its number instead of an id, since the walk reports elements other
    // than font under number 28. The table above counts the engine's message for this page; this
    // line shows that the walk adds none.
    const std::string out = listed(kHtml5, "<b><div>y</div></b>", {});
    EXPECT_EQ(countOf(out, "[28] Found a"), 0u) << out;

    // Each block finds every inline element open around it, those opened before the first
    // block and after it.
    const std::string nested =
        listed(kStrict,
               "<div><font>\n<b>\n<font><div>a</div></font>\n</b><div>b</div>\n<i><div>c</div></i></font></div>\n"
               "<div><span><div>d</div></span></div>",
               {});
    EXPECT_EQ(countOf(nested, "|[30] Found a <div>"), 4u) << nested;
    // The other inline elements give one each: b around div a, i around div c and span around div
    // d. The b is closed before div b starts and must not be counted for it.
    EXPECT_EQ(countOf(nested, "|[28] Found a <div>"), 3u) << nested;
    for (const char *outer :
         {"<font> element (with <font> start tag in line 3)", "<font> element (with <font> start tag in line 5)",
          "<b> element (with <b> start tag in line 4)", "<i> element (with <i> start tag in line 7)",
          "<span> element (with <span> start tag in line 8)"})
        EXPECT_NE(nested.find(std::string("element contained in a ") + outer), std::string::npos) << outer;
}

// The walk works out the classes of each spelling of a name once: an element written in other
// letter case is the same element, also beside its other spellings on one page.
TEST(AdviceChecks, TheWholeDocumentWalkReadsNamesInAnyLetterCase)
{
    // Names are compared without regard to case, yet the message quotes them as the page spells
    // them, hence DIV and FONT in capitals in the fragment. The other two cases need special
    // treatment of an element to hold in any spelling: blocks in a template are not charged to a
    // font around it, and an hr in a select draws neither message.
    runCases({
        {"font and div in three spellings, strict",
         kStrict,
         "<div><FONT><DIV>a</DIV></FONT><font><div>b</div></font><Font><Div>c</Div></Font></div>",
         {},
         {{"2003053000", 3, "[30] Found a <DIV> element contained in a <FONT> element"}}},
        {"a template's contents in other letter case, current HTML",
         kHtml5,
         "<font><TEMPLATE><div>a</div></TEMPLATE></font><FONT><Template><DIV>b</DIV></Template></FONT>",
         {},
         {{"2003053000", 0, nullptr}}},
        {"a separator in a select in other letter case, current HTML",
         kHtml5,
         "<form action=\"x\"><label>Pick <SELECT name=\"s\"><OPTION>a</OPTION><HR><option>b</option>"
         "</SELECT></label></form>",
         {},
         {{"2019070902", 0, nullptr}, {"2003053000", 0, nullptr}}},
    });
}

// An end tag on br draws advice in XHTML, where the fragment recommends the minimized form, and an
// engine error under -1 in HTML. Each case also guards against the wrong one: a self-closed br and
// an ordinary p end tag must give nothing.
TEST(AdviceChecks, EndTagsOfVoidElementsInXhtmlAreAdvisedOnce)
{
    runCases({
        {"br end tag, XHTML",
         kXhtmlStrict,
         "<p>a<br></br>b</p>",
         {},
         {{"2005042700", 1,
           "For better backward compatibility, HTML elements that should be empty (like <br>) should not have end "
           "tags. For better compatibility and standards compliance, it is recommended that this end tag be removed "
           "and the minimized tag syntax for empty elements be used instead by adding a space and then a forward "
           "slash (\"/\") to the end of the start tag (<br />, or, if there are attributes, <br ...attributes... "
           "/>)."}}},
        {"self-closed br, XHTML", kXhtmlStrict, "<p>a<br />b</p>", {}, {{"2005042700", 0, nullptr}}},
        // The engine reports an end tag of a void element in HTML itself.
        {"br end tag, current HTML",
         kHtml5,
         "<p>a<br></br>b</p>",
         {},
         {{"2006042500", 0, nullptr}, {"-1", 1, "Found a </br> end tag but <br> is a void element"}}},
        {"p end tag", kHtml5, "<p>a</p>", {}, {{"2006042500", 0, nullptr}, {"2005042700", 0, nullptr}}},
    });
}

// Covers both the choice of message and the meaning of empty. White space alone is not text, so an
// h2 holding one space is reported. Labels depend on the options: with -a they get 2011031702,
// with WCAG 2 switched off 2011031703 instead, and without -a just the general 2006050400.
TEST(AdviceChecks, ElementsThatNormallyHoldTextButHoldNone)
{
    // Eleven is one more than the message is displayed for, so the case expects 10 and would fail
    // both without a limit and with a different one.
    std::string elevenParagraphs;
    for (int i = 0; i < 11; i++)
        elevenParagraphs += "<p></p>";
    // A p and a heading are treated differently when their one child is empty. The p around an
    // empty span is not reported, so the first case expects a single p message, but the h2 around
    // an empty em is reported along with the em. Attributes quoted in a message have their white
    // space collapsed: class "a  b" appears as "a b".
    runCases({
        {"empty p and a p holding an empty span",
         kHtml5,
         "<p></p><p><span></span></p>",
         {"-s"},
         {{"2006050401", 1,
           "message|2006050401|This <p> element is empty. Consider removing this element if it's not needed. To add "
           "margin space, use the \"margin\" CSS properties. This message is displayed up to 10 times.\n"},
          {"2016042900", 1,
           "message|2016042900|This <span> element is empty and may be useless if it's not used with CSS or "
           "JavaScript. This message is displayed up to 3 times.\n"}}},
        {"eleven empty paragraphs", kHtml5, elevenParagraphs.c_str(), {}, {{"2006050401", 10, nullptr}}},
        {"headings, span with a class, meter, progress, output, em",
         kHtml5,
         "<h1></h1><h2 class=\"c\" id=\"i\"> </h2><span class=\"k\"></span><meter value=\"1\"></meter>"
         "<meter value=\"1\"></meter><progress></progress><output></output><em class=\"a  b\"></em>",
         {"-s"},
         {{"2006050402", 2,
           "warning|2006050402|This \"h2\" heading element (with class=\"c\", id=\"i\") contains no "
           "detectable text.\n"},
          {"2009050400", 1, "This <span> element (with class=\"k\") is empty"},
          {"2011090502", 1, nullptr},
          {"2011090501", 1, nullptr},
          {"2006050400", 1, "This <em> element (with class=\"a b\") contains no text"},
          {"2011020901", 0, nullptr}}},
        // Elements with text close between and around empty ones: each empty one is found once.
        {"empty elements among ones with text, nested",
         kHtml5,
         "<p>a<span></span></p><p><b>x</b></p><p></p><h1><span>t</span></h1><h2><em></em></h2><p>b</p>",
         {},
         {{"2006050401", 1, nullptr},
          {"2016042900", 1, nullptr},
          {"2006050402", 1, nullptr},
          {"2006050400", 1, "This <em> element contains no text"}}},
        {"text, even in svg, counts",
         kHtml5,
         "<p><svg><text>x</text></svg></p><span> x </span><h3><b>x</b></h3>",
         {},
         {{"2006050401", 0, nullptr}, {"2016042900", 0, nullptr}, {"2006050402", 0, nullptr}}},
        {"empty heading and label, WCAG 2",
         kHtml5,
         "<h1></h1><label for=\"x\"></label><input id=\"x\">",
         {"-a", "-s"},
         {{"2011020901", 1,
           "error|2011020901|This \"h1\" heading element contains no detectable text. Headings are important and "
           "should contain appropriate heading text [A, 1.3.1].\n"},
          {"2011031702", 1,
           "This <label> element (with for=\"x\") contains no text. It should contain an appropriate "
           "text label. [A, 4.1.2; F68, H44]. Visit "},
          {"2006050400", 1, nullptr}}},
        {"empty label without WCAG 2",
         kHtml5,
         "<label for=\"x\"></label><input id=\"x\">",
         {"-a", "--wcag2=0", "-s"},
         {{"2011031703", 1,
           "error|2011031703|This <label> element (with for=\"x\") contains no text. It should "
           "contain an appropriate text label.\n"},
          {"2011031702", 0, nullptr}}},
        {"empty label without accessibility checking",
         kHtml5,
         "<label for=\"x\"></label><input id=\"x\">",
         {},
         {{"2011031703", 0, nullptr}, {"2011031702", 0, nullptr}, {"2006050400", 1, nullptr}}},
        // The control's ARIA name takes the place of the label's text: an empty label (a styled
        // toggle) costs it nothing. It may still be useless.
        {"empty labels of controls named by ARIA",
         kHtml5,
         "<input type=\"checkbox\" id=\"t\" aria-label=\"Menu\"><label for=\"t\"><span></span></label>"
         "<span id=\"n\">Name</span><input id=\"u\" aria-labelledby=\"n\"><label for=\"u\"></label>"
         "<label><input type=\"checkbox\" aria-label=\"Dark mode\"></label>",
         {"-a", "-s"},
         {{"2011031702", 0, nullptr}, {"2006050400", 3, nullptr}}},
        {"empty labels of controls without an ARIA name",
         kHtml5,
         "<input id=\"t\" aria-label=\" \"><label for=\"t\"></label><label for=\"T\"></label>"
         "<input id=\"T\" title=\"t\"><label><input type=\"hidden\" aria-label=\"h\"><input></label>",
         {"-a", "-s"},
         {{"2011031702", 3, nullptr}}},
    });
}

namespace {

// The lines of the "contains no text" messages of <em> elements, in order.
std::vector<int> emptyEmLines(const std::string &body)
{
    const std::string page =
        std::string(kHtml5) + "\n<html lang=\"en\"><head><title>t</title></head><body>\n" + body + "\n</body></html>\n";
    // Only id and line number are listed, which keeps one message to one short line and lets the
    // loop below read the number straight after the bar.
    std::vector<std::string> args = listEverything("%msgid%|%linenum%");
    args.push_back("page.html");
    const std::string out = qmcheckOnFiles("qm_advice_depth", {{"page.html", page}}, args).out;
    std::vector<int> found;
    const std::string key = "2006050400|";
    // An occurrence counts only at the start of a line, where the id is the first field; anywhere
    // else the same digits would be the tail of something longer. stoi reads the digits and stops
    // at the line break, so the rest of the listing handed to it does no harm.
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1))
        if (at == 0 || out[at - 1] == '\n')
            found.push_back(std::stoi(out.substr(at + key.size())));
    return found;
}

std::string repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; i++)
        out += piece;
    return out;
}

}  // namespace

// Text found below open elements settles them all at once, whatever the depth; the elements
// without text are still the first five in document order. The body starts on line 3.
TEST(AdviceChecks, ElementsWithoutTextAreFoundAtAnyDepth)
{
    // The body is an owned string here, unlike in Case, because these pages are put together by
    // repeat() inside the table itself.
    struct DepthCase {
        const char *label;
        std::string body;
        std::vector<int> lines;
    };
    const std::vector<DepthCase> cases = {
        {"3000 nested, text at the bottom", repeat("<em>\n", 3000) + "x", {}},
        {"3000 nested, no text", repeat("<em>\n", 3000), {3, 4, 5, 6, 7}},
        {"text halfway down", repeat("<em>\n", 1500) + "x\n" + repeat("<em>\n", 1500), {1504, 1505, 1506, 1507, 1508}},
        {"an empty one at every level, text after it", repeat("<em>\n<em></em>x\n", 1000), {4, 6, 8, 10, 12}},
        {"a paragraph and bold text on every line", repeat("<p><b>x\n", 2000), {}},
        {"empty ones before and after the text of an open one", "<h1>\n<em>\n</em>t\n<em></em>\n</h1>", {4, 6}},
    };
    // Comparing whole vectors checks the number of messages, their order and their lines at once.
    // Where more than five elements qualify, the list also pins the limit of five.
    for (const DepthCase &c : cases)
        EXPECT_EQ(emptyEmLines(c.body), c.lines) << c.label;
}

// Which check speaks depends on whether the value gets past the value types. The 10px of width is
// refused there and appears under -1, so the advice must be absent; the 3px of vspace is let
// through and gets the advice. The plain hspace beside it adds nothing to the count.
TEST(AdviceChecks, CssUnitsInSizeAttributesAreReportedOnceByWhicheverCheckSeesThem)
{
    runCases({
        // The value types of width and height report the value, once: no second note on the unit.
        {"width with px",
         kHtml5,
         "<img src=\"a.png\" alt=\"abc\" width=\"10px\">",
         {},
         {{"2003120400", 0, nullptr}, {"-1", 1, "Bad value \"10px\" for attribute \"width\" on element <img>"}}},
        // A value the value types take as it is: the advice names the unit.
        {"vspace with px",
         kHtml5,
         "<img src=\"a.png\" alt=\"abc\" vspace=\"3px\" hspace=\"2\">",
         {},
         {{"2003120400", 1,
           "error|2003120400|Attribute values for the \"vspace\" attribute of the <img> element should not contain CSS "
           "length units like \"px\". CSS length units should only be used in CSS syntax, not HTML/XHTML syntax.\n"}}},
        {"plain numbers",
         kHtml5,
         "<img src=\"a.png\" alt=\"abc\" vspace=\"3\" width=\"10\">",
         {},
         {{"2003120400", 0, nullptr}}},
    });
}

// One attribute can draw several messages: each onclick that starts with the pseudo-protocol gets
// both the note on it and the one on inline handlers. Both are limited separately to three, so
// four elements give 3 and 3.
TEST(AdviceChecks, ScriptAttributes)
{
    // Four is one above the limit. The leading space and the mixed case in the value check that
    // the pseudo-protocol is recognised in spite of them.
    std::string four;
    for (int i = 0; i < 4; i++)
        four += "<p onclick=\" JavaScript:go()\">x</p>";
    // The document.write pair uses the same paragraph twice, so the document type is the only
    // difference between one message and none. In the last case the event and for attributes share
    // a single message, while datapagesize has an id of its own.
    runCases({
        {"javascript: four times",
         kHtml5,
         four.c_str(),
         {"-s"},
         {{"2016062200", 3,
           "warning|2016062200|It is recommended that the unnecessary pseudo-protocol \"javascript:\" be removed. An "
           "exception would be if this is actually a real JavaScript label statement and it is used as such (this is "
           "rare). This message is displayed up to 3 times.\n"},
          {"2024100400", 3,
           "message|2024100400|Avoid inline event handlers because they are considered bad practice. This message is "
           "displayed up to 3 times.\n"}}},
        {"unclosed parenthesis",
         kHtml5,
         "<p onclick=\"go(\">x</p>",
         {},
         {{"2017111605", 1, "At least one left parenthesis without a matching right parenthesis"}}},
        {"document.write in XHTML",
         kXhtmlStrict,
         "<p onclick=\"document.write(1)\">x</p>",
         {},
         {{"2012070306", 1, "XHTML documents should not use document.write() or document.writeln()"}}},
        {"document.write in HTML", kHtml5, "<p onclick=\"document.write(1)\">x</p>", {}, {{"2012070306", 0, nullptr}}},
        {"XHTML: script event and for, table datapagesize",
         kXhtmlStrict,
         "<script type=\"text/javascript\" for=\"x\" event=\"y\"></script><table datapagesize=\"3\" summary=\"s\">"
         "<tr><td>x</td></tr></table>",
         {},
         {{"2003121903", 1,
           "error|2003121903|The \"event\" and \"for\" attributes for the <script> element are valid "
           "HTML 4.01 attributes but are not valid in XHTML and HTML5 documents."},
          {"2003121904", 1, "The \"datapagesize\" attribute for the <table> element is a valid HTML 4.01 attribute"}}},
    });
}

// A clash needs both a form around the control and a name from the form object. The second case
// takes away one condition at a time: submit outside a form, then colour inside one. The name
// Length shows that letter case is ignored and that a textarea counts like an input.
TEST(AdviceChecks, FormControlNamesThatClashWithTheFormObject)
{
    runCases({
        {"input named submit in a form",
         kHtml5,
         "<form action=\"a\"><input name=\"submit\"></form>",
         {"-s"},
         {{"2004011606", 1,
           "warning|2004011606|The value of the \"name\" attribute (\"submit\") may conflict with properties of the "
           "JavaScript Form object when using JavaScript. It is recommended that the value be changed to avoid "
           "potential conflict.\n"}}},
        {"outside a form, or another name",
         kHtml5,
         "<input name=\"submit\"><form action=\"a\"><select name=\"colour\"><option>x</option></select></form>",
         {},
         {{"2004011606", 0, nullptr}}},
        {"name in any case",
         kHtml5,
         "<form action=\"a\"><textarea name=\"Length\"></textarea></form>",
         {},
         {{"2004011606", 1, nullptr}}},
    });
}

// Two kinds of check meet here. The note on a repeated value comes without any option, while those
// on order, on positive and on negative values appear only with -a. Most cases for 2021061100 turn
// on whether the Tab key would reach the element if it had no tabindex.
TEST(AdviceChecks, TabindexValues)
{
    // Values are compared as numbers: "2", "+2" and "2" are one value used three times, and the
    // message comes once for it. The message on negative values is likewise given once for the
    // link and the button together. The two huge values saturate to the same number, so they count
    // as a repeat and not as out of order.
    runCases({
        {"out of order, WCAG 2",
         kHtml5,
         "<span tabindex=\"3\">a</span><span tabindex=\"1\">b</span>",
         {"-a", "-s"},
         {{"2012030705", 1,
           "Ensure that the tab order follows logical relationships and sequences in the content [A, 2.4.3; F44]. The "
           "tabindex sequence appears to be out-of-order. The last tabindex used (before this one) was \"3\"."},
          {"2021052405", 2, nullptr}}},
        {"out of order, WCAG 2 off",
         kHtml5,
         "<span tabindex=\"3\">a</span><span tabindex=\"1\">b</span>",
         {"-a", "--wcag2=0"},
         {{"2012030706", 1, "in the content. The tabindex sequence"}, {"2012030705", 0, nullptr}}},
        {"one value twice",
         kHtml5,
         "<span tabindex=\"2\">a</span><span tabindex=\"+2\">b</span><span tabindex=\"2\">c</span>",
         {},
         {{"2004071200", 1,
           "warning|2004071200|The tabindex \"2\" has already been used. While this is valid, it may not be what is "
           "intended. Note that identical tabindex values are navigated in the order in which they appear in the "
           "character stream. This message is displayed only once for this tabindex value.\n"},
          {"2021052405", 0, nullptr}}},
        {"negative twice",
         kHtml5,
         "<a href=\"a.html\" tabindex=\"-1\">a</a><button tabindex=\"-2\">b</button>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        {"negative on a widget role",
         kHtml5,
         "<div role=\"button\" tabindex=\"-1\">a</div>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        // Roving focus: the items of a tab list, list box, menu, tree, grid or radio group other
        // than the current one are out of the tab order on purpose.
        {"negative on the items of composite widgets",
         kHtml5,
         "<div role=\"tablist\"><button role=\"tab\" aria-selected=\"true\">a</button><button role=\"tab\" "
         "tabindex=\"-1\">b</button></div><ul role=\"listbox\"><li role=\"option\" tabindex=\"-1\">c</li></ul>"
         "<ul role=\"menu\"><li role=\"none\"><a href=\"m.html\" role=\"menuitem\" tabindex=\"-1\">d</a></li>"
         "</ul><div role=\"radiogroup\"><div role=\"radio\" aria-checked=\"false\" tabindex=\"-1\">e</div></div>",
         {"-a"},
         {{"2021061100", 0, nullptr}}},
        {"negative on a button beside a tab list",
         kHtml5,
         "<div role=\"tablist\"><button role=\"tab\" tabindex=\"-1\">a</button></div><button "
         "tabindex=\"-1\">b</button>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        // Out of the tab order already: -1 makes them focusable by script (a skip link's target).
        {"negative on elements the Tab key never reaches",
         kHtml5,
         "<span tabindex=\"-1\">a</span><main id=\"main\" tabindex=\"-1\">b</main><a tabindex=\"-1\">c</a>",
         {"-a"},
         {{"2021061100", 0, nullptr}}},
        // A label or a details is interactive content, yet Tab passes it by; so it does a control
        // that is hidden, media without controls, and an element that is not editable.
        {"negative on interactive elements the Tab key passes by",
         kHtml5,
         "<form action=\"/x\"><label tabindex=\"-1\">Name <input name=\"n\"></label></form><details "
         "tabindex=\"-1\"><summary>s</summary>d</details><input type=\" HIDDEN \" name=\"h\" tabindex=\"-1\">"
         "<video src=\"v.webm\" tabindex=\"-1\"></video><div contenteditable=\"False\" tabindex=\"-1\">e</div>",
         {"-a"},
         {{"2021061100", 0, nullptr}}},
        {"negative on an editing host",
         kHtml5,
         "<div contenteditable tabindex=\"-1\">Edit me</div>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        {"negative on an editing host by plain text",
         kHtml5,
         "<p contenteditable=\"plaintext-only\" tabindex=\"-1\">Edit me</p>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        {"negative on a summary",
         kHtml5,
         "<details><summary tabindex=\"-1\">s</summary>d</details>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        {"negative on a text field",
         kHtml5,
         "<input name=\"n\" tabindex=\"-1\">",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        {"negative on media with controls",
         kHtml5,
         "<audio src=\"a.ogg\" controls tabindex=\"-1\"></audio>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        {"negative on a frame",
         kHtml5,
         "<iframe src=\"f.html\" title=\"f\" tabindex=\"-1\"></iframe>",
         {"-a"},
         {{"2021061100", 1, nullptr}}},
        {"zero on a button",
         kHtml5,
         "<button tabindex=\"0\">a</button><span tabindex=\"0\">b</span>",
         {"-a", "-s"},
         {{"2022022402", 1,
           "warning|2022022402|This appears to be an interactive element. Using tabindex=\"0\" on interactive (already "
           "focusable) elements is generally not needed and not recommended. This message is displayed up to 3 "
           "times.\n"}}},
        // No digits: ignored. Huge values saturate instead of wrapping round to negative ones.
        {"no digits and huge values",
         kHtml5,
         "<span tabindex=\"x1\">a</span><span tabindex=\"99999999999999999999999\">b</span>"
         "<span tabindex=\"99999999999999999999999\">c</span>",
         {"-a"},
         {{"2021061100", 0, nullptr},
          {"2004071200", 1, "The tabindex \"9223372036854775807\" has already been used."},
          {"2012030705", 0, nullptr}}},
        {"without accessibility checking",
         kHtml5,
         "<span tabindex=\"3\">a</span><span tabindex=\"-1\">b</span>",
         {},
         {{"2021052405", 0, nullptr}, {"2021061100", 0, nullptr}, {"2012030705", 0, nullptr}}},
    });
}

// Each id breaks one rule, which lets every count be 1. In current HTML only white space makes an
// id invalid; a period or a leading digit draws a warning or a note, and ok-1 draws nothing. Under
// strict the digit falls under a different id with a different text.
TEST(AdviceChecks, IdValuesByTheDocumentsRules)
{
    // In the strict case __aspx1 starts with an underscore too, but it gets 2006082300 in place of
    // 2006082301, so that each can be disabled without the other. In the last case the label
    // repeats the id a.b in its for attribute, and the expected count of 1 shows that the
    // reference is not judged a second time.
    runCases({
        {"current HTML",
         kHtml5,
         "<p id=\"a b\">x</p><p id=\"a.b\">y</p><p id=\"1a\">z</p><p id=\"ok-1\">w</p>",
         {"-s"},
         {{"-1", 1,
           "error|-1|The \"a b\" ID value is an invalid HTML5 ID. HTML5 IDs must be at least one character and must "
           "not contain whitespace.\n"},
          {"2012012601", 1, "The \"a.b\" ID value contains one or more periods (.) or colons (:)."},
          {"2012012700", 1,
           "warning|2012012700|The \"1a\" ID value does not start with an alphabetic character. This is not "
           "recommended even though it's technically allowed by HTML5. This message is displayed up to 3 times.\n"}}},
        {"HTML 4 rules",
         kStrict,
         "<p id=\"1a\">x</p><p id=\"_abc\">y</p><p id=\"__aspx1\">z</p>",
         {"-s"},
         {{"2006082302", 1, "warning|2006082302|HTML 4.01 (but not HTML5) requires that \"id\" attribute values begin"},
          {"2006082301", 1, "An \"id\" attribute value should not begin with an underscore character"},
          {"2006082300", 1,
           "Disabling this message will disable it only for values beginning with \"__asp\" or "
           "\"_asp\"."}}},
        // References are judged against the ids the program accepted.
        {"a reference to an accepted id",
         kHtml5,
         "<p id=\"a.b\">x</p><label for=\"a.b\">l</label>",
         {},
         {{"2012012601", 1, nullptr}}},
    });
}

// Text counts as markup when a less-than sign is followed by the name of a known element and the
// tag is closed. Spaces around the name do not hide it, as the alt and placeholder values show; an
// unclosed b, an unknown zzz and a comparison of numbers are left alone.
TEST(AdviceChecks, MarkupInsideAttributeValues)
{
    // Builds a title whose value reads as 5000 less-than signs, each followed by the letter a,
    // with no closing bracket among them. The string is declared out here so that the pointer in
    // the case stays valid during the call.
    std::string manyLessThan = "<p title=\"";
    for (int i = 0; i < 5000; i++)
        manyLessThan += "&lt;a";
    manyLessThan += "\">x</p>";
    // The message for title has the id 2008121501, the one for alt and placeholder 2008121500, so
    // the last case has to rule out both. How the sign is written decides: named, decimal and
    // hexadecimal references all make it plain text, even where the decoded value would look like
    // a complete tag.
    runCases({
        {"title holding b",
         kHtml5,
         "<p title=\"a <b>bold</b> text\">x</p>",
         {"-s"},
         {{"2008121501", 1,
           "warning|2008121501|The value for the \"title\" attribute appears to contain one or more tags (such as "
           "<b>). Using tags here may cause problems and may not produce the desired effect.\n"}}},
        {"alt and placeholder",
         kHtml5,
         "<img src=\"a.png\" alt=\"< em>x\"><input placeholder=\"</span >\">",
         {},
         {{"2008121500", 2, nullptr}}},
        {"a name at the end, an unknown name, a bare <",
         kHtml5,
         "<p title=\"a <b\">x</p><p title=\"x <zzz> y\">y</p><p title=\"1 < 2\">z</p>",
         {},
         {{"2008121501", 0, nullptr}}},
        {"many <, no markup", kHtml5, manyLessThan.c_str(), {}, {{"2008121501", 0, nullptr}}},
        {"a < written as a reference is text",
         kHtml5,
         "<a href=\"#i\" title=\"Into&#60;U&#62;\">i</a><p title=\"&lt;b&gt;bold&lt;/b&gt;\">x</p>"
         "<img src=\"a.png\" alt=\"&#x3C;em>x\">",
         {},
         {{"2008121501", 0, nullptr}, {"2008121500", 0, nullptr}}},
    });
}

TEST(AdviceChecks, ScriptTypesEveryBrowserReadsGetNoSupportNote)
{
    // Hides the Case of the enclosing namespace inside this test. Here the number of notes is all
    // that matters, so no list of ids is needed.
    struct Case {
        const char *label;
        const char *body;
        std::vector<std::string> options;
        size_t noted;
    };
    const Case cases[] = {
        {"an import map", "<script type=importmap>{\"imports\": {}}</script>", {"-f"}, 0},
        {"speculation rules, which some browsers lack",
         "<script type=speculationrules>{\"prefetch\": []}</script>",
         {"-f"},
         1},
    };
    // The note is counted by its wording and not by an id. The speculation rules page is the
    // counterpart that must get it: without that case, a program that had stopped giving the note
    // would still pass.
    for (const Case &c : cases) {
        const std::string out = listed(kHtml5, c.body, c.options);
        EXPECT_EQ(countOf(out, "Some browsers may not support this value"), c.noted) << c.label << "\n" << out;
    }
}

// The first three pages gather attributes that must draw no note, many to a page, and the last one
// holds three that must. An attribute that gains wide support moves from the last page to one of
// the others, and its name leaves the noted list.
TEST(AdviceChecks, SupportNotesAreGivenOnlyForAttributesWhoseSupportIsStillLimited)
{
    struct Case {
        const char *label;
        const char *body;
        std::vector<const char *> noted;  // attributes that get the note, each once
    };
    const Case cases[] = {
        {"media, tracks, links, frames and popovers every browser supports",
         "<video controls muted playsinline loop autoplay preload=none poster=p.jpg crossorigin=anonymous>"
         "<track kind=captions src=c.vtt srclang=en default></video>"
         "<details open><summary>s</summary>x</details><iframe src=f.html title=f allow=fullscreen "
         "referrerpolicy=no-referrer></iframe><button popovertarget=p>b</button><div id=p popover>x</div>"
         "<form novalidate><input name=q list=l minlength=2 dirname=q.dir enterkeyhint=search aria-label=q>"
         "<datalist id=l></datalist></form><meter min=0 max=10 low=2 high=8 optimum=5 value=3>3</meter>"
         "<p contenteditable spellcheck=false translate=no draggable=true>x</p>",
         {}},
        {"MathML's display attribute, which every engine ships",
         "<p><math display=block><mi>x</mi></math><math display=inline><mi>y</mi></math></p>",
         {}},
        {"invokers, declarative shadow roots, fetch priorities and input hints every browser supports",
         "<dialog id=d>x</dialog><button commandfor=d command=show-modal>b</button>"
         "<my-card><template shadowrootmode=open shadowrootdelegatesfocus shadowrootclonable "
         "shadowrootserializable><slot></slot></template></my-card>"
         "<img src=a.png alt=a fetchpriority=high><input name=n inputmode=numeric autocorrect=off aria-label=n>"
         "<p tabindex=-1 autofocus>x</p>",
         {}},
        {"attributes only some browsers support keep the note",
         "<input type=color alpha colorspace=display-p3 aria-label=c><dialog id=d closedby=any>x</dialog>",
         {"alpha", "colorspace", "closedby"}},
    };
    for (const Case &c : cases) {
        const std::string out = listed(kHtml5, c.body, {"-f"});
        // The total and the loop below work together. The total rules out a note on any attribute
        // that is not in the list, and the loop shows that each listed one has its own; for a page
        // with an empty list the total of zero is the whole test.
        EXPECT_EQ(countOf(out, "may have limited support"), c.noted.size()) << c.label << "\n" << out;
        // The search text starts at the bar before the message text and ends after the quoted
        // name, so alpha cannot be matched by a longer attribute name or by a mention further on
        // in another message.
        for (const char *attribute : c.noted)
            EXPECT_EQ(countOf(out, std::string("|[123] The HTML5 \"") + attribute + "\" attribute"), 1u)
                << c.label << " " << attribute << "\n"
                << out;
    }
}
