#pragma once
// Rule values, their texts and the keys of keyed arrays are many and small (a links table keeps
// several values per link, a keyed array a key and a value per entry), and a heap block each
// cost a third more than the object and made the run's largest population of live blocks. They
// take fixed slots instead, carved from large blocks a thread keeps; a freed slot is the next one
// of its size taken on the thread that frees it. The blocks stay for the process: what one
// document's values gave back, the next tag or document takes. A sanitized build takes every
// slot from the heap, so that its checks see each lifetime.
#include <cstddef>

// The sizes that have slots: a value or a text, and an array key.
inline constexpr std::size_t kValueSlotBytes = 24;
inline constexpr std::size_t kKeySlotBytes = 32;

// Memory of size bytes, from a slot when the size has them, else from the heap; throws
// std::bad_alloc. giveValueMemory frees it, told the same size.
void *takeValueMemory(std::size_t size);
void giveValueMemory(void *memory, std::size_t size) noexcept;
