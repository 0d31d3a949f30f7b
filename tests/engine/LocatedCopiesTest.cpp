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

TEST(LocatedCopies, AnAppendedRangeKeepsThePlaceOfEveryCharacterItCopies)
{
    StrStoreEx oneLine = placedName(L"a href=x", 2, 5);
    StrStoreEx twoLines = placedName(L"a ti", 6, 30);
    twoLines.appendRangeWithLoc(L"tle=y", LocStore(7, 1));
    StrStoreEx unknownColumn = placedName(L"img src", 4, 0);
    const StrStoreEx unplaced{StrStore(L"td id")};
    const struct {
        const StrStoreEx *source;
        int64_t first;
        int64_t last;
    } cases[] = {{&oneLine, 2, 5},  {&oneLine, 0, 7},  {&oneLine, 7, 7},       {&twoLines, 2, 8},
                 {&twoLines, 5, 8}, {&twoLines, 0, 3}, {&unknownColumn, 4, 6}, {&unplaced, 3, 4}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        // Appended after a text of its own, the range's places start at the text's end.
        StrStoreEx out = placedName(L"<", 1, 1);
        appendLocatedRange(out, *c.source, c.first, c.last);
        const std::wstring copied(c.source->getString() + c.first, static_cast<size_t>(c.last - c.first + 1));
        EXPECT_EQ(std::wstring(out.getString()), L"<" + copied);
        for (int64_t i = c.first; i <= c.last; i++) {
            const LocStore want = c.source->locationAt(i, 0);
            const LocStore got = out.locationAt(1 + i - c.first, 0);
            EXPECT_EQ(got.isValid(), want.isValid()) << i;
            if (want.isValid()) {
                EXPECT_EQ(got.getLine(), want.getLine()) << i;
                EXPECT_EQ(got.getColumn(), want.getColumn()) << i;
            }
        }
        EXPECT_EQ(out.locationAt(0, 0).getColumn(), 1);
    }
    // A range outside the text appends nothing.
    StrStoreEx out = placedName(L"<", 1, 1);
    appendLocatedRange(out, oneLine, 6, 8);
    appendLocatedRange(out, oneLine, 3, 2);
    EXPECT_STREQ(out.getString(), L"<");
}

}  // namespace
