// Implied start and end tags, end-tag validation, stray end tags and nesting errors, the case of
// names and namespace prefixes, and the ARIA role numbers of tags, over whole documents.
#include <gtest/gtest.h>

#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "engine/EngineEvents.h"
#include "engine/ValEngine.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

constexpr uint32_t kHtml5DocType = 0x100 | 0x40000;

class ImpliedAndEndTagsTest : public HtmlRunFixture {
protected:
    void SetUp() override
    {
        HtmlRunFixture::SetUp();
        cfg = config()->getCfgStore();
        for (const wchar_t *name :
             {L"table",    L"tbody", L"thead",   L"tfoot",  L"tr",     L"td",      L"th",     L"ul",     L"ol",
              L"dl",       L"dd",    L"dt",      L"form",   L"h1",     L"h2",      L"select", L"option", L"optgroup",
              L"colgroup", L"col",   L"section", L"header", L"footer", L"article", L"input"})
            if (cfg->findTagName(name) == nullptr)
                cfg->addEntry(CfgStore::tagNames, name, -1, 0, 1, 0, 0);
        for (const wchar_t *name : {L"form", L"h1", L"h2", L"section", L"header", L"footer", L"article", L"ul", L"ol",
                                    L"table", L"select", L"dl"})
            cfg->setValue(CfgStore::tagNames, CfgStore::byPosition, cfg->searchForNameFirst(CfgStore::tagNames, name),
                          0, 0);
        cfg->setValue(CfgStore::tagNames, CfgStore::byPosition, cfg->searchForNameFirst(CfgStore::tagNames, L"col"), 0,
                      2);
        cfg->setValue(CfgStore::tagNames, CfgStore::byPosition, cfg->searchForNameFirst(CfgStore::tagNames, L"input"),
                      0, 2);
    }

    static std::string joined(const ResultClass *result)
    {
        std::string all;
        for (const Seen &s : findings(result))
            all += s.text + "\n";
        return all;
    }

    CfgStore *cfg = nullptr;
};

const char *const kHead = "<!DOCTYPE html><html><head><title>t</title></head><body>\n";
const char *const kXhtmlStrict =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"
    "\n<html><head><title>t</title></head><body>\n";

std::string page(const std::string &body)
{
    return std::string(kHead) + body + "\n</body></html>\n";
}

TEST_F(ImpliedAndEndTagsTest, ImpliedTagsFollowTheOmissionRules)
{
    struct Case {
        const char *body;
        const char *outline;  // the outline of body's content
    } cases[] = {
        // A table without tbody: tbody implied before the row, the cells and rows closed by the
        // next cell and by the table's end tag.
        {"<table><tr><td>a<td>b</table>",
         "| | <table>\n| | | <tbody> (i)\n| | | | <tr>\n| | | | | <td> </td> (i)\n| | | | | <td> </td> (i)\n"
         "| | | | </tr> (i)\n| | | </tbody> (i)\n| | </table>\n"},
        // A div closes an open paragraph, a span does not.
        {"<p>a<div>b</div><p>c<span>d</span></p>",
         "| | <p> </p> (i)\n| | <div> </div>\n| | <p>\n| | | <span> </span>\n| | </p>\n"},
        // The second li closes the first; the list's end tag the last.
        {"<ul><li>a<li>b</ul>", "| | <ul>\n| | | <li> </li> (i)\n| | | <li> </li> (i)\n| | </ul>\n"},
        // A cell start tag closes a paragraph in the cell, then the cell.
        {"<table><tr><td><p>a<td>b</td></tr></table>",
         "| | <table>\n| | | <tbody> (i)\n| | | | <tr>\n| | | | | <td>\n| | | | | | <p> </p> (i)\n"
         "| | | | | </td> (i)\n| | | | | <td> </td>\n| | | | </tr>\n| | | </tbody> (i)\n| | </table>\n"},
        {"<dl><dt>a<dd>b<dt>c</dl>",
         "| | <dl>\n| | | <dt> </dt> (i)\n| | | <dd> </dd> (i)\n| | | <dt> </dt> (i)\n| | </dl>\n"},
        {"<select><option>a<optgroup><option>b</select>",
         "| | <select>\n| | | <option> </option> (i)\n| | | <optgroup>\n| | | | <option> </option> (i)\n"
         "| | | </optgroup> (i)\n| | </select>\n"},
        {"<table><col></table>",
         "| | <table>\n| | | <colgroup> (i)\n| | | | <col />\n| | | </colgroup> (i)\n| | </table>\n"},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(page(c.body), kHtml5DocType);
        const std::string all = outline(result);
        const size_t from = all.find("| <body>\n");
        const size_t to = all.find("| </body>");
        ASSERT_NE(from, std::string::npos) << all;
        EXPECT_EQ(all.substr(from + 9, to - from - 9), c.outline) << c.body;
        EXPECT_EQ(joined(result), "") << c.body;
    }
}

TEST_F(ImpliedAndEndTagsTest, OmissionRulesReadNamesWhateverTheirCase)
{
    // The rule of a start tag is found by its name in any case; a name that only looks like a
    // listed one (longer, shorter, beyond ASCII) implies nothing.
    struct Case {
        const char *body;
        const char *outline;
    } cases[] = {
        {"<P>a<DIV>b</DIV>", "| | <P> </P> (i)\n| | <DIV> </DIV>\n"},
        {"<ul><Li>a<lI>b</ul>", "| | <ul>\n| | | <Li> </Li> (i)\n| | | <lI> </lI> (i)\n| | </ul>\n"},
        {"<p>a<divx>b</divx></p>", "| | <p>\n| | | <divx> </divx>\n| | </p>\n"},
        {"<p>a<d\xC3\xAFv>b</d\xC3\xAFv></p>", "| | <p>\n| | | <d\xC3\xAFv> </d\xC3\xAFv>\n| | </p>\n"},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(page(c.body), kHtml5DocType);
        const std::string all = outline(result);
        const size_t from = all.find("| <body>\n");
        const size_t to = all.find("| </body>");
        ASSERT_NE(from, std::string::npos) << all;
        EXPECT_EQ(all.substr(from + 9, to - from - 9), c.outline) << c.body;
    }
}

TEST_F(ImpliedAndEndTagsTest, BodyIsImpliedOnlyWithADocType)
{
    // An li before any body in an HTML5 document implies the body and closes nothing.
    ResultClass *result = html("<!DOCTYPE html><li>x</li>\n", kHtml5DocType);
    EXPECT_EQ(outline(result), "<html> (i)\n| <head> (i) </head> (i)\n| <body> (i)\n| | <li> </li>\n"
                               "| </body> (i)\n</html> (i)\n");
    // Without a DOCTYPE no body is implied for content.
    result = html("<span>x</span>\n");
    EXPECT_EQ(outline(result), "<span> </span>\n");
    // A body end tag without body implies its start tag first.
    result = html("<!DOCTYPE html><html><head><title>t</title></head></body></html>\n", kHtml5DocType);
    EXPECT_NE(outline(result).find("| <body> (i) </body>\n"), std::string::npos) << outline(result);
    EXPECT_EQ(joined(result), "");
}

TEST_F(ImpliedAndEndTagsTest, NothingIsImpliedAfterTheHtmlEndTag)
{
    ResultClass *result =
        html("<!DOCTYPE html><html><head><title>t</title></head><body></body></html><span>x</span>\n", kHtml5DocType);
    EXPECT_EQ(outline(result).find("(i)"), std::string::npos) << outline(result);
}

TEST_F(ImpliedAndEndTagsTest, ImpliedTagEventsSeeTheImpliedName)
{
    cfg->setGlobalProgram(5, L"function onStartTagImpliedFromStartTag() { $seen = $ostifst_tagname; } "
                             L"function onEndTagImpliedFromStartTag() { $ended = 1; } "
                             L"function onEndTagImpliedFromEndTag() { $endedByEnd = 1; }");
    ResultClass *result = html(page("<table><tr><td>a<td>b</table>"), kHtml5DocType);
    SymbolValueEntry *seen = ruleVariables(*result->engine).find(L"seen");
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(narrow(seen->value.getText()), "tbody");
    SymbolValueEntry *ended = ruleVariables(*result->engine).find(L"ended");
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->value.getInt(), 1);                                     // the first cell
    EXPECT_NE(ruleVariables(*result->engine).find(L"endedByEnd"), nullptr);  // the table's end tag closes the rest
}

// An end tag raises its element's event whether its start tag was written or implied, whether
// the end tag is spelled as the definition or in other letters, and for a name never defined.
TEST_F(ImpliedAndEndTagsTest, EndTagEventsRunHoweverTheElementWasWritten)
{
    cfg->setGlobalProgram(5, L"function onStartValidation() { $log = ''; } "
                             L"function onEndTag_td() { $log = $log + 'd'; } "
                             L"function onEndTag_tr() { $log = $log + 'r'; } "
                             L"function onEndTag_tbody() { $log = $log + 'b'; } "
                             L"function onEndTag_table() { $log = $log + 't'; } "
                             L"function onEndTag_ul() { $log = $log + 'u'; } "
                             L"function onEndTag_nosuch() { $log = $log + 'n'; }");
    ResultClass *result = html(page("<table><tr><td>a</td><TD>b</Td></tr></table>"
                                    "<UL><li>x</li></Ul><ul></UL><nosuch></nosuch>"),
                               kHtml5DocType);
    SymbolValueEntry *log = ruleVariables(*result->engine).find(L"log");
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(narrow(log->value.getText()), "ddrbtuun");
}

TEST_F(ImpliedAndEndTagsTest, EndTagSyntax)
{
    struct Case {
        const char *body;
        int32_t code;
        const char *text;
    } cases[] = {
        {"<div>x</ div>", 73, "The '/' in the end tag </div> is followed by one or more spaces."},
        {"<div>x</div class=a>", 72,
         "The end tag </div> contains invalid text. End tags must start with \"</\", then be immediately followed by a "
         "tag name, then optional space characters, then closed by \">\"."},
        {"<div>x</div/>", 313, "Cannot use the format </div/> for an end tag. Try </div>."},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(page(c.body), kHtml5DocType);
        std::vector<Seen> found = withCode(result, c.code);
        ASSERT_EQ(found.size(), 1u) << c.body << "\n" << joined(result);
        EXPECT_EQ(found[0].text, c.text);
        // The element is closed all the same.
        EXPECT_EQ(withText(result, "Stray").size(), 0u) << joined(result);
    }
}

TEST_F(ImpliedAndEndTagsTest, StrayEndTags)
{
    struct Case {
        const char *body;
        const char *text;
        int32_t id;
    } cases[] = {
        {"<p>x</p></p>",
         "Stray </p> end tag. All <p> start tags already have end tags (or there is a nesting error). Note that the "
         "last <p> start tag was started at line 2, column 2 and was ended by the tag at line 2, column 7. The next "
         "expected end tag is </body>, which was started in line 1, column 52.",
         2011041403},
        {"<h1>x</h2></h1>", "Stray </h2> end tag with no matching <h2> start tag. Should this be </h1> instead?", -1},
        {"<br></br>",
         "Found a </br> end tag but <br> is a void element and must only have a start tag. End tags must not be "
         "specified for void elements. Visit https://html.spec.whatwg.org/multipage/syntax.html#void-elements for "
         "more information.",
         -1},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(page(c.body), kHtml5DocType);
        std::vector<Seen> found = withText(result, "</");
        ASSERT_EQ(found.size(), 1u) << c.body << "\n" << joined(result);
        EXPECT_EQ(found[0].text, c.text);
        EXPECT_EQ(found[0].id, c.id);
    }
}

TEST_F(ImpliedAndEndTagsTest, StrayEndTagsNameTheLastElementOfTheirName)
{
    // The last element of a name is kept as elements come, whatever the case they are written in
    // and however many other names come between.
    std::string manyNames;
    for (const char *name : {"b", "div", "span", "section", "header", "footer", "article", "h1", "h2", "form", "dl"})
        for (const char *spelling : {name, "B"})
            manyNames += std::string("<") + spelling + ">n</" + spelling + ">";
    struct Case {
        std::string body;
        const char *last;
    } cases[] = {
        {"<p>a</p>\n<p>b</p></p>", "last <p> start tag was started at line 3, column 2"},
        {"<p>a</p>\n<P>b</P>\n<p>c</p></p>", "last <p> start tag was started at line 4, column 2"},
        {"<p>a</p>\n<p>b</p>\n<P>c</P></p>", "last <P> start tag was started at line 4, column 2"},
        {"<p>a</p>\n" + manyNames + "\n<p>b</p>" + manyNames + "</p>",
         "last <p> start tag was started at line 4, column 2"},
        {"<p>a</p>\n<p>b</p>\n" + manyNames + "</p>", "last <p> start tag was started at line 3, column 2"},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(page(c.body), kHtml5DocType);
        std::vector<Seen> found = withId(result, 2011041403);
        ASSERT_EQ(found.size(), 1u) << c.body << "\n" << joined(result);
        EXPECT_NE(found[0].text.find(c.last), std::string::npos) << c.body << "\n" << found[0].text;
    }
}

TEST_F(ImpliedAndEndTagsTest, StrayEndTagsPlaceAnImpliedEndAtItsCause)
{
    // An implied end stands at the name of the tag that caused it, as a written end tag does, or
    // at the first character of the text that did.
    struct Case {
        std::string document;
        const char *ended;
    } cases[] = {
        {page("<ul><li>a</ul></li>"), "implicitly ended by the tag at line 2, column 12."},
        {page("<dl><dt>a<dd>b</dl></dd>"), "implicitly ended by the tag at line 2, column 17."},
        {"<!DOCTYPE html><html><head><title>t</title>\n  xyz\n</head><body></body></html>\n",
         "implicitly ended by the text at line 2, column 3."},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(c.document, kHtml5DocType);
        std::vector<Seen> found = withText(result, "Stray");
        ASSERT_EQ(found.size(), 1u) << c.document << "\n" << joined(result);
        EXPECT_NE(found[0].text.find(c.ended), std::string::npos) << c.document << "\n" << found[0].text;
    }
}

TEST_F(ImpliedAndEndTagsTest, ContainmentErrorsNameTheElementThatClosedTheParagraph)
{
    ResultClass *result = html(page("<p><div>x</div></p>"), kHtml5DocType);
    std::vector<Seen> contained = withId(result, 2014081100);
    ASSERT_EQ(contained.size(), 1u) << joined(result);
    EXPECT_EQ(contained[0].text, "The <div> element cannot be contained in a <p> element. The </p> end tag was found "
                                 "on line 2, column 17 (this error may also be caused by a stray or misplaced end "
                                 "tag).");
    EXPECT_EQ(withId(result, 2022120300).size(), 1u);
}

TEST_F(ImpliedAndEndTagsTest, StrayEndTagsAmongTextsAreEachReportedOnce)
{
    // The paragraph closed by the div is found across the text after the div; later stray end
    // tags of a paragraph that was ended are plain stray end tags, however many texts between.
    ResultClass *result = html(page("<p>a<div>x</div>\ntext\n</p>\n</p>\n</p>"), kHtml5DocType);
    EXPECT_EQ(withId(result, 2014081100).size(), 1u) << joined(result);
    EXPECT_EQ(withId(result, 2022120300).size(), 1u) << joined(result);
    EXPECT_EQ(withId(result, 2011041403).size(), 2u) << joined(result);

    result = html(page("<p>a</p>\n</p>\nx\n</p>"), kHtml5DocType);
    EXPECT_EQ(withId(result, 2014081100).size(), 0u) << joined(result);
    EXPECT_EQ(withId(result, 2011041403).size(), 2u) << joined(result);
}

TEST_F(ImpliedAndEndTagsTest, NestingErrorsReportEveryElementLeftOpenOnce)
{
    ResultClass *result = html(page("<div><span><b>x</div>"), kHtml5DocType);
    std::vector<Seen> found = withText(result, "nesting error");
    ASSERT_EQ(found.size(), 2u) << joined(result);
    // Both stand at the end tag, in the order of their texts.
    EXPECT_EQ(found[1].text, "The end tag for <span> (started in line 2, column 7) must appear before this </div> end "
                             "tag or this end tag should be deleted or moved. This is a nesting error.");
    EXPECT_EQ(found[0].text, "The end tag for <b> (started in line 2, column 13) must appear before this </div> end "
                             "tag or this end tag should be deleted or moved. This is a nesting error.");
    // A form left open has its own id.
    result = html(page("<div><form>x</div>"), kHtml5DocType);
    EXPECT_EQ(withId(result, 2004012100).size(), 1u) << joined(result);
}

TEST_F(ImpliedAndEndTagsTest, CaseOfNamesInXhtml)
{
    ResultClass *result = html(std::string(kXhtmlStrict) + "<DIV>x</DIV><div>y</DIV></body></html>\n");
    std::vector<Seen> found = withText(result, "does not match");
    ASSERT_GE(found.size(), 1u) << joined(result);
    EXPECT_EQ(found[0].text.rfind("The element name <DIV> does not match (with case-sensitivity) <div>. Should this "
                                  "name be changed to <div>?",
                                  0),
              0u);
    EXPECT_EQ(found[0].code, 2012081400);
    std::vector<Seen> endCase = withCode(result, 461);
    ASSERT_EQ(endCase.size(), 1u) << joined(result);
    EXPECT_EQ(endCase[0].text.rfind("The </DIV> end tag does not match the case of the start tag. The start tag was "
                                    "<div>.",
                                    0),
              0u);
}

TEST_F(ImpliedAndEndTagsTest, UpperCaseNamesWhenLowerCaseIsAsked)
{
    option(ValidatorFlag::lowerCaseNames, true);
    ResultClass *result = html(page("<DIV>x</DIV>"), kHtml5DocType);
    EXPECT_EQ(withCode(result, 315).size(), 2u) << joined(result);
    option(ValidatorFlag::lowerCaseNames, false);
    result = html(page("<DIV>x</DIV>"), kHtml5DocType);
    EXPECT_EQ(withCode(result, 315).size(), 0u) << joined(result);
}

TEST_F(ImpliedAndEndTagsTest, NamespacePrefixesMustBeDeclaredByAnOpenAncestor)
{
    option(ValidatorFlag2::prefixedNamesUnchecked, true);  // prefixed element names are not looked up
    ResultClass *result =
        html(page("<div xmlns:v=\"urn:v\"><v:shape>x</v:shape></div><v:line>y</v:line>"), kHtml5DocType);
    std::vector<Seen> found = withId(result, 2013091802);
    ASSERT_EQ(found.size(), 1u) << joined(result);
    EXPECT_EQ(found[0].text, "The <v:line> tag specifies an undeclared namespace prefix \"v\". Expected an "
                             "\"xmlns:v\" attribute set to a valid namespace name in this element or in an ancestor "
                             "element (but such attributes are technically allowed only in XML/XHTML documents and "
                             "not in HTML documents).");
}

TEST_F(ImpliedAndEndTagsTest, DeepDocumentsStayLinear)
{
    // These would take minutes with a walk over the outline per end tag.
    std::string nested, spans, strays;
    for (int i = 0; i < 50000; i++)
        nested += "<div>";
    for (int i = 0; i < 50000; i++)
        nested += "</div>";
    ResultClass *result = html(page(nested), kHtml5DocType);
    EXPECT_EQ(joined(result), "");
    spans = "<div>";
    for (int i = 0; i < 50000; i++)
        spans += "<span>";
    spans += "</div>";
    maximumErrors(100000);
    result = html(page(spans), kHtml5DocType);
    EXPECT_EQ(withText(result, "nesting error").size(), 50000u);
    for (int i = 0; i < 100000; i++)
        strays += "</p>";
    result = html(page("<span>x</span>" + strays), kHtml5DocType);
    EXPECT_GT(withText(result, "Stray </p>").size(), 0u);
}

}  // namespace
