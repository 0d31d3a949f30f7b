#include "config/ZrNodeArena.h"

#include <cstdlib>

#include "core/Exception.h"

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);

}  // namespace

ZrNodeArena::~ZrNodeArena()
{
    release();
}

void *ZrNodeArena::allocate(size_t bytes)
{
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (bytes == 0)
        bytes = kAlign;
    if (static_cast<size_t>(end - next) >= bytes) {
        void *at = next;
        next += bytes;
        return at;
    }
    // A request larger than a quarter block gets a block of its own, so that the current
    // block's rest is not wasted.
    const bool own = bytes > kBlockBytes / 4;
    const size_t size = own ? bytes : kBlockBytes;
    if (bytes > static_cast<size_t>(PTRDIFF_MAX))
        throw EOutOfMemoryError(L"ZrNodeArena::allocate()");
    blocks.reserve(blocks.size() + 1);
    char *block = static_cast<char *>(std::malloc(size));
    if (!block)
        throw EOutOfMemoryError(L"ZrNodeArena::allocate()");
    blocks.push_back(block);
    if (own)
        return block;
    next = block + bytes;
    end = block + size;
    return block;
}

void ZrNodeArena::release()
{
    for (char *block : blocks)
        std::free(block);
    blocks.clear();
    next = nullptr;
    end = nullptr;
}
