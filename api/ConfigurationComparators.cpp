/*
 * Holds one configuration, its database and an owner for callers without a handle, and orders
 * entry ids by their positions in that database. setComparatorGlobals has to run first for the
 * positions to count.
 */
#include "api/ConfigurationComparators.h"

#include "api/ConfigClass.h"
#include "api/EngineState.h"
#include "config/CfgStore.h"

namespace {

ConfigClass *thePublishedConfiguration = nullptr;
void *thePublishedOwner = nullptr;

// The difference of the positions of two ids; an id the table does not know counts as -1.
int32_t comparePositions(CfgStore::Table table, int32_t a, int32_t b)
{
    const CfgStore *store = EngineState::publishedCfgStore();
    // With no database published, the ids themselves give the order.
    if (!store)
        return a - b;
    const IntStore &positions = store->getIdIndex(table);
    // If id 7 is at position 2 and id 3 at position 5, the result is -3 and 7 sorts first. Unknown
    // ids come before known ones and equal each other.
    return positions.getAt(static_cast<uint64_t>(a)) - positions.getAt(static_cast<uint64_t>(b));
}

}  // namespace

void setComparatorGlobals(ConfigClass *config, void *owner)
{
    if (config)
        config->prepareStores(1);
    thePublishedConfiguration = config;
    EngineState::publishCfgStore(config ? config->getCfgStore() : nullptr);
    // A null owner keeps the one published earlier.
    if (owner)
        thePublishedOwner = owner;
}

ConfigClass *publishedConfiguration()
{
    return thePublishedConfiguration;
}

void *publishedOwner()
{
    return thePublishedOwner;
}

int32_t compareTagNameEntries(int32_t a, int32_t b)
{
    return comparePositions(CfgStore::tagNames, a, b);
}

int32_t compareAttributeEntries(const int32_t *a, const int32_t *b)
{
    return comparePositions(CfgStore::attributes, *a, *b);
}

int32_t compareAttributeValueEntries(int32_t a, int32_t b)
{
    return comparePositions(CfgStore::attributeValues, a, b);
}

int32_t compareCategoryEntries(int32_t a, int32_t b)
{
    return comparePositions(CfgStore::categories, a, b);
}
