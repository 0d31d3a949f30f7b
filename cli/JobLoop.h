#pragma once
// The job loop of qmcheck: one job per file name in command-line order, or one job on the
// standard input, each with its header, its run and its handles freed before the next.
#include <cstdint>

class CommandLineOptions;

// Whether the process takes the last job's result, the configuration and the engine state apart
// before it ends. Builds with the sanitizers do, so that leak checking sees every owner; other
// builds leave that memory to the end of the process, which returns it at once.
#ifdef QM_FULL_TEARDOWN
inline constexpr bool kTeardownAtExit = true;
#else
inline constexpr bool kTeardownAtExit = false;
#endif

// Runs the file jobs, or the standard-input job when no file is named. With JSON output and
// several files the results form one JSON array, with XML output one document list, also when
// runs fail. A failed write to the standard output ends the loop.
void runJobs(CommandLineOptions &options);

// Runs the job of file name number index (from 0); with stdinMode bit 1 the job of the
// standard input's copy instead, without a header.
void runFileJob(CommandLineOptions &options, int64_t index, uint32_t stdinMode);

// Copies the standard input to a temporary file and runs its job.
void runStdinJob(CommandLineOptions &options);

// Flushes the standard output; after any failed write, says "write error: ..." once on the
// standard error and sets exit code 4. True when output was lost.
bool reportWriteError(CommandLineOptions &options);
