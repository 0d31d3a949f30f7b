/*
 * Writes the version text, the help text and the usage hint to a stream the caller chooses. The
 * fixed wording lies in two tables whose entries carry no line ends; the printing loops add them.
 * The usage line and the program name are asked of CommandLineOptions instead, and the result of
 * each write and flush is passed to checkWrite.
 */
#include "cli/HelpText.h"

#include <string>

#include "cli/CommandLineOptions.h"
#include "core/StandardOutput.h"

namespace {

// Options accepted but deliberately left out: --danger, --nfccheck, --locale=C and -T.
const char *const helpLines[] = {
    "Validation control:",
    "  -a, --access              turn on accessibility checking (default off)",
    "      --cfg [FILE]          specify a cfg file (overrides default cfg file)",
    "  -C, --css                 document is CSS (force CSS syntax checking)",
    "      --nocss               turn off CSS checking in HTML (default on)",
    "  -m, --nomobile            turn off mobile messages (default on)",
    "  -u, --nosecurity          turn off security messages (default on)",
    "  -S, --noseo               turn off SEO/search engine messages (default on)",
    "  -q  --reqquotes           require all attribute values be quoted",
    "      --std                 standards-compliant check",
    "      --strictamp           require strict ampersand encoding (default off)",
    "      --uf [FILE]           specify a user functions file",
    "      --uf2 [FILE]          specify a 2nd user functions file",
    "      --wcag2=NUM           set WCAG2 conformance level 1-3 or 0 for off",
    "",
    "Output control:",
    "  -e, --errorsonly          show errors only",
    "  -w, --errwarnonly         show errors and warnings only (default)",
    "      --format [FORMAT]     set message format (for -l; see documentation)",
    "  -f, --full                full validation (all message types)",
    "  -j, --json                output messages in JSON format",
    "      --linelen=NUM         max line length (for -n)",
    "  -l, --listonly            output messages in list format",
    "      --maxerr=NUM          set maximum number of errors before aborting",
    "      --maxwarn=NUM         set maximum number of warnings before aborting",
    "  -c, --nocomments          no comment messages (with some exceptions)",
    "  -h, --noheader            no file header (i.e. File X of Y)",
    "      --nomsgid=ID1,ID2     disable messages by message ID number",
    "  -r, --noregular           no regular messages (with some exceptions)",
    "  -n, --normal              normal output format (default)",
    "  -t, --tree[=c]            show HTML structure tree, use =c for compact",
    "  -s, --short               shorten messages (disables extended messages)",
    "      --veo [FILE]          specify a veo file (validator engine options)",
    "  -v, --verbose             verbose messages (extended messages) (default)",
    "  -x, --xml                 output messages in XML format",
    "",
    "Miscellaneous:",
    "  -V, --version             display version information and exit",
    "  -H, --help                display this help text and exit",
    "",
    "Exit status:",
    "  0  every input was validated (whatever it was found to hold)",
    "  1  a bad option or option value",
    "  2  options that exclude each other",
    "  3  no temporary file for the standard input",
    "  4  a run failed: no configuration, a --uf or --veo file that cannot be used,",
    "     out of memory, or a write error on the standard output",
    "  5  an input that cannot be read as a document (missing, a folder, unreadable,",
    "     binary or not decodable); its report says why",
    "",
    "qmcheck for Linux does not support all the features of the Windows version.",
};

// The loop that prints these takes its length from the array, so a line can be added or dropped
// without changing a count.
const char *const versionLines[] = {
    "Quillmark 2026/v26.0020 Command Line Processor for Linux",
    "Copyright (C) 2026 the Quillmark developers. All rights reserved.",
    "https://www.quillmark.example/",
};

}  // namespace

// The two options are tested independently: with both set, the version comes first and the help
// follows; with neither, nothing is written.
int printHelpOrVersion(CommandLineOptions &options, FILE *out)
{
    // Kept in a variable because the help part below needs to know whether version lines precede
    // it.
    bool version = options.has(CommandLineOptions::optVersion);
    if (version) {
        for (const char *line : versionLines) {
            checkWrite(out, std::fputs(line, out) != EOF);
            // fputs adds no line end of its own, so it is written, and checked, separately.
            checkWrite(out, std::fputc('\n', out) != EOF);
        }
        // The stream may be buffered, so a full disk or closed pipe may show only here, after the
        // writes above have seemed to succeed.
        checkWrite(out, std::fflush(out) == 0);
    }
    if (options.has(CommandLineOptions::optHelp)) {
        std::string text;
        // With both options the text starts with a line end, which puts one empty line between the
        // last version line and the usage line; with help alone the usage line comes first.
        if (version)
            text += '\n';
        text += options.getUsageLineA();
        // The first line end closes the usage line, the second leaves an empty line before the
        // table.
        text += "\n\n";
        for (const char *line : helpLines) {
            // An empty entry gives just a line end, which is how the sections of the help are set
            // apart.
            text += line;
            text += '\n';
        }
        checkWrite(out, std::fputs(text.c_str(), out) != EOF);
        checkWrite(out, std::fflush(out) == 0);
    }
    // The result is 0 whatever was printed; a failed write goes to checkWrite and is not told
    // through this value.
    return 0;
}

// Builds two lines, the usage line and, for a program name of qmcheck, "Try 'qmcheck --help' for
// more information." Nothing is returned, so the exit code stays the caller's concern.
void printUsageHint(CommandLineOptions &options, FILE *out)
{
    std::string text = options.getUsageLineA();
    text += "\nTry '";
    text += options.getProgramNameA();
    text += " --help' for more information.\n";
    checkWrite(out, std::fputs(text.c_str(), out) != EOF);
    // Flushed at once, so that a write error is noticed here and not when the process ends.
    checkWrite(out, std::fflush(out) == 0);
}
