/*
 * Tests an array of pointers that may own its elements, together with a pool of reusable string
 * stores. Elements count themselves in Item::live, and the fixture demands a count of zero after
 * each of its tests, so a leak or a second delete fails even where the test body checks nothing of
 * the kind. The array is used densely, with elements added in order, or sparsely, with elements
 * placed at chosen slots. Calls that refuse an element are given one on the stack, which the array
 * must not delete.
 */
#include "core/PointerArrayManagerT.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/StrStorePool.h"

namespace {

// Counts live objects so ownership mistakes show as leaks or double destruction.
struct Item {
    static int live;
    explicit Item(int v) : value(v) { live++; }
    Item(const Item &other) : value(other.value) { live++; }
    ~Item() { live--; }
    // Records that the array passed its own shrinkToFit() on to the element.
    void shrinkToFit() { shrunk = true; }
    int value;
    bool shrunk = false;
};
int Item::live = 0;

int32_t compareItems(const Item *a, const Item *b)
{
    return a->value < b->value ? -1 : (a->value > b->value ? 1 : 0);
}

// Shows an empty slot as -1, so gaps can be compared along with the values.
std::vector<int> values(const PointerArrayManagerT<Item> &a)
{
    std::vector<int> out;
    for (uint64_t i = 0; i < a.getCount(); i++)
        out.push_back(a.get(i) ? a.get(i)->value : -1);
    return out;
}

class PointerArrayTest : public ::testing::Test {
protected:
    void SetUp() override { Item::live = 0; }
    // Runs after the locals of the test body are gone, arrays included, so a count other than zero
    // means an element was leaked or destroyed twice.
    void TearDown() override { EXPECT_EQ(Item::live, 0); }
};

}  // namespace

TEST_F(PointerArrayTest, GrowthRule)
{
    // The numbers fit half as much again plus 15 below 1000, and a fifth more from there, rounded
    // down: 999 gives 1498 + 15 = 1513, and 1000 gives 1200.
    EXPECT_EQ(pointerArrayGrowthTarget(1), 16u);
    EXPECT_EQ(pointerArrayGrowthTarget(999), 1513u);
    EXPECT_EQ(pointerArrayGrowthTarget(1000), 1200u);

    PointerArrayManagerT<Item> a;
    std::vector<uint64_t> sizes;
    for (int i = 0; i < 2000; i++) {
        uint64_t before = a.getAllocated();
        a.push(new Item(i));
        if (a.getAllocated() != before)
            sizes.push_back(a.getAllocated());
    }
    // Each size follows from the element that no longer fits: the 17th gives 25 + 15 = 40, the
    // 41st gives 61 + 15 = 76, and the 1202nd gives 1442.
    std::vector<uint64_t> expected = {16, 40, 76, 130, 211, 333, 516, 790, 1201, 1442, 1731, 2078};
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(a.getCount(), 2000u);

    a.reserve(0);
    a.reserve(10);
    EXPECT_EQ(a.getAllocated(), 2078u);
}

TEST_F(PointerArrayTest, FailedReserveLeavesEmptyArrayAndWrapsCode)
{
    PointerArrayManagerT<Item> a;
    a.push(new Item(1));
    try {
        // 2^62 pointers of eight bytes come to 2^65 bytes, more than a 64-bit size can express.
        a.reserve(uint64_t(1) << 62);
        FAIL();
    } catch (const EOutOfMemoryError &) {
        FAIL() << "reserve must rethrow a plain Exception";
    } catch (const Exception &e) {
        std::wstring text = e.getText();
        // rfind() with start 0 matches at the beginning only, which makes this a prefix check.
        EXPECT_EQ(text.rfind(L"20120817124: *** Exception ***: PointerArrayManagerT<T>::reserve(): "
                             L"failed to allocate memory, expandto: ",
                             0),
                  0u);
        EXPECT_TRUE(text.ends_with(std::to_wstring(uint64_t(1) << 62)));
    }
    // The failed reserve has also destroyed the element that was there; the caller cannot go on
    // with the old contents.
    EXPECT_EQ(a.getCount(), 0u);
    EXPECT_EQ(a.getAllocated(), 0u);
    a.push(new Item(2));  // usable again
    EXPECT_EQ(values(a), std::vector<int>{2});

    Item notTaken(3);
    try {
        // The failure happens before the element is taken over, so the caller keeps it. The code
        // of setAt() stands before the one of reserve().
        a.setAt(&notTaken, uint64_t(1) << 62, true, 0);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(std::wstring(e.getText()).rfind(L"20120817129: *** Exception ***: 20120817124: ", 0), 0u);
    }
}

TEST_F(PointerArrayTest, SparseUse)
{
    PointerArrayManagerT<Item> a;
    // With true as third argument the array grows to reach the slot: index 10 needs exactly 11
    // slots.
    EXPECT_TRUE(a.setAt(new Item(10), 10, true, 0));
    EXPECT_EQ(a.getAllocated(), 11u);
    EXPECT_EQ(a.getCount(), 11u);
    // Elements placed with setAt() are not counted by getUsed(), while getCount() covers the slots
    // up to the highest one.
    EXPECT_EQ(a.getUsed(), 0u);
    EXPECT_EQ(a.get(9), nullptr);
    EXPECT_EQ(a.get(11), nullptr);
    // Counts up to the last filled slot, empty ones before it included.
    EXPECT_EQ(a.usedPrefixLength(), 11u);

    // Replacing destroys the old element; storing null just deletes it; the same pointer twice
    // is kept alive.
    a.setAt(new Item(11), 10, false, 0);
    EXPECT_EQ(Item::live, 1);
    Item *same = a.get(10);
    a.setAt(same, 10, false, 0);
    EXPECT_EQ(a.get(10)->value, 11);
    a.setAt(nullptr, 10, false, 1);
    EXPECT_EQ(Item::live, 0);
    EXPECT_EQ(a.usedPrefixLength(), 0u);

    PointerArrayManagerT<Item> b;
    Item notTaken(1);
    // Without permission to grow, a slot outside the array is refused and the element stays with
    // the caller. The array still counts as sparse afterwards.
    EXPECT_FALSE(b.setAt(&notTaken, 3, false, 0));
    EXPECT_TRUE(b.isSparse());
    EXPECT_FALSE(b.shrinkArrayLength());

    a.setAt(new Item(5), 3, false, 0);
    a.clear();
    EXPECT_FALSE(a.isSparse());
    EXPECT_EQ(a.getCount(), 0u);
    // clear() ends the sparse state and destroys the elements but keeps the block for reuse.
    EXPECT_EQ(a.getAllocated(), 11u);
}

TEST_F(PointerArrayTest, BinarySearchAndSortedInsert)
{
    PointerArrayManagerT<Item> a;
    Item k(20);
    // An empty array answers position 0, where the key would be inserted; a null key answers -1.
    EXPECT_EQ(a.binarySearch(&k, compareItems), 0);
    EXPECT_EQ(a.binarySearch(static_cast<Item *>(nullptr), compareItems), -1);
    for (int v : {30, 10, 20})
        a.insertSorted(new Item(v), compareItems);
    EXPECT_EQ(values(a), (std::vector<int>{10, 20, 30}));
    for (auto [key, pos] : std::vector<std::pair<int, int64_t>>{{5, 0}, {15, 1}, {25, 2}, {35, 3}, {20, 1}}) {
        Item probe(key);
        EXPECT_EQ(a.binarySearch(&probe, compareItems), pos) << key;
    }
    Item absent(25);
    // binarySearch() gives an insertion position even for an absent key, so findSorted() is the
    // one to ask whether the key is there.
    EXPECT_EQ(a.findSorted(&absent, compareItems), kSortedNotFound);
    EXPECT_EQ(a.findSorted(&k, compareItems), 1);

    Item *twin = new Item(20);
    EXPECT_EQ(a.insertSorted(twin, compareItems), 1);
    EXPECT_EQ(a.get(1), twin);  // before the equal one found

    uint32_t found = 7;
    Item *dup = new Item(30);
    // An equal element exists, so dup is not taken in either call. With flags 1 | 2 the position
    // of the existing one comes back, with 1 alone the answer is 0, and dup has to be deleted
    // here.
    EXPECT_EQ(a.addEx(dup, compareItems, 1 | 2, &found), 3);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(a.addEx(dup, compareItems, 1, &found), 0);
    delete dup;
    EXPECT_EQ(a.addEx(nullptr, compareItems, 4, &found), -1);
    EXPECT_EQ(a.addEx(new Item(40), compareItems, 1, &found), 4);
    EXPECT_EQ(found, 0u);

    // Answers true although nothing matched; the unchanged count shows that no element was
    // removed.
    EXPECT_TRUE(a.removeElement(&absent, compareItems));
    EXPECT_EQ(a.getCount(), 5u);
    EXPECT_TRUE(a.removeElement(&k, compareItems));
    EXPECT_EQ(values(a), (std::vector<int>{10, 20, 30, 40}));
}

// Every sorted array of up to 12 elements with repeats: the search ends and answers a valid
// insertion position, and findSorted agrees with a linear scan.
TEST_F(PointerArrayTest, BinarySearchIsAlwaysAValidPosition)
{
    for (int n = 0; n <= 12; n++) {
        PointerArrayManagerT<Item> a;
        for (int i = 0; i < n; i++)
            a.push(new Item((i * 7 / 3) * 2));
        // Keys run from below the smallest element to above the largest. The odd ones are always
        // absent, because the elements are even.
        for (int key = -1; key <= n * 5 + 1; key++) {
            Item probe(key);
            int64_t p = a.binarySearch(&probe, compareItems);
            // Asserted before the neighbours are read, since get() could answer null for a bad
            // position and the test would then dereference it.
            ASSERT_GE(p, 0);
            ASSERT_LE(p, n);
            if (p > 0) {
                EXPECT_LE(a.get(p - 1)->value, key);
            }
            if (p < n) {
                EXPECT_GE(a.get(p)->value, key);
            }
            bool present = false;
            for (int i = 0; i < n; i++)
                present |= a.get(i)->value == key;
            EXPECT_EQ(a.findSorted(&probe, compareItems) != kSortedNotFound, present);
        }
    }
}

TEST_F(PointerArrayTest, ComparatorExceptionsAreWrapped)
{
    PointerArrayManagerT<Item> a;
    a.push(new Item(1));
    Item probe(1);
    auto throwing = [](const Item *, const Item *) -> int32_t { throw Exception(L"cmp"); };
    try {
        a.findSorted(&probe, throwing);
        FAIL();
    } catch (const Exception &e) {
        // Two levels wrap the exception: the search inside adds its code first, then findSorted()
        // puts its own in front.
        EXPECT_STREQ(e.getText(), L"20120817128: *** Exception ***: 20120817123: *** Exception ***: cmp");
    }
}

TEST_F(PointerArrayTest, DenseEditing)
{
    PointerArrayManagerT<Item> a;
    EXPECT_EQ(a.pop(), nullptr);
    EXPECT_EQ(a.last(), nullptr);
    for (int i = 0; i < 5; i++)
        a.push(new Item(i));
    // Inserting at the count appends, while a position beyond it is refused with -1 and the
    // element is not taken.
    EXPECT_EQ(a.insertAt(new Item(9), 5), 5);
    EXPECT_EQ(a.insertAt(new Item(8), 0), 0);
    Item notTaken(7);
    EXPECT_EQ(a.insertAt(&notTaken, 99), -1);
    EXPECT_EQ(values(a), (std::vector<int>{8, 0, 1, 2, 3, 4, 9}));
    EXPECT_TRUE(a.removeAt(1));
    // Six elements are left after the removal, so 5 is the last valid index.
    EXPECT_FALSE(a.removeAt(6));
    EXPECT_TRUE(a.removeLast());
    EXPECT_EQ(values(a), (std::vector<int>{8, 1, 2, 3, 4}));
    EXPECT_EQ(a.indexOf(a.get(3)), 3);
    EXPECT_EQ(a.indexOf(nullptr), -1);

    Item *popped = a.pop();
    EXPECT_EQ(popped->value, 4);
    // pop() hands the element to the caller, who must delete it.
    delete popped;
    Item absent(0);
    EXPECT_TRUE(a.removeElement(&absent));
    // Slots from 2 on are emptied but still counted, so the count stays 4 while the used prefix is
    // 2.
    a.truncateFrom(2);
    EXPECT_EQ(values(a), (std::vector<int>{8, 1, -1, -1}));
    EXPECT_EQ(a.usedPrefixLength(), 2u);

    // Inserting one at a time does not reallocate on every insert.
    PointerArrayManagerT<Item> b;
    int reallocations = 0;
    for (int i = 0; i < 1000; i++) {
        uint64_t before = b.getAllocated();
        b.insertAt(new Item(i), 0);
        reallocations += b.getAllocated() != before;
    }
    // Growing by one slot per insert would come close to 1000 reallocations.
    EXPECT_LT(reallocations, 20);
    EXPECT_EQ(b.get(0)->value, 999);
}

TEST_F(PointerArrayTest, ShrinkAndFree)
{
    PointerArrayManagerT<Item> a;
    a.push(new Item(1));
    EXPECT_TRUE(a.shrinkToFit());
    EXPECT_TRUE(a.get(0)->shrunk);
    EXPECT_EQ(a.getAllocated(), 1u);
    // The result tells whether room was given back: nothing for a full block, something for an
    // empty array that still has one.
    EXPECT_FALSE(a.shrinkArrayLength());  // exactly full
    a.clear();
    EXPECT_TRUE(a.shrinkArrayLength());  // empty with a block
    EXPECT_EQ(a.getAllocated(), 0u);
    a.push(new Item(2));
    a.clearAndFree();
    EXPECT_EQ(a.getAllocated(), 0u);
}

TEST_F(PointerArrayTest, OwningAndSharingCopies)
{
    PointerArrayManagerT<Item> a;
    a.push(new Item(1));
    a.push(new Item(2));
    PointerArrayManagerT<Item> deep(a);
    // Copying an owning array clones the elements, so two items become four.
    EXPECT_NE(deep.get(0), a.get(0));
    EXPECT_EQ(values(deep), values(a));
    EXPECT_EQ(Item::live, 4);

    // An array made with false does not own its elements. Its copy shares the same pointers, and
    // destroying either leaves the items to a.
    PointerArrayManagerT<Item> view(false);
    view.push(a.get(0));
    view.push(a.get(1));
    PointerArrayManagerT<Item> viewCopy(view);
    EXPECT_EQ(viewCopy.get(1), a.get(1));
    EXPECT_EQ(Item::live, 4);

    // copyFrom with a limit copies a sparse table's first slots only.
    PointerArrayManagerT<Item> sparse;
    sparse.setAt(new Item(5), 0, true, 0);
    sparse.setAt(new Item(6), 4, true, 0);
    PointerArrayManagerT<Item> target;
    target.push(new Item(9));
    auto clone = [](const Item *e) { return new Item(*e); };
    // The limit of 2 leaves out the element in slot 4, and the old 9 is destroyed. The 16 returned
    // is the room target has had since its push.
    EXPECT_EQ(target.copyFrom(sparse, clone, 2), 16u);
    EXPECT_TRUE(target.isSparse());
    EXPECT_EQ(target.get(0)->value, 5);
    EXPECT_EQ(target.get(4), nullptr);
    EXPECT_EQ(target.copyFrom(target, clone, 0), 16u);  // onto itself: unchanged
    EXPECT_EQ(target.get(0)->value, 5);
}

TEST(StrStorePoolTest, LastInFirstOutReuse)
{
    StrStorePool pool;
    StrStore *first = pool.borrow();
    first->setString(L"left over");
    StrStore *second = pool.borrow();
    EXPECT_NE(first, second);
    // Stores go back in reverse order of borrowing, so the next borrow() gets first again.
    pool.giveBack();
    pool.giveBack();
    pool.giveBack();  // unmatched: ignored
    {
        StrStorePoolScope scope(pool);
        EXPECT_EQ(&scope.get(), first);
        // The pool does not clear a returned store, so a borrower must expect old text in it.
        EXPECT_STREQ(scope->getString(), L"left over");
        StrStorePoolScope inner(pool);
        EXPECT_EQ(&inner.get(), second);
    }
    // The scopes have given both stores back, inner before scope, and the pool has made no third
    // one.
    EXPECT_EQ(pool.getInUse(), 0u);
    EXPECT_EQ(pool.getCreated(), 2u);
}

// A list in borrowed storage keeps its entries when moved into bigger storage or onto the
// heap, and never frees the storage (the sanitizer build would report it).
TEST(PointerArrayManagerT, BorrowedStorageIsKeptAndLeftWhenGrowing)
{
    int values[5] = {0, 1, 2, 3, 4};
    int *first[2];
    int *second[3];
    // The entries point into a local array, so the list must not own them.
    PointerArrayManagerT<int> list(false);
    list.useStorage(first, 2);
    list.push(&values[0]);
    list.push(&values[1]);
    EXPECT_TRUE(list.usesBorrowedStorage());
    // The two entries are carried over from first, and the third slot takes the next push.
    list.useStorage(second, 3);
    list.push(&values[2]);
    // Borrowed storage cannot be trimmed, so the answer is false.
    EXPECT_FALSE(list.shrinkToFit());
    list.push(&values[3]);  // past the storage: the list moves to the heap
    list.push(&values[4]);
    EXPECT_FALSE(list.usesBorrowedStorage());
    ASSERT_EQ(list.getCount(), 5u);
    for (uint64_t i = 0; i < 5; ++i)
        EXPECT_EQ(list.get(i), &values[i]);
    int *small[1];
    // One slot cannot hold the five entries, so the call throws instead of dropping some.
    EXPECT_THROW(list.useStorage(small, 1), Exception);
}
