#include "text/LargeBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/SanitizerBuild.h"

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

#if defined(__GLIBC__) && !QM_ADDRESS_SANITIZER
// Whether start-up changed the allocator's settings, which the end of start-up then restores.
bool heapReserved = false;
#endif

}  // namespace

void adviseHugePages(void *buffer, size_t bytes)
{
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

void reserveHugePageHeap()
{
#if defined(__GLIBC__) && !QM_ADDRESS_SANITIZER
    // The heap grows by this much at a time and keeps this much free at its end. More speeds up
    // larger pages but holds on to memory a run has given back: with 64 MB the peak of a 16 MB
    // page rose by a sixth.
    constexpr int kHeapStretch = 32 << 20;
    // Start-up's blocks up to this size come from the heap, and so from its huge pages, instead of
    // a mapping of their own each.
    constexpr int kMappedBlock = 4 << 20;
    heapReserved = true;
    if (mallopt(M_MMAP_THRESHOLD, kMappedBlock) == 0 || mallopt(M_TOP_PAD, kHeapStretch) == 0)
        return;
    void *const end = sbrk(0);
    if (end == reinterpret_cast<void *>(-1))
        return;
    // The stretch starts on a huge page's boundary, moved there by a growth of our own that the
    // allocator steps over: where the heap happened to start would otherwise decide, run by run,
    // how much of start-up fits in huge pages, and the peak memory of one input varied by a page.
    const auto before = reinterpret_cast<uintptr_t>(end);
    const uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    if (start > before && sbrk(static_cast<intptr_t>(start - before)) == reinterpret_cast<void *>(-1))
        return;
    // Larger than any free block a fresh heap holds, so the heap grows by the stretch now.
    void *volatile block = std::malloc(size_t{1} << 20);
    std::free(block);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    // Nothing grew (the block came from a mapping, or the heap could not grow): nothing to advise.
    if (after <= start)
        return;
    ::madvise(reinterpret_cast<void *>(start), after - start, MADV_HUGEPAGE);
#endif
}

void endHugePageHeap()
{
#if defined(__GLIBC__) && !QM_ADDRESS_SANITIZER
    // glibc's documented defaults for M_TOP_PAD and M_MMAP_THRESHOLD.
    constexpr int kDefaultTopPad = 128 * 1024;
    constexpr int kDefaultMappedBlock = 128 * 1024;
    if (!heapReserved)
        return;
    heapReserved = false;
    // Back to the allocator's own padding and mapping size for the jobs: a stretch kept free at
    // the heap's end holds on to memory a run gives back, and large blocks kept in the heap leave
    // holes there; both raised the peak of large and message-heavy pages.
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_MMAP_THRESHOLD, kDefaultMappedBlock);
    void *const end = sbrk(0);
    if (end == reinterpret_cast<void *>(-1))
        return;
    // The free block at the heap's end is where later allocations go first.
    const struct mallinfo2 info = mallinfo2();
    const auto heapEnd = reinterpret_cast<uintptr_t>(end);
    if (info.keepcost > heapEnd)
        return;
    const uintptr_t start = (heapEnd - info.keepcost + kHugePage - 1) & ~(kHugePage - 1);
    if (heapEnd > start)
        ::madvise(reinterpret_cast<void *>(start), heapEnd - start, MADV_NOHUGEPAGE);
#endif
}
