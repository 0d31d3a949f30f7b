#pragma once
// The configuration handle of a qmcheck run: created private, then loaded from the file named
// by --cfg or found in the usual places, with the user-functions files and the message-id
// configuration.
class CommandLineOptions;

// Sets options.configHandle. Every failure is reported on the standard error and sets
// errorFlag, so that no job runs, and exit code 4. A user-functions file that cannot be read
// is reported too and sets exit code 4, but the jobs still run.
void load_cfg(CommandLineOptions &options);
// User functions that turned out not to parse (they are tokenised at the first run) fail the run.
void noteUserFunctionsFailure(CommandLineOptions &options);
