#pragma once
// The configuration definitions of each element name met in a run, looked up once per name
// instead of once per tag, from the entries of the name that the loaded configuration keeps
// for every run (CfgStore::tagEntriesFolded). The number of names kept is bounded, so a
// document of endless made-up names costs no more than the look-ups themselves; the cache
// empties itself when a rule switches a category on or off.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CfgStore;
class TagStore;

class ElementDefinitionCache {
public:
    struct Definitions {
        std::vector<TagStore *> active;  // in table order, active categories only
        bool exists = false;             // a definition of the name exists, active or not
        bool rawText = false;            // an active one says "ignore to end tag"
    };

    void clear() { entries.clear(); }
    const Definitions &lookup(CfgStore *cfg, const wchar_t *name, size_t length);

private:
    static constexpr size_t kLimit = 4096;
    struct Entry {
        std::wstring name;  // ASCII letters folded to lower case
        Definitions definitions;
    };
    static void find(CfgStore *cfg, const std::wstring &key, Definitions &out);

    std::unordered_map<uint64_t, Entry> entries;
    Definitions uncached;
    std::wstring key;
    const CfgStore *cachedFor = nullptr;
    uint64_t generation = 0;
};
