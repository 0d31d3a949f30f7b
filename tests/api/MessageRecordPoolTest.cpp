#include "api/MessageRecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/SanitizerBuild.h"

#if QM_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Sizes of records and packed texts: small slots, the largest slot size and a heap block.
constexpr std::size_t kSizes[] = {8, 24, 48, 64, 200, 4096};

TEST(MessageRecordPool, SlotsArePointerAlignedAndWritable)
{
    for (std::size_t size : kSizes) {
        void *slot = takeMessageSlot(size);
        ASSERT_NE(slot, nullptr) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(void *), 0u) << size;
        std::memset(slot, 0x5a, size);
        giveMessageSlot(slot, size);
    }
}

// The pool keeps a block when its last slot goes back (as at the end of each file of a site run):
// slots of the next rounds, more than one block holds, never overlap and stay writable.
TEST(MessageRecordPool, SlotsOfRoundsThatEmptyThePoolNeverOverlap)
{
    constexpr std::size_t kSize = 48;
    for (std::size_t count : {1u, 700u, 2000u, 3u}) {
        std::vector<unsigned char *> slots;
        for (std::size_t i = 0; i < count; i++) {
            auto *slot = static_cast<unsigned char *>(takeMessageSlot(kSize));
            ASSERT_NE(slot, nullptr);
            std::memset(slot, static_cast<int>(i % 251), kSize);
            slots.push_back(slot);
        }
        for (std::size_t i = 0; i < count; i++)
            for (std::size_t b = 0; b < kSize; b++)
                ASSERT_EQ(slots[i][b], i % 251) << count << " slots, slot " << i << " byte " << b;
        for (unsigned char *slot : slots)
            giveMessageSlot(slot, kSize);
    }
}

// A sanitized build, whichever compiler made it, takes every slot from the heap, so that a slot
// read after it was given back is reported (a pool would keep it while its neighbour lives).
TEST(MessageRecordPool, GivenBackSlotsArePoisonedUnderTheAddressSanitizer)
{
#if QM_ADDRESS_SANITIZER
    for (std::size_t size : kSizes) {
        void *kept = takeMessageSlot(size);
        void *slot = takeMessageSlot(size);
        giveMessageSlot(slot, size);
        EXPECT_TRUE(__asan_address_is_poisoned(slot)) << size;
        giveMessageSlot(kept, size);
    }
#else
    GTEST_SKIP() << "not an address-sanitized build";
#endif
}

}  // namespace
