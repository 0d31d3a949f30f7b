// Enabled categories: the ordered list, the flag table that mirrors it, the extra list the
// engine attaches and the ids of the HTML categories.
#include <algorithm>
#include <iterator>

#include "config/CfgStore.h"

bool CfgStore::isCategoryFlagSet(int64_t id) const
{
    return id >= 0 && id < categoryLimit && categoryFlags[id] != 0;
}

bool CfgStore::isCategoryEnabled(int64_t id) const
{
    if (id < 0 || id >= categoryLimit)
        return false;
    if (categoryFlags[id] != 0)
        return true;
    if (extraEnabled != nullptr)
        for (const int32_t *p = extraEnabled; *p != -1; p++)
            if (*p == id)
                return true;
    return false;
}

// The list stays in the order of the categories' positions in their table.
bool CfgStore::enableCategory(int64_t id)
{
    if (id < 0 || id >= categoryLimit)
        return false;
    if (categoryFlags[id] != 0)
        return true;
    int64_t position = positionOfId(categories, id);
    if (position < 0)
        return false;
    uint64_t at = 0;
    while (at < enabled.size() && positionOfId(categories, enabled.get(at)) < position)
        at++;
    enabled.add(0);
    for (uint64_t k = enabled.size() - 1; k > at; k--)
        enabled.set(k, enabled.get(k - 1));
    enabled.set(at, static_cast<int32_t>(id));
    categoryFlags[id] = 1;
    categoryGeneration++;
    setUnmodified(0);
    return true;
}

bool CfgStore::disableCategory(int64_t id)
{
    if (id < 0 || id > INT32_MAX || !enabled.removeSortedValue(static_cast<int32_t>(id)))
        return false;
    if (id < categoryLimit)
        categoryFlags[id] = 0;
    categoryGeneration++;
    setUnmodified(0);
    return true;
}

void CfgStore::resetEnabledCategories()
{
    if (enabled.isNotEmpty()) {
        enabled.clear();
        setUnmodified(0);
    }
    extraEnabled = nullptr;
    categoryGeneration++;
    markUsedIds();
    findCategoryIds();
}

void CfgStore::markUsedIds()
{
    std::fill(std::begin(categoryFlags), std::end(categoryFlags), 0);
    for (uint64_t k = 0; k < enabled.size(); k++) {
        int32_t id = enabled.get(k);
        if (id >= 0 && id < categoryLimit)
            categoryFlags[id] = 1;
    }
}

// Every run restores its list at its end: only the flags of the old and the new ids change
// (a flag is set only with its id in the list), not the whole table.
void CfgStore::setEnabledCategories(const IntStore &list)
{
    for (uint64_t k = 0; k < enabled.size(); k++) {
        const int32_t id = enabled.get(k);
        if (id >= 0 && id < categoryLimit)
            categoryFlags[id] = 0;
    }
    enabled = list;
    categoryGeneration++;
    for (uint64_t k = 0; k < enabled.size(); k++) {
        const int32_t id = enabled.get(k);
        if (id >= 0 && id < categoryLimit)
            categoryFlags[id] = 1;
    }
}

void CfgStore::findCategoryIds()
{
    int n = 0;
    for (int64_t p = 0; p < getCount(categories) && n < 19; p++) {
        const TagStore *entry = entryAt(categories, p);
        const StrStoreInline &categoryName = entry->getName();
        if (categoryName.beginsWith(L"HTML") || categoryName.equals(L"Style Sheets"))
            htmlCategoryIds[n++] = entry->getId();
    }
    htmlCategoryIds[n] = -1;
}
