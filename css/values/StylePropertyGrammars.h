#pragma once
// The registry of property grammars: one entry per grammar callback, named after the property
// whose grammar it is (a property function by its own name). The property dispatch finds a
// declaration's grammar here through its dispatch record (css/db/StylePropertyDispatch.h); the
// grammar families add their entries to the table in StylePropertyGrammars.cpp. A callback not
// registered yet counts the value as matched.
#include <cstdint>
#include <span>
#include <string_view>

class StyleObject;

using StylePropertyGrammar = bool (*)(StyleObject &object);

struct StylePropertyGrammarEntry {
    const wchar_t *name;  // a property name, or a property function's name
    StylePropertyGrammar grammar;
};

// Every entry, sorted by name.
std::span<const StylePropertyGrammarEntry> stylePropertyGrammars();
// The grammar registered under the name (ASCII, as written in the table); null when none.
StylePropertyGrammar findStylePropertyGrammar(std::wstring_view name);
// The grammar named after the property id's name; null when none (or the id has no name).
StylePropertyGrammar findStylePropertyGrammar(uint32_t propertyId);
