#pragma once
// Finding the database record of a declaration, a function's arguments or a descriptor, with the
// retries a declaration needs: without its vendor prefix, and inside an at-rule in any kind.
#include <cstdint>
#include <string_view>

#include "css/db/StylePropertyStore.h"

// What the look-up needs of a declaration.
struct StyleDeclarationKey {
    std::wstring_view name;                          // the property (or function) name as written
    std::wstring_view unprefixedName;                // the name without its vendor prefix; empty without one
    uint8_t contextId = StyleRecordKind::styleRule;  // the block the declaration stands in
    bool functionArgs = false;                       // the arguments of the function `name`
};

// The record of the declaration: its name in its block's kind; then, for a vendor-prefixed name,
// the name without the prefix; then, inside an at-rule, its own name in any kind. Null when all
// fail.
const StylePropertyClass *findStyleRecordForDeclaration(StylePropertyStore &store, const StyleDeclarationKey &key);
