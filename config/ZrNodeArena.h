#pragma once
// Memory for a large tree of markup nodes built once and dropped whole (the outline of a
// checked document): nodes, their records and their first list slots are cut from big blocks,
// and the blocks are freed together. Nothing here runs destructors; the nodes destroy what they
// hold on the heap themselves and only skip freeing their own memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

class StrStore;
class StrStoreBase;

class ZrNodeArena {
public:
    ZrNodeArena() = default;
    ZrNodeArena(const ZrNodeArena &) = delete;
    ZrNodeArena &operator=(const ZrNodeArena &) = delete;
    ~ZrNodeArena();

    // Uninitialised memory aligned for any object; throws EOutOfMemoryError.
    void *allocate(size_t bytes);
    // Objects and arrays are packed at their own alignment: most records need only 8 bytes.
    template <class T, class... Args>
    T *create(Args &&...args)
    {
        return new (allocateAligned(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    // Uninitialised room for n objects of T.
    template <class T>
    T *allocateArray(size_t n)
    {
        return static_cast<T *>(allocateArrayBytes(n, sizeof(T), alignof(T)));
    }
    // Room for a list's pointer slots, count a power of two or three (a child list of two);
    // slots given back by lists that outgrew them are handed out again first, so that growing
    // lists waste no pool memory. Past kMaxHeldSlots a list has a block of its own, which is
    // freed when given back: a list that grows to n slots would otherwise keep n more.
    template <class T>
    T **takeSlots(size_t count)
    {
        if (count > kMaxHeldSlots)
            return static_cast<T **>(takeLargeSlots(count));
        const size_t kind = slotKind(count);
        if (kind < kSlotKinds && freeSlots[kind]) {
            void **slots = freeSlots[kind];
            freeSlots[kind] = static_cast<void **>(*slots);
            return reinterpret_cast<T **>(slots);
        }
        return allocateArray<T *>(count);
    }
    // Slots from takeSlots that nothing refers to any more.
    template <class T>
    void giveBackSlots(T **slots, size_t count)
    {
        if (slots && count > kMaxHeldSlots) {
            freeLargeSlots(slots);
            return;
        }
        const size_t kind = slotKind(count);
        if (!slots || kind >= kSlotKinds)
            return;
        auto **link = reinterpret_cast<void **>(slots);
        *link = freeSlots[kind];
        freeSlots[kind] = link;
    }
    // A NUL-ended copy of n characters in the pool. Texts asked for as shared (names, short
    // texts) are looked up among the recent ones first and then share their copy.
    const wchar_t *copyChars(const wchar_t *text, size_t n, bool shared);
    // A shared copy of n > 0 bytes, characters below U+0100 a byte each (not NUL-ended).
    const unsigned char *copySharedBytes(const unsigned char *bytes, size_t n);
    // The same NUL-ended at an even address (a text node marks bit 0); n > 0.
    const unsigned char *copySharedEndedBytes(const unsigned char *bytes, size_t n);
    // Gives target, which has no buffer of its own, such a copy (none for an empty text). The
    // string is then read only, and must be released before it is destroyed.
    void lendString(StrStoreBase &target, const wchar_t *text, size_t n, bool shared);
    static void releaseString(StrStoreBase &target);
    // Frees the blocks released pools keep for the next one (a peak measured from here on
    // then counts every block the next document takes).
    static void freeSpareBlocks() noexcept;
    // One read-only string per distinct text (n > 0), kept until release: element names
    // repeat, and a copy of the name per element would cost more than the rest of it.
    const StrStore *sharedName(const wchar_t *text, size_t n);
    // A table for what few objects of the pool need beside their records (a node's errors):
    // set adds or replaces, take removes; the caller owns what it stores.
    void setSideRecord(const void *key, void *value) { sideRecords[key] = value; }
    void *findSideRecord(const void *key) const
    {
        const auto found = sideRecords.find(key);
        return found != sideRecords.end() ? found->second : nullptr;
    }
    void *takeSideRecord(const void *key)
    {
        const auto found = sideRecords.find(key);
        if (found == sideRecords.end())
            return nullptr;
        void *value = found->second;
        sideRecords.erase(found);
        return value;
    }
    // Frees every block; the objects in them must have been destroyed.
    void release();
    size_t getBlockCount() const { return blocks.size() + largeBlocks.size(); }

    static constexpr size_t kBlockBytes = 256 * 1024;
    // The most slots takeSlots cuts from a block (a larger request gets a block of its own).
    static constexpr size_t kMaxHeldSlots = kBlockBytes / 4 / sizeof(void *);
    // The pool an object of at most kMaxFindableBytes, made here, was made in: blocks are
    // aligned to their size and name their pool first, so that pooled nodes need not.
    static constexpr size_t kMaxFindableBytes = 256;
    // Whether every address of [start, start + bytes) lies below 2^48, where a node's link words
    // keep it (ZrNodeClass keeps a pointer in a word's upper six bytes).
    static bool fitsPointerWord(const void *start, size_t bytes)
    {
        const auto at = reinterpret_cast<uintptr_t>(start);
        constexpr uintptr_t kLimit = uintptr_t{1} << 48;
        return at < kLimit && bytes <= kLimit - at;
    }
    static ZrNodeArena *ownerOf(const void *object)
    {
        const auto block = reinterpret_cast<uintptr_t>(object) & ~static_cast<uintptr_t>(kBlockBytes - 1);
        return *reinterpret_cast<ZrNodeArena *const *>(block);
    }

private:
    // A slot of the table of shared copies: the last copy whose text hashed there.
    // A copy a byte a character has kByteCopy in its length, and kEndedCopy as well when it is
    // NUL-ended at an even address: it then serves both kinds of byte copy.
    struct SharedText {
        const wchar_t *chars;
        size_t length;
    };
    static constexpr size_t kByteCopy = size_t{1} << 63;
    static constexpr size_t kEndedCopy = size_t{1} << 62;
    SharedText *sharedSlotOf(uint32_t hash);
    // The table starts small, as most documents share few texts, and grows to its full size as
    // copies are made: zeroing the full table cost a small document more than its own texts.
    static constexpr size_t kFirstSharedSlots = 256;
    static constexpr size_t kMaxSharedSlots = 4096;
    static constexpr size_t kSlotKinds = 25;
    static constexpr size_t kThreeSlots = kSlotKinds - 1;

    // log2 of a power of two, kThreeSlots for three; kSlotKinds for other counts.
    static size_t slotKind(size_t count)
    {
        if (count == 3)
            return kThreeSlots;
        if (count == 0 || (count & (count - 1)) != 0)
            return kSlotKinds;
        size_t kind = 0;
        while (count > 1) {
            count >>= 1;
            ++kind;
        }
        return kind < kThreeSlots ? kind : kSlotKinds;
    }

    void *allocateAligned(size_t bytes, size_t align)
    {
        // Blocks start aligned for any object; align is a power of two.
        char *at = next + ((align - (reinterpret_cast<uintptr_t>(next) & (align - 1))) & (align - 1));
        if (bytes != 0 && bytes <= static_cast<size_t>(end - next) && at <= end - bytes && (bytes & (align - 1)) == 0) {
            next = at + bytes;
            return at;
        }
        return allocateSlow(bytes, align);
    }
    void *allocateSlow(size_t bytes, size_t align);
    void *takeLargeSlots(size_t count);
    void freeLargeSlots(void *slots) noexcept;
    void growSharedTexts();
    void *allocateArrayBytes(size_t count, size_t size, size_t align);

    std::vector<char *> blocks;                 // of kBlockBytes, aligned to their size
    std::vector<char *> largeBlocks;            // one large request each, from malloc
    std::unique_ptr<SharedText[]> sharedTexts;  // sharedSlots of them, made on first use
    size_t sharedSlots = 0;
    size_t sharedCopies = 0;            // copies entered since the table last grew
    void **freeSlots[kSlotKinds] = {};  // per slotKind, linked through their first slot
    std::unordered_map<const void *, void *> sideRecords;
    std::vector<const StrStore *> names;  // open addressing, a power of two, at most half full
    size_t nameCount = 0;
    // The shared names are cut from chunks of their own: tables keyed by a name's address then
    // find the names of a document side by side, wherever its nodes and records fall.
    char *nameNext = nullptr;
    char *nameEnd = nullptr;
    char *next = nullptr;
    char *end = nullptr;
};
