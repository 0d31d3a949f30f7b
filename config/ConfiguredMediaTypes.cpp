/*
 * Decides which media types count as script, as style sheet or as acceptable at all. Each test
 * asks the built-in vocabulary first and then, for scripts and style sheets, a string list of the
 * store. The acceptance test builds on the script test, so an extra script type in the store is
 * accepted as well.
 */
#include "config/ConfiguredMediaTypes.h"

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "vocab/MediaTypeClasses.h"

namespace {

// The string lists of the configuration database that extend the script and style-sheet types.
constexpr int kExtraScriptTypes = 17;
constexpr int kExtraStyleSheetTypes = 18;

bool isInStoreList(const CfgStore *store, int list, const wchar_t *type)
{
    // Without a store only the built-in types count.
    if (store == nullptr || type == nullptr || *type == 0)
        return false;
    const StringArrayStore &types = store->getStringList(list);
    for (uint64_t i = 0; i < types.getCount(); i++)
        if (equalsAsciiNoCase(type, types.getString(i)))
            return true;
    return false;
}

bool mentionsXml(const wchar_t *type)
{
    if (type == nullptr)
        return false;
    // Tries every position, so parameters after the suffix do no harm: "image/svg+xml;
    // charset=utf-8" matches, while "text/xml" has no plus sign and does not.
    for (const wchar_t *p = type; *p != 0; ++p)
        if (beginsWithAsciiNoCase(p, L"+xml"))
            return true;
    return false;
}

}  // namespace

bool isConfiguredScriptMediaType(const CfgStore *store, const wchar_t *type)
{
    return isJavaScriptMediaType(type) || isInStoreList(store, kExtraScriptTypes, type);
}

bool isConfiguredStyleSheetMediaType(const CfgStore *store, const wchar_t *type)
{
    return isCssMediaType(type) || isInStoreList(store, kExtraStyleSheetTypes, type);
}

bool isAcceptedMediaType(const CfgStore *store, const wchar_t *type)
{
    return isTextLikeMediaType(type) || isConfiguredScriptMediaType(store, type) || mentionsXml(type);
}
