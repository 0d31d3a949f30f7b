#include "text/LargeBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/SanitizerBuild.h"

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

#if defined(__GLIBC__) && !QM_ADDRESS_SANITIZER
// Whether reserveHugePageHeap changed the allocator's settings, which endHugePageHeap restores.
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

bool reserveHugePageHeap(size_t stretch, size_t mappedBlock, HugePageStart first)
{
#if defined(__GLIBC__) && !QM_ADDRESS_SANITIZER
    constexpr uintptr_t kPage = 4096;
    stretch = (stretch + kHugePage - 1) & ~(kHugePage - 1);
    // Larger than the stretch and than any free block the heap may hold, so that the heap grows
    // for it, from the heap and not from a mapping; mallopt takes an int.
    const size_t probe = stretch + 2 * kHugePage;
    if (heapReserved || stretch == 0 || probe + kHugePage > size_t{INT32_MAX})
        return false;
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(probe + kHugePage)) == 0)
        return false;
    heapReserved = true;
    struct MappedBlocks {
        int size;
        ~MappedBlocks() { mallopt(M_MMAP_THRESHOLD, size); }
    } mapped{static_cast<int>(std::min(mappedBlock, size_t{INT32_MAX}))};
    if (mallopt(M_TOP_PAD, static_cast<int>(stretch)) == 0)
        return true;
    void *const end = sbrk(0);
    if (end == reinterpret_cast<void *>(-1))
        return true;
    // The probe starts on a huge page's boundary, or one small page before it, moved there by a
    // growth of our own that the allocator steps over, so that where the heap happened to end
    // does not decide, run by run, how much fits in huge pages. On the boundary, what the
    // allocator writes at the block's start leaves the first huge page in small pages.
    const uintptr_t header = first == HugePageStart::afterHeader ? kPage : 0;
    const auto heapEnd = reinterpret_cast<uintptr_t>(end);
    const uintptr_t start = (heapEnd + header + kHugePage - 1) & ~(kHugePage - 1);
    if (start - header > heapEnd &&
        sbrk(static_cast<intptr_t>(start - header - heapEnd)) == reinterpret_cast<void *>(-1))
        return true;
    // Freed, the probe goes back to the system past the stretch.
    void *volatile block = std::malloc(probe);
    std::free(block);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    // Nothing grew (the block came from a mapping, or the heap could not grow): nothing to advise.
    if (after > start)
        ::madvise(reinterpret_cast<void *>(start), after - start, MADV_HUGEPAGE);
    return true;
#else
    (void)stretch;
    (void)mappedBlock;
    (void)first;
    return false;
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
    // Back to the allocator's own padding and mapping size: a stretch kept free at the heap's end
    // holds on to memory a run gives back, and large blocks kept in the heap leave holes there;
    // both raised the peak of large and message-heavy pages.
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
