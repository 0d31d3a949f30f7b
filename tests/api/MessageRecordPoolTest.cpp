#include "api/MessageRecordPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "core/SanitizerBuild.h"

#if QM_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Sizes of records and packed texts: small slots, the largest slot size, and heap blocks just
// past it and far past it.
constexpr std::size_t kSizes[] = {8, 24, 48, 64, 200, 512, 520, 4096};
// Sizes of records, aligned for 4 bytes: 4 past a multiple of 8 (carved in pairs), a multiple of
// 8, and past the largest slot size.
constexpr std::size_t kRecordSizes[] = {12, 28, 36, 32, 516};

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

// Every slot has a handle of its own while it is taken, which gives the slot back: slots of the
// shared range (more than one step of it), heap blocks past the slot sizes, and slots taken again
// after others went back.
TEST(MessageRecordPool, HandlesAreDistinctAndLeadBackToTheirSlots)
{
    struct Taken {
        void *slot;
        std::size_t size;
        bool record;
    };
    std::vector<Taken> taken;
    std::set<uint32_t> handles;
    auto take = [&](std::size_t size, bool record) {
        void *slot = record ? takeMessageRecordSlot(size) : takeMessageSlot(size);
        const uint32_t handle = messageSlotHandle(slot);
        EXPECT_NE(handle, 0u) << size;
        EXPECT_LT(handle, uint64_t{1} << message_slots::kHandleBits) << size;
        EXPECT_TRUE(handles.insert(handle).second) << size;
        EXPECT_EQ(messageSlotAt(handle), slot) << size;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % (record ? 4 : alignof(void *)), 0u) << size;
        std::memset(slot, 0x33, size);
        taken.push_back({slot, size, record});
    };
    auto give = [](const Taken &t) {
        if (t.record)
            giveMessageRecordSlot(t.slot, t.size);
        else
            giveMessageSlot(t.slot, t.size);
    };
    // Records and pointer-aligned slots alternate, so that pairs of records are carved between
    // the others.
    auto takeRound = [&] {
        for (std::size_t i = 0; i < std::size(kSizes); i++) {
            take(kSizes[i], false);
            take(kRecordSizes[i % std::size(kRecordSizes)], true);
        }
    };
    EXPECT_EQ(messageSlotHandle(nullptr), 0u);
    for (int round = 0; round < 2000; round++)
        takeRound();
    // Every other slot back; the new ones may take their places and handles.
    std::vector<Taken> kept;
    for (std::size_t i = 0; i < taken.size(); i++) {
        if (i % 2 == 0) {
            handles.erase(messageSlotHandle(taken[i].slot));
            give(taken[i]);
        } else
            kept.push_back(taken[i]);
    }
    taken.swap(kept);
    for (int round = 0; round < 1000; round++)
        takeRound();
    // No two slots overlap.
    std::map<std::uintptr_t, std::size_t> spans;
    for (const Taken &t : taken) {
        ASSERT_EQ(messageSlotAt(messageSlotHandle(t.slot)), t.slot) << t.size;
        ASSERT_EQ(static_cast<unsigned char *>(t.slot)[t.size - 1], 0x33) << t.size;
        spans[reinterpret_cast<std::uintptr_t>(t.slot)] = t.size;
    }
    for (auto it = spans.begin(); std::next(it) != spans.end(); ++it)
        ASSERT_LE(it->first + it->second, std::next(it)->first);
    for (const Taken &t : taken)
        give(t);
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
