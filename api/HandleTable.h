#pragma once
// The process-wide table of live handles: a handle is the index of its object here. The table
// owns its objects; empty slots hold null and are reused, lowest first.
#include <cstdint>

#include "api/ValidatorBaseClass.h"
#include "core/PointerArrayManagerT.h"

class HandleTable {
public:
    HandleTable() = default;
    HandleTable(const HandleTable &) = delete;
    HandleTable &operator=(const HandleTable &) = delete;

    static HandleTable *instance();
    // Makes the table the process-wide one (null to withdraw it); the caller keeps ownership.
    static void setInstance(HandleTable *table);

    // Every slot up to the allocated size belongs to the table.
    int64_t getCount() const { return static_cast<int64_t>(slots.getAllocated()); }
    // The object at the index; null for an empty slot or an index outside the table.
    ValidatorBaseClass *get(int64_t index) const;
    // Index of the first empty slot, -1 when every slot is taken.
    int64_t findFree() const;
    // Stores the object at the index. With grow the table is enlarged as needed (a failed
    // enlargement throws Exception "20120817129: ..."); without it an index outside fails.
    bool setAt(int64_t index, ValidatorBaseClass *object, bool grow);
    // Empties the slot and hands its object to the caller.
    ValidatorBaseClass *take(int64_t index);
    // Deletes every object and empties the table.
    void clear() { slots.clearAndFree(); }

private:
    PointerArrayManagerT<ValidatorBaseClass> slots{true};
};
