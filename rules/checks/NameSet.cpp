/*
 * Looks names up in fixed lists, ignoring letter case unless an exact match is asked for. NameSet
 * folds each entry of up to 16 ASCII characters into a two-word key and probes an open-addressing
 * table; when some entry does not fit, it walks the list instead. NameIndex gives the position of
 * a name in its list, using a sorted array of folded copies. Both keep the caller's pointers, so
 * the names must outlive the objects.
 */
#include "rules/checks/NameSet.h"

#include <algorithm>
#include <cwchar>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/WideText.h"

namespace checks {

namespace {

constexpr size_t kKeyChars = 16;  // 8 bits each in two words

uint64_t hashOf(uint64_t low, uint64_t high)
{
    return (low ^ (high * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
}

}  // namespace

// Byte i of the key is character i in lower case: "Ab" gives 0x6261 in low, with hasUpper set. On
// tooLong and other the key may be partly filled and must not be used.
NameSet::Packed NameSet::pack(const wchar_t *name, Key &key, bool &hasUpper)
{
    key = Key{};
    hasUpper = false;
    size_t length = 0;
    for (const wchar_t *p = name; *p != 0; p++, length++) {
        if (length == kKeyChars) return Packed::tooLong;
        const uint32_t c = static_cast<uint32_t>(*p);
        if (c >= 0x80) return Packed::other;
        uint64_t folded = c;
        if (c >= 'A' && c <= 'Z') {
            folded = c + 32;
            hasUpper = true;
        }
        if (length < 8)
            key.low |= folded << (8 * length);
        else
            key.high |= folded << (8 * (length - 8));
    }
    return Packed::key;
}

NameSet::NameSet(const wchar_t *const *entries) : list(entries)
{
    size_t count = 0;
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++) count++;
    // At least half the slots stay free, so probing ends: 3 names need 6 slots and get 8.
    unsigned bits = 2;
    while ((size_t{1} << bits) < 2 * count) bits++;
    slots.assign(size_t{1} << bits, Key{});
    shift = 64 - bits;
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++) {
        Key key;
        bool upper = false;
        // An empty entry would pack to the same default key that marks a free slot. One such
        // entry, or one that does not fit, sends the whole set to list scans.
        if ((*entry)[0] == 0 || pack(*entry, key, upper) != Packed::key) {
            byEntry = true;
            return;
        }
        allLower = allLower && !upper;
        if (find(key)) continue;
        size_t at = hashOf(key.low, key.high) >> shift;
        while (!(slots[at] == Key{})) at = (at + 1) & (slots.size() - 1);
        slots[at] = key;
    }
}

bool NameSet::find(const Key &key) const
{
    for (size_t at = hashOf(key.low, key.high) >> shift;; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at] == key) return true;
        if (slots[at] == Key{}) return false;
    }
}

bool NameSet::scan(const wchar_t *name, bool exact) const
{
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++)
        if (exact ? std::wcscmp(name, *entry) == 0 : equalsNoCase(name, *entry)) return true;
    return false;
}

bool NameSet::contains(const wchar_t *name) const
{
    if (name == nullptr) return false;
    if (byEntry) return scan(name, false);
    Key key;
    bool upper = false;
    switch (pack(name, key, upper)) {
    // Without the test for an empty name, its default key would match the first free slot.
    case Packed::key: return name[0] != 0 && find(key);
    case Packed::tooLong: return false;
    case Packed::other: break;
    }
    return scan(name, false);
}

bool NameSet::containsExact(const wchar_t *name) const
{
    // Keys hold folded letters, so they can prove an exact match only if the list and the name are
    // both free of capitals.
    if (byEntry || !allLower) return scan(name, true);
    Key key;
    bool upper = false;
    switch (pack(name, key, upper)) {
    case Packed::key: return name[0] != 0 && !upper && find(key);
    case Packed::tooLong: return false;
    case Packed::other: break;
    }
    return scan(name, true);
}

NameIndex::NameIndex(const wchar_t *const *list, size_t count) : names(list, list + count)
{
    for (size_t i = 0; i < count; i++) {
        if (names[i] == nullptr) continue;
        std::wstring folded(names[i]);
        for (wchar_t &c : folded) c = asciiToLower(c);
        // The list position is stored, so skipped null entries still count.
        entries.push_back({folded, static_cast<int64_t>(i)});
        longest = std::max(longest, folded.size());
    }
    // Equal names keep their list order, so the first of them leads and the others go.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.folded < b.folded; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry &a, const Entry &b) { return a.folded == b.folded; }),
                  entries.end());
}

int64_t NameIndex::find(const wchar_t *name) const
{
    if (name == nullptr) return -1;
    // Folded as equalsAsciiNoCase compares: only A to Z change; no entry is longer than longest.
    wchar_t folded[64];
    size_t length = 0;
    for (const wchar_t *p = name; *p != 0; p++) {
        if (length == longest) return -1;
        // Reached only when some entry is longer than 64 characters, since otherwise the test
        // above returns first. The scan gives the same first position as the sorted array.
        if (length == std::size(folded)) {
            for (size_t i = 0; i < names.size(); i++)
                if (names[i] != nullptr && equalsAsciiNoCase(names[i], name)) return static_cast<int64_t>(i);
            return -1;
        }
        folded[length++] = asciiToLower(*p);
    }
    const std::wstring_view key(folded, length);
    const auto at = std::lower_bound(entries.begin(), entries.end(), key,
                                     [](const Entry &entry, std::wstring_view k) { return entry.folded < k; });
    return at != entries.end() && at->folded == key ? at->position : -1;
}

}  // namespace checks
