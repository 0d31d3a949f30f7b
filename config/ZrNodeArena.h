#pragma once
// Memory for a large tree of markup nodes built once and dropped whole (the outline of a
// checked document): nodes, their records and their first list slots are cut from big blocks,
// and the blocks are freed together. Nothing here runs destructors; the nodes destroy what they
// hold on the heap themselves and only skip freeing their own memory.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class StrStoreBase;

class ZrNodeArena {
public:
    ZrNodeArena() = default;
    ZrNodeArena(const ZrNodeArena &) = delete;
    ZrNodeArena &operator=(const ZrNodeArena &) = delete;
    ~ZrNodeArena();

    // Uninitialised memory aligned for any object; throws EOutOfMemoryError.
    void *allocate(size_t bytes);
    // Objects and arrays are packed at their own alignment: most records need only 8 bytes.
    template <class T, class... Args>
    T *create(Args &&...args)
    {
        return new (allocateAligned(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    // Uninitialised room for n objects of T.
    template <class T>
    T *allocateArray(size_t n)
    {
        return static_cast<T *>(allocateArrayBytes(n, sizeof(T), alignof(T)));
    }
    // A NUL-ended copy of n characters in the pool. Texts asked for as shared (names) are
    // kept once: equal requests get the same copy.
    const wchar_t *copyChars(const wchar_t *text, size_t n, bool shared);
    // Gives target, which has no buffer of its own, such a copy (none for an empty text). The
    // string is then read only, and must be released before it is destroyed.
    void lendString(StrStoreBase &target, const wchar_t *text, size_t n, bool shared);
    static void releaseString(StrStoreBase &target);
    // Frees every block; the objects in them must have been destroyed.
    void release();
    size_t getBlockCount() const { return blocks.size(); }

    static constexpr size_t kBlockBytes = 256 * 1024;

private:
    void *allocateAligned(size_t bytes, size_t align);
    void *allocateArrayBytes(size_t count, size_t size, size_t align);

    std::vector<char *> blocks;
    std::unordered_set<std::wstring_view> sharedTexts;  // views of pooled copies
    char *next = nullptr;
    char *end = nullptr;
};
