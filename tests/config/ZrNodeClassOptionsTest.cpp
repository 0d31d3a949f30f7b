/*
 * Checks that numbered options on an element read -1 until they are set, are carried into a copy
 * and go back to -1 on reset, and that markImplied sets two flags, one of which is cleared once an
 * end tag has been seen.
 */
#include "config/ZrNodeClass.h"

#include <gtest/gtest.h>

namespace {

TEST(ZrNodeClassOptions, ElementsKeepOptionsThroughCopies)
{
    ZrNodeClass element;
    element.setTagName(L"p");
    EXPECT_EQ(element.getValue(0), -1);  // none created yet
    element.createInt16Options(2);
    EXPECT_EQ(element.getValue(0), -1);
    element.setInt16Option(1, 7);
    element.setInt16Option(2, 9);  // past the options: ignored
    EXPECT_EQ(element.getValue(1), 7);
    EXPECT_EQ(element.getValue(2), -1);
    EXPECT_EQ(element.getValue(-1), -1);

    ZrNodeClass copy(element);
    EXPECT_EQ(copy.getValue(1), 7);
    element.reset(2);
    EXPECT_EQ(element.getValue(1), -1);

    // Without a tag name, creating and setting an option still reads back as -1.
    ZrNodeClass text;
    text.createInt16Options(2);
    text.setInt16Option(0, 1);
    EXPECT_EQ(text.getValue(0), -1);
}

TEST(ZrNodeClassOptions, MarkImpliedSuppliesTheEnd)
{
    ZrNodeClass element;
    element.setTagName(L"tbody");
    element.markImplied();
    EXPECT_TRUE(element.isFlag80());
    EXPECT_TRUE(element.isFlag100());
    element.markEndTagSeen();
    EXPECT_FALSE(element.isFlag100());
}

}  // namespace
