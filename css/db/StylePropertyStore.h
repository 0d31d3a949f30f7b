#pragma once
// The database of CSS properties, descriptors and functions. The configuration database holds
// one; its records arrive with the CSS checker.
#include <cstdint>

class StylePropertyStore {
public:
    StylePropertyStore();
    StylePropertyStore(const StylePropertyStore &) = delete;
    StylePropertyStore &operator=(const StylePropertyStore &) = delete;
    ~StylePropertyStore();
};

// The property name of a property id (the numbering 1 to 806 of the CSS property names), or
// null for an id of no property. The records arrive with the CSS checker; until then no id is
// known.
const wchar_t *getStylePropertyNameById(uint32_t id);
