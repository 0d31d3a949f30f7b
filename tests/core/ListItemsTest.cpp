// The small appenders and list helpers that messages are built from: 64-bit numbers, list
// items joined with ", ", and string lists made from a list of texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/StrStore.h"
#include "core/StrStoreInline.h"
#include "core/StringArrayStore.h"

namespace {

TEST(ListItems, LongLongNumbersInDecimal)
{
    EXPECT_STREQ(StrStore(L"n=").appendLongLong(-1).getString(), L"n=-1");
    EXPECT_STREQ(StrStore().appendLongLong(std::numeric_limits<int64_t>::max()).getString(), L"9223372036854775807");
    // The smallest value has no positive counterpart in 64 bits, so simply negating it before
    // writing the digits would overflow.
    EXPECT_STREQ(StrStore().appendLongLong(std::numeric_limits<int64_t>::min()).getString(), L"-9223372036854775808");
}

TEST(ListItems, ItemsAreJoinedWithOneSeparator)
{
    StrStore list;
    const StrStore a(L"a"), b(L"b"), c(L"c"), empty;
    list.appendListItem(&a).appendListItem(&b).appendListItem(&c);
    EXPECT_STREQ(list.getString(), L"a, b, c");
    // A null or empty item adds neither text nor a separator, so no stray comma appears.
    list.appendListItem(nullptr).appendListItem(&empty);
    EXPECT_STREQ(list.getString(), L"a, b, c");
    // A text that already ends with the separator does not get a second one.
    StrStore ending(L"x, ");
    EXPECT_STREQ(ending.appendListItem(&a).getString(), L"x, a");

    StrStoreInline inline1;
    // Skipped items leave an empty list empty, and the first real item then gets no separator in
    // front.
    inline1.appendListItem(L"").appendListItem(nullptr);
    EXPECT_TRUE(inline1.isEmpty());
    inline1.appendListItem(L"max-age").appendListItem(L"pin-sha256");
    EXPECT_STREQ(inline1.getString(), L"max-age, pin-sha256");
}

TEST(ListItems, StringListsFromAListOfTexts)
{
    const wchar_t *const texts[] = {L"one", L"two", L"", L"after the end"};
    // The texts are read up to the first empty one, so "after the end" is not taken. An array has
    // to close with an empty text, as none does below.
    const StringArrayStore list(texts);
    ASSERT_EQ(list.getCount(), 2u);
    EXPECT_EQ(list.getMaxCount(), -1);
    EXPECT_STREQ(list.getItemText(0), L"one");
    EXPECT_STREQ(list.getItemText(1), L"two");
    const wchar_t *const none[] = {L""};
    EXPECT_EQ(StringArrayStore(none).getCount(), 0u);
}

}  // namespace
