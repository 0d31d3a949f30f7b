#pragma once
// What the attribute rules keep during a run: the current tag's attribute names folded once
// into an index (matching, required attributes and duplicates stay linear in the attributes of
// a tag), and the function indexes of the unknown-attribute events.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

class TagDis;
class TagDisAtt;
class TagStore;
struct TagAttributeCache;

class AttributeNameIndex {
public:
    // Indexes the entries from 1 below count by their names, ASCII letters folded.
    void build(const TagDis &dis, uint64_t count);
    // As build, unless the index holds those entries already with the names it saw (their
    // edit stamps unchanged): the rule programs between matching and the report rarely
    // rename one.
    void rebuildIfChanged(const TagDis &dis, uint64_t count);
    // The entries of that name in entry order; null when none. It stays valid while entries
    // are added.
    const std::vector<uint32_t> *find(const wchar_t *name, size_t length);
    // Adds an entry made after build.
    void add(const wchar_t *name, size_t length, uint32_t index);
    // add for the entry at index, the next one, named name; the index stays current when its
    // name is that one (no normalisation changed it).
    void addEntry(const TagDisAtt &entry, const wchar_t *name, size_t length, uint32_t index);
    // The distinct names indexed, folded, in the order of their first entries; with each its
    // FlatNameIndex::hashOf, made once for every list the name is looked up in, and its entries.
    size_t nameCount() const { return used; }
    const std::wstring &foldedName(size_t at) const { return groups[at].folded; }
    uint64_t foldedHash(size_t at) const { return groups[at].hash; }
    const std::vector<uint32_t> &entriesOf(size_t at) const { return groups[at].entries; }

private:
    struct Group {
        std::wstring folded;
        uint64_t hash = 0;
        std::vector<uint32_t> entries;
    };
    Group *groupOf(const wchar_t *name, size_t length);
    bool isCurrent(const TagDis &dis, uint64_t count) const;
    // Most tags have a few names, compared one by one; a tag of more is hashed as well.
    static constexpr size_t kScannedGroups = 16;
    std::deque<Group> groups;  // kept from tag to tag, their places stable
    size_t used = 0;
    std::unordered_map<std::wstring, size_t> byName;  // past kScannedGroups names
    std::wstring key;
    // What the index was made from: the record, and the name stamp of each entry below the
    // count (0 for a slot never used); empty when the index was changed otherwise.
    const TagDis *madeFrom = nullptr;
    std::vector<uint64_t> stamps;
};

struct AttributeRuleState {
    AttributeNameIndex names;
    // The positions of the definitions in an element's attribute list that the current tag's
    // names match, in list order: each a position in the high half and the name's place in
    // names in the low half (kNoName for a definition visited without a name that matches).
    static constexpr uint32_t kNoName = UINT32_MAX;
    std::vector<uint64_t> matched;
    std::wstring folded;
    // The positions in an element's attribute list that a tag visits even when none of its
    // names match: definitions that are required or recommended, or whose category is one
    // that is noted when met. The other definitions do nothing for a tag that lacks them.
    struct VisitPlan {
        const TagAttributeCache *madeFor = nullptr;
        uint64_t listCount = 0;
        std::vector<uint32_t> always;
    };
    std::vector<VisitPlan> plans;  // by element id
    std::vector<uint64_t> visits;  // matched and a plan's positions, in the form of matched
    // The value definitions that attribute definitions list (up to the list's first -1), found
    // once while the configuration's entries and lists stay as they are (its change stamp),
    // with whether one of them is a negative constraint. A small open table by definition id.
    struct ValuePlan {
        int32_t definitionId = -1;  // -1: a free slot
        bool constraints = false;
        uint32_t first = 0;  // the entries in valueEntries
        uint32_t count = 0;
    };
    struct ValuePlans {
        uint64_t stamp = 0;
        std::vector<ValuePlan> slots;  // a power of two long
        size_t used = 0;
        std::vector<TagStore *> valueEntries;
        std::vector<TagStore *> unkept;  // the list of a definition without an id, made at each call
    } valuePlans;
    // The order of the attribute programs of a tag, its room kept from tag to tag.
    std::vector<TagStore *> programOrder;
    // Function indexes: -2 not looked up in this run, -1 none.
    int64_t dataEvent = -2;
    int64_t htmxEvent = -2;
    int64_t sseEvent = -2;
    int64_t wsEvent = -2;

    // The attributes the message on an unknown attribute may offer, the same for every unknown
    // attribute of an element with the same definitions: made once, then only the families of
    // the attribute's name are left out. The key holds everything the list is made from, so that
    // the lists are kept with the configuration, for every run of it.
    struct Suggestions {
        std::vector<int32_t> definitions;  // the element's definitions, by id
        std::wstring element;              // the element's name as written
        bool html5 = false;
        std::vector<int32_t> enabled;   // the enabled categories, then -1 and the extra ones
        std::vector<int32_t> hidden;    // the hidden categories
        std::vector<int32_t> lists[2];  // the rules' category lists 0 and 1
        bool none = false;              // no attributes at all once repeated names are dropped
        std::vector<int32_t> ids;       // the attributes, one of each name
        std::vector<uint16_t> family;   // by id: the flags of the name families its name begins with
        std::vector<bool> offered;      // by id: kept after the families and categories left out
    };

    void startRun()
    {
        dataEvent = htmxEvent = sseEvent = wsEvent = -2;
        plans.clear();
    }
};
