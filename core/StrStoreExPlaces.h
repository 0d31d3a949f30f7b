#pragma once
// Deriving a located string's place from its nearest recorded entry, shared by the lookups and
// the located copies (which search the table once for both).
#include <cstdint>

#include "core/CharPlaces.h"
#include "core/LocStore.h"

// A table whose room may now exceed its entries (reserved, cut or thinned) is never kept for
// reuse when its text drops it (StrStoreEx.cpp).
void forgetSpareCandidate(const CharPlaces *table);

// out = the place of index from the nearest entry at or before it: the table entry before
// after (the first entry past index), else base. False when neither is known.
inline bool placeFromNearest(LocStore &out, int64_t index, const CharPlaces *table, uint64_t after,
                             const LocStore *base)
{
    out.reset();
    int64_t k = 0;
    const LocStore *entry = nullptr;
    if (table != nullptr && after > 0 && index >= 1) {
        const CharPlaces::Entry &found = (*table)[after - 1];
        k = static_cast<int64_t>(found.index);
        entry = &found.place;
    } else {
        entry = base;
    }
    if (entry == nullptr)
        return false;
    out = *entry;
    if (out.getColumn() >= 1)
        out.advanceColumn(index - k);
    return true;
}
