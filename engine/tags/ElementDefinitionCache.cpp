#include "engine/tags/ElementDefinitionCache.h"

#include "config/CfgStore.h"
#include "core/AsciiCase.h"

void ElementDefinitionCache::clear()
{
    entries.clear();
    table.clear();
    names.clear();
    active.clear();
}

void ElementDefinitionCache::find(CfgStore *cfg, const std::wstring &key, std::vector<TagStore *> &into, bool &exists,
                                  bool &rawText)
{
    exists = false;
    rawText = false;
    if (cfg == nullptr || key.empty() || key[0] == 0)
        return;
    // The entries of the name are kept with the loaded configuration for every run. A name with
    // a NUL has those of its text before the NUL, which is all the name search reads of it.
    const size_t nul = key.find(L'\0');
    const std::vector<TagStore *> &found =
        *(nul == std::wstring::npos ? cfg->tagEntriesFolded(key) : cfg->tagEntriesFolded(key.substr(0, nul)));
    // Which of the name's entries are active is this run's question.
    for (TagStore *entry : found) {
        exists = true;
        const int32_t category = entry->getCategory();
        if (!cfg->isCategoryEnabled(category) && cfg->getEntryKind(CfgStore::categories, category) != 1)
            continue;
        into.push_back(entry);
        rawText = rawText || entry->peekValue(1) > 0;
    }
}

ElementDefinitionCache::Definitions ElementDefinitionCache::lookup(CfgStore *cfg, const wchar_t *name, size_t length)
{
    if (cfg != cachedFor || (cfg != nullptr && cfg->getCategoryGeneration() != generation)) {
        clear();
        cachedFor = cfg;
        generation = cfg != nullptr ? cfg->getCategoryGeneration() : 0;
    }
    // The name is folded into the key only when it is not kept yet.
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ static_cast<uint32_t>(asciiToLower(name[i]))) * 1099511628211ull;
    Definitions out;
    if (table.empty()) {
        // Never more than half full; and room for the few dozen names of most documents at once.
        table.assign(2 * kLimit, -1);
        entries.reserve(64);
        names.reserve(512);
        active.reserve(128);
    }
    const size_t mask = table.size() - 1;
    size_t at = static_cast<size_t>(hash) & mask;
    for (; table[at] >= 0; at = (at + 1) & mask) {
        const Entry &entry = entries[static_cast<size_t>(table[at])];
        if (entry.hash != hash || entry.nameLength != length)
            continue;
        const wchar_t *kept = names.data() + entry.nameAt;
        size_t i = 0;
        while (i < length && kept[i] == asciiToLower(name[i]))
            i++;
        if (i == length) {
            out.active = std::span<TagStore *const>(active.data() + entry.activeAt, entry.activeCount);
            out.exists = entry.exists;
            out.rawText = entry.rawText;
            return out;
        }
    }
    key.resize(length);
    for (size_t i = 0; i < length; i++)
        key[i] = asciiToLower(name[i]);
    // A name with a NUL matches no kept name, and is never kept.
    if (entries.size() >= kLimit || key.find(L'\0') != std::wstring::npos) {
        uncached.clear();
        find(cfg, key, uncached, out.exists, out.rawText);
        out.active = uncached;
        return out;
    }
    Entry entry;
    entry.hash = hash;
    entry.nameAt = static_cast<uint32_t>(names.size());
    entry.nameLength = static_cast<uint32_t>(key.size());
    entry.activeAt = static_cast<uint32_t>(active.size());
    find(cfg, key, active, entry.exists, entry.rawText);
    entry.activeCount = static_cast<uint32_t>(active.size() - entry.activeAt);
    names.append(key);
    table[at] = static_cast<int32_t>(entries.size());
    entries.push_back(entry);
    out.active = std::span<TagStore *const>(active.data() + entry.activeAt, entry.activeCount);
    out.exists = entry.exists;
    out.rawText = entry.rawText;
    return out;
}
