#pragma once
// The monospace and symbol ("fantasy") font family lists, and the test the engine interface
// answers with them (25011). The known-typeface test and the notes are in
// rules/general/Typefaces.h.
#include <cstddef>
#include <cstdint>

inline constexpr size_t monospaceTypefaceCount = 44;
inline constexpr size_t fantasyTypefaceCount = 12;
// Lower case, each ending with a null entry.
extern const wchar_t *const monospaceTypefaceNames[monospaceTypefaceCount + 1];
extern const wchar_t *const fantasyTypefaceNames[fantasyTypefaceCount + 1];

// A monospace or symbol family, ignoring ASCII case; without flag 1 the name is also tried
// trimmed, unquoted and with its white space collapsed.
bool isSpecialFontFamily(const wchar_t *name, uint32_t flags);
