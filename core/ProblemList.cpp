/*
 * Ends a problem list with separator, linking words and count; with unlisted at 0 the list stays
 * untouched.
 */
#include "core/ProblemList.h"

#include "core/TextRows.h"

void appendUnlistedProblems(StrStore &list, uint64_t unlisted, const wchar_t *separator)
{
    if (unlisted == 0)
        return;
    list.append(separator)
        .append(textRow(TextRow::coreProblemListAnd))
        .appendLongLong(static_cast<int64_t>(unlisted))
        .append(textRow(TextRow::coreProblemListMoreProblems));
}
