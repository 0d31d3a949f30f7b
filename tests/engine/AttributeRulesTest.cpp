// Attribute rules over small fixture configurations: matching attributes to the definitions of
// their element, values checked by data type with their notes, and the reports of missing,
// unknown, inactive, invalid and duplicated attributes, with the events that may take them over.
#include <gtest/gtest.h>

#include <functional>

#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "engine/ValEngine.h"
#include "engine/refs/ReferenceState.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

// These values go to html() beside the page text. The doctype written in a page and the value
// passed with it have to fit each other.
constexpr uint32_t kHtml5DocType = 0x100 | 0x40000;
constexpr uint32_t kXhtml10DocType = 0x80;

// Gives each test a small configuration of its own. SetUp and the helpers write definitions into
// cfg, page() or html() runs a document against them, and the findings are compared by code, id or
// text. Tests may call give() again between runs to replace an element's attributes.
class AttributeRulesTest : public HtmlRunFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the store edited below is taken from
        // config().
        HtmlRunFixture::SetUp();
        cfg = config()->getCfgStore();
        // These names must be in the table before give() is called for them, as give() fails on an
        // element it cannot find. The other elements used below, such as div, img and a, are not
        // added here.
        for (const wchar_t *name : {L"td", L"input", L"ul", L"x-list"})
            cfg->addEntry(CfgStore::tagNames, name, -1, 0, name == std::wstring(L"input") ? 2 : 0, 0, 0);
        // The fixture's elements take any attribute; these get lists of their own.
        ignoreUnknown = cfg->findTagName(L"span")->getList(2).get(0);
        // Lists holding this entry make td and ul accept any attribute name. A test that wants
        // unknown names reported on td has to give it a list without the entry.
        give(L"td", {ignoreUnknown});
        give(L"ul", {ignoreUnknown});
        // The basic div list. Its kinds matter to later tests: two plain strings, an event handler
        // and an ID reference, so unknown, repeated and unquoted attributes can be tried without
        // other findings.
        give(L"div",
             {attribute(L"title", {type(L"(string)", 4)}), attribute(L"onclick", {type(L"(JavaScript code)", 30)}),
              attribute(L"id", {type(L"(ID ref-single)", 32)}), attribute(L"class", {type(L"(string)", 4)})});
        // The 3 makes alt required, so an img without it draws message 79 in any test that uses
        // this list.
        give(L"img", {attribute(L"src", {type(L"(URI/URL)", 22)}), attribute(L"alt", {type(L"(string)", 4)}, 3)});
        give(L"a",
             {attribute(L"href", {type(L"(URI/URL)", 22)}), attribute(L"onclick", {type(L"(JavaScript code)", 30)})});
        give(L"li", {attribute(L"value", {type(L"(int-html5)", 29)})});
    }

    // A data type (made once per name) or literal of the attribute-value table.
    int32_t type(const wchar_t *name, int32_t kind)
    {
        // Just the first position found is examined, and name and kind must both agree. The same
        // name asked for with another kind therefore gets a new entry instead of the wrong id.
        const int64_t at = cfg->searchForNameFirst(CfgStore::attributeValues, name);
        if (at >= 0 && cfg->nameTextAt(CfgStore::attributeValues, at) == std::wstring(name) &&
            cfg->getType(CfgStore::attributeValues, CfgStore::byPosition, at) == kind)
            return cfg->getId(CfgStore::attributeValues, CfgStore::byPosition, at);
        return cfg->addEntry(CfgStore::attributeValues, name, -1, kind, -1, -1, 0);
    }
    int32_t literal(const wchar_t *name, bool exactCase = false)
    {
        // Unlike type(), no earlier entry is looked for, so calling it twice with one name makes
        // two entries with different ids.
        return cfg->addEntry(CfgStore::attributeValues, name, -1, 0, -1, exactCase ? 5 : -1, 0);
    }
    // An attribute definition with its value list; value 0 is 3 for a required attribute.
    int32_t attribute(const wchar_t *name, std::initializer_list<int32_t> values, int32_t value0 = -1,
                      int32_t category = 0)
    {
        // A new definition is made on each call, even for a name already in the table. Which one
        // counts for an element is decided by the ids passed to give().
        const int32_t id = cfg->addEntry(CfgStore::attributes, name, -1, 0, value0, -1, category);
        IntStore list;
        for (int32_t v : values)
            list.add(v);
        // List 0 of an attribute holds the ids of its accepted data types and literals, in the
        // order given.
        cfg->getEntry(CfgStore::attributes, CfgStore::byId, id)->setList(0, std::move(list));
        return id;
    }
    // The element's attributes (its configured list, expanded on first use).
    void give(const wchar_t *element, std::initializer_list<int32_t> attributes)
    {
        TagStore *entry = cfg->findTagName(element);
        // A failed ASSERT in a helper leaves just the helper and not the test. The test would go
        // on with the old attribute list, so look at this failure first when later ones follow.
        ASSERT_NE(entry, nullptr) << narrowText(element);
        IntStore list;
        for (int32_t a : attributes)
            list.add(a);
        // List 2 is the element's attribute list, the same one SetUp reads from span. Setting it
        // replaces what was there, so attributes to be kept have to be passed again.
        entry->setList(2, std::move(list));
        // The expansion has to follow the new list, and it takes a position in the table, so the
        // element's id is turned into one first.
        cfg->expandAttributeList(cfg->positionOfId(CfgStore::tagNames, entry->getId()), true);
    }

    ResultClass *page(const std::string &body, uint32_t docType = kHtml5DocType)
    {
        return html("<!DOCTYPE html><html><head><title>t</title></head><body>\n" + body + "\n</body></html>\n",
                    docType);
    }

    static std::string joined(const ResultClass *result)
    {
        // Puts the findings one to a line for failure messages, so a wrong count also shows what
        // was reported instead.
        std::string out;
        for (const Seen &s : findings(result))
            out += std::to_string(s.code) + ": " + s.text + "\n";
        return out;
    }

    // Borrowed from config() in SetUp and not deleted here. Changes made through it take effect in
    // the next run of the same test.
    CfgStore *cfg = nullptr;
    // Id of the list entry that lets an element take unknown attributes. It is read from span in
    // SetUp, so it has no use before that.
    int32_t ignoreUnknown = -1;
};

TEST_F(AttributeRulesTest, ARepeatedAttributeIsReportedOnceWithItsCount)
{
    // Names are compared without regard to case, so onclick, ONCLICK and onclick make 3. The
    // message uses the first spelling and points at the first occurrence: "<div " fills columns 1
    // to 5, which puts onclick at column 6.
    ResultClass *result = page("<div onclick=\"a\" ONCLICK=\"b\" onclick=\"c\" title=\"x\" title=\"y\">x</div>");
    std::vector<Seen> repeated = withCode(result, 103);
    ASSERT_EQ(repeated.size(), 2u) << joined(result);
    EXPECT_EQ(repeated[0].text, "The \"onclick\" attribute is used 3 times in this <div> tag.");
    EXPECT_EQ(repeated[0].column, 6);
    EXPECT_EQ(repeated[1].text, "The \"title\" attribute is used 2 times in this <div> tag.");
    // Two findings in all also means that no copy is reported as unknown or with a second message
    // of its own.
    EXPECT_EQ(findings(result).size(), 2u) << joined(result);
}

// The index keeps its room from tag to tag: a short name where a longer one stood is its own.
TEST_F(AttributeRulesTest, RepeatsAreFoundWhereALongerNameStoodInTheTagBefore)
{
    // In the second tag "id" stands where "onclick" stood and "titl" is a shortened "title".
    // Characters left over from the first tag would hide the id repeat or make a false one. Only
    // code 103 is checked, since titl is not in the div's list.
    ResultClass *result = page("<div onclick=\"a\" title=\"b\">x</div><div id=\"c\" ID=\"d\" titl=\"e\">x</div>");
    std::vector<Seen> repeated = withCode(result, 103);
    ASSERT_EQ(repeated.size(), 1u) << joined(result);
    EXPECT_EQ(repeated[0].text, "The \"id\" attribute is used 2 times in this <div> tag.");
}

// Past a few names a tag's names are found by hash: a repeat among twenty names still counts.
TEST_F(AttributeRulesTest, ARepeatedAttributeAmongManyNamesIsCounted)
{
    // The tag holds 21 different names: title and data-a0 to data-a19. The two repeats are of the
    // first and the last of them, so both ends of the index are tried.
    std::string tag = "<div title=\"x\"";
    for (int i = 0; i < 20; i++)
        tag += " data-a" + std::to_string(i) + "=\"1\"";
    tag += " TITLE=\"y\" data-a19=\"2\">x</div>";
    ResultClass *result = page(tag);
    std::vector<Seen> repeated = withCode(result, 103);
    ASSERT_EQ(repeated.size(), 2u) << joined(result);
    // Repeats come in the order in which the names first appeared, so title stands before
    // data-a19.
    EXPECT_EQ(repeated[0].text, "The \"title\" attribute is used 2 times in this <div> tag.");
    EXPECT_EQ(repeated[1].text, "The \"data-a19\" attribute is used 2 times in this <div> tag.");
}

TEST_F(AttributeRulesTest, AMissingRequiredAttributeIsReportedOnceAndThenCountsAsPresent)
{
    option(ValidatorFlag::valuesRequired, true);  // values required: the added alt must not draw 318
    // The first img lacks alt and the second has it, so one finding is expected in all. A second
    // one would mean that the attribute added for the first img was checked as if the author had
    // written it.
    ResultClass *result = page("<img src=\"a.png\"><img src=\"b.png\" alt=\"b\">");
    ASSERT_EQ(findings(result).size(), 1u) << joined(result);
    EXPECT_EQ(findings(result)[0].code, 79);
    EXPECT_EQ(findings(result)[0].text, "The <img> element is missing the required attribute \"alt\".");
}

TEST_F(AttributeRulesTest, ARequiredAttributeMissingFromAFullTagStillGivesTheMessage)
{
    // A thousand copies of src leave alt missing from a very long tag. The missing attribute still
    // has to be reported, and the repeat is one message with the full count of 1000.
    std::string tag = "<img";
    for (int i = 0; i < 1000; i++)
        tag += " src=\"a\"";
    ResultClass *result = page(tag + ">");
    EXPECT_EQ(withCode(result, 79).size(), 1u);
    ASSERT_EQ(withCode(result, 103).size(), 1u);
    EXPECT_EQ(withCode(result, 103)[0].text, "The \"src\" attribute is used 1000 times in this <img> tag.");
}

TEST_F(AttributeRulesTest, UnknownAttributesNameWhatWouldBeValid)
{
    // Each body holds one unknown name or stray character. The whole text is compared, so an extra
    // or lost suggestion fails as well as a wrong message.
    struct Case {
        const char *body;
        const char *text;  // "" for no finding
    } cases[] = {
        // Event handlers and global attributes are left out: nothing is left to name.
        {"<div foo=\"x\">x</div>", "Bad attribute \"foo\" on element <div>."},
        // Event handlers stay for a name beginning with "on"; global names never show.
        {"<a onfoo=\"x\">x</a>",
         "Bad attribute \"onfoo\" on element <a>. Some possible attributes for this element are: \"href\" and "
         "\"onclick\"."},
        {"<img src=\"a\" / alt=\"b\">", "The \"/\" character is not valid here in the <img> element."},
        {"<div @x=\"y\">x</div>", "The '@' character is not valid here."},
        {"<span foo=\"x\">x</span>", ""},
    };
    for (const Case &c : cases) {
        ResultClass *result = page(c.body);
        std::vector<Seen> all = findings(result);
        // An empty text means that nothing at all may be reported, as for span, which accepts any
        // name. The loop goes on here because there is no first finding to compare.
        if (*c.text == 0) {
            EXPECT_TRUE(all.empty()) << c.body << "\n" << joined(result);
            continue;
        }
        // One finding also proves a side effect: after the stray "/" in the img tag, alt is still
        // read, as otherwise message 79 would follow.
        ASSERT_EQ(all.size(), 1u) << c.body << "\n" << joined(result);
        EXPECT_EQ(all[0].text, c.text) << c.body;
    }
}

// The list an element offers is made once a run: each later unknown attribute of the same
// element still loses the families of its own name only, and another element gets its own list.
TEST_F(AttributeRulesTest, EveryUnknownAttributeOfAnElementGetsTheListForItsOwnName)
{
    // Replaces the accept-all list from SetUp. One plain name, one event handler and one aria-
    // name are enough to see each family come and go.
    give(L"td", {attribute(L"headers", {type(L"(string)", 4)}), attribute(L"onfocus", {type(L"(JavaScript code)", 30)}),
                 attribute(L"aria-rowspan", {type(L"(string)", 4)})});
    // The a and td tags are mixed on purpose, so each element's list is used again after the other
    // element's. If one message shortened the kept list, a later tag would show it: "foo" drops
    // onclick from the second a, and "onbar" on a later one must name it again.
    ResultClass *result = page("<a onfoo=\"1\">x</a><a foo=\"2\">y</a><td bar=\"3\">z</td><a onbar=\"4\">w</a>"
                               "<td aria-x=\"5\">v</td><A foo=\"6\">u</A><td onx=\"7\">t</td><td data-=\"8\">s</td>");
    // For td the name decides the form. "bar" drops onfocus and folds aria-rowspan into "aria-*",
    // "aria-x" writes aria-rowspan out, and "onx" brings onfocus back while aria stays folded. The
    // tag written as <A> keeps its capital in the text but uses the same list.
    const std::vector<std::string> expected = {
        "Bad attribute \"onfoo\" on element <a>. Some possible attributes for this element are: \"href\" and "
        "\"onclick\".",
        "Bad attribute \"foo\" on element <a>. One possible attribute for this element is \"href\".",
        "Bad attribute \"bar\" on element <td>. Some possible attributes for this element are: \"headers\" and "
        "\"aria-*\" attributes.",
        "Bad attribute \"onbar\" on element <a>. Some possible attributes for this element are: \"href\" and "
        "\"onclick\".",
        "Bad attribute \"aria-x\" on element <td>. Some possible attributes for this element are: \"headers\" and "
        "\"aria-rowspan\".",
        "Bad attribute \"foo\" on element <A>. One possible attribute for this element is \"href\".",
        "Bad attribute \"onx\" on element <td>. Some possible attributes for this element are: \"headers\", "
        "\"onfocus\", and \"aria-*\" attributes.",
    };
    std::vector<Seen> found = withText(result, "Bad attribute");
    // One more than the table, for the "data-" attribute. Its longer message is checked on its own
    // below, by its beginning only.
    ASSERT_EQ(found.size(), expected.size() + 1) << joined(result);
    for (size_t k = 0; k < expected.size(); k++)
        EXPECT_EQ(found[k].text, expected[k]) << k;
    EXPECT_EQ(found.back().text.rfind("Bad attribute \"data-\" on element <td>. If this is an HTML5 custom data", 0),
              0u)
        << found.back().text;
}

TEST_F(AttributeRulesTest, SuggestionsAreLeftOutAboveFiveUnlessVerbose)
{
    // Eight definitions, of which the two aria- names are shown as one item. That leaves seven
    // items, which is above the limit of five.
    std::vector<int32_t> ids;
    for (const wchar_t *name : {L"alpha", L"beta", L"gamma", L"delta", L"epsilon", L"zeta", L"aria-label", L"aria-x"})
        ids.push_back(attribute(name, {type(L"(string)", 4)}));
    give(L"td", {ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], ids[6], ids[7]});
    // The same page is run with the option off and on. Off, the message ends after the element
    // name; on, all seven items are named.
    option(OutputFlag::moreInfo, false);
    ResultClass *result = page("<td foo=\"1\">x</td>");
    ASSERT_EQ(withText(result, "Bad attribute").size(), 1u) << joined(result);
    EXPECT_EQ(withText(result, "Bad attribute")[0].text, "Bad attribute \"foo\" on element <td>.");
    option(OutputFlag::moreInfo, true);
    result = page("<td foo=\"1\">x</td>");
    ASSERT_EQ(withText(result, "Bad attribute").size(), 1u) << joined(result);
    EXPECT_EQ(withText(result, "Bad attribute")[0].text,
              "Bad attribute \"foo\" on element <td>. Some possible attributes for this element are: \"alpha\", "
              "\"beta\", \"gamma\", \"delta\", \"epsilon\", \"zeta\", and \"aria-*\" attributes.");
}

TEST_F(AttributeRulesTest, ValuesAreCheckedByDataType)
{
    // One row per data type and value. Rows with the same type show where its limit lies, such as
    // 7 and 8 for the integers 1 to 7.
    struct Case {
        const wchar_t *typeName;
        int32_t kind;
        const char *value;  // written in double quotes; null for an attribute without value
        bool accepted;      // no invalid-value message
        int32_t note;       // an engine number expected too, or 0
    } cases[] = {
        {L"(pos integer)", 1, "12", true, 0},
        {L"(pos integer)", 1, "0", false, 0},
        {L"(pos integer)", 1, "007", false, 133},
        // A value called bad gets no second note saying so (one value, one error).
        {L"(pos integer)", 1, "10px", false, 0},
        {L"(pos integer)", 1, "123456", true, 2022081900},
        {L"(neg integer)", 2, "-4", true, 0},
        {L"(zero)", 3, "00", true, 2022081901},
        {L"(six digit HEX)", 5, "#FF00FF", true, 0},
        {L"(six digit HEX)", 5, "FF00FF", false, 319},
        {L"(six digit HEX)", 5, "#FFOOFF", false, 320},
        {L"(integer offset)", 6, "+3", true, 0},
        {L"(percent)", 7, "50.5%", true, 132},
        {L"(percent)", 7, "50", false, 0},
        {L"(neg percent)", 70, "-5%", true, 0},
        {L"(no value)", 8, nullptr, true, 0},
        {L"(null string)", 10, "", true, 0},
        {L"(alphanum string)", 11, "a<b", false, 0},
        {L"(16 color names)", 12, "Teal", true, 0},
        {L"(integers 1 to 7)", 14, "7", true, 0},
        {L"(integers 1 to 7)", 14, "8", false, 0},
        {L"(int offset -6 to +6)", 15, "-6", true, 0},
        {L"(int offset -6 to +6)", 15, "+7", false, 0},
        {L"(single character)", 18, "ab", false, 0},
        {L"(relative width)", 20, "3*", true, 0},
        {L"(UI color names)", 21, "canvastext", true, 0},
        {L"(URI/URL)", 22, "a b", true, 0},
        {L"(boolean-html5)", 23, nullptr, true, 0},
        {L"(boolean-html5)", 23, "V", true, 0},
        {L"(boolean-html5)", 23, "true", false, 0},
        {L"(float-html5)", 24, "-1.5e3", true, 0},
        {L"(float-pos-html5)", 25, "0", false, 0},
        {L"(float-non-neg-html5)", 26, "0", true, 0},
        {L"(int-non-neg-html5)", 28, "+5", true, 2011082900},
        {L"(int-non-neg-html5)", 28, "5px", false, 0},
        {L"(int-pos-html5)", 31, "5px", true, 2011082901},
        {L"(int-html5)", 29, "-5", true, 0},
        {L"(ID ref-single)", 32, "a b", false, 0},
        {L"(ID ref-multi)", 33, "a b", true, 0},
        {L"(MathML-color)", 35, "#abc", true, 0},
        {L"(MathML-color)", 35, "abc", false, 319},
        {L"(MathML-length)", 36, "2em", true, 0},
        {L"(MIME type)", 38, "text/html; charset=utf-8", true, 0},
        {L"(MIME type)", 38, "nothing", false, 0},
        {L"(JSON)", 42, "{\"a\": 1}", true, 0},
        {L"(<number-opt-number>)", 51, "1,2", true, 0},
        {L"(<number-opt-number>)", 51, "1 2 3", false, 0},
        {L"(list of <number>s)", 59, "1 2 3", true, 0},
        {L"(SVG-<number>)", 63, "1e5", true, 0},
        {L"(SVG-<percentage>)", 64, "5%", true, 0},
        {L"(SVG-<clock-value>)", 67, "02:30:03", true, 0},
        {L"(SVG-path data)", 68, "M 0 0 L 10 10", true, 0},
        {L"(CSS-<percentage>)", 44, "50%", true, 0},
        {L"(CSS-<percentage>)", 44, " -2.5% ", true, 0},
        {L"(CSS-<percentage>)", 44, "50", false, 0},
        {L"(CSS-<percentage>)", 44, "50 %", false, 0},
        {L"(CSS-<percentage>)", 44, "50%x", false, 0},
        {L"(CSS-<angle>)", 46, "90deg", true, 0},
        {L"(CSS-<angle>)", 46, "0.25TURN", true, 0},
        {L"(CSS-<angle>)", 46, "90", false, 0},
        {L"(CSS-<angle>)", 46, "90px", false, 0},
        {L"(CSS-<url>)", 49, "url(a.png)", true, 0},
        {L"(CSS-<url>)", 49, "url('a b.png')", true, 0},
        {L"(CSS-<url>)", 49, "a.png", false, 0},
        {L"(CSS-<url>)", 49, "url(a.png) x", false, 0},
        {L"(CSS-<url>)", 49, "url(a.png", false, 0},
        {L"(from a newer version)", 71, "x", false, 0},
    };
    for (const Case &c : cases) {
        // Each row makes a new definition named "v", and give() makes it the div's only attribute.
        // Definitions from earlier rows stay in the table but no longer belong to the div.
        const int32_t v = attribute(L"v", {type(c.typeName, c.kind)});
        give(L"div", {v});
        std::string tag = "<div v";
        // A value with a double quote in it, such as the JSON row, is put in single quotes. In
        // double quotes the attribute would end at the first inner quote.
        const char quote = c.value != nullptr && std::string(c.value).find('"') != std::string::npos ? '\'' : '"';
        if (c.value != nullptr)
            tag += std::string("=") + quote + c.value + quote;
        ResultClass *result = page(tag + ">x</div>");
        const std::string what = narrowText(c.typeName) + " " + (c.value != nullptr ? c.value : "(none)");
        // A refused value can be worded in two ways: "Bad value", or the message for an empty or
        // missing value, which contains "attribute for this". Either of them counts as refused.
        const bool bad = !withText(result, "Bad value").empty() || !withText(result, "attribute for this").empty();
        EXPECT_EQ(!bad, c.accepted) << what << "\n" << joined(result);
        // The note is checked apart from acceptance. For instance "123456" is accepted with note
        // 2022081900, while "007" is refused and has note 133 as well.
        if (c.note != 0) {
            EXPECT_EQ(withCode(result, c.note).size(), 1u) << what << "\n" << joined(result);
        } else if (c.accepted) {
            // An accepted value without a note must leave the page without findings. For a refused
            // value without a note, other findings are not checked here.
            EXPECT_TRUE(findings(result).empty()) << what << "\n" << joined(result);
        }
    }
}

TEST_F(AttributeRulesTest, AScriptDataBlockMayHaveATypeOfAnyTopLevelName)
{
    // Both elements share one definition. The different results for "math/tex" on script and on
    // div can therefore come only from the element.
    const int32_t typeAttribute = attribute(L"type", {type(L"(MIME type)", 38)});
    give(L"script", {typeAttribute});
    give(L"div", {typeAttribute});
    struct Case {
        const char *element;
        const char *value;
        const char *expected;  // a part of the one message expected, or null for none
    } cases[] = {
        {"script", "math/tex; mode=display", nullptr},
        {"script", "x-shader/x-vertex", nullptr},
        {"script", "text/x-template", nullptr},
        // Outside a script the unknown top-level name is still reported.
        {"div", "math/tex", "unrecognized top-level type \"math\""},
        // The other problems of a type stay reported on a script too.
        {"script", "javascript/worker", "use \"text/js-worker\" instead"},
        {"script", "text/json", "is unofficial"},
    };
    for (const Case &c : cases) {
        const std::string element = c.element;
        ResultClass *result = page("<" + element + " type=\"" + c.value + "\"></" + element + ">");
        const std::string what = element + " " + c.value + "\n" + joined(result);
        if (c.expected == nullptr) {
            // No finding of any kind is allowed here, so a changed wording of the top-level type
            // message cannot slip through.
            EXPECT_TRUE(findings(result).empty()) << what;
        } else {
            EXPECT_EQ(withText(result, c.expected).size(), 1u) << what;
        }
    }
}

TEST_F(AttributeRulesTest, NegativeConstraintsComeFirstAndNameThemselves)
{
    // In each row the constraints stand before the ordinary type. The value breaks a constraint,
    // and the message must name that constraint instead of listing what the ordinary type accepts.
    struct Case {
        std::initializer_list<int32_t> types;
        const char *value;
        const char *text;
    } cases[] = {
        {{type(L"(NOT zero)", 66), type(L"(pos integer)", 1)},
         "0",
         "The \"v\" attribute for the <div> element cannot have a zero value like \"0\"."},
        {{type(L"(NOT negative)", 45), type(L"(NOT zero)", 66), type(L"(int-html5)", 29)},
         "0",
         "The \"v\" attribute for the <div> element must have a positive (greater than 0) value. It cannot have a "
         "value like \"0\"."},
        {{type(L"(NOT negative)", 45), type(L"(int-html5)", 29)},
         "-3",
         "The \"v\" attribute for the <div> element cannot have a negative value like \"-3\"."},
    };
    for (const Case &c : cases) {
        give(L"div", {attribute(L"v", c.types)});
        ResultClass *result = page(std::string("<div v=\"") + c.value + "\">x</div>");
        // A value of "0" breaks both "(NOT zero)" and "(pos integer)" in the first row, yet one
        // message is expected. In the second row two constraints are merged into a single text
        // about a positive value.
        ASSERT_EQ(findings(result).size(), 1u) << c.value << "\n" << joined(result);
        EXPECT_EQ(findings(result)[0].text, c.text);
    }
}

// The value list of one definition, changed between runs of one configuration in place and
// anew: each run checks the value against the list as it is then, the constraints too.
TEST_F(AttributeRulesTest, AChangedValueListIsCheckedAsItIsNow)
{
    // The id is kept because the steps below change this very definition. The div's own list stays
    // the same throughout.
    const int32_t v = attribute(L"v", {type(L"(pos integer)", 1)});
    give(L"div", {v});
    // The steps build on each other, so their order matters. "findings" is the number expected for
    // one div, and "text" is null where only the count is checked.
    const struct {
        const char *what;
        std::function<void()> change;
        size_t findings;
        const char *text;
    } steps[] = {
        {"as made", [] {}, 1, nullptr},
        {"zero added in place",
         [&] { cfg->getEntry(CfgStore::attributes, CfgStore::byId, v)->getList(0).add(type(L"(zero)", 3)); }, 0,
         nullptr},
        {"a constraint first",
         [&] {
             // The new list accepts zero and forbids it at once. The constraint has to win, so "0"
             // is refused although "(zero)" is among the types.
             IntStore list;
             for (int32_t id : {type(L"(NOT zero)", 66), type(L"(zero)", 3)})
                 list.add(id);
             cfg->getEntry(CfgStore::attributes, CfgStore::byId, v)->setList(0, std::move(list));
         },
         1, "The \"v\" attribute for the <div> element cannot have a zero value like \"0\"."},
        {"the constraint dropped",
         [&] {
             // With the constraint gone the same value is accepted again, so nothing learnt about
             // the constraint in the step before may remain.
             IntStore list;
             list.add(type(L"(zero)", 3));
             cfg->getEntry(CfgStore::attributes, CfgStore::byId, v)->setList(0, std::move(list));
         },
         0, nullptr},
    };
    for (const auto &step : steps) {
        step.change();
        // The second run meets whatever the first one kept for this list, and must come to the
        // same result.
        for (int run = 0; run < 2; run++) {
            ResultClass *result = page("<div v=\"0\">x</div><div v=\"0\">y</div>");
            // The page has two div tags with the same value, so the count is doubled: the four
            // steps expect 2, 0, 2 and 0 findings. The second tag also tries a value that was
            // checked a moment earlier in the same run.
            ASSERT_EQ(findings(result).size(), 2 * step.findings) << step.what << "\n" << joined(result);
            if (step.text != nullptr) {
                EXPECT_EQ(findings(result)[0].text, step.text) << step.what;
            }
        }
    }
}

TEST_F(AttributeRulesTest, InvalidValueMessagesExplainWhatWouldBeValid)
{
    option(OutputFlag::moreInfo, true);  // reference links: the explanations
    const int32_t left = literal(L"left"), right = literal(L"right");
    // The expected texts name "right" before "left" although left has the lower id. This check
    // makes sure the ids really have that order, as the texts below depend on it.
    ASSERT_LT(left, right);
    give(L"div", {attribute(L"align", {left, right}), attribute(L"hidden", {type(L"(boolean-html5)", 23)}),
                  attribute(L"color", {type(L"(six digit HEX)", 5), type(L"(16 color names)", 12)}),
                  attribute(L"v", {type(L"(URI/URL)", 22), type(L"(string)", 4)})});
    // Three forms of a wrong value are told apart: one that does not fit, an empty one (align="")
    // and none at all (align). For the colour, each digit of #F0A is doubled to give the
    // suggestion #FF00AA.
    struct Case {
        const char *body;
        const char *text;
    } cases[] = {
        {"<div align=\"top\">x</div>",
         "Bad value \"top\" for attribute \"align\" on element <div>. The expected value is one of the following: "
         "\"right\" or \"left\"."},
        {"<div hidden=\"true\">x</div>",
         "Bad value \"true\" for attribute \"hidden\" on element <div>. This is a boolean (true or false) attribute. "
         "The presence of a boolean attribute represents true and the absence of the attribute represents false. "
         "Because this does not appear to be an XML based document, setting a value is not necessary. However, if "
         "a value is set, then it must be an empty string (like hidden=\"\") or be a case-insensitive match for the "
         "attribute's name (like hidden=\"hidden\"). Note: Never use the values \"true\", \"false\", \"1\", or "
         "\"0\" for boolean attributes."},
        {"<div color=\"#F0A\">x</div>",
         "Bad value \"#F0A\" for attribute \"color\" on element <div>. The form #RGB is valid in CSS but is not "
         "valid here. Use \"#FF00AA\" (#RRGGBB) instead."},
        {"<div align=\"\">x</div>",
         "The \"align\" attribute for this <div> element has an empty or missing value. The expected value is one "
         "of the following: \"right\" or \"left\"."},
        {"<div align>x</div>",
         "The \"align\" attribute for this <div> element needs a value. The expected value is one of the "
         "following: \"right\" or \"left\"."},
    };
    for (const Case &c : cases) {
        ResultClass *result = page(c.body);
        ASSERT_EQ(findings(result).size(), 1u) << c.body << "\n" << joined(result);
        EXPECT_EQ(findings(result)[0].text, c.text) << c.body;
    }
    // A URL type takes the string types with it out of the expected values.
    give(L"div", {attribute(L"v", {type(L"(string)", 4), type(L"(URI/URL)", 22)})});
    ResultClass *result = page("<div v=\"\">x</div>");
    ASSERT_EQ(findings(result).size(), 1u) << joined(result);
    // An empty value is a warning for this list, in which a URL type stands beside the string
    // type.
    EXPECT_EQ(findings(result)[0].type, MessageClass::typeWarning);
    // A long value is cut.
    give(L"div", {attribute(L"align", {left})});
    result = page("<div align=\"" + std::string(300, 'x') + "\">x</div>");
    ASSERT_EQ(findings(result).size(), 1u) << joined(result);
    // Of the 300 characters the message shows 140 followed by three dots, all inside the quotation
    // marks.
    EXPECT_NE(findings(result)[0].text.find("\"" + std::string(140, 'x') + "...\""), std::string::npos);
}

// An href holding just a blank counts as empty. The message has a limit for each document.
TEST_F(AttributeRulesTest, EmptyHrefWarnsUnlessTheLinkHasAnOnclick)
{
    std::string body;
    // Twelve links against an expected ten messages show the limit. The link with an onclick
    // handler follows them and is expected to add nothing.
    for (int i = 0; i < 12; i++)
        body += "<a href=\" \">x</a>";
    body += "<a href=\"\" onclick=\"go()\">y</a>";
    ResultClass *result = page(body);
    std::vector<Seen> empty = withId(result, 2021071001);
    ASSERT_EQ(empty.size(), 10u) << joined(result);
    EXPECT_EQ(empty[0].type, MessageClass::typeWarning);
    // The total is the same as the number with this id, so the links past the tenth must not draw
    // some other message either.
    EXPECT_EQ(findings(result).size(), 10u) << joined(result);
}

TEST_F(AttributeRulesTest, UnquotedValuesNeedQuotesWhereTheyMustBeQuoted)
{
    // Simple values such as abc may stand without quotes in an HTML5 page by default, so this
    // first run must be silent.
    ResultClass *result = page("<div class=abc title=a>x</div>");
    EXPECT_TRUE(findings(result).empty()) << joined(result);
    // The option asking for quoted values makes every unquoted value draw 302.
    option(ValidatorFlag::quotesRequired, true);
    result = page("<div class=abc>x</div>");
    ASSERT_EQ(findings(result).size(), 1u) << joined(result);
    EXPECT_EQ(findings(result)[0].code, 302);
    EXPECT_EQ(findings(result)[0].text.rfind("The value \"abc\" for the \"class\" attribute is not in single or double "
                                             "quotation marks when it must be.",
                                             0),
              0u)
        << findings(result)[0].text;
}

TEST_F(AttributeRulesTest, UnknownElementsInXmlSyntaxNeedQuotedValues)
{
    // The element foo has no definition, so its attributes have no types to be checked against.
    // How they are written is still checked: bar=baz has no quotes (302) and qux has no value
    // (318). Other findings about foo itself are left aside.
    ResultClass *result = html("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                               "<html><head><title>t</title></head><body><foo bar=baz qux>x</foo></body></html>\n",
                               kXhtml10DocType);
    EXPECT_EQ(withCode(result, 302).size(), 1u) << joined(result);
    EXPECT_EQ(withCode(result, 318).size(), 1u) << joined(result);
}

TEST_F(AttributeRulesTest, InactiveAttributesAreNotValidHere)
{
    // The categories get fixed ids, 7 and 9, so that the definitions below can refer to them.
    // Neither is enabled here, which is what makes bgcolor and zoom inactive.
    cfg->addEntry(CfgStore::categories, L"Old", 7, 0, -1, -1, 0);
    cfg->addEntry(CfgStore::categories, L"Proprietary (disabled by default)", 9, 0, -1, -1, 0);
    give(L"div", {attribute(L"bgcolor", {type(L"(string)", 4)}, -1, 7),
                  attribute(L"zoom", {type(L"(string)", 4)}, -1, 9), attribute(L"title", {type(L"(string)", 4)})});
    ResultClass *result = page("<div bgcolor=\"red\" zoom=\"2\">x</div>");
    ASSERT_EQ(findings(result).size(), 2u) << joined(result);
    // The category decides the wording. An attribute of the ordinary inactive category is called
    // not valid here, while one from the category that is disabled by default is treated like an
    // unknown name.
    EXPECT_EQ(findings(result)[0].text, "The \"bgcolor\" attribute is not valid here. This could be because "
                                        "\"bgcolor\" is not valid for this element or is a proprietary (non-HTML5) "
                                        "attribute.");
    EXPECT_EQ(findings(result)[1].text.rfind("Bad attribute \"zoom\" on element <div>.", 0), 0u);
}

TEST_F(AttributeRulesTest, EventsTakeOverTheReports)
{
    // Three handlers are defined: the first marks hx- attributes as handled except hx-put, the
    // second sets the flags of an invalid-value message to 0, and the third adds text to the
    // unknown-attribute message.
    cfg->setGlobalProgram(5,
                          L"function onUnknownAttribute_hx() { if ($ouahx_attname2 != 'hx-put') $ouahx_handled = 1; }"
                          L"function onInvalidAttValueMessage() { $oiavm_msgflags = 0; }"
                          L"function onUnknownAttributeMessage() { $ouam_msgtextappend = ' Custom.'; }");
    give(L"div", {attribute(L"align", {literal(L"left")})});
    ResultClass *result = page("<div hx-get=\"/a\" data-hx-post=\"/b\" hx-put=\"/c\" align=\"top\">x</div>");
    std::vector<Seen> all = findings(result);
    // Of four possible reports one is left. hx-get and data-hx-post are handled, align="top" is
    // refused but its message is suppressed, and hx-put goes through with the added " Custom." at
    // its end.
    ASSERT_EQ(all.size(), 1u) << joined(result);
    EXPECT_EQ(all[0].text, "Bad attribute \"hx-put\" on element <div>. Custom.");
}

TEST_F(AttributeRulesTest, VendorAttributesWarnThreeTimesPerName)
{
    // Each of the five div tags carries both vendor names. Three messages for each name, instead
    // of three in all, show that the limit is kept name by name.
    std::string body;
    for (int i = 0; i < 5; i++)
        body += "<div x-moz-errormessage=\"e\" x-ms-foo=\"f\">x</div>";
    ResultClass *result = page(body);
    EXPECT_EQ(withId(result, 2020081800).size(), 3u) << joined(result);
    EXPECT_EQ(withId(result, 2020081803).size(), 3u) << joined(result);
    EXPECT_TRUE(withText(result, "Bad attribute").empty()) << joined(result);
}

TEST_F(AttributeRulesTest, NamespacedAndCustomDataAttributesAreCountedNotReported)
{
    // With this option on, names with a colon are counted and not reported. The test of framework
    // prefixes below switches it off and gets reports for such names.
    option(ValidatorFlag2::startTagFlag0x10000000, true);
    ResultClass *result = page("<div foo:bar=\"1\" baz:qux=\"2\" data-x=\"3\">x</div>");
    EXPECT_TRUE(withText(result, "Bad attribute").empty()) << joined(result);
    // Counter 8 takes the two names with a colon, foo:bar and baz:qux. Counter 9 takes the one
    // data- name.
    EXPECT_EQ(counter(result, 8), 2);
    EXPECT_EQ(counter(result, 9), 1);
}

TEST_F(AttributeRulesTest, ValuesAndTheirWritingAreCheckedInTheReportPass)
{
    // Values required: an attribute without value draws 318 with a suggestion for old booleans.
    option(ValidatorFlag::valuesRequired, true);
    // The element span takes any attribute, so nowrap is not reported as unknown, and the missing
    // value can be looked at alone.
    ResultClass *result = page("<span nowrap>x</span>");
    ASSERT_EQ(withCode(result, 318).size(), 1u) << joined(result);
    EXPECT_EQ(withCode(result, 318)[0].text,
              "The attribute \"nowrap\" does not have a value. All attributes must have a "
              "value because the validator engine option to require values is enabled. "
              "Should this be nowrap=\"nowrap\"?");
    // Switched off again so that the pages below are judged without the extra demand for values.
    option(ValidatorFlag::valuesRequired, false);
    // A value quoted with typographic quotation marks.
    result = page("<div title=\xE2\x80\x9Cx\xE2\x80\x9D>x</div>");
    EXPECT_EQ(withId(result, 2015090400).size(), 1u) << joined(result);
    // An unescaped '<' in an XHTML attribute value.
    result = html("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                  "<html><head><title>t</title></head><body><p title=\"a<b\">x</p></body></html>\n",
                  kXhtml10DocType);
    // The tag is well-formed except for the "<" inside the quoted title, and the page is run as
    // XHTML 1.0, where that character has to be escaped in a value.
    EXPECT_EQ(withId(result, 2010021000).size(), 1u) << joined(result);
}

TEST_F(AttributeRulesTest, FrameworkPrefixesAreShortenedBeforeMatching)
{
    // The one name the div knows is ng-model, so a written form is accepted only if it is
    // shortened to exactly that.
    give(L"div", {attribute(L"ng-model", {type(L"(string)", 4)})});
    option(ValidatorFlag2::startTagFlag0x10000000, false);
    option(ValidatorFlag3::angularJs, false);
    const std::string body = "<div ng:model=\"a\" Ng:model=\"b\" x-ng-model=\"c\" data-ng-model=\"d\">x</div>";
    // Without AngularJS support data-ng-model is a custom data attribute.
    ResultClass *result = page(body);
    // Without support nothing is shortened: ng:model, Ng:model and x-ng-model are three unknown
    // names.
    EXPECT_EQ(withText(result, "Bad attribute").size(), 3u) << joined(result);
    option(ValidatorFlag3::angularJs, true);
    result = page(body);
    ASSERT_EQ(findings(result).size(), 2u) << joined(result);
    // With support, ng:model, x-ng-model and data-ng-model all become ng-model and count as one
    // attribute used 3 times. The message keeps the first written form. Ng:model is not shortened
    // because of its capital, so it stays unknown.
    EXPECT_EQ(findings(result)[0].text, "The \"ng:model\" attribute is used 3 times in this <div> tag.");
    EXPECT_EQ(findings(result)[1].text, "Bad attribute \"Ng:model\" on element <div>.");
}

TEST_F(AttributeRulesTest, ManyAttributesAndTagsStayLinear)
{
    // 1,000 distinct attributes on each of 300 tags of an element that takes any attribute.
    std::string tag = "<span";
    // All names differ, so no repeat cuts the work short. Comparing each name with those before it
    // would take about 500,000 comparisons a tag, or 150 million for the page, against 300,000
    // attributes in all.
    for (int i = 0; i < 1000; i++)
        tag += " a" + std::to_string(i) + "=\"1\"";
    tag += ">x</span>";
    std::string body;
    for (int i = 0; i < 300; i++)
        body += tag;
    ResultClass *result = page(body);
    EXPECT_TRUE(findings(result).empty());
}

}  // namespace

namespace {

TEST_F(AttributeRulesTest, AttributeNamesOfAnotherCaseNameTheMatchedDefinition)
{
    // Two definitions of one name: the text names the first one this element matched.
    const int32_t other = attribute(L"viewbox", {type(L"(string)", 4)});
    give(L"span", {other});
    give(L"div", {attribute(L"viewBox", {type(L"(string)", 4)}), attribute(L"title", {type(L"(string)", 4)})});
    const std::string xhtml = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                              "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                              "<html><head><title>t</title></head><body>";
    // Three names are tried at once: VIEWBOX and TITLE differ from their definitions in case,
    // while viewBox agrees exactly and must draw no message of this kind. Only two are therefore
    // expected, in the order of the tag.
    ResultClass *result =
        html(xhtml + "<div VIEWBOX=\"0 0 1 1\" viewBox=\"0\" TITLE=\"t\">x</div></body></html>\n", kXhtml10DocType);
    std::vector<Seen> found = withCode(result, 2012082201);
    ASSERT_EQ(found.size(), 2u) << joined(result);
    EXPECT_EQ(
        found[0].text.rfind("The attribute name \"VIEWBOX\" does not match (with case-sensitivity) \"viewBox\".", 0),
        0u)
        << found[0].text;
    EXPECT_EQ(found[1].text.rfind("The attribute name \"TITLE\" does not match (with case-sensitivity) \"title\".", 0),
              0u)
        << found[1].text;
    // In XHTML a wrong case is told by 2012082201 alone. The general message about capitals, 315,
    // must not come on top of it.
    EXPECT_EQ(withCode(result, 315).size(), 0u) << joined(result);

    // An attribute nothing matched is not a case question.
    result = html(xhtml + "<div FOO=\"a\">x</div></body></html>\n", kXhtml10DocType);
    EXPECT_EQ(withCode(result, 2012082201).size(), 0u) << joined(result);

    // In HTML syntax capitals are reported only when lower-case names are asked for.
    option(ValidatorFlag::lowerCaseNames, true);
    // The same TITLE in an HTML5 page gives the opposite pair: 315 once and no case-sensitivity
    // message.
    result = page("<div TITLE=\"t\">x</div>");
    EXPECT_EQ(withCode(result, 315).size(), 1u) << joined(result);
    EXPECT_EQ(withCode(result, 2012082201).size(), 0u) << joined(result);
}

}  // namespace

namespace {

TEST_F(AttributeRulesTest, AWellFormedMediaTypeWithAProblemIsNamed)
{
    // The list from SetUp is replaced, so href has to be given again beside type, or it would be
    // reported as unknown.
    give(L"a", {attribute(L"href", {type(L"(URI/URL)", 22)}), attribute(L"type", {type(L"(MIME type)", 38)})});
    ResultClass *result = page("<a href=\"x\" type=\"application/x-javascript\">x</a>\n"
                               "<a href=\"y\" type=\" application/x-javascript \">y</a>\n"
                               "<a href=\"z\" type=\"text/html\">z</a>");
    std::vector<Seen> found = withId(result, 2021041605);
    ASSERT_EQ(found.size(), 2u) << joined(result);
    EXPECT_EQ(found[0].text,
              "Media type \"application/x-javascript\" is obsolete, \"text/javascript\" is recommended instead.");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].line, 3);
    // A type without problems says nothing; a malformed one is an invalid value, not a problem type.
    result = page("<a href=\"z\" type=\"text/html\">z</a><a href=\"w\" type=\"text html\">w</a>");
    EXPECT_EQ(withText(result, "Media type").size(), 0u) << joined(result);
}

}  // namespace

namespace {

TEST_F(AttributeRulesTest, SomeCategoriesOfferNoAttributesToElementsOfOthers)
{
    // Program 28 keeps attributes of category 6 from being offered for elements of category 2.
    cfg->addEntry(CfgStore::categories, L"Two", 2, 0, -1, -1, 0);
    cfg->addEntry(CfgStore::categories, L"Six", 6, 0, -1, -1, 0);
    // Both categories have to be enabled, or the attributes in them would be inactive and could
    // not be offered to begin with.
    cfg->enableCategory(2);
    cfg->enableCategory(6);
    cfg->findTagName(L"div")->setCategory(2);
    // One attribute of category 6, one of the default category 0 and one of category 2, which is
    // also the category of the div. Only the first should be affected by the program.
    give(L"div", {attribute(L"bgcolor", {type(L"(string)", 4)}, -1, 6), attribute(L"width", {type(L"(string)", 4)}),
                  attribute(L"height", {type(L"(string)", 4)}, -1, 2)});
    ResultClass *result = page("<div foo=\"x\">x</div>");
    ASSERT_EQ(withText(result, "Bad attribute").size(), 1u) << joined(result);
    // The run without the program comes first and shows that bgcolor is normally offered.
    // Otherwise its absence later would prove nothing.
    EXPECT_NE(withText(result, "Bad attribute")[0].text.find("\"bgcolor\""), std::string::npos) << joined(result);

    // Program 3 of the configuration is set to call program 28, so the rule takes part in the next
    // run. The text then loses bgcolor but keeps width and height.
    cfg->setGlobalProgram(3, L"runProgram(28);");
    result = page("<div foo=\"x\">x</div>");
    std::vector<Seen> found = withText(result, "Bad attribute");
    ASSERT_EQ(found.size(), 1u) << joined(result);
    EXPECT_EQ(found[0].text, "Bad attribute \"foo\" on element <div>. Some possible attributes for this element are: "
                             "\"width\" and \"height\".");
}

// The lists are kept from run to run of a configuration: each run still offers what its own
// enabled and hidden categories allow.
TEST_F(AttributeRulesTest, TheOfferedAttributesFollowTheCategoriesOfEachRun)
{
    cfg->addEntry(CfgStore::categories, L"Two", 2, 0, -1, -1, 0);
    cfg->addEntry(CfgStore::categories, L"Six", 6, 0, -1, -1, 0);
    cfg->enableCategory(2);
    cfg->enableCategory(6);
    cfg->findTagName(L"div")->setCategory(2);
    give(L"div", {attribute(L"bgcolor", {type(L"(string)", 4)}, -1, 6), attribute(L"width", {type(L"(string)", 4)}),
                  attribute(L"height", {type(L"(string)", 4)}, -1, 2)});
    const std::string all = "Bad attribute \"foo\" on element <div>. Some possible attributes for this element are: "
                            "\"bgcolor\", \"width\", and \"height\".";
    const std::string withoutSix = "Bad attribute \"foo\" on element <div>. Some possible attributes for this "
                                   "element are: \"width\" and \"height\".";
    // The text is a reference to one of the two strings above, so these have to be declared before
    // the steps and live as long as they do.
    struct Step {
        const char *change;
        // Both ways of taking category 6 away are tried, disabling and hiding, and each is undone
        // before the next. A list kept from the step before would give the wrong text in the
        // following one.
        const std::string &text;
    } steps[] = {{"both enabled", all},
                 {"six disabled", withoutSix},
                 {"six enabled again", all},
                 {"six hidden", withoutSix},
                 {"six shown again", all}};
    for (const Step &step : steps) {
        const std::string change = step.change;
        // The first step, "both enabled", matches none of these branches and runs the
        // configuration as it was set up.
        if (change == "six disabled")
            cfg->disableCategory(6);
        else if (change == "six enabled again")
            cfg->enableCategory(6);
        else if (change == "six hidden")
            cfg->getExcludedCategories().add(6);
        else if (change == "six shown again")
            cfg->getExcludedCategories().clear();
        // The same page is used for all steps, so a difference in the text can come only from the
        // categories.
        ResultClass *result = page("<div foo=\"x\">x</div>");
        std::vector<Seen> found = withText(result, "Bad attribute");
        ASSERT_EQ(found.size(), 1u) << step.change << "\n" << joined(result);
        EXPECT_EQ(found[0].text, step.text) << step.change;
    }
}

}  // namespace

namespace {

TEST_F(AttributeRulesTest, IdReferenceValuesAreRecordedForTheEndOfTheDocument)
{
    // Only the "for" attribute has an ID reference type. The title in the first div is there to
    // show that a plain string is not recorded.
    give(L"div", {attribute(L"for", {type(L"(ID ref-single)", 32)}), attribute(L"title", {type(L"(string)", 4)})});
    ResultClass *result =
        page("<div for=\"x\" title=\"t\">a</div>\n<div for=\"y\">b</div>\n<div for=\"two words\">c</div>");
    // The records are read from the engine after the run, so the result must still hold it.
    ASSERT_NE(result->engine, nullptr);
    const auto &recorded = result->engine->referenceChecks().idReferences;
    ASSERT_EQ(recorded.size(), 2u) << joined(result);  // a value that is no ID reference is not one
    EXPECT_STREQ(recorded[0].name().getString(), L"for");
    EXPECT_STREQ(recorded[0].value.getString(), L"x");
    EXPECT_EQ(recorded[0].location.getLine(), 2);
    EXPECT_STREQ(recorded[1].value.getString(), L"y");
}

}  // namespace
