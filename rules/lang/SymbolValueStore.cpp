/*
 * Keeps named values in sorted arrays chosen by the name's first letter, with a table of recently
 * found entries in front. Look-ups that may fill the table go through findInSlot, which tries the
 * slot, then a binary search, then an insertion if asked; the const queries use locateImpl, which
 * searches the buckets alone. Insertion and search share the order of compareNames and work only
 * while they agree on it. Code that destroys entries must also empty the slots pointing at them
 * and renew the marker, as clear and remove do.
 */
#include "rules/lang/SymbolValueStore.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"

#include <atomic>
#include <cstring>
#include <cwchar>
#include <memory>

namespace {

// Borrows the caller's characters, so a search needs no temporary entry. They are read by length,
// not up to a terminating 0.
struct NameKey {
    const wchar_t *chars;
    uint64_t length;
};

// Character codes one by one; a shorter name sorts before its extensions.
int32_t compareNames(const wchar_t *a, uint64_t aLength, const wchar_t *b, uint64_t bLength)
{
    // Case counts here although bucketOf ignores it: "Table" and "table" share bucket 19 but are
    // two names, and 'T' (84) sorts before 't' (116).
    uint64_t n = aLength < bLength ? aLength : bLength;
    for (uint64_t i = 0; i < n; i++)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return aLength < bLength ? -1 : (aLength > bLength ? 1 : 0);
}

// Must give the same order as compareEntries, or the binary search would miss entries that
// insertSorted placed.
int32_t compareKeyToEntry(const NameKey *key, const SymbolValueEntry *entry)
{
    return compareNames(key->chars, key->length, entry->name.getString(), entry->name.size());
}

int32_t compareEntries(const SymbolValueEntry *a, const SymbolValueEntry *b)
{
    return compareNames(a->name.getString(), a->name.size(), b->name.getString(), b->name.size());
}

bool nameIs(const SymbolValueEntry *entry, const wchar_t *chars, uint64_t length)
{
    // The length is compared first, so wmemcmp never reads past the shorter name.
    return entry != nullptr && entry->name.size() == length &&
           std::wmemcmp(entry->name.getString(), chars, static_cast<size_t>(length)) == 0;
}

// The position takes the low 24 bits and the bucket the bits above. The largest handle, bucket 25
// with position 2^24 - 1, is 436207615, so handles stay positive in an int32_t and -1 is free to
// mean none.
constexpr uint32_t kHandleShift = 24;
constexpr uint64_t kHandlePositions = uint64_t(1) << kHandleShift;

}  // namespace

namespace {

std::atomic<uint64_t> lastEntriesMarker{0};

uint64_t newEntriesMarker()
{
    // fetch_add returns the old value, so the first marker is 1. Relaxed order is enough because
    // the number only has to be unique; no other data is published through it.
    return lastEntriesMarker.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

// cache and cachedLiteral start uninitialised. That works because filled starts at zero and
// cachedAt reads a slot only when its bit is set.
SymbolValueStore::SymbolValueStore() : marker(newEntriesMarker()) {}

SymbolValueStore::~SymbolValueStore()
{
    // The test runs before the decrement, so the body sees 25 down to 0 and the unsigned counter
    // never wraps inside the loop.
    for (uint32_t b = bucketCount; b-- > 0;)
        buckets[b].clearAndFree();
}

// Letters are folded by hand to 0 to 25. Names starting with a digit, an underscore or a letter
// outside a to z share bucket 25 with z, where the full comparison keeps them apart.
uint32_t SymbolValueStore::bucketOf(const wchar_t *name)
{
    if (name == nullptr)
        return bucketCount - 1;
    wchar_t c = name[0];
    if (c >= L'a' && c <= L'z')
        return static_cast<uint32_t>(c - L'a');
    if (c >= L'A' && c <= L'Z')
        return static_cast<uint32_t>(c - L'A');
    return bucketCount - 1;
}

void SymbolValueStore::clear()
{
    marker = newEntriesMarker();
    for (auto &bucket : buckets)
        bucket.clear();
    // Clearing the bits is enough to drop the old pointers, since no slot is read without its bit.
    std::memset(filled, 0, sizeof filled);
}

// The slot must be the one cacheSlotOf gives for this name. remove empties that slot alone, so an
// entry cached under another would leave a dangling pointer there.
SymbolValueEntry *SymbolValueStore::findInSlot(const wchar_t *chars, uint64_t length, uint32_t slot, bool add,
                                               const wchar_t *literal)
{
    SymbolValueEntry *cached = cachedAt(slot);
    if (nameIs(cached, chars, length)) {
        // A hit by a computed name keeps the literal already recorded, which still belongs to this
        // entry.
        if (literal != nullptr)
            cachedLiteral[slot] = literal;
        return cached;
    }

    // An empty name has no first character; it lives in the last bucket.
    PointerArrayManagerT<SymbolValueEntry> &bucket = buckets[length == 0 ? bucketCount - 1 : bucketOf(chars)];
    NameKey key{chars, length};
    int64_t at = bucket.findSorted(&key, compareKeyToEntry);
    SymbolValueEntry *entry = nullptr;
    if (at != kSortedNotFound) {
        entry = bucket.getAt(static_cast<uint64_t>(at));
    } else if (add) {
        // The unique_ptr owns the entry until the insertion has succeeded, so the throw below
        // frees it; release then leaves it to the bucket.
        auto fresh = std::make_unique<SymbolValueEntry>(chars, length);
        if (bucket.insertSorted(fresh.get(), compareEntries) < 0)
            throw Exception(textRow(TextRow::programSymbolEntryNotInserted));
        entry = fresh.release();
    } else {
        return nullptr;
    }
    // Slot 70 is bit 6 of word 1. A different name with the same slot is simply displaced, and its
    // literal must be overwritten too, even with null, or the inline look-ups would return this
    // entry for the old name.
    filled[slot / 64] |= uint64_t{1} << (slot % 64);
    cache[slot] = entry;
    cachedLiteral[slot] = literal;
    return entry;
}

SymbolValueEntry *SymbolValueStore::find(const wchar_t *name, uint64_t length)
{
    try {
        if (name == nullptr)
            return nullptr;
        if (length == 0)
            length = std::wcslen(name);
        return findImpl(name, length, false);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findFault, e);
    }
}

SymbolValueEntry *SymbolValueStore::find(const StrStoreBase &name)
{
    try {
        return findImpl(name.getString(), name.size(), false);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findFault2, e);
    }
}

SymbolValueEntry *SymbolValueStore::findOrAdd(const wchar_t *name, uint64_t length)
{
    try {
        // Null throws here, while find answers null: the setters dereference the result without a
        // test.
        if (name == nullptr)
            throw Exception(L"2012051808");
        if (length == 0)
            length = std::wcslen(name);
        return findImpl(name, length, true);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findFault2, e);
    }
}

SymbolValueEntry *SymbolValueStore::findOrAdd(const StrStoreBase &name)
{
    try {
        return findImpl(name.getString(), name.size(), true);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findFault2, e);
    }
}

SymbolValueEntry *SymbolValueStore::findOrAddLiteral(const SymbolName &name)
{
    try {
        // Passing name.chars as the literal lets the next call with the same SymbolName stop at
        // the inline pointer comparison.
        return findInSlot(name.chars, name.length, name.slot, true, name.chars);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findFault2, e);
    }
}

SymbolValueEntry *SymbolValueStore::findLiteral(const SymbolName &name)
{
    try {
        return findInSlot(name.chars, name.length, name.slot, false, name.chars);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findFault, e);
    }
}

SymbolValueEntry *SymbolValueStore::findInSlotOrThrow(const StrStoreBase &name, uint32_t slot, bool add)
{
    try {
        return findInSlot(name.getString(), name.size(), slot, add);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findFault2, e);
    }
}

// On a miss bucket and position stay unwritten, so callers may use them only after true.
bool SymbolValueStore::locateImpl(const wchar_t *chars, uint64_t length, uint32_t &bucket, uint64_t &position) const
{
    uint32_t b = length == 0 ? bucketCount - 1 : bucketOf(chars);
    NameKey key{chars, length};
    int64_t at = buckets[b].findSorted(&key, compareKeyToEntry);
    if (at == kSortedNotFound)
        return false;
    bucket = b;
    position = static_cast<uint64_t>(at);
    return true;
}

bool SymbolValueStore::locate(const wchar_t *name, uint32_t &bucket, uint64_t &position) const
{
    try {
        if (name == nullptr)
            return false;
        return locateImpl(name, std::wcslen(name), bucket, position);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::locateFault, e);
    }
}

void SymbolValueStore::addValueClass(const SymbolValueEntry &entry)
{
    try {
        uint32_t b = 0;
        uint64_t position = 0;
        if (locateImpl(entry.name.getString(), entry.name.size(), b, position)) {
            // Overwriting in place keeps the entry's address, so cached slots and kept pointers
            // still hold and the marker need not change.
            buckets[b].getAt(position)->value = entry.value;
            return;
        }
        auto copy = std::make_unique<SymbolValueEntry>(entry);
        b = entry.name.isEmpty() ? bucketCount - 1 : bucketOf(entry.name.getString());
        if (buckets[b].insertSorted(copy.get(), compareEntries) < 0)
            throw Exception(textRow(TextRow::programSymbolEntryNotInserted));
        copy.release();
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::addValueClassFault, e);
    }
}

void SymbolValueStore::mergeFrom(const SymbolValueStore &other)
{
    if (&other == this)
        return;
    for (uint32_t b = 0; b < bucketCount; b++) {
        uint64_t n = other.buckets[b].getCount();
        for (uint64_t i = 0; i < n; i++) {
            // A failure stops the merge part way; entries merged before it stay.
            try {
                addValueClass(*other.buckets[b].getAt(i));
            } catch (const Exception &e) {
                rethrowWithCode(MessageId::mergeFromFault, e);
            }
        }
    }
}

int64_t SymbolValueStore::remove(const wchar_t *name)
{
    try {
        if (name == nullptr)
            return kSortedNotFound;
        uint64_t length = std::wcslen(name);
        uint32_t b = 0;
        uint64_t position = 0;
        if (!locateImpl(name, length, b, position))
            return kSortedNotFound;
        // The slot may hold another name with the same hash, so its bit is cleared only when it
        // points at this very entry.
        uint32_t slot = cacheSlotOf(name, length);
        // The cache must never point at a destroyed entry.
        if (cachedAt(slot) == buckets[b].getAt(position))
            filled[slot / 64] &= ~(uint64_t{1} << (slot % 64));
        marker = newEntriesMarker();
        buckets[b].removeAt(position);
        return 1;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::removeFault, e);
    }
}

bool SymbolValueStore::isEmptyOrMissing(const wchar_t *name)
{
    SymbolValueEntry *entry = find(name);
    // A missing name and an empty value give the same answer; isVariableDefined tells them apart.
    return entry == nullptr || entry->value.isEmpty();
}

bool SymbolValueStore::isEmptyOrMissing(const StrStoreBase &name)
{
    SymbolValueEntry *entry = find(name);
    return entry == nullptr || entry->value.isEmpty();
}

void SymbolValueStore::shrinkToFit()
{
    for (auto &bucket : buckets)
        bucket.shrinkToFit();
}

int32_t SymbolValueStore::getHandle(const wchar_t *name) const
{
    try {
        uint32_t b = 0;
        uint64_t position = 0;
        if (name == nullptr || !locateImpl(name, std::wcslen(name), b, position))
            return -1;
        // Positions that do not fit the handle's 24 bits have no handle.
        if (position >= kHandlePositions)
            return -1;
        // A name starting with T at position 3 gives 19 * 16777216 + 3 = 318767107, which
        // decodeHandle splits back into 19 and 3.
        return static_cast<int32_t>((b << kHandleShift) + position);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::getHandleFault, e);
    }
}

bool SymbolValueStore::decodeHandle(int32_t handle, uint32_t &bucket, uint64_t &position)
{
    // A handle of -1 becomes all one bits, giving bucket 255, which the range test refuses.
    uint32_t bits = static_cast<uint32_t>(handle);
    bucket = bits >> kHandleShift;
    if (bucket >= bucketCount)
        return false;
    position = bits & (kHandlePositions - 1);
    return true;
}

int64_t SymbolValueStore::getArraySizeByHandle(int32_t handle) const
{
    uint32_t b = 0;
    uint64_t position = 0;
    if (!decodeHandle(handle, b, position))
        return -1;
    // An insertion or removal in the bucket shifts positions, so an older handle may name another
    // entry or none; hence the null test.
    const SymbolValueEntry *entry = buckets[b].get(position);
    if (entry == nullptr)
        return -1;
    return static_cast<int64_t>(entry->value.arraySize());
}

// Defined means that an entry exists. findOrAdd creates one whose value starts undefined, and that
// already counts.
bool SymbolValueStore::isVariableDefined(const wchar_t *name) const
{
    uint32_t b = 0;
    uint64_t position = 0;
    return locate(name, b, position);
}

bool SymbolValueStore::isVariableDefined(const StrStoreBase &name) const
{
    uint32_t b = 0;
    uint64_t position = 0;
    try {
        return locateImpl(name.getString(), name.size(), b, position);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::locateFault, e);
    }
}
