#include "api/MessageList.h"

#include <algorithm>

#include "api/MessageClass.h"

MessageList::~MessageList()
{
    clear();
}

size_t MessageList::chunkOf(uint64_t index) const
{
    // The last chunk whose start is at or before the index.
    auto it = std::upper_bound(chunks.begin(), chunks.end(), index,
                               [](uint64_t i, const std::unique_ptr<Chunk> &c) { return i < c->start; });
    return it == chunks.begin() ? 0 : static_cast<size_t>(it - chunks.begin() - 1);
}

MessageClass *MessageList::at(uint64_t index) const
{
    const Chunk &chunk = *chunks[chunkOf(index)];
    return chunk.items[index - chunk.start];
}

void MessageList::insertAt(MessageClass *message, uint64_t index)
{
    if (index > count)
        index = count;
    if (chunks.empty())
        chunks.push_back(std::make_unique<Chunk>());
    size_t k = chunkOf(index);
    Chunk &chunk = *chunks[k];
    chunk.items.insert(chunk.items.begin() + static_cast<ptrdiff_t>(index - chunk.start), message);
    count++;
    for (size_t j = k + 1; j < chunks.size(); j++)
        chunks[j]->start++;
    if (chunk.items.size() > kChunkLimit)
        splitChunk(k);
}

void MessageList::splitChunk(size_t k)
{
    Chunk &full = *chunks[k];
    auto upper = std::make_unique<Chunk>();
    size_t half = full.items.size() / 2;
    upper->items.assign(full.items.begin() + static_cast<ptrdiff_t>(half), full.items.end());
    upper->items.reserve(kChunkLimit + 1);
    full.items.resize(half);
    upper->start = full.start + half;
    chunks.insert(chunks.begin() + static_cast<ptrdiff_t>(k + 1), std::move(upper));
}

void MessageList::clear()
{
    for (auto &chunk : chunks)
        for (MessageClass *message : chunk->items)
            delete message;
    chunks.clear();
    count = 0;
}

std::vector<MessageClass *> MessageList::releaseAll()
{
    std::vector<MessageClass *> out;
    out.reserve(count);
    for (auto &chunk : chunks)
        out.insert(out.end(), chunk->items.begin(), chunk->items.end());
    chunks.clear();
    count = 0;
    return out;
}

void MessageList::shrinkToFit()
{
    for (auto &chunk : chunks)
        chunk->items.shrink_to_fit();
    chunks.shrink_to_fit();
}
