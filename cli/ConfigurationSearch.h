#pragma once
// The configuration handle of a qmcheck run: created private, then loaded from the file named
// by --cfg or found in the usual places, with the user-functions files and the message-id
// configuration.
#include <vector>

#include "core/StrStore.h"

class CommandLineOptions;

// Where the configuration named name is looked for when the working folder has none, in the
// order tried: the home folder's .qmcheck, /etc/qmcheck, the home folder's .config/qmcheck.
// The home folder's places only when home (HOME) names a folder.
std::vector<StrStore> configurationSearchPlaces(const wchar_t *name, const char *home);

// Sets options.configHandle. Every failure is reported on the standard error and sets
// errorFlag, so that no job runs, and exit code 4. A user-functions file that cannot be read
// is reported too and sets exit code 4, but the jobs still run.
void load_cfg(CommandLineOptions &options);
// Reads the --veo file, if any, into the configuration, and loads the configuration it names.
// A file that cannot be used is reported once and left out: the jobs run without it, and the exit
// code is 4. A named configuration that cannot be loaded is reported in one line on the standard
// error and sets errorFlag (no job runs) and exit code 4. Runs after the command line's options
// are applied, as each job's reading of the same file does.
void loadOptionsFile(CommandLineOptions &options);
// User functions that turned out not to parse (they are tokenised at the first run) fail the run.
void noteUserFunctionsFailure(CommandLineOptions &options);
