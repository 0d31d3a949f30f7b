#pragma once
// The font-name operations under the names the validator built-ins use; they are the typeface
// operations of Typefaces.h.
#include "rules/general/Typefaces.h"

inline bool isKnownFontName(const wchar_t *name, uint32_t flags)
{
    return isKnownTypeface(name, flags);
}
inline void getFontNotes(StrStore &out, const StringArrayStore &names)
{
    getTypefaceNotes(out, names);
}
