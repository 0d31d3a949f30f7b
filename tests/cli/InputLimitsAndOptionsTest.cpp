// What qmcheck refuses, as a process: inputs past the size limits, inputs that never end, a
// temporary folder that fills up, option values and file names that are no such thing, and the
// places searched for a configuration without a home folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/ConfigurationSearch.h"
#include "core/Utf8.h"
#include "tests/cli/CommandLineRun.h"
#include "tests/cli/QmcheckRun.h"
#include "text/LoadLimit.h"

namespace {

// A file of the size whose rest after the text holds no data (sparse): cheap to make however
// large. The text must fill the first block a load looks at, or the zero bytes make it binary.
void makeSizedFile(const std::filesystem::path &path, int64_t size, const std::string &text)
{
    // The text goes in first and truncate then sets the length: a size past the end of the text
    // extends the file with bytes that read as zero, while a smaller size would cut the text
    // short.
    writeWholeFile(path, text);
    // ASSERT_EQ returns from this helper alone, so after a failure here the calling test still
    // runs on, with the failure recorded.
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

// The cases fill these fields by position, so a field moved or inserted here shifts the values of
// every row in the table.
struct ProcessCase {
    const char *label;
    std::vector<std::string> args;  // after "--cfg" and the built configuration unless noConfig
    std::string inputPath;          // the standard input when set ("" is the scratch's .stdin)
    // Set one by one over what qmcheckRun prepared, so a case names just the variables it changes.
    std::map<std::string, std::string> environment;
    // Words put before the program and its arguments. In the shell case the program arrives as $0
    // and its arguments as $@, and exec lets it take the place of the shell.
    std::vector<std::string> wrapper;
    // In the table 1 goes with a refused argument, 3 with a failed temporary file, 4 with a file
    // or input that cannot be used and 5 with binary input.
    int exitCode;
    std::string errorPart;   // a piece of the standard error ("" for none expected)
    std::string outputPart;  // a piece of the standard output
};

// The rows share one scratch folder, which is also where the relative file names in their
// arguments are looked up.
TEST(InputLimitsAndOptions, InputsPastTheLimitsAndBadArgumentsEndWithTheirExitStatusAndSayWhy)
{
    ScratchFolder scratch("qm_limits");
    ASSERT_FALSE(scratch.path.empty());
    const std::filesystem::path &folder = scratch.path;
    writeWholeFile(folder / "page.html",
                   "<!DOCTYPE html><html lang=en><head><title>t</title></head><body><p>x</p></body></html>\n");
    writeWholeFile(folder / "-dash.html",
                   "<!DOCTYPE html><html lang=en><head><title>t</title></head><body><p>x</p></body></html>\n");
    // One byte over the limit is the smallest size that has to be refused. The text is 100,008
    // bytes long, and the rest up to the limit is a hole.
    makeSizedFile(folder / "huge.html", kDocumentMaxBytes + 1, "<p>" + std::string(100000, 'x') + "</p>\n");
    // With no text the content is zero bytes throughout, yet the expected errors speak of the
    // size, so the size has to be judged before the content.
    makeSizedFile(folder / "huge.cfg", kSettingsFileMaxBytes + 1, "");
    // More than the 1 MB a file may grow to under the size limit below.
    writeWholeFile(folder / "two-megabytes.html", "<p>" + std::string(2 << 20, 'x') + "</p>\n");

    // The two cases that copy standard input are bounded in different ways. The endless one writes
    // to /dev/shm, which is memory on Linux, until the 256 MB limit stops it. The other sends
    // 2,097,160 bytes while prlimit lets a file grow to 1,048,576, so the write fails about
    // halfway and the exit status is 3, not 4.
    const std::vector<ProcessCase> cases = {
        {"a document past the size limit is not read",
         {"huge.html"},
         "",
         {},
         {},
         4,
         "",
         "larger than 256 MB, the most that is read"},
        {"a standard input that never ends stops at the limit",
         {},
         "",
         {{"TMPDIR", "/dev/shm"}},
         {"/bin/sh", "-c", "yes '<p>x</p>' | exec \"$0\" \"$@\""},
         4,
         ": the standard input is larger than 256 MB, the most a document may have",
         ""},
        {"a binary standard input is refused by its first block, before it is copied",
         {},
         "/dev/zero",
         {},
         {},
         5,
         ": error in input (binary file?)",
         ""},
        {"a temporary folder that fills up ends the copy",
         {},
         (folder / "two-megabytes.html").string(),
         {},
         {"/usr/bin/prlimit", "--fsize=1048576"},
         3,
         ": failed to write temporary file",
         ""},
        {"an options file that never ends is not used",
         {"--veo", "/dev/zero", "page.html"},
         "",
         {},
         {},
         4,
         ": could not use the options file \"/dev/zero\": not a regular file",
         ""},
        {"an options file past its limit is not used",
         {"--veo", "huge.cfg", "page.html"},
         "",
         {},
         {},
         4,
         ": could not use the options file \"huge.cfg\": larger than 64 MB, the most a settings file may have",
         ""},
        {"a user-functions file that never ends is not used",
         {"--uf", "/dev/zero", "page.html"},
         "",
         {},
         {},
         4,
         "not a regular file",
         ""},
        {"a configuration past its limit is not loaded",
         {"--cfg", "huge.cfg", "page.html"},
         "",
         {},
         {},
         4,
         ": could not load configuration file \"huge.cfg\": larger than 64 MB",
         ""},
        {"a configuration that never ends is not loaded",
         {"--cfg", "/dev/zero", "page.html"},
         "",
         {},
         {},
         4,
         ": could not load configuration file \"/dev/zero\"",
         ""},
        {"an empty file name is refused, not read as the standard input",
         {""},
         "/dev/zero",
         {},
         {},
         1,
         ": empty file name",
         ""},
        {"after -- a name that starts with a dash is a file",
         {"--", "-dash.html"},
         "",
         {},
         {},
         0,
         "",
         "File 1 of 1: -dash.html"},
    };
    for (const ProcessCase &c : cases) {
        SCOPED_TRACE(c.label);
        ProcessRun run = qmcheckRun(folder, c.args);
        // A case with its own --cfg replaces the whole argument list, so the built configuration
        // is not named beside it. The size test comes first because the standard input cases have
        // no argument at all, and args[0] would then be out of range.
        if (c.args.size() >= 2 && c.args[0] == "--cfg")
            run.args = c.args;
        run.inputPath = c.inputPath;
        run.wrapper = c.wrapper;
        for (const auto &[name, value] : c.environment)
            run.environment[name] = value;
        const ProcessResult result = run.run();
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err << result.out.substr(0, 2000);
        // An empty errorPart does not ask for an empty standard error, just for no message that
        // starts with the program's name.
        if (c.errorPart.empty())
            EXPECT_EQ(result.err.find(kQmcheckProgram + ": "), std::string::npos) << result.err;
        else
            EXPECT_NE(result.err.find(c.errorPart), std::string::npos) << result.err;
        // An empty outputPart is found at position 0, so this check passes for the cases that
        // expect nothing in particular.
        EXPECT_NE(result.out.find(c.outputPart), std::string::npos) << result.out.substr(0, 2000);
    }
}

TEST(InputLimitsAndOptions, WithoutAHomeFolderNoFolderAtTheRootIsSearched)
{
    ScratchFolder scratch("qm_nohome");
    ASSERT_FALSE(scratch.path.empty());
    // Built by hand, since qmcheckRun would add --cfg and the search for a configuration would not
    // take place. No page.html is written either: the run is expected to end before it needs one.
    ProcessRun run;
    run.program = kQmcheckProgram;
    run.folder = scratch.path;
    run.args = {"page.html"};
    // env -u removes the variable, which is a different state from HOME set to an empty string.
    // The empty value is covered by the test of the search places below.
    run.wrapper = {"/usr/bin/env", "-u", "HOME"};
    const ProcessResult result = run.run();
    if (std::filesystem::exists("/etc/qmcheck/qmcheckV260.cfg"))
        GTEST_SKIP() << "a configuration in /etc/qmcheck is found before any other";
    EXPECT_EQ(result.exitCode, 4);
    // The whole text is compared, so a place built from a missing home, such as
    // "/.qmcheck/qmcheckV260.cfg", would show up as an extra entry and fail the test.
    EXPECT_EQ(result.err, kQmcheckProgram + ": could not load/find configuration file \"./qmcheckV260.cfg\", or "
                                            "\"/etc/qmcheck/qmcheckV260.cfg\"\n");
}

TEST(InputLimitsAndOptions, WithoutAConfigurationThePlacesAreListedInTheOrderSearched)
{
    ScratchFolder scratch("qm_noconfig");
    ASSERT_FALSE(scratch.path.empty());
    ProcessRun run;
    run.program = kQmcheckProgram;
    run.folder = scratch.path;
    run.args = {"page.html"};
    // HOME is the fresh scratch folder, so neither the current folder nor the two places under the
    // home folder hold a configuration.
    run.environment = {{"HOME", scratch.path.string()}};
    const ProcessResult result = run.run();
    if (std::filesystem::exists("/etc/qmcheck/qmcheckV260.cfg"))
        GTEST_SKIP() << "a configuration in /etc/qmcheck is found before the last place";
    const std::string home = scratch.path.string();
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_EQ(result.err, kQmcheckProgram + ": could not load/find configuration file \"./qmcheckV260.cfg\", \"" +
                              home + "/.qmcheck/qmcheckV260.cfg\", \"/etc/qmcheck/qmcheckV260.cfg\", or \"" + home +
                              "/.config/qmcheck/qmcheckV260.cfg\"\n");
}

// Calls the search function directly, so this test does not depend on what the machine has in
// /etc. The current folder is not among the places it returns.
TEST(InputLimitsAndOptions, TheHomeFolderPlacesAreSearchedOnlyWithAHomeFolder)
{
    struct Case {
        const char *home;
        std::vector<std::string> places;
    };
    const std::vector<Case> cases = {
        {"/home/ann", {"/home/ann/.qmcheck/q.cfg", "/etc/qmcheck/q.cfg", "/home/ann/.config/qmcheck/q.cfg"}},
        {nullptr, {"/etc/qmcheck/q.cfg"}},
        {"", {"/etc/qmcheck/q.cfg"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.home == nullptr ? "(unset)" : c.home);
        std::vector<std::string> places;
        // The places are wide strings and are turned into UTF-8 to compare with the table. The
        // vectors must agree in order as well as in content.
        for (const StrStore &place : configurationSearchPlaces(L"q.cfg", c.home))
            places.push_back(toUtf8StdString(place.getString()));
        EXPECT_EQ(places, c.places);
    }
}

// Parses the arguments inside the test process through CommandLineRun, which is why the messages
// start with plain "qmcheck" and not with the path of the program.
TEST(InputLimitsAndOptions, OptionValuesAndArgumentsThatAreNoSuchThingAreRefused)
{
    const std::string noMsgId = ": --nomsgid must be set to message id numbers separated by commas (example: "
                                "--nomsgid=2023082600,2016053102 )\n";
    struct Case {
        std::vector<std::string> args;
        std::string errors;  // "" for a command line that is accepted
        std::vector<std::string> files;
    };
    // One bad item refuses the whole list: "12,x" fails although 12 is a number, and "12abc" fails
    // although it starts with one. Spaces and tabs around the items are accepted.
    const std::vector<Case> cases = {
        {{"--nomsgid=abc"}, noMsgId, {}},
        {{"--nomsgid=12,x"}, noMsgId, {}},
        {{"--nomsgid=12abc"}, noMsgId, {}},
        {{"--nomsgid=--5"}, noMsgId, {}},
        {{"--nomsgid=5-"}, noMsgId, {}},
        {{"--nomsgid=1.5"}, noMsgId, {}},
        {{"--nomsgid=12, 34,\t56", "a.html"}, "", {"a.html"}},
        // Not an id, but a number, and no id at all: ignored as before.
        {{"--nomsgid=-5", "a.html"}, "", {"a.html"}},
        {{"--nomsgid=", "--nomsgid=, ", "a.html"}, "", {"a.html"}},
        {{""}, ": empty file name\n", {}},
        {{"a.html", ""}, ": empty file name\n", {}},
        {{"--"}, "", {}},
        {{"--", "-e", "--full", "--"}, "", {"-e", "--full", "--"}},
        {{"-e", "--", "a.html"}, "", {"a.html"}},
        // After the first file every argument is a file, as before.
        {{"a.html", "--", "b.html"}, "", {"a.html", "--", "b.html"}},
    };
    for (const Case &c : cases) {
        std::string line;
        for (const std::string &arg : c.args)
            line += "[" + arg + "]";
        // The brackets make an empty argument visible in a failure, as "[a.html][]".
        SCOPED_TRACE(line);
        CommandLineRun run(c.args);
        EXPECT_EQ(run.stderrText, c.errors.empty() ? "" : "qmcheck" + c.errors);
        // An accepted command line leaves the exit code unset, because parsing has not ended the
        // program. A refused one must have set it to 1, and an unset value fails that comparison
        // too.
        if (c.errors.empty()) {
            EXPECT_FALSE(run.exitCode.has_value());
            std::vector<std::string> files;
            for (uint64_t i = 0; i < run.options.fileNames.getCount(); ++i)
                files.push_back(toUtf8StdString(run.options.fileNames.getString(i)));
            EXPECT_EQ(files, c.files);
        } else {
            EXPECT_EQ(run.exitCode, 1);
        }
    }
}

}  // namespace
