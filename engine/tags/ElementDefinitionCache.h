#pragma once
// The configuration definitions of each element name met in a run, looked up once per name
// instead of once per tag, from the entries of the name that the loaded configuration keeps
// for every run (CfgStore::tagEntriesFolded). The number of names kept is bounded, so a
// document of endless made-up names costs no more than the look-ups themselves; the cache
// empties itself when a rule switches a category on or off. The names and definitions of all
// entries share a few blocks, whose room is kept when the cache empties.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CfgStore;
class TagStore;

class ElementDefinitionCache {
public:
    struct Definitions {
        std::span<TagStore *const> active;  // in table order, active categories only
        bool exists = false;                // a definition of the name exists, active or not
        bool rawText = false;               // an active one says "ignore to end tag"
    };

    void clear();
    // The active definitions stay valid until the next look-up.
    Definitions lookup(CfgStore *cfg, const wchar_t *name, size_t length);

private:
    static constexpr size_t kLimit = 4096;
    struct Entry {
        uint64_t hash = 0;
        uint32_t nameAt = 0, nameLength = 0;     // in names
        uint32_t activeAt = 0, activeCount = 0;  // in active
        bool exists = false;
        bool rawText = false;
    };
    // Appends the active definitions of the folded key to into; exists and rawText as above.
    static void find(CfgStore *cfg, const std::wstring &key, std::vector<TagStore *> &into, bool &exists,
                     bool &rawText);

    std::vector<Entry> entries;
    std::vector<int32_t> table;  // open addressing by hash: entry index, -1 free
    std::wstring names;          // the entries' folded names, one after another
    std::vector<TagStore *> active;
    std::vector<TagStore *> uncached;
    std::wstring key;
    const CfgStore *cachedFor = nullptr;
    uint64_t generation = 0;
};
