// The heap stretch of a large sheet's check: how large it is asked for, that a small sheet
// leaves the heap alone, and that the allocator's own settings come back afterwards.
#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

#include "core/SanitizerBuild.h"
#include "csscheck/LargeSheetHeap.h"

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

TEST(LargeSheetHeap, StretchIsWholeLargePagesOnlyForLargeSheets)
{
    const struct {
        size_t chars;
        size_t stretch;
    } cases[] = {
        {0, 0},
        {LargeSheetHeap::largeSheetChars - 1, 0},
        {LargeSheetHeap::largeSheetChars, 2 * kHugePage},
        {LargeSheetHeap::largeSheetChars + 1, 3 * kHugePage},
        {size_t{764} << 10, 3 * kHugePage},
        {size_t{1} << 30, 12 * kHugePage},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LargeSheetHeap::stretchFor(c.chars), c.stretch) << c.chars << " characters";
}

TEST(LargeSheetHeap, SmallSheetLeavesTheHeapAsItWas)
{
    void *const before = sbrk(0);
    {
        const LargeSheetHeap heap(LargeSheetHeap::largeSheetChars - 1);
        EXPECT_FALSE(heap.isActive());
    }
    EXPECT_EQ(sbrk(0), before);
}

TEST(LargeSheetHeap, LargeBlocksAreMappedAgainAfterTheCheck)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator has no such settings";
#else
    {
        const LargeSheetHeap heap(size_t{4} << 20);
        EXPECT_TRUE(heap.isActive());
        // A nested reservation leaves the first one's settings to it.
        const LargeSheetHeap nested(size_t{4} << 20);
        EXPECT_FALSE(nested.isActive());
        // Blocks made during the check still work as blocks.
        void *block = std::malloc(size_t{1} << 20);
        ASSERT_NE(block, nullptr);
        static_cast<char *>(block)[0] = 1;
        std::free(block);
    }
    // Past the check, once a free gives the heap's free end back, a block of 1 MB has a mapping
    // of its own again.
    std::free(std::malloc(size_t{100} << 10));
    const size_t mapped = mallinfo2().hblks;
    void *block = std::malloc(size_t{1} << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mapped + 1);
    std::free(block);
#endif
}

}  // namespace
