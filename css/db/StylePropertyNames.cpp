/*
 * Turns a property name into its number and answers questions about names on top of that number.
 * getStylePropertyId folds the name to lower case, asks a hash index built once from the numbered
 * rows, and falls back to the prefix families. The text-based checks first pass through
 * nameToLookUp, which handles null and the optional prefix removal, and then treat a non-zero id
 * as a known name.
 */
#include "css/db/StylePropertyNames.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string_view>
#include <vector>

#include "core/Hash.h"
#include "core/PositionIndex.h"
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

// Only the name is folded, so the prefix must be lower-case already. A name shorter than the
// prefix fails on the size test: "ms" against "mso-" stops at i = 2.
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
    // A wstring_view must not be built from null, so null becomes an empty view, which the callers
    // reject.
    if (text == nullptr)
        return {};
    const wchar_t *rest = text;
    if ((options & StylePropertyNameOption::stripPrefix) != 0)
        splitVendorPrefix(text, &rest);
    return rest;
}

// The numbered names by text, the first row of a name where the table repeats it, in an index
// made once: every declaration of a sheet asks.
class NumberedNameIndex {
public:
    NumberedNameIndex()
    {
        const auto rows = stylePropertyIdNames();
        names.reserve(rows.size());
        index = PositionIndex(rows.size());
        for (const StylePropertyIdName &row : rows) {
            const std::wstring_view name(row.name());
            const size_t hash = wideTextHash(name);
            if (find(name, hash) != nullptr)
                continue;
            // The entry is stored before its position is indexed, so that the callback can read
            // names[p] for the new position too.
            names.push_back({hash, name, &row});
            index.add(hash, [&](size_t p) { return names[p].hash; });
        }
    }

    const StylePropertyIdName *find(std::wstring_view name) const { return find(name, wideTextHash(name)); }

private:
    struct Name {
        size_t hash;
        std::wstring_view text;
        const StylePropertyIdName *row;
    };
    // The hash comparison is the cheap first test and the text comparison settles collisions. The
    // text must match exactly, so the caller has to fold the name first.
    const StylePropertyIdName *find(std::wstring_view name, size_t hash) const
    {
        const size_t at = index.find(hash, [&](size_t p) { return names[p].hash == hash && names[p].text == name; });
        return at == PositionIndex::none ? nullptr : names[at].row;
    }
    std::vector<Name> names;
    PositionIndex index;
};

const NumberedNameIndex &numberedNameIndex()
{
    static const NumberedNameIndex index;
    return index;
}

}  // namespace

uint32_t getStylePropertyId(std::wstring_view name, int32_t prefixKind)
{
    // A name must start with an ASCII letter, so a custom property such as "--x" gives 0 here.
    if (name.empty() || !((name[0] >= L'a' && name[0] <= L'z') || (name[0] >= L'A' && name[0] <= L'Z')))
        return 0;
    if (name.size() <= kLongestName) {
        // No terminator is stored, so a name of exactly 64 characters still fits; the view below
        // carries the length.
        wchar_t folded[kLongestName];
        std::transform(name.begin(), name.end(), folded, foldAscii);
        const StylePropertyIdName *found = numberedNameIndex().find(std::wstring_view(folded, name.size()));
        // A mozOnly row found without that prefix kind does not end the search: the name can still
        // match a family below.
        if (found != nullptr && (!found->mozOnly || prefixKind == VENDOR_PREFIX_MOZ))
            return found->id;
    }
    // Names over 64 characters skip the index but still reach this loop, since a family looks only
    // at the beginning.
    for (const StylePropertyIdFamily &family : stylePropertyIdFamilies())
        if (beginsWithFolded(name, family.prefix()))
            return family.id;
    return 0;
}

bool isStylePropertyName(const wchar_t *text, uint32_t options)
{
    const std::wstring_view name = nameToLookUp(text, options);
    // A name beginning "mso-" gets its family's id, so it passes this test whatever follows the
    // prefix.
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
