// Located copies of names, reused from one tag to the next: a lease holds the name and its
// places whatever came before, and a lease taken inside another never touches the outer one.
#include <gtest/gtest.h>

#include "core/LocStore.h"
#include "core/StrStoreEx.h"
#include "engine/html/TokenText.h"

namespace {

StrStoreEx placedName(const wchar_t *text, int64_t line, int64_t column)
{
    StrStoreEx name;
    setLocatedText(name, text, LocStore(line, column));
    return name;
}

TEST(LocatedCopies, ALeaseHoldsItsNameAndPlacesAndNestedLeasesHoldTheirOwn)
{
    LocatedCopies copies;
    const StrStoreEx longName = placedName(L"blockquote", 3, 7);
    const StrStoreEx shortName = placedName(L"b", 9, 2);
    // A name on two lines: its second part keeps a place of its own.
    StrStoreEx split = placedName(L"x-", 4, 20);
    split.appendRangeWithLoc(L"y", LocStore(5, 1));
    const StrStoreEx unplaced{StrStore(L"td")};
    {
        LocatedCopies::Lease outer(copies, longName);
        EXPECT_STREQ(outer.text().getString(), L"blockquote");
        {
            LocatedCopies::Lease inner(copies, split);
            EXPECT_STREQ(inner.text().getString(), L"x-y");
            EXPECT_NE(&inner.text(), &outer.text());
            EXPECT_EQ(inner.text().locationAt(2, 0).getLine(), 5);
            EXPECT_EQ(inner.text().locationAt(1, 0).getColumn(), 21);
        }
        EXPECT_STREQ(outer.text().getString(), L"blockquote");
        EXPECT_EQ(outer.text().locationAt(4, 0).getColumn(), 11);
    }
    // The copies are taken again: a shorter name and one without places leave nothing of the
    // names before them.
    const struct {
        const StrStoreEx *name;
        const wchar_t *text;
        int64_t line;
    } cases[] = {{&shortName, L"b", 9}, {&unplaced, L"td", -1}, {&split, L"x-y", 4}, {&longName, L"blockquote", 3}};
    for (const auto &c : cases) {
        LocatedCopies::Lease outer(copies, *c.name);
        LocatedCopies::Lease inner(copies, *c.name);
        for (StrStoreEx *copy : {&outer.text(), &inner.text()}) {
            EXPECT_STREQ(copy->getString(), c.text);
            EXPECT_EQ(copy->locationAt(0, 0).getLine(), c.line) << c.text;
            EXPECT_EQ(copy->hasCharLocTable(), c.name->hasCharLocTable()) << c.text;
        }
    }
}

}  // namespace
