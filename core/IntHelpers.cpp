/*
 * Searches integer lists ended by a marker and reads hexadecimal text.
 */
#include "core/IntHelpers.h"

#include <cwchar>

bool isValueInIntList(int32_t value, const int32_t *list)
{
    if (list == nullptr)
        return false;
    // The end is tested before the comparison, so looking for -1 itself gives false.
    for (; *list != -1; list++)
        if (*list == value)
            return true;
    return false;
}

long hexToLong(const wchar_t *text)
{
    if (text == nullptr)
        return 0;
    return std::wcstol(text, nullptr, 16);
}
