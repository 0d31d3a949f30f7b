/*
 * Pins what qmcheck prints for its help and version options and that it then ends with exit code
 * 0. Each test builds a CommandLineRun from an argument list and reads the exit code and the
 * captured output from it. The help text is compared byte for byte with one constant, while of the
 * version text only the first line and the number of lines are fixed. The test for hidden options
 * searches that constant and not a run, so it says something about the program only together with
 * the first test, which holds the two equal.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/CommandLineRun.h"

namespace {

// Compared as a whole, so spacing, blank lines and the final newline count. A change to an option,
// a default or an exit code in the program's help has to be made here in the same words.
const char *const kHelpText = "Usage: qmcheck [OPTION]... [FILE]...\n"
                              "\n"
                              "Validation control:\n"
                              "  -a, --access              turn on accessibility checking (default off)\n"
                              "      --cfg [FILE]          specify a cfg file (overrides default cfg file)\n"
                              "  -C, --css                 document is CSS (force CSS syntax checking)\n"
                              "      --nocss               turn off CSS checking in HTML (default on)\n"
                              "  -m, --nomobile            turn off mobile messages (default on)\n"
                              "  -u, --nosecurity          turn off security messages (default on)\n"
                              "  -S, --noseo               turn off SEO/search engine messages (default on)\n"
                              "  -q  --reqquotes           require all attribute values be quoted\n"
                              "      --std                 standards-compliant check\n"
                              "      --strictamp           require strict ampersand encoding (default off)\n"
                              "      --uf [FILE]           specify a user functions file\n"
                              "      --uf2 [FILE]          specify a 2nd user functions file\n"
                              "      --wcag2=NUM           set WCAG2 conformance level 1-3 or 0 for off\n"
                              "\n"
                              "Output control:\n"
                              "  -e, --errorsonly          show errors only\n"
                              "  -w, --errwarnonly         show errors and warnings only (default)\n"
                              "      --format [FORMAT]     set message format (for -l; see documentation)\n"
                              "  -f, --full                full validation (all message types)\n"
                              "  -j, --json                output messages in JSON format\n"
                              "      --linelen=NUM         max line length (for -n)\n"
                              "  -l, --listonly            output messages in list format\n"
                              "      --maxerr=NUM          set maximum number of errors before aborting\n"
                              "      --maxwarn=NUM         set maximum number of warnings before aborting\n"
                              "  -c, --nocomments          no comment messages (with some exceptions)\n"
                              "  -h, --noheader            no file header (i.e. File X of Y)\n"
                              "      --nomsgid=ID1,ID2     disable messages by message ID number\n"
                              "  -r, --noregular           no regular messages (with some exceptions)\n"
                              "  -n, --normal              normal output format (default)\n"
                              "  -t, --tree[=c]            show HTML structure tree, use =c for compact\n"
                              "  -s, --short               shorten messages (disables extended messages)\n"
                              "      --veo [FILE]          specify a veo file (validator engine options)\n"
                              "  -v, --verbose             verbose messages (extended messages) (default)\n"
                              "  -x, --xml                 output messages in XML format\n"
                              "\n"
                              "Miscellaneous:\n"
                              "  -V, --version             display version information and exit\n"
                              "  -H, --help                display this help text and exit\n"
                              "\n"
                              "Exit status:\n"
                              "  0  every input was validated (whatever it was found to hold)\n"
                              "  1  a bad option or option value\n"
                              "  2  options that exclude each other\n"
                              "  3  no temporary file for the standard input\n"
                              "  4  a run failed: no configuration, a --uf or --veo file that cannot be used,\n"
                              "     out of memory, or a write error on the standard output\n"
                              "  5  an input that cannot be read as a document (missing, a folder, unreadable,\n"
                              "     binary or not decodable); its report says why\n"
                              "\n"
                              "qmcheck for Linux does not support all the features of the Windows version.\n";

// The closing newline is part of the check: without it, a first line with extra text at its end
// would still match. The string has to follow the program when its version changes.
const char *const kVersionFirstLine = "Quillmark 2026/v26.0020 Command Line Processor for Linux\n";

TEST(HelpText, HelpPrintsTheOptionTableAndEnds)
{
    // The long and the short form must give the same result.
    for (const char *arg : {"--help", "-H"}) {
        // A file name follows the option to show that help wins over checking: the exact
        // comparison below leaves no room for a report on that file, before or after the help.
        CommandLineRun run({arg, "a.html"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.stdoutText, kHelpText);
        EXPECT_EQ(run.stderrText, "");
    }
}

// The words are searched without their dashes, so a mention in another option's description would
// be found too. "-T" keeps its dash because a bare T occurs in words such as HTML; the search is
// case-sensitive, so the listed "-t" does not match it.
TEST(HelpText, HiddenOptionsAreNotListed)
{
    const std::string help = kHelpText;
    for (const char *hidden : {"danger", "nfccheck", "locale", "-T"})
        EXPECT_EQ(help.find(hidden), std::string::npos) << hidden;
}

TEST(HelpText, VersionIsThreeLines)
{
    CommandLineRun run({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // a prefix; text found later gives npos, which is not 0.
    EXPECT_EQ(run.stdoutText.rfind(kVersionFirstLine, 0), 0u);
    int lines = 0;
    // Adds 1 for each newline, as a true comparison converts to 1. Text after the last newline
    // would not be counted as a line.
    for (char c : run.stdoutText)
        lines += c == '\n';
    EXPECT_EQ(lines, 3);
    // Ties the short form to the long one byte for byte, so the checks above hold for both.
    EXPECT_EQ(CommandLineRun({"-V"}).stdoutText, run.stdoutText);
}

// Two short options in one argument must both take effect, although each of them alone ends the
// run.
TEST(HelpText, VersionAndHelpTogether)
{
    // Taken from a run of its own, so that the version lines after the first need not be spelled
    // out here.
    const std::string version = CommandLineRun({"-V"}).stdoutText;
    CommandLineRun run({"-VH"});
    EXPECT_EQ(run.exitCode, 0);
    // Version first, then one newline as separator, then the help, each exactly as it is printed
    // alone.
    EXPECT_EQ(run.stdoutText, version + "\n" + kHelpText);
}

}  // namespace
