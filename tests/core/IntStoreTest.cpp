/*
 * Exercises a growable list of 32-bit integers: its growth steps, indexing, sorted use, copying
 * and loading from a binary stream. Most checks go through values(), which copies the contents out
 * so that whole lists can be compared. The loading tests write words to a temporary file and let
 * load() read one record after another from the current position. With an arena, a loaded list may
 * point into shared blocks, so those tests also check that editing one list leaves the shared
 * values alone.
 */
#include "core/IntStore.h"

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/IntHelpers.h"

namespace {

// An empty list may have a null data pointer; the range is then empty and nothing is read.
std::vector<int32_t> values(const IntStore &a)
{
    return std::vector<int32_t>(a.getData(), a.getData() + a.size());
}

// Compares instead of subtracting, since a - b can overflow for values far apart.
int32_t ascending(int32_t a, int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// A record in a memory file; tmpfile keeps the test free of paths.
FILE *recordFile(const std::vector<uint32_t> &words)
{
    FILE *f = std::tmpfile();
    std::fwrite(words.data(), sizeof(uint32_t), words.size(), f);
    // Without the rewind, load() would start at the end of the data. The caller closes the file.
    std::rewind(f);
    return f;
}

}  // namespace

TEST(IntStoreTest, GrowthByThreeSpareValues)
{
    IntStore a;
    std::vector<uint64_t> allocated;
    for (int i = 0; i < 9; i++) {
        a.add(i);
        allocated.push_back(a.getAllocated());
    }
    // A full list grows to the needed size plus three: 1 + 3 = 4, then 5 + 3 = 8 and 9 + 3 = 12.
    EXPECT_EQ(allocated, (std::vector<uint64_t>{4, 4, 4, 4, 8, 8, 8, 8, 12}));
    // A request below the current room changes nothing, and a larger one is met exactly, without
    // spare values.
    EXPECT_EQ(a.reserveAndGetAllocated(5), 12u);
    EXPECT_EQ(a.reserveAndGetAllocated(100), 100u);

    // Long runs of appends keep their values (the block behind the counts grows by half).
    IntStore big;
    for (int i = 0; i < 100000; i++)
        big.add(i);
    // The reported room moves in steps of four, and 100000 is a multiple of four, so the list is
    // exactly full and shrinkToFit() has nothing to release.
    EXPECT_EQ(big.getAllocated(), 100000u);
    EXPECT_EQ(big.get(99999), 99999);
    big.shrinkToFit();
    EXPECT_EQ(big.getAllocated(), 100000u);
    EXPECT_EQ(big.get(12345), 12345);
}

TEST(IntStoreTest, IndexingAndFill)
{
    IntStore a;
    // Writing past the end extends the list, and the third argument fills the gap at positions 0
    // to 4.
    EXPECT_EQ(a.setAt(5, 7, 0), 7);
    EXPECT_EQ(values(a), (std::vector<int32_t>{0, 0, 0, 0, 0, 7}));
    // resize() to a smaller size does not shorten the list.
    a.resize(2, 9);
    EXPECT_EQ(a.size(), 6u);
    EXPECT_EQ(a.getAt(6), -1);
    bool found = true;
    // A stored -1 looks the same as a missing value, so the flag is what tells them apart.
    EXPECT_EQ(a.getAt(6, found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(a.getAt(5, found), 7);
    EXPECT_TRUE(found);

    // Both bad indexes are tried, one below the list and one just past it; unlike setAt(),
    // operator[] throws and does not extend.
    for (auto bad : {int64_t(-1), int64_t(6)}) {
        try {
            a[bad] = 1;
            FAIL();
        } catch (const Exception &e) {
            EXPECT_STREQ(e.getText(), L"auto &IntStore::operator[]: bad index");
        }
    }
    EXPECT_THROW(a[-1], Exception);
    EXPECT_THROW(a[uint64_t(6)], Exception);
    a[5] = 8;
    EXPECT_EQ(a[int64_t(5)], 8);

    a.assign(3, 4);
    EXPECT_EQ(values(a), (std::vector<int32_t>{4, 4, 4}));
    EXPECT_EQ(IntStore(2, 1).size(), 2u);
    // A negative count gives an empty list.
    EXPECT_EQ(IntStore(-2, 1).size(), 0u);
    EXPECT_EQ(a.pop(), 4);
    a.clear();
    EXPECT_EQ(a.pop(), -1);
}

TEST(IntStoreTest, SortedUse)
{
    IntStore a;
    EXPECT_EQ(a.binarySearch(5, ascending), 0u);
    for (int v : {30, 10, 20})
        a.insertSorted(v, ascending);
    EXPECT_EQ(values(a), (std::vector<int32_t>{10, 20, 30}));
    for (auto [v, pos] : std::vector<std::pair<int32_t, uint64_t>>{{5, 0}, {15, 1}, {25, 2}, {35, 3}, {20, 1}})
        EXPECT_EQ(a.binarySearch(v, ascending), pos) << v;
    // Without a comparator the search answers the size, here 3, which is the position after the
    // last value.
    EXPECT_EQ(a.binarySearch(5, nullptr), 3u);
    EXPECT_TRUE(a.containsSorted(20, ascending));
    EXPECT_FALSE(a.containsSorted(25, ascending));

    a.insertSorted(20, ascending);
    EXPECT_EQ(values(a), (std::vector<int32_t>{10, 20, 20, 30}));
    EXPECT_FALSE(a.removeSortedValue(25, ascending));
    // Takes out one of the two equal values; the other 20 is still there below.
    EXPECT_TRUE(a.removeSortedValue(20, ascending));
    EXPECT_TRUE(a.removeSortedValue(10));
    EXPECT_EQ(values(a), (std::vector<int32_t>{20, 30}));

    // Every sorted array of up to 12 values with repeats gives a valid insertion position.
    for (int n = 1; n <= 12; n++) {
        IntStore s;
        for (int i = 0; i < n; i++)
            s.add((i * 7 / 3) * 2);
        for (int v = -1; v <= n * 5 + 1; v++) {
            uint64_t p = s.binarySearch(v, ascending);
            ASSERT_LE(p, uint64_t(n));
            // A valid position has no larger value just before it and no smaller one at it. The
            // two guards skip the neighbour that does not exist at either end.
            if (p > 0) {
                EXPECT_LE(s.get(p - 1), v);
            }
            if (p < uint64_t(n)) {
                EXPECT_GE(s.get(p), v);
            }
        }
    }
}

TEST(IntStoreTest, RemoveAllAndUnique)
{
    IntStore a;
    for (int v : {3, 1, 3, 2, 3})
        a.add(v);
    EXPECT_EQ(a.removeAll(3), 3u);
    EXPECT_EQ(values(a), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(a.removeAll(9), 0u);
    a.addUnique(2);
    a.addUnique(4);
    // Adding a list to itself adds nothing; the 3 returned is the size of the list.
    EXPECT_EQ(a.addAllUnique(a), 3u);
    EXPECT_EQ(values(a), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_TRUE(a.contains(4));
}

TEST(IntStoreTest, CopiesAndMoves)
{
    IntStore a;
    for (int i = 0; i < 5; i++)
        a.add(i);
    ASSERT_EQ(a.getAllocated(), 8u);
    IntStore copy(a);
    // A copy takes room for its five values and not the spare room of the source.
    EXPECT_EQ(copy.getAllocated(), 5u);
    EXPECT_EQ(values(copy), values(a));
    IntStore assigned;
    assigned = copy;
    assigned = a;
    EXPECT_GE(assigned.getAllocated(), 8u);
    EXPECT_EQ(values(assigned), values(a));

    IntStore moved;
    moved.add(9);
    moved = std::move(assigned);
    EXPECT_EQ(values(moved), values(a));
    // Moving hands the block over, so the source is left empty with a null pointer.
    EXPECT_EQ(assigned.size(), 0u);
    EXPECT_EQ(assigned.getData(), nullptr);
    IntStore empty;
    IntStore emptyCopy(empty);
    EXPECT_EQ(emptyCopy.getData(), nullptr);
}

TEST(IntStoreTest, BinaryRecord)
{
    IntStore a;
    a.add(42);
    // A record is the word 1, a count and then the values. Another first word is refused before
    // the list is touched, so 42 survives.
    FILE *f = recordFile({2, 1, 7});
    EXPECT_FALSE(a.load(f));
    std::fclose(f);
    EXPECT_EQ(values(a), std::vector<int32_t>{42});

    // The count promises three values but two follow. By then the old contents are gone, so the
    // list ends up empty.
    f = recordFile({1, 3, 7, uint32_t(-8)});
    EXPECT_FALSE(a.load(f));
    std::fclose(f);
    EXPECT_TRUE(a.isEmpty());

    a.add(1);
    f = recordFile({1, 0});
    EXPECT_TRUE(a.load(f));
    std::fclose(f);
    EXPECT_TRUE(a.isEmpty());

    // The last 1 lies beyond the three counted values and is not read into the list.
    f = recordFile({1, 3, 7, uint32_t(-8), 9, 1});
    EXPECT_TRUE(a.load(f));
    EXPECT_EQ(values(a), (std::vector<int32_t>{7, -8, 9}));
    EXPECT_GE(a.getAllocated(), 3u);
    std::fclose(f);

    // A damaged count larger than the file fails without claiming memory for it.
    f = recordFile({1, 0xFFFFFFFFu, 1, 2});
    EXPECT_FALSE(a.load(f));
    EXPECT_TRUE(a.isEmpty());
    EXPECT_LT(a.getAllocated(), 1000000u);
    std::fclose(f);

    f = recordFile({1});
    EXPECT_FALSE(a.load(f));
    std::fclose(f);
}

// Lists loaded into an arena share its blocks until they change: every edit that needs room
// gives the list its own block with the values, and the arena's copy stays as it was.
TEST(IntStoreTest, ArenaLoadedListsTakeTheirOwnBlockToGrow)
{
    // Declared before the lists, the arena is destroyed after them, so blocks they still point to
    // stay valid.
    IntStoreArena arena;
    // Four records in a row: 7, -8, 9; then 4, 5; then an empty one; then 6. Each load() must stop
    // exactly where the next record starts.
    FILE *f = recordFile({1, 3, 7, uint32_t(-8), 9, 1, 2, 4, 5, 1, 0, 1, 1, 6});
    IntStore grown, moved, kept, empty, single;
    single.add(99);
    ASSERT_TRUE(grown.load(f, &arena));
    ASSERT_TRUE(moved.load(f, &arena));
    ASSERT_TRUE(empty.load(f, &arena));
    ASSERT_TRUE(single.load(f, &arena));
    std::fclose(f);
    // Kept to read the arena's block after grown has left it.
    const int32_t *shared = grown.getData();
    EXPECT_EQ(values(grown), (std::vector<int32_t>{7, -8, 9}));
    EXPECT_EQ(values(moved), (std::vector<int32_t>{4, 5}));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(values(single), std::vector<int32_t>{6});

    grown.add(10);
    EXPECT_NE(grown.getData(), shared);
    EXPECT_EQ(values(grown), (std::vector<int32_t>{7, -8, 9, 10}));
    EXPECT_EQ(shared[0], 7);
    EXPECT_EQ(shared[2], 9);
    EXPECT_EQ(values(moved), (std::vector<int32_t>{4, 5}));

    kept = moved;  // a copy owns its block
    // The moved-to list takes over the arena's block, so shrinking and growing it must work as for
    // the list that was loaded.
    IntStore taken(std::move(moved));
    taken.shrinkToFit();
    EXPECT_EQ(values(taken), (std::vector<int32_t>{4, 5}));
    taken.resize(5, -1);
    EXPECT_EQ(values(taken), (std::vector<int32_t>{4, 5, -1, -1, -1}));
    EXPECT_EQ(values(kept), (std::vector<int32_t>{4, 5}));
    single = std::move(kept);
    EXPECT_EQ(values(single), (std::vector<int32_t>{4, 5}));
    // Subtraction is fine as a comparator for values this small.
    single.insertSorted(3, [](int32_t a, int32_t b) { return a - b; });
    EXPECT_EQ(values(single), (std::vector<int32_t>{3, 4, 5}));

    // A record the stream's buffer does not hold whole is read into the list's own block; a
    // damaged one fails as without an arena.
    std::vector<uint32_t> longer{1, 100000};
    for (uint32_t k = 0; k < 100000; ++k)
        longer.push_back(k * 3);
    f = recordFile(longer);
    ASSERT_TRUE(empty.load(f, &arena));
    ASSERT_EQ(empty.size(), 100000u);
    EXPECT_EQ(empty[int64_t{99999}], 299997);
    std::fclose(f);
    f = recordFile({1, 0xFFFFFFFFu, 1, 2});
    EXPECT_FALSE(empty.load(f, &arena));
    std::fclose(f);
    f = recordFile({2, 1, 7});
    EXPECT_FALSE(empty.load(f, &arena));
    std::fclose(f);
}

TEST(IntHelpersTest, ListsAndHex)
{
    const int32_t list[] = {4, 5, -1, 6};
    // The list ends at -1, so the 6 behind it is not found, and a null list contains nothing.
    EXPECT_TRUE(isValueInIntList(5, list));
    EXPECT_FALSE(isValueInIntList(6, list));
    EXPECT_FALSE(isValueInIntList(4, nullptr));
    EXPECT_EQ(hexToLong(L"1F"), 31);
    // A leading blank and a minus sign are accepted, and reading stops at the first character that
    // is no hex digit: a is 10, g ends it, giving -10.
    EXPECT_EQ(hexToLong(L" -ag"), -10);
    EXPECT_EQ(hexToLong(nullptr), 0);
    EXPECT_TRUE(isBlankChar(L'\r'));
    EXPECT_FALSE(isBlankChar(L'\f'));
    EXPECT_TRUE(isHtmlSpaceChar(L'\f'));
}
