#pragma once
// The function table: every function name the dispatcher knows, grouped by first letter, in the
// order the dispatcher tries them (the first fitting row wins; a row with a grid context fits
// only in that context).
#include <span>

#include "css/values/StyleFunctionObject.h"

// The rows of the letter (ASCII case ignored); empty for any other character.
std::span<const StyleFunctionEntry> styleFunctionRows(wchar_t letter);
