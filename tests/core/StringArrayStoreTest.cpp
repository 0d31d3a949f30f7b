/*
 * Exercises StringArrayStore, a list of strings steered by numeric flags, and the StrStoreList
 * helpers that join texts as prose. Most tests build a list, run an operation and compare the
 * snapshot taken by texts(). addString puts a new text at the front unless 0x20 is given, while
 * appendString puts it at the end. The C arrays passed in end at a null pointer or an empty text,
 * depending on the call.
 */
#include "core/StringArrayStore.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/StrStoreList.h"

namespace {

std::vector<std::wstring> texts(const StringArrayStore &list)
{
    std::vector<std::wstring> out;
    for (uint64_t i = 0; i < list.getCount(); i++)
        out.push_back(list.getString(i));
    return out;
}

using Texts = std::vector<std::wstring>;

std::wstring joined(const StringArrayStore &list, uint32_t flags)
{
    StrStore out;
    // The text is copied into the result before out is destroyed.
    return list.join(out, flags).getString();
}

}  // namespace

TEST(StringArrayStoreTest, FrontBackAndEmptyTexts)
{
    StringArrayStore list;
    // An empty text is refused by default; 0x100 reports success without storing it, and 0x200
    // stores it.
    EXPECT_FALSE(list.addString(L""));
    EXPECT_TRUE(list.addString(L"", 0x100));
    EXPECT_EQ(list.getCount(), 0u);
    EXPECT_TRUE(list.addString(L"", 0x200));
    EXPECT_EQ(list.getCount(), 1u);
    EXPECT_FALSE(list.addString(static_cast<const wchar_t *>(nullptr)));

    StringArrayStore front;
    for (auto t : {L"one", L"two", L"three"})
        front.addString(t);
    EXPECT_EQ(texts(front), (Texts{L"three", L"two", L"one"}));
    StringArrayStore back;
    int64_t index = -5;
    for (auto t : {L"one", L"two", L"three"})
        back.addString(t, 0x20, &index);
    EXPECT_EQ(texts(back), (Texts{L"one", L"two", L"three"}));
    EXPECT_EQ(index, 2);

    EXPECT_THROW(back.addStringEx2(L"x", 3, nullptr, 0), Exception);
    EXPECT_EQ(back.getStrStoreOrEmpty(7).size(), 0u);
    EXPECT_EQ(back.getString(7), nullptr);
    EXPECT_EQ(back.getStringChecked(-1), nullptr);
    EXPECT_STREQ(back.getStringChecked(1), L"two");
}

TEST(StringArrayStoreTest, MaximumCount)
{
    StringArrayStore list(2);
    // New texts push the oldest off the end: a, then b a, then c b. 0x40 lets the list grow past
    // the maximum, and the next plain add cuts it back to 2.
    for (auto t : {L"a", L"b", L"c"})
        list.addString(t);
    EXPECT_EQ(texts(list), (Texts{L"c", L"b"}));
    list.addString(L"d", 0x40);
    EXPECT_EQ(list.getCount(), 3u);
    list.addString(L"e");
    EXPECT_EQ(texts(list), (Texts{L"e", L"d"}));

    // Appended at the end of a full list, the new text itself is cut.
    int64_t index = 0;
    EXPECT_TRUE(list.addString(L"f", 0x20, &index));
    // The text was accepted and cut at once, which shows as success with index -1.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(list.appendAndGet(L"g"), nullptr);
}

TEST(StringArrayStoreTest, UniqueAndReplace)
{
    StringArrayStore list;
    list.appendString(L"Alpha");
    EXPECT_FALSE(list.addString(L"ALPHA", 0x80));
    // 0x4 makes the comparison case-sensitive, so ALPHA no longer counts as a duplicate.
    EXPECT_TRUE(list.addString(L"ALPHA", 0x80 | 0x4));
    EXPECT_EQ(list.getCount(), 2u);

    // 0x2 | 0x10: the old entries go, the older text stays at the new position.
    StringArrayStore r;
    for (auto t : {L"x", L"Beta", L"y"})
        r.appendString(t);
    int64_t index = -1;
    EXPECT_TRUE(r.addString(L"BETA", 0x2 | 0x10 | 0x20, &index));
    EXPECT_EQ(texts(r), (Texts{L"x", L"y", L"Beta"}));
    EXPECT_EQ(index, 2);

    // 0x8: "name(...)" replaces entries that start with "name".
    StringArrayStore p;
    for (auto t : {L"rgb(1)", L"rgba(2)", L"hsl(3)"})
        p.appendString(t);
    // The name RGB is compared without case and as a prefix, so rgba(2) goes as well as rgb(1).
    p.addString(L"RGB(9)", 0x2 | 0x8);
    EXPECT_EQ(texts(p), (Texts{L"RGB(9)", L"hsl(3)"}));

    StrStore owned(L"  spaced   out ");
    // The list takes the text over and leaves owned empty. Outer spaces go and inner runs shrink
    // to one.
    EXPECT_TRUE(p.addString(&owned, 0x800 | 0x400 | 0x1000 | 0x20));
    EXPECT_TRUE(owned.isEmpty());
    EXPECT_STREQ(p.getString(2), L"spaced out");
}

TEST(StringArrayStoreTest, Finding)
{
    StringArrayStore list;
    for (auto t : {L"Apple", L"pear", L""})
        list.appendString(t, 0x200);
    // Without 4 the result is 1 for found and 0 for not found; with 4 it is the position or -1.
    // Flag 1 makes case count, and 2 looks for the items inside the given text.
    EXPECT_EQ(list.findString(L"apple", 0), 1);
    EXPECT_EQ(list.findString(L"apple", 1), 0);
    EXPECT_EQ(list.findString(L"PEAR", 4), 1);
    EXPECT_EQ(list.findString(L"plum", 4), -1);
    EXPECT_EQ(list.findString(nullptr, 4), -1);
    EXPECT_EQ(list.findString(L"a big PEAR tree", 2 | 4), 1);  // empty items never match inside
    EXPECT_EQ(list.findString(L"a big PEAR tree", 1 | 2), 0);
    EXPECT_EQ(list.find(static_cast<const StrStoreBase *>(nullptr), 4), -1);
    EXPECT_TRUE(list.containsNoCase(StrStore(L"APPLE")));
    EXPECT_FALSE(list.contains(StrStore(L"APPLE")));
    const wchar_t *any[] = {L"fig", L"PEAR", nullptr};
    EXPECT_TRUE(list.containsAnyNoCase(any));
    list.appendString(L"APPLE");
    EXPECT_EQ(list.countNoCase(L"apple"), 2u);
    EXPECT_EQ(list.findText(L"APPLE"), list.get(3));
    EXPECT_EQ(list.findStrStore(StrStore(L"apple")), nullptr);
}

TEST(StringArrayStoreTest, JoinAsProse)
{
    StringArrayStore list;
    EXPECT_EQ(joined(list, 4), L"");
    list.appendString(L"a");
    EXPECT_EQ(joined(list, 4), L"\"a\"");
    list.appendString(L"b c");
    // 1 leaves out the quotes, 4 joins with "and", 0x10 with "or". Two items take no comma, while
    // three also get one before the joining word.
    EXPECT_EQ(joined(list, 1 | 4), L"a and b c");
    EXPECT_EQ(joined(list, 0x10), L"\"a\" or \"b c\"");
    EXPECT_EQ(joined(list, 0x20 | 0x40), L"<a>, b c");
    list.appendString(L"d");
    EXPECT_EQ(joined(list, 4), L"\"a\", \"b c\", and \"d\"");
    // 2 leaves out the first item, and 8 below keeps what out already holds.
    EXPECT_EQ(joined(list, 2 | 1), L"b c, d");
    StrStore out(L"x: ");
    list.join(out, 8 | 1);
    EXPECT_STREQ(out.getString(), L"x: a, b c, d");
    EXPECT_STREQ(list.joinToString(1).getString(), L"a, b c, d");

    // The empty text ends the array, so z is not reached and the count is 2.
    const wchar_t *words[] = {L"x", L"y", L"", L"z"};
    int64_t count = 0;
    StrStore prose;
    joinList(prose, words, 1 | 0x10, &count);
    EXPECT_STREQ(prose.getString(), L"x or y");
    EXPECT_EQ(count, 2);
    EXPECT_EQ(countListEntries(words), 2u);
    EXPECT_EQ(countListEntries(nullptr), 0u);
}

TEST(StringArrayStoreTest, Split)
{
    struct Case {
        const wchar_t *text;
        wchar_t separator;
        uint32_t flags;
        Texts expected;
    };
    // 2 drops empty pieces except one at the very end, which 1 drops: ",a," with 2 keeps a and the
    // last empty piece. 4 trims the pieces, 8 splits at white space, and a separator of 0 without
    // 8 does not split.
    const Case cases[] = {
        {L"a,,b", L',', 0, {L"a", L"", L"b"}},
        {L"a,,b", L',', 2, {L"a", L"b"}},
        {L",a,", L',', 2, {L"a", L""}},
        {L"a,", L',', 1, {L"a"}},
        {L"a,b", 0, 0, {L"a,b"}},
        {L" a , b ", L',', 4, {L"a", L"b"}},
        {L"a \t b\n", 0, 8 | 2 | 1, {L"a", L"b"}},
    };
    for (const auto &c : cases) {
        StringArrayStore list(1);  // split pieces ignore the maximum
        list.split(c.text, c.separator, c.flags);
        EXPECT_EQ(texts(list), c.expected) << c.text;
    }
    StringArrayStore list;
    list.appendString(L"old");
    // 0x10 clears the list first, while splitWords adds to it.
    list.split(StrStore(L"x;y"), L';', 0x10);
    EXPECT_EQ(texts(list), (Texts{L"x", L"y"}));
    list.splitWords(L"  p  q ");
    EXPECT_EQ(texts(list), (Texts{L"x", L"y", L"p", L"q"}));
}

TEST(StringArrayStoreTest, SplitQuoted)
{
    StringArrayStore list;
    // Separators inside either kind of quotes do not split, the quotes are removed, and the empty
    // piece is dropped.
    list.splitQuoted(L" \"a, b\" , 'c,d' ,, e ", L',', 0);
    EXPECT_EQ(texts(list), (Texts{L"a, b", L"c,d", L"e"}));
    StringArrayStore keep;
    // With these flags the double quotes stay, and the apostrophe inside it's does not open a
    // quotation.
    keep.splitQuoted(L"\"a,b\",it's, x", L',', 2 | 4);
    EXPECT_EQ(texts(keep), (Texts{L"\"a,b\"", L"it's", L"x"}));
    StringArrayStore open;
    // A quote that is not closed runs to the end, so the last comma does not split.
    open.splitQuoted(L"a,\"b,c", L',', 0);
    EXPECT_EQ(texts(open), (Texts{L"a", L"\"b,c"}));
}

TEST(StringArrayStoreTest, DuplicatesAndEditing)
{
    StringArrayStore list;
    for (auto t : {L"a", L"B", L"b", L"a", L"c", L"A"})
        list.appendString(t);
    StringArrayStore dups;
    // A text with several copies is reported once, and the next call replaces the earlier result
    // in dups.
    list.findDuplicates(dups, false);
    EXPECT_EQ(texts(dups), (Texts{L"B", L"a"}));
    list.findDuplicates(dups, true);
    EXPECT_EQ(texts(dups), (Texts{L"a"}));

    StringArrayStore copy(list);
    // The first occurrence stays. When case counts, one a goes; when it does not, b, a and A go.
    EXPECT_EQ(copy.removeDuplicates(true), 1u);
    EXPECT_EQ(texts(copy), (Texts{L"a", L"B", L"b", L"c", L"A"}));
    EXPECT_EQ(list.removeDuplicates(false), 3u);
    EXPECT_EQ(texts(list), (Texts{L"a", L"B", L"c"}));

    EXPECT_EQ(list.truncateTo(5), 0);
    EXPECT_EQ(list.truncateTo(1), 2);
    EXPECT_TRUE(list.removeItemChecked(0));
    EXPECT_FALSE(list.removeItemChecked(-1));

    StringArrayStore q;
    q.appendString(L" x ");
    // Trimming has to come first, since quotes would shield the spaces.
    q.trimAll();
    q.quoteAll();
    EXPECT_EQ(texts(q), (Texts{L"\"x\""}));
    StringArrayStore prefixed;
    prefixed.addWithPrefix(q, StrStore(L"-"));
    // Appending a list to itself must add just the items present at the start, so one becomes two.
    prefixed.appendAll(prefixed);
    EXPECT_EQ(texts(prefixed), (Texts{L"-\"x\"", L"-\"x\""}));
}

TEST(StringArrayStoreTest, CopiesOwnTheirItems)
{
    StringArrayStore list(3);
    list.appendString(L"a");
    list.getItem(0)->values = new IntStore(2, 7);
    // The copy needs its own IntStore, or both items would point at the same one.
    StringArrayStore copy(list);
    EXPECT_EQ(copy.getMaxCount(), 3);
    ASSERT_NE(copy.getItem(0)->values, nullptr);
    EXPECT_NE(copy.getItem(0)->values, list.getItem(0)->values);
    EXPECT_EQ(copy.getItem(0)->values->size(), 2u);
    copy.get(0)->setString(L"changed");
    EXPECT_STREQ(list.getString(0), L"a");

    const wchar_t *strings[] = {L"s0", L"s1", L"", L"s3", nullptr};
    const int32_t indexes[] = {2, 4, -1};
    StringArrayStore picked;
    // The base 1 is subtracted: 2 and 4 pick strings[1] and strings[3], and -1 ends the indexes.
    picked.appendStringsByIndex(strings, indexes, 1);
    EXPECT_EQ(texts(picked), (Texts{L"s1", L"s3"}));
    StringArrayStore from;
    // Reading starts at strings[1]. With these flags the empty text is skipped, while with flags 0
    // below it ends the reading.
    from.appendStringsFrom(strings, 1, 1 | 2);
    EXPECT_EQ(texts(from), (Texts{L"s1", L"s3"}));
    StringArrayStore untilEmpty;
    untilEmpty.appendStringsFrom(strings, 0, 0);
    EXPECT_EQ(texts(untilEmpty), (Texts{L"s0", L"s1"}));
    EXPECT_TRUE(untilEmpty.appendStringA("caf\xc3\xa9"));
    EXPECT_STREQ(untilEmpty.getString(2), L"caf\u00e9");
}

TEST(StrStoreListTest, AndOrProse)
{
    StrStoreList list;
    StrStore out;
    EXPECT_EQ(joinWithAndOr(list, out, 2), 0u);
    addText(list, L"a", 0);
    // A null text adds no entry.
    addText(list, nullptr, 0);
    addText(list, L"b", 0);
    joinWithAndOr(list, out, 0);
    EXPECT_STREQ(out.getString(), L"a or b");
    const wchar_t *more[] = {L"c", nullptr};
    // Quoting is chosen when a text is added, so c alone is quoted. The last argument of the join
    // picks "and" (2) or "or" (0), and out is replaced by each call.
    addStrings(list, more, 1);
    joinWithAndOr(list, out, 2);
    EXPECT_STREQ(out.getString(), L"a, b, and \"c\"");
    const wchar_t *words[] = {L"x", L"y", L"z", L""};
    EXPECT_EQ(joinQuotedList(words, out, 0), 3u);
    EXPECT_STREQ(out.getString(), L"\"x\", \"y\", or \"z\"");
}
