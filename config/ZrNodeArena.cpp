#include "config/ZrNodeArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "core/Exception.h"
#include "core/SanitizerBuild.h"
#include "core/StrStore.h"

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kNameChunkBytes = 4096;
constexpr size_t kNameAlign = alignof(StrStore);
static_assert(sizeof(StrStore) % kNameAlign == 0);
// Names that collide this often are not shared: crafted names cannot make lookups slow.
constexpr size_t kMaxNameProbes = 32;

// A text and its copy a byte a character hash alike.
template <class Char>
uint32_t hashChars(const Char *text, size_t n)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < n; ++i)
        hash = (hash ^ static_cast<uint32_t>(text[i])) * 16777619u;
    return hash;
}

// Room at the start of each block for the pool's address, keeping what follows aligned.
constexpr size_t kHeaderBytes = kAlign;
static_assert(kHeaderBytes >= sizeof(ZrNodeArena *));

#if defined(__linux__) && !QM_ADDRESS_SANITIZER
// Blocks are cut from mappings of kGroupBlocks blocks, each trimmed to the blocks' alignment.
// From the allocator, a block past its mapping size had a mapping of twice the size, whose first
// page and the page before the block held the allocator's records: two pages more resident a
// block, 3% of a document's nodes. A group's blocks not yet handed out are never touched, and a
// mapping a group keeps the mappings of a large document few.
constexpr size_t kGroupBlocks = 8;

class FreshBlocks {
public:
    char *take()
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (next == end && !mapGroup())
            return nullptr;
        char *block = next;
        next += ZrNodeArena::kBlockBytes;
        return block;
    }

private:
    bool mapGroup()
    {
        constexpr size_t group = kGroupBlocks * ZrNodeArena::kBlockBytes;
        constexpr size_t span = group + ZrNodeArena::kBlockBytes;
        void *const mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return false;
        const auto start = reinterpret_cast<uintptr_t>(mapped);
        const uintptr_t first = (start + ZrNodeArena::kBlockBytes - 1) & ~uintptr_t{ZrNodeArena::kBlockBytes - 1};
        const uintptr_t after = first + group;
        if (first > start)
            ::munmap(mapped, first - start);
        if (start + span > after)
            ::munmap(reinterpret_cast<void *>(after), start + span - after);
        // Small pages only: in a huge page, a block's first touch would make the blocks around it
        // resident too, before anything is cut from them.
        ::madvise(reinterpret_cast<void *>(first), group, MADV_NOHUGEPAGE);
        next = reinterpret_cast<char *>(first);
        end = next + group;
        return true;
    }

    std::mutex lock;
    char *next = nullptr;
    char *end = nullptr;
};

char *takeFreshBlock()
{
    // Never destroyed, as the spare blocks.
    static FreshBlocks *const fresh = new FreshBlocks();
    return fresh->take();
}

void freeBlock(char *block) noexcept
{
    ::munmap(block, ZrNodeArena::kBlockBytes);
}
#else
// The sanitizer sees a freed block used again only when it comes from the allocator.
char *takeFreshBlock()
{
    return static_cast<char *>(std::aligned_alloc(ZrNodeArena::kBlockBytes, ZrNodeArena::kBlockBytes));
}

void freeBlock(char *block) noexcept
{
    std::free(block);
}
#endif

// Blocks of released pools, kept for the next pool: one pool is filled and released per checked
// document, and blocks handed back to the system (as the allocator does with large free memory)
// fault in every page again for the next document. At most kMaxSpareBlocks are kept.
class SpareBlocks {
public:
    static constexpr size_t kMaxSpareBlocks = 64 * 1024 * 1024 / ZrNodeArena::kBlockBytes;

    char *take()
    {
        const std::lock_guard<std::mutex> hold(lock);
        if (blocks.empty())
            return nullptr;
        char *block = blocks.back();
        blocks.pop_back();
        return block;
    }
    // Keeps what fits and frees the rest; the list is emptied. Runs in destructors: never throws.
    void keep(std::vector<char *> &given) noexcept
    {
        {
            const std::lock_guard<std::mutex> hold(lock);
            if (blocks.capacity() == 0) {
                try {
                    blocks.reserve(kMaxSpareBlocks);
                } catch (...) {
                }
            }
            while (!given.empty() && blocks.size() < blocks.capacity()) {
                blocks.push_back(given.back());
                given.pop_back();
            }
        }
        for (char *block : given)
            freeBlock(block);
        given.clear();
    }

    void freeAll() noexcept
    {
        const std::lock_guard<std::mutex> hold(lock);
        for (char *block : blocks)
            freeBlock(block);
        blocks.clear();
    }

private:
    std::mutex lock;
    std::vector<char *> blocks;
};

// Never destroyed: a pool may be released during static destruction.
SpareBlocks &spareBlocks()
{
    static SpareBlocks *const spare = new SpareBlocks();
    return *spare;
}

}  // namespace

void ZrNodeArena::freeSpareBlocks() noexcept
{
    spareBlocks().freeAll();
}

ZrNodeArena::~ZrNodeArena()
{
    release();
}

void *ZrNodeArena::allocate(size_t bytes)
{
    return allocateAligned(bytes, kAlign);
}

ZrNodeArena::SharedText *ZrNodeArena::sharedSlotOf(uint32_t hash)
{
    if (!sharedTexts || (sharedCopies >= sharedSlots && sharedSlots < kMaxSharedSlots))
        growSharedTexts();
    return &sharedTexts[hash & (sharedSlots - 1)];
}

const unsigned char *ZrNodeArena::copySharedBytes(const unsigned char *bytes, size_t n)
{
    SharedText *slot = sharedSlotOf(hashChars(bytes, n));
    const auto *kept = reinterpret_cast<const unsigned char *>(slot->chars);
    if (kept && (slot->length & ~kEndedCopy) == (n | kByteCopy) && std::memcmp(kept, bytes, n) == 0)
        return kept;
    auto *copy = static_cast<unsigned char *>(allocateAligned(n, 1));
    std::memcpy(copy, bytes, n);
    *slot = SharedText{reinterpret_cast<const wchar_t *>(copy), n | kByteCopy};
    ++sharedCopies;
    return copy;
}

const unsigned char *ZrNodeArena::copySharedEndedBytes(const unsigned char *bytes, size_t n)
{
    SharedText *slot = sharedSlotOf(hashChars(bytes, n));
    const auto *kept = reinterpret_cast<const unsigned char *>(slot->chars);
    if (kept && slot->length == (n | kByteCopy | kEndedCopy) && std::memcmp(kept, bytes, n) == 0)
        return kept;
    auto *copy = static_cast<unsigned char *>(allocateAligned((n + 2) & ~size_t{1}, 2));
    std::memcpy(copy, bytes, n);
    copy[n] = 0;
    *slot = SharedText{reinterpret_cast<const wchar_t *>(copy), n | kByteCopy | kEndedCopy};
    ++sharedCopies;
    return copy;
}

const wchar_t *ZrNodeArena::copyChars(const wchar_t *text, size_t n, bool shared)
{
    SharedText *slot = nullptr;
    if (shared) {
        slot = sharedSlotOf(hashChars(text, n));
        if (slot->chars && slot->length == n && std::wmemcmp(slot->chars, text, n) == 0)
            return slot->chars;
    }
    if (n >= static_cast<size_t>(PTRDIFF_MAX) / sizeof(wchar_t))
        throw EOutOfMemoryError(L"ZrNodeArena::copyChars()");
    auto *chars = static_cast<wchar_t *>(allocateAligned((n + 1) * sizeof(wchar_t), alignof(wchar_t)));
    if (n)
        std::wmemcpy(chars, text, n);
    chars[n] = 0;
    if (slot) {
        *slot = SharedText{chars, n};
        ++sharedCopies;
    }
    return chars;
}

void ZrNodeArena::growSharedTexts()
{
    const size_t slots = sharedTexts ? std::min(sharedSlots * 4, kMaxSharedSlots) : kFirstSharedSlots;
    auto grown = std::make_unique<SharedText[]>(slots);
    for (size_t i = 0; i < slots; ++i)
        grown[i] = SharedText{nullptr, 0};
    for (size_t i = 0; i < sharedSlots; ++i) {
        const SharedText &kept = sharedTexts[i];
        if (!kept.chars)
            continue;
        const size_t n = kept.length & ~(kByteCopy | kEndedCopy);
        const uint32_t hash = (kept.length & kByteCopy)
                                  ? hashChars(reinterpret_cast<const unsigned char *>(kept.chars), n)
                                  : hashChars(kept.chars, n);
        grown[hash & (slots - 1)] = kept;
    }
    sharedTexts = std::move(grown);
    sharedSlots = slots;
    sharedCopies = 0;
}

void ZrNodeArena::lendString(StrStoreBase &target, const wchar_t *text, size_t n, bool shared)
{
    // An empty string keeps no buffer: freeing or growing it then needs none of the pool.
    if (n == 0)
        return;
    target.useLentChars(copyChars(text, n, shared), n);
}

const StrStore *ZrNodeArena::sharedName(const wchar_t *text, size_t n)
{
    if (names.empty())
        names.assign(256, nullptr);
    size_t mask = names.size() - 1;
    size_t at = hashChars(text, n) & mask;
    size_t probes = 0;
    for (; names[at]; at = (at + 1) & mask) {
        const StrStore *name = names[at];
        if (name->length() == n && std::wmemcmp(name->getString(), text, n) == 0)
            return name;
        if (++probes == kMaxNameProbes)
            break;
    }
    const bool keep = probes < kMaxNameProbes;
    if (keep && (nameCount + 1) * 2 > names.size()) {
        std::vector<const StrStore *> grown(names.size() * 2, nullptr);
        mask = grown.size() - 1;
        for (const StrStore *name : names) {
            if (!name)
                continue;
            size_t to = hashChars(name->getString(), name->length()) & mask;
            while (grown[to])
                to = (to + 1) & mask;
            grown[to] = name;
        }
        names.swap(grown);
        for (at = hashChars(text, n) & mask; names[at]; at = (at + 1) & mask) {
        }
    }
    // Never destroyed: the string only borrows the pool's characters.
    StrStore *name;
    const size_t charBytes = ((n + 1) * sizeof(wchar_t) + kNameAlign - 1) & ~(kNameAlign - 1);
    const size_t bytes = sizeof(StrStore) + charBytes;
    if (n < kNameChunkBytes / 4 / sizeof(wchar_t)) {
        if (static_cast<size_t>(nameEnd - nameNext) < bytes) {
            nameNext = static_cast<char *>(allocate(kNameChunkBytes));
            nameEnd = nameNext + kNameChunkBytes;
        }
        name = new (nameNext) StrStore(0, 0, 0);
        auto *chars = reinterpret_cast<wchar_t *>(nameNext + sizeof(StrStore));
        std::wmemcpy(chars, text, n);
        chars[n] = 0;
        name->useLentChars(chars, n);
        nameNext += bytes;
    } else {
        name = create<StrStore>(0, 0, 0);
        name->useLentChars(copyChars(text, n, false), n);
    }
    if (keep) {
        names[at] = name;
        ++nameCount;
    }
    return name;
}

void ZrNodeArena::releaseString(StrStoreBase &target)
{
    target.giveBackLentChars();
}

void *ZrNodeArena::allocateArrayBytes(size_t count, size_t size, size_t align)
{
    if (size != 0 && count > static_cast<size_t>(PTRDIFF_MAX) / size)
        throw EOutOfMemoryError(L"ZrNodeArena::allocateArray()");
    return allocateAligned(count * size, align);
}

void *ZrNodeArena::allocateSlow(size_t bytes, size_t align)
{
    if (bytes > static_cast<size_t>(PTRDIFF_MAX) - align)
        throw EOutOfMemoryError(L"ZrNodeArena::allocate()");
    next += (align - (reinterpret_cast<uintptr_t>(next) & (align - 1))) & (align - 1);
    if (next > end)
        next = end;
    bytes = (bytes + align - 1) & ~(align - 1);
    if (bytes == 0)
        bytes = align;
    if (static_cast<size_t>(end - next) >= bytes) {
        void *at = next;
        next += bytes;
        return at;
    }
    // A request larger than a quarter block gets a block of its own, so that the current
    // block's rest is not wasted.
    if (bytes > kBlockBytes / 4) {
        largeBlocks.reserve(largeBlocks.size() + 1);
        char *block = static_cast<char *>(std::malloc(bytes));
        if (!block)
            throw EOutOfMemoryError(L"ZrNodeArena::allocate()");
        largeBlocks.push_back(block);
        return block;
    }
    blocks.reserve(blocks.size() + 1);
    char *block = spareBlocks().take();
    if (!block)
        block = takeFreshBlock();
    // Nodes and lists cut from the block are linked by their addresses in 48 bits.
    if (block && !fitsPointerWord(block, kBlockBytes)) {
        freeBlock(block);
        block = nullptr;
    }
    if (!block)
        throw EOutOfMemoryError(L"ZrNodeArena::allocate()");
    blocks.push_back(block);
    *reinterpret_cast<ZrNodeArena **>(block) = this;
    next = block + kHeaderBytes + bytes;
    end = block + kBlockBytes;
    return block + kHeaderBytes;
}

void *ZrNodeArena::takeLargeSlots(size_t count)
{
    if (count > static_cast<size_t>(PTRDIFF_MAX) / sizeof(void *))
        throw EOutOfMemoryError(L"ZrNodeArena::takeSlots()");
    largeBlocks.reserve(largeBlocks.size() + 1);
    char *block = static_cast<char *>(std::malloc(count * sizeof(void *)));
    if (block && !fitsPointerWord(block, count * sizeof(void *))) {
        std::free(block);
        block = nullptr;
    }
    if (!block)
        throw EOutOfMemoryError(L"ZrNodeArena::takeSlots()");
    largeBlocks.push_back(block);
    return block;
}

void ZrNodeArena::freeLargeSlots(void *slots) noexcept
{
    // A growing list gives back the block it took last but one: search from the end.
    for (size_t i = largeBlocks.size(); i-- > 0;) {
        if (largeBlocks[i] == slots) {
            largeBlocks[i] = largeBlocks.back();
            largeBlocks.pop_back();
            std::free(slots);
            return;
        }
    }
}

void ZrNodeArena::release()
{
    spareBlocks().keep(blocks);
    for (char *block : largeBlocks)
        std::free(block);
    largeBlocks.clear();
    sharedTexts.reset();
    sharedSlots = 0;
    sharedCopies = 0;
    for (void **&slots : freeSlots)
        slots = nullptr;
    sideRecords.clear();
    names.clear();
    names.shrink_to_fit();
    nameCount = 0;
    nameNext = nullptr;
    nameEnd = nullptr;
    next = nullptr;
    end = nullptr;
}
