#pragma once
// What a name (and value) in a regular expression's \p{...} escape stands for.
#include <string_view>

enum class RegexPropertyKind { unknown, ofCharacters, ofStrings };

// name alone (value with no data) is a binary property, a property of strings or a
// General_Category value; name=value takes General_Category, Script or Script_Extensions.
// Names compare with their letter case, as the grammar does.
RegexPropertyKind regexPropertyKind(std::wstring_view name, std::wstring_view value = {});
