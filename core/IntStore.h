#pragma once
// A growable array of 32-bit integers: token positions, line offsets, id lists. Used as a plain
// list or as a sorted set under a caller's comparator; reads its own binary record.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// Called (searched value, array value); <0, 0 or >0.
using IntComparator = int32_t (*)(int32_t, int32_t);

// Blocks that the lists loaded together keep their values in, freed together: a configuration
// loads some 10,000 lists, and a heap block each cost a tenth of a small run's start. The arena
// must outlive the lists loaded into it.
class IntStoreArena {
public:
    // Room for n values (n > 0); throws EOutOfMemoryError when none is left.
    int32_t *take(uint64_t n);
    void clear();

private:
    std::vector<std::unique_ptr<int32_t[]>> blocks;
    int32_t *next = nullptr;
    uint64_t left = 0;
};

class IntStore {
public:
    IntStore() = default;
    IntStore(int64_t n, int32_t fill);
    IntStore(const IntStore &other);
    IntStore(IntStore &&other) noexcept;
    IntStore &operator=(const IntStore &other);
    IntStore &operator=(IntStore &&other) noexcept;
    ~IntStore();

    // Reading.
    uint64_t size() const { return count; }
    bool isEmpty() const { return count == 0; }
    bool isNotEmpty() const { return count != 0; }
    uint64_t getAllocated() const { return allocated; }
    const int32_t *getData() const { return data; }
    int32_t get(uint64_t index) const { return data[index]; }
    int32_t &operator[](uint64_t index);
    int32_t &operator[](int32_t index);
    int32_t &operator[](int64_t index);
    const int32_t &operator[](uint64_t index) const;
    const int32_t &operator[](int32_t index) const;
    const int32_t &operator[](int64_t index) const;
    int32_t getAt(uint64_t index) const { return index < count ? data[index] : -1; }
    int32_t getAt(uint64_t index, bool &found) const;
    bool contains(int32_t value) const;
    bool containsSorted(int32_t value, IntComparator compare) const;
    uint64_t binarySearch(int32_t value, IntComparator compare) const;

    // Changing.
    int32_t &add(int32_t value);
    void append(int32_t value) { add(value); }
    void addUnique(int32_t value);
    uint64_t addAllUnique(const IntStore &other);
    void set(uint64_t index, int32_t value) { data[index] = value; }
    int32_t setAt(uint64_t index, int32_t value, int32_t fill);
    void assign(uint64_t n, int32_t value);
    void resize(uint64_t n, int32_t fill);
    void insertSorted(int32_t value, IntComparator compare);
    bool removeSortedValue(int32_t value);
    bool removeSortedValue(int32_t value, IntComparator compare);
    uint64_t removeAll(int32_t value);
    int32_t pop();
    void clear() { count = 0; }

    // Capacity: reserve asks for exactly n values, growFor for n + 3 when the block is short.
    void reserve(uint64_t n);
    uint64_t reserveAndGetAllocated(uint64_t n);
    void growFor(uint64_t n);
    void zrrealloc_exact_aux(uint64_t n);
    void shrinkToFit();

    // One binary integer-list record: version 1, count, values (32-bit little-endian words).
    bool load(FILE *file);
    // The same; values the stream's buffer holds whole go to the arena, and the list borrows
    // them until it needs a larger block.
    bool load(FILE *file, IntStoreArena *arena);

private:
    bool loadValuesInSteps(FILE *file, uint32_t n);
    void removeIndex(uint64_t index);
    // Values borrowed from an arena have no block of their own (capacity 0).
    bool ownsData() const { return capacity != 0; }
    void freeData();
    [[noreturn]] static void throwBadIndex();

    int32_t *data = nullptr;
    uint64_t count = 0;
    uint64_t allocated = 0;
    // The block's real size. It may exceed allocated so that value-by-value appends do not
    // copy the whole block every few values; allocated follows the exact-size rule.
    uint64_t capacity = 0;
};
