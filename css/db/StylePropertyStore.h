#pragma once
// The database of CSS properties, descriptors and functions. The configuration database holds
// one; its records arrive with the CSS checker.
class StylePropertyStore {
public:
    StylePropertyStore();
    StylePropertyStore(const StylePropertyStore &) = delete;
    StylePropertyStore &operator=(const StylePropertyStore &) = delete;
    ~StylePropertyStore();
};
