#pragma once
// The code points that may appear in a document, as sorted, disjoint, inclusive ranges.
#include <cstddef>
#include <cstdint>

struct CharacterRange {
    uint32_t first;
    uint32_t last;
};

inline constexpr size_t validCharacterRangeCount = 678;

// Sorted by first value; the extra last entry is {0, 0} and ends the list.
extern const CharacterRange validCharacterRanges[validCharacterRangeCount + 1];
