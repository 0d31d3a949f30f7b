/*
 * Checks how a VarStore reads, prints, edits, copies and moves its value across the types it can
 * hold. Short builders create the operands, and two helpers return the concatenation form and the
 * debug form, so that nested contents can be compared as one string. Later tests turn to
 * ownership: copies must be independent, moves hand over the payload, and a value may be replaced
 * by one of its own elements. Very deep nesting and an unknown type must end in an exception
 * rather than a crash.
 */
#include "rules/lang/VarStore.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "rules/lang/VarArray.h"
#include "rules/lang/VarSet.h"

namespace {

VarStore str(const wchar_t *text)
{
    VarStore v;
    v.setWcs(text);
    return v;
}

VarStore flt(double number)
{
    VarStore v;
    v.setFloat(number);
    return v;
}

VarStore integer(int64_t number)
{
    VarStore v;
    v.setInt(number);
    return v;
}

std::wstring concat(const VarStore &v)
{
    // The text is copied into the returned std::wstring, so it outlives this local buffer.
    StrStore out(0, 0, 0);
    return appendValue(out, v).getString();
}

std::wstring debugText(const VarStore &v)
{
    StrStore out(0, 0, 0);
    v.appendDebugText(out);
    return out.getString();
}

}  // namespace

// Text is read from its leading digits after skipped spaces, so "0x10" stops at the x and gives 0.
// Numbers out of range are clamped to the nearest end, NaN gives 0, and floats are cut toward
// zero: -2.9 becomes -2.
TEST(VarStoreTest, IntegerReading)
{
    struct Case {
        VarStore value;
        int64_t expected;
    };
    VarStore array;
    array.setToEmptyArray();
    Case cases[] = {
        {str(L"  42abc"), 42},
        {str(L"abc"), 0},
        {str(L""), 0},
        {str(L"0x10"), 0},
        {str(L"99999999999999999999"), std::numeric_limits<int64_t>::max()},
        {flt(2.9), 2},
        {flt(-2.9), -2},
        {flt(std::nan("")), 0},
        {flt(1e300), std::numeric_limits<int64_t>::max()},
        {flt(-1e300), std::numeric_limits<int64_t>::min()},
        {array, 0},
        {VarStore(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.value.getInt(), c.expected) << debugText(c.value);
}

// Reading as a float accepts more than reading as an integer: exponents and hexadecimal count, so
// "0x10" is 16 here but 0 through getInt.
TEST(VarStoreTest, FloatReading)
{
    EXPECT_EQ(str(L"1e3").getFloat(), 1000.0);
    EXPECT_EQ(str(L"3.5px").getFloat(), 3.5);
    EXPECT_EQ(str(L"0x10").getFloat(), 16.0);
    EXPECT_EQ(VarStore().getFloat(), 0.0);
    EXPECT_EQ(integer(-4).getFloat(), -4.0);
    EXPECT_TRUE(flt(3.0).isAtMost(3.0));
    EXPECT_FALSE(flt(3.5).isAtMost(3.0));
}

TEST(VarStoreTest, TextForms)
{
    // Asking for the text must not convert the value, hence the type check after getText.
    VarStore f = flt(1.5);
    EXPECT_STREQ(f.getText(), L"1.500000");
    EXPECT_TRUE(f.isFloat());
    EXPECT_STREQ(integer(-3).getText(), L"-3");
    // Large magnitudes come out in full rather than cut at a fixed buffer.
    EXPECT_STREQ(flt(1e30).getText(), L"1000000000000000019884624838656.000000");

    // getText gives an empty string for an undefined value, while getStringOrNumberText gives
    // null, so callers of the latter have to test for it.
    VarStore u;
    EXPECT_STREQ(u.getText(), L"");
    EXPECT_TRUE(u.isUndefined());
    EXPECT_EQ(u.getStringOrNumberText(), nullptr);
    VarStore set;
    set.setToEmptySetCase();
    EXPECT_STREQ(set.getText(), L"");
    EXPECT_TRUE(set.isSetCase());

    VarStore seven = integer(7);
    seven.convertToString();
    EXPECT_TRUE(seven.isString());
    EXPECT_STREQ(seven.getStringIfString()->getString(), L"7");
    // Converting an array to a string drops its contents and leaves an empty string, unlike a
    // number, which keeps its text.
    VarStore array;
    array.addArrayText(L"x");
    array.convertToString();
    EXPECT_TRUE(array.isString());
    EXPECT_EQ(array.stringLength(), 0u);

    // Appending to a number does not keep its digits: 5 with "px" becomes "px". From then on the
    // value is a string, and the 12 is added to its end.
    VarStore five = integer(5);
    five.appendWcs(L"px");
    EXPECT_STREQ(five.getText(), L"px");
    five.appendULong(12);
    EXPECT_STREQ(five.getText(), L"px12");

    VarStore node;
    node.setNodePtr(nullptr);
    EXPECT_STREQ(node.getTypeName(), L"(unknown)");
    EXPECT_STREQ(integer(1).getTypeName(), L"integer");
    // Asking an undefined value for its location pointer turns it into a location.
    VarStore location;
    location.getLocationPtr()->setLine(3);
    location.getLocationPtr()->setColumn(9);
    EXPECT_STREQ(location.getTypeName(), L"location");

    EXPECT_EQ(debugText(str(L"a")), L"'a'");
    EXPECT_EQ(debugText(flt(2)), L"2.00");
    EXPECT_EQ(debugText(set), L"(undefined)");
    EXPECT_EQ(debugText(location), L"(location)");
    EXPECT_EQ(concat(location), L"3:9");
    EXPECT_EQ(concat(node), L"");
}

// Quotes, backslashes and control characters are escaped, and floats get two decimals. Index 3 is
// never created, yet it still takes an empty place between the commas, so positions in the text
// match the indexes.
TEST(VarStoreTest, ConcatenationFormOfContainers)
{
    VarStore array;
    array.addArrayText(L"a\"\\\t");
    array.getOrCreateElement(1)->setInt(int64_t(2));
    array.getOrCreateElement(2)->setFloat(1.5);
    array.getOrCreateElement(4)->addArrayText(L"in");
    EXPECT_EQ(concat(array), L"array(\"a\\\"\\\\\\t\", 2, 1.50, , array(\"in\"))");

    VarStore set;
    set.setToEmptySetNoCase();
    // Added before "A" but printed after it: the text does not follow the order of insertion.
    set.addToSet(StrStore(L"b"));
    set.addToSet(StrStore(L"A\n"));
    EXPECT_EQ(concat(set), L"set_nocase(\"A\\n\", \"b\")");
}

// The content tests disagree on purpose-built edge values. The string "0" is not empty though the
// integer 0 is, and an empty array is empty while an empty set is not.
TEST(VarStoreTest, ContentTests)
{
    EXPECT_FALSE(str(L"0").isEmpty());
    EXPECT_TRUE(integer(0).isEmpty());
    EXPECT_TRUE(flt(0.0).isEmpty());
    EXPECT_FALSE(flt(std::nan("")).isEmpty());
    EXPECT_TRUE(VarStore().isEmpty());
    VarStore set;
    set.setToEmptySetNoCase();
    EXPECT_FALSE(set.isEmpty());
    VarStore array;
    array.makeArray();
    EXPECT_TRUE(array.isEmpty());

    // For strings, isZero accepts a run of zero digits and nothing else, so a sign, a point, a
    // space or no text at all makes it false.
    EXPECT_TRUE(str(L"000").isZero());
    for (auto text : {L"0.0", L"-0", L"", L" 0"})
        EXPECT_FALSE(str(text).isZero()) << text;
    EXPECT_TRUE(flt(-0.0).isZero());
    EXPECT_FALSE(VarStore().isZero());
    EXPECT_FALSE(array.isZero());

    // A no-break space counts as blank, and so does the integer 0.
    EXPECT_TRUE(str(L"  \u00a0").isBlank());
    EXPECT_FALSE(str(L" x").isBlank());
    EXPECT_TRUE(integer(0).isBlank());
    EXPECT_TRUE(str(L"AbC").equalsTextNoCase(L"abc", 3));
    EXPECT_FALSE(str(L"AbC").equalsTextNoCase(L"abcd", 4));
    // The comparison does not convert, so the integer 1 does not match the text "1".
    EXPECT_FALSE(integer(1).equalsTextNoCase(L"1", 1));
}

TEST(VarStoreTest, StringEdits)
{
    // Collapsing removes whitespace at both ends and shrinks each inner run to a single space.
    VarStore v = str(L"\t a  b \n");
    v.collapseWhitespace();
    EXPECT_STREQ(v.getText(), L"a b");
    v = str(L" x \f");
    v.trimRight();
    EXPECT_STREQ(v.getText(), L" x");
    v.trimLeft();
    v.toUpperCase();
    EXPECT_STREQ(v.getText(), L"X");

    // Trimming an array reaches into nested arrays, so "\tb\f" one level down is trimmed as well.
    VarStore array;
    array.addArrayText(L" a ");
    array.getOrCreateElement(1)->addArrayText(L"\tb\f");
    array.trimHtmlWhitespace();
    EXPECT_EQ(concat(array), L"array(\"a\", array(\"b\"))");

    // A case change must leave a number as a number rather than turn it into text.
    VarStore number = integer(3);
    number.toLowerCase();
    EXPECT_TRUE(number.isInt());
}

// A value's first text is held in a buffer of its own size: what is written after it (a longer
// text, an append, a shorter one, none) still reads back whole.
TEST(VarStoreTest, FirstTextOfItsOwnSizeTakesLaterWrites)
{
    const std::wstring longText(100, L'y');
    struct Case {
        const wchar_t *first;
        void (*then)(VarStore &value);
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {L"abc", [](VarStore &) {}, L"abc"},
        {L"abc", [](VarStore &v) { v.getStringForWrite().append(L"def"); }, L"abcdef"},
        {L"abc", [](VarStore &v) { v.setWcs(L"a much longer text than the first one"); },
         L"a much longer text than the first one"},
        {L"abcdef", [](VarStore &v) { v.setWcs(L"ab"); }, L"ab"},
        {L"abc", [](VarStore &v) { v.setWcs(L""); }, L""},
        {L"", [](VarStore &v) { v.getStringForWrite().append(L"x"); }, L"x"},
        {L"x", [](VarStore &v) { v.setInt(7), v.setWcs(L"after a number"); }, L"after a number"},
        {L"x",
         [](VarStore &v) {
             // A hundred single appends make the text outgrow its first buffer, and the first
             // character must survive that growth.
             for (int i = 0; i < 100; i++)
                 v.getStringForWrite().append(L"y");
         },
         L"x" + longText},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << ", expected " << c.expected);
        VarStore value;
        value.setWcs(c.first);
        c.then(value);
        EXPECT_EQ(std::wstring(value.getText()), c.expected);
        // Copying after the later write checks that the copy takes the current text and not the
        // first one.
        VarStore copy(value);
        EXPECT_EQ(std::wstring(copy.getText()), c.expected);
    }
}

TEST(VarStoreTest, CopyAndMove)
{
    VarStore source;
    source.addArrayText(L"x");
    source.getArrayElementByName(L"k", 0)->setInt(int64_t(4));
    // The copy is deep: changing its element 0 leaves the source at "x", and the keyed element
    // comes along too.
    VarStore copy(source);
    copy.getOrCreateElement(0)->setWcs(L"changed");
    EXPECT_STREQ(source.getElementText(0), L"x");
    EXPECT_EQ(copy.findElementByKeyText(L"k", 1)->getInt(), 4);

    // Sets copy their members.
    VarStore set;
    set.setToEmptySetCase();
    set.addToSet(StrStore(L"one"));
    set.addToSet(StrStore(L"two"));
    VarStore target;
    target = set;
    EXPECT_TRUE(target.isSetCase());
    EXPECT_EQ(target.getSet()->size(), 2u);
    EXPECT_TRUE(target.setContainsWcs(L"two"));
    // Different pointers show that the two values do not share one set, so changing or freeing one
    // cannot affect the other.
    EXPECT_NE(target.getSet(), set.getSet());

    // Moving a string leaves its source undefined, while moving an integer leaves the source with
    // its number.
    VarStore moved;
    VarStore s = str(L"text");
    moved.move(s);
    EXPECT_TRUE(s.isUndefined());
    EXPECT_EQ(s.getStringIfString(), nullptr);
    EXPECT_STREQ(moved.getText(), L"text");
    VarStore i = integer(9);
    moved.move(i);
    EXPECT_EQ(i.getInt(), 9);
    EXPECT_EQ(moved.getInt(), 9);
    // The array's address is noted before the move, to show that the same object changes owner
    // instead of being copied.
    VarArray *payload = source.getArray();
    moved.move(source);
    EXPECT_EQ(moved.getArray(), payload);
    EXPECT_TRUE(source.isUndefined());

    // A value may take one of its own elements, by copy or by move.
    VarStore outer;
    // The source lives inside the array that the assignment replaces, so its content must be
    // secured before that array is released.
    outer.getOrCreateElement(0)->addArrayText(L"inner");
    outer = *outer.getArrayElement(0);
    EXPECT_EQ(concat(outer), L"array(\"inner\")");
    outer.getOrCreateElement(1)->addArrayText(L"deeper");
    outer.move(*outer.getArrayElement(1));
    EXPECT_EQ(concat(outer), L"array(\"deeper\")");

    VarStore weird;
    // Forces a type number that the class does not handle, to reach the error paths of copying and
    // moving.
    weird.setType(200);
    try {
        target = weird;
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"VarStore::operator=(): not updated for new type 200?");
    }
    EXPECT_THROW(target.move(weird), Exception);
    // clear must accept even the unknown type, since an exception here would fail the test.
    weird.clear();

    VarStore undefinedCopy = str(L"keep");
    undefinedCopy.assignFrom(nullptr);
    EXPECT_TRUE(undefinedCopy.isUndefined());
}

// Copying, printing and trimming refuse a chain 100000 levels deep by throwing, which keeps
// recursion from exhausting the stack.
TEST(VarStoreTest, DeepNestingIsRefusedNotFatal)
{
    VarStore root;
    // Points at the innermost value; each step makes that value an array and moves on to its new
    // element 0.
    VarStore *cur = &root;
    for (int i = 0; i < 100000; i++)
        cur = cur->getOrCreateElement(0);
    cur->setWcs(L"bottom");
    VarStore copy;
    EXPECT_THROW(copy = root, Exception);
    // A refused copy must not leave a half-built chain in the target.
    EXPECT_TRUE(copy.isUndefined());
    StrStore out(0, 0, 0);
    EXPECT_THROW(appendValue(out, root), Exception);
    EXPECT_THROW(root.trim(), Exception);
    // Going out of scope takes the whole chain apart without recursion.
}

// Undefined counts as 0, and so does an array: its element "9" is not read, so adding 2 gives 2.
// Floats and sets are refused with an exception.
TEST(VarStoreTest, AddToInt)
{
    VarStore v = str(L"41");
    EXPECT_EQ(v.addToInt(1), 42);
    EXPECT_TRUE(v.isInt());
    VarStore u;
    EXPECT_EQ(u.addToInt(3), 3);
    VarStore array;
    array.addArrayText(L"9");
    EXPECT_EQ(array.addToInt(2), 2);
    for (VarStore bad : {flt(1.5), [] {
                             VarStore s;
                             s.setToEmptySetCase();
                             return s;
                         }()}) {
        try {
            bad.addToInt(1);
            FAIL();
        } catch (const Exception &e) {
            EXPECT_STREQ(e.getText(), L"2012051701");
        }
    }
}
