// Message records come from blocks of equal slots: a run may keep a million of them, and a heap
// block each would pay the heap's header and rounding apiece. A freed slot is reused by the next
// record; the blocks go back to the heap when the last record is freed. A sanitized build takes
// each record from the heap, so that its checks see every record's lifetime.
#include <cstddef>
#include <mutex>
#include <new>

#include "api/MessageClass.h"

// The narrow bit words hold every bit, and the record fills its slot without padding.
static_assert(MessageClass::categoryJsHint <= 0xFFFF && MessageClass::statusTextFiltered <= 0xFFFF);
static_assert(sizeof(void *) != 8 || sizeof(MessageClass) == 80);

#if defined(__SANITIZE_ADDRESS__)

void *MessageClass::operator new(std::size_t size)
{
    return ::operator new(size);
}

void MessageClass::operator delete(void *record, std::size_t) noexcept
{
    ::operator delete(record);
}

#else

namespace {

class RecordPool {
public:
    void *take(std::size_t size)
    {
        if (size != kSlot)
            return ::operator new(size);
        std::lock_guard<std::mutex> hold(mutex);
        void *slot = freeSlots;
        if (slot)
            freeSlots = freeSlots->next;
        else {
            if (unused == end)
                addBlock();
            slot = unused;
            unused += kSlot;
        }
        live++;
        return slot;
    }

    void give(void *record, std::size_t size) noexcept
    {
        if (size != kSlot) {
            ::operator delete(record);
            return;
        }
        std::lock_guard<std::mutex> hold(mutex);
        auto *slot = static_cast<FreeSlot *>(record);
        slot->next = freeSlots;
        freeSlots = slot;
        if (--live == 0)
            releaseBlocks();
    }

    static constexpr std::size_t kSlot =
        (sizeof(MessageClass) + alignof(MessageClass) - 1) / alignof(MessageClass) * alignof(MessageClass);

private:
    struct FreeSlot {
        FreeSlot *next;
    };
    struct Block {
        Block *next;
    };
    static constexpr std::size_t kHead = alignof(std::max_align_t);
    // A block a little under 32 KiB, leaving room for the heap's own header.
    static constexpr std::size_t kSlotsPerBlock = (32768 - 64 - kHead) / kSlot;
    static constexpr std::size_t kBlockBytes = kHead + kSlotsPerBlock * kSlot;
    static_assert(sizeof(Block) <= kHead && sizeof(FreeSlot) <= kSlot);

    void addBlock()
    {
        auto *memory = static_cast<unsigned char *>(::operator new(kBlockBytes));
        auto *block = new (memory) Block{blocks};
        blocks = block;
        unused = memory + kHead;
        end = memory + kBlockBytes;
    }

    void releaseBlocks() noexcept
    {
        while (blocks) {
            Block *next = blocks->next;
            ::operator delete(blocks);
            blocks = next;
        }
        freeSlots = nullptr;
        unused = end = nullptr;
    }

    std::mutex mutex;
    Block *blocks = nullptr;
    FreeSlot *freeSlots = nullptr;
    unsigned char *unused = nullptr;
    unsigned char *end = nullptr;
    std::size_t live = 0;
};

// Never destroyed: a record freed during the program's exit still finds its pool.
RecordPool &recordPool()
{
    static RecordPool *pool = new RecordPool;
    return *pool;
}

}  // namespace

void *MessageClass::operator new(std::size_t size)
{
    return recordPool().take(size);
}

void MessageClass::operator delete(void *record, std::size_t size) noexcept
{
    if (record)
        recordPool().give(record, size);
}

#endif
