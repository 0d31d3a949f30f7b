// Element placement over small fixture configurations: definitions chosen by the open elements
// around a start tag, the misplaced, inactive, unknown and custom element reports, the settings
// of the definitions that apply, and the start-tag programs and events.
#include <gtest/gtest.h>

#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "engine/ValEngine.h"
#include "engine/tags/PlacementPlanCache.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

constexpr uint32_t kHtml5DocType = 0x100 | 0x40000;

class ElementPlacementTest : public HtmlRunFixture {
protected:
    void SetUp() override
    {
        HtmlRunFixture::SetUp();
        cfg = config()->getCfgStore();
        if (cfg->findTagName(L"(everywhere)") == nullptr)
            cfg->addEntry(CfgStore::tagNames, L"(everywhere)", -1, 1, -1, -1, 0);
        if (cfg->findTagName(L"(first tag)") == nullptr)
            cfg->addEntry(CfgStore::tagNames, L"(first tag)", -1, 2, -1, -1, 0);
        for (const wchar_t *name : {L"table", L"tr", L"td", L"ul", L"form", L"input", L"button", L"circle", L"x-old"})
            cfg->addEntry(CfgStore::tagNames, name, -1, 0, name == std::wstring(L"input") ? 2 : 0, 0, 0);
        option(OutputFlag::moreInfo, true);  // the lists and explanations
        place(L"html", {L"(first tag)"}, {L"html"});
        place(L"head", {L"html"}, {});
        place(L"body", {L"html"}, {});
        place(L"title", {L"head"}, {L"body"});
        place(L"p", {L"body", L"td", L"div"}, {L"p", L"head"});
        place(L"div", {L"body", L"td", L"div"}, {L"head", L"p", L"span"});
        place(L"span", {L"body", L"p", L"div", L"td"}, {L"head"});
        place(L"a", {L"body", L"p", L"div", L"td"}, {L"a", L"head"});
        place(L"table", {L"body", L"div", L"td"}, {L"head", L"p"});
        place(L"tr", {L"table"}, {L"tr"});
        place(L"td", {L"tr"}, {L"td"});
        place(L"li", {L"ul"}, {L"body"});
        place(L"circle", {L"svg"}, {});
        place(L"br", {L"(everywhere)"}, {});
    }

    // Gives the element's first definition its allowed and excluded elements by name.
    void place(const wchar_t *element, std::initializer_list<const wchar_t *> allowed,
               std::initializer_list<const wchar_t *> excluded)
    {
        TagStore *entry = cfg->findTagName(element);
        ASSERT_NE(entry, nullptr) << narrowText(element);
        entry->setList(0, ids(allowed));
        entry->setList(1, ids(excluded));
    }

    IntStore ids(std::initializer_list<const wchar_t *> names)
    {
        IntStore list;
        for (const wchar_t *name : names) {
            const TagStore *entry = cfg->findTagName(name);
            EXPECT_NE(entry, nullptr) << narrowText(name);
            if (entry != nullptr)
                list.add(entry->getId());
        }
        return list;
    }

    // A second definition of the name, in the enabled category.
    TagStore *addDefinition(const wchar_t *name, int32_t endTag, int32_t category = 0)
    {
        const int32_t id = cfg->addEntry(CfgStore::tagNames, name, -1, 0, endTag, 0, category);
        return cfg->getEntry(CfgStore::tagNames, CfgStore::byId, id);
    }

    // The texts of the errors (type 16) and plain messages.
    static std::vector<std::string> texts(const ResultClass *result)
    {
        std::vector<std::string> out;
        for (const Seen &s : findings(result))
            out.push_back(s.text);
        return out;
    }

    static std::string joined(const ResultClass *result)
    {
        std::string out;
        for (const std::string &text : texts(result))
            out += text + "\n";
        return out;
    }

    CfgStore *cfg = nullptr;
};

const char *const kPage = "<!DOCTYPE html><html><head><title>t</title></head><body>\n";

TEST_F(ElementPlacementTest, InnermostAllowedAgainstInnermostExcluded)
{
    struct Case {
        const char *body;
        const char *expected;  // the one finding, or "" for none
    } cases[] = {
        {"<p>x</p>", ""},
        // The cell of the inner table is kept: its tr is deeper than the outer cell.
        {"<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>", ""},
        // A span closes no excluded element: the div inside it is rejected by the span.
        {"<div><span><div>x</div></span></div>",
         "The <div> element (with parent <span>) cannot be used here. It is contained in a <span> element (which was "
         "started in line 2) where it must not be used."},
        {"<td>x</td>",
         "The <td> element (with parent <body>) cannot be used here. It is not in an element that can contain it. "
         "This element may be contained in <tr>."},
        {"<a>x<a>y</a></a>",
         "Should this be </a> instead? The <a> element (with parent <a>) cannot be used here. It is nested in "
         "another <a> element (which was started in line 2) and cannot be nested. Has the previous <a> element been "
         "ended with an end tag? This element may be contained in <td>, <div>, <p>, and <body>. This element may not "
         "be contained in <head> and <a>."},
        // An SVG-only element outside svg gets the out-of-place sentence alone.
        {"<circle></circle>",
         "The <circle> element (with parent <body>) cannot be used here. This appears to be an out-of-place SVG "
         "element that is not contained in an <svg> element."},
        {"<svg><circle></circle></svg>", ""},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(std::string(kPage) + c.body + "\n</body></html>\n", kHtml5DocType);
        const std::string expected = c.expected;
        EXPECT_EQ(joined(result), expected.empty() ? "" : expected + "\n") << c.body;
    }
}

// The innermost open element decides a definition that lists it; one the lists do not name
// leaves the decision to the elements around it. Each case changes what is innermost just
// before the tag judged: an element no list names, an implied or a misnested end tag, foreign
// content, a template, many levels of the same name.
TEST_F(ElementPlacementTest, TheInnermostListedElementDecidesAfterEveryChange)
{
    struct Case {
        const char *body;
        const char *expected;  // the findings, one a line
    } cases[] = {
        // An allowed element inside an excluded one keeps the tag.
        {"<a>x<p>y<a>z</a></p></a>", ""},
        // An element neither list names leaves it to those around it: the paragraph keeps the
        // link, the outer link rejects it.
        {"<p><b><a>x</a></b></p>", ""},
        {"<a><b><a>x</a></b></a>",
         "The <a> element (with parent <b>) cannot be used here. It is nested in another <a> element (which was "
         "started in line 2) and cannot be nested. Has the previous <a> element been ended with an end tag? This "
         "element may be contained in <td>, <div>, <p>, and <body>. This element may not be contained in <head> and "
         "<a>."},
        // The paragraph closed by the div's implied end tag no longer excludes it.
        {"<p>x<div>y</div>", ""},
        // A misnested end tag closes the span with the div: the next div is in body.
        {"<div><span>x</div><div>y</div>",
         "The <span> element must have an end tag (</span>) but the end tag was not found, is misplaced, misspelled, "
         "or was not seen due to other errors.\nThe end tag for <span> (started in line 2, column 7) must appear "
         "before this </div> end tag or this end tag should be deleted or moved. This is a nesting error."},
        {"<svg><p>x</p></svg><p>y</p>", ""},
        {"<template><td>x</td></template><td>y</td>",
         "The <td> element (with parent <body>) cannot be used here. It is not in an element that can contain it. "
         "This element may be contained in <tr>."},
        // The innermost of three divs, then a span that excludes the div inside it.
        {"<div><div><div><span><div>x</div></span></div></div></div><div>y</div>",
         "The <div> element (with parent <span>) cannot be used here. It is contained in a <span> element (which was "
         "started in line 2) where it must not be used."},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(std::string(kPage) + c.body + "\n</body></html>\n", kHtml5DocType);
        const std::string expected = c.expected;
        EXPECT_EQ(joined(result), expected.empty() ? "" : expected + "\n") << c.body;
    }
}

// A run merges the lists of a set of definitions once: misplaced elements met again, between
// others, are reported as when each stands alone.
TEST_F(ElementPlacementTest, MisplacedElementsMetAgainGetTheirOwnLists)
{
    const char *const pieces[] = {"<td>x</td>", "<a>x<a>y</a></a>", "<li>z</li>",
                                  "<div><span><div>w</div></span></div>"};
    std::string alone, together;
    for (int round = 0; round < 2; round++)
        for (const char *piece : pieces) {
            if (round == 0)
                alone += joined(html(std::string(kPage) + piece + "\n</body></html>\n", kHtml5DocType));
            together += piece;
        }
    EXPECT_EQ(joined(html(std::string(kPage) + together + "\n</body></html>\n", kHtml5DocType)), alone + alone);
}

TEST_F(ElementPlacementTest, SecondHtmlIsTheRootElementAgain)
{
    ResultClass *result = html("<!DOCTYPE html><html><body><html></html></body></html>\n", kHtml5DocType);
    std::vector<Seen> found = withId(result, 2017041200);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "The <html> element (with parent <body>) cannot be used here. The <html> element is the "
                             "root element of an HTML document and has already been used (either explicitly or "
                             "implicitly). It can only be used once, and only as the root element.");
}

TEST_F(ElementPlacementTest, FirstTagPseudoEntryAndOptionsThatPlaceEverything)
{
    // Only as the first element; later it is rejected.
    // (An element that implies no html before it.)
    ResultClass *result = html("<!DOCTYPE html><x-old></x-old><html></html>\n", kHtml5DocType);
    ASSERT_EQ(withText(result, "should be the first element").size(), 1u);
    option(ValidatorFlag::secondDocumentElement, true);  // "(first tag)" matches anywhere
    result = html("<!DOCTYPE html><x-old></x-old><html></html>\n", kHtml5DocType);
    EXPECT_TRUE(withText(result, "should be the first element").empty());
    option(ValidatorFlag::secondDocumentElement, false);
    option(ValidatorFlag::placementEverywhere, true);  // nothing is ever misplaced
    result = html(std::string(kPage) + "<td><li><a><a>x</a></a></li></td></body></html>\n", kHtml5DocType);
    EXPECT_EQ(joined(result), "");
}

TEST_F(ElementPlacementTest, OneOfTwoDefinitionsPlacedCorrectlyIsEnough)
{
    TagStore *second = addDefinition(L"td", 0);
    second->setList(0, ids({L"body"}));
    ResultClass *result = html(std::string(kPage) + "<td>x</td></body></html>\n", kHtml5DocType);
    EXPECT_EQ(joined(result), "");
}

TEST_F(ElementPlacementTest, FragmentsAreAssumedInTheirDocument)
{
    ResultClass *result = html("<p>x</p>\n");
    ASSERT_EQ(texts(result).size(), 1u);
    EXPECT_EQ(findings(result)[0].id, 216);
    EXPECT_EQ(findings(result)[0].type, MessageClass::typeMessage);
    EXPECT_EQ(
        texts(result)[0],
        "[Info] Not a complete document. Assuming this HTML belongs in a <html><body> ... </body></html> section.");
    // A head element at the root implies html and head as HTML parsing does: nothing is assumed.
    result = html("<title>x</title>\n");
    EXPECT_TRUE(texts(result).empty());
    EXPECT_EQ(outline(result), "<html> (i)\n| <head> (i)\n| | <title> </title>\n| </head> (i)\n</html> (i)\n");
}

TEST_F(ElementPlacementTest, BodyContentClosesAnOpenHead)
{
    ResultClass *result = html("<!DOCTYPE html><html><head><title>t</title><div>x</div></html>\n", kHtml5DocType);
    EXPECT_EQ(joined(result), "");
    EXPECT_NE(outline(result).find("<body>"), std::string::npos) << outline(result);
}

TEST_F(ElementPlacementTest, CantUseHereEventRewritesTheMessageAndClosesTheElement)
{
    cfg->setGlobalProgram(5, L"function onStartTagCantUseHere() { $ostcuh_msgappend = 'Moved?'; $ostcuh_flags = 1; "
                             L"$ostcuh_msgid = 42; }");
    ResultClass *result = html(std::string(kPage) + "<td>x</td></body></html>\n", kHtml5DocType);
    // The cell closed at once, its end tag closes nothing.
    ASSERT_EQ(texts(result).size(), 2u);
    EXPECT_EQ(texts(result)[0], "The <td> element (with parent <body>) cannot be used here. Moved?");
    EXPECT_EQ(texts(result)[1], "Found a </td> end tag but <td> must be empty and must not have an end tag.");
    EXPECT_EQ(findings(result)[0].id, 42);
    // End-tag state 2: the cell was closed at once, the text follows it in body.
    EXPECT_NE(outline(result).find("<td />"), std::string::npos) << outline(result);
}

TEST_F(ElementPlacementTest, InactiveElementsAreNotValidHere)
{
    cfg->addEntry(CfgStore::categories, L"Old", 7, 0, -1, -1, 0);
    cfg->addEntry(CfgStore::tagNames, L"blink", -1, 0, 0, 0, 7);
    ResultClass *result = html(std::string(kPage) + "<blink>x</blink></body></html>\n", kHtml5DocType);
    ASSERT_EQ(texts(result).size(), 1u);
    // Category 8 (current HTML) is not the one enabled here: the last explanation applies.
    EXPECT_EQ(texts(result)[0], "The <blink> element is not valid here. This could be because foreign content (like "
                                "<math> or <svg>) was not ended properly.");
    cfg->setGlobalProgram(5, L"function onInactiveElementMessage() { $oiem_msgflags = 0; }");
    result = html(std::string(kPage) + "<blink>x</blink></body></html>\n", kHtml5DocType);
    EXPECT_EQ(joined(result), "");
}

TEST_F(ElementPlacementTest, EachRunSeesTheDefinitionsAndCategoriesOfItsTime)
{
    // The entries of a name are kept with the loaded configuration for every run; which are
    // active, and entries added or removed between runs, must show in the next run.
    cfg->addEntry(CfgStore::categories, L"Old", 7, 0, -1, -1, 0);
    cfg->addEntry(CfgStore::tagNames, L"blink", -1, 0, 0, 0, 7);
    const std::string page = std::string(kPage) + "<blink>x</blink><marquee>y</marquee></body></html>\n";
    const std::string inactive = "The <blink> element is not valid here. This could be because foreign content "
                                 "(like <math> or <svg>) was not ended properly.\n";
    const std::string unknown = "The <marquee> element is not valid. Is it misspelled?\n";
    EXPECT_EQ(joined(html(page, kHtml5DocType)), inactive + unknown);
    cfg->enableCategory(7);
    EXPECT_EQ(joined(html(page, kHtml5DocType)), unknown);
    cfg->disableCategory(7);
    const int32_t marquee = cfg->addEntry(CfgStore::tagNames, L"MARQUEE", -1, 0, 0, 0, 0);
    place(L"marquee", {L"body"}, {});
    EXPECT_EQ(joined(html(page, kHtml5DocType)), inactive);
    cfg->deleteTag(CfgStore::tagNames, CfgStore::byId, marquee);
    EXPECT_EQ(joined(html(page, kHtml5DocType)), inactive + unknown);
}

TEST_F(ElementPlacementTest, UnknownElementsGetTheirHints)
{
    struct Case {
        const char *tag;
        const char *expected;
    } cases[] = {
        {"<foo>", "The <foo> element is not valid. Is it misspelled?"},
        {"<obj>", "The <obj> element is not valid. Should this be \"object\"?"},
        {"<OBJ>", "The <OBJ> element is not valid. Should this be \"object\"?"},
        {"<href>", "The <href> element is not valid. Is this an attribute name (or maybe a class selector) being "
                   "misused or misplaced as an element name?"},
        {"<q>", "The <q> element is not valid. "},
        // No tag name starts with a digit: the HTML parser keeps the text, '>' and all.
        {"<123>", "A '<' character followed by a digit is not the start of a tag: HTML reads it as text, and XML "
                  "does not allow it. Use the character reference \"&lt;\" instead of the literal character "
                  "'<'.\nFound an unescaped '>' "
                  "character. If this character is part of a tag, then there is a missing '<' character. To actually "
                  "use a '>' character in the text portion of the document, consider using the entity reference "
                  "\"&gt;\" even though it's not required. This message is displayed up to 5 times."},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(std::string(kPage) + c.tag + "\n</body></html>\n", kHtml5DocType);
        EXPECT_EQ(joined(result), std::string(c.expected) + "\n") << c.tag;
    }
    // The message event may suppress the error.
    cfg->setGlobalProgram(5, L"function onUnknownElementMessage() { $ouem_msgflags = 0; }");
    ResultClass *result = html(std::string(kPage) + "<foo>\n</body></html>\n", kHtml5DocType);
    EXPECT_EQ(joined(result), "");
}

TEST_F(ElementPlacementTest, UnknownElementNodesAreMarkedAndSelfClosingTagsToo)
{
    ResultClass *result = html(std::string(kPage) + "<foo>x</foo><br/>\n</body></html>\n", kHtml5DocType);
    const ZrNodeClass *body = result->structure->findNode(StrStore(L"body"));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->findChildElement(L"foo"), nullptr);
    EXPECT_NE(body->findChildElement(L"foo")->getSecondFlags() & 0x10, 0u);
    EXPECT_NE(body->findChildElement(L"br")->getSecondFlags() & 0x40, 0u);
    EXPECT_EQ(body->findChildElement(L"br")->getSecondFlags() & 0x10, 0u);
}

TEST_F(ElementPlacementTest, CustomElementsAreNotedForTheFirstThreeNames)
{
    option(ValidatorFlag2::customElements, true);
    ResultClass *result =
        html(std::string(kPage) + "<my-widget></my-widget><my-widget></my-widget><x-a></x-a><x-b></x-b><x-c></x-c>\n"
                                  "</body></html>\n",
             kHtml5DocType);
    std::vector<Seen> notes = withId(result, 2018050900);
    ASSERT_EQ(notes.size(), 3u);
    // Every engine runs autonomous custom elements; only older browsers do not.
    EXPECT_EQ(notes[0].text, "The <my-widget> element appears to be an unknown custom element. Custom elements (V1) "
                             "are not supported by older browsers. Visit "
                             "https://caniuse.com/#search=custom%20elements for more information. This message is "
                             "displayed for the first 3 different custom elements.");
    EXPECT_NE(notes[1].text.find("<x-a>"), std::string::npos);
    EXPECT_NE(notes[2].text.find("<x-b>"), std::string::npos);
    EXPECT_EQ(result->structure->findCustomElementEntry(StrStore(L"my-widget"))->uses, 2);
    // The event may turn the note off.
    cfg->setGlobalProgram(5, L"function onUnknownCustomElement() { $ouce_compatmsg = 0; }");
    result = html(std::string(kPage) + "<my-widget></my-widget>\n</body></html>\n", kHtml5DocType);
    EXPECT_TRUE(withId(result, 2018050900).empty());
}

TEST_F(ElementPlacementTest, CustomElementsArePlacedByTheirDefinitionOutsideForeignContent)
{
    option(ValidatorFlag2::customElements, true);
    const int32_t id = cfg->addEntry(CfgStore::tagNames, L"qor-unknown-custom-element", -1, 0, 0, 0, 0);
    cfg->getEntry(CfgStore::tagNames, CfgStore::byId, id)->setList(0, ids({L"body", L"div"}));
    cfg->getEntry(CfgStore::tagNames, CfgStore::byId, id)->setList(1, ids({L"table"}));
    ResultClass *result =
        html(std::string(kPage) + "<table><my-widget></my-widget></table>\n</body></html>\n", kHtml5DocType);
    EXPECT_EQ(withText(result, "The <my-widget> element (with parent <table>) cannot be used here.").size(), 1u);
    // Inside svg it is an unknown element with its note, not placed.
    result = html(std::string(kPage) + "<svg><my-widget></my-widget></svg>\n</body></html>\n", kHtml5DocType);
    EXPECT_TRUE(withText(result, "cannot be used here").empty());
    EXPECT_EQ(withId(result, 2018050900).size(), 1u);
}

TEST_F(ElementPlacementTest, ConflictingEndTagSettingsAreOptionalWithOneNote)
{
    addDefinition(L"p", 0)->setList(0, ids({L"body"}));  // the first says optional
    ResultClass *result = html(std::string(kPage) + "<p>a</p><p>b</p>\n</body></html>\n", kHtml5DocType);
    std::vector<Seen> notes = withCode(result, 100);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "The <p> element is entered more than once in the configuration with different end tag "
                             "requirements. Therefore this element will be treated as having an optional end tag.");
}

TEST_F(ElementPlacementTest, ConfigurationMessagesOncePerDocument)
{
    TagStore *span = cfg->findTagName(L"span");
    span->setStringStore(L"MSG_ERROR:Do not use <%TagName%> here.", 0);
    span->setValue(2, 1);
    ResultClass *result = html(std::string(kPage) + "<span>a</span><SPAN>b</SPAN>\n</body></html>\n", kHtml5DocType);
    std::vector<Seen> found = withText(result, "Do not use");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "Do not use <span> here.");
    EXPECT_EQ(found[0].type, MessageClass::typeError);
}

TEST_F(ElementPlacementTest, TextareaTextIsSkippedInHtml5)
{
    cfg->addEntry(CfgStore::tagNames, L"textarea", -1, 0, 0, 0, 0);
    ResultClass *result =
        html(std::string(kPage) + "<textarea><b>not a tag</textarea>\n</body></html>\n", kHtml5DocType);
    EXPECT_EQ(joined(result), "");
    EXPECT_EQ(outline(result).find("<b>"), std::string::npos) << outline(result);
}

TEST_F(ElementPlacementTest, UnsetIgnoreValueSkipsNoContent)
{
    // Value 1 unset (-1) must not swallow the content of the element.
    cfg->addEntry(CfgStore::tagNames, L"section", -1, 0, 0, -1, 0);
    ResultClass *result = html(std::string(kPage) + "<section><b>x</b></section>\n</body></html>\n", kHtml5DocType);
    EXPECT_NE(outline(result).find("<b>"), std::string::npos) << outline(result);
}

TEST_F(ElementPlacementTest, ElementsThatUsuallyHaveAttributes)
{
    struct Case {
        const wchar_t *name;
        int32_t id;
    } cases[] = {{L"button", 2022103100}, {L"input", 2022110400}};
    for (const Case &c : cases) {
        cfg->findTagName(c.name)->setValue(3, 1);
        const std::string name = narrowText(c.name);
        ResultClass *result = html(std::string(kPage) + "<" + name + ">\n</body></html>\n", kHtml5DocType);
        std::vector<Seen> found = withCode(result, 108);
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_EQ(found[0].id, c.id);
        EXPECT_EQ(found[0].text, "This <" + name +
                                     "> element has no attributes. Attributes are normally used with "
                                     "this element.");
        result = html(std::string(kPage) + "<" + name + " class=x>\n</body></html>\n", kHtml5DocType);
        EXPECT_TRUE(withCode(result, 108).empty()) << name;
    }
}

TEST_F(ElementPlacementTest, StartTagProgramsAndEvents)
{
    TagStore *div = cfg->findTagName(L"div");
    div->setStringStore(L"$y = $nosuch + 1;", 1);
    div->setValue(4, 1);
    cfg->setGlobalProgram(5, L"function onStartTagFirst() { $first = $first + 1; }");
    ResultClass *result = html(std::string(kPage) + "<div>a</div><div>b</div>\n</body></html>\n", kHtml5DocType);
    std::vector<Seen> failed = withCode(result, 305);
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0].text.rfind("The start tag name program for the element \"div\" generated an error while "
                                   "executing: 2012051705: undefined variable '$nosuch'",
                                   0),
              0u)
        << failed[0].text;
    EXPECT_EQ(failed[0].column, 2);
}

// The plans made for one run serve the next ones of the same configuration: runs in a row give
// what each gives alone, and a definition, list or element changed between runs counts in
// the next run, whether it was changed through the store or in place through the entry.
TEST_F(ElementPlacementTest, RunsInARowAndChangesBetweenThem)
{
    const std::string pages[] = {
        std::string(kPage) + "<p>x</p><td>y</td><div><span><div>z</div></span></div></body></html>\n",
        std::string(kPage) + "<table><tr><td><p>x</p></td></tr></table><li>y</li></body></html>\n",
        std::string(kPage) + "<svg><circle></circle></svg><circle></circle><ul><li>x</li></ul></body></html>\n",
    };
    std::vector<std::string> alone;
    for (const std::string &page : pages)
        alone.push_back(joined(html(page, kHtml5DocType)));
    for (int round = 0; round < 2; round++)
        for (size_t i = std::size(pages); i-- > 0;)
            EXPECT_EQ(joined(html(pages[i], kHtml5DocType)), alone[i]) << i;

    const std::string page = std::string(kPage) + "<td>x</td><b-new><p>y</p></b-new></body></html>\n";
    const std::string before = joined(html(page, kHtml5DocType));
    EXPECT_NE(before.find("The <td> element (with parent <body>) cannot be used here."), std::string::npos) << before;
    // In place through the entry: td may now stand in body.
    cfg->findTagName(L"td")->getList(0).add(cfg->findTagName(L"body")->getId());
    const std::string inPlace = joined(html(page, kHtml5DocType));
    EXPECT_EQ(inPlace.find("The <td> element"), std::string::npos) << inPlace;
    // A new element, and p excluded from it through the store's list.
    cfg->addEntry(CfgStore::tagNames, L"b-new", -1, 0, 0, 0, 0);
    place(L"b-new", {L"body"}, {});
    cfg->getList(CfgStore::tagNames, CfgStore::byId, cfg->findTagName(L"p")->getId(), 1)
        .add(cfg->findTagName(L"B-NEW")->getId());
    const std::string added = joined(html(page, kHtml5DocType));
    EXPECT_NE(added.find("The <p> element (with parent <b-new>) cannot be used here. It is contained in a <b-new> "
                         "element"),
              std::string::npos)
        << added;
    // Deleted again: b-new is unknown, and p inside it is placed by body.
    cfg->deleteTag(CfgStore::tagNames, CfgStore::byId, cfg->findTagName(L"b-new")->getId());
    const std::string deleted = joined(html(page, kHtml5DocType));
    EXPECT_EQ(deleted.find("The <p> element"), std::string::npos) << deleted;
}

TEST_F(ElementPlacementTest, DeepNestingAndManyCustomNames)
{
    // Each placement looks its listed names up in the open-element index: 50,000 nested
    // divs and 50,000 distinct custom names finish, and every name is counted once.
    option(ValidatorFlag2::customElements, true);
    std::string page(kPage);
    for (int i = 0; i < 50000; i++)
        page += "<div>";
    for (int i = 0; i < 50000; i++)
        page += "<x-" + std::to_string(i) + "></x-" + std::to_string(i) + ">";
    page += "\n";
    ResultClass *result = html(page, kHtml5DocType);
    EXPECT_TRUE(withText(result, "cannot be used here").empty());
    EXPECT_EQ(withId(result, 2018050900).size(), 3u);
    EXPECT_EQ(result->structure->findCustomElementEntry(StrStore(L"x-49999"))->uses, 1);
}

// Plans are made as their definitions are asked, in any order of ids: a plan keeps its place and
// its lists while the plans of definitions above and below it are made.
TEST_F(ElementPlacementTest, APlanKeepsItsPlaceAndListsAsOthersAreMade)
{
    PlacementPlanCache cache(cfg, cfg->getChangeStamp());
    const TagStore *td = cfg->findTagName(L"td");
    const TagStore *tr = cfg->findTagName(L"tr");
    ASSERT_TRUE(td != nullptr && tr != nullptr);
    const ElementPlacementPlan &plan = cache.plan(*td);
    for (const wchar_t *name : {L"br", L"html", L"circle", L"li", L"(everywhere)", L"p"})
        cache.plan(*cfg->findTagName(name));
    EXPECT_EQ(&cache.plan(*td), &plan);
    ASSERT_EQ(plan.allowed.size(), 1u);
    EXPECT_EQ(plan.allowed[0].id, tr->getId());
    ASSERT_EQ(plan.excluded.size(), 1u);
    EXPECT_EQ(plan.excluded[0].id, td->getId());
    EXPECT_NE(plan.allowed[0].slot, plan.excluded[0].slot);
}

}  // namespace
