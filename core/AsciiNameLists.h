#pragma once
// Fixed lists of ASCII names (elements, attributes, keywords), ended by a null pointer, looked up
// with ASCII case folding so that matching never depends on the process locale.
#include "core/AsciiCase.h"

// The name equals an entry of the list, ignoring ASCII case; a null list or name never matches.
inline bool isInListAsciiNoCase(const wchar_t *const *list, const wchar_t *name)
{
    if (list == nullptr)
        return false;
    for (; *list != nullptr; ++list) {
        if (equalsAsciiNoCase(*list, name))
            return true;
    }
    return false;
}
