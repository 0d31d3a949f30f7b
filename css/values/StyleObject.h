#pragma once
// The record of one declaration as the value checks see it: what the parser filled in (name,
// value, flags, context, rule; css/syntax/ParsedStyleSheet.h) and, as the value grammars come,
// what they learn about the value.
#include <memory>

#include "css/syntax/ParsedStyleSheet.h"

class StyleObject : public StyleDeclaration {
public:
    StyleObject() = default;

    // The parsed sheet's maker of declaration records.
    static std::unique_ptr<StyleDeclaration> make() { return std::make_unique<StyleObject>(); }
};
