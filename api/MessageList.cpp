#include "api/MessageList.h"

#include <algorithm>

#include "api/MessageClass.h"

MessageList::~MessageList()
{
    clear();
}

size_t MessageList::chunkOf(uint64_t index, uint64_t &start) const
{
    // Descends the tree: the chunks whose sizes sum to at most the index lie before it.
    const size_t n = chunks.size();
    size_t step = 1;
    while (step * 2 <= n)
        step *= 2;
    size_t before = 0;
    uint64_t sum = 0;
    for (; step > 0; step /= 2) {
        if (before + step <= n && sum + sizes[before + step] <= index) {
            before += step;
            sum += sizes[before];
        }
    }
    if (before >= n) {
        // Past the last message: the end of the last chunk.
        before = n - 1;
        sum -= chunks[before]->items.size();
    }
    start = sum;
    return before;
}

MessageClass *MessageList::at(uint64_t index) const
{
    // Messages come mostly in order: the sorted insert probes the last chunk most.
    const Chunk &last = *chunks.back();
    const uint64_t lastStart = count - last.items.size();
    if (index >= lastStart)
        return recordOf(last.items[index - lastStart]);
    uint64_t start = 0;
    const Chunk &chunk = *chunks[chunkOf(index, start)];
    return recordOf(chunk.items[index - start]);
}

MessageClass *MessageList::at(uint64_t index, Probe &probe) const
{
    const Chunk &last = *chunks.back();
    const uint64_t lastStart = count - last.items.size();
    if (index >= lastStart)
        return recordOf(last.items[index - lastStart]);
    if (index - probe.start < probe.size)
        return recordOf(chunks[probe.chunk]->items[index - probe.start]);
    probe.chunk = chunkOf(index, probe.start);
    const Chunk &chunk = *chunks[probe.chunk];
    probe.size = chunk.items.size();
    return recordOf(chunk.items[index - probe.start]);
}

void MessageList::rebuildSizes()
{
    const size_t n = chunks.size();
    sizes.assign(n + 1, 0);
    for (size_t i = 1; i <= n; i++) {
        sizes[i] += chunks[i - 1]->items.size();
        const size_t parent = i + (i & (~i + 1));
        if (parent <= n)
            sizes[parent] += sizes[i];
    }
}

void MessageList::insertAt(MessageClass *message, uint64_t index)
{
    if (index > count)
        index = count;
    if (chunks.empty()) {
        chunks.push_back(std::make_unique<Chunk>());
        rebuildSizes();
    }
    uint64_t start = 0;
    const size_t k = chunkOf(index, start);
    Chunk &chunk = *chunks[k];
    chunk.items.insert(chunk.items.begin() + static_cast<ptrdiff_t>(index - start), messageSlotHandle(message));
    count++;
    for (size_t i = k + 1; i < sizes.size(); i += i & (~i + 1))
        sizes[i]++;
    if (chunk.items.size() > kChunkLimit)
        splitChunk(k, index == count - 1);
}

// A split happens once per few hundred inserts: the tree is built anew for it. Messages come
// mostly in document order, so an append leaves the full chunk whole and starts a new one:
// halves would leave every chunk half full for good. Halves keep room for what they hold only:
// a half that takes no more messages (behind inserts that move on, as those of a message a
// few places before the last do) held room for twice its messages.
void MessageList::splitChunk(size_t k, bool appended)
{
    Chunk &full = *chunks[k];
    auto upper = std::make_unique<Chunk>();
    const size_t half = appended ? full.items.size() - 1 : full.items.size() / 2;
    const size_t room = appended ? kChunkLimit + 1 : full.items.size() - half;
    upper->items.reserve(room);
    upper->items.assign(full.items.begin() + static_cast<ptrdiff_t>(half), full.items.end());
    full.items.resize(half);
    // The first chunk grew by doubling; a chunk needs room for one past its limit only.
    if (full.items.capacity() > (appended ? kChunkLimit + 1 : half)) {
        std::vector<uint32_t> fitted;
        fitted.reserve(appended ? kChunkLimit + 1 : half);
        fitted.assign(full.items.begin(), full.items.end());
        full.items.swap(fitted);
    }
    chunks.insert(chunks.begin() + static_cast<ptrdiff_t>(k + 1), std::move(upper));
    rebuildSizes();
}

void MessageList::clear()
{
    for (auto &chunk : chunks)
        for (uint32_t handle : chunk->items)
            delete recordOf(handle);
    chunks.clear();
    sizes.clear();
    count = 0;
}

std::vector<MessageClass *> MessageList::releaseAll()
{
    std::vector<MessageClass *> out;
    out.reserve(count);
    for (auto &chunk : chunks)
        for (uint32_t handle : chunk->items)
            out.push_back(recordOf(handle));
    chunks.clear();
    sizes.clear();
    count = 0;
    return out;
}

void MessageList::shrinkToFit()
{
    for (auto &chunk : chunks)
        chunk->items.shrink_to_fit();
    chunks.shrink_to_fit();
    sizes.shrink_to_fit();
}
