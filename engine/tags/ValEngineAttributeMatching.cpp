// Attribute matching and the attribute report pass: each attribute of a start tag is matched
// against the attribute definitions of the element's definitions and its value checked; missing
// required attributes are reported and added; after the tag's programs and events the report
// pass issues what is still wrong (unknown, inactive, invalid, missing values, duplicates).
#include "engine/tags/AttributeRuleState.h"

#include <algorithm>
#include <span>

#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNumbers.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "engine/tags/ValEngineAttributeActivity.h"
#include "rules/interp/InterpreterW.h"

// Missing required (message 79) and recommended (note 107) attributes; the attribute is then
// added to the tag so that the rules that follow see it.
static void checkRequiredAttribute(ValEngine &engine, const TagStore &definition);
// The positions in an element's attribute list that every tag visits, made once per run.
static const std::vector<uint32_t> &alwaysVisited(ValEngine &engine, int32_t elementId, const TagAttributeCache &list);
// Values and quotes of an unknown element's attributes in XML syntax.
static void checkXmlAttributeSyntax(ValEngine &engine);
static bool isAmpPageMarker(const ValEngine &engine, const TagDisAtt &entry);
static void reportUnmatchedAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
// The occurrences of the attribute's name from that entry on; the later ones lose their name.
static int64_t clearDuplicateAttributes(ValEngine &engine, uint64_t index);

namespace {

constexpr int kCustomDataCounter = 9;
// Numbers an entry carries while no active definition has handled it. reportAttributeProblems does
// no value checks on an unhandled entry that holds 85 or 81; an unhandled entry with another
// number still has its value looked at.
constexpr int32_t kProblemUnknown = 85;
constexpr int32_t kProblemInactive = 81;
constexpr int32_t kProblemEmptyName = MessageId::kProblemEmptyNameId;

}  // namespace

// Indexes the entries from 1 up; entry 0 holds the tag's own name and is left out. Names that
// differ only in ASCII case share one group, which lists their entry numbers in rising order.
void AttributeNameIndex::build(const TagDis &dis, uint64_t count)
{
    // Only the count goes back to zero: the old groups stay, with the memory of their strings and
    // vectors, and add empties a group's entries when it takes the group again.
    used = 0;
    byName.clear();
    // Groups made for a tag of many attributes are dropped rather than kept.
    if (groups.size() > 4096)
        groups.clear();
    madeFrom = &dis;
    // Slot 0 is a filler that keeps stamps[i] in step with entry i. It also makes stamps.size()
    // equal to count, which isCurrent and addEntry rely on: a count of 3 gives three stamps.
    stamps.assign(count > 0 ? 1 : 0, 0);
    for (uint64_t i = 1; i < count; i++) {
        const TagDisAtt *entry = dis.getEntry(i);
        // A missing entry gets stamp 0, the same value isCurrent assumes for it. An entry without
        // a name is stamped too, though it joins no group, so that the positions stay in line.
        stamps.push_back(entry != nullptr ? entry->nameEditStamp() : 0);
        if (entry != nullptr && entry->name().isNotEmpty())
            add(entry->name().getString(), entry->name().length(), static_cast<uint32_t>(i));
    }
}

// Compares edit stamps, not names: the index is current when it was made from this very tag table,
// with this count, and no entry's stamp differs from the one recorded.
bool AttributeNameIndex::isCurrent(const TagDis &dis, uint64_t count) const
{
    if (madeFrom != &dis || stamps.size() != count)
        return false;
    for (uint64_t i = 1; i < count; i++) {
        const TagDisAtt *entry = dis.getEntry(i);
        if ((entry != nullptr ? entry->nameEditStamp() : 0) != stamps[i])
            return false;
    }
    return true;
}

void AttributeNameIndex::rebuildIfChanged(const TagDis &dis, uint64_t count)
{
    if (!isCurrent(dis, count))
        build(dis, count);
}

// Takes in one entry just appended to the tag, without a new build. The index must be the tag's
// count from before the append: with three entries it is 3, equal to stamps.size(), and the new
// stamp becomes stamps[3]. If the number or the stored name does not fit, madeFrom is set to null,
// so that isCurrent fails and the next rebuildIfChanged builds again; the name is indexed either
// way.
void AttributeNameIndex::addEntry(const TagDisAtt &entry, const wchar_t *name, size_t length, uint32_t index)
{
    if (madeFrom != nullptr && stamps.size() == index && entry.name().length() == length &&
        std::equal(name, name + length, entry.name().getString()))
        stamps.push_back(entry.nameEditStamp());
    else
        madeFrom = nullptr;
    add(name, length, index);
}

// Up to kScannedGroups groups are compared one by one; beyond that the map answers. The pointer
// leads into the groups vector, so it holds only until a group is added or the index is built
// again.
AttributeNameIndex::Group *AttributeNameIndex::groupOf(const wchar_t *name, size_t length)
{
    // This test must agree with add, which fills byName only when the number of groups passes
    // kScannedGroups. Before that the map is empty and would find nothing.
    if (used > kScannedGroups) {
        asciiLowerInto(key, std::wstring_view(name, length));
        const auto at = byName.find(key);
        return at == byName.end() ? nullptr : &groups[at->second];
    }
    for (size_t g = 0; g < used; g++) {
        const std::wstring &folded = groups[g].folded;
        if (folded.size() != length)
            continue;
        // The stored name is already in lower case, so only the name asked for is folded, letter
        // by letter.
        size_t i = 0;
        while (i < length && folded[i] == asciiToLower(name[i]))
            i++;
        if (i == length)
            return &groups[g];
    }
    return nullptr;
}

// Null means that no entry has the name, in whatever ASCII case. checkRequiredAttribute uses this
// to see whether an attribute is there, the report pass to find repeats.
const std::vector<uint32_t> *AttributeNameIndex::find(const wchar_t *name, size_t length)
{
    const Group *group = groupOf(name, length);
    return group == nullptr || group->entries.empty() ? nullptr : &group->entries;
}

void AttributeNameIndex::add(const wchar_t *name, size_t length, uint32_t index)
{
    Group *group = groupOf(name, length);
    if (group == nullptr) {
        // A group left from an earlier tag is used again where there is one; the vector grows only
        // when none is left.
        if (used == groups.size())
            groups.emplace_back();
        group = &groups[used++];
        asciiLowerInto(group->folded, std::wstring_view(name, length));
        group->hash = FlatNameIndex::hashOf(group->folded);
        group->entries.clear();
        // On passing the limit the groups made so far go into the map together, the new one
        // included; after that only the new one is put in. Without the first step the earlier
        // names could no longer be found.
        if (used == kScannedGroups + 1)
            for (size_t g = 0; g < used; g++)
                byName.emplace(groups[g].folded, g);
        else if (used > kScannedGroups + 1)
            byName.emplace(group->folded, used - 1);
    }
    // Numbers arrive in rising order, from build's loop or from addEntry with the next free index,
    // so the first number in a group is the first occurrence in the tag. The report of repeats
    // depends on that.
    group->entries.push_back(index);
}

// Answers 1 for a category of kind 1 and 0 for any other. Kind 2 also prints a note, 101 for mode
// 0 and 106 for other modes; a null name is printed as empty text.
int checkCategoryActive(ValEngine &engine, int32_t category, const wchar_t *name, int mode)
{
    try {
        if (engine.run().cfg == nullptr)
            return 0;
        const int32_t kind = engine.run().cfg->getEntryKind(CfgStore::categories, category);
        if (kind == 1)
            return 1;
        if (kind == 2) {
            printNote(engine, 0, mode == 0 ? 101 : 106, nullptr, name != nullptr ? name : L"");
            return 0;
        }
        return 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkCategoryActiveFault, e);
    }
}

// Differs from checkCategoryActive in its answer: a kind other than 2 is handed back as it is, so
// a caller that wants to know whether the category is active has to compare with 1.
int checkDefinitionCategory(ValEngine &engine, const TagStore &definition, int mode)
{
    try {
        if (engine.run().cfg == nullptr)
            return 0;
        const int32_t kind = engine.run().cfg->getEntryKind(CfgStore::categories, definition.getCategory());
        if (kind != 2)
            return kind;
        printNote(engine, 0, mode == 0 ? 101 : 106, nullptr, definition.getName().getString());
        return 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkDefinitionCategoryFault, e);
    }
}

bool isDefinitionActive(ValEngine &engine, const TagStore &definition)
{
    return definitionActive(engine, definition);
}

// Walks the definition lists of the tag's candidate elements in order. An entry that one
// definition rejected is tried again by later ones that match its name, and stays accepted once
// one takes it. Missing attributes are added to the tag on the way, so the tag's count can grow
// during the walk.
void ValEngine::matchAttributes()
{
    TagClass &tag = *tagCursor().tag;
    if (tag.unknownElement) {
        checkXmlAttributeSyntax(*this);
        return;
    }
    tag.ruleLists[0].clear();
    TagDis &dis = tag.tagDis;
    if (run().cfg == nullptr)
        return;
    // The count includes entry 0, the tag name, so a tag without attributes has a count of 1. Such
    // a tag only needs the lists that hold required or recommended attributes.
    const bool noAttributes = dis.count < 2;
    AttributeNameIndex &names = tagRules().attributes.names;
    names.build(dis, dis.count);
    const bool serverCode = findings().serverCodeCount != 0;
    for (uint64_t d = 0; d < tag.candidates.getCount() && !tag.skipAttributes; d++) {
        const TagStore *element = tag.candidates.get(d);
        TagAttributeCache *list = run().cfg->getAttributeCache(element->getId());
        if (list == nullptr || (noAttributes && (list->flags & TagAttributeCache::hasRequiredOrRecommended) == 0))
            continue;
        const bool checksRequired = (list->flags & TagAttributeCache::hasRequiredOrRecommended) != 0;
        // Only the definitions that the tag's names match need a look, and those a tag visits
        // without them (see alwaysVisited): the tag's attributes find them, in list order,
        // instead of a pass over a list of a few hundred definitions per tag.
        std::vector<uint64_t> &matched = tagRules().attributes.matched;
        matched.clear();
        // Each distinct name once: repeats would only add the same places again. A place has one
        // folded name, so it is found once, with the name that found it.
        for (size_t n = 0; n < names.nameCount(); n++)
            list->positionsByName.visit(names.foldedName(n), names.foldedHash(n), [&matched, n](uint32_t position) {
                // Packs the place in the definition list into the high 32 bits and the number of
                // the name into the low 32. Place 5 found by name 2 becomes 0x0000000500000002, so
                // plain number order is list order.
                matched.push_back(static_cast<uint64_t>(position) << 32 | n);
            });
        // The names found their places in tag order; sorting brings back the order of the
        // definition list, in which the definitions are applied.
        std::sort(matched.begin(), matched.end());
        std::vector<uint64_t> *visits = &matched;
        if (checksRequired) {
            const std::vector<uint32_t> &always = alwaysVisited(*this, element->getId(), *list);
            std::vector<uint64_t> &merged = tagRules().attributes.visits;
            merged.clear();
            size_t m = 0;
            // Merges two rising lists. With always at 2 and 7 and matches at 2, 5 and 9, the
            // visits are 2 with its name, 5, 7 with kNoName, and 9. A place in both lists is
            // visited once, with its name.
            for (uint32_t position : always) {
                for (; m < matched.size() && matched[m] >> 32 < position; m++)
                    merged.push_back(matched[m]);
                if (m < matched.size() && matched[m] >> 32 == position)
                    merged.push_back(matched[m++]);
                else
                    merged.push_back(static_cast<uint64_t>(position) << 32 | AttributeRuleState::kNoName);
            }
            merged.insert(merged.end(), matched.begin() + static_cast<std::ptrdiff_t>(m), matched.end());
            visits = &merged;
        }
        for (uint64_t k = 0; k < visits->size(); k++) {
            const uint64_t a = (*visits)[k] >> 32;
            const uint32_t nameAt = static_cast<uint32_t>((*visits)[k]);
            TagStore *definition = list->attributes.get(a);
            const StrStoreInline &definitionName = definition->getName();
            // A name added for a missing required attribute below is not among a list's matches
            // until the next element's: its entry is handled and accepted, so it would have no
            // effect here.
            const std::vector<uint32_t> *found =
                nameAt == AttributeRuleState::kNoName ? nullptr : &names.entriesOf(nameAt);
            // Activity (and the warning about an undefined category) only matters for a
            // definition this tag uses or one that may be required.
            if (found == nullptr && !checksRequired)
                continue;
            // Asked once per definition and not per entry, because the question itself prints note
            // 101 when the category is not enabled and is of kind 2.
            const bool active = definitionActive(*this, *definition);
            for (size_t f = 0; found != nullptr && f < found->size(); f++) {
                const uint64_t i = (*found)[f];
                TagDisAtt &entry = *dis.getAtt(i);
                // Entries that checkRequiredAttribute added carry ruleByte 1 and are kept out of
                // the rule lists and of tagList.
                if (active && entry.ruleByte != 1) {
                    if (definition->peekValue(2) == 1)
                        tag.ruleLists[0].add(definition->getId());
                    entry.ruleLists[0].add(definition->getId());
                    if (tagList.indexOf(definition) < 0)
                        tagList.push(definition);
                    // The index matched without regard to case; this flag marks an entry whose
                    // name passes the stricter comparison with the definition's own spelling.
                    if (!entry.isFlag0x100() && entry.name().equals(definitionName.getString()))
                        entry.setFlag0x100();
                }
                // Once accepted, the value is not checked again, though the lists above still
                // record the further definitions that match.
                if (entry.isHandled() && entry.isAccepted())
                    continue;
                if (active) {
                    entry.setHandled();
                    entry.setFlag0x200();
                    if (!entry.isAccepted())
                        checkAttributeValue(entry, i, *definition);
                    else if (serverCode)
                        entry.hasServerCode();
                    else
                        entry.serverCodeState = 0;
                    // Flag 0x80 says that the value was turned down with a note of its own (see
                    // rejectWithNote), for example for missing quotes; such a definition is not
                    // listed here.
                    if (!entry.isAccepted() && !entry.isFlag0x80() && definition->peekValue(3) == 1)
                        tag.ruleLists[1].add(definition->getId());
                } else if (entry.isNotHandled()) {
                    // Applies only while no active definition has handled the entry. Should one do
                    // so later, the number left here does no harm, as the report pass looks at it
                    // only for unhandled entries or after asking isHandled. A category named as
                    // disabled by default leaves the earlier problem number in place.
                    const StrStoreInline &category =
                        run().cfg->name(CfgStore::categories, CfgStore::byId, definition->getCategory());
                    if (!category.containsNoCase(L"disabled by default"))
                        entry.problemNumber = kProblemInactive;
                }
            }
            // Has to follow the loop over the entries: adding a name can make the index's groups
            // vector grow and move, and found points into it.
            if (checksRequired && active)
                checkRequiredAttribute(*this, *definition);
        }
    }
}

// A definition that no name of the tag matches has an effect only when it is required or
// recommended (checkRequiredAttribute) or when its category is noted on use
// (isDefinitionActive); the others are skipped.
static const std::vector<uint32_t> &alwaysVisited(ValEngine &engine, int32_t elementId, const TagAttributeCache &list)
{
    static const std::vector<uint32_t> none;
    // Plans are stored by element id, so a negative id has no place and gets the shared empty
    // list.
    if (elementId < 0)
        return none;
    std::vector<AttributeRuleState::VisitPlan> &plans = engine.tagRules().attributes.plans;
    if (static_cast<size_t>(elementId) >= plans.size())
        plans.resize(static_cast<size_t>(elementId) + 1);
    AttributeRuleState::VisitPlan &plan = plans[static_cast<size_t>(elementId)];
    const uint64_t count = list.attributes.getCount();
    // A plan is used again while the element has the same list object with the same number of
    // definitions.
    if (plan.madeFor == &list && plan.listCount == count)
        return plan.always;
    plan.madeFor = &list;
    plan.listCount = count;
    plan.always.clear();
    for (uint64_t a = 0; a < count; a++) {
        const TagStore *definition = list.attributes.get(a);
        // Recommended attributes are taken in whatever the option says; checkRequiredAttribute
        // tests the option at each use, so the plan does not depend on it.
        if (definition->peekValue(0) == 3 || definition->peekValue(1) == 1 ||
            engine.run().cfg->getEntryKind(CfgStore::categories, definition->getCategory()) == 2)
            plan.always.push_back(static_cast<uint32_t>(a));
    }
    return plan.always;
}

static void checkRequiredAttribute(ValEngine &engine, const TagStore &definition)
{
    const bool required = definition.peekValue(0) == 3;
    const bool recommended = definition.peekValue(1) == 1 && engine.isOptionSet(OutputFlag::recommendedAttributes);
    if (!required && !recommended)
        return;
    const StrStoreInline &name = definition.getName();
    // The index also knows the entries added here before, so when two candidate elements require
    // the same attribute, the second finds it and gives no message.
    if (engine.tagRules().attributes.names.find(name.getString(), name.length()) != nullptr)
        return;
    TagDis &dis = engine.tagCursor().tag->tagDis;
    // A tag already at the most entries gets the message without the added entry.
    if (dis.count < TagDis::maxEntries) {
        // Fills the slot just past the last entry. It is marked handled and accepted, so that
        // neither matching nor the report pass complains about an attribute the page never wrote.
        TagDisAtt &added = *dis.getAtt(dis.count);
        added.reset();
        added.clearValue();
        added.setNameText(name.getString());
        added.setHandled();
        added.accepted = 1;
        added.ruleByte = 1;
        added.serverCodeState = 0;
        engine.tagRules().attributes.names.addEntry(added, name.getString(), name.length(),
                                                    static_cast<uint32_t>(dis.count));
        // Raised after addEntry, which needs the old count as the new entry's index. entryCount is
        // left alone, and by that the report pass tells written entries from added ones.
        dis.count++;
    }
    const StrStoreEx &tagName = dis.getAtt(0)->name();
    const LocStore place = tagNameLocation(engine);
    if (required)
        printErrorArgs(engine, EngineError::missingRequiredAttribute, &place, tagName.getString(), name.getString());
    else
        printNote(engine, 0, 107, &place, tagName.getString(), name.getString());
}

// An unknown element has no definitions to match, so only the form is checked, and only in XML
// syntax: each attribute without server code needs a value, in single or double quotes.
static void checkXmlAttributeSyntax(ValEngine &engine)
{
    if (!isXmlSyntax(engine))
        return;
    TagDis &dis = engine.tagCursor().tag->tagDis;
    for (uint64_t i = 1; i < dis.entryCount; i++) {
        TagDisAtt &entry = *dis.getAtt(i);
        if (entry.hasServerCode() != 0)
            continue;
        if (entry.hasNoValue()) {
            const LocStore place = entry.getNameLocation();
            printErrorArgs(engine, EngineError::attributeWithoutValue, &place, entry.writtenName().getString());
        } else if (entry.quoteKind != TagDisAtt::quoteSingle && entry.quoteKind != TagDisAtt::quoteDouble) {
            const LocStore place = entry.getValueStartLocation();
            printErrorArgs(engine, EngineError::badlyQuotedValue, &place, entry.resolvedValue().getString(),
                           entry.name().getString());
        }
    }
}

// Runs several passes over the tag: unmatched names and values first, then reference notes, '<' in
// values, missing values, and repeats last. Repeats must be last because they empty the names of
// the later occurrences, which the other passes print.
void reportAttributeProblems(ValEngine &engine)
{
    TagDis &dis = engine.tagCursor().tag->tagDis;
    for (uint64_t i = 1; i < dis.count; i++) {
        TagDisAtt &entry = *dis.getAtt(i);
        if (entry.isNotHandled())
            reportUnmatchedAttribute(engine, entry, i);
        // One value, one error: an attribute a check reported as a whole (obsolete in HTML5) gets
        // no value errors, and a value reported as bad loses the notes that say so again.
        if (entry.reportedAsWhole != 0)
            continue;
        // An attribute that is unknown or inactive has had no definition to judge its value, so it
        // gets the message about its name alone. isHandled is asked first, so a problem number
        // left from an inactive definition does not stop the checks of a handled entry.
        if (entry.isHandled() || (entry.problemNumber != kProblemUnknown && entry.problemNumber != kProblemInactive)) {
            if (!entry.isAccepted() && entry.isNotFlag0x20() && reportInvalidAttributeValue(engine, entry, i)) {
                entry.removeMessageNumber(459);
                entry.removeMessageNumber(MessageId::printMessageId);
                entry.removeMessageNumber(MessageId::printMessageId2);
            }
            if (entry.messageNumbers().isNotEmpty())
                reportAttributeValueNotes(engine, entry);
        }
    }
    // Entries added for missing attributes lie past entryCount; this bound keeps them out of the
    // passes over what the page wrote.
    const uint64_t parsed = dis.entryCount < dis.count ? dis.entryCount : dis.count;
    if (engine.isOptionSet(EntityFlag::referenceNotes)) {
        for (uint64_t i = 1; i < parsed; i++) {
            TagDisAtt &entry = *dis.getAtt(i);
            if (entry.resolveResult == 0)
                continue;
            const wchar_t *name = entry.name().getString();
            // Without recorded places there is one note at the start of the value; otherwise there
            // is one for each place, with its text.
            if (entry.valueLocationCount() == 0) {
                const LocStore place = entry.getValueStartLocation();
                printNote(engine, 0, 112, &place, name, nullptr);
                continue;
            }
            for (uint64_t k = 0; k < entry.valueLocationCount(); k++) {
                const ValueLocation *at = entry.valueLocationAt(k);
                printNote(engine, 0, 112, &at->getLocation(), name, at->getText());
            }
        }
    }
    if (isXmlMode(engine)) {
        for (uint64_t i = 1; i < parsed; i++) {
            TagDisAtt &entry = *dis.getAtt(i);
            // Finds the first '<' only, so a value with several gets one message.
            const int64_t at = entry.value().findChar(L'<');
            if (at < 0)
                continue;
            LocStore place;
            entry.fillValueLocationEx(place, at, 1);
            report(*engine.getInterpreter(),
                   isRunFlag1(engine) ? CheckMessage::xhtmlLessThanInValueError : CheckMessage::xhtmlLessThanInValue,
                   &place);
        }
    }
    if (engine.isOptionSet(ValidatorFlag::valuesRequired)) {
        for (uint64_t i = 1; i < parsed; i++) {
            TagDisAtt &entry = *dis.getAtt(i);
            if (entry.hasNoValue() && entry.hasServerCode() != 1 && entry.isNotFlag0x20() &&
                entry.name().isNotEmpty()) {
                const LocStore place = entry.getNameLocation();
                printErrorArgs(engine, EngineError::attributeWithoutValue, &place, entry.writtenName().getString());
            }
        }
    }
    // A repeat needs two attributes. Names may have changed since matching (rule programs):
    // index them again if so.
    if (dis.count < 3)
        return;
    engine.tagRules().attributes.names.rebuildIfChanged(dis, dis.count);
    const StrStoreEx &tagName = dis.getAtt(0)->name();
    // The last entry is not visited, since nothing after it could repeat it.
    for (uint64_t n = 1; n + 1 < dis.count; n++) {
        TagDisAtt &entry = *dis.getAtt(n);
        const StrStoreEx &name = entry.name();
        if (name.isEmpty())
            continue;
        const std::vector<uint32_t> *group = engine.tagRules().attributes.names.find(name.getString(), name.length());
        // Only the first entry of a group reports. With one name at entries 1, 3 and 4, entry 1
        // gives one message with count 3; entries 3 and 4 then have empty names and are passed
        // over above. The group keeps its size meanwhile, as the index is not rebuilt within the
        // loop.
        if (group == nullptr || group->size() < 2 || (*group)[0] != n || hasServerCodeMarker(engine, name, 8))
            continue;
        // Name and place are taken before clearDuplicateAttributes edits the tag's names.
        StrStore written(entry.writtenName().getString());
        const LocStore place = entry.getNameLocation();
        const int64_t count = clearDuplicateAttributes(engine, n);
        printErrorArgs(engine, EngineError::repeatedAttribute, &place, written.getString(), tagName.getString(),
                       static_cast<int32_t>(count));
    }
}

static int64_t clearDuplicateAttributes(ValEngine &engine, uint64_t index)
{
    try {
        TagDis &dis = engine.tagCursor().tag->tagDis;
        TagDisAtt &first = *dis.getAtt(index);
        const std::vector<uint32_t> *group =
            engine.tagRules().attributes.names.find(first.name().getString(), first.name().length());
        if (group == nullptr)
            return 1;
        int64_t count = 1;
        for (uint32_t later : *group) {
            if (later <= index || later >= dis.count)
                continue;
            // Only the name is emptied; the entry stays in the table, so the numbers of the
            // entries after it, and those in the index, still fit. The count returned includes the
            // first occurrence.
            dis.getAtt(later)->nameForEdit().clear(true);
            count++;
        }
        return count;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::clearDuplicateAttributesFault, e);
    }
}

// AMP's marker of an AMP page on <html>, "\u26A1" (or "\u26A14email", "\u26A14ads"): a name the
// configuration cannot hold (its names are ASCII), and what makes the page an AMP page.
static bool isAmpPageMarker(const ValEngine &engine, const TagDisAtt &entry)
{
    const StrStoreEx &name = entry.name();
    if (!engine.tagCursor().tag->tagDis.getAtt(0)->name().equalsNoCase(L"html"))
        return false;
    return name.equals(L"\u26A1") || name.equals(L"\u26A14email") || name.equals(L"\u26A14ads");
}

// Called for entries that no active definition handled. Flag 0x8 is tested before 0x10, and an
// attribute with neither is reported as unknown unless the tag takes any attribute or the name is
// an AMP marker. Other problem numbers serve directly as the error number, except the one for an
// empty name, which has its own error.
static void reportUnmatchedAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    switch (entry.problemNumber) {
    case kProblemUnknown:
        if (entry.isFlagSet(0x8)) {
            // The result counts them (counter 8) and keeps their names.
            if (ResultClass *result = engine.run().context.result; result != nullptr)
                result->addToSet(entry.name());
            checkNamespacePrefix(engine, entry, 1);
        } else if (entry.isFlagSet(0x10)) {
            addDocumentCounter(engine, kCustomDataCounter);
            raiseUnknownDataAttribute(engine, entry, index);
        } else if (!engine.tagCursor().tag->anyAttribute && !isAmpPageMarker(engine, entry)) {
            reportUnknownAttribute(engine, entry, index);
        }
        break;
    case kProblemInactive: reportInactiveAttribute(engine, entry, index); break;
    default: {
        const LocStore place = entry.getNameLocation();
        if (entry.problemNumber == kProblemEmptyName)
            printErrorArgs(engine, EngineError::attributeExpectedHere, &place, entry.name().getString(),
                           engine.tagCursor().tag->tagDis.getAtt(0)->name().getString());
        else
            printErrorArgs(engine, entry.problemNumber, &place, entry.name().getString(),
                           engine.tagCursor().tag->tagDis.getAtt(0)->name().getString());
        break;
    }
    }
}
