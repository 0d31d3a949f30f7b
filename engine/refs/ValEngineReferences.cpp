// References that can only be judged with the whole document read: fragments, ARIA and form
// attributes naming IDs, and usemap values naming image maps; and the inline CSS names that
// nothing used. Every look-up goes through a hash index, so the checks stay linear.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/ZrNodeClass.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/MessageTable.h"

#include "core/MessageIds.h"
#include "engine/EngineEvents.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineReport.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/ServerCode.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/LinkState.h"
#include "engine/links/Links.h"
#include "engine/refs/ReferenceState.h"
#include "engine/refs/References.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarSet.h"
#include "text/Escapes.h"

// Flags: 0x1 the reference is a link.
static void reportBadIdReference(ValEngine &engine, const ReferenceAttribute *attribute, const LocStore *linkPlace,
                                 const StrStore &id, uint32_t flags);

namespace {

constexpr uint32_t kLinkReference = 0x1;
constexpr const wchar_t *kHashLinksPage =
    L"https://stackoverflow.com/questions/134845/which-href-value-should-i-use-for-javascript-links-or-javascriptvoid0";

// The length is passed in, so the text need not be null-terminated. The keys of idsByLowerCase and
// the look-ups into it both go through this function, as do the folded element and selector names;
// a different folding on one side would make equal names miss each other.
std::wstring lowerCase(const wchar_t *text, size_t length)
{
    StrStore copy;
    copy.setStringN(text, length);
    copy.toLowerCase();
    return std::wstring(copy.getString(), copy.size());
}

std::wstring wide(const StrStoreBase &text)
{
    return std::wstring(text.getString(), text.size());
}

// The text after the first '#', without trailing white space.
bool fragmentOf(const StrStore &value, StrStore &fragment)
{
    // The first '#' counts, so "a#b#c" gives "b#c". A value without one returns false and leaves
    // the fragment as it was.
    const wchar_t *hash = wcschr(value.getString(), L'#');
    if (hash == nullptr)
        return false;
    const wchar_t *end = value.getString() + value.size();
    // The bound hash + 1 keeps the end from passing the '#'. For "#top" with two blanks after it,
    // end moves from 6 to 4 and 4 - 0 - 1 = 3 characters remain. A bare "#" still returns true
    // with an empty fragment, so callers test for that themselves.
    while (end > hash + 1 && isHtmlWhitespace(end[-1]))
        end--;
    fragment.setStringN(hash + 1, static_cast<size_t>(end - hash - 1));
    return true;
}

bool variableExists(SymbolValueStore &variables, const wchar_t *name)
{
    // A variable that is present but undefined counts as missing, so only a variable that was
    // given a value hands references over to the program.
    SymbolValueEntry *entry = variables.find(name);
    return entry != nullptr && !entry->value.isUndefined();
}

// The menu, list, label, form and popover target references that check program 71 judges at the
// end against the IDs of the right kind of element, once the configuration marked them for it:
// judging them here as well would report one bad reference twice.
bool isLeftToReferenceProgram(SymbolValueStore &variables, const ReferenceState::AttributeReference &attribute)
{
    const StrStore &element = attribute.element();
    const StrStore &name = attribute.name();
    // This case comes before the test for an empty element because it does not depend on the
    // carrying element; it asks for an array, not just a defined variable.
    if (name.isEqualNoCase(L"popovertarget")) {
        SymbolValueEntry *values = variables.find(L"popovertarget_valuearray");
        return values != nullptr && values->value.isArray();
    }
    // Records made by addIdReferenceAttribute carry an empty element name. The cases below cannot
    // be decided for them, so they stay with the check here.
    if (element.isEmpty())
        return false;
    if (name.isEqualNoCase(L"menu"))
        return element.isEqualNoCase(L"button") && variableExists(variables, L"menuattused");
    if (name.isEqualNoCase(L"list"))
        return element.isEqualNoCase(L"input") && variableExists(variables, L"listattused");
    if (name.isEqualNoCase(L"for"))
        return element.isEqualNoCase(L"label") && variableExists(variables, L"labelforattused");
    if (name.isEqualNoCase(L"form")) {
        static const wchar_t *const formAssociated[] = {L"input",    L"textarea", L"label",
                                                        L"fieldset", L"output",   L"keygen"};
        // A form attribute on an element outside this list falls through to false and is judged in
        // checkIdReferences, whether or not "formattused" is set.
        for (const wchar_t *kind : formAssociated)
            if (element.isEqualNoCase(kind))
                return variableExists(variables, L"formattused");
    }
    return false;
}

}  // namespace

const StrStore &ReferenceNames::keep(const StrStoreBase &name)
{
    // The look-up compares the text exactly, so "ID" and "id" are kept as two names. Code that
    // compares names by address therefore tells them apart, while isEqualNoCase still treats them
    // alike.
    const auto found = index.find(std::wstring_view(name.getString(), name.size()));
    if (found != index.end())
        return *found->second;
    // The copy is stored first and the index key is a view of that copy, not of the argument,
    // which may be gone after the call. Adding at the end of a deque moves no element, so views
    // and pointers stay valid as long as no kept text is changed or removed.
    const StrStore &kept = texts.emplace_back(name);
    index.emplace(std::wstring_view(kept.getString(), kept.size()), &kept);
    return kept;
}

namespace {

// The name must come from ReferenceNames::keep: its address goes into the hash, so an equal text
// held elsewhere would land in another slot. The closing shifts bring high bits down, which
// matters because the callers mask off all but the low ones. Results differ between runs and must
// not be stored.
size_t placeHash(const LocStore &location, const StrStore *name)
{
    uint64_t h = static_cast<uint64_t>(location.getLine()) * 0x9e3779b97f4a7c15u;
    h ^= static_cast<uint64_t>(location.getColumn()) + 0x7f4a7c15u + (h << 6) + (h >> 2);
    h ^= reinterpret_cast<uintptr_t>(name) + (h << 6) + (h >> 2);
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9u;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

// Kept names are one object per text, so the name's address stands for the name.
bool standsAt(const ReferenceAttribute &record, const LocStore &location, const StrStore *name)
{
    // Value and element are left out of the comparison: two attributes of one name at one line and
    // column count as the same record even when those differ.
    return &record.name() == name && record.location.getLine() == location.getLine() &&
           record.location.getColumn() == location.getColumn();
}

// The slot of the recorded attribute of that name at that place, or the empty slot where it
// would go.
size_t findPlaceSlot(const ReferenceState &state, const LocStore &location, const StrStore *name)
{
    // The mask works because the table size is a power of two, starting at 64 and doubled. The
    // table must not be empty, so growPlaces has to run before the first search. The probing ends
    // because at least half of the slots are empty.
    const size_t mask = state.idReferencePlaces.size() - 1;
    for (size_t i = placeHash(location, name) & mask;; i = (i + 1) & mask) {
        const uint32_t position = state.idReferencePlaces[i];
        if (position == 0 || standsAt(state.idReferences[position - 1], location, name))
            return i;
    }
}

// Room for one more place at most half full; the places move by their records' hash.
void growPlaces(ReferenceState &state)
{
    // With 64 slots and 31 places, (31 + 1) * 2 = 64 still fits; with 32 places the result is 66
    // and the table grows to 128. An empty table fails the test at once and gets its first 64
    // slots.
    if ((state.idReferencePlaceCount + 1) * 2 <= state.idReferencePlaces.size())
        return;
    std::vector<uint32_t> slots(std::max<size_t>(64, state.idReferencePlaces.size() * 2));
    const size_t mask = slots.size() - 1;
    for (const uint32_t position : state.idReferencePlaces) {
        if (position == 0)
            continue;
        const ReferenceAttribute &record = state.idReferences[position - 1];
        // No comparison is needed while moving, since the old table holds each record once; the
        // first free slot from the new hash position is the right one. The hash is computed again
        // from the record because the slots hold positions only.
        size_t i = placeHash(record.location, &record.name()) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = position;
    }
    state.idReferencePlaces = std::move(slots);
}

}  // namespace

void addIdReferenceAttribute(ValEngine &engine, const StrStore &name, const StrStore &value, const LocStore &location)
{
    // No slot is taken in idReferencePlaces, so a record added here is unknown to
    // addIdReferenceAttributeOnce, and repeated calls for one attribute add repeated records.
    ReferenceState &state = engine.referenceChecks();
    state.idReferences.emplace_back(state.names.keep(name), value, location, state.names.keep(StrStore()));
}

bool addIdReferenceAttributeOnce(ValEngine &engine, const StrStore &element, const StrStore &name,
                                 const StrStore &value, const LocStore &location)
{
    ReferenceState &state = engine.referenceChecks();
    // Positions are kept in 32 bits: past that many records the list could not be held anyway.
    if (state.idReferences.size() >= UINT32_MAX)
        return false;
    // The name is kept before the search because the slot look-up compares addresses; a name
    // already known gives back the same object.
    const StrStore &keptName = state.names.keep(name);
    // Growing must come before the slot is taken: the reference below points into the vector, and
    // replacing the vector afterwards would leave it dangling.
    growPlaces(state);
    uint32_t &slot = state.idReferencePlaces[findPlaceSlot(state, location, &keptName)];
    if (slot != 0)
        return false;
    // The record goes in first, so that the new list size is its position plus one, the form the
    // slots use: the first record is stored as 1 and leaves 0 for empty. Adding to the deque does
    // not touch the slot table, so the slot reference still holds.
    state.idReferences.emplace_back(keptName, value, location, state.names.keep(element));
    slot = static_cast<uint32_t>(state.idReferences.size());
    state.idReferencePlaceCount++;
    return true;
}

// Check program 85 records the attribute the value rules found naming IDs ("p84_attindex").
void runIdReferenceCheckProgram(ValEngine &engine)
{
    if (engine.getInterpreter() != nullptr)
        engine.getInterpreter()->runProgram(85);
}

void addUsemapAttribute(ValEngine &engine, const StrStore &value, const LocStore &location)
{
    ReferenceState &state = engine.referenceChecks();
    // Nothing filters repeats here: each call adds a record, and checkMapReferences judges each
    // one by itself.
    state.usemapReferences.emplace_back(state.names.keep(StrStore(L"usemap")), value, location,
                                        state.names.keep(StrStore()));
}

void checkIdReferences(ValEngine &engine)
{
    if (isCssDocument(engine))
        return;
    // The rule programs keep the IDs in an array: index it once instead of searching it per
    // reference.
    engine.referenceChecks().ids.clear();
    // Both indexes are emptied before the array is looked up, so a repeated call starts afresh,
    // and one that returns early for want of the array leaves no old IDs behind.
    engine.referenceChecks().idsByLowerCase.clear();
    SymbolValueEntry *used = ruleVariables(engine).find(L"idattusedarray");
    // Without the document's IDs collected there is nothing to judge a reference by: every one
    // would be called bad.
    if (used == nullptr || !used->value.isArray())
        return;
    for (uint64_t i = 0; i < used->value.arraySize(); i++) {
        const VarStore *item = used->value.getArrayElement(i);
        const StrStore *text = item != nullptr ? item->getStringIfString() : nullptr;
        if (text == nullptr || text->isEmpty())
            continue;
        engine.referenceChecks().ids.insert(wide(*text));
        // With the IDs "Main" and "MAIN", ids holds both, while the key "main" keeps "Main",
        // because emplace does not overwrite an existing entry.
        engine.referenceChecks().idsByLowerCase.emplace(lowerCase(text->getString(), text->size()), wide(*text));
    }
    for (const ReferenceState::AttributeReference &attribute : engine.referenceChecks().idReferences) {
        if (isLeftToReferenceProgram(ruleVariables(engine), attribute))
            continue;
        // These attributes hold a URL or selector, so only the part after '#' is an ID; a value
        // without '#' is skipped. What stands before it is not looked at: "a.html#x" is judged
        // like "#x". The suffix test also takes in prefixed forms such as "data-hx-target". Only
        // href counts as a link, which turns on percent-decoding and the link wording.
        if (attribute.name().isEqualNoCase(L"href") || attribute.name().endsWithNoCase(L"hx-target")) {
            StrStore fragment;
            if (fragmentOf(attribute.value, fragment) && fragment.isNotEmpty())
                reportBadIdReference(engine, &attribute, nullptr, fragment,
                                     attribute.name().isEqualNoCase(L"href") ? kLinkReference : 0);
            continue;
        }
        StringArrayStore items;
        // An attribute such as aria-labelledby="a b" names two IDs; each is judged alone and may
        // give its own message.
        items.split(attribute.value, L' ', 3);
        for (uint64_t i = 0; i < items.getCount(); i++)
            if (const StrStore *item = items.get(i); item != nullptr && item->isNotEmpty())
                reportBadIdReference(engine, &attribute, nullptr, *item, 0);
    }
    // Each link's own URL, kept beside the table: programs may have emptied or rebuilt the
    // table's rows by now. A report adds a status update to the table, so the list is read by
    // index and the place copied.
    const LinkState &links = engine.linkRows();
    std::wstring chars;
    StrStore url;
    for (size_t i = 0; i < links.fragmentLinks.size(); i++) {
        const LinkState::FragmentLink &link = links.fragmentLinks[i];
        // The two buffers are declared outside the loop and refilled for each link.
        links.fragmentUrl(link, chars);
        url.setStringN(chars.data(), chars.size());
        StrStore fragment;
        if (!fragmentOf(url, fragment) || fragment.isEmpty())
            continue;
        const LocStore place = link.place;
        // A null attribute marks the reference as coming from the link list: the report then uses
        // its own message ID, takes the place from this argument and leaves out the advice meant
        // for href attributes. A link without a place is reported without one.
        reportBadIdReference(engine, nullptr, link.placed != 0 ? &place : nullptr, fragment, kLinkReference);
    }
}

static void reportBadIdReference(ValEngine &engine, const ReferenceState::AttributeReference *attribute,
                                 const LocStore *linkPlace, const StrStore &id, uint32_t flags)
{
    // The match is exact, case included. An ID that differs only in case goes on to be reported,
    // with the spelling found in the document added further down.
    if (engine.referenceChecks().ids.count(wide(id)) != 0)
        return;
    const bool isLink = (flags & kLinkReference) != 0;
    // A browser looks a fragment up as written, then percent-decoded: "#%3Cinit%3E()" finds
    // id="<init>()".
    if (isLink && id.hasChar(L'%')) {
        // Decoding works on a copy, so the message, the case look-up and the status update below
        // keep the reference as written.
        StrStore decoded(id);
        urlDecode(decoded, 0x01);
        if (engine.referenceChecks().ids.count(wide(decoded)) != 0)
            return;
    }
    const bool isAria = attribute != nullptr && attribute->name().beginsWithNoCase(L"aria-");
    // Browsers take "#top" to the top of the page; a link there needs no element.
    if (id.equals(L"top") && (attribute != nullptr || isLink) && !isAria)
        return;
    const int32_t category = isAria ? 31 : 0;
    const uint32_t ariaFlag = isAria ? static_cast<uint32_t>(accessibilityMessageFlag(engine)) : 0;
    int32_t messageId = attribute != nullptr ? MessageId::reportBadIdReferenceId : MessageId::reportBadIdReferenceId2;
    int32_t kind = InterpreterW::msgError;
    StrStore text;
    MessageTable::Args args;
    // The arguments hold pointers, not copies: the ID and the attribute's name must stay alive
    // until the last compose call that uses args.
    args.text1 = id.getString();
    args.text1Length = id.length();
    if (!isLink && attribute != nullptr) {
        args.text2 = attribute->name().getString();
        args.text2Length = attribute->name().length();
        MessageTable::compose(text, MessageTable::sentence(L"refs-bad-attribute"), args);
    } else {
        MessageTable::compose(text, MessageTable::sentence(L"refs-bad-link"), args);
        // The advice is for href attributes only. For "#!" the finding drops from error to warning
        // under its own message ID, and the remove-link advice is passed over; for other IDs that
        // advice depends on the option for more information.
        if (isLink && attribute != nullptr) {
            if (id.equals(L"!")) {
                kind = InterpreterW::msgWarning;
                messageId = MessageId::reportBadIdReferenceId3;
                text.appendWord(MessageTable::sentence(L"refs-hash-hack"));
                appendMoreInfo(engine, text, kHashLinksPage);
            } else if (showMoreInfoLinks(engine)) {
                text.appendWord(MessageTable::sentence(L"refs-remove-link"));
                MessageTable::compose(text,
                                      MessageTable::sentence(isHtml5OrNoDocType(engine)
                                                                 ? L"refs-remove-link-id"
                                                                 : L"refs-remove-link-name-or-id"),
                                      args);
            }
        }
    }
    // A reference to "MAIN" in a document with id="Main" is folded to "main" and finds "Main",
    // which the message then offers as the likely target.
    const auto other = engine.referenceChecks().idsByLowerCase.find(lowerCase(id.getString(), id.size()));
    if (other != engine.referenceChecks().idsByLowerCase.end())
        MessageTable::composeWord(text, MessageTable::sentence(L"refs-case-match"), {.text1 = other->second.c_str()});
    LocStore location;
    if (attribute != nullptr)
        location = attribute->location;
    else if (linkPlace != nullptr)
        location = *linkPlace;
    addMessage(*engine.getInterpreter(), 0x1 | ariaFlag, messageId, kind, category, text,
               location.getLine() > 0 ? &location : nullptr);
    // This point is reached only when the reference was reported, so the message and the status in
    // the link table go together. The update is keyed by the ID, not by the place of the
    // reference.
    AddLinkArgsClass update(&id, AddLinkArgsClass::kindStatusUpdate | AddLinkArgsClass::kindAnchorName);
    update.statusText = MessageTable::sentence(L"refs-status-id-not-found");
    addLink(engine, update);
}

void checkMapReferences(ValEngine &engine)
{
    // Three cases: a missing or undefined variable means no map names, so the references below
    // count as missing maps; a variable of another type ends the check without judging; a set that
    // ignores case is searched. This differs from checkIdReferences, where a missing array ends
    // the check.
    SymbolValueEntry *names = ruleVariables(engine).find(L"mapnameset");
    const VarStore *set = names != nullptr ? &names->value : nullptr;
    if (set != nullptr && set->isUndefined())
        set = nullptr;
    if (set != nullptr && !set->isSetNoCase())
        return;
    const int32_t messageId = messageIdIfEnabled(MessageId::checkMapReferencesId);
    for (const ReferenceState::AttributeReference &attribute : engine.referenceChecks().usemapReferences) {
        const wchar_t *s = attribute.value.getString();
        while (*s != 0 && isHtmlWhitespace(*s))
            s++;
        // Values without a leading '#' and a bare "#" name no map and are skipped. For " #nav" the
        // name is "nav"; blanks at the end stay part of the name, unlike in fragmentOf.
        if (*s != L'#' || s[1] == 0)
            continue;
        const StrStore name(s + 1);
        if (set != nullptr && set->getSet()->contains(VarSet::view(&name)))
            continue;
        // The exclusion is asked only for names not found, and it suppresses both the message and
        // the status update.
        if (isLinkExcluded(engine, name, 1))
            continue;
        StrStore text;
        MessageTable::compose(text, MessageTable::sentence(L"refs-map-missing"),
                              {.text1 = name.getString(), .text1Length = name.length()});
        addMessage(*engine.getInterpreter(), 1, messageId, InterpreterW::msgError, 0, text,
                   attribute.location.getLine() > 0 ? &attribute.location : nullptr);
        AddLinkArgsClass update(&name, AddLinkArgsClass::kindStatusUpdate | AddLinkArgsClass::kindAnchorName |
                                           AddLinkArgsClass::kindImageMap);
        update.statusText = MessageTable::sentence(L"refs-status-map-not-found");
        addLink(engine, update);
    }
}

void reportUnusedSelectors(ValEngine &engine)
{
    // Each kind of selector gives at most one message: it lists all unused names of that kind and
    // stands at the place of the first one in the list.
    auto reportNames = [&](const StringArrayStore &unused, const LocStore &first, CheckMessage message,
                           CheckParts parts) {
        if (unused.getCount() == 0)
            return;
        StrStore names;
        unused.join(names, 4 | 8);
        report(*engine.getInterpreter(), message, first.getLine() > 0 ? &first : nullptr, {.text1 = names.getString()},
               parts);
    };
    auto locationOf = [&](const StrStore &name) {
        // A selector without a recorded place gets a default LocStore, and the line test in
        // reportNames decides whether a place is passed on.
        const auto found = engine.referenceChecks().selectorLocations.find(wide(name));
        return found != engine.referenceChecks().selectorLocations.end() ? found->second : LocStore();
    };

    // Type selectors against the element names of the outline, gathered in one walk.
    const VarSet *types = engine.referenceChecks().declaredTypeSelectors.getSet();
    if (types != nullptr && types->size() > 0 && types->isCaseSensitive()) {
        // In XML syntax names are compared as written; otherwise both sides are folded, so the
        // selector "DIV" is used by a div element. The elements above and the selectors below must
        // follow the same choice.
        const bool exact = isXmlSyntax(engine);
        std::unordered_set<std::wstring> elements;
        // The outline's elements share one string per name: each is folded once.
        std::unordered_set<const StrStore *> namesSeen;
        StructureStore *outline = structure(engine);
        // The stack is kept in a vector instead of the call stack, so deep nesting costs heap
        // memory only. Nodes come out in no document order, which does not matter because the
        // names only go into a set.
        std::vector<const ZrNodeClass *> pending;
        if (outline != nullptr && outline->getRoot() != nullptr)
            pending.push_back(outline->getRoot());
        while (!pending.empty()) {
            const ZrNodeClass *node = pending.back();
            pending.pop_back();
            if (node->isElement())
                if (const StrStore *name = node->getTagName(); name != nullptr && namesSeen.insert(name).second)
                    elements.insert(exact ? wide(*name) : lowerCase(name->getString(), name->size()));
            // Read in place: the walk changes no list.
            const uint64_t count = node->getChildCount();
            for (uint64_t i = 0; i < count; i++)
                if (const ZrNodeClass *child = node->childAt(static_cast<int64_t>(i)))
                    pending.push_back(child);
        }
        StringArrayStore unused;
        LocStore first;
        for (const StrStore *name : types->getMembers()) {
            const std::wstring key = exact ? wide(*name) : lowerCase(name->getString(), name->size());
            if (elements.count(key) != 0)
                continue;
            // The test comes before the name is added: a count of 0 means that this is the first
            // unused name, whose place the message takes.
            if (unused.getCount() == 0)
                first = locationOf(*name);
            unused.addString(name, StringArrayStore::addAtEnd);
        }
        reportNames(unused, first, CheckMessage::unusedTypeSelectors, {exact ? L"links-xml" : L"links-html"});
    }

    auto namesPass = [&](const VarStore &declared, VarStore &used, CheckMessage message) {
        // Class and ID names are compared as written in both syntaxes, without the folding used
        // for type selectors: a declared "Nav" stays unused when only "nav" occurs. An empty or
        // undeclared set ends the pass.
        const VarSet *names = declared.getSet();
        if (names == nullptr || names->size() == 0 || !names->isCaseSensitive())
            return;
        const VarSet *usedSet = used.getSet();
        std::unordered_set<std::wstring> seen;
        // When no used names were recorded, seen stays empty and all the declared names are
        // reported as unused.
        if (usedSet != nullptr)
            for (const StrStore *name : usedSet->getMembers())
                seen.insert(wide(*name));
        StringArrayStore unused;
        LocStore first;
        for (const StrStore *name : names->getMembers()) {
            if (seen.count(wide(*name)) != 0)
                continue;
            if (unused.getCount() == 0)
                first = locationOf(*name);
            unused.addString(name, StringArrayStore::addAtEnd);
        }
        reportNames(unused, first, message, {});
    };
    namesPass(engine.referenceChecks().declaredClasses, engine.referenceChecks().usedClasses,
              CheckMessage::unusedClassSelectors);
    namesPass(engine.referenceChecks().declaredIds, engine.referenceChecks().usedIds, CheckMessage::unusedIdSelectors);
}
