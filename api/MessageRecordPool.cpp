// Small blocks come from slots of a few sizes, a multiple of a pointer each, carved from one
// range of reserved addresses, so that a slot's handle is its offset there. A freed slot is
// reused by the next block of its size; the range's pages but the first few go back to the
// system when the last slot is freed. Larger blocks, blocks past the range's end, and every block
// of a sanitized build (so that its checks see every lifetime) come from the heap, each with its
// handle in a word before it and its address in a table.
#include "api/MessageRecordPool.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "api/ChunkPlace.h"
#include "api/MessageClass.h"
#include "core/SanitizerBuild.h"

// The narrow bit fields hold every bit, and the record fills its slot without padding.
static_assert(MessageClass::categoryJsHint < (1u << MessageClass::kCategoryBits) &&
              MessageClass::statusTextFiltered < (1u << MessageClass::kStatusBits));
static_assert(sizeof(MessageClass) == 24);
// A heap handle is kHeapHandle and a number below it.
static_assert(message_slots::kHeapHandle * uint64_t{2} <= uint64_t{1} << message_slots::kHandleBits);

namespace message_slots {
unsigned char *regionStart = nullptr;
}  // namespace message_slots

namespace {

using message_slots::kHeapHandle;
using message_slots::kUnit;

// Heap blocks by number, in chunks that never move, so that a handle is read without a lock while
// another thread takes a block; chunk k holds 1024 << k numbers. The chunks are a constant
// table, never destroyed: a record freed during the program's exit still finds its block.
constexpr uint32_t kFirstChunk = 1024;
constexpr int kChunks = std::bit_width(kHeapHandle + kFirstChunk) - std::bit_width(kFirstChunk) + 1;
constinit std::atomic<void **> heapChunks[kChunks] = {};

class HeapSlots {
public:
    void *take(std::size_t size)
    {
        auto *block = static_cast<unsigned char *>(::operator new(size + kHeader));
        unsigned char *slot = block + kHeader;
        uint32_t number = 0;
        {
            std::lock_guard<std::mutex> hold(mutex);
            if (!unused.empty()) {
                number = unused.back();
                unused.pop_back();
            } else if (next < kHeapHandle) {
                const ChunkPlace place = placeOf(next);
                if (!heapChunks[place.chunk].load(std::memory_order_relaxed)) {
                    auto *made = new (std::nothrow) void *[kFirstChunk << place.chunk];
                    if (made == nullptr) {
                        ::operator delete(block);
                        throw std::bad_alloc();
                    }
                    heapChunks[place.chunk].store(made, std::memory_order_release);
                }
                number = next++;
            } else {
                ::operator delete(block);
                throw std::bad_alloc();
            }
            entry(number) = slot;
        }
        const uint32_t handle = kHeapHandle | number;
        std::memcpy(block, &handle, sizeof handle);
        return slot;
    }

    void give(void *slot) noexcept
    {
        unsigned char *block = static_cast<unsigned char *>(slot) - kHeader;
        const uint32_t number = handleOf(slot) & ~kHeapHandle;
        {
            std::lock_guard<std::mutex> hold(mutex);
            entry(number) = nullptr;
            try {
                unused.push_back(number);
            } catch (...) {
                // The number is lost; the block is not.
            }
        }
        ::operator delete(block);
    }

    static uint32_t handleOf(const void *slot) noexcept
    {
        uint32_t handle;
        std::memcpy(&handle, static_cast<const unsigned char *>(slot) - kHeader, sizeof handle);
        return handle;
    }

    static void *at(uint32_t handle) noexcept { return entry(handle & ~kHeapHandle); }

private:
    // Keeps the slot aligned for a pointer.
    static constexpr std::size_t kHeader = alignof(void *);
    static_assert(kHeader >= sizeof(uint32_t));
    static ChunkPlace placeOf(uint32_t number) { return chunkPlaceOf(number, kFirstChunk); }
    static void *&entry(uint32_t number) noexcept
    {
        const ChunkPlace place = placeOf(number);
        return heapChunks[place.chunk].load(std::memory_order_acquire)[place.index];
    }

    std::mutex mutex;
    std::vector<uint32_t> unused;
    uint32_t next = 0;
};

HeapSlots &heapSlots()
{
    static HeapSlots *slots = new HeapSlots;
    return *slots;
}

#if QM_ADDRESS_SANITIZER

unsigned char *regionStartNow() noexcept
{
    return nullptr;
}

bool inRegion(const void *)
{
    return false;
}

#else

// The range's size: a handle counts its pointer units below kHeapHandle.
constexpr std::size_t kRegionBytes = std::size_t{1} << 32;
static_assert(kRegionBytes / kUnit <= kHeapHandle);

// The start is written once, under the pool's lock; a pointer from the heap is asked about
// without that lock, perhaps while another thread makes the range.
unsigned char *regionStartNow() noexcept
{
    return std::atomic_ref<unsigned char *>(message_slots::regionStart).load(std::memory_order_acquire);
}

bool inRegion(const void *memory)
{
    const auto *p = static_cast<const unsigned char *>(memory);
    const unsigned char *start = regionStartNow();
    return start != nullptr && p >= start && p < start + kRegionBytes;
}

class SlotPool {
public:
    // Null when the range is full or could not be had. A narrow slot is aligned for 4 bytes only;
    // the range carves them in pairs, so that the next slot is aligned for a pointer again.
    void *take(std::size_t size, bool narrow)
    {
        const std::size_t slotBytes = slotBytesOf(size, narrow);
        const std::size_t sizeClass = slotBytes / kUnit - 1;
        const std::size_t carved = slotBytes % kAlign == 0 ? slotBytes : 2 * slotBytes;
        std::lock_guard<std::mutex> hold(mutex);
        void *slot = freeSlots[sizeClass];
        if (slot)
            freeSlots[sizeClass] = nextOf(slot);
        else {
            while (committed - unused < static_cast<std::ptrdiff_t>(carved))
                if (!commitMore())
                    return nullptr;
            slot = unused;
            unused += carved;
            if (carved != slotBytes)
                push(sizeClass, static_cast<unsigned char *>(slot) + slotBytes);
        }
        live++;
        return slot;
    }

    void give(void *memory, std::size_t size, bool narrow) noexcept
    {
        std::lock_guard<std::mutex> hold(mutex);
        push(slotBytesOf(size, narrow) / kUnit - 1, memory);
        if (--live == 0)
            releasePages();
    }

    // Most long message texts fit too, which would otherwise each pay the heap's header.
    static constexpr std::size_t kLargest = 512;

private:
    // A free slot keeps the next one's address in its first bytes, which a narrow slot holds
    // unaligned.
    static void *nextOf(void *slot)
    {
        void *next;
        std::memcpy(&next, slot, sizeof next);
        return next;
    }
    void push(std::size_t sizeClass, void *slot)
    {
        std::memcpy(slot, &freeSlots[sizeClass], sizeof(void *));
        freeSlots[sizeClass] = slot;
    }
    static constexpr std::size_t kAlign = alignof(void *);
    static constexpr std::size_t kClasses = kLargest / kUnit;
    // Pages are made usable a step at a time; the first kKept bytes stay when the last slot goes
    // (a site run frees every record of a page before the next page makes its first).
    static constexpr std::size_t kCommitStep = std::size_t{1} << 20;
    static constexpr std::size_t kKept = 32768;
    static_assert(kLargest % kAlign == 0 && kAlign % kUnit == 0 && kKept <= kCommitStep);
    static_assert(alignof(MessageClass) <= kUnit);

    static std::size_t slotBytesOf(std::size_t size, bool narrow)
    {
        const std::size_t step = narrow ? kUnit : kAlign;
        return std::max((size + step - 1) / step * step, sizeof(void *));
    }

    // Under the lock. The range is reserved at the first slot; its first pointer's bytes stay
    // unused, so that no slot has the handle 0.
    bool commitMore()
    {
        unsigned char *start = message_slots::regionStart;
        if (start == nullptr) {
            if (exhausted)
                return false;
            void *range = ::mmap(nullptr, kRegionBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (range == MAP_FAILED) {
                exhausted = true;
                return false;
            }
            // Huge pages would make a small run's few records cost 2 MB.
            ::madvise(range, kRegionBytes, MADV_NOHUGEPAGE);
            start = static_cast<unsigned char *>(range);
            std::atomic_ref<unsigned char *>(message_slots::regionStart).store(start, std::memory_order_release);
            committed = start;
            unused = start + kAlign;
        }
        if (exhausted || committed == start + kRegionBytes ||
            ::mprotect(committed, kCommitStep, PROT_READ | PROT_WRITE) != 0) {
            exhausted = true;
            return false;
        }
        committed += kCommitStep;
        return true;
    }

    void releasePages() noexcept
    {
        for (void *&list : freeSlots)
            list = nullptr;
        unsigned char *start = message_slots::regionStart;
        if (start == nullptr)
            return;
        if (unused > start + kKept)
            ::madvise(start + kKept, static_cast<std::size_t>(unused - start) - kKept, MADV_DONTNEED);
        unused = start + kAlign;
    }

    std::mutex mutex;
    void *freeSlots[kClasses] = {};
    unsigned char *unused = nullptr;
    unsigned char *committed = nullptr;
    std::size_t live = 0;
    // No more slots from the range: it is full, or could not be had.
    bool exhausted = false;
};

// Never destroyed: a record freed during the program's exit still finds its pool.
SlotPool &slotPool()
{
    static SlotPool *pool = new SlotPool;
    return *pool;
}

#endif

}  // namespace

void *message_slots::heapSlotAt(uint32_t handle) noexcept
{
    return HeapSlots::at(handle);
}

namespace {

void *takeSlot(std::size_t size, [[maybe_unused]] bool narrow)
{
#if !QM_ADDRESS_SANITIZER
    if (size != 0 && size <= SlotPool::kLargest)
        if (void *slot = slotPool().take(size, narrow))
            return slot;
#endif
    return heapSlots().take(size);
}

void giveSlot(void *memory, [[maybe_unused]] std::size_t size, [[maybe_unused]] bool narrow) noexcept
{
    if (memory == nullptr)
        return;
#if !QM_ADDRESS_SANITIZER
    if (inRegion(memory)) {
        slotPool().give(memory, size, narrow);
        return;
    }
#endif
    heapSlots().give(memory);
}

}  // namespace

void *takeMessageSlot(std::size_t size)
{
    return takeSlot(size, false);
}

void giveMessageSlot(void *memory, std::size_t size) noexcept
{
    giveSlot(memory, size, false);
}

void *takeMessageRecordSlot(std::size_t size)
{
    return takeSlot(size, true);
}

void giveMessageRecordSlot(void *memory, std::size_t size) noexcept
{
    giveSlot(memory, size, true);
}

uint32_t messageSlotHandle(const void *slot) noexcept
{
    if (slot == nullptr)
        return 0;
    if (inRegion(slot))
        return static_cast<uint32_t>((static_cast<const unsigned char *>(slot) - regionStartNow()) / kUnit);
    return HeapSlots::handleOf(slot);
}

void *MessageClass::operator new(std::size_t size)
{
    return takeMessageRecordSlot(size);
}

void MessageClass::operator delete(void *record, std::size_t size) noexcept
{
    giveMessageRecordSlot(record, size);
}
