// Small blocks come from slots of a few sizes, a multiple of a pointer each, carved from shared
// blocks of the heap. A freed slot is reused by the next block of its size; the heap's blocks but
// the newest go back when the last slot is freed. Larger blocks, and every block of a sanitized
// build (so that its checks see every lifetime), come from the heap itself.
#include "api/MessageRecordPool.h"

#include <mutex>
#include <new>

#include "api/MessageClass.h"
#include "core/SanitizerBuild.h"

// The narrow bit fields hold every bit, and the record fills its slot without padding.
static_assert(MessageClass::categoryJsHint < (1u << MessageClass::kCategoryBits) &&
              MessageClass::statusTextFiltered < (1u << MessageClass::kStatusBits));
static_assert(sizeof(void *) != 8 || sizeof(MessageClass) == 40);

#if QM_ADDRESS_SANITIZER

void *takeMessageSlot(std::size_t size)
{
    return ::operator new(size);
}

void giveMessageSlot(void *memory, std::size_t) noexcept
{
    ::operator delete(memory);
}

#else

namespace {

class SlotPool {
public:
    void *take(std::size_t size)
    {
        if (size == 0 || size > kLargest)
            return ::operator new(size);
        const std::size_t sizeClass = classOf(size);
        const std::size_t slotBytes = (sizeClass + 1) * kGrain;
        std::lock_guard<std::mutex> hold(mutex);
        void *slot = freeSlots[sizeClass];
        if (slot)
            freeSlots[sizeClass] = freeSlots[sizeClass]->next;
        else {
            if (static_cast<std::size_t>(end - unused) < slotBytes)
                addBlock();
            slot = unused;
            unused += slotBytes;
        }
        live++;
        return slot;
    }

    void give(void *memory, std::size_t size) noexcept
    {
        if (size == 0 || size > kLargest) {
            ::operator delete(memory);
            return;
        }
        std::lock_guard<std::mutex> hold(mutex);
        auto *slot = static_cast<FreeSlot *>(memory);
        const std::size_t sizeClass = classOf(size);
        slot->next = freeSlots[sizeClass];
        freeSlots[sizeClass] = slot;
        if (--live == 0)
            releaseBlocks();
    }

private:
    struct FreeSlot {
        FreeSlot *next;
    };
    struct Block {
        Block *next;
    };
    static constexpr std::size_t kGrain = alignof(void *);
    static constexpr std::size_t kLargest = 128;
    static constexpr std::size_t kClasses = kLargest / kGrain;
    static constexpr std::size_t kHead = alignof(std::max_align_t);
    // A block a little under 32 KiB, leaving room for the heap's own header.
    static constexpr std::size_t kBlockBytes = 32768 - 64;
    static_assert(sizeof(Block) <= kHead && sizeof(FreeSlot) <= kGrain && kLargest % kGrain == 0);
    static_assert(alignof(MessageClass) <= kGrain);

    static std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

    void addBlock()
    {
        auto *memory = static_cast<unsigned char *>(::operator new(kBlockBytes));
        auto *block = new (memory) Block{blocks};
        blocks = block;
        unused = memory + kHead;
        end = memory + kBlockBytes;
    }

    // The newest block stays, empty: a site run frees every record of a page before the next
    // page makes its first.
    void releaseBlocks() noexcept
    {
        Block *kept = blocks;
        blocks = kept != nullptr ? kept->next : nullptr;
        while (blocks) {
            Block *next = blocks->next;
            ::operator delete(blocks);
            blocks = next;
        }
        for (FreeSlot *&list : freeSlots)
            list = nullptr;
        unused = end = nullptr;
        if (kept != nullptr) {
            kept->next = nullptr;
            blocks = kept;
            unused = reinterpret_cast<unsigned char *>(kept) + kHead;
            end = reinterpret_cast<unsigned char *>(kept) + kBlockBytes;
        }
    }

    std::mutex mutex;
    Block *blocks = nullptr;
    FreeSlot *freeSlots[kClasses] = {};
    unsigned char *unused = nullptr;
    unsigned char *end = nullptr;
    std::size_t live = 0;
};

// Never destroyed: a record freed during the program's exit still finds its pool.
SlotPool &slotPool()
{
    static SlotPool *pool = new SlotPool;
    return *pool;
}

}  // namespace

void *takeMessageSlot(std::size_t size)
{
    return slotPool().take(size);
}

void giveMessageSlot(void *memory, std::size_t size) noexcept
{
    if (memory)
        slotPool().give(memory, size);
}

#endif

void *MessageClass::operator new(std::size_t size)
{
    return takeMessageSlot(size);
}

void MessageClass::operator delete(void *record, std::size_t size) noexcept
{
    giveMessageSlot(record, size);
}
