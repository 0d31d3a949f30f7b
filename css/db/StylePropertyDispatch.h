#pragma once
// What checks the value of each property id: one record per id, indexed by the id, written
// from data/css/property-dispatch.cssdispatch by qmcssdbgen. The declaration checks look a
// declaration's id up once and act on its record; the grammars themselves live in css/values.
#include <cstdint>
#include <span>

enum class StyleDispatchKind : uint8_t {
    unknown,     // no case: the declaration goes the way of an unknown name
    own,         // the grammar named after the property (callback)
    shared,      // the grammar of another property (callback)
    color,       // the colour grammar
    valueTypes,  // the value-type checker with the record's arguments
    keywords,    // one of the record's keywords (its value-type arguments' table)
    function,    // a property function that runs its grammar and notes itself
    noGrammar,   // only the notes; the value is not checked
    accept,      // nothing: the value is accepted unchecked
    mso,         // the "mso-" family
    var,         // the obsolete "var-" family
    tabStops,    // tab-stops, with a message of its own
};

// The arguments of the value-type checker (css/values/StyleValueTypes.h).
struct StyleValueTypeArgs {
    const wchar_t *const *keywords = nullptr;  // ended by an empty text; null for none
    uint32_t mask = 0;
    uint32_t options = 0;
};

// A value-type grammar that replaces the record's own for a name with a vendor prefix.
struct StyleDispatchPrefixed {
    int32_t prefixKind = 0;  // vocab/VendorPrefixes.h; kAnyOtherPrefix for any other prefix
    StyleValueTypeArgs types;
};

namespace StyleDispatchMark {
enum : uint8_t {
    noWideKeywords = 0x1,  // a CSS-wide keyword as the whole value is an error
    hackAuto = 0x2,        // with an IE hack character on the name, the value "auto" is not checked
};
}

struct StyleDispatchRecord {
    static constexpr int32_t kAnyOtherPrefix = -1;

    StyleDispatchKind kind = StyleDispatchKind::unknown;
    uint8_t marks = 0;
    // own and shared: the property whose grammar runs (its name names the registry entry).
    uint16_t callback = 0;
    // function: the property function's name.
    const wchar_t *function = nullptr;
    // valueTypes: the checker's arguments; keywords: the table alone.
    StyleValueTypeArgs types;
    const StyleDispatchPrefixed *prefixed = nullptr;
    uint8_t prefixedCount = 0;

    // The value-type grammar for the prefix kind, or null when the record's own applies.
    const StyleValueTypeArgs *typesForPrefix(int32_t prefixKind) const
    {
        if (prefixKind == 0)
            return nullptr;
        for (uint8_t i = 0; i < prefixedCount; ++i)
            if (prefixed[i].prefixKind == prefixKind)
                return &prefixed[i].types;
        for (uint8_t i = 0; i < prefixedCount; ++i)
            if (prefixed[i].prefixKind == kAnyOtherPrefix)
                return &prefixed[i].types;
        return nullptr;
    }
};

// The record of an id; ids 0 and above the last have the empty (unknown) record.
const StyleDispatchRecord &styleDispatchRecord(uint32_t id);
// Every record, indexed by id (index 0 is the unknown record).
std::span<const StyleDispatchRecord> styleDispatchRecords();
