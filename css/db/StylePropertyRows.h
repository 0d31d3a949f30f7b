#pragma once
// The rows of the CSS property database: properties, at-rule descriptors and functions by name.
// They are data (data/css/*.cssrows), written into StylePropertyRowsData.cpp by qmcssdbgen at
// build time, sorted by name, then kind and at-rule.
#include <cstdint>
#include <span>
#include <string_view>

struct StylePropertyRow {
    enum Kind : uint8_t { property, descriptor, function };
    enum Mark : uint32_t { inherited = 0x1, shorthand = 0x2, proprietary = 0x4 };

    Kind kind;
    const wchar_t *name;    // lower case, a function without its "()"
    const wchar_t *atRule;  // a descriptor's at-rule with its "@", else empty
    uint32_t marks;
};

std::span<const StylePropertyRow> stylePropertyRows();

// The row of that kind and name (and at-rule, for a descriptor), or null. Names are compared as
// written: the caller folds case.
const StylePropertyRow *findStylePropertyRow(StylePropertyRow::Kind kind, std::wstring_view name,
                                             std::wstring_view atRule = {});
