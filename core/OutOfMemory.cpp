#include "core/OutOfMemory.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> failures{0};
std::atomic<void *> reserve{nullptr};
std::atomic<size_t> reserveSize{0};

// operator new calls this when it finds no memory: while there is a reserve, it goes and the
// allocation is tried again; without one the allocation fails.
void outOfMemoryHandler()
{
    failures.fetch_add(1);
    if (void *block = reserve.exchange(nullptr)) {
        std::free(block);
        return;
    }
    throw std::bad_alloc();
}

}  // namespace

void installOutOfMemoryHandling(size_t reserveBytes)
{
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
    std::free(reserve.exchange(nullptr));
}

bool restoreMemoryReserve()
{
    if (reserve.load() != nullptr)
        return true;
    const size_t size = reserveSize.load();
    if (size == 0)
        return false;
    void *block = std::malloc(size);
    if (block == nullptr)
        return false;
    void *expected = nullptr;
    if (!reserve.compare_exchange_strong(expected, block))
        std::free(block);
    return true;
}
