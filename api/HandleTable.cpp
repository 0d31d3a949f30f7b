/*
 * Holds the pointer to the process-wide table and maps signed handles to slots of a pointer array.
 * Indexes from callers are tested for being negative before the cast to unsigned, where -1 would
 * turn into a huge slot number.
 */
#include "api/HandleTable.h"

namespace {
HandleTable *theHandleTable = nullptr;
}  // namespace

HandleTable *HandleTable::instance()
{
    return theHandleTable;
}

void HandleTable::setInstance(HandleTable *table)
{
    theHandleTable = table;
}

ValidatorBaseClass *HandleTable::get(int64_t index) const
{
    return index < 0 ? nullptr : slots.get(static_cast<uint64_t>(index));
}

int64_t HandleTable::findFree() const
{
    int64_t n = getCount();
    for (int64_t i = 0; i < n; i++)
        if (slots.getAt(static_cast<uint64_t>(i)) == nullptr)
            return i;
    return -1;
}

bool HandleTable::setAt(int64_t index, ValidatorBaseClass *object, bool grow)
{
    if (index < 0)
        return false;
    uint64_t slot = static_cast<uint64_t>(index);
    // Growth needs a size, not an index: slot 8 in a table of 8 asks for 9.
    if (grow && slot >= slots.getAllocated()) {
        try {
            slots.grow(slot + 1);
        } catch (const Exception &e) {
            rethrowWithCode(20120817129, e);
        }
    }
    // Flag 0 keeps the array sparse: its count is its allocated size.
    return slots.setAt(object, slot, false, 0);
}

ValidatorBaseClass *HandleTable::take(int64_t index)
{
    return index < 0 ? nullptr : slots.takeAt(static_cast<uint64_t>(index));
}
