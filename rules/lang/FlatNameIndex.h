#pragma once
// Names to small numbers, for look-ups made on every tag or event: one flat array of slots, a
// power of two long, probed in order from the name's hash. A slot keeps the whole hash, so a
// look-up mostly reads one slot, and reads the text of a name only when the hashes agree.
#include <cstdint>
#include <cwchar>
#include <string_view>
#include <vector>

class FlatNameIndex {
public:
    static uint64_t hashOf(std::wstring_view name)
    {
        uint64_t hash = 14695981039346656037ull;
        for (wchar_t c : name) {
            hash ^= static_cast<uint32_t>(c);
            hash *= 1099511628211ull;
        }
        return hash;
    }

    void clear()
    {
        slots.clear();
        used = 0;
    }
    bool empty() const { return used == 0; }
    // Room for names more without growing on the way.
    void reserve(size_t names)
    {
        size_t size = slots.empty() ? 16 : slots.size();
        while ((used + names) * 2 > size)
            size *= 2;
        if (size != slots.size())
            growTo(size);
    }

    // The name's text must outlive the index. A name already there keeps its first value.
    void add(std::wstring_view name, uint32_t value)
    {
        if ((used + 1) * 2 > slots.size())
            grow();
        const uint64_t hash = hashOf(name);
        Slot *slot = probe(name, hash);
        if (slot->taken)
            return;
        *slot = Slot{hash, name.data(), static_cast<uint32_t>(name.size()), value, true};
        used++;
    }

    // The value of the name, or -1.
    int64_t find(std::wstring_view name) const { return used == 0 ? -1 : find(name, hashOf(name)); }
    // As find, for a caller that asks with one name many times: hash is hashOf(name).
    int64_t find(std::wstring_view name, uint64_t hash) const
    {
        if (used == 0)
            return -1;
        const Slot *slot = probe(name, hash);
        return slot->taken ? static_cast<int64_t>(slot->value) : -1;
    }

private:
    struct Slot {
        uint64_t hash = 0;
        const wchar_t *chars = nullptr;
        uint32_t length = 0;
        uint32_t value = 0;
        bool taken = false;
    };

    // The slot of the name, or the free slot where it would go.
    Slot *probe(std::wstring_view name, uint64_t hash) const
    {
        const size_t mask = slots.size() - 1;
        for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
            const Slot &slot = slots[at];
            if (!slot.taken)
                return const_cast<Slot *>(&slot);
            if (slot.hash == hash && slot.length == name.size() &&
                (name.empty() || std::wmemcmp(slot.chars, name.data(), name.size()) == 0))
                return const_cast<Slot *>(&slot);
        }
    }

    void grow() { growTo(slots.empty() ? 16 : slots.size() * 2); }

    void growTo(size_t size)
    {
        // Made before the old slots go: a failed allocation leaves the index as it was.
        std::vector<Slot> old(size);
        old.swap(slots);
        for (const Slot &slot : old)
            if (slot.taken)
                *probe(std::wstring_view(slot.chars, slot.length), slot.hash) = slot;
    }

    std::vector<Slot> slots;
    size_t used = 0;
};
