// qmflaggen against sources of its own: a good source becomes the table, and every fault is
// refused with the file and line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The status stays -1 when the generator did not exit by itself, for example after a signal. An
// empty table means that no file was written or that the file has nothing in it.
struct Generated {
    int status = -1;
    std::string errors;
    std::string table;
};

// Runs the generator on the source text in a scratch folder of its own.
Generated generate(const std::string &source)
{
    // The process id keeps test programs that run at the same time apart. Calls within one process
    // share the path, so each call has to remove the folder before the next one starts.
    const fs::path folder = fs::temp_directory_path() / ("qmflaggen-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the generator opens it.
    std::ofstream(folder / "flags.flagsrc", std::ios::binary) << source;
    const std::string command = std::string("'") + QM_FLAGGEN + "' --source '" + (folder / "flags.flagsrc").string() +
                                "' --output '" + (folder / "table.cpp").string() + "' 2>'" +
                                (folder / "errors.txt").string() + "'";
    Generated run;
    const int raw = std::system(command.c_str());
    // std::system gives a wait status, not the exit code, so the code has to be unpacked before it
    // can be compared with 0 or 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream errors, table;
    errors << std::ifstream(folder / "errors.txt").rdbuf();
    run.errors = errors.str();
    if (fs::exists(folder / "table.cpp"))
        table << std::ifstream(folder / "table.cpp").rdbuf();
    run.table = table.str();
    fs::remove_all(folder);
    return run;
}

}  // namespace

TEST(FlagGen, AGoodSourceBecomesTheTableWithItsTextsEscaped)
{
    const Generated run =
        generate("# a comment\n\n10 \"Say \\\"hi\\\"\"\n600-603 \"(gone)\"\notherwise \"caf\xC3\xA9\"\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    // A single number becomes a range with equal ends, 10 to 10.
    EXPECT_NE(run.table.find("{10, 10, L\"Say \\\"hi\\\"\"},"), std::string::npos) << run.table;
    EXPECT_NE(run.table.find("{600, 603, L\"(gone)\"},"), std::string::npos) << run.table;
    // The otherwise text is kept apart from the rows, so 10 and 600-603 make two.
    EXPECT_NE(run.table.find("kProgramFlagRowCount = 2;"), std::string::npos) << run.table;
    // The UTF-8 bytes C3 A9 are one character, U+00E9, and come out as one escape.
    EXPECT_NE(run.table.find("kProgramFlagOtherwise = L\"caf\\U000000E9\";"), std::string::npos) << run.table;
}

TEST(FlagGen, EveryFaultIsRefusedNamingItsLine)
{
    struct Case {
        const char *source;
        const char *expected;  // the line and a part of the complaint
    } cases[] = {
        {"otherwise \"x\"\n10 text without quotes\n", "flags.flagsrc:2: expected NUMBER"},
        {"otherwise \"x\"\n10 \"one\" more\n", "flags.flagsrc:2: expected NUMBER"},
        {"otherwise \"x\"\n10 \"open\n", "flags.flagsrc:2: expected NUMBER"},
        {"otherwise \"x\"\n0 \"zero\"\n", "flags.flagsrc:2: \"0\" is no flag number"},
        {"otherwise \"x\"\nten \"ten\"\n", "flags.flagsrc:2: \"ten\" is no flag number"},
        {"otherwise \"x\"\n9-5 \"back\"\n", "flags.flagsrc:2: the range 9-5 ends before it starts"},
        {"otherwise \"x\"\n5-9 \"a\"\n7 \"b\"\n", "flags.flagsrc:3: a flag of 7 is described at line 2 too"},
        {"otherwise \"x\"\notherwise \"y\"\n", "flags.flagsrc:2: a second otherwise text"},
        {"10 \"a\"\n", "no otherwise text"},
    };
    for (const Case &c : cases) {
        const Generated run = generate(c.source);
        EXPECT_EQ(run.status, 1) << c.source;
        EXPECT_NE(run.errors.find(c.expected), std::string::npos) << c.source << "\n" << run.errors;
        EXPECT_TRUE(run.table.empty()) << c.source;
    }
}
