#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "config/CfgStore.h"
#include "tools/CfgFileWriter.h"
#include "tools/CfgListing.h"
#include "tools/CfgSourceCompiler.h"

namespace {

constexpr CfgStore::Table T0 = CfgStore::tagNames, T1 = CfgStore::attributes, T2 = CfgStore::attributeValues;

std::string dataDir(const std::string &name)
{
    return std::string(QM_TEST_DATA_DIR) + "/" + name;
}

std::string readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<int32_t> items(const IntStore &list)
{
    std::vector<int32_t> out;
    for (uint64_t k = 0; k < list.size(); k++)
        out.push_back(list.get(k));
    return out;
}

int32_t idOf(CfgStore &cfg, CfgStore::Table t, const wchar_t *name)
{
    return cfg.getId(t, CfgStore::byPosition, cfg.searchForNameFirst(t, name));
}

// Loads bytes written by the writer into a fresh database.
bool loadBytes(CfgStore &cfg, const std::string &bytes)
{
    std::string path = std::string(::testing::TempDir()) + "qm_writer_test_" + std::to_string(getpid()) + ".cfg";
    std::ofstream(path, std::ios::binary) << bytes;
    std::wstring wide(path.begin(), path.end());
    bool ok = cfg.load(wide.c_str(), StrStore(), StrStore(), -1, nullptr) == 0;
    std::remove(path.c_str());
    return ok;
}

TEST(CfgWriter, SourceOfEveryKindCompilesAndRoundTrips)
{
    CfgSourceErrors errors;
    CfgSourceCompiler compiler(errors);
    compiler.addDirectory(dataDir("full"));
    CfgStore built;
    ASSERT_TRUE(compiler.compile(built)) << (errors.empty() ? "" : errors.all().front());
    std::string bytes = CfgFileWriter::serialize(built);
    CfgStore cfg;
    ASSERT_TRUE(loadBytes(cfg, bytes));
    EXPECT_EQ(CfgFileWriter::serialize(cfg), bytes);
    EXPECT_EQ(CfgListing::write(cfg), CfgListing::write(built));

    // Every data type is in the file: a version-10 file gains none on loading.
    EXPECT_EQ(cfg.getCount(T2), 73 + 6);
    int32_t ol = idOf(cfg, T0, L"ol");
    int32_t id = idOf(cfg, T1, L"id"), title = idOf(cfg, T1, L"title");
    int32_t olType = -1, otherType = -1;
    for (int64_t p = cfg.searchForNameFirst(T1, L"type"); p < cfg.getCount(T1); p++) {
        if (cfg.getListCount(T1, CfgStore::byPosition, p, 0) == 5)
            olType = cfg.getId(T1, CfgStore::byPosition, p);
        if (cfg.getListCount(T1, CfgStore::byPosition, p, 0) == 2)
            otherType = cfg.getId(T1, CfgStore::byPosition, p);
    }
    ASSERT_GE(olType, 0);
    ASSERT_GE(otherType, 0);
    // The element names its own "type" first; list 3 is in attribute order, groups expanded.
    EXPECT_EQ(items(cfg.getList(T0, CfgStore::byId, ol, 2)),
              (std::vector<int32_t>{idOf(cfg, T1, L"(global attributes)"), olType}));
    EXPECT_EQ(items(cfg.getList(T0, CfgStore::byId, ol, 3)), (std::vector<int32_t>{id, title, olType}));
    EXPECT_EQ(cfg.getValue(T0, CfgStore::byId, ol, 6), 1);
    EXPECT_STREQ(cfg.getTagStringStore(T0, CfgStore::byId, ol, 2), L"checkTagContents(1, 0x89, -1, \"ol\", \"li\");");
    // Literals: "=" keeps the letter case (value 1 is 5); quoted and bare texts do not.
    std::vector<std::wstring> literals;
    for (int32_t value : items(cfg.getList(T1, CfgStore::byId, olType, 0))) {
        literals.push_back(cfg.name(T2, CfgStore::byId, value).getString());
        EXPECT_EQ(cfg.getValue(T2, CfgStore::byId, value, 1), literals.size() <= 3 ? 5 : 0);
    }
    EXPECT_EQ(literals, (std::vector<std::wstring>{L"1", L"a", L"A", L"i", L"I"}));
    EXPECT_EQ(cfg.getValue(T1, CfgStore::byId, otherType, 0), 3);
    EXPECT_EQ(cfg.getValue(T1, CfgStore::byId, otherType, 1), 1);
    EXPECT_EQ(cfg.getValue(T1, CfgStore::byId, otherType, 2), 1);
    EXPECT_EQ(cfg.getValue(T1, CfgStore::byId, otherType, 4), 1);
    // The data type written at id 40 moved to the first id after the built-in entries: id 40 is
    // the literal "texttop" in configurations that define it.
    EXPECT_EQ(items(cfg.getList(T1, CfgStore::byId, otherType, 0)), (std::vector<int32_t>{73, 200}));
    EXPECT_EQ(cfg.getValue(T2, CfgStore::byId, 200, 2), 1);
    // Two definitions of body; the second with its message, start program and values.
    int64_t body = cfg.searchForNameFirst(T0, L"body");
    EXPECT_EQ(cfg.getValue(T0, CfgStore::byPosition, body + 1, 3), 1);
    EXPECT_EQ(cfg.getValue(T0, CfgStore::byPosition, body + 1, 4), 1);
    EXPECT_EQ(cfg.getValue(T0, CfgStore::byPosition, body + 1, 2), 1);
    // A definition that lists no attributes takes any.
    EXPECT_EQ(items(cfg.getList(T0, CfgStore::byPosition, body + 1, 2)),
              (std::vector<int32_t>{idOf(cfg, T1, L"(ignore unknown)")}));
    EXPECT_EQ(cfg.getList(T0, CfgStore::byPosition, body, 0).get(0), 1);  // (first tag)
    EXPECT_EQ(cfg.getValue(T0, CfgStore::byId, idOf(cfg, T0, L"script"), 1), 1);
    EXPECT_EQ(cfg.getCategory(CfgStore::entities, CfgStore::byId, 40), idOf(cfg, CfgStore::categories, L"Extras"));
    EXPECT_TRUE(cfg.isCategoryEnabled(8));
    EXPECT_FALSE(cfg.isCategoryEnabled(idOf(cfg, CfgStore::categories, L"Extras")));
    EXPECT_STREQ(cfg.getGlobalProgram(3), L"runProgram(128);\nif (x) {\n  y();\n}");
    EXPECT_NE(cfg.globalProgramString(5).find(L"function onStartTag_ol()"), -1);
    EXPECT_NE(cfg.findTagEventFunction(CfgStore::onStartTag, L"OL"), nullptr);
}

TEST(CfgWriter, BadSourceIsRefusedWithItsPlace)
{
    struct Case {
        const char *folder;
        const char *expected;
    } cases[] = {
        {"bad-reference", "source.cfgsrc:4: unknown element \"body\""},
        {"bad-duplicate", "source.cfgsrc:4: duplicate name \"p\""},
        {"bad-name", "source.cfgsrc:2: the name \"pr\xC3\xA9\" is not printable ASCII"},
        {"bad-id", "source.cfgsrc:2: id 0 clashes with the element \"(everywhere)\""},
        {"bad-settings", "source.cfgsrc:6: element \"p\" has another end-tag setting"},
        {"bad-data-type", "source.cfgsrc:7: unknown data type \"(nonsense)\""},
        {"bad-property", "source.cfgsrc:4: unknown property \"end-tags\" of element"},
        {"bad-text-block", "source.cfgsrc:4: text block not ended by \"END\""},
        {"bad-no-category", "source.cfgsrc:2: no category"},
        {"bad-program", "source.cfgsrc:7: start-program: 2011070301: mismatched parenthesis; found left parenthesis "
                        "with no matching right parenthesis (source: ...x = 1; if  [[[ ( ]]] x { }...)"},
        {"bad-version-category", "source.cfgsrc:2: version \"HTML5\" names the unknown category \"HTML 9\""},
        {"bad-version-duplicate", "source.cfgsrc:4: duplicate version \"HTML5\""},
        {"bad-placement", "source.cfgsrc:14: element \"li\" (category \"Legacy\") names \"menu\", which no category of "
                          "its versions defines"},
        {"bad-value-list", "source.cfgsrc:7: the value list of attribute \"align\" refers to no value"},
        {"bad-value-list-missing", "source.cfgsrc:5: attribute \"align\" has no \"values:\""},
        {"bad-obsolete-value-program",
         "source.cfgsrc:6: the value with id 42 gets its program from the configuration's load program"},
        {"bad-every-element", "source.cfgsrc:4: unknown property \"end-program\" of every-element"},
        {"bad-every-element-twice", "source.cfgsrc:4: every-element is given twice"},
        {"bad-message-twice", "source.cfgsrc:5: \"message\" is given twice"},
        {"bad-function-twice", "source.cfgsrc:8: the function \"onStartTag_P\" is defined twice (first at "},
        {"bad-global-program",
         "functions.rule:3: global program 5: 2011062900: mismatched curly braces; found right "
         "brace(s) with no matching left brace(s) (source: ...function onStartTag_p() { }  [[[ } ]]]  ...)"},
    };
    for (const Case &c : cases) {
        CfgSourceErrors errors;
        CfgSourceCompiler compiler(errors);
        compiler.addDirectory(dataDir(c.folder));
        CfgStore cfg;
        EXPECT_FALSE(compiler.compile(cfg)) << c.folder;
        ASSERT_FALSE(errors.empty()) << c.folder;
        const std::string &first = errors.all().front();
        EXPECT_NE(first.find(c.expected), std::string::npos) << c.folder << ": " << first;
        EXPECT_EQ(first.find(dataDir(c.folder)), 0u) << first;
    }
}

// The every-element start program comes first in each element's start program, also where the
// element has none of its own; a program given on several lines of one block runs them all.
TEST(CfgWriter, EveryElementStartProgramComesFirst)
{
    CfgSourceErrors errors;
    CfgSourceCompiler compiler(errors);
    compiler.addDirectory(dataDir("every-element"));
    CfgStore cfg;
    ASSERT_TRUE(compiler.compile(cfg)) << (errors.empty() ? "" : errors.all().front());
    const int32_t p = idOf(cfg, T0, L"p"), img = idOf(cfg, T0, L"img");
    EXPECT_STREQ(cfg.getTagStringStore(T0, CfgStore::byId, p, 1), L"everyStartTag();");
    EXPECT_STREQ(cfg.getTagStringStore(T0, CfgStore::byId, img, 1),
                 L"everyStartTag();\naddLink(1089, \"src\");\nrunProgram(98);");
    EXPECT_STREQ(cfg.getTagStringStore(T0, CfgStore::byId, img, 2), L"checkTag(1);");
    const int32_t alt = idOf(cfg, CfgStore::attributes, L"alt");
    EXPECT_STREQ(cfg.getTagStringStore(CfgStore::attributes, CfgStore::byId, alt, 2),
                 L"runProgram(63);\nrunProgram(64);");
    EXPECT_EQ(cfg.getValue(T0, CfgStore::byId, p, 4), 1);
    EXPECT_EQ(cfg.getValue(T0, CfgStore::byId, img, 4), 1);
}

// Placement lists name elements by name: any definition of the name will do, as long as one is
// defined in a category of a version the element's own category belongs to.
TEST(CfgWriter, PlacementNamesElementsOfTheSameVersion)
{
    CfgSourceErrors errors;
    CfgSourceCompiler compiler(errors);
    compiler.addDirectory(dataDir("versions"));
    CfgStore cfg;
    ASSERT_TRUE(compiler.compile(cfg)) << (errors.empty() ? "" : errors.all().front());
    int64_t li = cfg.searchForNameFirst(T0, L"li");
    ASSERT_EQ(cfg.getCount(T0), 2 + 5);
    std::vector<std::wstring> parents;
    for (int64_t p = li; p < li + 2; p++) {
        std::wstring names;
        for (int32_t id : items(cfg.getListAt(T0, p, 0)))
            names += std::wstring(cfg.name(T0, CfgStore::byId, id).getString()) + L" ";
        parents.push_back(names);
    }
    EXPECT_EQ(parents, (std::vector<std::wstring>{L"ul menu ", L"ul dir "}));
}

// The file the build writes next to qmcheck.
class DefaultConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        bytes = readBytes(std::string(QM_BINARY_DIR) + "/qmcheckV260.cfg");
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(loadBytes(cfg, bytes));
    }
    std::string bytes;
    CfgStore cfg;
};

TEST_F(DefaultConfiguration, LoadsAndWritesTheSameBytes)
{
    // Loading ran onConfigLoad, whose runProgram(256) gave exactly the obsolete alignment values
    // their program; written again and loaded again, the database stays as it is.
    struct Obsolete {
        int32_t id;
        const wchar_t *name;
    } obsolete[] = {{40, L"texttop"}, {42, L"absmiddle"}, {44, L"absbottom"}, {128, L"textbottom"}};
    for (const Obsolete &o : obsolete) {
        ASSERT_NE(cfg.getEntry(T2, CfgStore::byId, o.id), nullptr) << o.id;
        EXPECT_STREQ(cfg.name(T2, CfgStore::byId, o.id).getString(), o.name);
        EXPECT_EQ(cfg.getValue(T2, CfgStore::byId, o.id, 2), 1) << o.id;
    }
    int64_t programs = 0;
    for (int64_t p = 0; p < cfg.getCount(T2); p++) {
        const wchar_t *program = cfg.getTagStringStore(T2, CfgStore::byPosition, p, 0);
        programs += program != nullptr && std::wcsstr(program, L"2002071604") != nullptr ? 1 : 0;
    }
    EXPECT_EQ(programs, 4);
    const std::string written = CfgFileWriter::serialize(cfg);
    CfgStore again;
    ASSERT_TRUE(loadBytes(again, written));
    EXPECT_EQ(CfgFileWriter::serialize(again), written);
    EXPECT_TRUE(cfg.hasOrdinaryTagNames());
    // All 73 data types, then the literal values the attributes list.
    int64_t dataTypes = 0;
    for (int64_t p = 0; p < cfg.getCount(T2); p++)
        dataTypes += cfg.getType(T2, CfgStore::byPosition, p) != 0 ? 1 : 0;
    EXPECT_EQ(dataTypes, 73);
    EXPECT_GT(cfg.getCount(T2), 73);
    // Every entry is found by the loader's searches and its id index agrees.
    for (CfgStore::Table t : CfgStore::allTables) {
        for (int64_t p = 0; p < cfg.getCount(t); p++) {
            int64_t first = cfg.searchForNameFirst(t, cfg.nameTextAt(t, p));
            ASSERT_GE(first, 0);
            ASSERT_LE(first, p);
            ASSERT_EQ(cfg.positionOfId(t, cfg.getId(t, CfgStore::byPosition, p)), p);
        }
    }
}

// The name search halves each table by CfgStore::compareNames: every table must be in that
// order, and the search for every entry's name must land on the first entry of the name.
TEST_F(DefaultConfiguration, EveryTableIsInTheOrderOfItsNameSearch)
{
    for (const CfgStore::Table t : CfgStore::allTables) {
        const int64_t count = cfg.getCount(t);
        for (int64_t p = 0; p < count; p++) {
            const wchar_t *name = cfg.nameTextAt(t, p);
            if (p > 0) {
                ASSERT_LE(CfgStore::compareNames(cfg.nameTextAt(t, p - 1), name), 0)
                    << "table " << t << ": " << cfg.nameTextAt(t, p - 1) << " before " << name;
            }
            const int64_t first = cfg.searchForNameFirst(t, name);
            ASSERT_TRUE(first >= 0 && first <= p) << "table " << t << ": " << name;
            EXPECT_EQ(CfgStore::compareNames(cfg.nameTextAt(t, first), name), 0) << "table " << t << ": " << name;
            if (first > 0) {
                EXPECT_LT(CfgStore::compareNames(cfg.nameTextAt(t, first - 1), name), 0)
                    << "table " << t << ": " << name;
            }
        }
    }
}

TEST_F(DefaultConfiguration, ElementsWithTheirEndTagsAndRawText)
{
    // The first definition of each name: current HTML (8), the elements current HTML added (49)
    // and the obsolete ones (47), which every version keeps active, the built-in "(all)" (0).
    struct Case {
        const wchar_t *name;
        int32_t endTag, rawText, category;
    } cases[] = {
        {L"div", 0, 0, 8},        {L"p", 1, 0, 8},
        {L"br", 2, 0, 8},         {L"script", 0, 1, 8},
        {L"style", 0, 1, 8},      {L"template", 0, 0, 49},
        {L"svg", 0, 0, 49},       {L"center", 0, 0, 47},
        {L"isindex", 2, 0, 47},   {L"xmp", 0, 1, 47},
        {L"plaintext", 0, 1, 47}, {L"noembed", 0, 1, 47},
        {L"keygen", 2, 0, 47},    {L"rb", 1, 0, 47},
        {L"zeqignore", 0, 1, 0},  {L"qor-unknown-custom-element", 0, 0, 8},
        {L"circle", 0, 0, 50},    {L"mfrac", 0, 0, 52},
    };
    for (const Case &c : cases) {
        TagStore *entry = cfg.findTagName(c.name);
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->peekValue(0), c.endTag) << c.name;
        EXPECT_EQ(entry->peekValue(1), c.rawText) << c.name;
        EXPECT_EQ(entry->getCategory(), c.category) << c.name;
    }
    // Current HTML (with its AMP components, its additions and its attributes), SVG and MathML are what the file
    // enables; the older versions wait for their DOCTYPE.
    for (int32_t id : {8, 47, 49, 50, 51, 52, 60})
        EXPECT_TRUE(cfg.isCategoryEnabled(id)) << id;
    for (int32_t id : {17, 48, 100, 103, 111, 112})
        EXPECT_FALSE(cfg.isCategoryEnabled(id)) << id;
    EXPECT_TRUE(cfg.isTagInCategoryNamed(L"font", -1, L"HTML"));
    EXPECT_EQ(cfg.getHtmlCategoryIds()[0], 60);
    EXPECT_EQ(cfg.getHtmlCategoryIds()[1], 47);
    EXPECT_EQ(cfg.getHtmlCategoryIds()[2], 8);
    EXPECT_EQ(cfg.getHtmlCategoryIds()[3], 49);
    EXPECT_EQ(cfg.getHtmlCategoryIds()[4], 51);
    EXPECT_EQ(cfg.getHtmlCategoryIds()[5], -1);
}

// The definitions of one element name in one category: placement names and attributes with
// their value names, as the engine reads them.
struct Definition {
    std::vector<std::wstring> parents, excluded, attributes;
    int32_t id = -1;
};

Definition definitionIn(CfgStore &cfg, const wchar_t *element, const wchar_t *category)
{
    Definition found;
    int32_t categoryId =
        cfg.getId(CfgStore::categories, CfgStore::byPosition, cfg.searchForNameFirst(CfgStore::categories, category));
    for (int64_t p = cfg.searchForNameFirst(T0, element);
         p >= 0 && p < cfg.getCount(T0) && wcscasecmp(cfg.nameTextAt(T0, p), element) == 0; p++) {
        if (cfg.getCategory(T0, CfgStore::byPosition, p) != categoryId)
            continue;
        found.id = cfg.getId(T0, CfgStore::byPosition, p);
        for (int32_t id : items(cfg.getListAt(T0, p, 0)))
            found.parents.push_back(cfg.name(T0, CfgStore::byId, id).getString());
        for (int32_t id : items(cfg.getListAt(T0, p, 1)))
            found.excluded.push_back(cfg.name(T0, CfgStore::byId, id).getString());
        for (int32_t id : items(cfg.getListAt(T0, p, 3)))
            found.attributes.push_back(cfg.name(T1, CfgStore::byId, id).getString());
        break;
    }
    return found;
}

bool has(const std::vector<std::wstring> &list, const wchar_t *name)
{
    return std::find(list.begin(), list.end(), std::wstring(name)) != list.end();
}

// The values one element's attribute accepts, as "(data type)" or literal names ("=" marks exact case).
std::vector<std::wstring> valuesOf(CfgStore &cfg, int32_t element, const wchar_t *attribute,
                                   int32_t *category = nullptr)
{
    std::vector<std::wstring> values;
    for (int32_t id : items(cfg.getList(T0, CfgStore::byId, element, 3))) {
        if (wcscmp(cfg.name(T1, CfgStore::byId, id).getString(), attribute) != 0)
            continue;
        if (category != nullptr)
            *category = cfg.getCategory(T1, CfgStore::byId, id);
        for (int32_t value : items(cfg.getList(T1, CfgStore::byId, id, 0)))
            values.push_back(
                (cfg.getType(T2, CfgStore::byId, value) == 0 && cfg.getValue(T2, CfgStore::byId, value, 1) == 5 ? L"="
                                                                                                                : L"") +
                std::wstring(cfg.name(T2, CfgStore::byId, value).getString()));
    }
    return values;
}

TEST_F(DefaultConfiguration, PlacementFollowsTheContentModelsOfEachVersion)
{
    // Current HTML: a list item needs its list; phrasing content keeps a paragraph out; a <div>
    // between <dl> and <dd> does not.
    Definition li = definitionIn(cfg, L"li", L"HTML5");
    EXPECT_EQ(li.parents, (std::vector<std::wstring>{L"menu", L"ol", L"template", L"ul"}));
    EXPECT_TRUE(has(li.excluded, L"div"));
    Definition p = definitionIn(cfg, L"p", L"HTML5");
    EXPECT_EQ(p.parents.front(), L"body");  // first: a document without a DOCTYPE opens <body> for it
    EXPECT_TRUE(has(p.parents, L"div"));
    EXPECT_TRUE(has(p.excluded, L"span"));
    EXPECT_TRUE(has(p.excluded, L"ul"));
    EXPECT_FALSE(has(definitionIn(cfg, L"dd", L"HTML5").excluded, L"div"));
    // A form excludes forms at any depth; directly inside one, a form is nested.
    Definition form = definitionIn(cfg, L"form", L"HTML5");
    EXPECT_TRUE(has(form.excluded, L"form"));
    EXPECT_FALSE(has(form.parents, L"form"));
    // HTML 4.01 Strict leaves text-level content directly in <body> to the block-content check of
    // <body>, which tells it with the document type, and block content in an <address> to the
    // check of <address>; lists keep them out. Transitional lets <center> hold text.
    Definition span4 = definitionIn(cfg, L"span", L"Legacy HTML 4.01 Strict");
    EXPECT_TRUE(has(span4.parents, L"body"));
    EXPECT_FALSE(has(span4.excluded, L"body"));
    EXPECT_TRUE(has(span4.excluded, L"ul"));
    Definition div4 = definitionIn(cfg, L"div", L"Legacy HTML 4.01 Strict");
    EXPECT_TRUE(has(div4.parents, L"address"));
    EXPECT_TRUE(has(div4.excluded, L"ul"));
    EXPECT_TRUE(has(definitionIn(cfg, L"p", L"Legacy HTML 4.01 Transitional").parents, L"center"));
    EXPECT_TRUE(has(definitionIn(cfg, L"frame", L"HTML obsolete").parents, L"frameset"));
    // Foreign content: SVG and MathML elements stand below their roots.
    EXPECT_EQ(definitionIn(cfg, L"circle", L"SVG").parents, (std::vector<std::wstring>{L"svg"}));
    EXPECT_EQ(definitionIn(cfg, L"mfrac", L"MathML").parents, (std::vector<std::wstring>{L"math"}));
}

TEST_F(DefaultConfiguration, AttributesAndValuesOfEachVersion)
{
    int32_t obsolete = -1;
    Definition p = definitionIn(cfg, L"p", L"HTML5");
    // An attribute HTML 4.01 Transitional has and current HTML made obsolete: defined for both,
    // and accepted in current HTML too, where the obsolete-attribute check program reports it.
    valuesOf(cfg, p.id, L"align", &obsolete);
    EXPECT_EQ(obsolete, idOf(cfg, CfgStore::categories, L"HTML obsolete"));
    EXPECT_TRUE(cfg.isCategoryEnabled(obsolete));
    // One that program does not know stays in a category no version switches on.
    valuesOf(cfg, definitionIn(cfg, L"html", L"HTML5").id, L"manifest", &obsolete);
    EXPECT_EQ(obsolete, idOf(cfg, CfgStore::categories, L"Obsolete in HTML5"));
    EXPECT_FALSE(cfg.isCategoryEnabled(obsolete));
    int32_t legacyCategory = -1;
    Definition p401 = definitionIn(cfg, L"p", L"Legacy HTML 4.01 Transitional");
    EXPECT_EQ(valuesOf(cfg, p401.id, L"align", &legacyCategory),
              (std::vector<std::wstring>{L"left", L"center", L"right", L"justify"}));
    EXPECT_EQ(legacyCategory, idOf(cfg, CfgStore::categories, L"Legacy HTML 4.01 Transitional"));
    // Global, event and ARIA attributes come in through groups.
    EXPECT_TRUE(has(p.attributes, L"class"));
    EXPECT_TRUE(has(p.attributes, L"onclick"));
    EXPECT_TRUE(has(p.attributes, L"aria-hidden"));
    EXPECT_TRUE(has(p.attributes, L"role"));
    struct Case {
        const wchar_t *element, *category, *attribute;
        std::vector<std::wstring> values;
    } cases[] = {
        {L"ol", L"HTML5", L"type", {L"=1", L"=a", L"=A", L"=i", L"=I"}},
        {L"input", L"HTML5", L"checked", {L"(boolean-html5)"}},
        {L"img", L"HTML5", L"width", {L"(int-non-neg-html5)"}},
        {L"td", L"HTML5", L"colspan", {L"(int-pos-html5)"}},
        {L"label", L"HTML5", L"for", {L"(ID ref-single)"}},
        {L"div", L"HTML5", L"aria-hidden", {L"true", L"false", L"undefined"}},
        {L"div", L"HTML5", L"id", {L"(NOT whitespace)", L"(string)"}},
        {L"input", L"Legacy HTML 4.01 Strict", L"checked", {L"checked", L"(no value)"}},
        {L"input", L"Legacy XHTML 1.0 Strict", L"checked", {L"=checked"}},
        {L"body", L"Legacy HTML 4.01 Transitional", L"bgcolor", {L"(six digit HEX)", L"(16 color names)"}},
        {L"td", L"Legacy HTML 4.01 Transitional", L"width", {L"(pos integer)", L"(zero)", L"(percent)"}},
        {L"html", L"Legacy XHTML 1.1", L"xmlns", {L"=http://www.w3.org/1999/xhtml"}},
    };
    for (const Case &c : cases) {
        Definition d = definitionIn(cfg, c.element, c.category);
        ASSERT_GE(d.id, 0) << c.element;
        EXPECT_EQ(valuesOf(cfg, d.id, c.attribute), c.values) << c.element << " " << c.attribute;
    }
    // Required attributes: value 0 is 3.
    for (int32_t id : items(cfg.getList(T0, CfgStore::byId, definitionIn(cfg, L"img", L"HTML5").id, 3))) {
        if (wcscmp(cfg.name(T1, CfgStore::byId, id).getString(), L"src") == 0) {
            EXPECT_EQ(cfg.getValue(T1, CfgStore::byId, id, 0), 3);
        }
    }
}

TEST_F(DefaultConfiguration, WriterListsAFile)
{
    std::string command =
        std::string(QM_BINARY_DIR) + "/tools/qmcfgwriter --dump " + QM_BINARY_DIR + "/qmcheckV260.cfg";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        listing.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0);
    EXPECT_EQ(listing, CfgListing::write(cfg));
    EXPECT_NE(listing.find("\"script\" v=[0,1,"), std::string::npos);
    EXPECT_NE(listing.find("enabled categories: [60,47,8,49,51,52,50]"), std::string::npos);
}

}  // namespace
