#pragma once
// The recorded source places of a located string's characters beyond index 0, as entries in
// the order of their indexes: a place costs its entry, never a slot for each character before
// it, so a text of many lines with a place per line stays small.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/LocStore.h"

class CharPlaces {
public:
    struct Entry {
        uint64_t index;
        LocStore place;
    };

    uint64_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    const Entry &operator[](uint64_t k) const { return entries[k]; }
    // The place recorded at exactly that index, or null.
    const LocStore *find(uint64_t index) const
    {
        const uint64_t k = lowerBound(index);
        return k < entries.size() && entries[k].index == index ? &entries[k].place : nullptr;
    }
    // The first entry at or after index; size() when there is none.
    uint64_t lowerBound(uint64_t index) const
    {
        auto at = std::lower_bound(entries.begin(), entries.end(), index,
                                   [](const Entry &entry, uint64_t key) { return entry.index < key; });
        return static_cast<uint64_t>(at - entries.begin());
    }
    // One past the last recorded index; 0 without entries.
    uint64_t endIndex() const { return entries.empty() ? 0 : entries.back().index + 1; }

    // Records or replaces the place at index. Places mostly arrive in order: those are added at
    // the end.
    void set(uint64_t index, const LocStore &place)
    {
        if (entries.empty() || entries.back().index < index) {
            entries.push_back(Entry{index, place});
            return;
        }
        const uint64_t k = lowerBound(index);
        if (k < entries.size() && entries[k].index == index)
            entries[k].place = place;
        else
            entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(k), Entry{index, place});
    }
    void erase(uint64_t index)
    {
        const uint64_t k = lowerBound(index);
        if (k < entries.size() && entries[k].index == index)
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // Drops the entries at index and after.
    void truncateFrom(uint64_t index) { entries.resize(lowerBound(index)); }
    void reserve(uint64_t count) { entries.reserve(count); }

private:
    std::vector<Entry> entries;
};
