#pragma once
// The message id, the engine's code, the flag word, the type and the store's number of a
// message, interned for the process: a run keeps a million records, but only a few thousand
// distinct kinds, so a record keeps the index of its kind in a few bits instead of five words.
#include <atomic>
#include <cstdint>

struct MessageKind {
    int32_t msgId = -1;
    int32_t engineCode = -1;
    uint32_t flags = 0;
    int32_t type = 0;
    // MsgStore::slot; 0 for none.
    uint32_t store = 0;
    bool operator==(const MessageKind &) const = default;
};

// Index 0 is the default kind. kNoMessageKind: the table is full (rule programs may set the
// flag word to any value), and the caller keeps the kind itself.
inline constexpr uint32_t kNoMessageKind = UINT32_MAX;
uint32_t internMessageKind(const MessageKind &kind);

namespace message_kinds {
// Entries in chunks that never move, so that a record reads its kind without a lock while
// another thread adds one; a chunk's pointer is published before any index in it. The first
// chunk is static, so that the default kind reads before anything was interned.
inline constexpr int kChunkBits = 10;
inline constexpr uint32_t kChunk = 1u << kChunkBits;
// A record holds an index below 2^14 - 1 (MessageClass::kWideKind).
inline constexpr uint32_t kChunks = 16;
extern std::atomic<MessageKind *> chunks[kChunks];
}  // namespace message_kinds

// Only for an index internMessageKind gave. Inline: the sort reads a record's type through it.
inline const MessageKind &messageKindAt(uint32_t index)
{
    using namespace message_kinds;
    return chunks[index >> kChunkBits].load(std::memory_order_acquire)[index & (kChunk - 1)];
}
