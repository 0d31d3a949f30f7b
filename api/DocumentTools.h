#pragma once
// Document tools: transformations of a job's document whose result is a new text, and the
// output file they (and validation runs that ask for one) are written to.
#include <cstdint>

class FileStore;
class JobClass;
class ResultClass;
class RunContext;
class StrStore;

// 0 done, 1 done and nothing changed, negative a failure (-1 a line's case conversion failed,
// -2 no context, -3 not a tool type).
int32_t runDocumentTool(RunContext &context);
// Writes the result's text to the job's output file: mode 1 with a backup, mode 2 plainly.
// 0 written; -1 no backup could be made, -2 writing failed, -3 no context, -4 no job, -5 the
// output file could not be opened. The old file is replaced in one step: it stays whole when
// anything fails.
int32_t writeToolOutput(RunContext &context, int32_t mode);
// The backup name of an output file: "page.html" gives "page.bak.html", a name without an
// extension gets ".bak".
StrStore backupFileName(const StrStore &outputName);

// Tool 11: every attribute value in quotes; 0, -1 without job or result.
int32_t quoteAttributeValues(RunContext &context);
// Tool 4: the template regions of the input filled from their template files. False after an
// error (its box shown); the output keeps what was written before.
bool applyTemplate(void *owner, RunContext &context, FileStore &input, FileStore &output, const StrStore &currentFile);
