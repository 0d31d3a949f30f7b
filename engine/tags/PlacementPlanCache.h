#pragma once
// The placement plans of a configuration's element definitions, made once for all runs of the
// configuration instead of once per run: a plan depends on the definition's lists and the
// entries they name, not on the document. The open-element slots of the element names the
// configuration defines are shared with the runs (OpenElementIndex::Names), so that a plan's
// slots hold in each of them. A run takes the cache of its store; the store's change stamp
// says when it is stale, and a run keeps the cache it took to its end.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/IntStore.h"
#include "engine/html/OpenElementIndex.h"

class CfgStore;
class TagStore;

// The placement lists of one element definition: each listed id with its entry's kind and
// the open-element slot of its name.
struct ElementPlacementItem {
    int32_t id = -1;
    int32_t kind = 0;
    int32_t slot = -1;
};
struct ElementPlacementPlan {
    std::vector<ElementPlacementItem> allowed;   // list 0, up to the first id without an entry
    std::vector<ElementPlacementItem> excluded;  // list 1, likewise
    // By slot, the place in each list of the first item of that slot, -1 where none: of two
    // items of one slot the later never decides.
    std::vector<int32_t> allowedAt;
    std::vector<int32_t> excludedAt;
    // The pseudo-entries of both lists, by position: the position, the list and the id.
    struct Pseudo {
        uint64_t position;
        int list;
        int32_t id;
    };
    std::vector<Pseudo> pseudo;
};

class PlacementPlanCache {
public:
    // The cache of the store as it is now: the last one made when neither the store nor its
    // change stamp changed since, else a new one.
    static std::shared_ptr<PlacementPlanCache> forStore(const CfgStore *cfg);

    PlacementPlanCache(const CfgStore *cfg, uint64_t stamp);
    const std::shared_ptr<OpenElementIndex::Names> &names() const { return slotNames; }
    const ElementPlacementPlan &plan(const TagStore &definition);
    bool isFor(const CfgStore *cfg, uint64_t stamp) const { return cfg == store && stamp == madeAt; }

    // The allowed and excluded lists of a set of definitions (by id, in order) merged with one id
    // of each name: the message on a misplaced element names them. Null when not kept yet.
    struct MergedLists {
        IntStore allowed, excluded;
    };
    const MergedLists *mergedLists(const std::vector<int32_t> &definitions) const;
    void keepMergedLists(std::vector<int32_t> definitions, const IntStore &allowed, const IntStore &excluded);

private:
    const CfgStore *store;
    uint64_t madeAt;
    std::shared_ptr<OpenElementIndex::Names> slotNames;
    std::vector<int32_t> slotById;  // the slot of each listed id's name, -1 until asked
    // By definition id, made when first asked: a document uses a few dozen of the configuration's
    // definitions, and a plan in place for each id cost a small page a hundred kilobytes.
    std::vector<std::unique_ptr<ElementPlacementPlan>> plans;
    std::map<std::vector<int32_t>, MergedLists> merged;
};
