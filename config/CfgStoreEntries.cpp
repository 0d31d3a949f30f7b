// Addressing entries by id or position, reading and changing them, adding and deleting them.
#include <cwchar>

#include "config/CfgStore.h"
#include "core/Exception.h"

namespace {

// Table order: the name as the name search compares it, then the id.
int compareEntries(const TagStore &a, const TagStore &b)
{
    // The name decides first and ids only break ties, so entries whose names compare equal stand
    // in ascending id order. insertPosition relies on every table being kept in this order.
    int r = CfgStore::compareNames(a.getName().getString(), b.getName().getString());
    if (r != 0)
        return r;
    return a.getId() < b.getId() ? -1 : (a.getId() > b.getId() ? 1 : 0);
}

}  // namespace

// An entry that can't be resolved yields nameFallback, so the caller gets a reference either way.
// A position that resolves but has no entry means the table and its index disagree, and that
// throws.
const StrStoreInline &CfgStore::name(Table t, int m, int64_t i) const
{
    int64_t position = resolvePosition(t, m, i);
    if (position < 0)
        return nameFallback;
    const TagStore *entry = entryAt(t, position);
    if (entry == nullptr)
        throw Exception(L"CfgStore::name(): 2011032201");
    return entry->getName();
}

// Works on a bare position without resolving or checking it, so the caller must pass one below
// getCount(t).
const StrStoreInline &CfgStore::nameAt(Table t, int64_t position) const
{
    return entryAt(t, position)->getName();
}

const wchar_t *CfgStore::nameTextAt(Table t, int64_t position) const
{
    return entryAt(t, position)->getName().getString();
}

// The getters from here on share one convention: getEntry resolves the address by id or position,
// and a missing entry gives -1 instead of an exception.
int32_t CfgStore::getId(Table t, int m, int64_t i) const
{
    const TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->getId() : -1;
}

int32_t CfgStore::getType(Table t, int m, int64_t i) const
{
    const TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->getType() : -1;
}

int32_t CfgStore::getEntryKind(Table t, int64_t id) const
{
    return getType(t, byId, id);
}

int32_t CfgStore::getCategory(Table t, int m, int64_t i) const
{
    const TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->getCategory() : -1;
}

// A found entry marks the configuration as changed even when it already had this category; a
// missing one leaves the flag alone.
bool CfgStore::setCategory(Table t, int m, int64_t i, int32_t category)
{
    TagStore *entry = getEntry(t, m, i);
    if (entry == nullptr)
        return false;
    entry->setCategory(category);
    setUnmodified(0);
    return true;
}

// The result -1 does not prove that the entry is missing: addEntry itself fills values 2 and 3 of
// a new definition with -1.
int32_t CfgStore::getValue(Table t, int m, int64_t i, int index)
{
    TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->getValue(index) : -1;
}

int32_t CfgStore::peekValue(Table t, int m, int64_t i, int index) const
{
    const TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->peekValue(index) : -1;
}

// The entry itself may refuse the index or value. The configuration is marked as changed only
// after it has accepted them.
bool CfgStore::setValue(Table t, int m, int64_t i, int index, int32_t value)
{
    TagStore *entry = getEntry(t, m, i);
    if (entry == nullptr || !entry->setValue(index, value))
        return false;
    setUnmodified(0);
    return true;
}

// Stops at the first entry that refuses the value, and the entries before it keep the new one. An
// empty table returns true.
bool CfgStore::setValueAll(Table t, int index, int32_t value)
{
    int64_t n = getCount(t);
    for (int64_t p = 0; p < n; p++)
        if (!setValue(t, byPosition, p, index, value))
            return false;
    return true;
}

// List 3 of an element is its expanded attribute list; it is rebuilt when stale.
void CfgStore::refreshListIfStale(Table t, int64_t position, int list)
{
    // Value 5 of an element tells whether list 3 is current: 1 means it is, and anything else
    // triggers the expansion. removeFromList sets it to 0 after a change to list 2. The position
    // must already be checked, since it is used here directly.
    if (t == tagNames && list == 3 && entryAt(t, position)->peekValue(5) != 1)
        expandAttributeList(position, false);
}

int64_t CfgStore::getListCount(Table t, int m, int64_t i, int list)
{
    int64_t position = resolvePosition(t, m, i);
    if (position < 0 || !validList(list))
        return -1;
    // The refresh has to come before the count is taken, or a stale list 3 would report its old
    // length.
    refreshListIfStale(t, position, list);
    return static_cast<int64_t>(entryAt(t, position)->getListCount(list));
}

int32_t CfgStore::getListItem(Table t, int m, int64_t i, int list, int64_t k)
{
    int64_t position = resolvePosition(t, m, i);
    if (position < 0 || !validList(list))
        return -1;
    refreshListIfStale(t, position, list);
    return entryAt(t, position)->getListItem(list, k);
}

// Hands out the list itself for changing, so there is no -1 to return and a bad address throws.
// The change is noted up front because edits through the reference are not seen here. Unlike
// getListCount and getListItem, it does not refresh list 3, and it leaves the unmodified flag to
// the caller.
IntStore &CfgStore::getList(Table t, int m, int64_t i, int list)
{
    noteChange();
    int64_t position = resolvePosition(t, m, i);
    if (position < 0 || !validList(list))
        throw Exception(L"2017072000");
    return entryAt(t, position)->getList(list);
}

IntStore &CfgStore::getListAt(Table t, int64_t position, int list)
{
    noteChange();
    if (!isValidPosition(t, position) || !validList(list))
        throw Exception(L"2017072000");
    return entryAt(t, position)->getList(list);
}

int64_t CfgStore::getListCountAt(Table t, int64_t position, int list)
{
    if (!isValidPosition(t, position) || !validList(list))
        return -1;
    refreshListIfStale(t, position, list);
    return static_cast<int64_t>(entryAt(t, position)->getListCount(list));
}

bool CfgStore::removeFromList(Table t, int m, int64_t i, int list, int32_t value, IntComparator compare)
{
    noteChange();
    TagStore *entry = getEntry(t, m, i);
    if (entry == nullptr || !validList(list) || !entry->removeFromList(list, value, compare))
        return false;
    setUnmodified(0);
    // List 3 and the attribute cache are derived from list 2 of the element, so both must be given
    // up once an attribute leaves it. Value 5 set to 0 makes the next read of list 3 rebuild it.
    if (t == tagNames && list == 2) {
        entry->setValue(5, 0);
        dropAttributeCache(entry->getId());
    } else if (t == attributes && list == 0 && entry->getType() == groupType) {
        // List 0 of a group holds the attributes it stands for, and any number of elements may use
        // the group, so the expanded lists and caches of all elements are given up.
        markAllAttributeListsStale();
        dropAllAttributeCaches();
    }
    return true;
}

// The display name is built on the first request and kept in the entry. The text for a missing
// entry is static, so the returned reference stays valid after the call.
const StrStoreInline &CfgStore::getDisplayName(Table t, int m, int64_t i)
{
    static const StrStoreInline missing(L"(error 2022082000)");
    TagStore *entry = getEntry(t, m, i);
    if (entry == nullptr)
        return missing;
    if (!entry->hasDisplayName())
        entry->buildDisplayName(t == attributes);
    return *entry->getDisplayName();
}

// idIndex maps an id to a table position, with -1 for an unused id. The lowest unused id is taken:
// an index of {0, -1, 1} gives 1, while {1, 0} has no gap and gives 2, one past its end, which
// addEntry then grows into.
int64_t CfgStore::nextFreeId(Table t)
{
    IntStore &index = idIndex[t];
    uint64_t n = index.size();
    for (uint64_t k = 0; k < n; k++)
        if (index.get(k) == -1)
            return static_cast<int64_t>(k);
    return static_cast<int64_t>(n);
}

// Binary search for the first entry that sorts after the new one; an equal entry stays in front of
// it. With entries sorting as 10, 30, 50 and a new 40, mid 1 moves lo to 2, mid 2 moves hi to 2,
// and the result is 2.
int64_t CfgStore::insertPosition(Table t, const TagStore &entry) const
{
    int64_t lo = 0, hi = getCount(t);
    while (lo < hi) {
        int64_t mid = lo + (hi - lo) / 2;
        if (compareEntries(*entryAt(t, mid), entry) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// A negative id asks for the lowest free one. Returns the id the entry got, or -1 when the table
// number is out of range, the id does not fit 32 bits or the insertion fails.
int32_t CfgStore::addEntry(Table t, const wchar_t *entryName, int64_t id, int32_t type, int32_t value0, int32_t value1,
                           int32_t category)
{
    if (t < 0 || t >= tableCount)
        return -1;
    TagDefinition definition;
    std::wcsncpy(definition.name, entryName != nullptr ? entryName : L"", TagDefinition::nameCapacity - 1);
    definition.id = id;
    definition.category = category;
    definition.type = type;
    definition.values[0] = value0;
    definition.values[1] = value1;
    definition.values[2] = -1;
    definition.values[3] = -1;
    if (id < 0)
        id = nextFreeId(t);
    if (id > INT32_MAX)
        return -1;
    TagStore *added = entryPool.make(definition);
    // The definition was filled before a free id was chosen and may still hold a negative one. The
    // final id must be set before insertPosition, which compares ids among equal names.
    added->setId(static_cast<int32_t>(id));

    PointerArrayManagerT<TagStore> &table = tables[t];
    int64_t position = insertPosition(t, *added);
    try {
        table.insertAt(added, static_cast<uint64_t>(position));
    } catch (const Exception &) {
        // The table did not take the entry, so it goes back to the pool here. The id index has not
        // been touched yet and needs no undoing.
        entryPool.release(added);
        return -1;
    }
    added->setOwner(this);
    noteChange();

    IntStore &index = idIndex[t];
    // Ids skipped by the growth are marked unused: id 7 in an index of 5 slots makes it 8 long,
    // with -1 in slots 5 and 6.
    if (index.size() <= static_cast<uint64_t>(id))
        index.resize(static_cast<uint64_t>(id) + 1, -1);
    // Entries from the insert position on have moved up by one. This must precede the setting of
    // the new slot, which would otherwise be shifted too. Inserting id 3 at position 1 turns {0,
    // 1, 2, -1} into {0, 2, 3, -1} and then {0, 2, 3, 1}.
    uint64_t n = index.size();
    for (uint64_t k = 0; k < n; k++)
        if (index.get(k) >= position)
            index.set(k, index.get(k) + 1);
    index.set(static_cast<uint64_t>(id), static_cast<int32_t>(position));

    added->ensureProgramBuffers();
    if (t == categories)
        findCategoryIds();
    setUnmodified(0);
    return static_cast<int32_t>(id);
}

bool CfgStore::deleteTag(Table t, int m, int64_t i)
{
    int64_t position = resolvePosition(t, m, i);
    if (position < 0)
        return false;
    TagStore *removed = entryAt(t, position);
    // The id is needed for the clean-up below and must be read before the entry is released.
    int32_t id = removed->getId();
    noteChange();
    tables[t].removeAt(static_cast<uint64_t>(position));
    entryPool.release(removed);
    // The reverse of the shift in addEntry: deleting position 1 turns {0, 2, 3, 1} into {0, 1, 2,
    // -1}. The -1 frees the id for nextFreeId.
    IntStore &index = idIndex[t];
    uint64_t n = index.size();
    for (uint64_t k = 0; k < n; k++) {
        int32_t p = index.get(k);
        if (p > position)
            index.set(k, p - 1);
        else if (p == position)
            index.set(k, -1);
    }
    // Runs after the table and index are consistent again, since it walks the tables by position
    // and must not meet the released entry.
    removeIdFromReferences(t, id);
    if (tables[t].isEmpty())
        tables[t].clearAndFree();
    else
        tables[t].shrinkToFit();
    if (t == categories)
        findCategoryIds();
    setUnmodified(0);
    return true;
}

// Ids are reused, so whatever still names a deleted id would name the next entry given it.
void CfgStore::removeIdFromReferences(Table t, int32_t id)
{
    switch (t) {
    case tagNames:
        for (int64_t p = 0; p < getCount(tagNames); p++) {
            entryAt(tagNames, p)->getList(0).removeAll(id);
            entryAt(tagNames, p)->getList(1).removeAll(id);
        }
        // The cache of the deleted element would serve the next element given its id.
        dropAttributeCache(id);
        break;
    case attributes:
        for (int64_t p = 0; p < getCount(tagNames); p++)
            entryAt(tagNames, p)->getList(2).removeAll(id);
        for (int64_t p = 0; p < getCount(attributes); p++) {
            TagStore *entry = entryAt(attributes, p);
            // Only a group keeps attribute ids in list 0. An equal number in another attribute's
            // list 0 means something else and has to stay.
            if (entry->getType() == groupType)
                entry->getList(0).removeAll(id);
        }
        // Expanded lists and caches still hold the deleted attribute.
        markAllAttributeListsStale();
        dropAllAttributeCaches();
        break;
    case attributeValues:
        for (int64_t p = 0; p < getCount(attributes); p++)
            entryAt(attributes, p)->getList(0).removeAll(id);
        break;
    case categories:
        disableCategory(id);
        for (Table table : allTables) {
            for (int64_t p = 0; p < getCount(table); p++) {
                TagStore *entry = entryAt(table, p);
                // Entries of the deleted category, in whichever table, are moved: to category 1
                // when their type is 0, otherwise to category 0.
                if (entry->getCategory() == id)
                    entry->setCategory(entry->getType() == 0 ? 1 : 0);
            }
        }
        break;
    default: break;
    }
}

ZrProgramStore *CfgStore::getTagProgram(Table t, int m, int64_t i, int program)
{
    TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->getProgram(program) : nullptr;
}

const wchar_t *CfgStore::getTagStringStore(Table t, int m, int64_t i, int program) const
{
    const TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->getStringStore(program) : nullptr;
}

const StrStore *CfgStore::getTagProgramSource(Table t, int m, int64_t i, int program) const
{
    const TagStore *entry = getEntry(t, m, i);
    return entry != nullptr ? entry->getProgramSource(program) : nullptr;
}

bool CfgStore::setTagStringStore(Table t, int m, int64_t i, int program, const wchar_t *text)
{
    TagStore *entry = getEntry(t, m, i);
    if (entry == nullptr)
        return false;
    const StrStore *current = entry->getProgramSource(program);
    if (current == nullptr || text == nullptr)
        showError(0, L"setTagStringStore", L"TagStore::getStringStore() failed");
    // The comparison has to come before the store, while current still shows the old text. Storing
    // the same text again does not mark the configuration as changed; a null text is compared as
    // an empty one.
    if (current != nullptr && !current->equals(text != nullptr ? text : L""))
        setUnmodified(0);
    return entry->setStringStore(text, program);
}
