#include "css/db/StylePropertyNames.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "css/db/StylePropertyDispatch.h"
#include "css/db/StylePropertyRows.h"
#include "vocab/VendorPrefixes.h"

namespace {

// Longer than every numbered name: a longer text needs no exact comparison.
constexpr size_t kLongestName = 64;

// Names that are property names and also ordinary value keywords.
const wchar_t *const kKeywordLikeNames[] = {L"fill"};

wchar_t foldAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool beginsWithFolded(std::wstring_view name, const wchar_t *prefix)
{
    size_t i = 0;
    for (; prefix[i] != 0; ++i)
        if (i >= name.size() || foldAscii(name[i]) != prefix[i])
            return false;
    return true;
}

bool equalsFolded(std::wstring_view name, const wchar_t *word)
{
    return beginsWithFolded(name, word) && word[name.size()] == 0;
}

bool isKeywordLike(std::wstring_view name)
{
    return std::any_of(std::begin(kKeywordLikeNames), std::end(kKeywordLikeNames),
                       [name](const wchar_t *word) { return equalsFolded(name, word); });
}

// The text to look up: without a known vendor prefix when asked; empty for null.
std::wstring_view nameToLookUp(const wchar_t *text, uint32_t options)
{
    if (text == nullptr)
        return {};
    const wchar_t *rest = text;
    if ((options & StylePropertyNameOption::stripPrefix) != 0)
        splitVendorPrefix(text, &rest);
    return rest;
}

// The numbered names by text, the first row of a name where the table repeats it: every
// declaration of a sheet asks.
const std::unordered_map<std::wstring_view, const StylePropertyIdName *> &numberedNameIndex()
{
    static const auto index = [] {
        std::unordered_map<std::wstring_view, const StylePropertyIdName *> made;
        const auto names = stylePropertyIdNames();
        made.reserve(names.size());
        for (const StylePropertyIdName &entry : names)
            made.emplace(entry.name(), &entry);
        return made;
    }();
    return index;
}

}  // namespace

uint32_t getStylePropertyId(std::wstring_view name, int32_t prefixKind)
{
    if (name.empty() || !((name[0] >= L'a' && name[0] <= L'z') || (name[0] >= L'A' && name[0] <= L'Z')))
        return 0;
    if (name.size() <= kLongestName) {
        wchar_t folded[kLongestName];
        std::transform(name.begin(), name.end(), folded, foldAscii);
        const auto &index = numberedNameIndex();
        const auto found = index.find(std::wstring_view(folded, name.size()));
        if (found != index.end() && (!found->second->mozOnly || prefixKind == VENDOR_PREFIX_MOZ))
            return found->second->id;
    }
    for (const StylePropertyIdFamily &family : stylePropertyIdFamilies())
        if (beginsWithFolded(name, family.prefix()))
            return family.id;
    return 0;
}

bool isStylePropertyName(const wchar_t *text, uint32_t options)
{
    const std::wstring_view name = nameToLookUp(text, options);
    if (name.empty() || getStylePropertyId(name, VENDOR_PREFIX_NONE) == 0)
        return false;
    return (options & StylePropertyNameOption::keywordLike) != 0 || !isKeywordLike(name);
}

bool isKeywordLikeStylePropertyName(const wchar_t *text, uint32_t options)
{
    const std::wstring_view name = nameToLookUp(text, options);
    return !name.empty() && getStylePropertyId(name, VENDOR_PREFIX_NONE) != 0 && isKeywordLike(name);
}

bool isStylePropertyNameExact(const wchar_t *text)
{
    return isStylePropertyName(text, StylePropertyNameOption::exact);
}

bool hasStylePropertyCase(uint32_t id)
{
    return styleDispatchRecord(id).kind != StyleDispatchKind::unknown;
}
