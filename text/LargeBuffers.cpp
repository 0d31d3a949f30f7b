#include "text/LargeBuffers.h"

#include <sys/mman.h>

#include <cstdint>

void adviseHugePages(void *buffer, size_t bytes)
{
    constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
    if (buffer == nullptr || bytes < 4 * kHugePage)
        return;
    uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + kHugePage - 1) & ~(kHugePage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + bytes) & ~(kHugePage - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE);
}

void populateForWrite(void *buffer, size_t bytes)
{
    constexpr uintptr_t kPage = 4096;
    if (buffer == nullptr || bytes < (uintptr_t(256) << 10))
        return;
    uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + kPage - 1) & ~(kPage - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + bytes) & ~(kPage - 1);
    if (end > start)
        ::madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE);
}
