#pragma once
// Running a job: the one interface call that does work. It imports the job's options file,
// makes the result handle, loads the source document, hands the job to a new engine or to the
// document tools, and writes the result where the job's output words ask.
#include <cstdint>

// Failures of ZEQRunJob; any result handle made for the run is freed before they are answered.
enum RunJobCode : int64_t {
    kRunJobNotAJob = -1,
    kRunJobNotAConfiguration = -2,
    kRunJobBadType = -3,
    kRunJobNoResultHandle = -4,
    kRunJobToolFailed = -5,
    kRunJobNoResult = -6,
    kRunJobValidationFailed = -7,
    kRunJobNoEngine = -8,
    kRunJobOutputFlagFailed = -13,
    kRunJobNoElements = -19,
};

// The result handle (0 or more) or a negative RunJobCode. A job of type 7 only makes the
// configuration current and frees the job; it answers 0. The reserved word has no effect.
// The result's flags tell what its report says beyond the findings: a source that could not
// be read as a document, an options file that could not be used, and memory that ran out (the
// run's report is then that of the empty document with the failure as its error).
int64_t ZEQRunJob(void *owner, int64_t configHandle, int64_t jobHandle, int32_t reserved);
