#pragma once
// The message store's owning list of messages in report order. Messages are kept in chunks of
// a few hundred handles (the 32-bit ones of their slots, MessageRecordPool.h), so an insert in
// the middle moves one chunk, not the whole list; the sizes of the chunks are summed in a
// Fenwick tree, so finding an index and counting an insert cost time in the logarithm of the
// chunks, and a million inserts in the middle stay linear. Messages are made mostly in report
// order, one record after the other, so a chunk's handles lie near each other: a chunk keeps
// them as 16-bit steps from its first, half a handle apiece, and whole only once one lies too far
// off (an append that does not fit starts a chunk of its own instead). Most often they are evenly
// spaced, or a few such runs by turns (the messages of a later pass sorted among earlier ones):
// such a chunk keeps the runs' first handles and their common step alone, no cells.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "api/MessageRecordPool.h"

class MessageClass;

class MessageList {
public:
    MessageList() = default;
    MessageList(const MessageList &) = delete;
    MessageList &operator=(const MessageList &) = delete;
    ~MessageList();

    uint64_t size() const { return count; }
    bool isEmpty() const { return count == 0; }
    // The message at the index; the caller keeps the index below the size.
    MessageClass *at(uint64_t index) const;
    // The chunk a probe last found: a bisection's later probes fall mostly in it. Good until the
    // list changes.
    struct Probe {
        size_t chunk = 0;
        uint64_t start = 0;
        uint64_t size = 0;
    };
    MessageClass *at(uint64_t index, Probe &probe) const;
    // Null past the end.
    MessageClass *get(uint64_t index) const { return index < count ? at(index) : nullptr; }

    // Takes ownership. An index above the size appends.
    void insertAt(MessageClass *message, uint64_t index);
    void push(MessageClass *message) { insertAt(message, count); }
    // Deletes every message.
    void clear();
    // Hands every message to the caller in order; the list is empty afterwards.
    std::vector<MessageClass *> releaseAll();
    void shrinkToFit();

    // Walks the messages in order; the function returns false to stop. Returns whether the walk
    // ran to the end.
    template <class F>
    bool forEach(F visit) const
    {
        for (const auto &chunk : chunks)
            for (size_t i = 0, n = chunk->size(); i < n; i++)
                if (!visit(recordOf(chunk->handleAt(i))))
                    return false;
        return true;
    }

private:
    static constexpr size_t kChunkLimit = 512;
    // An append that does not fit the last chunk starts one of its own once the last holds this
    // many; a smaller one goes wide, so that handles far apart by turns make no chunk apiece.
    static constexpr size_t kChunkLeast = kChunkLimit / 4;
    static constexpr size_t kMostRuns = 4;
    // A chunk of cells checks whether they became runs each time its size is a multiple of this.
    static constexpr size_t kRunsCheckEvery = 32;
    // As runs (runs > 0), handle i is firsts[i % runs] plus step times i / runs, modulo 2^32.
    // Otherwise cells: narrow, a cell is a handle's signed step from base; wide, two cells hold a
    // handle, low half first. A chunk starts as one run.
    struct Chunk {
        std::vector<uint16_t> cells;
        uint32_t firsts[kMostRuns] = {};
        uint32_t step = 0;
        uint32_t base = 0;
        uint32_t runCount = 0;
        uint8_t runs = 1;
        bool wide = false;
        size_t size() const { return runs ? runCount : wide ? cells.size() / 2 : cells.size(); }
        uint32_t handleAt(size_t i) const
        {
            if (runs == 1)
                return firsts[0] + step * static_cast<uint32_t>(i);
            if (runs)
                return firsts[i % runs] + step * static_cast<uint32_t>(i / runs);
            if (!wide)
                return base + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(cells[i])));
            return cells[2 * i] | uint32_t{cells[2 * i + 1]} << 16;
        }
        // Whether the handle can be added at the end with no cells made or widened.
        bool fits(uint32_t handle) const;
        void insert(size_t i, uint32_t handle);
        void widen();
        // Runs again when the handles are such; true when they are.
        bool settleIntoRuns();
        // Whether handles first to before last of from are runs; fills this chunk's runs if so.
        bool takeRuns(const Chunk &from, size_t first, size_t last);
        // Cells of the runs' handles, with room for one more.
        void toCells();
    };
    static MessageClass *recordOf(uint32_t handle) { return static_cast<MessageClass *>(messageSlotAt(handle)); }
    // The chunk that holds the index (the last chunk for index == count), and the index of its
    // first message in the whole list.
    size_t chunkOf(uint64_t index, uint64_t &start) const;
    // appended: the chunk is full because a message was added at the end of the list.
    void splitChunk(size_t k, bool appended);
    // A chunk of the handles from first to before last: runs when they are, else cells, narrow
    // when all fit, with room for that many.
    static std::unique_ptr<Chunk> copyOf(const Chunk &from, size_t first, size_t last, size_t room);
    // The tree of chunk sizes, built anew when the chunks change.
    void rebuildSizes();

    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<uint64_t> sizes;  // Fenwick tree, 1-based, over the chunk sizes
    uint64_t count = 0;
    // The chunk of the last insert into a chunk; a split may have moved it on by one.
    size_t lastChunk = SIZE_MAX;
};
