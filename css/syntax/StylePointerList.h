#pragma once
// Small lists of record pointers for the parsed sheet: most rules hold one declaration, one
// selector of one compound with one class, and a heap block for that one pointer cost more
// than a small rule's text.
#include <cstddef>
#include <cstdint>
#include <memory>

// A list of small values that keeps its first entry in place.
template <typename T>
class StyleInlineList {
public:
    StyleInlineList() = default;
    StyleInlineList(const StyleInlineList &) = delete;
    StyleInlineList &operator=(const StyleInlineList &) = delete;
    ~StyleInlineList()
    {
        if (capacity > 1)
            delete[] many;
    }

    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    const T &operator[](size_t i) const { return data()[i]; }
    const T *begin() const { return data(); }
    const T *end() const { return data() + count; }
    void push_back(const T &entry)
    {
        if (count == capacity)
            grow();
        (capacity > 1 ? many : &one)[count++] = entry;
    }

private:
    const T *data() const { return capacity > 1 ? many : &one; }
    void grow()
    {
        const uint32_t larger = capacity * 2;
        T *moved = new T[larger];
        for (uint32_t k = 0; k < count; ++k)
            moved[k] = data()[k];
        if (capacity > 1)
            delete[] many;
        many = moved;
        capacity = larger;
    }

    union {
        T one{};
        T *many;
    };
    uint32_t count = 0;
    uint32_t capacity = 1;  // 1: the entry is held in place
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
    StylePointerList<T> list;
};
