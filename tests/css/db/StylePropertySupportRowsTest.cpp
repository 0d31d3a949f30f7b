// The property support rows' generator: a good line is written with its defaults and names, and a
// bad one stops it, naming file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/css/db/GeneratorRun.h"

namespace {

namespace fs = std::filesystem;
using cssdbtest::TempDir;

// Runs the generator on the rows with the real numbering; what it said, and what it wrote.
std::string generate(const TempDir &dir, const std::string &rows, int &status, std::string &written)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the generator opens the file.
    std::ofstream(dir.path / "t.csssupport") << rows;
    const std::string command = std::string(QM_BINARY_DIR) + "/tools/cssdbgen/qmcssdbgen --support " +
                                (dir.path / "t.csssupport").string() + " --ids " + QM_SOURCE_DIR +
                                "/data/css/property-ids.cssids --output " + (dir.path / "out.inc").string() + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    std::string said;
    char buffer[512];
    // A line longer than 511 characters arrives in pieces and is joined again here. Reading to the
    // end of the output before pclose lets the generator finish writing.
    while (pipe != nullptr && fgets(buffer, sizeof buffer, pipe) != nullptr)
        said += buffer;
    // This is the wait status from pclose, not a bare exit code; zero still means a normal exit
    // with code 0. A pipe that could not be opened gives -1, so it never passes for success.
    status = pipe != nullptr ? pclose(pipe) : -1;
    std::ifstream in(dir.path / "out.inc");
    // When no output file exists, the read ends at once and the assignment leaves the caller's
    // string empty, which is what the test of bad lines looks for.
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return said;
}

}  // namespace

TEST(StylePropertySupportRows, ALineIsWrittenWithItsDefaultsAndNames)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    int status = 0;
    std::string text;
    const std::string said = generate(dir,
                                      "# c\n"
                                      "28 aspect-ratio\n"
                                      "227 cue type=warning-or-message counter=c_msgcount message=2023041002 "
                                      "standards=2023041100 compat=1 limit=3 text=for-cue display=cue "
                                      "support=\"cue property\" link=font-smoothing-help category=52 flag-word=259 "
                                      "flags=no-support-link,five-in-standards\n",
                                      status, text);
    ASSERT_EQ(status, 0) << said;
    // The row without keys shows the defaults: null for texts, 0 for numbers and RowType::keep for
    // the type.
    EXPECT_NE(text.find("    {28, nullptr, 0, 0, RowType::keep, 0, 0, nullptr, nullptr, nullptr, nullptr, 0, 0, "
                        "0},  // aspect-ratio\n"),
              std::string::npos)
        << text;
    // Fields come out in the order of the Row initializer, not in the order of the keys: type is
    // written first in the row but lands fifth here. Hyphenated words become C++ names, as
    // warning-or-message turns into RowType::warningOrMessage, and the comma list of flags is
    // joined with a bar.
    EXPECT_NE(text.find("    {227, L\"c_msgcount\", 2023041002, 2023041100, RowType::warningOrMessage, 1, 3, "
                        "L\"for-cue\", L\"cue\", L\"cue property\", kFontSmoothingHelp, 52, 259, "
                        "Row::noSupportLink | Row::fiveInStandards},  // cue\n"),
              std::string::npos)
        << text;
}

TEST(StylePropertySupportRows, TheGeneratorRefusesABadLineNamingFileAndLine)
{
    struct Case {
        const char *rows;
        const char *said;
    };
    const Case cases[] = {
        {"# c\n28\n", "t.csssupport:2: expected ID NAME"},
        {"28 aspect\n", "t.csssupport:1: \"aspect\" is not the name of id 28"},
        {"30 backdrop-filter\n28 aspect-ratio\n", "t.csssupport:2: id 28 out of order"},
        {"28 aspect-ratio type=loud\n", "unknown type \"loud\""},
        {"28 aspect-ratio limit=three\n", "limit is not a number"},
        {"28 aspect-ratio link=elsewhere\n", "unknown link \"elsewhere\""},
        {"28 aspect-ratio flags=page-only,loud\n", "unknown flag \"loud\""},
        {"28 aspect-ratio limit=1 limit=2\n", "unexpected \"limit=2\""},
        {"28 aspect-ratio colour=red\n", "unexpected \"colour=red\""},
        {"28 aspect-ratio text=\"a b\n", "a quote is not closed"},
        {"28 aspect-ratio text=a\\b\n", "text holds a quote or backslash"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        int status = 0;
        std::string text;
        const std::string said = generate(dir, c.rows, status, text);
        EXPECT_NE(status, 0);
        // The nonzero status alone would also be met by a generator that failed to start; the
        // message shows that it refused the row for the expected reason.
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_TRUE(text.empty());
    }
}
