#include "csscheck/LargeSheetHeap.h"

#include <algorithm>

#include "text/LargeBuffers.h"

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// A sheet's check grew the heap by 5 to 7 bytes a character of its text; the stretch is only
// address space until touched, so a generous one costs nothing.
constexpr size_t kBytesPerChar = 8;
// The reservation's probe block stays under the allocator's largest mapping threshold (32 MB).
constexpr size_t kLargestStretch = size_t{24} << 20;
// Blocks up to this size come from the stretch too (the line places of a large sheet), not from
// a mapping of their own in small pages.
constexpr size_t kMappedBlock = size_t{4} << 20;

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
    const size_t stretch = stretchFor(sheetChars);
    active = stretch != 0 && reserveHugePageHeap(stretch, kMappedBlock, HugePageStart::afterHeader);
}

LargeSheetHeap::~LargeSheetHeap()
{
    // Back to the jobs' settings: a stretch kept free at the heap's end would hold on to memory
    // that the report and later jobs do not need.
    if (active)
        endHugePageHeap();
}
