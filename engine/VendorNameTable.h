#pragma once
// The vendor-specific names a document used, kept for the end-of-document notes and the rule
// language: per vendor prefix and kind (0 attribute names beginning "x-", 2 and 4 the two
// kinds of vendor-prefixed selector names, 2 the pseudo-elements, 3 property names).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/StringArrayStore.h"

class ValEngine;

class VendorNameTable {
public:
    static constexpr int prefixCount = 12;  // 0, the known prefixes 1 to 9, 10 another, 11 none
    static constexpr int kindCount = 5;

    explicit VendorNameTable(ValEngine *owner) : engine(owner) {}

    // 1 when the name was recorded (0 in standards-compliant mode), 0 when it is not recorded:
    // a kind other than 0 and 2 to 4, or a name that does not begin as the kind wants.
    int add(const wchar_t *name, int kind);
    // The number of names of the kind, over every vendor.
    int64_t count(int kind) const;
    // Appends the names of the kind in vendor order; pseudo-elements (kind 2) with "::".
    void collect(int kind, StringArrayStore &target) const;
    void clear();

private:
    std::unique_ptr<StringArrayStore> slots[prefixCount * kindCount];
    // The names already kept, folded, per slot: a page may use a hundred thousand distinct
    // names, which a search through the kept list would make quadratic.
    std::unordered_set<std::wstring> seen[prefixCount * kindCount];
    ValEngine *engine = nullptr;
};
