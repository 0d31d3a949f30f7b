#pragma once
// Small lists of record pointers for the parsed sheet: most rules hold one declaration, one
// selector of one compound with one class, and a heap block for that one pointer cost more
// than a small rule's text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>

// A list of small values that keeps its first entry in place. The room held follows from the
// count (one in place, then powers of two), so the list is a pointer and a count: a record that
// marks it [[no_unique_address]] puts a 32-bit field in the four bytes after the count.
template <typename T>
class StyleInlineList {
public:
    StyleInlineList() = default;
    StyleInlineList(const StyleInlineList &) = delete;
    StyleInlineList &operator=(const StyleInlineList &) = delete;
    ~StyleInlineList()
    {
        if (count > 1)
            delete[] many;
    }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T &operator[](size_t i) const { return data()[i]; }
    const T *begin() const { return data(); }
    const T *end() const { return data() + count; }
    void push_back(const T &entry)
    {
        // Full when the count is 1 (the entry in place) or a power of two.
        if (count > 0 && (count & (count - 1)) == 0)
            grow();
        (count > 0 ? many : &one)[count++] = entry;
    }

private:
    const T *data() const { return count > 1 ? many : &one; }
    void grow()
    {
        if (count > UINT32_MAX / 2)
            throw std::length_error("StyleInlineList: too many entries");
        T *moved = new T[size_t{count} * 2];
        for (uint32_t k = 0; k < count; ++k)
            moved[k] = data()[k];
        if (count > 1)
            delete[] many;
        many = moved;
    }

    union {
        T one{};
        T *many;
    };
    uint32_t count = 0;
};

// A list of pointers that keeps its first entry in place.
template <typename T>
class StylePointerList : public StyleInlineList<T *> {
public:
    T *back() const { return (*this)[this->size() - 1]; }
};

// The same list owning its records.
template <typename T>
class StyleOwnedList {
public:
    StyleOwnedList() = default;
    StyleOwnedList(const StyleOwnedList &) = delete;
    StyleOwnedList &operator=(const StyleOwnedList &) = delete;
    ~StyleOwnedList()
    {
        for (T *entry : list)
            delete entry;
    }

    size_t size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    T *operator[](size_t i) const { return list[i]; }
    T *back() const { return list.back(); }
    T *const *begin() const { return list.begin(); }
    T *const *end() const { return list.end(); }
    void push_back(std::unique_ptr<T> entry)
    {
        list.push_back(entry.get());
        entry.release();
    }

private:
    [[no_unique_address]] StylePointerList<T> list;
};
