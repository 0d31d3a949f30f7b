// The configuration's global programs, the ten tokenised program slots, the user functions and
// the indexes of their event functions, and the configuration's own interpreter.
#include <algorithm>
#include <cwchar>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// The slot each global program feeds, -1 for programs that are only stored.
constexpr int slotOfGlobalProgram[CfgStore::globalProgramCount] = {-1, -1, 6, 5, 7, 9, 8, -1, -1, -1};

// The name with its ASCII letters lowered: two names are the same element's when their
// foldings are equal, as markup names are matched.
void foldName(std::wstring &out, const wchar_t *name, size_t length)
{
    // The caller's string is overwritten, so one buffer can serve many names without allocating
    // each time.
    out.resize(length);
    for (size_t i = 0; i < length; i++)
        out[i] = asciiToLower(name[i]);
}

// Element names are short: compared here rather than by a library call. A spelling never
// holds a 0, so a name that does is never the same.
bool sameSpelling(const wchar_t *spelling, size_t spellingLength, const wchar_t *name, size_t length)
{
    // Empty names never match, which sends them to the look-up by folded name.
    if (length == 0 || spellingLength != length)
        return false;
    for (size_t i = 0; i < length; i++)
        if (spelling[i] != name[i])
            return false;
    return true;
}

// The id of an onMessageID_12-style name: digits only, not empty, within 64 bits.
bool parseEventId(const wchar_t *digits, int64_t &id)
{
    if (*digits == 0)
        return false;
    int64_t value = 0;
    for (const wchar_t *p = digits; *p != 0; p++) {
        if (*p < L'0' || *p > L'9')
            return false;
        int digit = *p - L'0';
        // Checks before multiplying, since signed overflow is undefined. With value
        // 922337203685477580 a digit 7 still passes and gives INT64_MAX, while for a digit 8 the
        // limit drops to 922337203685477579 and the name is refused.
        if (value > (INT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    // Written only on success; after a false return the caller's id is unchanged.
    id = value;
    return true;
}

template <class T>
bool isEmptyList(const PointerArrayManagerT<T> *list)
{
    // The lists are created with their first item, so a null list simply means that no such
    // function was found.
    return list == nullptr || list->getCount() == 0;
}

}  // namespace

const wchar_t *CfgStore::getGlobalProgram(int n) const
{
    if (n < 0 || n >= globalProgramCount)
        return nullptr;
    return globalPrograms[n].getString();
}

// An out-of-range number gives the spare program, so the reference is always valid.
// getGlobalProgram returns null in the same case.
const StrStore &CfgStore::globalProgramString(int n) const
{
    if (n < 0 || n >= globalProgramCount)
        return spareProgram;
    return globalPrograms[n];
}

void CfgStore::setGlobalProgram(int n, const wchar_t *text)
{
    if (n < 0 || n >= globalProgramCount)
        return;
    if (text == nullptr)
        text = L"";
    // Only a real change of text throws away the tokenised program; it is built again when next
    // asked for. Changing program 3, for example, drops slot 5, and changing program 5 drops slot
    // 9.
    if (!globalPrograms[n].equals(text)) {
        globalPrograms[n].setString(text);
        if (slotOfGlobalProgram[n] >= 0)
            dropProgram(slotOfGlobalProgram[n]);
    }
    // Reached for unchanged text as well, so a caller that wants to keep the unmodified flag has
    // to compare first, as importPrograms does.
    setUnmodified(0);
}

// Tokenises on first use. The configuration keeps ownership, and the pointer is good only until
// dropProgram empties the slot.
ZrProgramStore *CfgStore::getProgram(int slot)
{
    return tokenizePrograms(slot);
}

// Empties the slot so that the next getProgram tokenises the current source. The indexes of event
// functions stay as they are until slot 9 has been tokenised again.
void CfgStore::dropProgram(int slot)
{
    if (slot < 0 || slot >= programSlotCount)
        return;
    // The interpreter only shows the user-functions program; it must not outlive it.
    if (slot == 9 && interpreterPtr != nullptr)
        interpreterPtr->setFunctionsProgram(nullptr);
    programSlots[slot].reset();
}

// buildSlotSource reads slotSources by slot number, so a new text takes effect only if slot is the
// one with the same number as source. Unchanged text keeps the tokenised program.
void CfgStore::setProgramSource(int source, const wchar_t *text, int slot)
{
    if (source < 0 || source >= slotSourceCount)
        return;
    if (text == nullptr)
        text = L"";
    if (slotSources[source].equals(text))
        return;
    slotSources[source].setString(text);
    dropProgram(slot);
}

void CfgStore::buildSlotSource(int slot, StrStoreEx &out) const
{
    // The low slots have sources of their own. Slots 0 and 1 fall back to a rule that only counts
    // the doctype or XML declaration when their source is blank.
    if (slot < slotSourceCount) {
        const StrStore &source = slotSources[slot];
        if (slot == 0 && !source.hasNonWhitespace())
            out.setText(L"#doctypecount++;", false);
        else if (slot == 1 && !source.hasNonWhitespace())
            out.setText(L"#xmldeclarationcount++;", false);
        else
            out.setString(source);
        return;
    }
    if (slot != 9) {
        // The inverse of slotOfGlobalProgram: slots 5, 6, 7 and 8 take global programs 3, 2, 4 and
        // 6. The two must be changed together, or setGlobalProgram would drop the wrong slot and
        // leave an old program in use.
        out.setString(globalPrograms[slot == 5 ? 3 : slot == 6 ? 2 : slot == 7 ? 4 : 6]);
        return;
    }
    StrStore text;
    // The paths of the user-functions files go into comments around their text, so the joined
    // source shows where each part came from.
    if (userFunctions.getLineCount() > 0) {
        StrStore paths;
        if (userFunctionsPath1.isNotEmpty())
            paths.appendChar(L'"').append(userFunctionsPath1).appendChar(L'"');
        if (userFunctionsPath1.isNotEmpty() && userFunctionsPath2.isNotEmpty())
            paths.append(L", ");
        if (userFunctionsPath2.isNotEmpty())
            paths.appendChar(L'"').append(userFunctionsPath2).appendChar(L'"');
        text.append(L"\n/* below user functions from ").append(paths).append(L" */\n\n");
        for (int64_t k = 0; k < userFunctions.getLineCount(); k++) {
            // Line breaks go between the lines, and a null line still gets its break, so the line
            // count is kept.
            if (k > 0)
                text.appendChar(L'\n');
            const LineRef line = userFunctions.getLine(k);
            if (line != nullptr)
                text.append(*line);
        }
        text.append(L"\n\n/* above user functions from ").append(paths).append(L" */\n\n");
    }
    // Global program 5 comes after the user functions. As the first definition of a tag event
    // function wins in the index, one from the user's files takes precedence over one of the same
    // name here.
    text.append(globalPrograms[5]);
    out.setString(text);
}

ZrProgramStore *CfgStore::tokenizePrograms(int slot)
{
    if (slot < 0 || slot >= programSlotCount)
        return nullptr;
    if (programSlots[slot] != nullptr)
        return programSlots[slot].get();
    // The slot is filled before tokenising and stays filled when that fails, so a faulty program
    // is reported once and not at every request. It is tried again only after dropProgram.
    programSlots[slot] = std::make_unique<ZrProgramStore>(nullptr, 1);
    ZrProgramStore *program = programSlots[slot].get();
    StrStoreEx source;
    buildSlotSource(slot, source);
    program->tokenize(source, slot == 9 ? 1 : 0);
    if (program->getStatus()->isSet()) {
        program->getStatus()->print(textRow(TextRow::configProgramsErrorTokenizingTagNameProgram));
        // User functions that do not parse are a failed set-up, as a missing file is.
        if (slot == 9 && (userFunctionsPath1.isNotEmpty() || userFunctionsPath2.isNotEmpty()))
            userFunctionsProblem = true;
    }
    // Needs the finished program, because the index is made from the function names that
    // tokenising found.
    if (slot == 9)
        indexEventFunctions(*program);
    return program;
}

// Empties everything derived from the user functions together, because the parts refer to each
// other by place and by pointer. Nothing is locked here, so no look-up may be running at the same
// time.
void CfgStore::clearEventFunctions()
{
    for (auto &list : tagEventFunctions)
        list.reset();
    for (auto &index : tagEventIndex)
        index.clear();
    // These are pointers to strings inside the entries of tagEventFunctions, which have just been
    // freed, so they must not outlive this call.
    for (auto &names : tagEventNames)
        names.clear();
    for (auto &entries : tagEventEntries)
        entries.clear();
    tagEventsByDefinition.clear();
    definitionSpellings.clear();
    definitionEventsFilled.store(false, std::memory_order_release);
    // A once_flag can't be reset. Without a new one, fillDefinitionEvents would not run again and
    // the emptied table would stay empty.
    definitionEventsOnce = std::make_unique<std::once_flag>();
    tagEventFolded.clear();
    messageIdFunctions.reset();
    attributeIdFunctions.reset();
    attributeValueIdFunctions.reset();
}

// Rebuilt from scratch each time the user functions are tokenised, so that a function that
// was removed or renamed is no longer found.
void CfgStore::indexEventFunctions(const ZrProgramStore &program)
{
    clearEventFunctions();
    struct TagPrefix {
        const wchar_t *text;
        int kind;
    };
    // The underscore ends each prefix, so onStartTagPre_ names do not match onStartTag_ and the
    // order of the rows does not matter.
    static const TagPrefix tagPrefixes[] = {{L"onEndTag_", onEndTag},
                                            {L"onStartTag_", onStartTag},
                                            {L"onStartTagPre_", onStartTagPre},
                                            {L"onEndTagPre_", onEndTagPre}};
    for (uint64_t k = 0; k < program.getFunctionCount(); k++) {
        const StrStore &functionName = *program.getFunctionName(k);
        bool done = false;
        for (const TagPrefix &prefix : tagPrefixes) {
            if (!functionName.beginsWith(prefix.text))
                continue;
            auto entry = std::make_unique<StrStoreEx>();
            // The entry holds the element name and its piece 0 the full function name:
            // onStartTag_div is stored as "div" with "onStartTag_div" in piece 0.
            entry->setText(functionName.getString() + std::wcslen(prefix.text), true);
            entry->setPiece(0, functionName);
            // Kinds count from 1 and the arrays from 0, hence the - 1 here and in the look-ups.
            auto &list = tagEventFunctions[prefix.kind - 1];
            if (list == nullptr)
                list = std::make_unique<PointerArrayManagerT<StrStoreEx>>();
            // The first definition of a name wins, as a search of the list finds it.
            std::wstring &folded = tagEventFolded.emplace_back();
            foldName(folded, entry->getString(), entry->length());
            auto &names = tagEventNames[prefix.kind - 1];
            // The index gives a place, and that same place is used in tagEventNames and
            // tagEventEntries. The two must therefore grow in step, one item for each function.
            tagEventIndex[prefix.kind - 1].add(folded, static_cast<uint32_t>(names.size()));
            names.push_back(entry->getPiece(0));
            // The number of the function within the program, which findTagEventFunction passes
            // back through entry.
            tagEventEntries[prefix.kind - 1].push_back(static_cast<int64_t>(k));
            list->push(entry.release());
            done = true;
            break;
        }
        if (done)
            continue;
        struct IdPrefix {
            const wchar_t *text;
            std::unique_ptr<PointerArrayManagerT<EventFunctionId>> *list;
        };
        const IdPrefix idPrefixes[] = {{L"onMessageID_", &messageIdFunctions},
                                       {L"onAttributeValueID_", &attributeValueIdFunctions},
                                       {L"onAttributeID_", &attributeIdFunctions}};
        for (const IdPrefix &prefix : idPrefixes) {
            if (!functionName.beginsWith(prefix.text))
                continue;
            int64_t id = 0;
            // A name whose rest is not a usable number is left out without a message:
            // onMessageID_12 is filed under 12, onMessageID_1a not at all.
            if (parseEventId(functionName.getString() + std::wcslen(prefix.text), id)) {
                auto entry = std::make_unique<EventFunctionId>();
                entry->name = functionName;
                entry->id = id;
                if (*prefix.list == nullptr)
                    *prefix.list = std::make_unique<PointerArrayManagerT<EventFunctionId>>();
                (*prefix.list)->push(entry.release());
            }
            break;
        }
    }
}

// Works out for each element definition, once, which function each of the four events has, so that
// a tag with a known definition needs no folding or search. Called through call_once from
// findTagEventFunction.
void CfgStore::fillDefinitionEvents() const
{
    // Bounds the table, which is indexed by id, to 65536 rows however large a single id is.
    // Definitions with higher ids are still found by name.
    constexpr int32_t kLargestId = 65535;
    // Sized first: the table and the spellings are made without growing.
    size_t ids = 0, characters = 0;
    for (int64_t k = 0; k < getCount(tagNames); k++) {
        const TagStore *definition = getEntry(tagNames, byPosition, k);
        if (definition == nullptr || definition->getId() < 0 || definition->getId() > kLargestId)
            continue;
        ids = std::max(ids, static_cast<size_t>(definition->getId()) + 1);
        characters += std::wcslen(definition->getName().getString());
    }
    if (ids > tagEventsByDefinition.size())
        tagEventsByDefinition.resize(ids);
    // The entries point into the spellings: they never grow past this room.
    definitionSpellings.clear();
    // The second loop must skip exactly the definitions the first one skipped; otherwise the text
    // could outgrow this room, move, and leave the spelling pointers dangling. For "a" and "div"
    // the room is 4 characters, with the spellings at offsets 0 and 1.
    definitionSpellings.reserve(characters);
    std::wstring folded;
    for (int64_t k = 0; k < getCount(tagNames); k++) {
        const TagStore *definition = getEntry(tagNames, byPosition, k);
        if (definition == nullptr || definition->getId() < 0 || definition->getId() > kLargestId)
            continue;
        DefinitionEvents &events = tagEventsByDefinition[static_cast<size_t>(definition->getId())];
        const wchar_t *name = definition->getName().getString();
        const size_t length = std::wcslen(name);
        events.spelling = definitionSpellings.data() + definitionSpellings.size();
        events.spellingLength = length;
        definitionSpellings.append(name, length);
        foldName(folded, name, length);
        // A -1 records that the element has no function for this event, which lets the look-up
        // answer "none" without searching.
        for (int kind = 0; kind < 4; kind++)
            events.place[kind] =
                static_cast<int32_t>(tagEventIndex[kind].empty() ? -1 : tagEventIndex[kind].find(folded));
    }
}

// The look-up for a caller with only a name; ASCII case does not matter. The table by definition
// is not used.
const StrStore *CfgStore::findTagEventFunction(int kind, const wchar_t *elementName) const
{
    if (kind < 1 || kind > 4 || elementName == nullptr)
        return nullptr;
    const auto &index = tagEventIndex[kind - 1];
    if (index.empty())
        return nullptr;
    // One buffer for each thread: calls do not allocate for every name, and threads do not
    // overwrite each other's text.
    thread_local std::wstring folded;
    foldName(folded, elementName, std::wcslen(elementName));
    const int64_t found = index.find(folded);
    return found >= 0 ? tagEventNames[kind - 1][static_cast<size_t>(found)] : nullptr;
}

// Gives the same answer as the look-up by name, but tries the row of the definition first. On a
// miss the result is null and entry, when given, is -1; otherwise entry gets the function's number
// in the program.
const StrStore *CfgStore::findTagEventFunction(int kind, const StrStoreBase &elementName, int32_t definitionId,
                                               int64_t *entry) const
{
    if (entry != nullptr)
        *entry = -1;
    if (kind < 1 || kind > 4)
        return nullptr;
    // Every tag asks: the filled table answers without the frame the look-up by name needs.
    if (definitionId >= 0 && definitionEventsFilled.load(std::memory_order_acquire) &&
        static_cast<size_t>(definitionId) < tagEventsByDefinition.size()) {
        const DefinitionEvents &known = tagEventsByDefinition[static_cast<size_t>(definitionId)];
        // The row is only trusted for the exact spelling of the definition. A tag written DIV for
        // a definition named div fails here and is found through its folded name instead.
        if (sameSpelling(known.spelling, known.spellingLength, elementName.getString(), elementName.length())) {
            const int32_t place = known.place[kind - 1];
            if (place < 0)
                return nullptr;
            if (entry != nullptr)
                *entry = tagEventEntries[kind - 1][static_cast<size_t>(place)];
            return tagEventNames[kind - 1][static_cast<size_t>(place)];
        }
    }
    auto byName = [&]() __attribute__((noinline))->const StrStore *
    {
        const wchar_t *name = elementName.getString();
        int64_t place = -1;
        // The first look-up with a definition id fills the table, and other threads arriving
        // meanwhile wait in call_once. The flag is set with release after the filling, so a thread
        // that reads true with acquire also sees the finished rows.
        if (definitionId >= 0 && definitionEventsOnce != nullptr &&
            !definitionEventsFilled.load(std::memory_order_acquire))
            std::call_once(*definitionEventsOnce, [this] {
                fillDefinitionEvents();
                definitionEventsFilled.store(true, std::memory_order_release);
            });
        // Looked up again because the table may have been filled only just now. An id beyond its
        // end has no row and goes by name.
        const DefinitionEvents *known =
            definitionId >= 0 && static_cast<size_t>(definitionId) < tagEventsByDefinition.size()
                ? &tagEventsByDefinition[static_cast<size_t>(definitionId)]
                : nullptr;
        if (known != nullptr && sameSpelling(known->spelling, known->spellingLength, name, elementName.length())) {
            place = known->place[kind - 1];
        } else {
            const auto &index = tagEventIndex[kind - 1];
            if (index.empty())
                return nullptr;
            thread_local std::wstring folded;
            foldName(folded, name, std::wcslen(name));
            place = index.find(folded);
        }
        if (place < 0)
            return nullptr;
        if (entry != nullptr)
            *entry = tagEventEntries[kind - 1][static_cast<size_t>(place)];
        return tagEventNames[kind - 1][static_cast<size_t>(place)];
    };
    return byName();
}

namespace {

// A linear search, so the first of several functions with the same id is the one found. The result
// points into the list and is lost when the user functions are indexed again.
const EventFunctionId *findById(const PointerArrayManagerT<EventFunctionId> *list, int64_t id)
{
    if (list == nullptr)
        return nullptr;
    for (uint64_t k = 0; k < list->getCount(); k++)
        if (list->get(k)->id == id)
            return list->get(k);
    return nullptr;
}

}  // namespace

const EventFunctionId *CfgStore::findAttributeEventFunction(int64_t id) const
{
    return findById(attributeIdFunctions.get(), id);
}

const EventFunctionId *CfgStore::findAttributeValueEventFunction(int64_t id) const
{
    return findById(attributeValueIdFunctions.get(), id);
}

const EventFunctionId *CfgStore::findMessageEventFunction(int64_t id) const
{
    return findById(messageIdFunctions.get(), id);
}

// This and the similar queries below look only at the index, so they are false until slot 9 has
// been tokenised.
bool CfgStore::hasOnStartTagFunctions() const
{
    return !isEmptyList(tagEventFunctions[onStartTag - 1].get());
}
bool CfgStore::hasOnEndTagFunctions() const
{
    return !isEmptyList(tagEventFunctions[onEndTag - 1].get());
}
bool CfgStore::hasOnStartTagPreFunctions() const
{
    return !isEmptyList(tagEventFunctions[onStartTagPre - 1].get());
}
bool CfgStore::hasOnEndTagPreFunctions() const
{
    return !isEmptyList(tagEventFunctions[onEndTagPre - 1].get());
}
bool CfgStore::hasOnAttributeIDFunctions() const
{
    return !isEmptyList(attributeIdFunctions.get());
}
bool CfgStore::hasOnAttributeValueIDFunctions() const
{
    return !isEmptyList(attributeValueIdFunctions.get());
}

// Created on first use and then kept, so all callers share one interpreter and its state.
// dropProgram tests interpreterPtr itself, which avoids creating an interpreter just to detach a
// program from it.
InterpreterW *CfgStore::getInterpreter()
{
    if (interpreterPtr == nullptr) {
        interpreterPtr = std::make_unique<InterpreterW>();
        interpreterPtr->reset(1);
    }
    return interpreterPtr.get();
}
