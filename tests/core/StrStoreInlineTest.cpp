/*
 * Checks StrStoreInline, which keeps up to 15 characters inside the object and longer text in a
 * heap block. The tests follow when a string moves between the two forms and how large the block
 * becomes on appends, copies, moves, clearing and shrinking. Editing, null arguments, conversions
 * and copyToNewBuffer() come last.
 */
#include "core/StrStoreInline.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

TEST(StrStoreInlineTest, CharacterAppendsDoubleTheHeapBlock)
{
    StrStoreInline s(L"abcdefghijklmno");  // 15 characters
    EXPECT_TRUE(s.isInline());
    EXPECT_EQ(s.getCapacity(), 15u);

    // The 16th character no longer fits inside the object. The block gets room for 30, so 14 stay
    // spare and the loop below fills it exactly.
    s.appendChar(L'p');
    EXPECT_FALSE(s.isInline());
    EXPECT_EQ(s.getCapacity(), 30u);
    EXPECT_EQ(s.getCapacity() - s.length(), 14u);
    EXPECT_STREQ(s.getString(), L"abcdefghijklmnop");

    for (int i = 0; i < 14; ++i)
        s.appendChar(L'x');
    EXPECT_EQ(s.length(), 30u);
    EXPECT_EQ(s.getCapacity(), 30u);

    // The next growth leaves as much spare as was in use before: 31 characters + 30 spare = 61.
    s.appendChar(L'y');
    EXPECT_EQ(s.getCapacity(), 61u);
    EXPECT_EQ(s.getCapacity() - s.length(), 30u);
    EXPECT_EQ(s.lastChar(), L'y');
}

TEST(StrStoreInlineTest, BlockAppendsAllocateExactly)
{
    StrStoreInline s(L"abcdefghijklmn");  // 14 characters
    // 14 + 3 = 17 characters do not fit inside. A block append takes exactly that much, without
    // the spare that appendChar() adds.
    s.append(L"xyz", 3);
    EXPECT_FALSE(s.isInline());
    EXPECT_EQ(s.getCapacity(), 17u);
    EXPECT_STREQ(s.getString(), L"abcdefghijklmnxyz");

    StrStoreInline small;
    small.append(L"abc");
    small.append(StrStore(L"def"));
    small.append(static_cast<const StrStoreBase *>(nullptr));
    small.append(L"", 0);
    EXPECT_TRUE(small.isInline());
    EXPECT_STREQ(small.getString(), L"abcdef");
    small.appendCharRepeated(L'-', 3);
    EXPECT_STREQ(small.getString(), L"abcdef---");
}

TEST(StrStoreInlineTest, CopiesPointIntoTheirOwnStorage)
{
    StrStoreInline source(L"short");
    StrStoreInline copy(source);
    EXPECT_TRUE(copy.isInline());
    // Short text lies inside the object, so a copied pointer would still lead into the source and
    // dangle once that is gone.
    EXPECT_NE(copy.getString(), source.getString());
    EXPECT_STREQ(copy.getString(), L"short");

    StrStoreInline longer(L"a text longer than fifteen");
    // clear() keeps the heap block, so the short text that follows stays on the heap instead of
    // moving inside.
    longer.clear();
    longer.append(L"tiny");
    StrStoreInline heapCopy(longer);  // a heap source gives an exact block
    EXPECT_FALSE(heapCopy.isInline());
    EXPECT_EQ(heapCopy.getCapacity(), 4u);

    StrStoreInline assigned;
    assigned = source;
    assigned = assigned;
    EXPECT_STREQ(assigned.getString(), L"short");

    // The source must give up its block and return to the empty inline form, or two objects would
    // own the same memory.
    StrStoreInline moved(std::move(longer));
    EXPECT_STREQ(moved.getString(), L"tiny");
    EXPECT_TRUE(longer.isInline());  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(longer.isEmpty());
    StrStoreInline target(L"a second text longer than fifteen");
    target.move(moved);
    EXPECT_STREQ(target.getString(), L"tiny");
    target = std::move(copy);
    EXPECT_TRUE(target.isInline());
    EXPECT_STREQ(target.getString(), L"short");

    // A fitted StrStore from a small-buffer string.
    StrStore fitted(static_cast<const StrStoreBase &>(target));
    // This capacity is one more than the 5 characters, while getCapacity() above gives 15 for 15
    // characters.
    EXPECT_EQ(fitted.capacity(), 6u);
}

TEST(StrStoreInlineTest, SpareGrowsWhenTextIsRemoved)
{
    StrStoreInline s(L"01234567890123456789");  // 20 characters
    s.append(L"abcde", 5);
    s.removeLast(5);
    EXPECT_EQ(s.getCapacity(), 25u);
    s.clear();
    EXPECT_EQ(s.getCapacity(), 25u);
    EXPECT_FALSE(s.isInline());
    s.setString(L"short");
    EXPECT_EQ(s.getCapacity(), 25u);
    // Unlike clear(), this gives up the block when the requested size fits inside the object.
    s.clearAndReserve(10);
    EXPECT_TRUE(s.isInline());

    s.clearAndReserve(40);
    EXPECT_EQ(s.getCapacity(), 40u);
    s.append(L"abc");
    s.shrinkToFit();
    EXPECT_TRUE(s.isInline());
    EXPECT_STREQ(s.getString(), L"abc");

    StrStoreInline big(L"0123456789012345678");
    big.appendChar(L'x');
    // 20 characters are too many for the inline form, so the block is cut to the length instead.
    big.shrinkToFit();
    EXPECT_EQ(big.getCapacity(), big.length());
    EXPECT_STREQ(big.getString(), L"0123456789012345678x");
}

TEST(StrStoreInlineTest, Editing)
{
    StrStoreInline s(L"key=value");
    // The result is the index of the character found, or -1 with the text unchanged.
    // removeTrailingChar() below returns how many characters it removed.
    EXPECT_EQ(s.truncateAtChar(L'#'), -1);
    EXPECT_STREQ(s.getString(), L"key=value");
    EXPECT_EQ(s.truncateAtChar(L'='), 3);
    EXPECT_STREQ(s.getString(), L"key");
    EXPECT_EQ(s.removeTrailingChar(L'y'), 1);
    EXPECT_EQ(s.removeTrailingChar(L'y'), 0);

    StrStoreInline words(L"a");
    words.appendWord(L" b");  // unlike StrStore, a space is added before a word with one
    EXPECT_STREQ(words.getString(), L"a  b");
    words.appendWord(StrStore(L"c"));
    words.appendWithComma(StrStore(L"d"));
    EXPECT_STREQ(words.getString(), L"a  b c, d");

    StrStoreInline t(L"  padded text that is long  ");
    t.trim();
    EXPECT_STREQ(t.getString(), L"padded text that is long");
    StrStoreInline r(L"x \t");
    r.trimRight();
    EXPECT_STREQ(r.getString(), L"x");
    StrStoreInline blank(L"   ");
    blank.trim();
    EXPECT_TRUE(blank.isEmpty());

    const wchar_t *text = L"range";
    // Both ends belong to the range, so 1 to 2 gives two characters; an end before the start gives
    // an empty string.
    StrStoreInline range(text + 1, text + 2);
    EXPECT_STREQ(range.getString(), L"an");
    range.setStringFromRange(text + 2, text);
    EXPECT_TRUE(range.isEmpty());
    range = L"abc";
    range = static_cast<const wchar_t *>(nullptr);
    EXPECT_TRUE(range.isEmpty());
    range.assign(static_cast<const StrStore *>(nullptr));
    EXPECT_TRUE(range.isEmpty());
}

TEST(StrStoreInlineTest, NumbersAndCharacters)
{
    EXPECT_STREQ(StrStoreInline(-12).getString(), L"-12");
    // The largest 32-bit unsigned value would print as -1 if it were taken as signed.
    EXPECT_STREQ(StrStoreInline(4294967295u).getString(), L"4294967295");
    // A wide character must become text, not its code 113.
    EXPECT_STREQ(StrStoreInline(L'q').getString(), L"q");
    StrStoreInline fromPointer(static_cast<const StrStore *>(nullptr));
    EXPECT_TRUE(fromPointer.isEmpty());

    // Copies 3 of the 6 characters and adds the NUL. The caller owns the array and frees it with
    // delete[].
    wchar_t *copy = copyToNewBuffer(L"abcdef", 3);
    EXPECT_STREQ(copy, L"abc");
    delete[] copy;
    // With the NUL this asks for 2^61 characters, which at 4 bytes each is 2^63 bytes, more than
    // an array can have. The size must be refused before the one-character source is read.
    EXPECT_THROW(copyToNewBuffer(L"x", (size_t{1} << 61) - 1), std::length_error);
}
