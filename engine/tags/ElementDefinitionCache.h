#pragma once
// The active configuration definitions of each element name met in a run, looked up once per
// name instead of once per tag. The number of names kept is bounded, so a document of endless
// made-up names costs no more than the look-ups themselves.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CfgStore;
class TagStore;

class ElementDefinitionCache {
public:
    struct Definitions {
        std::vector<TagStore *> active;  // in table order
        bool rawText = false;            // one of them says "ignore to end tag"
    };

    void clear() { entries.clear(); }
    const Definitions &lookup(CfgStore *cfg, const wchar_t *name, size_t length);

private:
    static constexpr size_t kLimit = 4096;
    struct Entry {
        std::wstring name;  // ASCII letters folded to lower case
        Definitions definitions;
    };
    static void find(CfgStore *cfg, const wchar_t *name, Definitions &out);

    std::unordered_map<uint64_t, Entry> entries;
    Definitions uncached;
    std::wstring key;
};
