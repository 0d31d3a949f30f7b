#include "engine/tags/ElementDefinitionCache.h"

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"

// One entry of the name: it counts as existing, and as a definition while its category is on.
bool ElementDefinitionCache::takeEntry(const CfgStore &cfg, TagStore *entry, Definitions &out)
{
    out.exists = true;
    const int32_t category = entry->getCategory();
    if (!cfg.isCategoryEnabled(category) && cfg.getEntryKind(CfgStore::categories, category) != 1)
        return false;
    out.active.push_back(entry);
    out.rawText = out.rawText || entry->peekValue(1) > 0;
    return true;
}

void ElementDefinitionCache::find(CfgStore *cfg, const wchar_t *name, Definitions &out)
{
    if (cfg == nullptr || name == nullptr || *name == 0)
        return;
    const int64_t count = cfg->getCount(CfgStore::tagNames);
    for (int64_t at = cfg->searchForNameFirst(CfgStore::tagNames, name);
         at >= 0 && at < count && equalsNoCase(cfg->nameTextAt(CfgStore::tagNames, at), name); at++)
        if (TagStore *entry = cfg->getEntry(CfgStore::tagNames, CfgStore::byPosition, at); entry != nullptr)
            takeEntry(*cfg, entry, out);
}

const ElementDefinitionCache::Definitions &ElementDefinitionCache::lookup(CfgStore *cfg, const wchar_t *name,
                                                                          size_t length)
{
    found.active.clear();
    found.exists = false;
    found.rawText = false;
    key.assign(name, length);
    for (wchar_t &c : key)
        c = asciiToLower(c);
    const std::vector<TagStore *> *entries = cfg != nullptr ? cfg->tagEntriesFolded(key) : nullptr;
    if (entries == nullptr) {
        find(cfg, key.c_str(), found);
        return found;
    }
    for (TagStore *entry : *entries)
        takeEntry(*cfg, entry, found);
    return found;
}
