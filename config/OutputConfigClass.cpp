/*
 * Supplies the output's default date, time and line-end settings, and turns the line-end style
 * into its text.
 */
#include "config/OutputConfigClass.h"

OutputConfigClass::OutputConfigClass()
{
    resetToDefault(2);
}

void OutputConfigClass::resetToDefault(uint32_t flags)
{
    // Only bits 2 and 4 trigger a reset.
    if (!(flags & 6))
        return;
    dateFormat = L"ddd',' MMM dd yyyy";
    timeFormat = L"hh':'mm':'ss tt";
    lineEndStyle = 1;
    limit = 0x7FFF;
}

const wchar_t *OutputConfigClass::getLineEnd() const
{
    switch (lineEndStyle) {
    case 2: return L"\r";
    case 3: return L"\n";
    default: return L"\r\n";
    }
}
