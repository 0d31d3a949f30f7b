// The function table's generator: a good file is written row for row, grouped by first letter in
// the file's order; a bad line stops it, naming file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/css/db/GeneratorRun.h"

namespace {

namespace fs = std::filesystem;
using cssdbtest::TempDir;

// Runs the generator on the table text; what it said, and the file it wrote (empty for none).
std::string generate(const TempDir &dir, const std::string &table, int &status, std::string &written)
{
    std::ofstream(dir.path / "t.cssfunctions") << table;
    const std::string command = std::string(QM_BINARY_DIR) + "/tools/cssdbgen/qmcssdbgen --functions " +
                                (dir.path / "t.cssfunctions").string() + " --output " +
                                (dir.path / "out.cpp").string() + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    std::string said;
    char buffer[512];
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
        said += buffer;
    status = pipe != nullptr ? pclose(pipe) : -1;
    std::ifstream in(dir.path / "out.cpp");
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return said;
}

}  // namespace

TEST(StyleFunctionTableRows, AGoodTableIsWrittenByLetterInTheOrderOfTheFile)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    int status = 0;
    std::string text;
    const std::string said = generate(dir,
                                      "# c\n\n"
                                      "repeat arguments checkRepeatFixedArguments 2018091304 grid=grid-fixed-repeat\n"
                                      "calc arguments checkCalcArguments 2014121100 refuse-empty=2014121101\n"
                                      "Rgb colour\n"
                                      "repeat unchecked\n"
                                      "conic-gradient arguments checkConic 2018041803 options=0x1,by-feature-notes\n"
                                      "var var checkVarArguments -\n",
                                      status, text);
    ASSERT_EQ(status, 0) << said;
    const char *const expected[] = {
        "const StyleFunctionEntry kRowsC[] = {\n"
        "    {L\"calc\", K::arguments, checkCalcArguments, 2014121100, M::cssFunctionSyntax2014121100, "
        "M::cssFunctionSupports2014121100, true, M::cssFunctionNoArguments2014121101, 0, nullptr},\n"
        "    {L\"conic-gradient\", K::arguments, checkConic, 2018041803, M::cssFunctionSyntax2018041803, "
        "M::cssFunctionSupports2018041803, false, M::cssFunctionNoArguments, 0x1 | O::byFeatureNotes, nullptr},\n"
        "};\n",
        "const StyleFunctionEntry kRowsR[] = {\n"
        "    {L\"repeat\", K::arguments, checkRepeatFixedArguments, 2018091304, M::cssFunctionSyntax2018091304, "
        "M::cssFunctionSupports2018091304, false, M::cssFunctionNoArguments, 0, L\"grid-fixed-repeat\"},\n"
        "    {L\"Rgb\", K::colour, nullptr, -1, M::cssFunctionSyntaxInvalid, M::cssFunctionSyntaxInvalidInSupports, "
        "false, M::cssFunctionNoArguments, 0, nullptr},\n"
        "    {L\"repeat\", K::unchecked, nullptr, -1, M::cssFunctionSyntaxInvalid, "
        "M::cssFunctionSyntaxInvalidInSupports, false, M::cssFunctionNoArguments, 0, nullptr},\n"
        "};\n",
        "{L\"var\", K::var, checkVarArguments, -1, M::cssFunctionSyntaxInvalid,",
        "letters['C' - 'A'] = {kRowsC, std::size(kRowsC)};",
        "letters['R' - 'A'] = {kRowsR, std::size(kRowsR)};",
        "letters['V' - 'A'] = {kRowsV, std::size(kRowsV)};",
    };
    for (const char *part : expected)
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    EXPECT_EQ(text.find("kRowsA"), std::string::npos);
}

TEST(StyleFunctionTableRows, TheGeneratorRefusesABadLineNamingFileAndLine)
{
    struct Case {
        const char *table;
        const char *said;
    };
    const Case cases[] = {
        {"# c\ncalc\n", "t.cssfunctions:2: expected NAME KIND"},
        {"1calc arguments f 1\n", "t.cssfunctions:1: expected NAME KIND"},
        {"calc sum f 1\n", "t.cssfunctions:1: unknown kind \"sum\""},
        {"calc arguments f(x) 1\n", "malformed grammar \"f(x)\""},
        {"calc arguments f 2e3\n", "malformed message id \"2e3\""},
        {"calc arguments f 1 refuse-empty=x\n", "unexpected \"refuse-empty=x\""},
        {"calc arguments f 1 options=2\n", "malformed option word \"options=2\""},
        {"calc arguments f 1 grid=a grid=b\n", "unexpected \"grid=b\""},
        {"calc arguments f 1 sticky\n", "unexpected \"sticky\""},
        {"zoom arguments f 1\n", "\"zoom\" begins past the letter X"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        int status = 0;
        std::string text;
        const std::string said = generate(dir, c.table, status, text);
        EXPECT_NE(status, 0);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(text.empty());
    }
}
