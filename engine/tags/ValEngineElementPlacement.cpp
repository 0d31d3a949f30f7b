// Element definitions and placement: every start tag is matched against the element
// definitions of the configuration and judged by the elements open around it. The innermost
// open element named in a definition's allowed list decides against the innermost one named
// in its excluded list; the open elements come from the per-name index of the run, never from
// a walk up the outline.
#include <algorithm>
#include <cwchar>
#include <memory>
#include <utility>
#include <vector>

#include "api/FlagValues.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "vocab/ElementNames.h"

static bool matchesPseudoContext(const ValEngine &engine, int32_t id);
static const ElementPlacementPlan &placementPlan(ValEngine &engine, const TagStore &definition);
static void keepRejectedSettings(ValEngine &engine);

namespace {

enum class Verdict { undecided, keep, reject, rejectExcluded };

constexpr int32_t kEndTagRequired = 0;
constexpr int32_t kEndTagOptional = 1;
constexpr int32_t kEndTagNone = 2;

bool hasQuote(const StrStoreBase &text)
{
    return text.findChar(L'"') >= 0 || text.findChar(L'\'') >= 0;
}

// The places in a plan's list of the names with an open element, in list order.
void openPlacesIn(const std::vector<int32_t> &placeBySlot, const std::vector<int32_t> &openSlots,
                  std::vector<uint32_t> &places)
{
    places.clear();
    // Most elements exclude no name: nothing open can be listed.
    if (placeBySlot.empty())
        return;
    for (const int32_t slot : openSlots)
        if (static_cast<size_t>(slot) < placeBySlot.size() && placeBySlot[static_cast<size_t>(slot)] >= 0)
            places.push_back(static_cast<uint32_t>(placeBySlot[static_cast<size_t>(slot)]));
    // Mostly a few places: sorted by insertion, a long list by the library.
    if (places.size() > 16) {
        std::sort(places.begin(), places.end());
        return;
    }
    for (size_t next = 1; next < places.size(); next++)
        for (size_t at = next; at > 0 && places[at - 1] > places[at]; at--)
            std::swap(places[at - 1], places[at]);
}

// The innermost open element named in each list of a plan: one pass over the open names,
// whatever the lists' order (the later opened of two is the deeper).
struct ListedOpen {
    OpenElementIndex::Open allowed, excluded;
};

ListedOpen innermostListed(const ElementPlacementPlan &plan, const OpenElementIndex &openElements)
{
    ListedOpen found;
    const size_t allowedSize = plan.allowedAt.size();
    const size_t excludedSize = plan.excludedAt.size();
    if (allowedSize == 0 && excludedSize == 0)
        return found;
    for (const int32_t slot : openElements.openSharedSlots()) {
        const auto at = static_cast<size_t>(slot);
        const bool allowed = at < allowedSize && plan.allowedAt[at] >= 0;
        const bool excluded = at < excludedSize && plan.excludedAt[at] >= 0;
        if (!allowed && !excluded)
            continue;
        const OpenElementIndex::Open open = openElements.innermost(slot);
        if (allowed && (!found.allowed || open.isInside(found.allowed)))
            found.allowed = open;
        if (excluded && (!found.excluded || open.isInside(found.excluded)))
            found.excluded = open;
    }
    return found;
}

// The innermost of all open elements with a name the configuration defines, and its slot:
// most definitions name it in one of their lists, and then it alone decides.
using DeepestOpen = OpenElementIndex::Deepest;

// The verdict of the lists by the innermost open element alone, when a list names it: an
// allowed one keeps the definition, an excluded one rejects it, as nothing open lies deeper.
Verdict deepestVerdict(const ElementPlacementPlan &plan, const DeepestOpen &deepest)
{
    if (!deepest.open)
        return Verdict::undecided;
    const auto at = static_cast<size_t>(deepest.slot);
    if (at < plan.allowedAt.size() && plan.allowedAt[at] >= 0)
        return Verdict::keep;
    if (at < plan.excludedAt.size() && plan.excludedAt[at] >= 0)
        return Verdict::rejectExcluded;
    return Verdict::undecided;
}

}  // namespace

int64_t findElementDefinitions(ValEngine &engine, PointerArrayManagerT<TagStore> &definitions,
                               PointerArrayManagerT<TagStore> *exact, const StrStoreEx &name, int lookupMode)
{
    try {
        if ((lookupMode & 0x2) != 0) {
            definitions.clear();
            if (exact != nullptr)
                exact->clear();
        }
        const ElementDefinitionCache::Definitions &found =
            engine.tagRules().elementDefinitions.lookup(engine.run().cfg, name.getString(), name.length());
        for (TagStore *entry : found.active) {
            definitions.push(entry);
            if (exact != nullptr && entry->getName().equals(name.getString()))
                exact->push(entry);
        }
        const int64_t index = found.exists ? 1 : -1;
        if ((lookupMode & 0x1) == 0 || index >= 0)
            return index;
        TagClass &tag = *engine.tagCursor().tag;
        tag.endTagRequirement = kEndTagOptional;
        tag.unknownElement = true;
        tag.placementReported = true;
        if (hasServerCodeMarker(engine, name, 2)) {
            tag.endTagRequirement = kEndTagNone;
            return index;
        }
        int64_t flags = 1;
        if (engine.isOptionSet(ValidatorFlag2::prefixedNamesUnchecked) && name.findChar(L':') >= 0 && !hasQuote(name)) {
            tag.tagDis.flags |= TagDis::flagPrefixedName;
            flags = 0;
        }
        if (engine.isOptionSet(ValidatorFlag2::serverCustomTags) && engine.htmlRun().openElements.serverControlOpen()) {
            tag.tagDis.flags |= TagDis::flagServerCustomTag;
            flags = 0;
        }
        if (tag.isImplied())
            flags = 0;
        reportUnknownElement(engine, name, flags, -1, 16, 2);
        return index;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::findElementDefinitionsFault, e);
    }
}

namespace {

uint64_t foldedHash(const wchar_t *text, size_t length)
{
    uint64_t hash = 1469598103934665603ull;
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ static_cast<uint64_t>(asciiToLower(text[i]))) * 1099511628211ull;
    return hash;
}

bool equalFolded(const wchar_t *a, size_t aLength, const wchar_t *b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; i++)
        if (asciiToLower(a[i]) != asciiToLower(b[i]))
            return false;
    return true;
}

}  // namespace

void removeDuplicateEntryNames(CfgStore &cfg, int table, int textIndex, IntStore &ids)
{
    try {
        // A later id wins: keep the last of each name, in list order. The names are compared
        // in place through a small open-addressed table: this runs for every unknown
        // attribute over a few hundred definitions, and a folded copy of each name cost more
        // than the rest of the message.
        const CfgStore::Table t = static_cast<CfgStore::Table>(table);
        const uint64_t n = ids.size();
        struct Key {
            const wchar_t *text;
            size_t length;
            uint64_t hash;
        };
        std::vector<Key> keys(n);
        for (uint64_t k = 0; k < n; k++) {
            const TagStore *entry = cfg.getEntry(t, CfgStore::byId, ids.get(k));
            const wchar_t *text = nullptr;
            if (entry != nullptr)
                text = textIndex < 0 ? entry->getName().getString() : entry->getStringStore(textIndex);
            if (text == nullptr)
                text = L"";
            const size_t length = std::wcslen(text);
            keys[k] = Key{text, length, foldedHash(text, length)};
        }
        size_t slots = 16;
        while (slots < n * 2)
            slots *= 2;
        std::vector<uint64_t> table(slots, UINT64_MAX);  // positions in keys of the names kept
        std::vector<bool> keep(n, false);
        for (uint64_t k = n; k-- > 0;) {
            const Key &key = keys[k];
            size_t slot = static_cast<size_t>(key.hash) & (slots - 1);
            bool seen = false;
            while (table[slot] != UINT64_MAX) {
                const Key &other = keys[table[slot]];
                if (other.hash == key.hash && equalFolded(other.text, other.length, key.text, key.length)) {
                    seen = true;
                    break;
                }
                slot = (slot + 1) & (slots - 1);
            }
            if (!seen) {
                table[slot] = k;
                keep[k] = true;
            }
        }
        uint64_t out = 0;
        for (uint64_t k = 0; k < n; k++)
            if (keep[k])
                ids.set(out++, ids.get(k));
        while (ids.size() > out)
            ids.pop();
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::removeDuplicateEntryNamesFault, e);
    }
}

void collectPlacementLists(ValEngine &engine, const PointerArrayManagerT<TagStore> &definitions, IntStore &allowed,
                           IntStore &excluded, bool clearFirst)
{
    try {
        if (clearFirst) {
            allowed.clear();
            excluded.clear();
        }
        // Lists begun by the caller are merged with theirs; fresh ones are kept with the
        // configuration's placement plans for the next run that asks (the message on every
        // misplaced element names its definitions' lists).
        std::shared_ptr<PlacementPlanCache> plans;
        std::vector<int32_t> key;
        if (allowed.isEmpty() && excluded.isEmpty() && engine.run().cfg != nullptr) {
            plans = PlacementPlanCache::forStore(engine.run().cfg);
            for (uint64_t d = 0; d < definitions.getCount(); d++)
                key.push_back(definitions.get(d) != nullptr ? definitions.get(d)->getId() : -1);
            if (const PlacementPlanCache::MergedLists *kept = plans->mergedLists(key)) {
                allowed = kept->allowed;
                excluded = kept->excluded;
                return;
            }
        }
        for (uint64_t d = 0; d < definitions.getCount(); d++) {
            const TagStore *entry = definitions.get(d);
            if (entry == nullptr)
                continue;
            for (uint64_t k = 0; k < entry->getListCount(0); k++)
                allowed.add(entry->peekListItem(0, k));
            for (uint64_t k = 0; k < entry->getListCount(1); k++)
                excluded.add(entry->peekListItem(1, k));
        }
        if (engine.run().cfg != nullptr) {
            removeDuplicateEntryNames(*engine.run().cfg, CfgStore::tagNames, -1, allowed);
            removeDuplicateEntryNames(*engine.run().cfg, CfgStore::tagNames, -1, excluded);
        }
        if (plans)
            plans->keepMergedLists(std::move(key), allowed, excluded);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::collectPlacementListsFault, e);
    }
}

static bool matchesPseudoContext(const ValEngine &engine, int32_t id)
{
    try {
        if (engine.run().cfg == nullptr)
            return false;
        const TagStore *entry = engine.run().cfg->getEntry(CfgStore::tagNames, CfgStore::byId, id);
        if (entry == nullptr)
            return false;
        if (entry->getType() == 1)
            return true;
        return entry->getType() == 2 &&
               (countDocumentElements(engine) == 0 || engine.isOptionSet(ValidatorFlag::secondDocumentElement));
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::matchesPseudoContextFault, e);
    }
}

static const TagRuleState::PlacementPlan &placementPlan(ValEngine &engine, const TagStore &definition)
{
    // A run that did not start through the HTML run takes the cache at its first tag.
    std::shared_ptr<PlacementPlanCache> &placement = engine.tagRules().placement;
    if (!placement || engine.htmlRun().openElements.sharedNames() != placement->names().get())
        engine.tagRules().startPlacement(engine.run().cfg, engine.htmlRun().openElements);
    return placement->plan(definition);
}

// A pseudo-entry of the lists that matches decides before the open elements.
static Verdict pseudoVerdict(const ValEngine &engine, const TagRuleState::PlacementPlan &plan)
{
    for (const auto &pseudo : plan.pseudo)
        if (matchesPseudoContext(engine, pseudo.id))
            return pseudo.list == 0 ? Verdict::keep : Verdict::rejectExcluded;
    return Verdict::undecided;
}

// The names a refusal of every definition reports, found again only then: the excluded
// names with an open element, in list order, for each rejected definition the open elements
// judged.
static void excludingNames(ValEngine &engine, const StrStore &tagName, bool &selfNesting,
                           const StrStoreInline *&excludingName)
{
    TagClass &tag = *engine.tagCursor().tag;
    const OpenElementIndex &openElements = engine.htmlRun().openElements;
    std::vector<uint32_t> &places = engine.tagRules().placementPlaces;
    for (uint64_t d = 0; d < tag.rejected.getCount(); d++) {
        const TagRuleState::PlacementPlan &plan = placementPlan(engine, *tag.rejected.get(d));
        if (pseudoVerdict(engine, plan) != Verdict::undecided)
            continue;
        OpenElementIndex::Open x;
        openPlacesIn(plan.excludedAt, openElements.openSharedSlots(), places);
        for (const uint32_t place : places) {
            const TagRuleState::PlacementItem &item = plan.excluded[place];
            const OpenElementIndex::Open found = openElements.innermost(item.slot);
            if (!found || (x && !found.isInside(x)))
                continue;
            x = found;
            const StrStoreInline &entryName = engine.run().cfg->name(CfgStore::tagNames, CfgStore::byId, item.id);
            selfNesting = !selfNesting && entryName.equalsNoCase(tagName.getString());
            excludingName = &entryName;
        }
    }
}

void checkElementPlacement(ValEngine &engine, int mode)
{
    try {
        TagClass &tag = *engine.tagCursor().tag;
        TagDis &dis = tag.tagDis;
        tag.rejected.clear();
        tag.value3Flag = false;
        if (mode == 0) {
            // What the rules decided for the previous tag does not carry over.
            tag.clearPlacementState();
            tag.endTagRequirement = TagClass::endTagRequirementUnknown;
            engine.tagRules().contextAssumed = false;
            engine.tagRules().headClosed = false;
        }
        StrStoreEx &name = dis.getAtt(0)->nameForEdit();
        if (hasServerCodeMarker(engine, name, 4))
            removeServerCodeMarkers(engine, name);
        int64_t index = findElementDefinitions(engine, tag.candidates, &tag.secondary, name, mode == 1 ? 0x3 : 0x3);
        if (index < 0 && isCustomElementsChecking(engine) && isCustomElementName(name.getString()) &&
            !engine.htmlRun().openElements.inForeignContent()) {
            const StrStoreEx customName{StrStore(L"qor-unknown-custom-element")};
            index = findElementDefinitions(engine, tag.candidates, &tag.secondary, customName, 0);
            if (index >= 0) {
                tag.setMark0x40();
                tag.unknownElement = false;
            }
        }
        if (index < 0)
            return;
        tag.placementReported = false;
        if (tag.candidates.getCount() == 0) {
            reportElementNotValidHere(engine);
            return;
        }

        const bool everywhere = engine.isOptionSet(ValidatorFlag::placementEverywhere);
        bool excludedFlag = false;
        const StrStore &tagName = name;
        const OpenElementIndex &openElements = engine.htmlRun().openElements;
        DeepestOpen deepest;
        bool deepestFound = false;
        for (uint64_t d = 0; d < tag.candidates.getCount();) {
            TagStore *definition = tag.candidates.get(d);
            const TagRuleState::PlacementPlan &plan = placementPlan(engine, *definition);
            Verdict verdict = everywhere ? Verdict::keep : pseudoVerdict(engine, plan);
            if (verdict == Verdict::undecided) {
                if (!deepestFound) {
                    deepest = openElements.deepestShared();
                    deepestFound = true;
                }
                verdict = deepestVerdict(plan, deepest);
            }
            if (verdict == Verdict::undecided) {
                // Of the innermost allowed and excluded elements, the deeper decides.
                const ListedOpen found = innermostListed(plan, openElements);
                const OpenElementIndex::Open &a = found.allowed;
                const OpenElementIndex::Open &x = found.excluded;
                if (a && !x.isInside(a))
                    verdict = Verdict::keep;
                else if (x && !a.isInside(x))
                    verdict = Verdict::rejectExcluded;
                else
                    verdict = Verdict::reject;
            }
            if (verdict == Verdict::keep) {
                d++;
                continue;
            }
            if (verdict == Verdict::rejectExcluded)
                excludedFlag = true;
            tag.rejected.push(definition);
            tag.candidates.removeAt(d);
            const int64_t exactAt = tag.secondary.indexOf(definition);
            if (exactAt >= 0)
                tag.secondary.removeAt(static_cast<uint64_t>(exactAt));
        }
        if (tag.candidates.getCount() == 0) {
            bool selfNesting = false;
            const StrStoreInline *excludingName = nullptr;
            excludingNames(engine, tagName, selfNesting, excludingName);
            reportElementCannotBeUsedHere(engine, mode, excludedFlag,
                                          selfNesting ? StrStore(tagName) : StrStore(0, 0, 0),
                                          excludingName != nullptr ? StrStore(*excludingName) : StrStore(0, 0, 0));
            if (tag.candidates.getCount() == 0 && tag.placementReported)
                keepRejectedSettings(engine);
            return;
        }
        for (uint64_t d = 0; d < tag.candidates.getCount(); d++)
            if (tag.candidates.get(d)->peekValue(2) == 1) {
                issueDefinitionMessages(engine, tag.candidates);
                break;
            }
        applyEndTagSettings(engine);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkElementPlacementFault, e);
    }
}

static void keepRejectedSettings(ValEngine &engine)
{
    // A misplaced element is still the element it names: its attributes are checked against
    // the definitions it was rejected by, and its raw text is skipped, but the end-tag state
    // stays what the report decided.
    TagClass &tag = *engine.tagCursor().tag;
    const uint8_t state = tag.endTagRequirement;
    const StrStore &name = tag.tagDis.getAtt(0)->name();
    for (uint64_t d = 0; d < tag.rejected.getCount(); d++) {
        TagStore *definition = tag.rejected.get(d);
        tag.candidates.push(definition);
        if (definition->getName().equals(name.getString()))
            tag.secondary.push(definition);
    }
    applyEndTagSettings(engine);
    tag.endTagRequirement = state;
}

void addElementToOutline(ValEngine &engine, bool implied)
{
    try {
        StructureStore *outline = structure(engine);
        TagClass &tag = *engine.tagCursor().tag;
        if (outline == nullptr)
            return;
        StrStoreEx &name = implied ? engine.htmlRun().scratchName : tag.tagDis.getAtt(0)->nameForEdit();
        int32_t requirement = tag.endTagRequirement <= kEndTagNone ? tag.endTagRequirement : kEndTagRequired;
        const bool selfClosing = !implied && tag.tagDis.isSelfClosingSyntax();
        // Written "/>" in XML or inside svg or math, an element is closed at once.
        if (selfClosing && (isXmlSyntax(engine) || engine.htmlRun().openElements.inForeignContent()))
            requirement = kEndTagNone;
        StructureItem item;
        item.kind = implied ? StructureItem::kindImpliedStartTag : StructureItem::kindStartTag;
        item.text = &name;
        item.setOption(0, static_cast<int8_t>(requirement));
        if (implied)
            item.setImplied();
        if (selfClosing)
            item.flags2 |= 0x40;
        if (!implied && tag.unknownElement)
            item.flags2 |= 0x10;
        ZrNodeClass *node = outline->addItem(&item);
        tag.startTagNode = node;
        if (node != nullptr && requirement != kEndTagNone)
            engine.htmlRun().openElements.opened(name.getString(), name.length(), node);
        recordElementName(engine, node);
        if (node != nullptr && engine.tagRules().bodyNode == nullptr && name.equalsNoCase(L"body"))
            engine.tagRules().bodyNode = node;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::addElementToOutlineFault, e);
    }
}

void setAttributeCheckMode(ValEngine &engine)
{
    try {
        TagClass &tag = *engine.tagCursor().tag;
        tag.skipAttributes = false;
        tag.anyAttribute = false;
        const StrStoreEx &name = tag.tagDis.getAtt(0)->name();
        if ((engine.run().flags & 0x80) != 0 && name.beginsWithNoCase(L"cf")) {
            tag.skipAttributes = true;
            return;
        }
        const uint64_t count = tag.candidates.getCount();
        if (count == 0 || engine.run().cfg == nullptr)
            return;
        bool allIgnoreAll = true, allIgnoreUnknown = true;
        for (uint64_t d = 0; d < count; d++) {
            const TagAttributeCache *cache = engine.run().cfg->getAttributeCache(tag.candidates.get(d)->getId());
            const int32_t flags = cache != nullptr ? cache->flags : 0;
            allIgnoreAll = allIgnoreAll && (flags & TagAttributeCache::hasIgnoreAll) != 0;
            allIgnoreUnknown = allIgnoreUnknown && (flags & TagAttributeCache::hasIgnoreUnknown) != 0;
        }
        tag.skipAttributes = allIgnoreAll;
        tag.anyAttribute = allIgnoreUnknown;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::addElementToOutlineFault, e);
    }
}

void copyAttributesToOutline(ValEngine &engine)
{
    TagClass &tag = *engine.tagCursor().tag;
    // The element's own node: for an element closed at once (a void element) the outline's
    // current node is its parent, which must not take the child's attributes.
    ZrNodeClass *node = tag.startTagNode;
    if (node == nullptr || (node->getSecondFlags() & 0x8) != 0)
        return;
    node->setSecondFlags(node->getSecondFlags() | 0x8);
    const TagDis &dis = tag.tagDis;
    if (dis.count > 1)
        node->reserveAttributes(dis.count - 1);
    for (uint64_t i = 1; i < dis.count; i++) {
        const TagDisAtt *entry = dis.getEntry(i);
        if (entry == nullptr)
            continue;
        if (!entry->hasNoValue())
            node->addAttribute(entry->name(), entry->valueEx());
        else
            node->addAttribute(entry->name().getString(), L"");
    }
    tag.attributesOnOutline = true;
}
