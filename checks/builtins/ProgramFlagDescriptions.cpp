/*
 * Scans inclusive flag ranges in table order and falls back to one shared text for flags outside
 * them.
 */
#include "checks/builtins/ProgramFlagDescriptions.h"

#include "checks/builtins/ProgramFlagTable.h"

const wchar_t *programFlagDescription(int32_t flag)
{
    for (size_t i = 0; i < kProgramFlagRowCount; i++)
        if (flag >= kProgramFlagRows[i].first && flag <= kProgramFlagRows[i].last)
            return kProgramFlagRows[i].text;
    return kProgramFlagOtherwise;
}
