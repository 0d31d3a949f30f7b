/*
 * Checks how qmcheck turns its argument vector into CommandLineOptions and what it prints on the
 * way. Most tests build a CommandLineRun, whose constructor passes the arguments to
 * handleCommandLine and then keeps the exit code and both output texts; an empty exit code means
 * the program goes on to validate. The long switches are instead fed straight to parseCommandLine
 * and compared with their short forms. Arguments are UTF-8 bytes, and stored strings are converted
 * back to UTF-8 before comparison. One test changes the locale of the whole process, so it has to
 * restore it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CommandLineOptions.h"
#include "tests/cli/CommandLineRun.h"

namespace {

using Opt = CommandLineOptions;

// Holds the default program name of CommandLineRun, so a test that passes another name has to
// spell out its own text.
const std::string kUsageHint = "Usage: qmcheck [OPTION]... [FILE]...\nTry 'qmcheck --help' for more information.\n";

// Keeps order and duplicates, so a test can compare the whole list.
std::vector<std::string> fileNamesOf(const CommandLineOptions &options)
{
    std::vector<std::string> names;
    for (uint64_t i = 0; i < options.fileNames.getCount(); ++i)
        names.push_back(toUtf8StdString(options.fileNames.getString(i)));
    return names;
}

std::string utf8(const StrStore &text)
{
    return toUtf8StdString(text.getString());
}

struct BadCase {
    std::vector<std::string> args;
    // 1 for an unknown option or a bad value, 2 for options that exclude or require each other; 2
    // when both kinds occur.
    int exitCode;
    // The test puts the name in front of the first line only, so a case with two error lines
    // writes "qmcheck" itself before the second.
    std::string errors;  // without the program name in front of each line
};

TEST(CommandLineParser, BadCommandLinesReportEveryProblemAndTheUsageHint)
{
    // The message lists the whole group in a fixed order, whichever members were given: "-e -w"
    // and "-ef" both yield this line.
    const std::string conflictLevels = ": only one allowed: --errorsonly (-e), --errwarnonly (-w), --full (-f)\n";
    const std::string conflictOutput = ": only one allowed: --json (-j), --listonly (-l), --normal (-n), --xml (-x)\n";
    // Letters of a short cluster are judged one by one: "-ez" complains about z alone, "-zy" gives
    // a line for each. An unknown non-ASCII letter is quoted whole, not byte by byte. The limits
    // are tried from just outside, such as 39 for a minimum of 40.
    const std::vector<BadCase> cases = {
        {{"--bogus", "a.html"}, 1, ": unrecognized option '--bogus'\n"},
        {{"--cfg=x.cfg"}, 1, ": unrecognized option '--cfg=x.cfg'\n"},
        {{"--maxerr"}, 1, ": unrecognized option '--maxerr'\n"},
        {{"--Help"}, 1, ": unrecognized option '--Help'\n"},
        {{"-ez"}, 1, ": unrecognized option '-z'\n"},
        {{"-zy"}, 1, ": unrecognized option '-z'\nqmcheck: unrecognized option '-y'\n"},
        {{"-\xc3\xa9"}, 1, ": unrecognized option '-\xc3\xa9'\n"},
        {{"--linelen=39"}, 1, ": --linelen must be set to 40 or greater (example: --linelen=80 )\n"},
        {{"--linelen="}, 1, ": --linelen must be set to 40 or greater (example: --linelen=80 )\n"},
        {{"--maxerr=0"}, 1, ": --maxerr must be set to 1 or greater (example: --maxerr=10 )\n"},
        {{"--maxwarn=-5"}, 1, ": --maxwarn must be set to 1 or greater (example: --maxwarn=10 )\n"},
        // A number with anything after its digits, or none, is refused, not read as its digits.
        {{"--maxerr=1e6"}, 1, ": --maxerr must be set to 1 or greater (example: --maxerr=10 )\n"},
        {{"--maxerr=10abc"}, 1, ": --maxerr must be set to 1 or greater (example: --maxerr=10 )\n"},
        {{"--maxerr=7 "}, 1, ": --maxerr must be set to 1 or greater (example: --maxerr=10 )\n"},
        {{"--maxerr=x"}, 1, ": --maxerr must be set to 1 or greater (example: --maxerr=10 )\n"},
        {{"--maxwarn=5.0"}, 1, ": --maxwarn must be set to 1 or greater (example: --maxwarn=10 )\n"},
        {{"--linelen=80px"}, 1, ": --linelen must be set to 40 or greater (example: --linelen=80 )\n"},
        {{"--wcag2=x"},
         1,
         ": --wcag2 must be set to 0 (off), 1 (A), 2 (AA), or 3 (AAA) to set conformance level "
         "(example: --wcag2=2 )\n"},
        {{"--wcag2="},
         1,
         ": --wcag2 must be set to 0 (off), 1 (A), 2 (AA), or 3 (AAA) to set conformance level "
         "(example: --wcag2=2 )\n"},
        {{"--wcag2=4"},
         1,
         ": --wcag2 must be set to 0 (off), 1 (A), 2 (AA), or 3 (AAA) to set conformance level "
         "(example: --wcag2=2 )\n"},
        // Saturated, not wrapped round to 2.
        {{"--wcag2=4294967298"},
         1,
         ": --wcag2 must be set to 0 (off), 1 (A), 2 (AA), or 3 (AAA) to set conformance level "
         "(example: --wcag2=2 )\n"},
        {{"--cfg"}, 1, ": missing config/cfg file after --cfg\n"},
        {{"--format"}, 1, ": missing format string after --format\n"},
        {{"--uf"}, 1, ": missing user function file after --uf\n"},
        {{"--uf2"}, 1, ": missing user function file after --uf2\n"},
        {{"--veo"}, 1, ": missing veo file file after --veo\n"},
        {{"\xff.html"}, 1, ": invalid UTF-8 in argument '\xff.html'\n"},
        {{"--cfg", "c\xc0.cfg"}, 1, ": invalid UTF-8 in argument 'c\xc0.cfg'\n"},
        {{"-e", "-w", "a"}, 2, conflictLevels},
        {{"-ef"}, 2, conflictLevels},
        {{"--errwarnonly", "--full"}, 2, conflictLevels},
        {{"-s", "--verbose"}, 2, ": only one allowed: --short (-s), --verbose (-v)\n"},
        {{"--format", "X", "a"}, 2, ": --format option requires --listonly\n"},
        {{"-j", "-x", "a"}, 2, conflictOutput},
        {{"-n", "-l"}, 2, conflictOutput},
        {{"-t", "-j", "a"}, 2, ": --tree option requires --normal (the default)\n"},
        {{"--tree=c", "-l"}, 2, ": --tree option requires --normal (the default)\n"},
        {{"--linelen=80", "-x"}, 2, ": --linelen=NUM option requires --normal (the default)\n"},
        // Value errors first, then the combination checks, whose code wins.
        {{"--bogus", "-e", "-w"}, 2, ": unrecognized option '--bogus'\nqmcheck" + conflictLevels},
        {{"-e", "-w", "--maxerr=0"},
         2,
         ": --maxerr must be set to 1 or greater (example: --maxerr=10 )\nqmcheck" + conflictLevels},
        // Errors win over help.
        {{"--help", "--bogus"}, 1, ": unrecognized option '--bogus'\n"},
    };
    for (const BadCase &c : cases) {
        // Brackets around each argument make blanks visible in a failure, as in "[--maxerr=7 ]".
        std::string line;
        for (const std::string &arg : c.args)
            line += "[" + arg + "]";
        SCOPED_TRACE(line);
        CommandLineRun run(c.args);
        // Must be an ASSERT: the next line dereferences the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(run.exitCode.has_value());
        EXPECT_EQ(*run.exitCode, c.exitCode);
        EXPECT_EQ(run.options.errorFlag, 1);
        // Compares the complete text, so an additional, missing or reordered error line fails the
        // case.
        EXPECT_EQ(run.stderrText, "qmcheck" + c.errors);
        // The hint goes to stdout and appears once, however many errors stderr holds. For "--help
        // --bogus" it is also all that stdout gets.
        EXPECT_EQ(run.stdoutText, kUsageHint);
    }
}

TEST(CommandLineParser, ErrorLinesAndUsageCarryTheProgramNameAsGiven)
{
    // The path in front of the name must survive in the error line and in both usage lines.
    CommandLineRun run({"-z"}, "/opt/bin/qmcheck");
    EXPECT_EQ(run.stderrText, "/opt/bin/qmcheck: unrecognized option '-z'\n");
    EXPECT_EQ(run.stdoutText, "Usage: /opt/bin/qmcheck [OPTION]... [FILE]...\n"
                              "Try '/opt/bin/qmcheck --help' for more information.\n");

    // With no argument vector set, the name falls back to "qmcheck".
    CommandLineOptions noArguments;
    EXPECT_STREQ(noArguments.getProgramName(), L"qmcheck");
    EXPECT_STREQ(noArguments.getUsageLineA(), "Usage: qmcheck [OPTION]... [FILE]...");
}

TEST(CommandLineParser, EveryLongSwitchSetsTheBitOfItsShortForm)
{
    struct Switch {
        const char *longName;
        char shortName;  // 0: long form only
        uint64_t bit;
    };
    // "tree=c" is listed as a switch of its own because it sets a different bit from plain "tree".
    const Switch switches[] = {
        {"version", 'V', Opt::optVersion},
        {"errorsonly", 'e', Opt::optErrorsOnly},
        {"json", 'j', Opt::optJson},
        {"help", 'H', Opt::optHelp},
        {"nocomments", 'c', Opt::optNoComments},
        {"errwarnonly", 'w', Opt::optErrWarnOnly},
        {"short", 's', Opt::optShort},
        {"full", 'f', Opt::optFull},
        {"access", 'a', Opt::optAccess},
        {"nomobile", 'm', Opt::optNoMobile},
        {"noseo", 'S', Opt::optNoSeo},
        {"nosecurity", 'u', Opt::optNoSecurity},
        {"nocss", 0, Opt::optNoCss},
        {"listonly", 'l', Opt::optListOnly},
        {"tree", 't', Opt::optTree},
        {"xml", 'x', Opt::optXml},
        {"css", 'C', Opt::optCss},
        {"normal", 'n', Opt::optNormal},
        {"tree=c", 'T', Opt::optTreeCompact},
        {"verbose", 'v', Opt::optVerbose},
        {"nfccheck", 0, Opt::optNfcCheck},
        {"noregular", 'r', Opt::optNoRegular},
        {"strictamp", 0, Opt::optStrictAmp},
        {"reqquotes", 'q', Opt::optReqQuotes},
        {"danger", 0, Opt::optDanger},
        {"noheader", 'h', Opt::optNoHeader},
        {"std", 0, Opt::optStd},
    };
    for (const Switch &s : switches) {
        SCOPED_TRACE(s.longName);
        CommandLineOptions longForm;
        // A writable array, since argv holds char pointers and a string literal does not convert
        // to one.
        char program[] = "qmcheck";
        std::string arg = std::string("--") + s.longName;
        // The entries point into program and arg, so both must outlive the parse. The closing null
        // is not counted in argc.
        char *argv[] = {program, arg.data(), nullptr};
        longForm.argc = 2;
        longForm.argv = argv;
        CapturedStream errors;
        parseCommandLine(longForm, errors.get());
        // Equality, not a mask test, so a switch that sets a further bit fails too.
        EXPECT_EQ(longForm.optionBits, s.bit);
        EXPECT_EQ(errors.text(), "");
        // Without this guard the argument would be a dash followed by a NUL, which reads as a lone
        // dash and sets no bit.
        if (s.shortName != 0) {
            CommandLineRun shortForm({std::string("-") + s.shortName});
            EXPECT_EQ(shortForm.options.optionBits, s.bit);
        }
    }
}

TEST(CommandLineParser, FileNamesEndTheOptions)
{
    // Once "a.html" is taken, the rest are file names, even "--" and the unknown "--bogus", which
    // therefore raises no error.
    CommandLineRun afterFile({"-e", "a.html", "-x", "--bogus", "--"});
    EXPECT_FALSE(afterFile.exitCode.has_value());
    EXPECT_EQ(afterFile.options.optionBits, Opt::optErrorsOnly);
    EXPECT_EQ(fileNamesOf(afterFile.options), (std::vector<std::string>{"a.html", "-x", "--bogus", "--"}));

    // A lone dash sets nothing.
    CommandLineRun dash({"-", "-x", "b.html"});
    // The dash neither counts as a file name nor ends the options: "-x" after it still takes
    // effect.
    EXPECT_FALSE(dash.exitCode.has_value());
    EXPECT_EQ(dash.options.optionBits, Opt::optXml);
    EXPECT_EQ(fileNamesOf(dash.options), (std::vector<std::string>{"b.html"}));

    // A name given twice is kept twice.
    CommandLineRun unicode({"caf\xc3\xa9.html", "caf\xc3\xa9.html"});
    EXPECT_EQ(fileNamesOf(unicode.options), (std::vector<std::string>{"caf\xc3\xa9.html", "caf\xc3\xa9.html"}));
}

TEST(CommandLineParser, OptionValues)
{
    // Options with a separate value take the next argument even if it looks like an option: "-x"
    // becomes the config file and "--json" the format. "-l" is there because --format requires
    // --listonly.
    CommandLineRun run({"--cfg", "-x", "--format", "--json", "--uf", "u1.txt", "--uf2", "u2.txt", "-l", "--maxerr=5",
                        "--maxwarn=10", "--nomsgid=1,2", "--nomsgid=3", "--wcag2=2", "page.html"});
    ASSERT_FALSE(run.exitCode.has_value()) << run.stderrText;
    const CommandLineOptions &o = run.options;
    EXPECT_EQ(utf8(o.configFile), "-x");
    EXPECT_EQ(utf8(o.format), "--json");
    EXPECT_EQ(utf8(o.userFunctionsFile), "u1.txt");
    EXPECT_EQ(utf8(o.userFunctionsFile2), "u2.txt");
    EXPECT_EQ(o.maxErrors, 5);
    EXPECT_EQ(o.maxWarnings, 10);
    // Repeated --nomsgid values accumulate instead of replacing each other.
    EXPECT_EQ(utf8(o.noMsgIdList), "1,2, 3");
    EXPECT_EQ(o.wcag2Level, 2);
    // The access bit comes from --wcag2=2. No XML or JSON bit may appear, as those two arguments
    // were consumed as values.
    EXPECT_EQ(o.optionBits, Opt::optListOnly | Opt::optAccess);
    EXPECT_EQ(fileNamesOf(o), (std::vector<std::string>{"page.html"}));
    // Stays at -1 as long as --linelen is not given.
    EXPECT_EQ(o.lineLength, -1);
}

TEST(CommandLineParser, NumbersAreWholeDecimalsAndSaturate)
{
    struct NumberCase {
        const char *arg;
        int32_t maxErrors;
    };
    // Leading blanks and a plus sign are accepted, though a trailing blank is refused. Leading
    // zeros do not mean octal, so 0009 is 9, and 99999999999 is clamped to 2147483647.
    const NumberCase cases[] = {
        {"--maxerr= +7", 7},
        {"--maxerr=0009", 9},
        {"--maxerr=99999999999", INT32_MAX},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.arg);
        CommandLineRun run({c.arg});
        EXPECT_FALSE(run.exitCode.has_value());
        EXPECT_EQ(run.options.maxErrors, c.maxErrors);
    }

    // 40 is the smallest width accepted; 39 is an error.
    CommandLineRun lineLength({"--linelen=40"});
    EXPECT_EQ(lineLength.options.lineLength, 40);
    CommandLineRun off({"--wcag2=0"});
    EXPECT_EQ(off.options.wcag2Level, 0);
    // Level 0 is stored but leaves the access bit clear, unlike level 2 above.
    EXPECT_FALSE(off.options.has(Opt::optAccess));
}

TEST(CommandLineParser, NoMsgIdListJoinsWithOneSeparator)
{
    // The first value already ends in a comma and blank, so no second separator is added.
    EXPECT_EQ(utf8(CommandLineRun({"--nomsgid=1, ", "--nomsgid=3"}).options.noMsgIdList), "1, 3");
    // An empty value contributes neither text nor separator, whether it comes first or, as below,
    // between two others.
    EXPECT_EQ(utf8(CommandLineRun({"--nomsgid=", "--nomsgid=4"}).options.noMsgIdList), "4");
    EXPECT_EQ(utf8(CommandLineRun({"--nomsgid=5", "--nomsgid=", "--nomsgid=6"}).options.noMsgIdList), "5, 6");
}

TEST(CommandLineParser, VeoFileMustExist)
{
    std::filesystem::path path = std::filesystem::temp_directory_path() / "qm_cli_options_test.veo";
    // The temporary stream is destroyed at the end of the statement, so the content is written and
    // the file closed before the run.
    std::ofstream(path) << "<x/>";
    CommandLineRun run({"--veo", path.string()});
    EXPECT_FALSE(run.exitCode.has_value()) << run.stderrText;
    EXPECT_EQ(utf8(run.options.veoFile), path.string());
    std::filesystem::remove(path);
}

TEST(CommandLineParser, LocaleCSwitchesTheWholeProcessLocale)
{
    // Copied into a string because a later setlocale call may overwrite the buffer the returned
    // pointer refers to.
    std::string saved = std::setlocale(LC_ALL, nullptr);
    CommandLineRun run({"--locale=C"});
    EXPECT_FALSE(run.exitCode.has_value());
    // The option acts on the process and leaves no trace in the bits.
    EXPECT_EQ(run.options.optionBits, 0u);
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    // Later tests in the same process would otherwise run under the "C" locale.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(CommandLineParser, DerivedTests)
{
    struct DerivedCase {
        std::vector<std::string> args;
        // True without any output switch as well as with -n; false for JSON, XML and list-only.
        bool normal;
        // Not the opposite of a special output: -l keeps the header, while -j, -x and -h drop it.
        bool header;
        // 10 when the CSS switch is given in either form, otherwise 6.
        int32_t jobType;
    };
    const std::vector<DerivedCase> cases = {
        {{}, true, true, 6},       {{"-n", "-C"}, true, true, 10}, {{"-j"}, false, false, 6},
        {{"-x"}, false, false, 6}, {{"-l"}, false, true, 6},       {{"-h", "--css"}, true, false, 10},
    };
    for (const DerivedCase &c : cases) {
        CommandLineRun run(c.args);
        EXPECT_EQ(run.options.isNormal(), c.normal);
        EXPECT_EQ(run.options.wantsFileHeader(), c.header);
        EXPECT_EQ(run.options.jobType(), c.jobType);
    }
}

}  // namespace
