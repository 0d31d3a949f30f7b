#pragma once
// The one list type of the system: a growable array of pointers that usually owns what it
// points to. It serves as a dense list, as a sorted list under a caller's comparator and as a
// sparse index table whose null slots are holes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "core/Exception.h"

// The growth target for n needed slots: (n + 10) * 1.5 up to 999, n * 1.2 above, computed in
// double precision and truncated.
inline uint64_t pointerArrayGrowthTarget(uint64_t n)
{
    double target = n > 999 ? static_cast<double>(n) * 1.2 : (static_cast<double>(n) + 10.0) * 1.5;
    return static_cast<uint64_t>(target);
}

// The not-found answer of every sorted find, distinct from the -1 of plain searches.
inline constexpr int64_t kSortedNotFound = -1000000001;

// The internal faults of the list, worded in core/PointerArrayFaults.cpp.
enum class PointerArrayFault : uint8_t { storageTooSmall, allocationFailed, shrinkBelowCount, shrinkFailed };
const wchar_t *pointerArrayFaultText(PointerArrayFault fault);
[[noreturn]] void rethrowPointerArrayCopyFault(const Exception &caught);

template <class T>
class PointerArrayManagerT {
public:
    PointerArrayManagerT() = default;
    explicit PointerArrayManagerT(bool owns) : ownsElements(owns) {}
    PointerArrayManagerT(bool owns, uint64_t capacity) : ownsElements(owns) { reserve(capacity); }
    PointerArrayManagerT(const PointerArrayManagerT &source);
    PointerArrayManagerT &operator=(const PointerArrayManagerT &) = delete;
    ~PointerArrayManagerT();

    // Reading.
    uint64_t getCount() const { return sparse ? allocated : inarray; }
    bool isEmpty() const { return getCount() == 0; }
    T *get(uint64_t index) const { return index < allocated ? array[index] : nullptr; }
    T *getAt(uint64_t index) const { return array[index]; }
    T *last() const { return get(getCount() - 1); }
    int64_t indexOf(const T *element) const;
    uint64_t usedPrefixLength() const;
    bool isSparse() const { return sparse; }
    bool owns() const { return ownsElements; }
    uint64_t getAllocated() const { return allocated; }
    uint64_t getUsed() const { return inarray; }

    // Sorted use. The comparator is called (key, element) and returns <0, 0 or >0.
    template <class K, class Cmp>
    int64_t binarySearch(const K *key, Cmp compare) const;
    template <class K, class Cmp>
    int64_t findSorted(const K *key, Cmp compare) const;

    // Adding and replacing.
    uint64_t push(T *element);
    int64_t insertAt(T *element, uint64_t index);
    template <class Cmp>
    int64_t insertSorted(T *element, Cmp compare);
    int64_t insertSorted(T *element) { return static_cast<int64_t>(push(element)); }
    template <class Cmp>
    int64_t addEx(T *element, Cmp compare, uint32_t flags, uint32_t *found = nullptr);
    int64_t addEx(T *element, uint32_t flags, uint32_t *found = nullptr);
    bool setAt(T *element, uint64_t index, bool growPermitted, int flags);

    // Removing.
    bool removeAt(uint64_t index);
    bool removeLast() { return removeAt(getCount() - 1); }
    template <class Cmp>
    bool removeElement(const T *element, Cmp compare);
    bool removeElement(const T *element);
    T *pop();
    // Takes the element out of its slot without destroying it; the caller owns it.
    T *takeAt(uint64_t index);
    void truncateFrom(uint64_t start);
    // Most lists cleared per tag are empty already: that case stays at the caller.
    void clear()
    {
        if (sparse || inarray != 0)
            clearSlots();
    }
    void clearAndFree();

    // Capacity.
    // Moves the list into storage the caller keeps (a pool's block), at least as large as the
    // slots in use: the list never frees it, and moves to a heap array of its own when it must
    // grow past it and is given no other storage.
    void useStorage(T **storage, uint64_t capacity);
    bool usesBorrowedStorage() const { return borrowed; }
    // The slots; their owner may reuse borrowed storage once the list has moved off it.
    T **slots() const { return array; }
    void reserve(uint64_t expandto);
    void grow(uint64_t n) { reserve(pointerArrayGrowthTarget(n)); }
    bool shrinkArrayLength();
    bool shrinkToFit();
    [[noreturn]] void throwOutOfMemory(const wchar_t *text);

    // Replaces the contents with copies made by copyElement (the pointers themselves when it is
    // null); a limit above 0 caps the slots copied. Returns the new allocated count.
    using CopyFunction = T *(*)(const T *);
    uint64_t copyFrom(const PointerArrayManagerT &source, CopyFunction copyElement, uint64_t limit);

private:
    void freeArray()
    {
        if (!borrowed)
            std::free(array);
        borrowed = false;
    }
    void destroy(T *element) const
    {
        if (element != nullptr && ownsElements)
            delete element;
    }
    void destroyCounted();
    void clearSlots();
    void reserveImpl(uint64_t expandto);
    void insertImpl(T *element, uint64_t index);

    T **array = nullptr;
    uint64_t allocated = 0;
    uint64_t inarray = 0;
    bool sparse = false;
    bool ownsElements = true;
    bool borrowed = false;
};

template <class T>
PointerArrayManagerT<T>::PointerArrayManagerT(const PointerArrayManagerT &source)
    : inarray(source.inarray), sparse(source.sparse), ownsElements(source.ownsElements)
{
    try {
        uint64_t n = source.getCount();
        reserve(n);
        for (uint64_t i = 0; i < n; i++) {
            const T *element = source.array[i];
            if (element != nullptr)
                array[i] = ownsElements ? new T(*element) : const_cast<T *>(element);
        }
    } catch (const Exception &e) {
        destroyCounted();
        std::free(array);
        rethrowPointerArrayCopyFault(e);
    }
}

template <class T>
PointerArrayManagerT<T>::~PointerArrayManagerT()
{
    if (array == nullptr)
        return;
    destroyCounted();
    freeArray();
}

template <class T>
void PointerArrayManagerT<T>::destroyCounted()
{
    if (array == nullptr || !ownsElements)
        return;
    uint64_t n = getCount();
    for (uint64_t i = 0; i < n; i++) {
        T *element = array[i];
        array[i] = nullptr;
        destroy(element);
    }
}

template <class T>
int64_t PointerArrayManagerT<T>::indexOf(const T *element) const
{
    uint64_t n = getCount();
    for (uint64_t i = 0; i < n; i++)
        if (array[i] == element)
            return static_cast<int64_t>(i);
    return -1;
}

template <class T>
uint64_t PointerArrayManagerT<T>::usedPrefixLength() const
{
    uint64_t n = getCount();
    while (n > 0 && array[n - 1] == nullptr)
        n--;
    return n;
}

template <class T>
template <class K, class Cmp>
int64_t PointerArrayManagerT<T>::binarySearch(const K *key, Cmp compare) const
{
    if (key == nullptr)
        return -1;
    if (inarray == 0)
        return 0;
    try {
        // The probing order decides which of several equal elements is met first.
        uint64_t lo = 0, hi = inarray, mid = (lo + hi) / 2;
        for (;;) {
            int32_t r = compare(key, array[mid]);
            if (r == 0)
                return static_cast<int64_t>(mid);
            if (r < 0) {
                if (mid == 0)
                    return 0;
                hi = mid - 1;
                uint64_t t = (lo + hi) / 2;
                if (t == mid)
                    return static_cast<int64_t>(mid);
                mid = t;
            } else {
                if (mid == inarray - 1)
                    return static_cast<int64_t>(inarray);
                lo = mid + 1;
                uint64_t t = (lo + hi) / 2;
                if (t == mid)
                    return static_cast<int64_t>(mid + 1);
                mid = t;
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(20120817123, e);
    }
}

template <class T>
template <class K, class Cmp>
int64_t PointerArrayManagerT<T>::findSorted(const K *key, Cmp compare) const
{
    try {
        int64_t p = binarySearch(key, compare);
        if (p >= 0 && static_cast<uint64_t>(p) < inarray && compare(key, array[p]) == 0)
            return p;
        return kSortedNotFound;
    } catch (const Exception &e) {
        rethrowWithCode(20120817128, e);
    }
}

template <class T>
uint64_t PointerArrayManagerT<T>::push(T *element)
{
    if (inarray == allocated)
        grow(inarray + 1);
    array[inarray] = element;
    return inarray++;
}

template <class T>
void PointerArrayManagerT<T>::insertImpl(T *element, uint64_t index)
{
    if (index < inarray)
        std::memmove(array + index + 1, array + index, (inarray - index) * sizeof(T *));
    array[index] = element;
    inarray++;
}

// A dense array grows only when full, so a run of inserts is not a run of reallocations; a
// sparse array, whose count is its block size, keeps the exact growth of every insert.
template <class T>
int64_t PointerArrayManagerT<T>::insertAt(T *element, uint64_t index)
{
    if (index > inarray)
        return -1;
    if (sparse || inarray == allocated)
        grow(inarray + 1);
    insertImpl(element, index);
    return static_cast<int64_t>(index);
}

template <class T>
template <class Cmp>
int64_t PointerArrayManagerT<T>::insertSorted(T *element, Cmp compare)
{
    if (inarray == allocated)
        grow(inarray + 1);
    int64_t position = binarySearch(static_cast<const T *>(element), compare);
    if (position < 0)
        return -1;
    return insertAt(element, static_cast<uint64_t>(position));
}

template <class T>
template <class Cmp>
int64_t PointerArrayManagerT<T>::addEx(T *element, Cmp compare, uint32_t flags, uint32_t *found)
{
    if (found != nullptr)
        *found = 0;
    if ((flags & 4) && element == nullptr)
        return -1;
    if (flags & 1) {
        int64_t at = findSorted(static_cast<const T *>(element), compare);
        if (at != kSortedNotFound) {
            if (found != nullptr)
                *found |= 1;
            return (flags & 2) ? at : 0;
        }
    }
    return insertSorted(element, compare);
}

template <class T>
int64_t PointerArrayManagerT<T>::addEx(T *element, uint32_t flags, uint32_t *found)
{
    if (found != nullptr)
        *found = 0;
    if ((flags & 4) && element == nullptr)
        return -1;
    if (flags & 1) {
        int64_t at = indexOf(element);
        if (at >= 0) {
            if (found != nullptr)
                *found |= 1;
            return (flags & 2) ? at : 0;
        }
    }
    return static_cast<int64_t>(push(element));
}

template <class T>
bool PointerArrayManagerT<T>::setAt(T *element, uint64_t index, bool growPermitted, int flags)
{
    if ((flags & 1) == 0)
        sparse = true;
    if (index >= allocated) {
        if (!growPermitted)
            return false;
        try {
            reserve(index + 1);
        } catch (const Exception &e) {
            rethrowWithCode(20120817129, e);
        }
    }
    T *old = array[index];
    array[index] = element;
    if (old != element)
        destroy(old);
    return true;
}

template <class T>
bool PointerArrayManagerT<T>::removeAt(uint64_t index)
{
    if (index >= inarray)
        return false;
    destroy(array[index]);
    std::memmove(array + index, array + index + 1, (inarray - index - 1) * sizeof(T *));
    inarray--;
    array[inarray] = nullptr;
    return true;
}

template <class T>
template <class Cmp>
bool PointerArrayManagerT<T>::removeElement(const T *element, Cmp compare)
{
    int64_t at = findSorted(element, compare);
    if (at == kSortedNotFound)
        return true;
    return removeAt(static_cast<uint64_t>(at));
}

template <class T>
bool PointerArrayManagerT<T>::removeElement(const T *element)
{
    int64_t at = indexOf(element);
    if (at < 0)
        return true;
    return removeAt(static_cast<uint64_t>(at));
}

template <class T>
T *PointerArrayManagerT<T>::pop()
{
    if (inarray == 0)
        return nullptr;
    inarray--;
    T *element = array[inarray];
    array[inarray] = nullptr;  // the caller owns it now; a later clear must not destroy it
    return element;
}

template <class T>
T *PointerArrayManagerT<T>::takeAt(uint64_t index)
{
    if (index >= allocated)
        return nullptr;
    T *element = array[index];
    array[index] = nullptr;
    return element;
}

template <class T>
void PointerArrayManagerT<T>::truncateFrom(uint64_t start)
{
    if (array == nullptr)
        return;
    uint64_t n = getCount();
    for (uint64_t i = start; i < n; i++) {
        T *element = array[i];
        array[i] = nullptr;
        destroy(element);
    }
}

template <class T>
void PointerArrayManagerT<T>::clearSlots()
{
    if (array != nullptr) {
        uint64_t n = getCount();
        for (uint64_t i = 0; i < n; i++) {
            T *element = array[i];
            array[i] = nullptr;
            destroy(element);
        }
    }
    sparse = false;
    inarray = 0;
}

template <class T>
void PointerArrayManagerT<T>::clearAndFree()
{
    clear();
    freeArray();
    array = nullptr;
    allocated = 0;
}

template <class T>
void PointerArrayManagerT<T>::reserve(uint64_t expandto)
{
    try {
        reserveImpl(expandto);
    } catch (const Exception &e) {
        rethrowWithCode(20120817124, e);
    }
}

template <class T>
void PointerArrayManagerT<T>::useStorage(T **storage, uint64_t capacity)
{
    const uint64_t used = getCount();
    if (storage == nullptr || capacity < used || capacity == 0)
        throw Exception(pointerArrayFaultText(PointerArrayFault::storageTooSmall));
    if (used > 0)
        std::memcpy(storage, array, used * sizeof(T *));
    std::memset(storage + used, 0, (capacity - used) * sizeof(T *));
    freeArray();
    array = storage;
    allocated = capacity;
    borrowed = true;
}

template <class T>
void PointerArrayManagerT<T>::reserveImpl(uint64_t expandto)
{
    if (allocated >= expandto)
        return;
    // Sizes whose byte count cannot exist are refused before the allocator sees them.
    void *block = nullptr;
    if (expandto <= static_cast<uint64_t>(PTRDIFF_MAX) / sizeof(T *)) {
        if (borrowed) {
            block = std::malloc(expandto * sizeof(T *));
            if (block != nullptr) {
                std::memcpy(block, array, allocated * sizeof(T *));
                borrowed = false;
            }
        } else {
            block = std::realloc(array, expandto * sizeof(T *));
        }
    }
    if (block == nullptr) {
        std::wstring text = pointerArrayFaultText(PointerArrayFault::allocationFailed);
        text += std::to_wstring(expandto);
        throwOutOfMemory(text.c_str());
    }
    array = static_cast<T **>(block);
    std::memset(array + allocated, 0, (expandto - allocated) * sizeof(T *));
    allocated = expandto;
}

template <class T>
bool PointerArrayManagerT<T>::shrinkArrayLength()
{
    if (sparse)
        return false;
    if (allocated < inarray)
        throw Exception(pointerArrayFaultText(PointerArrayFault::shrinkBelowCount));
    if (allocated == inarray || borrowed)
        return false;
    if (inarray == 0) {
        std::free(array);
        array = nullptr;
    } else {
        void *block = std::realloc(array, inarray * sizeof(T *));
        if (block == nullptr)
            throwOutOfMemory(pointerArrayFaultText(PointerArrayFault::shrinkFailed));
        array = static_cast<T **>(block);
    }
    allocated = inarray;
    return true;
}

template <class T>
bool PointerArrayManagerT<T>::shrinkToFit()
{
    if constexpr (requires(T & t) { t.shrinkToFit(); }) {
        uint64_t n = getCount();
        for (uint64_t i = 0; i < n; i++)
            if (array[i] != nullptr)
                array[i]->shrinkToFit();
    }
    if (sparse)
        return false;
    return shrinkArrayLength();
}

// The array is left empty; what it owned is released rather than leaked.
template <class T>
void PointerArrayManagerT<T>::throwOutOfMemory(const wchar_t *text)
{
    destroyCounted();
    freeArray();
    array = nullptr;
    inarray = 0;
    allocated = 0;
    throw EOutOfMemoryError(text);
}

template <class T>
uint64_t PointerArrayManagerT<T>::copyFrom(const PointerArrayManagerT &source, CopyFunction copyElement, uint64_t limit)
{
    if (&source == this)
        return allocated;
    try {
        clear();
        ownsElements = source.ownsElements;
        sparse = source.sparse;
        uint64_t n = source.getCount();
        if (limit != 0 && limit < n)
            n = limit;
        // The used count never exceeds the slots copied.
        inarray = source.inarray < n ? source.inarray : n;
        reserve(n);
        for (uint64_t i = 0; i < n; i++) {
            const T *element = source.array[i];
            if (element == nullptr)
                continue;
            array[i] = copyElement != nullptr ? copyElement(element) : const_cast<T *>(element);
        }
        return allocated;
    } catch (const Exception &e) {
        rethrowWithCode(20120817126, e);
    }
}
