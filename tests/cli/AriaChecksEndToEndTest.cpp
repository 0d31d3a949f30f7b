// Roles, aria-* attributes and accessible names through qmcheck and the default configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

using Lines = std::vector<std::string>;

class AriaChecksEndToEnd : public ::testing::Test {
protected:
    // The "id|text" lines of the messages of the body, in a current-HTML document.
    Lines check(const std::string &body, std::vector<std::string> options = {"-a"})
    {
        return checkDocument("<!DOCTYPE html>\n<html lang=\"en\"><head><title>Roles</title></head><body>\n" + body +
                                 "\n</body></html>\n",
                             std::move(options));
    }

    Lines checkDocument(const std::string &document, std::vector<std::string> options)
    {
        writeWholeFile(scratch.path / "page.html", document);
        std::vector<std::string> args = {"-l", "--format", "%msgid%|%msgtext%"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("page.html");
        return messageLines(qmcheckRun(scratch.path, args).run().out);
    }

    // The ids among the lines that this checks give (the others are left alone).
    static std::vector<std::string> ariaIds(const Lines &lines)
    {
        static const char *const kOurs[] = {"2019050700", "2019050701", "2021051103", "2015082600", "2021043000",
                                            "2021051104", "2021051105", "2015100126", "2015100160", "2024050900",
                                            "2021051801", "2021051802", "2021091400", "2021051200", "2021051805",
                                            "2021051800", "2021051804", "2021051803", "2021052100", "2015100127",
                                            "2015100131", "2015100150", "2015100156", "2015100158", "-1"};
        std::vector<std::string> ids;
        for (const std::string &line : lines) {
            const std::string id = line.substr(0, line.find('|'));
            for (const char *ours : kOurs)
                if (id == ours &&
                    (id != "-1" || line.find("aria") != std::string::npos || line.find(" role") != std::string::npos))
                    ids.push_back(id);
        }
        return ids;
    }

    static bool has(const Lines &lines, const std::string &piece) { return anyLineHas(lines, piece); }

    ScratchFolder scratch{"qm_aria_e2e"};
};

using Ids = std::vector<std::string>;

TEST_F(AriaChecksEndToEnd, RolesAnElementMayCarryAndRedundantRoles)
{
    struct Case {
        const char *body;
        Ids withAccessibility;
        Ids without;
    };
    const Case cases[] = {
        {"<input role=\"combobox\" aria-label=\"a\">", {}, {}},
        {"<input type=\"text\" list=\"l\" role=\"combobox\" aria-label=\"b\">", {"2015082600"}, {}},
        // A search, e-mail, telephone or URL field without a list may be a combobox too, and
        // keeps its own textbox kind; another kind of text field it may not be.
        {"<input type=\"search\" role=\"combobox\" aria-expanded=\"false\" aria-label=\"s\">"
         "<input type=\"email\" role=\"combobox\" aria-expanded=\"false\" aria-label=\"e\">"
         "<input type=\"tel\" role=\"combobox\" aria-expanded=\"false\" aria-label=\"t\">"
         "<input type=\"url\" role=\"combobox\" aria-expanded=\"false\" aria-label=\"u\">",
         {},
         {}},
        {"<input type=\"search\" role=\"searchbox\" aria-label=\"s\">", {"2015082600"}, {}},
        // The dropped datetime type has the text state: a text field's roles, and textbox its own.
        {"<input type=\"datetime\" role=\"combobox\" aria-expanded=\"false\" aria-label=\"d\">", {}, {}},
        {"<input type=\"datetime\" role=\"textbox\" aria-label=\"d\">", {"2015082600"}, {}},
        {"<input type=\"datetime\" aria-checked=\"true\" aria-label=\"d\">", {"2015100156"}, {}},
        {"<input type=\"search\" role=\"textbox\" aria-label=\"s\">", {"2019050701"}, {"2019050701"}},
        {"<input type=\"email\" role=\"searchbox\" aria-label=\"e\">", {"2019050701"}, {"2019050701"}},
        {"<input type=\"url\" role=\"spinbutton\" aria-label=\"u\">", {"2019050701"}, {"2019050701"}},
        {"<select multiple role=\"listbox\" aria-label=\"a\"><option>x</option></select>", {"2015082600"}, {}},
        {"<select size=\"1\" role=\"listbox\" aria-label=\"a\"><option>x</option></select>",
         {"2019050701"},
         {"2019050701"}},
        {"<img src=\"a.png\" alt=\"\" role=\"presentation\">", {"2015082600"}, {}},
        // none is presentation's other name; any other role on a decorative image is an error.
        {"<img src=\"a.png\" alt=\"\" role=\"none\">", {"2015082600"}, {}},
        {"<img src=\"a.png\" alt=\"\" role=\"img\">", {"2021051103"}, {"2021051103"}},
        {"<img src=\"a.png\" alt=\"\" role=\"button\">", {"2021051103"}, {"2021051103"}},
        {"<ul role=\"list\"><li>x</li></ul>", {"2021043000"}, {}},
        {"<form role=\"search\" aria-label=\"s\"></form>", {}, {}},
        {"<div role=\"banana\">x</div><address role=\"button\">x</address>", {}, {}},
        {"<button role=\"switch checkbox\">x</button>", {}, {}},
        {"<button role=\"heading\">x</button>", {"2019050701"}, {"2019050701"}},
        // ARIA in HTML lets a button be these widgets too, and an image with text a radio or meter.
        {"<button role=\"treeitem\" aria-selected=\"false\">x</button><button role=\"separator\" "
         "aria-valuenow=\"5\">y</button><button role=\"gridcell\">z</button>",
         {},
         {}},
        {"<img src=\"a.png\" alt=\"Choice\" role=\"radio\" aria-checked=\"false\">", {}, {}},
        {"<img src=\"a.png\" alt=\"Level\" role=\"meter\" aria-valuenow=\"5\">", {}, {}},
        {"<input type=\"button\" value=\"x\" role=\"checkbox\" aria-checked=\"false\"><input type=\"button\" "
         "value=\"y\" role=\"combobox\" aria-expanded=\"false\"><input type=\"button\" value=\"z\" "
         "role=\"treeitem\" aria-selected=\"false\">",
         {},
         {}},
        {"<input type=\"button\" value=\"x\" role=\"listbox\">", {"-1", "2019050701"}, {"2019050701"}},
        {"<input type=\"submit\" value=\"x\" role=\"checkbox\" aria-checked=\"false\">",
         {"2019050701"},
         {"2019050701"}},
        {"<button role=\"listbox\">x</button>", {"-1", "2019050701"}, {"2019050701"}},
        {"<img src=\"a.png\" alt=\"Tree\" role=\"tree\">", {"2019050701"}, {"2019050701"}},
        {"<track role=\"img\" src=\"a.vtt\">", {"-1", "2019050700"}, {"2019050700"}},
        // image is img's other name and is judged as img.
        {"<img src=\"a.png\" alt=\"Pic\" role=\"image\">", {"2015082600"}, {}},
        // A meter may repeat its own role, which is only redundant; no other role is its.
        {"<meter value=\"1\" role=\"meter\" aria-label=\"m\">1</meter>", {"2015082600"}, {}},
        {"<meter value=\"1\" role=\"progressbar\" aria-label=\"m\">1</meter>", {"2019050701"}, {"2019050701"}},
        {"<meter value=\"1\" role=\"none\">1</meter>", {"2019050701"}, {"2019050701"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ariaIds(check(c.body)), c.withAccessibility) << c.body;
        EXPECT_EQ(ariaIds(check(c.body, {})), c.without) << c.body;
    }
}

// body's implicit role is generic, the one role it takes: generic repeats it, document is not its.
TEST_F(AriaChecksEndToEnd, TheBodyRoleThatIsRedundant)
{
    struct Case {
        const char *role;
        Ids withAccessibility;
        Ids without;
    };
    const Case cases[] = {
        {"document", {"2019050701"}, {"2019050701"}},
        {"generic", {"2015082600"}, {}},
        {"button", {"2019050701"}, {"2019050701"}},
    };
    for (const Case &c : cases) {
        const std::string page = std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><title>Roles</title></head>"
                                             "<body role=\"") +
                                 c.role + "\"><p>x</p></body></html>\n";
        EXPECT_EQ(ariaIds(checkDocument(page, {"-a"})), c.withAccessibility) << c.role;
        EXPECT_EQ(ariaIds(checkDocument(page, {})), c.without) << c.role;
    }
}

TEST_F(AriaChecksEndToEnd, RoleMessagesNameTheAllowedRoles)
{
    const Lines lines = check("<select size=\"1\" role=\"listbox\"><option>x</option></select>"
                              "<input type=\"checkbox\" role=\"radio\"><area role=\"link\">",
                              {});
    EXPECT_TRUE(has(lines, "2019050701|The \"listbox\" role is not a valid role for the <select> element. The valid "
                           "roles for \"select\" are: \"combobox\" and \"menu\". Visit "
                           "https://www.w3.org/TR/html-aria/#docconformance for more information."))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "2019050701|The \"radio\" role is not a valid role for the <input> element with "
                           "type=\"checkbox\". The valid roles for \"input\" with type=\"checkbox\" are: \"button\", "
                           "\"checkbox\", \"menuitemcheckbox\", \"option\", and \"switch\"."))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "2019050700|The \"link\" role is not a valid role for the <area> element with no \"href\" "
                           "attribute. The <area> element with no \"href\" attribute does not have any allowed ARIA "
                           "role attribute values so the \"role\" attribute should be removed."))
        << ::testing::PrintToString(lines);
}

TEST_F(AriaChecksEndToEnd, ElementsThatTakeNoAriaAreNeitherOfferedARoleNorAriaAttributes)
{
    const Lines lines = checkDocument("<!DOCTYPE html>\n<html lang=\"en\"><head><title>Roles</title>"
                                      "<meta charset=\"utf-8\" wibble=\"1\"><link rel=\"icon\" href=\"a.png\" "
                                      "role=\"link\"><script src=\"a.js\" wobble=\"1\"></script></head><body>\n"
                                      "<div foo=\"1\">x</div>\n</body></html>\n",
                                      {});
    EXPECT_TRUE(has(lines, "2019050700|The \"link\" role is not a valid role for the <link> element. The <link> "
                           "element does not have any allowed ARIA role attribute values so the \"role\" attribute "
                           "should be removed."))
        << ::testing::PrintToString(lines);
    int lists = 0;
    for (const std::string &line : lines) {
        if (line.find("Bad attribute \"wibble\" on element <meta>") != std::string::npos ||
            line.find("Bad attribute \"wobble\" on element <script>") != std::string::npos) {
            ++lists;
            EXPECT_EQ(line.find("\"role\""), std::string::npos) << line;
            EXPECT_EQ(line.find("aria-"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(lists, 2) << ::testing::PrintToString(lines);
    // An element that takes them is offered both still.
    EXPECT_TRUE(has(lines, "Bad attribute \"foo\" on element <div>. Some possible attributes for this element are: "
                           "\"exportparts\", \"xml:lang\", \"role\", and \"aria-*\" attributes."))
        << ::testing::PrintToString(lines);
}

TEST_F(AriaChecksEndToEnd, OnlyFiveRedundantRoleWarningsAreShown)
{
    std::string body;
    for (int i = 0; i < 7; i++)
        body += "<button role=\"button\">x</button>";
    const Ids ids = ariaIds(check(body));
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "2015082600"), 5);
}

TEST_F(AriaChecksEndToEnd, AriaAttributesTheElementOrItsRoleDoesNotTake)
{
    struct Case {
        const char *body;
        Ids ids;
    };
    const Case cases[] = {
        {"<img src=\"a.png\" alt=\"\" aria-hidden=\"true\">", {}},
        {"<img src=\"a.png\" alt=\"\" aria-label=\"x\">", {"2021051104"}},
        {"<input type=\"hidden\" name=\"n\" aria-label=\"x\">", {"2021051105"}},
        {"<div role=\"presentation\" aria-label=\"x\">y</div>", {"2021051802"}},
        {"<div role=\"button\" aria-checked=\"true\">y</div>", {"2015100126"}},
        {"<div role=\"treeitem\" aria-expanded=\"true\">y</div>", {}},
        {"<div role=\"treeitem\" aria-multiselectable=\"true\">y</div>", {"2015100160"}},
        // The states WAI-ARIA 1.2 gives these roles; a state of another role stays an error.
        {"<div role=\"checkbox\" aria-checked=\"false\" aria-required=\"true\" aria-expanded=\"false\">y</div>"
         "<div role=\"switch\" aria-checked=\"true\" aria-required=\"true\">z</div>",
         {}},
        {"<div role=\"radiogroup\" aria-label=\"r\" aria-readonly=\"true\">y</div><div role=\"listbox\" "
         "aria-label=\"l\" aria-readonly=\"true\">z</div>"
         "<div role=\"combobox\" aria-label=\"c\" aria-expanded=\"false\" aria-readonly=\"true\">w</div>",
         {}},
        {"<div role=\"slider\" aria-label=\"s\" aria-valuenow=\"1\" aria-readonly=\"true\">y</div>", {}},
        {"<div role=\"rowheader\" aria-sort=\"ascending\">y</div>", {}},
        {"<div role=\"spinbutton\" aria-label=\"n\" aria-valuenow=\"1\" aria-activedescendant=\"v\"><span "
         "id=\"v\">1</span></div><div role=\"menuitemcheckbox\" aria-checked=\"true\" aria-expanded=\"false\">y</div>"
         "<div role=\"menuitemradio\" aria-checked=\"true\" aria-expanded=\"false\">z</div>",
         {}},
        {"<div role=\"textbox\" aria-label=\"t\" aria-expanded=\"false\">y</div>", {"2015100156"}},
        {"<div role=\"separator\" aria-readonly=\"true\">y</div>", {"2015100150"}},
        {"<div role=\"tree\" aria-label=\"t\" aria-readonly=\"true\">y</div>", {"2015100158"}},
        {"<div role=\"gridcell\" aria-sort=\"ascending\">y</div>", {"2015100131"}},
        {"<div role=\"checkbox\" aria-checked=\"false\" aria-pressed=\"true\">y</div>", {"2015100127"}},
        {"<div aria-hidden=\"True\">y</div>", {"-1"}},
        {"<div aria-hidden=\"true\">y</div>", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ariaIds(check(c.body)), c.ids) << c.body;
        EXPECT_EQ(ariaIds(check(c.body, {})), Ids{}) << c.body;
    }
    const Lines lines = check("<div role=\"treeitem\" aria-multiselectable=\"true\">y</div>");
    EXPECT_TRUE(has(lines, "2015100160|The \"aria-multiselectable\" attribute is not supported by this element's "
                           "\"treeitem\" WAI-ARIA role."))
        << ::testing::PrintToString(lines);
}

// ARIA in HTML: authors should not name a <div> or <span> whose role is the implicit generic one.
TEST_F(AriaChecksEndToEnd, ANameOnAGenericDivOrSpanIsAWarning)
{
    const struct {
        const char *body;
        size_t warnings;
    } cases[] = {
        {"<div aria-label=\"Cart\">3 items</div>", 1},
        {"<p id=\"t\">Total</p><SPAN ARIA-LABELLEDBY=\"t\">9</SPAN>", 1},
        {"<div role=\"region\" aria-label=\"Cart\">3 items</div>", 0},
        {"<span role=\"img\" aria-label=\"Star\">*</span>", 0},
        {"<div aria-describedby=\"t\">x</div><p id=\"t\">t</p>", 0},
        {"<section aria-label=\"Cart\">3 items</section>", 0},
        // A role attribute that names no role leaves the element generic; an explicit
        // role=generic gets the naming error instead.
        {"<div role=\"\" aria-label=\"Cart\">3 items</div>", 1},
        {"<span role=\"bogus\" aria-label=\"Star\">*</span>", 1},
        {"<div role=\"bogus region\" aria-label=\"Cart\">3 items</div>", 0},
        {"<div role=\"generic\" aria-label=\"Cart\">3 items</div>", 0},
    };
    for (const auto &c : cases) {
        for (const std::vector<std::string> &options : {std::vector<std::string>{"-a"}, std::vector<std::string>{}}) {
            const Lines lines = check(c.body, options);
            const size_t found = static_cast<size_t>(std::count_if(
                lines.begin(), lines.end(), [](const std::string &line) { return line.rfind("2026122091|", 0) == 0; }));
            // As the other checks of aria-* attributes, under -a alone.
            EXPECT_EQ(found, options.empty() ? 0 : c.warnings) << c.body << " " << options.size() << "\n"
                                                               << ::testing::PrintToString(lines);
        }
    }
    const Lines lines = check("<span aria-label=\"x\">y</span>");
    EXPECT_TRUE(has(lines, "2026122091|The \"aria-label\" attribute should not be used on a <span> element without a "
                           "role: its implicit \"generic\" role takes no name"))
        << ::testing::PrintToString(lines);
    const Lines older = checkDocument("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                      "\"http://www.w3.org/TR/html4/strict.dtd\">\n<html lang=\"en\"><head><title>t"
                                      "</title></head><body>\n<div aria-label=\"x\">y</div>\n</body></html>\n",
                                      {"-a"});
    EXPECT_FALSE(has(older, "2026122091|")) << ::testing::PrintToString(older);
}

TEST_F(AriaChecksEndToEnd, DetailsAndErrorMessagesMayReferToSeveralElements)
{
    struct Case {
        const char *body;
        const char *message;  // a piece of the one message expected, or null for none
    };
    const Case cases[] = {
        {"<div aria-details=\"d1 d2\">x</div><p id=\"d1\">a</p><p id=\"d2\">b</p>", nullptr},
        {"<input aria-label=\"Age\" aria-invalid=\"true\" aria-errormessage=\"e1 e2\">"
         "<p id=\"e1\">a</p><p id=\"e2\">b</p>",
         nullptr},
        {"<div aria-details=\"d1 nope\">x</div><p id=\"d1\">a</p>", "ID of \"nope\""},
        {"<div aria-details=\"\">x</div>", "empty or missing value"},
        // The active descendant is still one element.
        {"<div role=\"listbox\" aria-label=\"l\" tabindex=\"0\" aria-activedescendant=\"o1 o2\">"
         "<div role=\"option\" id=\"o1\" aria-selected=\"true\">a</div>"
         "<div role=\"option\" id=\"o2\" aria-selected=\"false\">b</div></div>",
         "a single ID reference"},
    };
    for (const Case &c : cases) {
        Lines aria;
        for (const std::string &line : check(c.body, {}))
            if (line.find("aria-") != std::string::npos)
                aria.push_back(line);
        if (c.message == nullptr) {
            EXPECT_EQ(aria, Lines{}) << c.body;
        } else {
            EXPECT_EQ(aria.size(), 1u) << c.body << "\n" << ::testing::PrintToString(aria);
            EXPECT_TRUE(has(aria, c.message)) << c.body << "\n" << ::testing::PrintToString(aria);
        }
    }
}

TEST_F(AriaChecksEndToEnd, AccessibleNamesByRole)
{
    struct Case {
        const char *body;
        Ids ids;
    };
    const Case cases[] = {
        {"<div role=\"dialog\">x</div>", {"-1"}},
        {"<div role=\"dialog\" aria-hidden=\"true\">x</div>", {"2024050900"}},
        {"<div role=\"dialog\" aria-label=\"d\">x</div>", {}},
        // A title names any element when nothing else does; a blank one names nothing.
        {"<div role=\"dialog\" title=\"Settings\">x</div>", {}},
        {"<iframe src=\"a.html\" title=\"Map\" role=\"img\"></iframe>", {}},
        {"<section role=\"region\" title=\"News\"><p>x</p></section>", {"2015082600"}},
        {"<div role=\"dialog\" title=\" \">x</div>", {"-1"}},
        {"<div role=\"dialog\" data-title=\"Settings\">x</div>", {"-1"}},
        {"<input role=\"combobox\"><table role=\"grid\"><tr><td>x</td></tr></table><img src=\"a.png\" alt=\"a\">"
         "<meter value=\"1\">1</meter>",
         {}},
        {"<span role=\"none\" aria-label=\"x\">y</span>", {"2021051801"}},
        {"<nav><a href=\"/\">home</a></nav>", {"2021091400"}},
        {"<figure><img src=\"a.png\" alt=\"a\"></figure>", {}},
        {"<div role=\"figure\">x</div>", {"2021051200"}},
        {"<div role=\"alertdialog\" aria-label=\"a\">x</div>", {"2021052100"}},
        // A fieldset is named by its legend; a div radio group has nothing of the kind.
        {"<fieldset role=\"radiogroup\"><legend>Pick</legend><input type=\"radio\" name=\"r\"></fieldset>", {}},
        {"<div role=\"radiogroup\"><input type=\"radio\" name=\"r\"></div>", {"-1"}},
        // An image is named by its text alternative, whatever its role; without one it is not.
        {"<img src=\"a.png\" alt=\"Level\" role=\"meter\" aria-valuenow=\"5\">", {}},
        {"<img src=\"a.png\" role=\"meter\" aria-valuenow=\"5\">", {"-1"}},
        // image is img's other name and needs a name as img does.
        {"<div role=\"image\">x</div>", {"-1"}},
        {"<div role=\"img\">x</div>", {"-1"}},
        // An <svg> image is named by its <title> child too, which only its end tag can see.
        {"<svg role=\"img\"><title>Star rating, 4 of 5</title><path d=\"M0 0h1\"/></svg>", {}},
        {"<svg role=\"img\" aria-label=\"Star\"><path d=\"M0 0h1\"/></svg>", {}},
        {"<svg role=\"img\"><title> </title><path d=\"M0 0h1\"/></svg>", {"-1"}},
        {"<svg role=\"img\"><g><title>Inner</title></g></svg>", {"-1"}},
        {"<svg role=\"img\" aria-hidden=\"true\"><path d=\"M0 0h1\"/></svg>", {"2024050900"}},
        // Closed by "/>", it has no title child and no end tag: its start tag judges it.
        {"<svg role=\"img\" width=\"10\" height=\"10\"/>", {"-1"}},
        {"<svg role=\"img\" aria-label=\"Star\"/>", {}},
        // A form is a form landmark only once named, and a form in <search> is not the search
        // landmark itself: naming advice goes to a role the author gave.
        {"<form action=\"/x\"><p>x</p></form>", {}},
        {"<search><form action=\"/s\"><p>x</p></form></search>", {}},
        {"<form action=\"/s\" role=\"search\"><p>x</p></form>", {"-1"}},
        // A <dd> is defined by its <dt>, which is a term already; an author's definition role is not.
        {"<dl><dt>Term</dt><dd>Its definition.</dd></dl>", {}},
        {"<div role=\"definition\">x</div>", {"2021051804"}},
        // A digital-publishing role is the element's own: a section's region role, which needs a
        // name, is not asked of it; an author's region role still is.
        {"<section role=\"doc-endnotes\"><ol><li>x</li></ol></section>", {}},
        {"<section role=\"doc-appendix\"><p>x</p></section><nav role=\"doc-toc\"><a href=\"/\">x</a></nav>", {}},
        {"<section role=\"doc-bibliography\"><ol><li>x</li></ol></section>", {}},
        // A section is a region only once named: unnamed, the author's region role repeats nothing.
        {"<section role=\"region\"><p>x</p></section>", {"-1"}},
        {"<section role=\"region\" title=\" \"><p>x</p></section>", {"-1"}},
        {"<section role=\"region\" aria-label=\"News\"><p>x</p></section>", {"2015082600"}},
        {"<section role=\"region\" aria-labelledby=\"h\"><h2 id=\"h\">News</h2></section>", {"2015082600"}},
        {"<section role=\"generic\"><p>x</p></section>", {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ariaIds(check(c.body)), c.ids) << c.body;
        EXPECT_EQ(ariaIds(check(c.body, {})), Ids{}) << c.body;
    }
    std::string navs;
    for (int i = 0; i < 5; i++)
        navs += "<nav><a href=\"/\">home</a></nav>";
    navs += "<div role=\"navigation\">x</div>";
    const Ids ids = ariaIds(check(navs));
    EXPECT_EQ(ids, Ids({"2021091400", "2021091400", "2021091400", "2021091400"}));
}

// An <aside> is the complementary landmark where it is scoped to the body or <main>; inside
// other sectioning content it is generic until named, so neither naming advice nor a redundant
// role=complementary concerns it there.
TEST_F(AriaChecksEndToEnd, AnAsideInsideSectioningContentIsNoLandmarkUntilNamed)
{
    const std::string advice = "<aside> element's \"complementary\" role, naming";
    struct Case {
        std::string body;
        int advised;
        bool redundant;
    };
    const Case cases[] = {
        {"<aside><p>x</p></aside>", 1, false},
        {"<main><aside><p>x</p></aside></main>", 1, false},
        {"<section><aside><p>x</p></aside></section>", 0, false},
        {"<article><div><aside><p>x</p></aside></div></article>", 0, false},
        {"<nav><aside><p>x</p></aside></nav>", 0, false},
        {"<main><section><aside><p>x</p></aside></section></main>", 0, false},
        {"<aside><p>x</p><aside><p>y</p></aside></aside>", 1, false},
        {"<section><p>x</p></section><aside><p>y</p></aside>", 1, false},
        {"<section><aside aria-label=\"Related\"><p>x</p></aside></section>", 0, false},
        {"<section><aside aria-label=\"Related\" role=\"complementary\"><p>x</p></aside></section>", 0, true},
        {"<section><aside role=\"complementary\"><p>x</p></aside></section>", 1, false},
        // A title or aria-labelledby names it as aria-label does (the advice still asks for
        // aria-label beside a title); a blank one names nothing.
        {"<section><aside title=\"Related\" role=\"complementary\"><p>x</p></aside></section>", 1, true},
        {"<section><aside aria-labelledby=\"r\" role=\"complementary\"><h2 id=\"r\">R</h2></aside></section>", 0, true},
        {"<section><aside title=\" \" role=\"complementary\"><p>x</p></aside></section>", 1, false},
        {"<aside role=\"complementary\"><p>x</p></aside>", 1, true},
    };
    for (const Case &c : cases) {
        const Lines lines = check(c.body);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string &line) { return line.find(advice) != std::string::npos; }),
                  c.advised)
            << c.body;
        EXPECT_EQ(has(lines, "2015082600|"), c.redundant) << c.body;
    }
}

// A header or footer inside an open element of a landmark role (its first "role" attribute,
// in any case, the value trimmed) is not the page's banner or content information, so the role
// it is given is not its own implicit one.
TEST_F(AriaChecksEndToEnd, ALandmarkRoleOfAnOpenAncestorEndsTheBannerAndContentInfo)
{
    const std::string banner = "<header role=\"banner\">x</header>";
    struct Case {
        std::string body;
        bool redundant;
    };
    const Case cases[] = {
        {banner, true},
        {"<div ROLE=\" Main \">" + banner + "</div>", false},
        {"<div class=\"a\" xmlns:v=\"urn:v\" Role=\"navigation\">" + banner + "</div>", false},
        {"<div role=\"note\">" + banner + "</div>", true},
        {"<div roles=\"main\">" + banner + "</div>", true},
        {"<div role=\"main\"><p>x</p></div>" + banner, true},
        {"<div id=\"m\" role=\"main\" role=\"note\"><footer role=\"contentinfo\">x</footer></div>", false},
        {"<div id=\"m\" role=\"note\" role=\"main\"><footer role=\"contentinfo\">x</footer></div>", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(has(check(c.body), "2015082600|"), c.redundant) << c.body;
}

TEST_F(AriaChecksEndToEnd, RobotsDirectivesAreReportedAsOneWarning)
{
    const Lines lines = check("<p>x</p>", {});
    EXPECT_FALSE(has(lines, "2026121546|"));
    const std::string head = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Robots</title>";
    const Lines robots = checkDocument(
        head + "<meta name=\"robots\" content=\"index, noindex\"></head><body><p>x</p></body></html>\n", {});
    EXPECT_TRUE(has(robots, "2026121546|This robots meta element's directives have problems: \"index\" and \"noindex\" "
                            "were both used (these are conflicting directives)."))
        << ::testing::PrintToString(robots);
    const Lines fine =
        checkDocument(head + "<meta name=\"robots\" content=\"noindex, nofollow\"><meta name=\"googlebot\" "
                             "content=\"googlebot: noindex\"></head><body><p>x</p></body></html>\n",
                      {});
    EXPECT_TRUE(has(fine, "2026121546|This robots meta element's directives have problems: \"googlebot: noindex\" is "
                          "not a recognized directive for googlebot."))
        << ::testing::PrintToString(fine);
    EXPECT_EQ(
        std::count_if(fine.begin(), fine.end(), [](const std::string &l) { return l.rfind("2026121546|", 0) == 0; }),
        1);
}

TEST_F(AriaChecksEndToEnd, TheHeadingOrderMessageIsGivenOnceInOlderVersionsAndEachJumpIsAnErrorInHtml5)
{
    auto count = [](const Lines &lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string &l) { return l.rfind("2003013000|", 0) == 0; });
    };
    EXPECT_EQ(count(check("<h1>a</h1><h2>b</h2><h3>c</h3>", {"-f"})), 0);
    EXPECT_EQ(count(check("<h2>a</h2><h3>b</h3>", {"-f"})), 0);
    EXPECT_EQ(count(check("<h1>a</h1><h3>b</h3><h1>c</h1><h4>d</h4>", {"-f"})), 2);
    EXPECT_TRUE(has(check("<h1>a</h1><h3>b</h3>", {"-f"}), "2003013000|The level of this <h3> heading"));
    const auto older = [this](const std::string &body) {
        return checkDocument(
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n"
            "<html lang=\"en\"><head><title>Roles</title></head><body>\n" +
                body + "\n</body></html>\n",
            {"-f"});
    };
    EXPECT_EQ(count(older("<h1>a</h1><h3>b</h3><h1>c</h1><h4>d</h4>")), 1);
    EXPECT_TRUE(has(older("<h1>a</h1><h3>b</h3>"), "2003013000|A heading level was skipped"));
}

TEST_F(AriaChecksEndToEnd, AmpPagesAndSnippets)
{
    const std::string amp = "<!doctype html>\n<html amp lang=\"en\"><head><title>A</title></head><body>";
    Lines lines =
        checkDocument(amp + "<img src=\"a.png\" alt=\"a\"><object data=\"a.swf\"></object></body></html>\n", {});
    EXPECT_TRUE(has(lines, "2016072702|The <img> tag is prohibited in AMP HTML documents. Use \"amp-img\" instead."))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "|The <object> tag is prohibited in AMP HTML documents."))
        << ::testing::PrintToString(lines);
    // Without the marker an img is fine.
    lines = check("<img src=\"a.png\" alt=\"a\">", {});
    EXPECT_FALSE(has(lines, "prohibited in AMP")) << ::testing::PrintToString(lines);
    // A snippet: the first amp- element makes the page an AMP page.
    lines = checkDocument("<amp-carousel width=\"1\"></amp-carousel><img src=\"a.png\" alt=\"a\">\n", {"-f"});
    EXPECT_TRUE(has(lines, "2016071904|[Info] The <amp-carousel> tag was used so assuming this document is a snippet "
                           "from an AMP HTML document."))
        << ::testing::PrintToString(lines);
    EXPECT_TRUE(has(lines, "2016072702|")) << ::testing::PrintToString(lines);
    // Component scripts: amp-state needs the amp-bind script; three errors per component at most.
    const std::string scripted = "<!doctype html>\n<html amp lang=\"en\"><head><title>A</title>";
    lines = checkDocument(scripted + "</head><body><amp-state id=\"a\"></amp-state><amp-state id=\"b\"></amp-state>"
                                     "<amp-state id=\"c\"></amp-state><amp-state id=\"d\"></amp-state></body></html>\n",
                          {});
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string &l) { return l.rfind("2019111505|", 0) == 0; }),
        3)
        << ::testing::PrintToString(lines);
    lines = checkDocument(
        scripted + "<script async custom-element=\"amp-bind\" src=\"https://cdn.ampproject.org/v0/"
                   "amp-bind-0.1.js\"></script></head><body><amp-state id=\"a\"></amp-state></body></html>\n",
        {});
    EXPECT_FALSE(has(lines, "2019111505|")) << ::testing::PrintToString(lines);
    // amp-keyframes styles come last in body.
    lines = checkDocument(amp + "<style amp-keyframes>@keyframes a {}</style><p>x</p></body></html>\n", {});
    EXPECT_TRUE(has(lines, "2019112001|")) << ::testing::PrintToString(lines);
    lines = checkDocument(amp + "<p>x</p><style amp-keyframes>@keyframes a {}</style>text</body></html>\n", {});
    EXPECT_FALSE(has(lines, "2019112001|")) << ::testing::PrintToString(lines);
}

}  // namespace
