#include "csscheck/LargeSheetHeap.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/SanitizerBuild.h"

namespace {

constexpr uintptr_t kPage = 4096;
constexpr size_t kHugePage = size_t{2} << 20;
// A sheet's check grew the heap by 5 to 7 bytes a character of its text; the stretch is only
// address space until touched, so a generous one costs nothing.
constexpr size_t kBytesPerChar = 8;
// The probe block below stays under the allocator's largest mapping threshold (32 MB).
constexpr size_t kLargestStretch = size_t{24} << 20;
// glibc's documented defaults for M_TOP_PAD and M_MMAP_THRESHOLD, which the jobs run with.
constexpr int kDefaultTopPad = 128 * 1024;
constexpr int kDefaultMappedBlock = 128 * 1024;
// Blocks up to this size come from the stretch too (the line places of a large sheet), not from
// a mapping of their own in small pages.
constexpr int kMappedBlock = 4 << 20;

}  // namespace

size_t LargeSheetHeap::stretchFor(size_t sheetChars)
{
    if (sheetChars < largeSheetChars)
        return 0;
    const size_t bytes = std::min(sheetChars, kLargestStretch / kBytesPerChar) * kBytesPerChar;
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

LargeSheetHeap::LargeSheetHeap(size_t sheetChars)
{
#if defined(__GLIBC__) && !QM_ADDRESS_SANITIZER
    const size_t stretch = stretchFor(sheetChars);
    if (stretch == 0)
        return;
    // Larger than the stretch and than any free block the heap may hold, so that the heap grows
    // for it; it comes from the heap, not from a mapping.
    const size_t probe = stretch + 2 * kHugePage;
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(probe + kHugePage)) == 0)
        return;
    active = true;
    struct MappedBlocks {
        ~MappedBlocks() { mallopt(M_MMAP_THRESHOLD, kMappedBlock); }
    } mapped;
    if (mallopt(M_TOP_PAD, static_cast<int>(stretch)) == 0)
        return;
    void *const end = sbrk(0);
    if (end == reinterpret_cast<void *>(-1))
        return;
    // The heap's next block starts one small page before a large page's boundary, moved there by
    // a growth of our own that the allocator steps over: what the allocator writes at the block's
    // start touches that small page only, and the large pages after it stay whole.
    const auto heapEnd = reinterpret_cast<uintptr_t>(end);
    const uintptr_t start = (heapEnd + kPage + kHugePage - 1) & ~(kHugePage - 1);
    if (sbrk(static_cast<intptr_t>(start - kPage - heapEnd)) == reinterpret_cast<void *>(-1))
        return;
    // Freed, the probe goes back to the system past the stretch, and with it the page where the
    // allocator wrote the end of the probe.
    void *volatile block = std::malloc(probe);
    std::free(block);
    const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
    if (after > start)
        ::madvise(reinterpret_cast<void *>(start), after - start, MADV_HUGEPAGE);
#else
    (void)sheetChars;
#endif
}

LargeSheetHeap::~LargeSheetHeap()
{
#if defined(__GLIBC__) && !QM_ADDRESS_SANITIZER
    if (!active)
        return;
    // Back to the jobs' settings: a stretch kept free at the heap's end would hold on to memory
    // that the report and later jobs do not need.
    mallopt(M_TOP_PAD, kDefaultTopPad);
    mallopt(M_MMAP_THRESHOLD, kDefaultMappedBlock);
    void *const end = sbrk(0);
    if (end == reinterpret_cast<void *>(-1))
        return;
    const struct mallinfo2 info = mallinfo2();
    const auto heapEnd = reinterpret_cast<uintptr_t>(end);
    if (info.keepcost > heapEnd)
        return;
    const uintptr_t start = (heapEnd - info.keepcost + kHugePage - 1) & ~(kHugePage - 1);
    if (heapEnd > start)
        ::madvise(reinterpret_cast<void *>(start), heapEnd - start, MADV_NOHUGEPAGE);
#endif
}
