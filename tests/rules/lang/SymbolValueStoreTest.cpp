/*
 * Tests a table of named values, kept sorted in 26 buckets with a cache of slots in front. A
 * missing name is left missing by find() and created without a value by findOrAdd(), and the typed
 * setters and getters work on the entry's value. Many tests look up one name in several ways, by
 * plain text, with a kept slot or as a SymbolName, and expect the same entry. They repeat this
 * after remove() and clear(), since no cached entry may survive either. An entry keeps its address
 * while its bucket grows, but its position, and with it its handle, can change.
 */
#include "rules/lang/SymbolValueStore.h"

#include "core/StrStore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Reads the bucket in stored order, so comparing the list checks the sorting as well as the choice
// of bucket.
std::vector<std::wstring> bucketNames(const SymbolValueStore &table, uint32_t bucket)
{
    std::vector<std::wstring> out;
    for (uint64_t i = 0; i < table.bucketSize(bucket); i++)
        out.push_back(table.bucketEntry(bucket, i)->name.getString());
    return out;
}

using Names = std::vector<std::wstring>;

// Two different names that share a cache slot.
std::pair<std::wstring, std::wstring> collidingNames()
{
    std::wstring first = L"v0";
    uint32_t slot = SymbolValueStore::cacheSlotOf(first.c_str(), first.size());
    // The loop has no upper bound: it ends when some v number falls into the slot of v0, which
    // relies on the cache having few slots.
    for (int i = 1;; i++) {
        std::wstring other = L"v" + std::to_wstring(i);
        if (SymbolValueStore::cacheSlotOf(other.c_str(), other.size()) == slot)
            return {first, other};
    }
}

}  // namespace

TEST(SymbolValueStoreTest, BucketsAndOrder)
{
    SymbolValueStore table;
    for (auto name : {L"azure", L"alpha", L"Alpha", L"zeta", L"_x", L"9lives", L""})
        table.findOrAdd(name);
    // The first letter chooses buckets 0 to 25 without regard to case, so alpha and Alpha share
    // bucket 0. The empty name and names that begin with no letter join z in 25. Inside a bucket
    // the order agrees with the character codes: A before a, and 9 before _ before z.
    EXPECT_EQ(bucketNames(table, 0), (Names{L"Alpha", L"alpha", L"azure"}));
    EXPECT_EQ(bucketNames(table, 25), (Names{L"", L"9lives", L"_x", L"zeta"}));
    EXPECT_EQ(SymbolValueStore::bucketOf(nullptr), 25u);
    EXPECT_EQ(SymbolValueStore::bucketOf(L"Q"), 16u);
}

TEST(SymbolValueStoreTest, FindAndFindOrAdd)
{
    SymbolValueStore table;
    EXPECT_EQ(table.find(L"missing"), nullptr);
    // The failed find() must not have created anything: bucket 12, the one for m, is still empty.
    EXPECT_EQ(table.bucketSize(12), 0u);
    SymbolValueEntry *entry = table.findOrAdd(L"missing");
    EXPECT_TRUE(entry->value.isUndefined());
    EXPECT_EQ(table.findOrAdd(L"missing"), entry);
    EXPECT_EQ(table.bucketSize(12), 1u);
    // A length of 0 stands for the whole name, so both calls look for the same 7 characters.
    EXPECT_EQ(table.find(L"missing", 0), table.find(L"missing", 7));
    EXPECT_EQ(table.find(L"missingX", 7), entry);  // the length limits the name
    EXPECT_EQ(table.find(StrStore(L"missing")), entry);
    EXPECT_EQ(table.find(static_cast<const wchar_t *>(nullptr)), nullptr);

    // Entries never move when their bucket grows.
    for (int i = 0; i < 500; i++)
        table.findOrAdd((L"m" + std::to_wstring(i)).c_str());
    // The 500 names begin with m as well, so they went into this entry's own bucket. Callers may
    // keep an entry pointer while names are added.
    EXPECT_EQ(table.find(L"missing"), entry);

    // A null name makes find() answer null, but findOrAdd() throws. The rfind() from position 0
    // checks that the text begins with the first number; the second may stand anywhere in it.
    try {
        table.findOrAdd(static_cast<const wchar_t *>(nullptr));
        FAIL();
    } catch (const Exception &e) {
        EXPECT_EQ(std::wstring(e.getText()).rfind(L"2011041209: ", 0), 0u);
        EXPECT_NE(std::wstring(e.getText()).find(L"2012051808"), std::wstring::npos);
    }
}

TEST(SymbolValueStoreTest, CacheSlotsAreOnlyHints)
{
    auto [a, b] = collidingNames();
    SymbolValueStore table;
    SymbolValueEntry *ea = table.findOrAdd(a.c_str());
    SymbolValueEntry *eb = table.findOrAdd(b.c_str());
    // The two names compete for one slot, so alternating look-ups keep meeting the other name's
    // entry there. A slot may be used only after its name has been compared.
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(table.find(a.c_str()), ea);
        EXPECT_EQ(table.find(b.c_str()), eb);
    }

    // Removing the cached entry leaves no dangling slot; so does clear.
    EXPECT_EQ(table.remove(b.c_str()), 1);
    EXPECT_EQ(table.find(b.c_str()), nullptr);
    EXPECT_EQ(table.remove(b.c_str()), kSortedNotFound);
    EXPECT_EQ(table.remove(nullptr), kSortedNotFound);
    EXPECT_EQ(table.find(a.c_str()), ea);
    table.findOrAdd(L"kept");
    table.clear();
    EXPECT_EQ(table.find(a.c_str()), nullptr);
    EXPECT_EQ(table.find(L"kept"), nullptr);
}

// A clear forgets every cached entry, for few names and for more than the cache holds, and
// also when entries were removed and added again in between.
TEST(SymbolValueStoreTest, ClearForgetsEveryCachedEntry)
{
    struct Case {
        int names;
        int removedAndAdded;  // rounds of removing and adding the first name again
    };
    const Case cases[] = {{1, 0}, {3, 0}, {255, 0}, {256, 0}, {300, 0}, {5000, 0}, {2, 3000}, {400, 3000}};
    // One table serves all cases in both rounds. The cases reuse the names n0, n1 and so on, so a
    // cached entry that outlived a clear could turn up in a later case.
    SymbolValueStore table;
    for (int round = 0; round < 2; round++) {
        for (const Case &c : cases) {
            std::vector<std::wstring> names;
            for (int i = 0; i < c.names; i++) {
                names.push_back(L"n" + std::to_wstring(i));
                // The values start at 1, so none can be mistaken for -1, the answer for a missing
                // name.
                table.setVariableInt(names.back().c_str(), i + 1);
            }
            for (int i = 0; i < c.removedAndAdded; i++) {
                table.remove(names[0].c_str());
                // Puts back 1, the i + 1 of the first name, so the check below holds for that name
                // too.
                table.setVariableInt(names[0].c_str(), 1);
            }
            for (int i = 0; i < c.names; i++)
                ASSERT_EQ(table.getVariableInt(names[i].c_str()), i + 1) << c.names;
            table.clear();
            for (const std::wstring &name : names)
                ASSERT_EQ(table.find(name.c_str()), nullptr) << c.names;
            // Added again, a name is a new, undefined entry.
            SymbolValueEntry *entry = table.findOrAdd(names.back().c_str());
            EXPECT_TRUE(entry->value.isUndefined()) << c.names;
            EXPECT_EQ(table.find(names.back().c_str()), entry);
            table.clear();
        }
    }
}

// A program's name tokens keep their slot; looking up with it finds what the plain look-up
// finds, colliding names and removed entries included.
TEST(SymbolValueStoreTest, KeptSlotsAgreeWithHashing)
{
    auto [a, b] = collidingNames();
    SymbolValueStore table;
    auto slotOf = [](const std::wstring &name) { return SymbolValueStore::cacheSlotOf(name.c_str(), name.size()); };
    const StrStore nameA(a.c_str()), nameB(b.c_str());
    SymbolValueEntry *ea = table.findOrAdd(nameA, slotOf(a));
    // Only a has been added, and its slot is also the slot of b. The right slot alone is no match,
    // so b must be reported missing.
    EXPECT_EQ(table.find(nameB, slotOf(b)), nullptr);
    SymbolValueEntry *eb = table.findOrAdd(b.c_str());
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(table.find(nameA, slotOf(a)), ea);
        EXPECT_EQ(table.find(a.c_str()), ea);
        EXPECT_EQ(table.find(nameB, slotOf(b)), eb);
        EXPECT_EQ(table.findOrAdd(nameB, slotOf(b)), eb);
    }
    // Removed by its plain name, a must also be gone for a look-up that brings its slot along.
    EXPECT_EQ(table.remove(a.c_str()), 1);
    EXPECT_EQ(table.find(nameA, slotOf(a)), nullptr);
    EXPECT_EQ(table.find(nameB, slotOf(b)), eb);
}

// A name written in the code carries the slot and length the plain look-up works out; it finds
// and counts the same entry, and after a removal or a clear it makes a new one.
TEST(SymbolValueStoreTest, NamesWrittenInCodeAgreeWithPlainNames)
{
    // As a constexpr object it has its slot and length worked out while compiling. The checks
    // below compare them with what the table works out at run time.
    constexpr SymbolName counter(L"atagused");
    static_assert(counter.length == 8);
    EXPECT_EQ(counter.slot, SymbolValueStore::cacheSlotOf(L"atagused", 8));
    EXPECT_EQ(SymbolName(L"").length, 0u);

    SymbolValueStore table;
    for (int round = 0; round < 2; round++) {
        // A missing name counts from 0, and both forms of the name reach one entry: 1, then 1 + 2
        // = 3, then 4. In the second round, after clear(), the count has to begin at 1 again.
        EXPECT_EQ(table.addToInt(counter, 1), 1);
        EXPECT_EQ(table.addToInt(L"atagused", 2), 3);
        EXPECT_EQ(table.addToInt(counter, 1), 4);
        SymbolValueEntry *entry = table.findOrAdd(counter);
        EXPECT_EQ(table.find(L"atagused"), entry);
        EXPECT_EQ(table.remove(L"atagused"), 1);
        EXPECT_EQ(table.find(L"atagused"), nullptr);
        // The removed entry held 4. The new one must be undefined and not show the old number.
        EXPECT_TRUE(table.findOrAdd(counter)->value.isUndefined());
        EXPECT_EQ(table.find(L"atagused"), table.findOrAdd(counter));
        table.clear();
        EXPECT_EQ(table.find(L"atagused"), nullptr);
    }
}

// Found by a name written in the code, an entry is the plain look-up's; a missing one is not
// made, and one removed or cleared after it was found is not found again.
TEST(SymbolValueStoreTest, NamesWrittenInCodeFindWithoutAdding)
{
    constexpr SymbolName type(L"documenttype");
    SymbolValueStore table;
    EXPECT_EQ(table.find(type), nullptr);
    // The look-up by plain text confirms that the one before it did not add the name.
    EXPECT_EQ(table.find(L"documenttype"), nullptr);
    table.setVariableInt(L"documenttype", 4);
    for (int round = 0; round < 2; round++) {
        ASSERT_NE(table.find(type), nullptr);
        EXPECT_EQ(table.find(type), table.find(L"documenttype"));
        EXPECT_EQ(table.find(type)->value.getInt(), 4);
    }
    EXPECT_EQ(table.remove(L"documenttype"), 1);
    EXPECT_EQ(table.find(type), nullptr);
    // A stored 0 still has an entry: a null pointer means that the name is missing, the value 0
    // does not.
    table.setVariableInt(L"documenttype", 0);
    EXPECT_EQ(table.find(type)->value.getInt(), 0);
    table.clear();
    EXPECT_EQ(table.find(type), nullptr);
    EXPECT_EQ(table.find(L"documenttype"), nullptr);
}

TEST(SymbolValueStoreTest, HandlesAndLocate)
{
    SymbolValueStore table;
    table.findOrAdd(L"bb");
    table.findOrAdd(L"list")->value.addArrayText(L"x");
    int32_t handle = table.getHandle(L"bb");
    // A handle holds the bucket in the bits from 24 up and the position below them. Here b is
    // bucket 1 and bb its first entry, which gives 16777216 + 0.
    EXPECT_EQ(handle, (1 << 24) + 0);
    uint32_t bucket = 0;
    uint64_t position = 0;
    EXPECT_TRUE(SymbolValueStore::decodeHandle(handle, bucket, position));
    EXPECT_EQ(bucket, 1u);
    EXPECT_EQ(position, 0u);
    // An entry that is no array has size 0, whereas a handle that leads to no entry gives -1.
    EXPECT_EQ(table.getArraySizeByHandle(handle), 0);
    EXPECT_EQ(table.getArraySizeByHandle(table.getHandle(L"list")), 1);

    table.findOrAdd(L"ba");  // sorts before "bb": the old handle now names "ba"
    // locate() searches by name and so finds the current position, 1. A handle is good only until
    // a name that sorts earlier is added to its bucket.
    EXPECT_TRUE(table.locate(L"bb", bucket, position));
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(table.bucketEntry(1, 0)->name.getString(), std::wstring(L"ba"));
    EXPECT_EQ(table.getHandle(L"nope"), -1);
    EXPECT_EQ(table.getHandle(nullptr), -1);
    // Buckets end at 25, so 26 is refused. A position past the end of a real bucket, such as 9 in
    // bucket 1, also gives the size -1 below.
    EXPECT_FALSE(SymbolValueStore::decodeHandle(26 << 24, bucket, position));
    EXPECT_FALSE(SymbolValueStore::decodeHandle(-1, bucket, position));
    EXPECT_EQ(table.getArraySizeByHandle(26 << 24), -1);
    EXPECT_EQ(table.getArraySizeByHandle((1 << 24) + 9), -1);
}

TEST(SymbolValueStoreTest, MergeOverwritesAndAdds)
{
    SymbolValueStore source;
    source.setVariableInt(L"shared", 2);
    source.setText(L"onlySource", L"s");
    SymbolValueStore target;
    target.setVariableInt(L"shared", 1);
    target.setText(L"onlyTarget", L"t");
    // Kept to show that the merge writes the new value into the existing entry, so pointers held
    // from before stay good.
    SymbolValueEntry *kept = target.find(L"shared");
    target.mergeFrom(source);
    EXPECT_EQ(target.find(L"shared"), kept);
    EXPECT_EQ(target.getVariableInt(L"shared"), 2);
    EXPECT_STREQ(target.getVariableWcs(L"onlySource"), L"s");
    EXPECT_STREQ(target.getVariableWcs(L"onlyTarget"), L"t");
    source.setVariableInt(L"shared", 3);
    EXPECT_EQ(target.getVariableInt(L"shared"), 2);  // a copy, not a share
}

TEST(SymbolValueStoreTest, VariableOperations)
{
    SymbolValueStore table;
    // A missing name reads as -1, which is also an ordinary number (see -5 below). Code that must
    // tell them apart needs find().
    EXPECT_EQ(table.getVariableInt(L"n"), -1);
    EXPECT_EQ(table.getArraySize(L"n"), 0u);
    EXPECT_EQ(table.getVariableWcs(L"n"), nullptr);
    EXPECT_EQ(table.findInArrayVariable(L"n", L"x", false), -1);
    EXPECT_TRUE(table.isEmptyOrMissing(L"n"));
    EXPECT_TRUE(table.isVariableUndefined(L"n"));

    EXPECT_EQ(table.addToInt(L"img_msgcount", 1), 1);
    EXPECT_EQ(table.addToIntByStr(StrStore(L"img_msgcount"), 2), 3);
    // The number is read as text without being converted by the caller.
    EXPECT_STREQ(table.getVariableWcs(L"img_msgcount"), L"3");

    // A null text does not define the name, but findOrAdd() does, even without a value. Defined
    // means that an entry exists, while isEmptyOrMissing() also looks at its content.
    table.setText(L"t", nullptr);
    EXPECT_FALSE(table.isVariableDefined(L"t"));
    table.findOrAdd(L"t");
    EXPECT_TRUE(table.isVariableDefined(StrStore(L"t")));
    EXPECT_TRUE(table.isEmptyOrMissing(StrStore(L"t")));
    EXPECT_FALSE(table.isVariableNotEmpty(L"t"));

    StrStore moved(L"taken");
    // The text is taken out of the argument, which is empty afterwards. A caller that still needs
    // it must keep a copy.
    table.setVariableString(L"s", moved);
    EXPECT_TRUE(moved.isEmpty());
    table.setStringValue(L"copy", StrStore(L"c"));
    EXPECT_STREQ(table.getVariableString(L"copy")->getString(), L"c");
    int32_t negative = -5;
    // 4000000000 is above the int32_t limit of 2147483647, so it comes back right only if it is
    // widened as unsigned, while -5 has to keep its sign.
    uint32_t large = 4000000000u;
    table.setIntValue(L"i", &negative);
    table.setInt(L"u", &large);
    EXPECT_EQ(table.getVariableInt(L"i"), -5);
    EXPECT_EQ(table.getVariableInt(L"u"), 4000000000);

    // The return value is the position of the new element, counted from 0.
    EXPECT_EQ(table.addArrayValue(L"list", L"Apple"), 0);
    EXPECT_EQ(table.addArrayValue(L"list", StrStore(L"pear")), 1);
    VarStore three;
    three.setInt(int64_t(3));
    EXPECT_EQ(table.addArrayValue(L"list", three), 2);
    EXPECT_EQ(table.getArraySize(L"list"), 3u);
    EXPECT_STREQ(table.getArrayElementString(L"list", 2), L"3");
    // The last argument asks for matching case: with false apple finds Apple at 0, with true it
    // finds nothing.
    EXPECT_EQ(table.findInArrayVariable(L"list", L"apple", false), 0);
    EXPECT_EQ(table.findInArrayVariable(L"list", L"apple", true), -1);
    EXPECT_EQ(table.findValueInVariable(L"list", StrStore(L"3"), true), 2);

    table.findOrAdd(L"big")->value.setWcs(L"a longer text than it needs to hold");
    table.shrinkToFit();
    EXPECT_STREQ(table.getVariableWcs(L"big"), L"a longer text than it needs to hold");
}

TEST(SymbolValueStoreTest, ValueHelpersSeeScalarsAsOneElementLists)
{
    VarStore scalar;
    scalar.setWcs(L"12");
    int64_t out = 0;
    // A single value acts as a list of one: position 0 gives its number, read from the text 12,
    // and position 1 fails.
    EXPECT_TRUE(getIntAt(scalar, 0, out));
    EXPECT_EQ(out, 12);
    EXPECT_FALSE(getIntAt(scalar, 1, out));
    EXPECT_TRUE(getIntInto(scalar, out));
    EXPECT_STREQ(getTextAt(scalar, 0), L"12");
    EXPECT_EQ(getTextAt(scalar, 1), nullptr);

    VarStore list;
    appendArrayText(list, StrStore(L"a"));
    // Position 3 lies past the end of a list of one, so the list grows to 4. The gap holds no
    // number, and getIntAt() refuses position 2 even though it is inside the list.
    setElementInt(list, 3, 7);
    EXPECT_EQ(list.arraySize(), 4u);
    EXPECT_FALSE(getIntAt(list, 2, out));
    EXPECT_TRUE(getIntAt(list, 3, out));
    EXPECT_EQ(out, 7);
    setElementText(list, 2, StrStore(L"b"));
    EXPECT_STREQ(getTextAt(list, 2), L"b");

    VarStore self;
    self.setWcs(L"me");
    // Source and target are the same store. Turning it into a list must not lose the text that is
    // being appended, so me is still expected at position 0.
    appendArrayValue(self, self);
    EXPECT_TRUE(self.isArray());
    EXPECT_STREQ(getTextAt(self, 0), L"me");
}
