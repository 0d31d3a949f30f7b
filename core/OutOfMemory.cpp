#include "core/OutOfMemory.h"

#include <sys/mman.h>

#include <atomic>
#include <new>

namespace {

std::atomic<uint64_t> failures{0};
std::atomic<void *> reserve{nullptr};
std::atomic<size_t> reserveSize{0};

// The reserve is a mapping of its own, never touched: taken from the heap it sat among the
// start-up blocks, whose huge pages made a part of it resident.
void *mapReserve(size_t size)
{
    void *block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void unmapReserve(void *block)
{
    if (block != nullptr)
        ::munmap(block, reserveSize.load());
}

// operator new calls this when it finds no memory: while there is a reserve, it goes and the
// allocation is tried again; without one the allocation fails.
void outOfMemoryHandler()
{
    failures.fetch_add(1);
    if (void *block = reserve.exchange(nullptr)) {
        unmapReserve(block);
        return;
    }
    throw std::bad_alloc();
}

}  // namespace

void installOutOfMemoryHandling(size_t reserveBytes)
{
    unmapReserve(reserve.exchange(nullptr));  // a reserve taken before, of the size it had
    reserveSize.store(reserveBytes);
    restoreMemoryReserve();
    std::set_new_handler(outOfMemoryHandler);
}

uint64_t outOfMemoryCount()
{
    return failures.load();
}

void noteOutOfMemory()
{
    failures.fetch_add(1);
    unmapReserve(reserve.exchange(nullptr));
}

bool restoreMemoryReserve()
{
    if (reserve.load() != nullptr)
        return true;
    const size_t size = reserveSize.load();
    if (size == 0)
        return false;
    void *block = mapReserve(size);
    if (block == nullptr)
        return false;
    void *expected = nullptr;
    if (!reserve.compare_exchange_strong(expected, block))
        ::munmap(block, size);
    return true;
}
