#pragma once
// Pieces of the remaining function grammars that other grammars use.
#include <string_view>

class StyleObject;

// The stops of linear(): a comma list of <number> items, each with one or two percentages
// before or after it.
bool matchLinearStopList(StyleObject &arguments);
// The next token is a function notation of that name, with or without a vendor prefix: checked
// by its argument grammar, and matched; otherwise it is left unread.
bool matchPrefixedFunction(StyleObject &object, std::wstring_view name);
