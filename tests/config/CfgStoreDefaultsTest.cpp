/*
 * Checks what CfgStore::createDefaultConfiguration puts in its tables, the English texts built
 * from entries, and the removal of entries that nothing uses. Each test fills a CfgStore of its
 * own and shares no state with the others. Names are first turned into ids through idOf and idsOf,
 * since the describing methods take ids. Expected ids and counts rest on the order and number of
 * the built-in entries, so adding or moving one changes the numbers here.
 */
#include <gtest/gtest.h>

#include "config/CfgStore.h"

namespace {

constexpr CfgStore::Table T1 = CfgStore::attributes, T2 = CfgStore::attributeValues;

// The search gives a position in the table, which getId then turns into the id. A missing name
// gives position -1, so callers pass names that exist.
int32_t idOf(CfgStore &cfg, CfgStore::Table t, const wchar_t *name)
{
    return cfg.getId(t, CfgStore::byPosition, cfg.searchForNameFirst(t, name));
}

// Keeps the order of the names, which matters because describeIdList writes its items in reverse.
IntStore idsOf(CfgStore &cfg, std::initializer_list<const wchar_t *> names)
{
    IntStore ids;
    for (const wchar_t *name : names)
        ids.add(idOf(cfg, T2, name));
    return ids;
}

TEST(CfgStoreDefaults, BuiltInEntries)
{
    CfgStore cfg;
    // Added before the built-in entries, so that the counts below also depend on
    // createDefaultConfiguration clearing what the tables held.
    cfg.addEntry(CfgStore::tagNames, L"p", -1, 0, 0, 0, 0);
    EXPECT_EQ(cfg.createDefaultConfiguration(), 0);
    // One count for each table, in the order of allTables. The 50 attribute values have ids 0 to
    // 49, so the last one is found at 49 below.
    const int64_t counts[] = {2, 2, 50, 2, 4, 0};
    for (int t = 0; t < CfgStore::tableCount; t++)
        EXPECT_EQ(cfg.getCount(CfgStore::allTables[t]), counts[t]) << t;
    EXPECT_EQ(idOf(cfg, T2, L"(neg percent)"), 49);
    EXPECT_EQ(cfg.getType(T2, CfgStore::byId, 49), 70);
    EXPECT_EQ(idOf(cfg, T2, L"(string 3)"), 16);
    EXPECT_EQ(cfg.getValue(T2, CfgStore::byId, 16, 0), 9);
    EXPECT_EQ(cfg.getValue(T2, CfgStore::byId, 25, 1), 5);  // (boolean-html5)
    EXPECT_EQ(idOf(cfg, T1, L"(ignore unknown)"), 1);
    EXPECT_EQ(cfg.getType(CfgStore::entities, CfgStore::byId, 2), 1);
    EXPECT_EQ(cfg.getCategory(CfgStore::categories, CfgStore::byId, 1), -1);
    EXPECT_TRUE(cfg.isUnmodified());
    EXPECT_FALSE(cfg.hasFile());
}

TEST(CfgStoreDefaults, DescriptionsOfValues)
{
    CfgStore cfg;
    cfg.createDefaultConfiguration();
    // An ordinary value is described by its own name in quotes, a data type such as id 1 by a
    // phrase.
    int32_t center = cfg.addEntry(T2, L"center", -1, 0, 0, 0, 0);
    StrStore text;
    EXPECT_STREQ(cfg.getDataTypeDescription(text, center, nullptr).getString(), L"\"center\"");
    EXPECT_STREQ(cfg.getDataTypeDescription(text, 1, nullptr).getString(), L"a non-negative percent");
    // The store text is reused without clearing. Finding the error at position 0 shows that each
    // call replaces the old content.
    cfg.getDataTypeDescription(text, 8, nullptr);  // (ignore value)
    EXPECT_EQ(text.find(L"[ERROR 2018061500 (9)"), 0);
    EXPECT_TRUE(text.endsWithChar(L']'));
    // Starts at 0, so the 1 can only come from the call. The other calls pass null because they
    // don't need the flags.
    int32_t flags = 0;
    cfg.getDataTypeDescription(text, 5, &flags);
    EXPECT_EQ(flags, 1);
    // An unknown id gives an error text too, with -1 in the brackets. The part before it, "[ERROR
    // 2018061500 ", is 18 characters long, hence position 18.
    cfg.getDataTypeDescription(text, 999, nullptr);
    EXPECT_EQ(text.find(L"(-1)"), 18);
}

TEST(CfgStoreDefaults, ValueListsMergeForMessages)
{
    CfgStore cfg;
    cfg.createDefaultConfiguration();
    StringArrayStore out;
    // Two ids that together allow percents of either sign leave a single text, not two.
    cfg.describeIds(T2, idsOf(cfg, {L"(percent)", L"(neg percent)"}), out, 2, nullptr);
    ASSERT_EQ(out.getCount(), 1u);
    EXPECT_STREQ(out.getString(0), L"a percent");
    out.clear();
    // The wider type covers the narrower one, so again one text remains.
    cfg.describeIds(T2, idsOf(cfg, {L"(alphanum string)", L"(string)"}), out, 2, nullptr);
    ASSERT_EQ(out.getCount(), 1u);
    EXPECT_STREQ(out.getString(0), L"a non-empty string");
    out.clear();
    // The -1 is neither result the call gives in these tests, so a call that left flags alone
    // would be noticed.
    int32_t flags = -1;
    IntStore elements;
    elements.add(cfg.addEntry(CfgStore::tagNames, L"body", -1, 0, 0, 0, 0));
    cfg.describeIds(CfgStore::tagNames, elements, out, 0, &flags);
    EXPECT_STREQ(out.getString(0), L"<body>");
    EXPECT_EQ(flags, 1);
    EXPECT_THROW(cfg.describeIds(T2, elements, out, 3, nullptr), Exception);

    StrStore text(L"Expected ");
    cfg.addEntry(T2, L"(NOT negative)", -1, 45, 7, 6, 0);  // a data type files of version 8 gain
    // Ids in extra are not list items: they become the closing sentence "The value must not be
    // ...". Of the four ids in the main list, "(NOT whitespace)" adds no item, which leaves three.
    IntStore extra = idsOf(cfg, {L"(NOT negative)"});
    cfg.describeIdList(T2, idsOf(cfg, {L"(pos integer)", L"(zero)", L"(NOT whitespace)", L"(percent)"}), text, 2, true,
                       nullptr, &extra);
    // Descriptions are added at the front of the list, so they read in reverse order.
    EXPECT_STREQ(text.getString(),
                 L"Expected a non-negative percent, \"0\" (zero), and a positive (1 or greater) integer. "
                 L"The value must not be negative.");
    // Needed because describeIdList appends, as the kept "Expected " above shows.
    text.clear();
    extra.add(idOf(cfg, T2, L"(NOT zero)"));
    cfg.describeIdList(T2, idsOf(cfg, {L"(pos integer)", L"(zero)"}), text, 2, false, nullptr, &extra);
    EXPECT_STREQ(text.getString(),
                 L"\"0\" (zero) or a positive (1 or greater) integer. The value must not be negative or zero.");
}

TEST(CfgStoreDefaults, NameListsReadLastGivenFirstWithTheirConjunction)
{
    CfgStore cfg;
    cfg.createDefaultConfiguration();
    for (const wchar_t *name : {L"p", L"div", L"body"})
        cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
    for (const wchar_t *name : {L"alt", L"href"})
        cfg.addEntry(T1, name, -1, 0, 0, 0, 0);
    struct Case {
        CfgStore::Table table;
        std::initializer_list<const wchar_t *> names;
        bool joinWithAnd;
        const wchar_t *expected;
        int32_t flags;
    };
    // Two items are joined without a comma, three with commas and one before the conjunction. The
    // flags become 1 when "body" is in the list, at any place.
    const Case cases[] = {
        {CfgStore::tagNames, {}, true, L"Use ", 0},
        {CfgStore::tagNames, {L"p"}, true, L"Use <p>", 0},
        {CfgStore::tagNames, {L"p", L"div"}, true, L"Use <div> and <p>", 0},
        {CfgStore::tagNames, {L"p", L"div"}, false, L"Use <div> or <p>", 0},
        {CfgStore::tagNames, {L"p", L"div", L"body"}, true, L"Use <body>, <div>, and <p>", 1},
        {CfgStore::tagNames, {L"body", L"p", L"div"}, false, L"Use <div>, <p>, or <body>", 1},
        {T1, {L"alt", L"href"}, false, L"Use \"href\" or \"alt\"", 0},
        {T1, {L"alt"}, true, L"Use \"alt\"", 0},
    };
    for (const Case &c : cases) {
        IntStore ids;
        for (const wchar_t *name : c.names)
            ids.add(idOf(cfg, c.table, name));
        StrStore text(L"Use ");
        int32_t flags = -1;
        cfg.describeIdList(c.table, ids, text, 0, c.joinWithAnd, &flags, nullptr);
        EXPECT_STREQ(text.getString(), c.expected);
        EXPECT_EQ(flags, c.flags) << c.expected;
        // The list as the ids' descriptions, joined as prose, reads the same.
        StringArrayStore items;
        cfg.describeIds(c.table, ids, items, 0, nullptr);
        StrStore joined(L"Use ");
        // Code 13 joins with "and", 25 with "or", to match joinWithAnd.
        items.join(joined, c.joinWithAnd ? 13 : 25);
        EXPECT_STREQ(joined.getString(), c.expected);
    }
}

TEST(CfgStoreDefaults, CleaningRemovesUndefinedAndUnusedEntries)
{
    CfgStore cfg;
    cfg.createDefaultConfiguration();
    // The number of deleted entries is read from the report on standard output, since the return
    // value is true in both runs.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(cfg.cleanConfiguration(nullptr));
    std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        said.find("0 tag names deleted, 0 attributes deleted, 0 attribute values deleted, and 0 entities deleted."),
        std::string::npos);

    cfg.addEntry(CfgStore::tagNames, L"gone", -1, 0, 0, 0, 1);  // in "(undefined)"
    int32_t kept = cfg.addEntry(CfgStore::tagNames, L"kept", -1, 0, 0, 0, 0);
    int32_t used = cfg.addEntry(T1, L"used", -1, 0, 0, 0, 0);
    cfg.addEntry(T1, L"unused", -1, 0, 0, 0, 0);
    int32_t literal = cfg.addEntry(T2, L"yes", -1, 0, 0, 0, 0);
    cfg.addEntry(T2, L"orphan", -1, 0, 0, 0, 0);
    // Links kept to used through the tag's list 2, and used to "yes" through the attribute's list
    // 0. Nothing refers to "unused" or "orphan", so cleaning takes them.
    cfg.getList(CfgStore::tagNames, CfgStore::byId, kept, 2).add(used);
    cfg.getList(T1, CfgStore::byId, used, 0).add(literal);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(cfg.cleanConfiguration(nullptr));
    said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("1 tag names deleted, 1 attributes deleted, 1 attribute values deleted, and 0 entities"),
              std::string::npos);
    EXPECT_EQ(cfg.searchForNameFirst(T2, L"orphan"), -1);
    EXPECT_GE(cfg.searchForNameFirst(T2, L"yes"), 0);
    // 50 built-in values plus two added minus "orphan". The built-in values stay although no list
    // names them.
    EXPECT_EQ(cfg.getCount(T2), 51);
}

}  // namespace
