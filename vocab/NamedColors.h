#pragma once
// The CSS named colours with their values.
#include <cstddef>

struct NamedColorHex {
    const wchar_t *name;  // lower case
    const wchar_t *hex;   // six upper-case hexadecimal digits, no '#'
};

inline constexpr size_t namedColorCount = 148;

// Alphabetical by name, ending with {L"", L""}; both spellings of every grey.
extern const NamedColorHex namedColorHexTable[namedColorCount + 1];
