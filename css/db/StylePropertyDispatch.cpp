/*
 * Bounds-checks an id against the dispatch table; ids past its end share one default record.
 */
#include "css/db/StylePropertyDispatch.h"

const StyleDispatchRecord &styleDispatchRecord(uint32_t id)
{
    static const StyleDispatchRecord kUnknown;
    const std::span<const StyleDispatchRecord> records = styleDispatchRecords();
    return id < records.size() ? records[id] : kUnknown;
}
