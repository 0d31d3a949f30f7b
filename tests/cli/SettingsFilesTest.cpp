// The files of settings a run reads besides its documents (the configuration, the user functions,
// the options file, the message settings of the working folder), as a process: what is not a
// regular file is never waited on, and a file that cannot be used says which and why.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

namespace fs = std::filesystem;

const std::string kPage = "<!DOCTYPE html><html lang=en><head><title>t</title></head><body><p>x</p></body></html>\n";

// A run that waits on a FIFO would never end: each run has a time limit of its own, so that
// such a run fails (exit status 124) instead of holding the test suite.
constexpr const char *kTimeLimit = "60";

struct SettingsCase {
    const char *label;
    std::vector<std::string> args;  // after "--cfg" and the built configuration unless they begin with "--cfg"
    int exitCode;
    std::string errors;      // the whole standard error after the program's name ("" for none)
    std::string outputPart;  // a piece of the standard output ("" for an empty one)
};

std::string optionsNaming(const std::string &configuration)
{
    return "<zeqvalengineoptionsexport><general defaultconfigurationfilename=\"" + configuration +
           "\"/></zeqvalengineoptionsexport>\n";
}

class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path.empty());
        writeWholeFile(folder() / "page.html", kPage);
        ASSERT_EQ(mkfifo((folder() / "fifo").c_str(), 0600), 0);
        fs::create_directory(folder() / "folder");
        writeWholeFile(folder() / "missing-named.veo", optionsNaming("nowhere.cfg"));
        writeWholeFile(folder() / "bad-named.veo", optionsNaming("bad.cfg"));
        writeWholeFile(folder() / "bad.cfg", "not a configuration\n");
    }

    const fs::path &folder() const { return scratch.path; }

    ProcessResult run(const std::vector<std::string> &args, const fs::path &home = {}) const
    {
        ProcessRun process = qmcheckRun(folder(), args, home);
        if (!args.empty() && args[0] == "--cfg")
            process.args = args;
        process.wrapper = {"/usr/bin/timeout", kTimeLimit};
        return process.run();
    }

    void expectCases(const std::vector<SettingsCase> &cases) const
    {
        for (const SettingsCase &c : cases) {
            SCOPED_TRACE(c.label);
            const ProcessResult result = run(c.args);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err << result.out.substr(0, 2000);
            EXPECT_EQ(result.err, c.errors.empty() ? "" : kQmcheckProgram + c.errors);
            if (c.outputPart.empty())
                EXPECT_EQ(result.out, "");
            else
                EXPECT_NE(result.out.find(c.outputPart), std::string::npos) << result.out.substr(0, 2000);
        }
    }

    ScratchFolder scratch{"qm_settings"};
};

TEST_F(SettingsFiles, AFifoOrAFolderGivenForASettingsFileIsReportedWithoutWaitingOnIt)
{
    expectCases({
        {"a FIFO as the configuration",
         {"--cfg", "fifo", "page.html"},
         4,
         ": could not load configuration file \"fifo\": not a regular file\n",
         ""},
        {"a folder as the configuration",
         {"--cfg", "folder", "page.html"},
         4,
         ": could not load configuration file \"folder\": Is a directory\n",
         ""},
        // An options file that cannot be used is left out: the documents are still checked.
        {"a FIFO as the options file",
         {"--veo", "fifo", "page.html"},
         4,
         ": could not use the options file \"fifo\": not a regular file\n",
         "No errors or warnings"},
        {"a folder as the options file",
         {"--veo", "folder", "page.html"},
         4,
         ": could not use the options file \"folder\": Is a directory\n",
         "No errors or warnings"},
    });
    // User functions that cannot be used are left out; the documents are still checked.
    for (const char *name : {"fifo", "folder"}) {
        SCOPED_TRACE(name);
        const ProcessResult result = run({"--uf", name, "page.html"});
        EXPECT_EQ(result.exitCode, 4) << result.err;
        EXPECT_NE(result.err.find(std::string("\"") + name + "\""), std::string::npos) << result.err;
        EXPECT_NE(result.err.find(name == std::string("fifo") ? "not a regular file" : "Is a directory"),
                  std::string::npos)
            << result.err;
        EXPECT_NE(result.out.find("No errors or warnings"), std::string::npos) << result.out;
    }
}

TEST_F(SettingsFiles, AFifoInTheWorkingFolderHoldsNoRunAndIsReportedOrPassedOver)
{
    // The message settings are read from the working folder, also with --cfg.
    fs::rename(folder() / "fifo", folder() / "msgidcfg.xml");
    const ProcessResult withMessageSettings = run({"page.html"});
    EXPECT_EQ(withMessageSettings.exitCode, 0) << withMessageSettings.err;
    EXPECT_NE(withMessageSettings.err.find("\"./msgidcfg.xml\" could not be loaded"), std::string::npos)
        << withMessageSettings.err;
    EXPECT_NE(withMessageSettings.err.find("not a regular file"), std::string::npos) << withMessageSettings.err;
    EXPECT_NE(withMessageSettings.out.find("No errors or warnings"), std::string::npos) << withMessageSettings.out;

    // A configuration of the working folder that is none is passed over for the next place.
    fs::remove(folder() / "msgidcfg.xml");
    ASSERT_EQ(mkfifo((folder() / "qmcheckV260.cfg").c_str(), 0600), 0);
    const fs::path home = folder() / "home";
    fs::create_directories(home / ".qmcheck");
    fs::copy_file(kBuiltConfiguration, home / ".qmcheck" / "qmcheckV260.cfg");
    ProcessRun searched = qmcheckRun(folder(), {"page.html"}, home);
    searched.args = {"page.html"};
    searched.wrapper = {"/usr/bin/timeout", kTimeLimit};
    const ProcessResult result = searched.run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_NE(result.out.find("No errors or warnings"), std::string::npos) << result.out;
}

TEST_F(SettingsFiles, ASettingsFileThatCannotBeUsedSaysWhyAndFailsTheRunWithStatusFour)
{
    const std::string missingNamed = ": could not load configuration file \"nowhere.cfg\" named in the options file "
                                     "\"missing-named.veo\": No such file or directory\n";
    const std::string badNamed =
        ": could not load configuration file \"bad.cfg\" named in the options file \"bad-named.veo\"\n";
    expectCases({
        {"a missing configuration",
         {"--cfg", "missing.cfg", "page.html"},
         4,
         ": could not load configuration file \"missing.cfg\": No such file or directory\n",
         ""},
        {"a missing options file",
         {"--veo", "missing.veo", "page.html"},
         4,
         ": could not use the options file \"missing.veo\": No such file or directory\n",
         "No errors or warnings"},
        // The configuration an options file names fails as one given with --cfg: one line, and
        // no report in any form.
        {"an options file naming a missing configuration",
         {"--veo", "missing-named.veo", "page.html"},
         4,
         missingNamed,
         ""},
        {"... with -j", {"-j", "--veo", "missing-named.veo", "page.html", "page.html"}, 4, missingNamed, ""},
        {"... with -x", {"-x", "--veo", "missing-named.veo", "page.html", "page.html"}, 4, missingNamed, ""},
        {"an options file naming a configuration that does not load",
         {"--veo", "bad-named.veo", "page.html"},
         4,
         badNamed,
         ""},
        {"... with -j", {"-j", "--veo", "bad-named.veo", "page.html"}, 4, badNamed, ""},
        {"an empty configuration name is refused, not searched for",
         {"--cfg", "", "page.html"},
         1,
         ": empty file name after --cfg\n",
         "Usage: "},
        {"an empty options file name is refused",
         {"--veo", "", "page.html"},
         1,
         ": empty file name after --veo\n",
         "Usage: "},
        {"an empty user-functions file name is refused, not taken as none",
         {"--uf", "", "page.html"},
         1,
         ": empty file name after --uf\n",
         "Usage: "},
        {"... and so is an empty second one",
         {"--uf2", "", "page.html"},
         1,
         ": empty file name after --uf2\n",
         "Usage: "},
    });
}

}  // namespace
