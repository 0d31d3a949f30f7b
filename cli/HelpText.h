#pragma once
// The texts qmcheck prints instead of validating: version, help, and the usage hint after an
// option error.
#include <cstdio>

class CommandLineOptions;

// The version text (--version) and then the help text (--help), as the option bits ask; the
// output is flushed. Returns 0, the exit code of the process.
int printHelpOrVersion(CommandLineOptions &options, FILE *out = stdout);

// The usage line and "Try '<program> --help' for more information.".
void printUsageHint(CommandLineOptions &options, FILE *out = stdout);
