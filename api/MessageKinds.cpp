#include "api/MessageKinds.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace message_kinds {
namespace {
constinit MessageKind firstChunk[kChunk] = {};
}  // namespace
constinit std::atomic<MessageKind *> chunks[kChunks] = {firstChunk};
}  // namespace message_kinds

namespace {

using message_kinds::chunks;
using message_kinds::kChunk;
using message_kinds::kChunkBits;
using message_kinds::kChunks;

class KindTable {
public:
    // The default kind is in the static chunk already, where records may read it meanwhile.
    KindTable()
    {
        count = 1;
        place(0, hashOf(MessageKind{}));
    }

    uint32_t intern(const MessageKind &kind)
    {
        const uint64_t hash = hashOf(kind);
        std::lock_guard<std::mutex> hold(mutex);
        const size_t mask = buckets.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const uint32_t held = buckets[i];
            if (held == 0)
                break;
            if (at(held - 1) == kind)
                return held - 1;
        }
        if (count == kMost)
            return kNoMessageKind;
        return add(kind, hash);
    }

    const MessageKind &at(uint32_t index) const { return messageKindAt(index); }

    static uint64_t hashOf(const MessageKind &kind)
    {
        uint64_t h = (uint64_t{static_cast<uint32_t>(kind.msgId)} << 32 | static_cast<uint32_t>(kind.engineCode)) *
                     0x9E3779B97F4A7C15u;
        h ^= (h >> 29) + uint64_t{kind.flags} * 0xBF58476D1CE4E5B9u;
        h ^= (h >> 31) + (uint64_t{static_cast<uint32_t>(kind.type)} << 32 | kind.store) * 0x94D049BB133111EBu;
        return h ^ (h >> 32);
    }

private:
    // Beyond this a kind is kept by its record: a program that gives every message flags of
    // its own does not grow the table without end.
    static constexpr uint32_t kMost = kChunk * kChunks;

    // Under the lock.
    uint32_t add(const MessageKind &kind, uint64_t hash)
    {
        const uint32_t index = count;
        MessageKind *chunk = chunks[index >> kChunkBits].load(std::memory_order_relaxed);
        if (chunk == nullptr) {
            chunk = new MessageKind[kChunk];
            chunks[index >> kChunkBits].store(chunk, std::memory_order_release);
        }
        chunk[index & (kChunk - 1)] = kind;
        count++;
        if (count * 2 > buckets.size())
            rehash();
        else
            place(index, hash);
        return index;
    }

    void place(uint32_t index, uint64_t hash)
    {
        const size_t mask = buckets.size() - 1;
        size_t i = hash & mask;
        while (buckets[i] != 0)
            i = (i + 1) & mask;
        buckets[i] = index + 1;
    }

    void rehash()
    {
        buckets.assign(buckets.empty() ? 64 : buckets.size() * 2, 0);
        for (uint32_t i = 0; i < count; i++)
            place(i, hashOf(at(i)));
    }

    std::mutex mutex;
    std::vector<uint32_t> buckets = std::vector<uint32_t>(64, 0);
    uint32_t count = 0;
};

// Never destroyed: a record freed during the program's exit still reads its kind.
KindTable &kindTable()
{
    static KindTable *table = new KindTable;
    return *table;
}

}  // namespace

uint32_t internMessageKind(const MessageKind &kind)
{
    // The kinds a thread made last: the messages of one check come in runs.
    struct Recent {
        MessageKind kind;
        uint32_t index = kNoMessageKind;
    };
    thread_local Recent recent[8];
    Recent &slot = recent[KindTable::hashOf(kind) & 7];
    if (slot.index != kNoMessageKind && slot.kind == kind)
        return slot.index;
    const uint32_t index = kindTable().intern(kind);
    if (index != kNoMessageKind)
        slot = Recent{kind, index};
    return index;
}
