/*
 * Finds the one row with a given name, kind and at-rule by binary search, or gives null.
 */
#include "css/db/StylePropertyRows.h"

#include <algorithm>
#include <tuple>

const StylePropertyRow *findStylePropertyRow(StylePropertyRow::Kind kind, std::wstring_view name,
                                             std::wstring_view atRule)
{
    const auto rows = stylePropertyRows();
    // The rows must be sorted by this same key, name first, then kind, then at-rule, or the search
    // misses rows.
    const auto key = [](const StylePropertyRow &row) {
        return std::make_tuple(std::wstring_view(row.name), row.kind, std::wstring_view(row.atRule));
    };
    const auto wanted = std::make_tuple(name, kind, atRule);
    const auto it = std::lower_bound(rows.begin(), rows.end(), wanted,
                                     [&](const StylePropertyRow &row, const auto &w) { return key(row) < w; });
    // lower_bound stops at the first row not below the wanted key, which may be a different one.
    return it != rows.end() && key(*it) == wanted ? &*it : nullptr;
}
