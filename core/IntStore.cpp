/*
 * A growable array of 32-bit integers with optional ordering by a comparator, loading from a
 * record file, and an arena that many lists can take their first values from. Two sizes steer
 * growth: capacity is the real size of an owned block, and allocated is the part of it opened for
 * use. Appending and inserting go through growFor, and blocks are enlarged in zrrealloc_exact_aux.
 * A list with values and capacity 0 borrows them from an arena, which must outlive the loan; its
 * first growth copies them into a block of its own.
 */
#include "core/IntStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/BinaryRecord.h"
#include "core/Exception.h"

namespace {

// Keeps a block's size in bytes within PTRDIFF_MAX, so multiplying by the value size cannot
// overflow.
constexpr uint64_t kMaxValues = static_cast<uint64_t>(PTRDIFF_MAX) / sizeof(int32_t);

// Values read per step of a record, so a damaged count cannot claim memory the file lacks.
constexpr uint64_t kLoadChunk = 65536;

}  // namespace

IntStore::IntStore(int64_t n, int32_t fill)
{
    if (n > 0)
        resize(static_cast<uint64_t>(n), fill);
}

IntStore::IntStore(const IntStore &other) : count(other.count)
{
    if (count == 0)
        return;
    // The copy gets its own block of exact size, even when the source borrows its values.
    data = static_cast<int32_t *>(std::malloc(count * sizeof(int32_t)));
    if (data == nullptr) {
        count = 0;
        throw EOutOfMemoryError(L"IntStore::IntStore(const IntStore &)");
    }
    std::memcpy(data, other.data, count * sizeof(int32_t));
    allocated = capacity = count;
}

// Takes the pointer over with its ownership: a borrowed block stays borrowed, and the source is
// left empty.
IntStore::IntStore(IntStore &&other) noexcept
    : data(other.data), count(other.count), allocated(other.allocated), capacity(other.capacity)
{
    other.data = nullptr;
    other.count = other.allocated = other.capacity = 0;
}

// The block is grown before the count changes, so a failed growth leaves the target as it was.
IntStore &IntStore::operator=(const IntStore &other)
{
    if (this == &other)
        return *this;
    reserve(other.allocated);
    if (other.count != 0)
        std::memcpy(data, other.data, other.count * sizeof(int32_t));
    count = other.count;
    return *this;
}

IntStore &IntStore::operator=(IntStore &&other) noexcept
{
    if (this == &other)
        return *this;
    freeData();
    data = other.data;
    count = other.count;
    allocated = other.allocated;
    capacity = other.capacity;
    other.data = nullptr;
    other.count = other.allocated = other.capacity = 0;
    return *this;
}

IntStore::~IntStore()
{
    freeData();
}

// Leaves the members as they were, so callers must set them anew unless the object is going away.
void IntStore::freeData()
{
    if (ownsData())
        std::free(data);
}

void IntStore::throwBadIndex()
{
    throw Exception(L"auto &IntStore::operator[]: bad index");
}

int32_t &IntStore::operator[](uint64_t index)
{
    if (index >= count)
        throwBadIndex();
    return data[index];
}

int32_t &IntStore::operator[](int32_t index)
{
    if (index < 0)
        throwBadIndex();
    return (*this)[static_cast<uint64_t>(index)];
}

int32_t &IntStore::operator[](int64_t index)
{
    if (index < 0)
        throwBadIndex();
    return (*this)[static_cast<uint64_t>(index)];
}

const int32_t &IntStore::operator[](uint64_t index) const
{
    if (index >= count)
        throwBadIndex();
    return data[index];
}

const int32_t &IntStore::operator[](int32_t index) const
{
    if (index < 0)
        throwBadIndex();
    return (*this)[static_cast<uint64_t>(index)];
}

const int32_t &IntStore::operator[](int64_t index) const
{
    if (index < 0)
        throwBadIndex();
    return (*this)[static_cast<uint64_t>(index)];
}

// -1 can also be a stored value, so only found tells whether the index existed.
int32_t IntStore::getAt(uint64_t index, bool &found) const
{
    found = index < count;
    return found ? data[index] : -1;
}

bool IntStore::contains(int32_t value) const
{
    for (uint64_t i = 0; i < count; i++)
        if (data[i] == value)
            return true;
    return false;
}

bool IntStore::containsSorted(int32_t value, IntComparator compare) const
{
    if (compare == nullptr)
        return contains(value);
    uint64_t p = binarySearch(value, compare);
    // The search may return an insertion position, and the comparator may call different values
    // equal, so the value itself is compared.
    return p < count && data[p] == value;
}

// Needs values ordered by compare. Returns the index of a match, else the index to insert at,
// which is count when the value belongs after the last one.
uint64_t IntStore::binarySearch(int32_t value, IntComparator compare) const
{
    if (compare == nullptr || count == 0)
        return count;
    // The first probe is (count - 1) / 2; the probing order decides which equal value is met.
    uint64_t lo = 0, hi = count - 1, mid = (lo + hi) / 2;
    // Looking for 25 in 10, 20, 30, 40 probes 20, then 30, then 20 again; there lo is 2 and hi is
    // 1, the middle no longer moves, and mid + 1 = 2 is the insertion index.
    for (;;) {
        int32_t r = compare(value, data[mid]);
        if (r == 0)
            return mid;
        if (r < 0) {
            // Returning here keeps the unsigned mid - 1 from wrapping below zero.
            if (mid == 0)
                return 0;
            hi = mid - 1;
            uint64_t t = (lo + hi) / 2;
            if (t == mid)
                return mid;
            mid = t;
        } else {
            if (mid == count - 1)
                return count;
            lo = mid + 1;
            uint64_t t = (lo + hi) / 2;
            if (t == mid)
                return mid + 1;
            mid = t;
        }
    }
}

// The value is passed by copy, so adding one of the list's own elements works even if the block
// moves. The returned reference holds only until the next growth.
int32_t &IntStore::add(int32_t value)
{
    if (count >= allocated)
        growFor(count + 1);
    data[count] = value;
    return data[count++];
}

void IntStore::addUnique(int32_t value)
{
    if (!contains(value))
        add(value);
}

uint64_t IntStore::addAllUnique(const IntStore &other)
{
    // The other array may be this one; its count is taken first.
    uint64_t n = other.count;
    for (uint64_t i = 0; i < n; i++)
        addUnique(other.data[i]);
    // The number of values offered, not the number added.
    return n;
}

// Writing index 5 of a list of two values makes the count 6 and leaves fill at 2, 3 and 4.
int32_t IntStore::setAt(uint64_t index, int32_t value, int32_t fill)
{
    if (index >= count)
        resize(index + 1, fill);
    data[index] = value;
    return value;
}

void IntStore::assign(uint64_t n, int32_t value)
{
    // With the count at 0 first, resize fills from the start, and the list can also become
    // shorter; the block is kept.
    count = 0;
    resize(n, value);
}

// Only lengthens: asking for 3 on a list of five values leaves all five.
void IntStore::resize(uint64_t n, int32_t fill)
{
    growFor(n);
    for (uint64_t i = count; i < n; i++)
        data[i] = fill;
    if (n > count)
        count = n;
}

void IntStore::insertSorted(int32_t value, IntComparator compare)
{
    if (compare == nullptr) {
        add(value);
        return;
    }
    // Room is made first, because the move below shifts the tail one place past the current end.
    growFor(count + 1);
    uint64_t p = count == 0 ? 0 : binarySearch(value, compare);
    std::memmove(data + p + 1, data + p, (count - p) * sizeof(int32_t));
    data[p] = value;
    count++;
}

// index must be below count; it is not checked, and the length of the move would wrap otherwise.
void IntStore::removeIndex(uint64_t index)
{
    std::memmove(data + index, data + index + 1, (count - index - 1) * sizeof(int32_t));
    count--;
}

bool IntStore::removeSortedValue(int32_t value)
{
    for (uint64_t i = 0; i < count; i++) {
        if (data[i] == value) {
            removeIndex(i);
            return true;
        }
    }
    return false;
}

bool IntStore::removeSortedValue(int32_t value, IntComparator compare)
{
    if (compare == nullptr)
        return removeSortedValue(value);
    uint64_t p = binarySearch(value, compare);
    if (p >= count || data[p] != value)
        return false;
    removeIndex(p);
    return true;
}

// Closes the gaps in one pass and keeps the order: removing 7 from 7, 3, 7, 4 moves 3 to index 0
// and 4 to index 1, and leaves a count of 2.
uint64_t IntStore::removeAll(int32_t value)
{
    uint64_t removed = 0;
    for (uint64_t i = 0; i < count; i++) {
        if (data[i] == value)
            removed++;
        else if (removed != 0)
            data[i - removed] = data[i];
    }
    count -= removed;
    return removed;
}

int32_t IntStore::pop()
{
    if (count == 0)
        return -1;
    return data[--count];
}

void IntStore::reserve(uint64_t n)
{
    if (allocated < n)
        zrrealloc_exact_aux(n);
}

uint64_t IntStore::reserveAndGetAllocated(uint64_t n)
{
    reserve(n);
    return allocated;
}

// Asks for three values more than needed, so the next few appends skip the reallocation path.
void IntStore::growFor(uint64_t n)
{
    if (allocated < n)
        zrrealloc_exact_aux(n + 3);
}

void IntStore::zrrealloc_exact_aux(uint64_t n)
{
    if (n == 0) {
        freeData();
        data = nullptr;
        allocated = capacity = count = 0;
        return;
    }
    // The real block is large enough, so only the limit moves; a smaller n also cuts off values.
    // After growing from 100 to 104 the block holds 150, and appends up to there end here without
    // copying.
    if (n <= capacity) {
        allocated = n;
        if (count > n)
            count = n;
        return;
    }
    // The real block grows by at least half, so appends copy the values a bounded number of
    // times; a first reservation is exact.
    uint64_t want = std::max(n, capacity + capacity / 2);
    // A first block is taken with malloc, which costs less than realloc of nothing.
    auto take = [this](uint64_t values) {
        if (data == nullptr)
            return std::malloc(values * sizeof(int32_t));
        // realloc accepts only blocks from malloc's family, so arena memory must not reach it.
        if (ownsData())
            return std::realloc(data, values * sizeof(int32_t));
        // Borrowed values are copied into the list's own first block.
        void *block = std::malloc(values * sizeof(int32_t));
        if (block != nullptr && count != 0)
            std::memcpy(block, data, count * sizeof(int32_t));
        return block;
    };
    void *block = nullptr;
    if (want <= kMaxValues)
        block = take(want);
    // If the larger size cannot be had, the exact request is tried before giving up.
    if (block == nullptr && want != n && n <= kMaxValues) {
        want = n;
        block = take(want);
    }
    // Nothing has been changed yet, and a failed realloc keeps the old block, so the list is
    // intact when this throws.
    if (block == nullptr)
        throw Exception(L"IntStore::zrrealloc_exact_aux(): can't allocate memory");
    data = static_cast<int32_t *>(block);
    capacity = want;
    allocated = n;
}

void IntStore::shrinkToFit()
{
    // Borrowed values stop here too: their capacity is 0, so the calls below never see arena
    // memory.
    if (count >= capacity)
        return;
    if (count == 0) {
        std::free(data);
        data = nullptr;
        allocated = capacity = 0;
        return;
    }
    void *block = std::realloc(data, count * sizeof(int32_t));
    // Failing to shrink is harmless; the larger block stays in use.
    if (block == nullptr)
        return;
    data = static_cast<int32_t *>(block);
    allocated = capacity = count;
}

// The record is a version word that must be 1, a count, then the raw values.
bool IntStore::load(FILE *file)
{
    uint32_t version = 0, n = 0;
    if (!readRecordWord(file, version) || version != 1)
        return false;
    if (!readRecordWord(file, n))
        return false;
    return loadValuesInSteps(file, n);
}

// Grows as the values arrive, so that a damaged count fails at the file's end instead of
// asking for its whole size first.
bool IntStore::loadValuesInSteps(FILE *file, uint32_t n)
{
    clear();
    uint64_t done = 0;
    // 100000 values are read as 65536 and then 34464; count is set only after the last step.
    while (done < n) {
        uint64_t step = std::min<uint64_t>(n - done, kLoadChunk);
        reserve(done + step);
        if (!readRecordBytes(file, data + done, step * sizeof(int32_t)))
            return false;
        done += step;
    }
    count = n;
    return true;
}

bool IntStore::load(FILE *file, IntStoreArena *arena)
{
    if (arena == nullptr)
        return load(file);
    uint32_t version = 0, n = 0;
    if (!readRecordWord(file, version) || version != 1)
        return false;
    if (!readRecordWord(file, n))
        return false;
    const unsigned char *bytes = n != 0 ? takeBufferedRecordBytes(file, n * sizeof(int32_t)) : nullptr;
    if (bytes == nullptr) {
        // Empty, or read in steps as a count that may be damaged must be.
        return loadValuesInSteps(file, n);
    }
    // Taken before the old block is freed, so running out of memory here leaves the list as it
    // was.
    int32_t *values = arena->take(n);
    std::memcpy(values, bytes, n * sizeof(int32_t));
    freeData();
    data = values;
    count = allocated = n;
    // Marks the values as borrowed. allocated equals the count, so the next append has to grow and
    // thereby copies them out of the arena.
    capacity = 0;
    return true;
}

// Hands out consecutive, unfilled room. When n does not fit, the rest of the current block is
// given up: with 100 left, a request for 200 opens a block of 16384 and leaves 16184. A request
// above 16384 gets a block of its own size.
int32_t *IntStoreArena::take(uint64_t n)
{
    constexpr uint64_t blockValues = 16384;
    if (n > left) {
        const uint64_t size = std::max(n, blockValues);
        int32_t *block = size <= kMaxValues ? new (std::nothrow) int32_t[size] : nullptr;
        if (block == nullptr)
            throw EOutOfMemoryError(L"IntStoreArena::take()");
        blocks.emplace_back(block);
        next = block;
        left = size;
    }
    int32_t *room = next;
    next += n;
    left -= n;
    return room;
}

// Lists still borrowing from the arena must not be read after this.
void IntStoreArena::clear()
{
    blocks.clear();
    next = nullptr;
    left = 0;
}
