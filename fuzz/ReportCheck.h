#pragma once
// What the targets that run jobs ask of each run: the text report, and that it was written.
#include <cstdio>
#include <cstdlib>

#include "api/JobClass.h"
#include "api/JobSettings.h"
#include "api/ResultClass.h"

// A job asks for the text report, as qmcheck's default output does: it is made in memory and
// written nowhere, so that requireReport can see it. Its head and figures are enough for that;
// the messages in it (a tenth of fuzz_html's time) are left out.
inline void askForTextReport(JobClass &job)
{
    job.settings.jobFlags |= kJobNormalTextOutput;
    job.settings.formatFlags |= kFormatNoMessages;
}

// Every run writes a report, whatever the document: a run that gives no result, or a result
// without a report, would pass for one that found nothing (as a failure after the token loop
// once did), so it stops the target like a broken invariant.
inline void requireReport(const ResultClass *result)
{
    if (result != nullptr && result->outputText.getLineCount() > 0)
        return;
    std::fprintf(stderr, "%s\n", result == nullptr ? "the run gave no result" : "the run wrote no report");
    std::abort();
}
