#include "api/MessageRecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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
