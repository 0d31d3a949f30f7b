// File access of rule programs is --danger alone, and only for rule code the user named: a
// configuration found in the current folder without --cfg, or an options file that changes
// the configuration or user-functions files, withdraws it with one line on the standard error.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

const char *const kWriter =
    "function onStartValidation() { $r = writeFile('out.txt', 'hi'); writeFile('', 'answer=' + $r, 8); }\n";

struct Setup {
    bool danger = false;
    bool configInFolder = false;  // copy the configuration into the folder and give no --cfg
    bool optionsFile = false;     // a --veo file naming another user-functions file
};

struct Outcome {
    ProcessResult result;
    bool written = false;
    std::string written_text;
};

Outcome run(const Setup &setup)
{
    Outcome outcome;
    ScratchFolder scratch{"qm_danger"};
    if (scratch.path.empty())
        return outcome;
    writeWholeFile(scratch.path / "uf.txt", kWriter);
    writeWholeFile(scratch.path / "other.txt", kWriter);
    writeWholeFile(scratch.path / "page.html", "<!DOCTYPE html>\n<title>t</title><p>x</p>\n");
    writeWholeFile(scratch.path / "options.veo",
                   "<zeqvalengineoptionsexport><general userfunctionsfilename1=\"other.txt\"/>"
                   "</zeqvalengineoptionsexport>\n");
    ProcessRun process = qmcheckRun(scratch.path, {"--uf", "uf.txt"});
    if (setup.configInFolder) {
        writeWholeFile(scratch.path / "qmcheckV260.cfg", readWholeFile(kBuiltConfiguration));
        process.args.erase(process.args.begin(), process.args.begin() + 2);  // no "--cfg" and its file
    }
    if (setup.danger)
        process.args.push_back("--danger");
    if (setup.optionsFile)
        process.args.insert(process.args.end(), {"--veo", "options.veo"});
    process.args.push_back("page.html");
    outcome.result = process.run();
    outcome.written = std::filesystem::exists(scratch.path / "out.txt");
    if (outcome.written)
        outcome.written_text = readWholeFile(scratch.path / "out.txt");
    return outcome;
}

}  // namespace

TEST(FilePermission, OnlyDangerGivesRuleCodeFileAccess)
{
    Outcome without = run({});
    EXPECT_NE(without.result.out.find("answer=3\n"), std::string::npos) << without.result.out;
    EXPECT_FALSE(without.written);
    EXPECT_EQ(without.result.err, "");

    Outcome with = run({.danger = true});
    EXPECT_NE(with.result.out.find("answer=0\n"), std::string::npos) << with.result.out;
    EXPECT_EQ(with.written_text, "hi\n");
    EXPECT_EQ(with.result.err, "");
}

TEST(FilePermission, RuleCodeTheUserDidNotNameGetsNone)
{
    Outcome found = run({.danger = true, .configInFolder = true});
    EXPECT_NE(found.result.out.find("answer=3\n"), std::string::npos) << found.result.out;
    EXPECT_FALSE(found.written);
    EXPECT_NE(found.result.err.find("--danger ignored: the configuration was found in the current folder"),
              std::string::npos)
        << found.result.err;

    Outcome switched = run({.danger = true, .optionsFile = true});
    EXPECT_NE(switched.result.out.find("answer=3\n"), std::string::npos) << switched.result.out;
    EXPECT_FALSE(switched.written);
    EXPECT_NE(switched.result.err.find("--danger withdrawn: the options file \"options.veo\" changes the "
                                       "configuration or user-functions files"),
              std::string::npos)
        << switched.result.err;
}
