// The CSS database rows against a hand-written expectation of every row, their order and look-up,
// and the generator's refusals of bad rows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include "css/db/StylePropertyRows.h"

namespace {

namespace fs = std::filesystem;

const char *kindName(StylePropertyRow::Kind kind)
{
    switch (kind) {
    case StylePropertyRow::property: return "property";
    case StylePropertyRow::descriptor: return "descriptor";
    case StylePropertyRow::function: return "function";
    }
    return "?";
}

std::string narrow(const wchar_t *text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += static_cast<char>(*text);
    return out;
}

// A row as the expectation writes it.
std::string describe(const StylePropertyRow &row)
{
    std::string marks;
    const std::pair<uint32_t, const char *> names[] = {{StylePropertyRow::inherited, "inherited"},
                                                       {StylePropertyRow::shorthand, "shorthand"},
                                                       {StylePropertyRow::proprietary, "proprietary"}};
    for (const auto &[bit, name] : names)
        if ((row.marks & bit) != 0)
            marks += (marks.empty() ? "" : ",") + std::string(name);
    const std::string atRule = narrow(row.atRule);
    return std::string(kindName(row.kind)) + " " + narrow(row.name) + " " + (atRule.empty() ? "-" : atRule) + " " +
           (marks.empty() ? "-" : marks);
}

}  // namespace

TEST(StylePropertyRows, EveryRowIsTheOneTheExpectationHolds)
{
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/style-property-rows.expect");
    ASSERT_TRUE(in.good());
    std::multiset<std::string> expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            expected.insert(line);
    std::multiset<std::string> present;
    for (const StylePropertyRow &row : stylePropertyRows())
        present.insert(describe(row));
    EXPECT_EQ(present, expected);
}

TEST(StylePropertyRows, RowsAreSortedAndEachIsFoundByItsKey)
{
    const auto rows = stylePropertyRows();
    ASSERT_FALSE(rows.empty());
    const auto key = [](const StylePropertyRow &row) {
        return std::make_tuple(std::wstring_view(row.name), row.kind, std::wstring_view(row.atRule));
    };
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(key(rows[i - 1]), key(rows[i])) << describe(rows[i]);
    for (const StylePropertyRow &row : rows)
        EXPECT_EQ(findStylePropertyRow(row.kind, row.name, row.atRule), &row) << describe(row);
}

TEST(StylePropertyRows, ALookUpWithTheWrongKindCaseOrAtRuleFindsNothing)
{
    EXPECT_NE(findStylePropertyRow(StylePropertyRow::property, L"color"), nullptr);
    EXPECT_EQ(findStylePropertyRow(StylePropertyRow::function, L"color"), nullptr);
    EXPECT_EQ(findStylePropertyRow(StylePropertyRow::property, L"Color"), nullptr);
    EXPECT_EQ(findStylePropertyRow(StylePropertyRow::property, L""), nullptr);
    EXPECT_NE(findStylePropertyRow(StylePropertyRow::descriptor, L"src", L"@font-face"), nullptr);
    EXPECT_EQ(findStylePropertyRow(StylePropertyRow::descriptor, L"src"), nullptr);
    EXPECT_EQ(findStylePropertyRow(StylePropertyRow::descriptor, L"src", L"@page"), nullptr);
}

TEST(StylePropertyRows, TheGeneratorRefusesBadRowsNamingFileAndLine)
{
    struct Case {
        const char *rows;
        const char *said;
    };
    const Case cases[] = {
        {"property color -\n", "bad.cssrows:1: a row is KIND NAME AT-RULE MARKS"},
        {"# c\nvalue color - -\n", "bad.cssrows:2: unknown kind \"value\""},
        {"property Color - -\n", "malformed name \"Color\""},
        {"function rgb() - -\n", "malformed name \"rgb()\""},
        {"descriptor src - -\n", "a descriptor names its at-rule"},
        {"property color @media -\n", "a descriptor names its at-rule"},
        {"property color - inherited,sticky\n", "unknown mark \"sticky\""},
        {"property color - -\nproperty color - inherited\n", "bad.cssrows:2: the row of"},
    };
    char pattern[] = "/tmp/qmcssdbgen-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        std::ofstream(dir / "bad.cssrows") << c.rows;
        const std::string command = std::string(QM_BINARY_DIR) + "/tools/cssdbgen/qmcssdbgen --source " + dir.string() +
                                    " --output " + (dir / "out.cpp").string() + " 2>&1";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string said;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            said += buffer;
        EXPECT_NE(pclose(pipe), 0);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(dir / "out.cpp"));
    }
    fs::remove_all(dir);
}
