/*
 * Exercises VarStore as an array, a set, a text list, a location and a function value, together
 * with the VarArray behind its array form. The tests change a value through VarStore's own calls,
 * then read it back by position, key or text and compare the answer with a literal or with a
 * slower reference such as a linear scan or a std::map. Calls that need the array itself go
 * through getArray(), which requires the value to be an array already. An element that
 * popArrayElement returns belongs to the caller, which is why the tests delete it. Several tests
 * read in a deliberate order, because reading a packed element through getArrayElement turns it
 * into a stored value.
 */
#include "rules/lang/VarArray.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "config/ZrNodeClass.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/VarFunction.h"
#include "rules/lang/VarSet.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Wraps a text as a value, for calls that decide from the type of their argument whether it is a
// key or a position.
VarStore key(const wchar_t *text)
{
    VarStore v;
    v.setWcs(text);
    return v;
}

// The counterpart of key(): a number given as a value is taken as a position.
VarStore index(int64_t n)
{
    VarStore v;
    v.setInt(n);
    return v;
}

// Reads the elements as text, holes included. The array is not const because getElementText is
// called on it as a changeable value.
std::vector<std::wstring> elementTexts(VarStore &v)
{
    std::vector<std::wstring> out;
    for (uint64_t i = 0; i < v.arraySize(); i++) {
        const wchar_t *text = v.getElementText(i);
        // A hole answers null, and a std::wstring must not be built from null, so a hole gets a
        // visible mark instead.
        out.push_back(text ? text : L"(null)");
    }
    return out;
}

using Texts = std::vector<std::wstring>;

}  // namespace

TEST(VarArrayTest, PositionsAndEmptySlots)
{
    VarStore a;
    EXPECT_EQ(a.lastIndex(), -1);
    // Storing past the end fills the gap with empty slots: index 5 in an empty value gives a size
    // of 6, with slots 0 to 4 holding nothing.
    a.getOrCreateElement(5)->setWcs(L"five");
    EXPECT_EQ(a.arraySize(), 6u);
    EXPECT_EQ(a.getArrayElement(2), nullptr);
    EXPECT_EQ(a.getElementText(2), nullptr);
    EXPECT_EQ(a.getArrayElement(99), nullptr);
    // A negative position creates nothing and finds nothing; it does not count from the end.
    EXPECT_EQ(a.getOrCreateElementAt(-1), nullptr);
    EXPECT_EQ(a.findElement(index(-1)), nullptr);
    EXPECT_STREQ(a.findElement(index(5))->getText(), L"five");

    int64_t at = 0;
    // Resolving turns a value into a position without asking whether the position exists: 1000 is
    // accepted although the array has 6 slots. A text that is no key of the array fails.
    EXPECT_TRUE(a.resolveElementIndex(index(1000), at));
    EXPECT_EQ(at, 1000);
    EXPECT_FALSE(a.resolveElementIndex(key(L"nope"), at));

    // Non-arrays answer for position 0 with their own text.
    VarStore scalar;
    scalar.setInt(int64_t(12));
    EXPECT_STREQ(scalar.getElementText(0), L"12");
    EXPECT_EQ(scalar.getElementText(1), nullptr);
    EXPECT_EQ(scalar.arraySize(), 0u);

    // Appends do not reallocate the slots one by one, and keep every element.
    VarStore big;
    // The value starts undefined, and the first append makes it an array.
    for (int i = 0; i < 5000; i++)
        big.addArrayText(std::to_wstring(i).c_str());
    EXPECT_STREQ(big.getElementText(4999), L"4999");
}

TEST(VarArrayTest, PopLeavesNoStaleKey)
{
    VarStore b;
    b.makeArray();
    // An array with no slots answers null, so there is nothing to delete.
    EXPECT_EQ(b.popArrayElement(), nullptr);

    VarStore c;
    c.getOrCreateElement(0);
    // Slots 0 and 2 are made and slot 1 stays a hole. The first pop takes slot 2, which leaves the
    // hole at the end.
    c.getOrCreateElement(2);
    delete c.popArrayElement();
    EXPECT_EQ(c.arraySize(), 2u);
    // A null result does not mean that the array is empty: at a hole the size stays 2, so a loop
    // that pops until the size is 0 would not end here.
    EXPECT_EQ(c.popArrayElement(), nullptr);  // the last slot is empty
    EXPECT_EQ(c.arraySize(), 2u);

    VarStore m;
    // A length of 0 has the call measure the text itself: the element made with it is found below
    // under the same text with its length given.
    m.getArrayElementByName(L"x", 0)->setInt(int64_t(1));
    VarStore *popped = m.popArrayElement();
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->getInt(), 1);
    delete popped;
    // y takes slot 0, where x was. If the key x had outlived its element, looking it up would now
    // give the value of y.
    m.getArrayElementByName(L"y", 0)->setInt(int64_t(2));
    EXPECT_EQ(m.findElementByKeyText(L"x", 1), nullptr);
    EXPECT_EQ(m.findElementByKeyText(L"y", 1)->getInt(), 2);
}

// What is known of an array that only grows (an index of its elements) holds while its
// identity stays: appends and reads keep it; taking out, filling a hole, a copy give another.
TEST(VarArrayTest, IdentityStaysOnlyWhileTheArrayGrows)
{
    struct Case {
        const char *what;
        void (*change)(VarStore &array);
        // Whether the identity must be the same after the change. Both directions matter: a
        // changed identity after an append costs a full rebuild of the index, while a kept one
        // after a removal would let the index give old answers.
        bool same;
    };
    // Two elements are present when a change runs, so index 2 is the slot after the end and counts
    // as growth. Index 5 leaves slots 2 to 4 empty, and writing slot 4 afterwards changes a
    // position that was already counted.
    const std::vector<Case> cases = {
        {"an append", [](VarStore &a) { a.addArrayText(L"c"); }, true},
        {"a keyed append", [](VarStore &a) { a.setArrayElementInt(1, L"k", 1); }, true},
        {"a store into the slot after the end", [](VarStore &a) { a.setElementWcs(2, L"c"); }, true},
        {"a read", [](VarStore &a) { (void)a.getElementText(0); }, true},
        {"an element read", [](VarStore &a) { (void)a.getOrCreateElement(0); }, true},
        {"a hole filled", [](VarStore &a) { a.setElementWcs(5, L"x"), a.setElementWcs(4, L"y"); }, false},
        {"an element stored over", [](VarStore &a) { a.getArray()->storeElement(new VarStore(), 0); }, false},
        {"the last taken out", [](VarStore &a) { delete a.popArrayElement(); }, false},
        {"assigned a copy", [](VarStore &a) { a = VarStore(a); }, false},
        {"emptied", [](VarStore &a) { a.setToEmptyArray(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VarStore array;
        array.addArrayText(L"a");
        array.addArrayText(L"b");
        const uint64_t before = array.getArray()->identity();
        c.change(array);
        // The next line reads through this pointer, so a change that left no array has to stop the
        // test here.
        ASSERT_NE(array.getArray(), nullptr);
        EXPECT_EQ(array.getArray()->identity() == before, c.same);
    }
}

// The element texts' index answers as reading the array through does, after whatever changed
// the array since the last question: it takes in appends and starts again when the identity
// changes. A number counts as it prints; a text counts up to its first NUL. (An element written
// in place, through a pointer the array handed out, keeps the identity and is not seen again.)
TEST(VarArrayTest, TextMembershipAnswersAsReadingTheArrayThrough)
{
    // The slow reference: it looks at the elements one by one and keeps nothing between calls, so
    // it cannot be out of date.
    auto readThrough = [](VarStore &array, const std::wstring &wanted, bool caseSensitive) {
        for (uint64_t i = 0; i < array.arraySize(); i++) {
            const wchar_t *text = array.getElementText(i);
            // Holes are skipped. Comparing with a plain wchar_t pointer stops at the first NUL,
            // which is the same rule the index follows.
            if (text != nullptr && (caseSensitive ? wanted == text : equalsNoCase(wanted.c_str(), text)))
                return true;
        }
        return false;
    };
    struct Case {
        const char *what;
        void (*change)(VarStore &array);
        // The texts to ask for after the change: some that must be found and some that must not,
        // such as one that was just taken out or overwritten.
        std::vector<const wchar_t *> asked;
    };
    const std::vector<Case> cases = {
        {"nothing", [](VarStore &) {}, {L"alpha", L"ALPHA", L"beta", L""}},
        {"an append", [](VarStore &a) { a.addArrayText(L"Gamma"); }, {L"gamma", L"Gamma", L"alpha"}},
        {"the last taken out", [](VarStore &a) { delete a.popArrayElement(); }, {L"beta", L"alpha"}},
        {"an element stored over",
         [](VarStore &a) {
             // The element is handed to the array and not deleted here. Once it replaces slot 0,
             // alpha must no longer be found and delta must be.
             auto *element = new VarStore();
             element->setWcs(L"delta");
             a.getArray()->storeElement(element, 0);
         },
         {L"alpha", L"delta", L"beta"}},
        {"a hole left and filled",
         [](VarStore &a) { a.setElementWcs(4, L"x"), a.setElementWcs(3, L"y"); },
         {L"x", L"y", L"alpha"}},
        {"a number", [](VarStore &a) { a.setElementInt64(2, 42); }, {L"42", L"4", L"alpha"}},
        {"a text with a NUL inside",
         [](VarStore &a) {
             // Five characters with a NUL in the middle: the element must be found as ab, but
             // neither as abcd nor as cd.
             StrStore text(L"ab");
             text.appendChar(0).append(L"cd");
             a.addArrayText(text);
         },
         {L"ab", L"abcd", L"cd"}},
        {"a duplicate", [](VarStore &a) { a.addArrayText(L"ALPHA"); }, {L"alpha", L"ALPHA", L"Alpha"}},
        {"an empty text", [](VarStore &a) { a.addArrayText(L""); }, {L"", L"alpha"}},
        {"a text past ASCII", [](VarStore &a) { a.addArrayText(L"CAF\u00E9"); }, {L"caf\u00E9", L"CAFE", L"cafe"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        VarStore array;
        array.addArrayText(L"alpha");
        array.addArrayText(L"beta");
        uint64_t taken = 0;
        // A first question with and without case, so that both indexes exist before the change.
        EXPECT_TRUE(array.getArray()->holdsText(L"alpha", true, taken));
        // The third argument reports how many elements the call had to read; the first question
        // reads both.
        EXPECT_EQ(taken, 2u);
        EXPECT_TRUE(array.getArray()->holdsText(L"ALPHA", false, taken));
        c.change(array);
        for (const wchar_t *asked : c.asked) {
            SCOPED_TRACE(testing::Message() << "asked for " << asked);
            // The answer with case and the one without are compared separately, because each has
            // an index of its own that has to notice the change.
            EXPECT_EQ(array.getArray()->holdsText(asked, true, taken), readThrough(array, asked, true));
            EXPECT_EQ(array.getArray()->holdsText(asked, false, taken), readThrough(array, asked, false));
        }
    }
}

// Asking again without a change looks at no element; an append is the only one looked at.
TEST(VarArrayTest, TextMembershipTakesInOnlyNewElements)
{
    VarStore array;
    uint64_t taken = 0;
    // The texts run from id0 to id999, so id1000 is absent until it is appended below.
    for (int i = 0; i < 1000; i++)
        array.addArrayText(StrStore(L"id").appendLongLong(i));
    EXPECT_TRUE(array.getArray()->holdsText(L"id999", true, taken));
    EXPECT_EQ(taken, 1000u);
    EXPECT_FALSE(array.getArray()->holdsText(L"id1000", true, taken));
    // A miss is answered from the index as well: the array is not read through again to confirm
    // it.
    EXPECT_EQ(taken, 0u);
    array.addArrayText(L"id1000");
    EXPECT_TRUE(array.getArray()->holdsText(L"id1000", true, taken));
    EXPECT_EQ(taken, 1u);
    EXPECT_TRUE(array.getArray()->holdsText(L"ID0", false, taken));
    EXPECT_EQ(taken, 1001u);  // the index without case is its own
}

TEST(VarArrayTest, Keys)
{
    VarStore a;
    // Asking for an unknown key creates its element, here in slot 0.
    VarStore *x = a.getArrayElementByKey(StrStore(L"x"));
    EXPECT_EQ(a.arraySize(), 1u);
    EXPECT_EQ(a.getArrayElement(0), x);
    VarStore *appended = a.appendNewElement();
    EXPECT_EQ(a.getArrayElement(1), appended);
    // An element appended without a name has no key, so its slot answers null and not an empty
    // key.
    EXPECT_EQ(a.getKeyOfIndex(1), nullptr);
    EXPECT_STREQ(a.getKeyOfIndex(0)->text.getString(), L"x");
    // Keys are told apart by case: X is a new key and takes a third slot, which the size below
    // confirms.
    EXPECT_NE(a.getArrayElementByName(L"X", 0), x);
    EXPECT_EQ(a.arraySize(), 3u);
    EXPECT_EQ(a.findOrAddKeyText(L"x", 0), 0);
    // A null key is refused with an exception, unlike the null results that other failed lookups
    // give.
    EXPECT_THROW(a.findOrAddKeyText(nullptr, 0), Exception);

    // The second argument decides about an empty key: with 0 it is refused, with 1 an element is
    // made for it. A number as the key is refused with 0 too.
    EXPECT_EQ(a.getOrCreateElementForKey(key(L""), 0), nullptr);
    EXPECT_NE(a.getOrCreateElementForKey(key(L""), 1), nullptr);
    EXPECT_EQ(a.getOrCreateElementForKey(index(1), 0), nullptr);
    // By value, the number 0 is a position and the text x is a key; both lead to the same element.
    EXPECT_EQ(a.getOrCreateElementByValue(index(0)), x);
    EXPECT_EQ(a.getOrCreateElementByValue(key(L"x")), x);

    // The value comes first and the key second. An empty key stores nothing and answers false.
    EXPECT_TRUE(a.setElementByKey(index(7), key(L"seven")));
    EXPECT_FALSE(a.setElementByKey(index(7), key(L"")));
    EXPECT_STREQ(a.getElementTextByKey(L"seven", 5), L"7");
    EXPECT_EQ(a.getElementTextByKey(L"eight", 5), nullptr);
    EXPECT_TRUE(a.hasElementKey(key(L"seven")));
    EXPECT_EQ(a.findElementByKey(StrStore(L"eight")), nullptr);
    a.setArrayElementInt(8, L"eight", 0);
    EXPECT_EQ(a.findElementByKey(StrStore(L"eight"))->getInt(), 8);

    // Many keys keep their answers and their first-use order.
    VarStore map;
    for (int i = 0; i < 200; i++)
        map.getArrayElementByName(std::to_wstring(i).c_str(), 0)->setInt(int64_t(i));
    // Steps of 37 sample the keys 0, 37, 74 and so on up to 185.
    for (int i = 0; i < 200; i += 37)
        EXPECT_EQ(map.findElementByKeyText(std::to_wstring(i).c_str(), std::to_wstring(i).size())->getInt(), i);
    EXPECT_STREQ(map.getArray()->getKeyAt(150)->text.getString(), L"150");
    // The copy is made before the pop, so that the last lines can show it keeps key 199 and its
    // value when the source loses both.
    VarStore copy(map);
    delete map.popArrayElement();
    EXPECT_EQ(map.findElementByKeyText(L"199", 3), nullptr);
    EXPECT_EQ(copy.findElementByKeyText(L"199", 3)->getInt(), 199);
}

// Past a few keys an index answers for them: it agrees with a plain map of the keys through
// appends, pops, keys that share their first characters and copies of the array.
TEST(VarArrayTest, ManyKeysAreFoundThroughAppendsPopsAndCopies)
{
    VarStore a;
    std::map<std::wstring, int64_t> expected;
    // The size is tracked apart from the map because slots without a key take up positions too:
    // after the first 400 names there are 458 slots.
    uint64_t size = 0;
    auto check = [&](const VarStore &array, const char *when) {
        SCOPED_TRACE(when);
        for (const auto &[name, at] : expected) {
            int64_t found = -1;
            // The names are plain ASCII, so narrowing them character by character is enough for
            // the message. A failed ASSERT leaves only this lambda, and the test goes on.
            ASSERT_TRUE(array.findKeyIndex(name.c_str(), name.size(), found)) << std::string(name.begin(), name.end());
            EXPECT_EQ(found, at);
        }
        int64_t found = -1;
        EXPECT_FALSE(array.findKeyIndex(L"key-absent", 10, found));
        EXPECT_EQ(array.arraySize(), size);
    };
    // Adding and popping alternate, so the index has to follow both. A round adds 400 keys and 58
    // slots without one and then pops 150, a gain of 308, which leaves 924 slots after three
    // rounds.
    for (int round = 0; round < 3; round++) {
        for (int i = 0; i < 400; i++) {
            // The names share their first characters and differ near the end, so that comparing
            // just the beginning of a key would mix them up.
            const std::wstring name = L"key-" + std::to_wstring(round) + L"-" + std::to_wstring(i);
            if (a.getArrayElementByName(name.c_str(), name.size()) == nullptr)
                FAIL();
            expected[name] = static_cast<int64_t>(size++);
            if (i % 7 == 0) {
                // The multiples of 7 include 399, so a round ends with a slot without a key, and
                // the first pop meets one.
                a.appendNewElement();  // a slot without a key
                size++;
            }
        }
        check(a, "after the appends");
        // Pops take the last slots, with the key of each that has one.
        for (int i = 0; i < 150; i++) {
            delete a.popArrayElement();
            size--;
            // The map is ordered by name, so the entry for the popped position is found by going
            // through its values. After the decrement, size is the index of the slot just taken
            // out. Erasing returns the next entry, which keeps the loop valid.
            for (auto it = expected.begin(); it != expected.end();)
                it = it->second == static_cast<int64_t>(size) ? expected.erase(it) : std::next(it);
        }
        check(a, "after the pops");
    }
    VarStore copy(a);
    check(copy, "in a copy");
    // A key that was popped can come back, naming the new last slot.
    const std::wstring again = L"key-2-399";
    // Confirms that the name really was popped: it sat just before the last slot of the final
    // round, well within the 150 taken.
    ASSERT_EQ(expected.count(again), 0u);
    // Added to the copy alone, where it lands at position 924. A leftover entry for the name would
    // answer with its old position.
    copy.getArrayElementByName(again.c_str(), again.size());
    expected[again] = static_cast<int64_t>(size++);
    check(copy, "a popped key added again");
}

// Values take slots a thread keeps: values made on one thread and freed on another, then made
// again there, hold what they were given.
TEST(VarArrayTest, ValuesMadeOnOneThreadCanBeFreedOnAnother)
{
    // Allocated on the heap so that one thread can fill it and another can delete it.
    auto *made = new VarStore();
    std::thread maker([made] {
        for (int i = 0; i < 3000; i++)
            made->getArrayElementByName((L"k" + std::to_wstring(i)).c_str(), 0)->setWcs(std::to_wstring(i).c_str());
    });
    // The first thread has ended before the second starts, so the array is handed over and is not
    // used by two threads at once.
    maker.join();
    std::thread freer([made] {
        delete made;
        VarStore again;
        // Made right after the delete on the same thread, so that these values can take the slots
        // just freed. The doubled numbers differ from the old texts, so leftover content would be
        // noticed.
        for (int i = 0; i < 3000; i++)
            again.addArrayText(std::to_wstring(i * 2).c_str());
        for (int i = 0; i < 3000; i++)
            EXPECT_EQ(std::wstring(again.getElementText(static_cast<uint64_t>(i))), std::to_wstring(i * 2));
    });
    freer.join();
    // Both threads have ended by now, and the main thread must still be able to make a value.
    VarStore here;
    here.setWcs(L"still sound");
    EXPECT_STREQ(here.getText(), L"still sound");
}

TEST(VarArrayTest, SettersByPosition)
{
    VarStore a;
    int32_t n = -4;
    a.setElementWcs(0, L"w");
    a.setElementStr(1, StrStore(L"s"));
    a.setElementInt64(2, 5);
    a.setElementInt(3, &n);
    // The source is an element of the array that is being extended, so its text must arrive intact
    // while slot 4 is added.
    a.setElementValue(4, *a.getArrayElement(0));
    EXPECT_EQ(elementTexts(a), (Texts{L"w", L"s", L"5", L"-4", L"w"}));
}

// A column stored packed answers as one stored value by value, through every reading and
// change: texts at a byte a character or not (past U+00FF, with a NUL inside, empty), numbers of
// 32 bits or more, holes; reads, writes in place and over, a change of type, pops, copies,
// searches and the text index. Each case runs the same steps on both and compares all that a
// program can see after each step.
TEST(VarArrayTest, PackedElementsAnswerAsStoredValues)
{
    // Five characters, ab, NUL, c and d, which shows whether a store keeps what follows the NUL.
    StrStore withNul(L"ab");
    withNul.appendChar(0).append(L"cd");
    struct Cell {
        uint64_t index;
        const wchar_t *text;  // null: the number
        int64_t number;
    };
    // Index 2 is missing, so that both arrays have a hole there. The cells mix what can be packed
    // with what cannot: a character past U+00FF, an empty text, and numbers one past INT32_MAX and
    // at INT64_MIN.
    const std::vector<Cell> cells = {
        {0, L"https://example.org/a", 0},
        {1, L"caf\u00E9", 0},
        {3, L"\u0100x", 0},
        {4, L"", 0},
        {5, nullptr, 0},
        {6, L"https://example.org/a", 0},
        {7, nullptr, -5},
        {8, nullptr, INT32_MAX},
        {9, nullptr, int64_t{INT32_MAX} + 1},
        {10, nullptr, INT64_MIN},
        {11, nullptr, 0},
        {12, L"x", 0},
    };
    // Fills an array with the same cells through either family of setters. The casts to void give
    // both branches of the conditional the same type. Cell 12 uses withNul because a plain wchar_t
    // pointer would end at the NUL.
    auto fill = [&](VarStore &array, bool packed) {
        for (const Cell &cell : cells) {
            if (cell.text == nullptr)
                packed ? array.setElementIntPacked(cell.index, cell.number)
                       : (void)array.setElementInt64(cell.index, cell.number);
            else if (cell.index == 12)
                packed ? array.setElementStrPacked(cell.index, withNul)
                       : (void)array.setElementStr(cell.index, withNul);
            else
                packed ? array.setElementStrPacked(cell.index, StrStore(cell.text))
                       : (void)array.setElementStr(cell.index, StrStore(cell.text));
        }
    };
    // Writes down what can be seen of an array as one text, so that two arrays can be compared in
    // a single step: size, then type, value and length of the elements, the JSON form, and the
    // answers of the text searches.
    auto seen = [](VarStore &array) {
        StrStore out;
        out.appendLongLong(static_cast<int64_t>(array.arraySize())).append(L"|");
        // One position past the end is read as well; it must answer like a hole.
        for (uint64_t i = 0; i < array.arraySize() + 1; i++) {
            const VarStore *element = array.getArrayElement(i);
            if (element == nullptr) {
                out.append(L"-,");
                continue;
            }
            out.append(element->getTypeName()).append(L":");
            appendValue(out, *element);
            // The length shows characters after a NUL, which a comparison of the printed value
            // alone might miss.
            out.append(L"/").appendLongLong(static_cast<int64_t>(element->stringLength())).append(L",");
        }
        StrStore json;
        array.toJson(json, false);
        out.append(L"|").append(json).append(L"|");
        uint64_t taken = 0;
        for (const wchar_t *text :
             {L"https://example.org/a", L"CAF\u00C9", L"caf\u00E9", L"\u0100X", L"ab", L"0", L"-5", L"", L"x"})
            out.appendLongLong(array.getArray()->holdsText(text, true, taken) ? 1 : 0)
                .appendLongLong(array.getArray()->holdsText(text, false, taken) ? 1 : 0)
                .appendLongLong(array.findString(text, 0, true));
        // Built with the length, so that a NUL in the collected text does not cut off the
        // comparison.
        return std::wstring(out.getString(), out.size());
    };
    struct Step {
        const char *what;
        void (*change)(VarStore &array);
    };
    // The steps build on one another. From 13 slots the size goes to 12, then 10, then 11 after
    // the append. Adding 1 to element 8 starts from INT32_MAX, so the sum no longer fits in 32
    // bits.
    const std::vector<Step> steps = {
        {"nothing", [](VarStore &) {}},
        {"a text written in place", [](VarStore &a) { a.getOrCreateElement(1)->getString().append(L"!"); }},
        {"a text becomes a number", [](VarStore &a) { a.setElementInt64(0, 7); }},
        {"a number becomes a text", [](VarStore &a) { a.setElementWcs(7, L"seven"); }},
        {"a number added to", [](VarStore &a) { a.getOrCreateElement(8)->addToInt(1); }},
        {"stored over", [](VarStore &a) { a.getArray()->storeElement(new VarStore(), 6); }},
        {"the hole filled", [](VarStore &a) { a.setElementWcs(2, L"filled"); }},
        {"the last stored over and taken out",
         [](VarStore &a) {
             // The last slot first becomes a stored value and is then popped, so the pop meets a
             // value where a packed cell had been.
             a.getArray()->storeElement(new VarStore(), a.arraySize() - 1);
             delete a.popArrayElement();
         }},
        {"the last two taken out",
         [](VarStore &a) {
             delete a.popArrayElement();
             delete a.popArrayElement();
         }},
        {"appended after", [](VarStore &a) { a.addArrayText(L"after"); }},
        {"a copy changed, then taken back",
         [](VarStore &a) {
             // The changes made to the copy must show only once it is assigned back.
             VarStore copy(a);
             copy.setElementWcs(1, L"changed");
             copy.setElementInt64(5, 9);
             a = copy;
         }},
        {"emptied and refilled",
         [](VarStore &a) {
             a.setToEmptyArray();
             a.setElementWcs(0, L"new");
         }},
    };
    // Replays the steps from a fresh fill up to one further each time, so that a failure names the
    // shortest sequence that causes it.
    for (size_t last = 0; last < steps.size(); last++) {
        SCOPED_TRACE(steps[last].what);
        VarStore plain, packed;
        fill(plain, false);
        fill(packed, true);
        // A copy made before any step keeps the table as it was filled.
        VarStore packedCopy(packed);
        for (size_t i = 0; i <= last; i++) {
            steps[i].change(plain);
            steps[i].change(packed);
            // Read through copies, which copy the packed elements, so that the next step
            // meets the elements still packed.
            VarStore packedNow(packed), plainNow(plain);
            EXPECT_EQ(seen(packedNow), seen(plainNow)) << "after " << steps[i].what;
        }
        // At the end the array itself is read, which covers packed elements that are turned into
        // values in place.
        EXPECT_EQ(seen(packed), seen(plain));
        VarStore filled;
        fill(filled, false);
        // None of the steps applied to the source may show in the early copy; it must equal a
        // fresh fill.
        EXPECT_EQ(seen(packedCopy), seen(filled));
    }
}

// Packing needs an index at or past the end, a number of 32 bits, a text of characters below
// U+0100 and no other kind in the array; what it refuses is stored as a value, and a read
// answers as for one.
TEST(VarArrayTest, PackedStoresRefuseWhatTheyCannotHold)
{
    VarStore a;
    a.makeArray();
    VarArray &array = *a.getArray();
    // Packing at index 1 of an empty array is allowed and leaves slot 0 as a hole, which peekText
    // refuses further down.
    EXPECT_TRUE(array.storePackedText(1, L"one", 3));
    EXPECT_FALSE(array.storePackedText(0, L"zero", 4));  // before the end
    EXPECT_FALSE(array.storePackedText(2, L"\u0100", 1));
    EXPECT_FALSE(array.storePackedText(2, L"", 0));
    EXPECT_FALSE(array.storePackedInt(2, 5));  // the array packs texts
    EXPECT_FALSE(array.storePackedText(VarArray::maxIndex + 1, L"far", 3));
    // The refused calls must leave the array as it was, so the size is still 2 and not 3 or more.
    EXPECT_EQ(a.arraySize(), 2u);
    ElementChars chars;
    int64_t number = 0;
    EXPECT_TRUE(array.peekText(1, chars));
    // Exactly one form is given: a packed text has narrow characters and a null wide pointer.
    EXPECT_EQ(chars.wide, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(chars.narrow), chars.length), "one");
    EXPECT_FALSE(array.peekInt(1, number));
    EXPECT_FALSE(array.peekText(0, chars));
    // Made by a read, the element is wide and stays the one read.
    VarStore *made = a.getArrayElement(1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(a.getArrayElement(1), made);
    EXPECT_TRUE(array.peekText(1, chars));
    // The characters now come straight from the string of the element, without a copy.
    EXPECT_EQ(chars.wide, made->getString().getString());

    VarStore numbers;
    numbers.makeArray();
    EXPECT_TRUE(numbers.getArray()->storePackedInt(0, INT32_MIN));
    // One below INT32_MIN no longer fits in 32 bits. It must be refused and not cut down to a
    // different number.
    EXPECT_FALSE(numbers.getArray()->storePackedInt(1, int64_t{INT32_MIN} - 1));
    EXPECT_FALSE(numbers.getArray()->storePackedText(1, L"x", 1));
    EXPECT_TRUE(numbers.getArray()->peekInt(0, number));
    EXPECT_EQ(number, INT32_MIN);
    // Eight characters a step and the rest one by one: a character past U+00FF anywhere refuses.
    const struct {
        const wchar_t *text;
        bool packs;
    } texts[] = {
        {L"abcdefghijklmnopq\u00FF", true}, {L"\u0100bcdefghijk", false},   {L"abcdefg\u0100", false},
        {L"abcdefghijklmnop\u0100", false}, {L"abcdefgh\U0001F600", false}, {L"\u00E9t\u00E9", true},
    };
    for (const auto &t : texts) {
        const std::wstring text(t.text);
        SCOPED_TRACE(testing::Message() << "text of " << text.size() << " characters, packs " << t.packs);
        std::string bytes(text.size(), '?');
        EXPECT_EQ(packLatin1(text.data(), text.size(), bytes.data()), t.packs);
        // After a refusal the output may be partly written, so its content is not looked at.
        if (!t.packs)
            continue;
        // The cast through unsigned char is needed where char is signed: U+00FF would otherwise
        // read as -1 instead of 255.
        for (size_t i = 0; i < text.size(); i++)
            EXPECT_EQ(static_cast<unsigned char>(bytes[i]), static_cast<unsigned>(text[i])) << i;
    }
    JsonVarStore json;
    ASSERT_TRUE(json.fromJsonWcs(L"[1]"));
    ASSERT_TRUE(json.isArray());
    EXPECT_FALSE(json.getArray()->storePackedInt(1, 2));  // located values are made at once
}

// A pop leaves the packed cells behind the end; what is packed there next is what a read gives.
TEST(VarArrayTest, PackedCellsAfterAPopHoldOnlyWhatIsStoredAgain)
{
    VarStore texts, numbers;
    for (uint64_t i = 0; i < 3; i++) {
        // The last text is longer than the others, so that leftovers of it would be easy to notice
        // in what is packed afterwards.
        texts.setElementStrPacked(i, StrStore(i == 2 ? L"gone-long" : L"kept"));
        numbers.setElementIntPacked(i, 10 + static_cast<int64_t>(i));
    }
    delete texts.popArrayElement();
    delete texts.popArrayElement();
    delete numbers.popArrayElement();
    delete numbers.popArrayElement();
    // Two pops leave one slot, so index 1 is the end again and can be packed. Its cell held kept
    // and now has to answer with three characters.
    texts.setElementStrPacked(1, StrStore(L"new"));
    numbers.setElementIntPacked(1, 7);
    ASSERT_EQ(texts.arraySize(), 2u);
    ASSERT_EQ(numbers.arraySize(), 2u);
    ElementChars chars;
    // Peeked before getArrayElement reads the slot, because that read would turn the cell into a
    // value with wide characters.
    ASSERT_TRUE(texts.getArray()->peekText(1, chars));
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(chars.narrow), chars.length), "new");
    EXPECT_STREQ(texts.getArrayElement(1)->getString().getString(), L"new");
    EXPECT_STREQ(texts.getArrayElement(0)->getString().getString(), L"kept");
    EXPECT_EQ(numbers.getArrayElement(1)->getIntRaw(), 7);
    EXPECT_EQ(numbers.getArrayElement(0)->getIntRaw(), 10);
}

TEST(VarArrayTest, Searches)
{
    VarStore a;
    a.addArrayText(L"abc");
    a.setElementInt64(1, 12);
    a.getOrCreateElement(2)->setFloat(1.5);
    a.addArrayText(L"ABC");
    // Without case the first match is abc at 0; with case it is ABC at 3. Starting at 1 skips the
    // first, so the search without case gives 3 as well.
    EXPECT_EQ(a.findString(L"ABC", 0, false), 0);
    EXPECT_EQ(a.findString(L"ABC", 0, true), 3);
    EXPECT_EQ(a.findString(L"ABC", 1, false), 3);
    EXPECT_EQ(a.findString(L"12", 0, true), 1);
    // A float is compared by its text with six decimals, so 1.5 is not found under its short form.
    EXPECT_EQ(a.findString(L"1.500000", 0, true), 2);
    EXPECT_EQ(a.findString(L"1.5", 0, true), -1);
    EXPECT_EQ(a.findString(nullptr, 0, true), -1);
    EXPECT_EQ(a.countMatches(StrStore(L"abc"), 0, false), 2);
    EXPECT_TRUE(a.contains(StrStore(L"Abc")));
    StrStore twelve(L"12");
    EXPECT_TRUE(a.containsString(&twelve, true));
    EXPECT_FALSE(a.containsString(nullptr, true));
    // The list ends with a null pointer, and one match is enough: zz is absent and abc is present.
    const wchar_t *any[] = {L"zz", L"abc", nullptr};
    EXPECT_TRUE(a.containsAnyString(any, true));

    VarStore s;
    s.setWcs(L"Word");
    // A single text counts as containing itself, compared without case, but it has no positions,
    // so findString answers -1.
    EXPECT_TRUE(s.contains(StrStore(L"word")));
    EXPECT_EQ(s.findString(L"Word", 0, true), -1);
}

TEST(VarArrayTest, Sets)
{
    VarStore noCase;
    noCase.setToEmptySetNoCase();
    noCase.addToSet(StrStore(L"Apple"));
    noCase.addToSet(StrStore(L"apple"));
    noCase.addToSet(StrStore(L""));
    // The second spelling is the same entry for this set, and the empty text is not added, which
    // leaves one.
    EXPECT_EQ(noCase.getSet()->size(), 1u);
    EXPECT_TRUE(noCase.setContainsWcs(L"APPLE"));
    EXPECT_TRUE(noCase.containsText(L"aPPle", true));

    VarStore caseSet;
    caseSet.setToEmptySetCase();
    caseSet.addToSet(StrStore(L"apple"));
    caseSet.addToSet(StrStore(L"Apple"));
    StrStore list(0, 0, 0);
    caseSet.toTextList(list, 1);
    // The order is that of the characters, capitals first, and not the order of adding: apple was
    // added before Apple.
    EXPECT_STREQ(list.getString(), L"Apple, apple");
    EXPECT_FALSE(caseSet.setContainsWcs(L"APPLE"));
    EXPECT_EQ(caseSet.findString(L"apple", 0, true), 1);  // position in the set's order

    VarStore present;
    present.setWcs(L"apple");
    // Inserting hands the text over to the set. Here the set already has it, so nothing is taken
    // and the value stays usable.
    caseSet.insertIntoSet(present);
    EXPECT_TRUE(present.isString());
    EXPECT_STREQ(present.getText(), L"apple");  // refused, the value keeps its text
    VarStore fresh;
    fresh.setWcs(L"cherry");
    caseSet.insertIntoSet(fresh);
    // An accepted value is left undefined, so a caller must not expect to read its text
    // afterwards.
    EXPECT_TRUE(fresh.isUndefined());
    EXPECT_TRUE(caseSet.setContainsWcs(L"cherry"));

    VarStore notSet;
    // Adding to a value that is no set does nothing: it does not turn the value into one.
    notSet.addToSet(StrStore(L"x"));
    EXPECT_TRUE(notSet.isUndefined());
    EXPECT_FALSE(notSet.setContainsWcs(L"x"));
}

TEST(VarArrayTest, TextLists)
{
    VarStore a;
    // The second text contains a quotation mark, which shows that flag 32 escapes it and that the
    // output leaves it as it is otherwise.
    for (auto t : {L"a", L"b\"", L"c"})
        a.addArrayText(t);
    struct Case {
        // The rows show the effect of the bits: 1 drops the quotes, 4 puts "and" and 16 puts "or"
        // before the last element, and 32 escapes quotes inside a text. In the row with 2 the list
        // starts at its second element.
        uint32_t flags;
        const wchar_t *expected;
    };
    // clang-format off
    const Case cases[] = {
        {0, L"\"a\", \"b\"\", \"c\""},
        {4, L"\"a\", \"b\"\", and \"c\""},
        {1 | 16, L"a, b\", or c"},
        {2 | 16 | 1, L"b\" or c"},
        {32, L"\"a\", \"b\\\"\", \"c\""},
    };
    // clang-format on
    for (const auto &c : cases) {
        // Starts with some text to show that the list replaces it. With flag 8, further down, the
        // list is added after it.
        StrStore out(L"old ");
        a.toTextList(out, c.flags);
        EXPECT_STREQ(out.getString(), c.expected) << c.flags;
    }
    StrStore out(L"x: ");
    a.toTextList(out, 8 | 1);
    EXPECT_STREQ(out.getString(), L"x: a, b\", c");

    VarStore mixed;
    mixed.addArrayText(L"a");
    // The number is left out of the list, together with its separator.
    mixed.setElementInt64(1, 2);
    mixed.addArrayText(L"c");
    mixed.toTextList(out, 1);
    EXPECT_STREQ(out.getString(), L"a, c");
    VarStore scalar;
    // A value with nothing to list still clears the output, which held "a, c" until here.
    scalar.toTextList(out, 0);
    EXPECT_STREQ(out.getString(), L"");
}

TEST(VarArrayTest, Splitting)
{
    struct Case {
        const wchar_t *text;
        const wchar_t *separator;
        Texts expected;
    };
    // A separator at the end gives an empty last element, and an empty text gives one empty
    // element. An empty separator gives none at all. Part of a separator is ordinary text: "x-"
    // stays whole when splitting at "--".
    const Case cases[] = {
        {L"a;b;", L";", {L"a", L"b", L""}},
        {L"a;;b", L";", {L"a", L"", L"b"}},
        {L"", L";", {L""}},
        {L"abc", L"", {}},
        {L"a--b", L"--", {L"a", L"b"}},
        {L"a-b--", L"--", {L"a-b", L""}},
        {L"x-", L"--", {L"x-"}},
    };
    for (const auto &c : cases) {
        VarStore v;
        // The value holds a number first, which the split has to replace; even the row without
        // elements must end as an array.
        v.setInt(int64_t(1));
        v.splitString(StrStore(c.text), StrStore(c.separator));
        EXPECT_TRUE(v.isArray());
        EXPECT_EQ(elementTexts(v), c.expected) << c.text;
    }
    VarStore self;
    self.setWcs(L"p q");
    // The text to split lives in the value that is turned into an array, so it must stay readable
    // until the pieces have been taken from it.
    self.splitToArray(*self.getStringIfString(), L' ');
    EXPECT_EQ(elementTexts(self), (Texts{L"p", L"q"}));
}

TEST(VarArrayTest, LocationsAndFunctions)
{
    VarStore v;
    v.setWcs(L"x");
    // Asking for the location pointer changes the type: the text becomes a location whose line is
    // -1 until it is set.
    LocStore *location = v.getLocationPtr();
    EXPECT_TRUE(v.isLocation());
    EXPECT_EQ(location->getLine(), -1);
    location->setLine(4);
    LocStore out;
    v.getLocationInto(out);
    EXPECT_EQ(out.getLine(), 4);
    VarStore other;
    other.setInt(int64_t(1));
    other.getLocationInto(out);
    EXPECT_EQ(out.getLine(), -1);

    // A node value answers its node's place and becomes a location holding it.
    ZrNodeClass text;
    StrStoreEx located;
    located.setText(L"words", false);
    located.setBaseLoc(LocStore(3, 7));
    text.setText(&located, 0);
    VarStore node;
    // The node is a local object declared before the value, so it lives longer than the pointer to
    // it.
    node.setNodePtr(&text);
    node.getLocationInto(out);
    EXPECT_EQ(out.getLine(), 3);
    EXPECT_EQ(out.getColumn(), 7);
    node.convertNodeToLocation();
    ASSERT_TRUE(node.isLocation());
    EXPECT_EQ(node.getLocationPtr()->getColumn(), 7);
    VarStore nullNode;
    nullNode.setNodePtr(nullptr);
    // A null node, like the number below, still becomes a location, with -1 for its line.
    nullNode.convertNodeToLocation();
    EXPECT_TRUE(nullNode.isLocation());
    EXPECT_EQ(nullNode.getLocationPtr()->getLine(), -1);
    VarStore number = index(5);
    number.convertNodeToLocation();
    EXPECT_EQ(number.getLocationPtr()->getLine(), -1);

    // A payload made by a type change holds no program; setFunction gives a new empty one
    // that copies share and the last owner frees.
    VarStore bare;
    bare.setType(VarStore::typeFunction);
    VarStore bareCopy(bare);
    EXPECT_TRUE(bareCopy.isFunction());
    EXPECT_EQ(bareCopy.getFunctionProgram(), nullptr);
    // Without a program there is nothing to share, so the copy gets a record of its own.
    EXPECT_NE(bareCopy.functionRecord(), bare.functionRecord());

    VarStore f;
    f.setFunction();
    ZrProgramStore *program = f.getFunctionProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->isEmpty());
    // A weak pointer sees when the program is freed without keeping it alive itself.
    std::weak_ptr<ZrProgramStore> watch = f.functionRecord()->program;
    {
        VarStore g(f);
        EXPECT_EQ(g.getFunctionProgram(), program);
        // After this, g is the last owner. The program must survive until the end of the block and
        // be gone right after it.
        f.clear();
        EXPECT_EQ(g.getFunctionProgram(), program);
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired());
    VarStore renewed;
    renewed.setFunction();
    VarStore second;
    second.setFunction();
    // Both values are alive at the same time, so different pointers really mean different
    // programs.
    EXPECT_NE(renewed.getFunctionProgram(), second.getFunctionProgram());
}

TEST(VarArrayTest, SetsFromTextDecodeEscapesOnRequest)
{
    VarStore set;
    set.setToEmptySetCase();
    // With 0 the backslash and the t stay two characters; with 1 they become a tab. The empty text
    // is skipped, which leaves three entries.
    set.addToSetFromText(StrStore(L"a\\tb"), 0);
    set.addToSetFromText(StrStore(L"c\\td"), 1);
    set.addToSetFromText(StrStore(L"plain"), 1);
    set.addToSetFromText(StrStore(L""), 1);
    EXPECT_TRUE(set.setContainsWcs(L"a\\tb"));
    EXPECT_TRUE(set.setContainsWcs(L"c\td"));
    EXPECT_TRUE(set.setContainsWcs(L"plain"));
    EXPECT_EQ(set.getSet()->size(), 3u);
    VarStore notASet;
    notASet.addToSetFromText(StrStore(L"x"), 1);
    EXPECT_TRUE(notASet.isUndefined());
}
