#pragma once
// Reading the command line into CommandLineOptions, and the option phase of the program's start.
#include <cstdio>
#include <optional>

class CommandLineOptions;

// Parses options.argv[1 .. argc-1]. Every problem is written as one line to errors and sets
// errorFlag and exitCode (1 for a bad option or value, 2 for options that exclude each other);
// parsing always goes on so that all problems are reported.
void parseCommandLine(CommandLineOptions &options, FILE *errors = stderr);

// Parses the command line and handles what ends the program before any validation: option
// errors (usage and hint on out) and --help/--version. Returns the exit code in those cases,
// nothing when the program should go on to validate.
std::optional<int> handleCommandLine(CommandLineOptions &options, FILE *out = stdout, FILE *errors = stderr);
