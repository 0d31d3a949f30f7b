#pragma once
// Memory for a large tree of markup nodes built once and dropped whole (the outline of a
// checked document): nodes, their records and their first list slots are cut from big blocks,
// and the blocks are freed together. Nothing here runs destructors; the nodes destroy what they
// hold on the heap themselves and only skip freeing their own memory.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

class ZrNodeArena {
public:
    ZrNodeArena() = default;
    ZrNodeArena(const ZrNodeArena &) = delete;
    ZrNodeArena &operator=(const ZrNodeArena &) = delete;
    ~ZrNodeArena();

    // Uninitialised memory aligned for any object; throws EOutOfMemoryError.
    void *allocate(size_t bytes);
    template <class T, class... Args>
    T *create(Args &&...args)
    {
        return new (allocate(sizeof(T))) T(std::forward<Args>(args)...);
    }
    // Frees every block; the objects in them must have been destroyed.
    void release();
    size_t getBlockCount() const { return blocks.size(); }

    static constexpr size_t kBlockBytes = 256 * 1024;

private:
    std::vector<char *> blocks;
    char *next = nullptr;
    char *end = nullptr;
};
