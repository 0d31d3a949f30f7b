#pragma once
// The record of one declaration as the value checks see it: what the parser filled in (name,
// value, flags, context, rule; css/syntax/ParsedStyleSheet.h) and, as the value grammars come,
// what they learn about the value.
#include <cstdint>
#include <memory>

#include "core/StrStore.h"
#include "css/syntax/ParsedStyleSheet.h"

class StyleObject : public StyleDeclaration {
public:
    StyleObject() = default;

    // The parsed sheet's maker of declaration records.
    static std::unique_ptr<StyleDeclaration> make() { return std::make_unique<StyleObject>(); }

    // Recomputes the vendor-prefix kind, the unprefixed name and the property id from the
    // property name (css/db/StylePropertyNames.h); returns the id. A name without a prefix
    // leaves an earlier unprefixed name in place.
    uint32_t updatePropertyId();
    uint32_t getPropertyId() const { return propertyid; }
    uint8_t getVendorPrefixKind() const { return prefixkind; }
    // The name after a removed vendor prefix; null when none was removed.
    const StrStore *getUnprefixedName() const { return unprefixedname.get(); }

private:
    std::unique_ptr<StrStore> unprefixedname;
    uint8_t prefixkind = 0;
    uint32_t propertyid = 0;
};
