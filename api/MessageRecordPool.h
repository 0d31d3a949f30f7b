#pragma once
// Memory of message records and of their packed texts: a run may keep a million of each, and a
// heap block apiece would pay the heap's header and rounding every time.
#include <cstddef>

// A block of at least size bytes, aligned for a pointer; give it back with the same size.
void *takeMessageSlot(std::size_t size);
void giveMessageSlot(void *memory, std::size_t size) noexcept;
