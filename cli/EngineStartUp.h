#pragma once
// What qmcheck does once its options are read: start the engine, load the configuration, write
// the options into it and run the jobs.
class CommandLineOptions;

// Returns the exit code of the process.
int startEngineAndRunJobs(CommandLineOptions &options);

// "<program>: out of memory" on the standard error, as far as there is memory to say it.
void writeOutOfMemoryLine(CommandLineOptions &options, const char *fallbackName);
