#pragma once
// Where a number's entry lies in a table of chunks that never move: the first chunk holds
// firstChunk entries and each next one twice as many as the one before.
#include <bit>
#include <cstdint>

struct ChunkPlace {
    int chunk;
    uint32_t index;
};

constexpr ChunkPlace chunkPlaceOf(uint32_t number, uint32_t firstChunk)
{
    const uint32_t offset = number + firstChunk;
    const int chunk = std::bit_width(offset) - std::bit_width(firstChunk);
    return {chunk, offset - (firstChunk << chunk)};
}
