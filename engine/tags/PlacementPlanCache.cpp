#include "engine/tags/PlacementPlanCache.h"

#include <algorithm>

#include "config/CfgStore.h"
#include "config/TagStore.h"
#include "engine/tags/TagRuleState.h"

namespace {

constexpr size_t kMergedListsKept = 4096;

}  // namespace

std::shared_ptr<PlacementPlanCache> PlacementPlanCache::forStore(const CfgStore *cfg)
{
    // One configuration at a time is the common case (a process checks its files with one);
    // a store that changed or another store makes a new cache.
    static std::shared_ptr<PlacementPlanCache> last;
    const uint64_t stamp = cfg != nullptr ? cfg->getChangeStamp() : 0;
    if (!last || !last->isFor(cfg, stamp))
        last = std::make_shared<PlacementPlanCache>(cfg, stamp);
    return last;
}

PlacementPlanCache::PlacementPlanCache(const CfgStore *cfg, uint64_t stamp)
    : store(cfg), madeAt(stamp), slotNames(std::make_shared<OpenElementIndex::Names>(cfg))
{}

const ElementPlacementPlan &PlacementPlanCache::plan(const TagStore &definition)
{
    const int32_t id = definition.getId();
    static const ElementPlacementPlan none;
    if (id < 0 || store == nullptr)
        return none;
    if (static_cast<size_t>(id) >= plans.size())
        plans.resize(static_cast<size_t>(id) + 1);
    std::unique_ptr<ElementPlacementPlan> &slot = plans[static_cast<size_t>(id)];
    // An edit of the entries, through the store or an entry, changes the store's stamp and so
    // makes a new cache: a plan once made stands.
    if (slot)
        return *slot;
    slot = std::make_unique<ElementPlacementPlan>();
    ElementPlacementPlan &plan = *slot;
    for (int list = 0; list < 2; list++) {
        std::vector<ElementPlacementItem> &items = list == 0 ? plan.allowed : plan.excluded;
        bool stopped = false;
        for (uint64_t k = 0; k < definition.getListCount(list); k++) {
            const int32_t listed = definition.peekListItem(list, k);
            const TagStore *entry = store->getEntry(CfgStore::tagNames, CfgStore::byId, listed);
            if (entry == nullptr) {
                stopped = true;  // the open-element scan ends here; the pseudo pass goes on
                continue;
            }
            if (entry->getType() == 1 || entry->getType() == 2)
                plan.pseudo.push_back({k, list, listed});
            if (stopped || entry->getType() != 0)
                continue;
            if (static_cast<size_t>(listed) >= slotById.size())
                slotById.resize(static_cast<size_t>(listed) + 1, -1);
            int32_t &slot = slotById[static_cast<size_t>(listed)];
            if (slot < 0) {
                const StrStoreInline &name = entry->getName();
                slot = slotNames->intern(name.getString(), name.length());
            }
            items.push_back({listed, 0, slot});
        }
        std::vector<int32_t> &places = list == 0 ? plan.allowedAt : plan.excludedAt;
        for (size_t at = 0; at < items.size(); at++) {
            const auto slot = static_cast<size_t>(items[at].slot);
            if (slot >= places.size())
                places.resize(slot + 1, -1);
            if (places[slot] < 0)
                places[slot] = static_cast<int32_t>(at);
        }
    }
    std::stable_sort(plan.pseudo.begin(), plan.pseudo.end(),
                     [](const auto &a, const auto &b) { return a.position < b.position; });
    return plan;
}

const PlacementPlanCache::MergedLists *PlacementPlanCache::mergedLists(const std::vector<int32_t> &definitions) const
{
    const auto found = merged.find(definitions);
    return found != merged.end() ? &found->second : nullptr;
}

void PlacementPlanCache::keepMergedLists(std::vector<int32_t> definitions, const IntStore &allowed,
                                         const IntStore &excluded)
{
    // A document names few sets of definitions; one that named sets without end would refill it.
    if (merged.size() >= kMergedListsKept)
        merged.clear();
    MergedLists &lists = merged[std::move(definitions)];
    lists.allowed = allowed;
    lists.excluded = excluded;
}

void TagRuleState::startPlacement(const CfgStore *cfg, OpenElementIndex &open)
{
    placement = PlacementPlanCache::forStore(cfg);
    open.useNames(placement->names());
}
