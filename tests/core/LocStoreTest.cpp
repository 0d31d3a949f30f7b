/*
 * Checks a source position made of line, column and length, where -1 stands for unknown, and the
 * message text built from it. The setters clean up what they are given while the constructor
 * stores it unchanged, so the two ways of filling a position are tested apart. The last test
 * covers a text paired with such a position.
 */
#include "core/LocStore.h"

#include <gtest/gtest.h>

#include "core/LocatedText.h"
#include "core/StrStore.h"

TEST(LocStoreTest, SettersNormaliseUnknownValues)
{
    LocStore loc;
    EXPECT_FALSE(loc.isValid());
    EXPECT_EQ(loc.getLength(), -1);
    loc.setLine(7);
    EXPECT_TRUE(loc.isValid());
    EXPECT_EQ(loc.setColumn(0), -1);
    // A negative line is ignored and the old one stays, whereas a column or length of 0 becomes
    // -1.
    loc.setLine(-5);
    EXPECT_EQ(loc.getLine(), 7);
    loc.setLength(0);
    EXPECT_EQ(loc.getLength(), -1);
    loc.setColumnAndLine(3, 9);
    EXPECT_EQ(loc.getColumn(), 3);
    EXPECT_EQ(loc.getLine(), 9);
    // 3 - 5 is below the first column, so the column becomes unknown.
    loc.advanceColumn(-5);
    EXPECT_EQ(loc.getColumn(), -1);
    loc.advanceColumn(4);  // an unknown column stays unknown
    EXPECT_EQ(loc.getColumn(), -1);
    loc.nextLine();
    EXPECT_EQ(loc.getLine(), 10);
    loc.setFirstLine();
    EXPECT_EQ(loc.getLine(), 1);
    EXPECT_FALSE(loc.hasNoLine());

    // The constructor takes the line first, while setColumnAndLine() takes the column first.
    LocStore raw(0, 0);  // stored as given
    EXPECT_EQ(raw.getColumn(), 0);
    EXPECT_TRUE(raw.hasNoLine());
    EXPECT_FALSE(raw.hasColumn());
}

TEST(LocStoreTest, ShiftLeftCoversTheEarlierCharacters)
{
    LocStore loc(1, 5);
    loc.setLength(3);
    // The start moves left and the end stays: column 5 and length 3 become column 3 and length 5,
    // both ending before column 8.
    loc.shiftLeft(2);
    EXPECT_EQ(loc.getColumn(), 3);
    EXPECT_EQ(loc.getLength(), 5);
    // A shift of 5 from column 3 would pass the line start, so nothing changes.
    loc.shiftLeft(5);
    EXPECT_EQ(loc.getColumn(), 3);
    EXPECT_EQ(loc.getLength(), 5);

    LocStore noLength(1, 5);
    noLength.shiftLeft(1);
    EXPECT_EQ(noLength.getColumn(), 4);
    EXPECT_EQ(noLength.getLength(), -1);

    LocStore copy(2, 2);
    copy.assignOrReset(&loc);
    EXPECT_EQ(copy.getColumn(), 3);
    copy.assignOrReset(nullptr);
    EXPECT_FALSE(copy.isValid());
}

TEST(LocStoreTest, LineTexts)
{
    StrStore out;
    LocStore(7, -1).appendLineText(out, 0);
    EXPECT_STREQ(out.getString(), L" on line 7");
    out.clear();
    LocStore(7, -1).appendLineText(out, 1);
    EXPECT_STREQ(out.getString(), L" at line 7");
    out.clear();
    LocStore(7, 3).appendLineText(out, 0);
    EXPECT_STREQ(out.getString(), L" on line 7, column 3");
    out.clear();
    LocStore().appendLineText(out, 0);
    EXPECT_TRUE(out.isEmpty());
    out.appendLineColumn(LocStore(12, 4));
    EXPECT_STREQ(out.getString(), L"12:4");
}

TEST(LocStoreTest, LocatedTextCreatesItsTextOnFirstUse)
{
    LocatedText item;
    EXPECT_FALSE(item.location.isValid());
    EXPECT_EQ(item.text, nullptr);
    item.setText(L"a");
    item.setText(L"b");
    ASSERT_NE(item.text, nullptr);
    EXPECT_STREQ(item.text->getString(), L"b");
    // The copy gets a text of its own, so the later change to item does not reach it.
    LocatedText copy(item);
    item.setText(L"c");
    EXPECT_STREQ(copy.text->getString(), L"b");
}
