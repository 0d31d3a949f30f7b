/*
 * Checks the comparators that order configuration entries given only their ids. An id says nothing
 * about order by itself, so the comparators look the entries up in the store published through
 * EngineState, which must be in place before a comparison runs. setComparatorGlobals publishes a
 * configuration, its store and an owner together.
 */
#include "api/ConfigurationComparators.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "api/ConfigClass.h"
#include "api/EngineState.h"
#include "config/CfgStore.h"
#include "core/IntStore.h"

namespace {

TEST(ConfigurationComparators, OrderIdsByTheEntriesPositions)
{
    CfgStore store;
    // Ids in the order "b", "a", "c"; sorted by name "a" comes first.
    int32_t b[4], a[4], c[4];
    for (int t = 0; t < 4; t++) {
        b[t] = store.addEntry(CfgStore::allTables[t], L"qb", -1, 0, -1, -1, 0);
        a[t] = store.addEntry(CfgStore::allTables[t], L"qa", -1, 0, -1, -1, 0);
        c[t] = store.addEntry(CfgStore::allTables[t], L"qc", -1, 0, -1, -1, 0);
        ASSERT_GE(std::min({a[t], b[t], c[t]}), 0);
    }
    // The published store is shared state, and this one is a local object, so the earlier pointer
    // is put back before the store goes out of scope.
    CfgStore *previous = EngineState::publishedCfgStore();
    EngineState::publishCfgStore(&store);
    EXPECT_GT(compareTagNameEntries(b[0], a[0]), 0);
    EXPECT_LT(compareAttributeValueEntries(a[2], c[2]), 0);
    EXPECT_LT(compareCategoryEntries(b[3], c[3]), 0);
    EXPECT_EQ(compareAttributeValueEntries(c[2], c[2]), 0);
    // This comparator takes pointers to the ids, unlike the others, which take the ids by value.
    EXPECT_GT(compareAttributeEntries(&c[1], &b[1]), 0);

    IntStore ids;
    for (int32_t id : {c[0], b[0], a[0]})
        ids.insertSorted(id, &compareTagNameEntries);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids.get(0), a[0]);
    EXPECT_EQ(ids.get(1), b[0]);
    EXPECT_EQ(ids.get(2), c[0]);
    EngineState::publishCfgStore(previous);
}

TEST(ConfigurationComparators, PublishingGivesTheConfigurationADatabase)
{
    ConfigClass config;
    ASSERT_EQ(config.getCfgStore(), nullptr);
    int owner = 0;
    setComparatorGlobals(&config, &owner);
    ASSERT_NE(config.getCfgStore(), nullptr);
    EXPECT_EQ(EngineState::publishedCfgStore(), config.getCfgStore());
    EXPECT_EQ(publishedConfiguration(), &config);
    EXPECT_EQ(publishedOwner(), &owner);
    // Publishing null also withdraws the store, so nothing points at the local configuration after
    // the test.
    setComparatorGlobals(nullptr, nullptr);
    EXPECT_EQ(publishedOwner(), &owner);  // a null owner does not replace the last one
    EXPECT_EQ(publishedConfiguration(), nullptr);
    EXPECT_EQ(EngineState::publishedCfgStore(), nullptr);
}

}  // namespace
