/*
 * Answers by hash probe whether a name belongs to a fixed list, to which of several lists, or at
 * what position. A name is folded to lower case and packed into two 64-bit words; the constructors
 * store such keys in open-addressing tables, and the lookups fold, pack and probe in the same way.
 * Before that, a filter on first characters turns absent names away early. A list with an entry
 * the key cannot hold is flagged by its constructor, and lookups then compare with its entries
 * directly.
 */
#include "checks/programs/NameSet.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/WideText.h"

namespace checks {

namespace {

constexpr size_t kKeyChars = 16;  // 8 bits each in two words

uint64_t hashOf(uint64_t low, uint64_t high)
{
    return (low ^ (high * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
}

// Sizes an open-addressing table to at least twice the entries; the shift takes a hash's top bits.
template <typename Slot>
void sizeTable(std::vector<Slot> &slots, unsigned &shift, size_t count)
{
    // For 3 entries bits stops at 3, as 4 < 6 but not 8 < 6: 8 slots and a shift of 61. A power of
    // two lets probes wrap with a mask, and the free slots end each probe for an absent key. An
    // empty list still gets 4 slots.
    unsigned bits = 2;
    while ((size_t{1} << bits) < 2 * count)
        bits++;
    slots.assign(size_t{1} << bits, Slot{});
    shift = 64 - bits;
}

// The name folded as equalsAsciiNoCase folds (only A to Z change), packed 8 bits a character.
NameSet::Packed packAscii(const wchar_t *name, uint64_t &low, uint64_t &high, bool &hasUpper)
{
    low = high = 0;
    hasUpper = false;
    size_t length = 0;
    for (const wchar_t *p = name; *p != 0; p++, length++) {
        if (length == kKeyChars)
            return NameSet::Packed::tooLong;
        const uint32_t c = static_cast<uint32_t>(*p);
        if (c >= 0x80)
            return NameSet::Packed::other;
        uint64_t folded = c;
        if (c >= 'A' && c <= 'Z') {
            folded = c + 32;
            hasUpper = true;
        }
        // L"Br" gives 0x62 in the lowest byte and 0x72 in the next, so low is 0x7262 and high 0.
        // No character is zero here, so names of different length cannot share a key, and only the
        // empty name packs to all zero.
        if (length < 8)
            low |= folded << (8 * length);
        else
            high |= folded << (8 * (length - 8));
    }
    return NameSet::Packed::key;
}

}  // namespace

void FirstChars::add(const wchar_t *entry)
{
    if (entry == nullptr)
        return;
    const uint32_t c = static_cast<uint32_t>(entry[0]);
    if (c >= 0x80) {
        bits[0] = bits[1] = ~uint64_t{0};
        return;
    }
    // For L"a", code 97, this sets bit 33 of the second word, and bit 1 there for 'A', code 65. An
    // empty entry sets bit 0, so an empty name passes the filter.
    for (const uint32_t k : {c, static_cast<uint32_t>(asciiToLower(static_cast<wchar_t>(c))),
                             static_cast<uint32_t>(asciiToUpper(static_cast<wchar_t>(c)))})
        bits[k >> 6] |= uint64_t{1} << (k & 63);
}

NameSet::Packed NameSet::pack(const wchar_t *name, Key &key, bool &hasUpper)
{
    return packAscii(name, key.low, key.high, hasUpper);
}

NameSet::NameSet(const wchar_t *const *entries) : list(entries)
{
    size_t count = 0;
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++) {
        // The filter must cover all entries before the next loop, which can return early; contains
        // and containsExact consult it even for a list compared entry by entry.
        firsts.add(*entry);
        count++;
    }
    sizeTable(slots, shift, count);
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++) {
        Key key;
        bool upper = false;
        // An empty entry would pack to the all-zero key that marks a free slot. The table may be
        // left partly filled here, which the lookups do not see, as they test byEntry before
        // probing.
        if ((*entry)[0] == 0 || pack(*entry, key, upper) != Packed::key) {
            byEntry = true;
            return;
        }
        allLower = allLower && !upper;
        if (find(key))
            continue;
        size_t at = hashOf(key.low, key.high) >> shift;
        while (!(slots[at] == Key{}))
            at = (at + 1) & (slots.size() - 1);
        slots[at] = key;
    }
}

bool NameSet::find(const Key &key) const
{
    // There is no end test: the loop relies on sizeTable leaving free slots. The key must not be
    // all zero, since it would match a free slot; callers rule out the empty name first.
    for (size_t at = hashOf(key.low, key.high) >> shift;; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at] == key)
            return true;
        if (slots[at] == Key{})
            return false;
    }
}

bool NameSet::scan(const wchar_t *name, bool exact) const
{
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++)
        if (exact ? std::wcscmp(name, *entry) == 0 : equalsNoCase(name, *entry))
            return true;
    return false;
}

bool NameSet::contains(const wchar_t *name) const
{
    if (name == nullptr || !firsts.mayMatch(name))
        return false;
    if (byEntry)
        return scan(name, false);
    Key key;
    bool upper = false;
    switch (pack(name, key, upper)) {
    case Packed::key: return name[0] != 0 && find(key);
    case Packed::tooLong: return false;
    case Packed::other: break;
    }
    return scan(name, false);
}

bool NameSet::containsExact(const wchar_t *name) const
{
    if (name == nullptr || !firsts.mayMatch(name))
        return false;
    // Keys have lost their letter case, so with a capital in some entry a match could not tell
    // L"Id" from L"id".
    if (byEntry || !allLower)
        return scan(name, true);
    Key key;
    bool upper = false;
    switch (pack(name, key, upper)) {
    case Packed::key: return name[0] != 0 && !upper && find(key);
    case Packed::tooLong: return false;
    case Packed::other: break;
    }
    return scan(name, true);
}

NameClasses::NameClasses(std::initializer_list<const NameSet *> list) : sets(list)
{
    size_t count = 0;
    for (const NameSet *set : sets) {
        firsts.addAll(set->firsts);
        for (const wchar_t *const *entry = set->list; *entry != nullptr; entry++)
            count++;
    }
    sizeTable(slots, shift, count);
    for (size_t i = 0; i < sets.size(); i++) {
        const uint32_t bit = uint32_t{1} << i;
        if (sets[i]->byEntry) {
            askedOneByOne |= bit;
            continue;
        }
        for (const wchar_t *const *entry = sets[i]->list; *entry != nullptr; entry++) {
            NameSet::Key key;
            bool upper = false;
            // The result needs no test: a set without byEntry had each of its entries packed by
            // its own constructor.
            NameSet::pack(*entry, key, upper);
            size_t at = hashOf(key.low, key.high) >> shift;
            while (slots[at].classes != 0 && !(slots[at].low == key.low && slots[at].high == key.high))
                at = (at + 1) & (slots.size() - 1);
            slots[at].low = key.low;
            slots[at].high = key.high;
            // A name in sets 0 and 2 ends with classes 1 | 4 = 5. A nonzero value also marks the
            // slot as taken.
            slots[at].classes |= bit;
        }
    }
}

uint32_t NameClasses::of(const wchar_t *name) const
{
    if (name == nullptr || !firsts.mayMatch(name))
        return 0;
    uint32_t classes = 0;
    NameSet::Key key;
    bool upper = false;
    switch (NameSet::pack(name, key, upper)) {
    case NameSet::Packed::key:
        if (name[0] == 0)
            break;
        for (size_t at = hashOf(key.low, key.high) >> shift; slots[at].classes != 0; at = (at + 1) & (slots.size() - 1))
            if (slots[at].low == key.low && slots[at].high == key.high) {
                classes = slots[at].classes;
                break;
            }
        break;
    case NameSet::Packed::tooLong: break;
    case NameSet::Packed::other:
        for (size_t i = 0; i < sets.size(); i++)
            if ((askedOneByOne & (uint32_t{1} << i)) == 0 && sets[i]->scan(name, false))
                classes |= uint32_t{1} << i;
        break;
    }
    // These sets have no keys in the table, so they are asked whatever the packing gave, even for
    // an empty or overlong name.
    if (askedOneByOne != 0)
        for (size_t i = 0; i < sets.size(); i++)
            if ((askedOneByOne & (uint32_t{1} << i)) != 0 && sets[i]->contains(name))
                classes |= uint32_t{1} << i;
    return classes;
}

namespace {

// As packAscii; false for an empty name, one beyond ASCII or one longer than the key.
bool packFolded(const wchar_t *name, uint64_t &low, uint64_t &high)
{
    bool upper = false;
    return packAscii(name, low, high, upper) == NameSet::Packed::key && name[0] != 0;
}

}  // namespace

NameIndex::NameIndex(const wchar_t *const *list, size_t count) : names(list, list + count)
{
    sizeTable(slots, shift, count);
    for (size_t i = 0; i < count; i++)
        firsts.add(names[i]);
    for (size_t i = 0; i < count; i++) {
        if (names[i] == nullptr)
            continue;
        uint64_t low = 0, high = 0;
        if (!packFolded(names[i], low, high)) {
            byEntry = true;
            return;
        }
        size_t at = hashOf(low, high) >> shift;
        // The position, not the key, marks a taken slot. With L"A" at 0 and L"a" at 3, both
        // spellings find 0.
        while (slots[at].position >= 0 && !(slots[at].low == low && slots[at].high == high))
            at = (at + 1) & (slots.size() - 1);
        // The first entry of a name keeps the slot.
        if (slots[at].position < 0)
            slots[at] = {low, high, static_cast<int64_t>(i)};
    }
}

int64_t NameIndex::find(const wchar_t *name) const
{
    if (name == nullptr || !firsts.mayMatch(name))
        return -1;
    if (byEntry) {
        for (size_t i = 0; i < names.size(); i++)
            if (names[i] != nullptr && equalsAsciiNoCase(names[i], name))
                return static_cast<int64_t>(i);
        return -1;
    }
    // Every entry is a packed ASCII name: a name that cannot be packed equals none of them.
    uint64_t low = 0, high = 0;
    if (!packFolded(name, low, high))
        return -1;
    for (size_t at = hashOf(low, high) >> shift;; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at].position < 0)
            return -1;
        if (slots[at].low == low && slots[at].high == high)
            return slots[at].position;
    }
}

}  // namespace checks
