/*
 * Classifies a property by binary search in constant tables, choosing them by whether a value was
 * given and, if so, by the property's name.
 */
#include "text/RegexPropertyNames.h"

#include <algorithm>
#include <iterator>

#include "text/RegexPropertyTables.h"

namespace {

using namespace regex_property_tables;

// The tables are sorted, as the look-up searches them.
template <size_t N>
bool listed(const wchar_t *const (&names)[N], const std::wstring_view name)
{
    // The order must be the one the tables are sorted in, by character code: capitals come before
    // '_' and small letters.
    return std::binary_search(std::begin(names), std::end(names), name,
                              [](const auto &a, const auto &b) { return std::wstring_view(a) < std::wstring_view(b); });
}

}  // namespace

RegexPropertyKind regexPropertyKind(std::wstring_view name, std::wstring_view value)
{
    // Tests the pointer, not the length, so an empty value that has data is still looked up as
    // name=value.
    if (value.data() == nullptr) {
        if (listed(kStrings, name))
            return RegexPropertyKind::ofStrings;
        return listed(kBinary, name) || listed(kGeneralCategory, name) ? RegexPropertyKind::ofCharacters
                                                                       : RegexPropertyKind::unknown;
    }
    if (name == L"General_Category" || name == L"gc")
        return listed(kGeneralCategory, value) ? RegexPropertyKind::ofCharacters : RegexPropertyKind::unknown;
    if (name == L"Script" || name == L"sc" || name == L"Script_Extensions" || name == L"scx")
        return listed(kScript, value) ? RegexPropertyKind::ofCharacters : RegexPropertyKind::unknown;
    return RegexPropertyKind::unknown;
}
