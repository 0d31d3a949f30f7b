#pragma once
// Writes to the standard output are checked. The first failure is kept with its error number,
// so that the program can end with "write error: ..." instead of a success with its output cut
// short by a full disk or a closed stream.
#include <cstdio>

// Keeps error (an errno value; 0 counts as EIO) unless an earlier failure is kept.
void noteStandardOutputFailure(int error);

// The kept errno value, 0 while every write succeeded.
int standardOutputFailure();

// Flushes the standard output; a failure, or an error flag left by an earlier write, is
// noted. True while all output reached the stream.
bool flushStandardOutput();

// Notes a failure when ok is false or when file is the standard output and its error flag is
// set; returns ok. For callers that write to a stream that may be the standard output.
bool checkWrite(FILE *file, bool ok);
