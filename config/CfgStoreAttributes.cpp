// Expanded attribute lists of the elements and the per-element attribute caches.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"

bool CfgStore::expandAllAttributeLists(bool force)
{
    for (int64_t p = 0; p < getCount(tagNames); p++)
        if (!expandAttributeList(p, force))
            return false;
    return true;
}

// The ids the work list names with groups replaced by their members, recursively, each id once,
// ordered by the attributes' positions (an id that addresses no attribute, kept when asked,
// first). The order is read from this database's own id index, so an expansion is right
// whichever configuration is current. Groups are walked with a work list (its last id first) and
// a visited set: nesting depth and cycles in a configuration cannot exhaust the stack.
std::vector<int32_t> CfgStore::expandGroups(std::vector<int32_t> work, bool keepUnknownIds) const
{
    struct Item {
        int64_t position;  // -1 for an id that addresses no attribute
        int32_t id;
    };
    std::vector<Item> members;
    std::vector<int32_t> visited;
    while (!work.empty()) {
        const int32_t id = work.back();
        work.pop_back();
        const TagStore *attribute = getEntry(attributes, byId, id);
        if (attribute == nullptr && !keepUnknownIds)
            continue;
        if (attribute != nullptr && attribute->getType() == groupType) {
            if (std::find(visited.begin(), visited.end(), id) != visited.end())
                continue;
            visited.push_back(id);
            const IntStore &list = attribute->getList(0);
            for (uint64_t k = list.size(); k > 0; k--)
                work.push_back(list.get(k - 1));
            continue;
        }
        members.push_back(Item{positionOfId(attributes, id), id});
    }
    std::sort(members.begin(), members.end(), [](const Item &a, const Item &b) {
        return a.position != b.position ? a.position < b.position : a.id < b.id;
    });
    std::vector<int32_t> ids;
    ids.reserve(members.size());
    for (const Item &item : members)
        if (ids.empty() || ids.back() != item.id)
            ids.push_back(item.id);
    return ids;
}

// List 3 = list 2 with groups replaced by their members (expandGroups).
bool CfgStore::expandAttributeList(int64_t position, bool force)
{
    if (!isValidPosition(tagNames, position))
        return false;
    TagStore *element = entryAt(tagNames, position);
    if (!force && element->peekValue(5) == 1)
        return true;

    const IntStore &configured = std::as_const(*element).getList(2);
    std::vector<int32_t> work;
    work.reserve(configured.size());
    for (uint64_t k = configured.size(); k > 0; k--)
        work.push_back(configured.get(k - 1));
    const std::vector<int32_t> ids = expandGroups(std::move(work), true);
    IntStore expanded;
    expanded.reserve(ids.size());
    for (const int32_t id : ids)
        expanded.add(id);
    // List 3 is the store's own expansion of list 2, made when it is read: no cache of the
    // entries depends on it, so its refresh keeps the change stamp.
    const uint64_t stamp = changeStamp;
    element->setList(3, std::move(expanded));
    changeStamp = stamp;
    element->setValue(5, 1);
    dropAttributeCache(element->getId());
    return true;
}

void CfgStore::dropAttributeCache(int64_t tagId)
{
    if (tagId >= 0 && static_cast<uint64_t>(tagId) < attributeCaches.getAllocated())
        attributeCaches.setAt(nullptr, static_cast<uint64_t>(tagId), false, 0);
}

void CfgStore::dropAllAttributeCaches()
{
    attributeCaches.clear();
    sharedAttributeNames.clear();
}

void CfgStore::markAllAttributeListsStale()
{
    for (int64_t p = 0; p < getCount(tagNames); p++)
        entryAt(tagNames, p)->setValue(5, 0);
}

namespace {

void appendFolded(std::wstring &folded, std::vector<uint32_t> &lengths, const StrStoreInline &name)
{
    const size_t at = folded.size();
    folded.append(name.getString(), name.length());
    for (size_t c = at; c < folded.size(); c++)
        folded[c] = asciiToLower(folded[c]);
    lengths.push_back(static_cast<uint32_t>(name.length()));
}

}  // namespace

// The members of the groups (expandGroups), each id once, in table order.
std::shared_ptr<const SharedAttributeNames> CfgStore::sharedAttributeNamesOf(const std::vector<int32_t> &groups)
{
    for (const auto &[key, names] : sharedAttributeNames)
        if (key == groups)
            return names;
    const std::vector<int32_t> members = expandGroups(std::vector<int32_t>(groups.rbegin(), groups.rend()), false);
    std::shared_ptr<SharedAttributeNames> made;
    // Positions in the shared list are kept in 16 bits.
    if (!members.empty() && members.size() < AttributePositionsByName::notListed) {
        made = std::make_shared<SharedAttributeNames>();
        std::wstring folded;
        std::vector<uint32_t> lengths;
        lengths.reserve(members.size());
        made->ids.reserve(members.size());
        made->byId.reserve(members.size());
        for (const int32_t id : members) {
            appendFolded(folded, lengths, getEntry(attributes, byId, id)->getName());
            made->byId.emplace_back(id, static_cast<uint32_t>(made->ids.size()));
            made->ids.push_back(id);
        }
        std::sort(made->byId.begin(), made->byId.end());
        made->byName.build(std::move(folded), lengths);
    }
    sharedAttributeNames.emplace_back(groups, made);
    return made;
}

// Ids that address no element get an empty cache; caches exist only for element ids.
// A cache is dropped with its element (and all of them with the entries), so one that exists
// is the element's: asked for every tag, it is looked for before the id is resolved.
TagAttributeCache *CfgStore::getAttributeCache(int64_t tagId)
{
    if (tagId >= 0)
        if (TagAttributeCache *cache = attributeCaches.get(static_cast<uint64_t>(tagId)))
            return cache;
    int64_t position = resolvePosition(tagNames, byId, tagId);
    if (position < 0)
        return &emptyAttributeCache;

    TagStore *element = entryAt(tagNames, position);
    if (element->peekValue(5) != 1)
        expandAttributeList(position, false);
    auto made = std::make_unique<TagAttributeCache>();
    const IntStore &ids = std::as_const(*element).getList(3);
    made->attributes.reserve(ids.size());
    for (uint64_t k = 0; k < ids.size(); k++) {
        TagStore *attribute = getEntry(attributes, byId, ids.get(k));
        if (attribute == nullptr)
            continue;
        made->attributes.push(attribute);
        made->empty = false;
        if (attribute->getType() == 1)
            made->flags |= TagAttributeCache::hasIgnoreAll;
        if (attribute->getType() == 2)
            made->flags |= TagAttributeCache::hasIgnoreUnknown;
        if (attribute->peekValue(0) == 3 || attribute->peekValue(1) == 1)
            made->flags |= TagAttributeCache::hasRequiredOrRecommended;
    }
    const uint64_t count = made->attributes.getCount();
    AttributePositionsByName &byName = made->positionsByName;
    if (count > 0 && count < AttributePositionsByName::notListed) {
        std::vector<int32_t> groups;
        const IntStore &configured = std::as_const(*element).getList(2);
        for (uint64_t k = 0; k < configured.size(); k++) {
            const TagStore *attribute = getEntry(attributes, byId, configured.get(k));
            if (attribute != nullptr && attribute->getType() == groupType)
                groups.push_back(configured.get(k));
        }
        std::sort(groups.begin(), groups.end());
        groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
        if (!groups.empty())
            byName.shared = sharedAttributeNamesOf(groups);
    }
    if (byName.shared != nullptr)
        byName.sharedAt.assign(byName.shared->ids.size(), AttributePositionsByName::notListed);
    // What the shared names do not hold (the element's own definitions, or a list read
    // before a group changed) is found through the element's own index.
    std::wstring folded;
    std::vector<uint32_t> lengths;
    std::vector<uint32_t> ownAt;
    for (uint64_t k = 0; k < count; k++) {
        const TagStore *attribute = made->attributes.get(k);
        if (byName.shared != nullptr) {
            const auto &byId = byName.shared->byId;
            const auto at =
                std::lower_bound(byId.begin(), byId.end(), std::pair<int32_t, uint32_t>(attribute->getId(), 0));
            if (at != byId.end() && at->first == attribute->getId()) {
                byName.sharedAt[at->second] = static_cast<uint16_t>(k);
                continue;
            }
        }
        appendFolded(folded, lengths, attribute->getName());
        ownAt.push_back(static_cast<uint32_t>(k));
    }
    byName.own.build(std::move(folded), lengths, &ownAt);
    attributeCaches.setAt(made.get(), static_cast<uint64_t>(tagId), true, 0);
    return made.release();
}

std::vector<uint32_t> AttributePositionsByName::find(std::wstring_view folded, uint64_t hash) const
{
    std::vector<uint32_t> found;
    visit(folded, hash, [&found](uint32_t at) { found.push_back(at); });
    std::sort(found.begin(), found.end());
    return found;
}

void FoldedAttributePositions::build(std::wstring text, const std::vector<uint32_t> &lengths,
                                     const std::vector<uint32_t> *positionOf)
{
    narrow.clear();
    wide.clear();
    groups.clear();
    positions.clear();
    if (lengths.empty()) {
        slots.clear();
        return;
    }
    // At most half the slots are taken: a look-up mostly reads one slot.
    size_t size = 16;
    while (size < lengths.size() * 2)
        size *= 2;
    std::vector<Slot>(size).swap(slots);
    size_t narrowChars = 0;
    size_t at = 0;
    for (uint32_t length : lengths) {
        const std::wstring_view name(text.data() + at, length);
        at += length;
        if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= 0 && c <= 0xFF; }))
            narrowChars += length;
    }
    narrow.reserve(narrowChars);
    groups.reserve(lengths.size());
    std::vector<uint32_t> groupOfName(lengths.size());
    at = 0;
    for (size_t k = 0; k < lengths.size(); k++) {
        const std::wstring_view name(text.data() + at, lengths[k]);
        at += lengths[k];
        const uint64_t hash = FlatNameIndex::hashOf(name);
        Slot &slot = slots[slotAt(name, hash)];
        if (slot.group == 0) {
            Group made;
            made.length = lengths[k];
            if (std::all_of(name.begin(), name.end(), [](wchar_t c) { return c >= 0 && c <= 0xFF; })) {
                made.charsAt = static_cast<uint32_t>(narrow.size());
                for (wchar_t c : name)
                    narrow.push_back(static_cast<unsigned char>(c));
            } else {
                made.charsAt = static_cast<uint32_t>(wide.size());
                made.length |= inWide;
                wide.append(name);
            }
            groups.push_back(made);
            slot = Slot{static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(groups.size())};
        }
        groupOfName[k] = slot.group - 1;
        groups[slot.group - 1].count++;
    }
    groups.shrink_to_fit();
    wide.shrink_to_fit();
    uint32_t first = 0;
    for (Group &group : groups) {
        group.first = first;
        first += group.count;
        group.count = 0;
    }
    positions.assign(lengths.size(), 0);
    for (size_t k = 0; k < lengths.size(); k++) {
        Group &group = groups[groupOfName[k]];
        positions[group.first + group.count++] = positionOf != nullptr ? (*positionOf)[k] : static_cast<uint32_t>(k);
    }
}
