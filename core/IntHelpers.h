#pragma once
// Small helpers on integers and characters shared by the lexer, located strings, the CSS
// checker and the configuration database.
#include <cstdint>

#include "core/WideText.h"

// The list ends at the first -1; false for a null list.
bool isValueInIntList(int32_t value, const int32_t *list);

// The text read as a hexadecimal long (leading space and a sign accepted, reading stops at the
// first non-digit); 0 for a null text.
long hexToLong(const wchar_t *text);

// Tab, line feed, carriage return and space.
inline bool isBlankChar(wchar_t c)
{
    return isXmlSpaceChar(c);
}
// The five HTML white-space characters.
inline bool isHtmlSpaceChar(wchar_t c)
{
    return isHtmlWhitespace(c);
}
