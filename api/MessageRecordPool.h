#pragma once
// Memory of message records and of their packed texts: a run may keep a million of each, and a
// heap block apiece would pay the heap's header and rounding every time. Every slot also has a
// 32-bit handle, which the message list and a record keep instead of a pointer: half the bytes,
// on a page with a message every few bytes.
#include <cstddef>
#include <cstdint>

// A block of at least size bytes, aligned for a pointer; give it back with the same size.
void *takeMessageSlot(std::size_t size);
void giveMessageSlot(void *memory, std::size_t size) noexcept;
// The same for a message record, aligned for 4 bytes only: a size 4 past a multiple of 8 would
// otherwise pay 4 bytes more.
void *takeMessageRecordSlot(std::size_t size);
void giveMessageRecordSlot(void *memory, std::size_t size) noexcept;

// The handle of a slot takeMessageSlot gave (never 0); 0 for null.
uint32_t messageSlotHandle(const void *slot) noexcept;

namespace message_slots {
// Handles from here on name a slot taken from the heap, through a table; below it, the 4-byte
// units of a slot's offset in the shared region.
inline constexpr uint32_t kHeapHandle = 1u << 30;
// Every handle fits this many bits, so that a record keeps two of them in one word.
inline constexpr int kHandleBits = 31;
inline constexpr std::size_t kUnit = 4;
// Set before the first handle of the region is given; null without a region.
extern unsigned char *regionStart;
void *heapSlotAt(uint32_t handle) noexcept;
}  // namespace message_slots

// The slot of a handle that messageSlotHandle gave, while the slot is taken; not for 0.
inline void *messageSlotAt(uint32_t handle) noexcept
{
    if (handle < message_slots::kHeapHandle)
        return message_slots::regionStart + std::size_t{handle} * message_slots::kUnit;
    return message_slots::heapSlotAt(handle);
}
