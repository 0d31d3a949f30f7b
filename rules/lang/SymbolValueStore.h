#pragma once
// Names to rule values: the rule language's variables and the engine's named counters. Built
// for many lookups of few names: 26 sorted buckets by first letter, searched by binary search
// behind a 2048-slot cache of the entry last found per hash slot.
#include <cstdint>
#include <cwchar>

#include "core/PointerArrayManagerT.h"
#include "core/StrStoreInline.h"
#include "rules/lang/VarStore.h"

inline constexpr uint32_t symbolCacheSize = 2048;

// A name's slot in the store's look-up cache: FNV-1a over the characters, folded to the cache's
// size. Asked at every named look-up of the check programs; on these short names it
// costs a fifth of a general byte hash.
constexpr uint32_t symbolCacheSlot(const wchar_t *name, uint64_t length)
{
    uint32_t h = 2166136261u;
    for (uint64_t i = 0; i < length; i++)
        h = (h ^ static_cast<uint32_t>(name[i])) * 16777619u;
    return (h ^ (h >> 15)) & (symbolCacheSize - 1);
}

// A name written in the code, its length and cache slot worked out when the program is built:
// the check programs set and count the same few variables at every tag.
struct SymbolName {
    template <size_t N>
    consteval SymbolName(const wchar_t (&text)[N]) : chars(text), length(N - 1), slot(symbolCacheSlot(text, N - 1))
    {}
    const wchar_t *chars;
    uint64_t length;
    uint32_t slot;
};

class SymbolValueEntry {
public:
    SymbolValueEntry(const wchar_t *chars, uint64_t length) { name.setString(chars, static_cast<int64_t>(length)); }
    SymbolValueEntry(const SymbolValueEntry &other) = default;
    void shrinkToFit() { value.shrinkToFit(); }

    VarStore value;       // starts undefined
    StrStoreInline name;  // fixed for the entry's life
};

class SymbolValueStore {
public:
    static constexpr uint32_t bucketCount = 26;
    static constexpr uint32_t cacheSize = symbolCacheSize;

    SymbolValueStore();
    SymbolValueStore(const SymbolValueStore &) = delete;
    SymbolValueStore &operator=(const SymbolValueStore &) = delete;
    ~SymbolValueStore();

    // Core operations. A length of 0 means up to the terminating 0. Entries stay where they
    // are until removed, so their pointers survive other insertions.
    void clear();
    SymbolValueEntry *find(const wchar_t *name, uint64_t length = 0);
    SymbolValueEntry *find(const StrStoreBase &name);
    SymbolValueEntry *findOrAdd(const wchar_t *name, uint64_t length = 0);
    SymbolValueEntry *findOrAdd(const StrStoreBase &name);
    // The same with the name's cache slot (cacheSlotOf) computed before.
    // Inline while the slot's entry has the name: the interpreter's reads and assignments
    // find their variable there nearly every time.
    SymbolValueEntry *find(const StrStoreBase &name, uint32_t slot)
    {
        slot &= cacheSize - 1;
        SymbolValueEntry *cached = cachedAt(slot);
        return cached != nullptr && cachedNameIs(*cached, name) ? cached : findInSlotOrThrow(name, slot, false);
    }
    SymbolValueEntry *findOrAdd(const StrStoreBase &name, uint32_t slot)
    {
        slot &= cacheSize - 1;
        SymbolValueEntry *cached = cachedAt(slot);
        return cached != nullptr && cachedNameIs(*cached, name) ? cached : findInSlotOrThrow(name, slot, true);
    }
    // Inline while the name, as written in the code, found the slot's entry last: its
    // address then stands for its characters.
    SymbolValueEntry *findOrAdd(const SymbolName &name)
    {
        SymbolValueEntry *cached = cachedAt(name.slot);
        if (cached != nullptr && cachedLiteral[name.slot] == name.chars)
            return cached;
        return findOrAddLiteral(name);
    }
    // The same for find: null, and nothing added, when there is no such entry.
    SymbolValueEntry *find(const SymbolName &name)
    {
        SymbolValueEntry *cached = cachedAt(name.slot);
        if (cached != nullptr && cachedLiteral[name.slot] == name.chars)
            return cached;
        return findLiteral(name);
    }
    bool locate(const wchar_t *name, uint32_t &bucket, uint64_t &position) const;
    // Changes whenever an entry may have been destroyed (a removal, a clear), and no two
    // stores ever show the same one: an entry pointer kept with it stays valid while it holds.
    uint64_t entriesMarker() const { return marker; }
    void addValueClass(const SymbolValueEntry &entry);
    void mergeFrom(const SymbolValueStore &other);
    // 1 when an entry was removed, else the sorted-search miss -1000000001.
    int64_t remove(const wchar_t *name);
    bool isEmptyOrMissing(const wchar_t *name);
    bool isEmptyOrMissing(const StrStoreBase &name);
    void shrinkToFit();

    // Handles name an entry by bucket * 2^24 + position; valid until the bucket changes.
    int32_t getHandle(const wchar_t *name) const;
    static bool decodeHandle(int32_t handle, uint32_t &bucket, uint64_t &position);
    int64_t getArraySizeByHandle(int32_t handle) const;
    uint64_t bucketSize(uint32_t bucket) const { return bucket < bucketCount ? buckets[bucket].getCount() : 0; }
    const SymbolValueEntry *bucketEntry(uint32_t bucket, uint64_t position) const
    {
        return bucket < bucketCount ? buckets[bucket].get(position) : nullptr;
    }
    static uint32_t bucketOf(const wchar_t *name);
    static uint32_t cacheSlotOf(const wchar_t *name, uint64_t length) { return symbolCacheSlot(name, length); }

    // Variables: find or add the name, then one value operation.
    void setVariableString(const wchar_t *name, StrStore &text);
    void setStringValue(const wchar_t *name, const StrStoreBase &text);
    void setText(const wchar_t *name, const wchar_t *text);
    void setVariableInt(const wchar_t *name, int64_t number);
    void setVariableInt(const StrStoreBase &name, int64_t number);
    void setIntValue(const wchar_t *name, const int32_t *number);
    void setInt(const wchar_t *name, const int32_t *number) { setIntValue(name, number); }
    void setInt(const wchar_t *name, const uint32_t *number);
    int64_t addToInt(const wchar_t *name, int64_t n);
    int64_t addToIntVariable(const wchar_t *name, int64_t n) { return addToInt(name, n); }
    int64_t addToInt(const StrStoreBase &name, int64_t n);
    int64_t addToInt(const SymbolName &name, int64_t n) { return findOrAdd(name)->value.addToInt(n); }
    int64_t addToIntByStr(const StrStoreBase &name, int64_t n) { return addToInt(name, n); }
    // Appends to an array value (made one when it is not); returns the new element's index.
    int64_t addArrayValue(const wchar_t *name, const wchar_t *text);
    int64_t addArrayValue(const wchar_t *name, const StrStoreBase &text);
    int64_t addArrayValue(const wchar_t *name, const VarStore &element);

    const wchar_t *getVariableWcs(const wchar_t *name);
    StrStore *getVariableString(const wchar_t *name);
    const wchar_t *getArrayElementString(const wchar_t *name, uint64_t index);
    int64_t getVariableInt(const wchar_t *name);
    uint64_t getArraySize(const wchar_t *name);
    // The case flag set compares exactly, as the value searches do.
    int64_t findInArrayVariable(const wchar_t *name, const wchar_t *text, bool caseSensitive);
    int64_t findValueInVariable(const wchar_t *name, const StrStoreBase &text, bool caseSensitive);
    SymbolValueEntry *findVariable(const StrStoreBase &name) { return find(name); }
    bool isVariableDefined(const wchar_t *name) const;
    bool isVariableDefined(const StrStoreBase &name) const;
    bool isVariableUndefined(const wchar_t *name) const { return !isVariableDefined(name); }
    bool isVariableUndefined(const StrStoreBase &name) const { return !isVariableDefined(name); }
    bool isVariableNotEmpty(const wchar_t *name) { return !isEmptyOrMissing(name); }

private:
    SymbolValueEntry *findImpl(const wchar_t *chars, uint64_t length, bool add)
    {
        return findInSlot(chars, length, cacheSlotOf(chars, length), add);
    }
    // literal: the characters of a SymbolName, kept with the slot's entry (null for others).
    SymbolValueEntry *findInSlot(const wchar_t *chars, uint64_t length, uint32_t slot, bool add,
                                 const wchar_t *literal = nullptr);
    SymbolValueEntry *findOrAddLiteral(const SymbolName &name);
    SymbolValueEntry *findLiteral(const SymbolName &name);
    // find and findOrAdd by a computed slot past the cached entry.
    SymbolValueEntry *findInSlotOrThrow(const StrStoreBase &name, uint32_t slot, bool add);
    static bool cachedNameIs(const SymbolValueEntry &entry, const StrStoreBase &name)
    {
        const uint64_t length = name.size();
        return entry.name.size() == length && (length == 0 || std::wmemcmp(entry.name.getString(), name.getString(),
                                                                           static_cast<size_t>(length)) == 0);
    }
    bool locateImpl(const wchar_t *chars, uint64_t length, uint32_t &bucket, uint64_t &position) const;

    SymbolValueEntry *cachedAt(uint32_t slot) const
    {
        return (filled[slot / 64] >> (slot % 64) & 1) != 0 ? cache[slot] : nullptr;
    }

    PointerArrayManagerT<SymbolValueEntry> buckets[bucketCount];
    // A slot is read only while its bit in filled is set, so a new or cleared store empties
    // 256 bytes of bits instead of the 16 KB of pointers: every interpreter of a run makes one.
    SymbolValueEntry *cache[cacheSize];
    // Beside each filled slot: the SymbolName characters that found its entry, else null.
    const wchar_t *cachedLiteral[cacheSize];
    uint64_t filled[cacheSize / 64] = {};
    uint64_t marker;
};

// Value helpers that see any value as a list: an array's elements, or a single non-array
// value at index 0.
bool getIntInto(const VarStore &value, int64_t &out);
bool getIntAt(const VarStore &value, uint64_t index, int64_t &out);
const wchar_t *getTextAt(VarStore &value, uint64_t index);
VarStore *setElementText(VarStore &value, uint64_t key, const StrStoreBase &text);
VarStore *setElementInt(VarStore &value, uint64_t key, int64_t number);
VarStore *appendArrayText(VarStore &value, const StrStoreBase &text);
VarStore *appendArrayValue(VarStore &value, const VarStore &element);
