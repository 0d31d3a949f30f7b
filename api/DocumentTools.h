#pragma once
// Document tools: transformations of a job's document whose result is a new text, and the
// output file they (and validation runs that ask for one) are written to.
#include <cstdint>

class RunContext;

// 0 done, 1 done and nothing changed, negative a failure (-3: not a tool type).
int32_t runDocumentTool(RunContext &context);
// Writes the result's text to the job's output file: mode 1 with a backup, mode 2 plainly.
// 0 written, negative a failure.
int32_t writeToolOutput(RunContext &context, int32_t mode);
