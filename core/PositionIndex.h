#pragma once
// The positions of items in an array the caller keeps, found by the items' hashes through an
// open-addressed table: a set or map of many names without a heap block per name. The caller
// keeps each item's hash, compares the items and adds them at the array's end; the table keeps a
// position + 1 in each slot, 0 for none, and at most half its slots full.
#include <cstddef>
#include <cstdint>
#include <vector>

class PositionIndex {
public:
    static constexpr size_t none = SIZE_MAX;

    PositionIndex() = default;
    // Room for that many positions before the table grows.
    explicit PositionIndex(size_t expected) { slots.assign(capacityFor(expected), 0); }

    // The position, among those of the hash, whose item is(position) accepts; none when none is.
    template <class Is>
    size_t find(size_t hash, Is &&is) const
    {
        if (slots.empty())
            return none;
        const size_t mask = slots.size() - 1;
        for (size_t at = slotOf(hash, mask); slots[at] != 0; at = (at + 1) & mask)
            if (is(static_cast<size_t>(slots[at] - 1)))
                return slots[at] - 1;
        return none;
    }
    // Adds the next position (the count added so far) under the hash; hashAt(position) tells the
    // hash of an earlier one when the table grows.
    template <class HashAt>
    void add(size_t hash, HashAt &&hashAt)
    {
        if ((count + 1) * 2 > slots.size()) {
            slots.assign(capacityFor(count + 1), 0);
            for (size_t p = 0; p < count; p++)
                place(hashAt(p), p);
        }
        place(hash, count++);
    }
    size_t size() const { return count; }

private:
    static size_t capacityFor(size_t positions)
    {
        size_t capacity = 16;
        while (capacity < positions * 2)
            capacity *= 2;
        return capacity;
    }
    static size_t slotOf(size_t hash, size_t mask) { return (hash ^ (hash >> 29)) & mask; }
    void place(size_t hash, size_t position)
    {
        const size_t mask = slots.size() - 1;
        size_t at = slotOf(hash, mask);
        while (slots[at] != 0)
            at = (at + 1) & mask;
        slots[at] = static_cast<uint32_t>(position + 1);
    }
    std::vector<uint32_t> slots;
    size_t count = 0;
};
