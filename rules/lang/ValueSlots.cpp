/*
 * Sizes 24 and 32 are served from per-thread lists, other sizes from the heap. A take pops the
 * list's last freed slot and carves a new one from the current block only when none is free. A
 * give picks the list by size alone, so a wrong size would put memory on the wrong list.
 */
#include "rules/lang/ValueSlots.h"

#include <mutex>
#include <new>
#include <vector>

#include "core/SanitizerBuild.h"

#if QM_ADDRESS_SANITIZER

void *takeValueMemory(std::size_t size)
{
    return ::operator new(size);
}

void giveValueMemory(void *memory, std::size_t) noexcept
{
    ::operator delete(memory);
}

#else

namespace {

struct FreeSlot {
    FreeSlot *next;
};

// A block of slots: a small document's few values fit in one.
constexpr std::size_t kBlockBytes = 64 * 1024;

// Every block ever made, so that they stay reachable (a thread that ends leaves its own behind).
std::mutex blocksMutex;
std::vector<void *> &allBlocks()
{
    // Never deleted, so the list outlives static destruction.
    static auto *blocks = new std::vector<void *>();
    return *blocks;
}

struct SlotList {
    FreeSlot *free = nullptr;
    char *next = nullptr;
    char *end = nullptr;
};
// Per thread, one list for each size with slots.
thread_local SlotList valueSlots;
thread_local SlotList keySlots;

void *carveSlot(SlotList &list, std::size_t size)
{
    // A new list has both pointers null, so 0 < size makes its first block. A 24-byte list gets
    // 2730 slots from 65536 bytes; the last 16 stay unused.
    if (static_cast<std::size_t>(list.end - list.next) < size) {
        void *block = ::operator new(kBlockBytes);
        try {
            std::lock_guard<std::mutex> hold(blocksMutex);
            allBlocks().push_back(block);
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        // Set only once the block is recorded, so a throw leaves the list as it was.
        list.next = static_cast<char *>(block);
        list.end = list.next + kBlockBytes;
    }
    void *slot = list.next;
    list.next += size;
    return slot;
}

void *takeSlot(SlotList &list, std::size_t size)
{
    if (FreeSlot *slot = list.free) {
        list.free = slot->next;
        return slot;
    }
    return carveSlot(list, size);
}

void giveSlot(SlotList &list, void *memory) noexcept
{
    // The link overwrites the slot's first bytes.
    auto *freed = static_cast<FreeSlot *>(memory);
    freed->next = list.free;
    list.free = freed;
}

}  // namespace

void *takeValueMemory(std::size_t size)
{
    if (size == kValueSlotBytes)
        return takeSlot(valueSlots, size);
    if (size == kKeySlotBytes)
        return takeSlot(keySlots, size);
    return ::operator new(size);
}

void giveValueMemory(void *memory, std::size_t size) noexcept
{
    // giveSlot would write through a null.
    if (!memory)
        return;
    if (size == kValueSlotBytes)
        giveSlot(valueSlots, memory);
    else if (size == kKeySlotBytes)
        giveSlot(keySlots, memory);
    else
        ::operator delete(memory);
}

#endif
