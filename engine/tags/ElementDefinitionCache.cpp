#include "engine/tags/ElementDefinitionCache.h"

#include "config/CfgStore.h"
#include "core/AsciiCase.h"

void ElementDefinitionCache::find(CfgStore *cfg, const std::wstring &key, Definitions &out)
{
    out.active.clear();
    out.exists = false;
    out.rawText = false;
    if (cfg == nullptr || key.empty() || key[0] == 0)
        return;
    // The entries of the name are kept with the loaded configuration for every run. A name with
    // a NUL has those of its text before the NUL, which is all the name search reads of it.
    const size_t nul = key.find(L'\0');
    const std::vector<TagStore *> &entries =
        *(nul == std::wstring::npos ? cfg->tagEntriesFolded(key) : cfg->tagEntriesFolded(key.substr(0, nul)));
    // Which of the name's entries are active is this run's question.
    for (TagStore *entry : entries) {
        out.exists = true;
        const int32_t category = entry->getCategory();
        if (!cfg->isCategoryEnabled(category) && cfg->getEntryKind(CfgStore::categories, category) != 1)
            continue;
        out.active.push_back(entry);
        out.rawText = out.rawText || entry->peekValue(1) > 0;
    }
}

const ElementDefinitionCache::Definitions &ElementDefinitionCache::lookup(CfgStore *cfg, const wchar_t *name,
                                                                          size_t length)
{
    if (cfg != cachedFor || (cfg != nullptr && cfg->getCategoryGeneration() != generation)) {
        entries.clear();
        cachedFor = cfg;
        generation = cfg != nullptr ? cfg->getCategoryGeneration() : 0;
    }
    key.assign(name, length);
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t &c : key) {
        c = asciiToLower(c);
        hash = (hash ^ static_cast<uint32_t>(c)) * 1099511628211ull;
    }
    auto at = entries.find(hash);
    if (at != entries.end() && at->second.name == key)
        return at->second.definitions;
    if (at != entries.end() || entries.size() >= kLimit || key.find(L'\0') != std::wstring::npos) {
        find(cfg, key, uncached);
        return uncached;
    }
    Entry &entry = entries[hash];
    entry.name = key;
    find(cfg, key, entry.definitions);
    return entry.definitions;
}
