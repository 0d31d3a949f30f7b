#pragma once
// The item-property vocabulary behind lookupItemPropType.
#include <cstddef>
#include <cstdint>

#include "core/PackedTexts.h"
#include "core/TextRows.h"
#include "vocab/ItemPropInfoClass.h"

// Entry marks.
inline constexpr uint8_t markUrlAllowed = 0x1;
inline constexpr uint8_t markProse = 0x2;
inline constexpr uint8_t markEmail = 0x4;
inline constexpr uint8_t markImageLink = 0x8;

// Entry i's name is itemPropNames[i].
struct ItemPropEntry {
    uint64_t types;
    uint8_t marks;
    uint8_t note;  // 0 for none, else 1 + index into itemPropNotes
};

struct ItemPropNote {
    TextRow text;
    uint32_t messageId;
};

// The entries that begin with one character.
struct ItemPropGroup {
    uint16_t first;
    uint16_t count;
};

inline constexpr size_t itemPropCount = 1094;
inline constexpr size_t itemPropNoteCount = 22;
inline constexpr size_t itemPropGroupCount = 27;  // "@", then "a" to "z"

extern const ItemPropEntry itemPropTable[itemPropCount];
extern const WordListView itemPropNames;
extern const ItemPropNote itemPropNotes[itemPropNoteCount];
extern const ItemPropGroup itemPropGroups[itemPropGroupCount];
