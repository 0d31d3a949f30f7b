#pragma once
// The configuration definitions of an element name. The entries of each name are looked up
// once per loaded configuration, not once per tag or run (CfgStore::tagEntriesFolded); which
// of them are active is read at each look-up, so a rule that switches a category on or off is
// seen at once.
#include <cstdint>
#include <string>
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

    // Valid until the next look-up.
    const Definitions &lookup(CfgStore *cfg, const wchar_t *name, size_t length);

private:
    static void find(CfgStore *cfg, const wchar_t *name, Definitions &out);
    static bool takeEntry(const CfgStore &cfg, TagStore *entry, Definitions &out);

    Definitions found;
    std::wstring key;  // ASCII letters folded to lower case
};
