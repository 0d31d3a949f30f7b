#pragma once
// The configuration database of one configuration handle: six tables of TagStore entries
// (tag names, attributes, attribute values and data types, categories, entities, a sixth
// table), each sorted by name ignoring case and then by id, with an id index per table; the
// enabled categories; the global rule programs and their tokenised slots; the user functions
// and their event-function indexes; and the lists that rule programs fill while the
// configuration loads.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/TagStore.h"
#include "core/ErrorStore.h"
#include "core/IntStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/StrStoreInline.h"
#include "core/StringArrayStore.h"
#include "css/db/StylePropertyStore.h"
#include "rules/lang/FlatNameIndex.h"
#include "text/FileStore.h"

class InterpreterW;
class ZrProgramStore;

// Positions in an element's attribute list by name, ASCII letters folded: the names back to
// back in one text (a byte a character when they fit) and the positions of each name together,
// in tables of their exact size, so that making it costs no allocation per name.
class FoldedAttributePositions {
public:
    FoldedAttributePositions() = default;
    FoldedAttributePositions(const FoldedAttributePositions &) = delete;
    FoldedAttributePositions &operator=(const FoldedAttributePositions &) = delete;

    // The positions of the folded name in list order; empty when it has none.
    std::span<const uint32_t> find(std::wstring_view folded) const
    {
        return find(folded, FlatNameIndex::hashOf(folded));
    }
    // As find, with the name's FlatNameIndex::hashOf made once for the lists of several elements.
    std::span<const uint32_t> find(std::wstring_view folded, uint64_t hash) const
    {
        const uint32_t group = groupOf(folded, hash).group;
        if (group == 0)
            return {};
        const Group &found = groups[group - 1];
        return {positions.data() + found.first, found.count};
    }
    // The names in list order (each already folded), their characters back to back in text.
    // Name k stands at position k, or at positionOf[k] when given (ascending).
    void build(std::wstring text, const std::vector<uint32_t> &lengths,
               const std::vector<uint32_t> *positionOf = nullptr);

private:
    // A free slot has group 0; a taken one keeps its group's number + 1 and the hash's top half.
    struct Slot {
        uint32_t tag = 0;
        uint32_t group = 0;
    };
    struct Group {
        uint32_t first = 0;
        uint32_t count = 0;
        uint32_t charsAt = 0;
        uint32_t length = 0;  // with inWide: the characters are in wide
    };
    static constexpr uint32_t inWide = 0x80000000u;

    bool sameName(const Group &group, std::wstring_view name) const
    {
        const uint32_t length = group.length & ~inWide;
        if (length != name.size())
            return false;
        if ((group.length & inWide) != 0)
            return std::wmemcmp(wide.data() + group.charsAt, name.data(), length) == 0;
        const unsigned char *chars = narrow.data() + group.charsAt;
        for (uint32_t k = 0; k < length; k++)
            if (chars[k] != static_cast<uint32_t>(name[k]))
                return false;
        return true;
    }
    // The slot of the name, or the free slot where it would go (a copy: the answer is read).
    Slot groupOf(std::wstring_view name, uint64_t hash) const
    {
        return slots.empty() ? Slot{} : slots[slotAt(name, hash)];
    }
    size_t slotAt(std::wstring_view name, uint64_t hash) const
    {
        const size_t mask = slots.size() - 1;
        const uint32_t tag = static_cast<uint32_t>(hash >> 32);
        for (size_t at = static_cast<size_t>(hash) & mask;; at = (at + 1) & mask) {
            const Slot &slot = slots[at];
            if (slot.group == 0 || (slot.tag == tag && sameName(groups[slot.group - 1], name)))
                return at;
        }
    }

    std::vector<unsigned char> narrow;
    std::wstring wide;
    std::vector<Slot> slots;
    std::vector<Group> groups;
    std::vector<uint32_t> positions;
};

// The names of the attributes that a set of groups brings, shared by the caches of every
// element that takes those groups (most take the same few hundred): found by name once, each
// element keeps only where each of them stands in its own list.
struct SharedAttributeNames {
    FoldedAttributePositions byName;  // positions in ids
    std::vector<int32_t> ids;
    std::vector<std::pair<int32_t, uint32_t>> byId;  // (id, position in ids), by id
};

// Positions in an element's attribute list by folded name: its own definitions' and, through
// the shared names of its groups, theirs.
class AttributePositionsByName {
public:
    static constexpr uint16_t notListed = 0xFFFF;

    // Visits each position of the folded name once (hash is FlatNameIndex::hashOf(folded)),
    // not in list order.
    template <class Visit>
    void visit(std::wstring_view folded, uint64_t hash, Visit &&visit) const
    {
        for (uint32_t at : own.find(folded, hash))
            visit(at);
        if (shared == nullptr)
            return;
        for (uint32_t at : shared->byName.find(folded, hash))
            if (sharedAt[at] != notListed)
                visit(static_cast<uint32_t>(sharedAt[at]));
    }
    // The positions of the folded name in list order; empty when it has none.
    std::vector<uint32_t> find(std::wstring_view folded) const { return find(folded, FlatNameIndex::hashOf(folded)); }
    std::vector<uint32_t> find(std::wstring_view folded, uint64_t hash) const;

    FoldedAttributePositions own;
    std::shared_ptr<const SharedAttributeNames> shared;
    std::vector<uint16_t> sharedAt;  // by position in shared->ids: the position in the list
};

// The attributes of one element as the engine checks them, built on first request.
struct TagAttributeCache {
    // Flags.
    static constexpr int32_t hasIgnoreAll = 0x1;
    static constexpr int32_t hasRequiredOrRecommended = 0x2;
    static constexpr int32_t hasIgnoreUnknown = 0x4;

    PointerArrayManagerT<TagStore> attributes{false};
    // Positions in attributes by name, ASCII letters folded: a tag's attributes find their
    // definitions without a pass over the whole list.
    AttributePositionsByName positionsByName;
    std::unique_ptr<IntStore> extraList;
    int32_t flags = 0;
    bool empty = true;
};

// A user function whose name ends in a numeric id (onMessageID_12 ...).
struct EventFunctionId {
    StrStore name;
    int64_t id = 0;
};

// One built-in data type of the attribute-value table.
struct DataTypeInfo {
    int32_t code;
    const wchar_t *name;
    int32_t defaultId;  // -1: not part of the default configuration
    int8_t value0;
    int8_t value1;
    const wchar_t *description;  // null: the error text
    int32_t flag;                // description flag
};

class CfgStore {
public:
    enum Table : int {
        tagNames = 0,
        attributes = 1,
        attributeValues = 2,
        categories = 3,
        entities = 4,
        sixthTable = 5
    };
    static constexpr int tableCount = 6;
    static constexpr Table allTables[tableCount] = {tagNames,   attributes, attributeValues,
                                                    categories, entities,   sixthTable};
    enum Mode : int { byId = 0, byPosition = 1 };
    static constexpr int globalProgramCount = 10;
    static constexpr int programSlotCount = 10;
    static constexpr int slotSourceCount = 5;
    static constexpr int32_t categoryLimit = 9999;
    static constexpr int32_t groupType = 100;
    // Format versions the loader accepts; the writer produces the last.
    static constexpr int32_t formatVersion7 = 7;
    static constexpr int32_t formatVersion8 = 8;
    static constexpr int32_t formatVersion10 = 10;
    // The file name of a store that has loaded none.
    static const wchar_t *noFileName();
    // Kinds of the element event functions.
    enum EventKind : int { onStartTag = 1, onEndTag = 2, onStartTagPre = 3, onEndTagPre = 4 };

    explicit CfgStore(void *ownerData = nullptr);
    CfgStore(const CfgStore &) = delete;
    CfgStore &operator=(const CfgStore &) = delete;
    ~CfgStore();

    // ---- Lifecycle ----
    int reset(int result, bool deleteEntries);
    void clearLists();
    void *getOwnerData() const { return ownerData; }
    ErrorStore &getStatus() { return status; }
    bool hasFile() const { return hasFileWord != 0; }
    int32_t getHasFileWord() const { return hasFileWord; }
    bool isUnmodified() const { return unmodified == 1; }
    void setUnmodified(int32_t flag);
    const StrStore &getFileName() const { return fileName; }
    int32_t getFormatVersion() const { return formatVersion; }
    // Changes whenever entries come or go, or an entry's lists are handed out for change (a
    // load, a reset, addEntry, deleteTag, getList, getListAt, removeFromList), here or through
    // the entry's TagStore (which also counts a new id or name); no two stores, or states of
    // one, share a stamp in a process, so a cache made from the entries is kept with the
    // store's address and stamp. Categories switched on or off do not count here
    // (getCategoryGeneration), nor values, categories and programs of an entry.
    uint64_t getChangeStamp() const { return changeStamp; }
    // An entry of the store changed through its TagStore.
    void noteEntryEdit() { noteChange(); }

    // ---- Entries: t table, m mode (byId or byPosition), i index ----
    // Inline, with positionOfId: the tag and attribute rules ask for entries by id at every tag.
    int64_t getCount(Table t) const
    {
        return t >= 0 && t < tableCount ? static_cast<int64_t>(tables[t].getCount()) : 0;
    }
    int64_t resolvePosition(Table t, int m, int64_t i) const
    {
        if (t < 0 || t >= tableCount || i < 0)
            return -1;
        int64_t position;
        if (m == byId)
            position = positionOfId(t, i);
        else if (m == byPosition)
            position = i;
        else
            return -1;
        return isValidPosition(t, position) ? position : -1;
    }
    bool isValidPosition(Table t, int64_t position) const
    {
        return t >= 0 && t < tableCount && position >= 0 && position < getCount(t);
    }
    TagStore *getEntry(Table t, int m, int64_t i) const
    {
        const int64_t position = resolvePosition(t, m, i);
        return position < 0 ? nullptr : entryAt(t, position);
    }
    const StrStoreInline &name(Table t, int m, int64_t i) const;
    const StrStoreInline &nameAt(Table t, int64_t position) const;
    const wchar_t *nameTextAt(Table t, int64_t position) const;
    int32_t getId(Table t, int m, int64_t i) const;
    // -1 also for an id beyond the index.
    int64_t positionOfId(Table t, int64_t id) const
    {
        if (t < 0 || t >= tableCount || id < 0)
            return -1;
        return idIndex[t].getAt(static_cast<uint64_t>(id));
    }
    const IntStore &getIdIndex(Table t) const { return idIndex[t]; }
    int32_t getType(Table t, int m, int64_t i) const;
    int32_t getEntryKind(Table t, int64_t id) const;
    int32_t getCategory(Table t, int m, int64_t i) const;
    bool setCategory(Table t, int m, int64_t i, int32_t category);
    int32_t getValue(Table t, int m, int64_t i, int index);
    int32_t peekValue(Table t, int m, int64_t i, int index) const;
    bool setValue(Table t, int m, int64_t i, int index, int32_t value);
    bool setValueAll(Table t, int index, int32_t value);
    int64_t getListCount(Table t, int m, int64_t i, int list);
    int32_t getListItem(Table t, int m, int64_t i, int list, int64_t k);
    IntStore &getList(Table t, int m, int64_t i, int list);
    IntStore &getListAt(Table t, int64_t position, int list);
    int64_t getListCountAt(Table t, int64_t position, int list);
    bool removeFromList(Table t, int m, int64_t i, int list, int32_t value, IntComparator compare);
    const StrStoreInline &getDisplayName(Table t, int m, int64_t i);
    int32_t addEntry(Table t, const wchar_t *entryName, int64_t id, int32_t type, int32_t value0, int32_t value1,
                     int32_t category);
    bool deleteTag(Table t, int m, int64_t i);

    // ---- Entry programs ----
    ZrProgramStore *getTagProgram(Table t, int m, int64_t i, int program);
    const wchar_t *getTagStringStore(Table t, int m, int64_t i, int program) const;
    const StrStore *getTagProgramSource(Table t, int m, int64_t i, int program) const;
    bool setTagStringStore(Table t, int m, int64_t i, int program, const wchar_t *text);

    // ---- Searches and collections ----
    // The order of every table and of its name search: ASCII letters without case, as markup
    // names are matched, and every other character by its code, whatever the locale.
    static int compareNames(const wchar_t *a, const wchar_t *b);
    int64_t searchForNameFirst(Table t, const wchar_t *key) const;
    int64_t searchForNameFirst(Table t, const StrStoreBase &key) const;
    TagStore *findTagName(const wchar_t *key);
    // The tag-name entries of a name whose ASCII letters are folded to lower case, in table
    // order, kept until the entries change (getChangeStamp), so that every run of a loaded
    // configuration shares them; valid until the next question. Null for a name with a NUL:
    // the caller asks for its text before the NUL, all that a name search reads. The runs that ask hold the run lock, as for the other
    // caches of the store.
    const std::vector<TagStore *> *tagEntriesFolded(const std::wstring &folded);
    // Returns through position the position after the last entry of that name, or -1.
    void collectTagEntries(int64_t &position, const wchar_t *key, PointerArrayManagerT<TagStore> &listA,
                           PointerArrayManagerT<TagStore> *listB, bool clear);
    bool isTagInCategoryNamed(const wchar_t *tagName, int64_t position, const wchar_t *text);
    bool listHasName(Table t, const IntStore &ids, const wchar_t *text, int64_t length) const;
    bool hasOrdinaryTagNames() const;
    bool findTagNameInText(const wchar_t *text, StrStore *result, int flags) const;
    static IntStore collectIds(const PointerArrayManagerT<TagStore> &entries);
    bool isAlwaysAllowedAttribute(const wchar_t *attributeName) const;
    bool isDelimiter(wchar_t c) const { return c >= 0 && c < 256 && delimiters[c]; }
    bool isDelimiterOrSpace(wchar_t c) const { return c >= 0 && c < 256 && delimitersOrSpace[c]; }

    // ---- Attribute lists and caches ----
    bool expandAllAttributeLists(bool force);
    bool expandAttributeList(int64_t position, bool force);
    TagAttributeCache *getAttributeCache(int64_t tagId);

    // ---- The alternate tag table: 0 none, 1 the second tag table (HTML inside MathML text) ----
    void setAlternateTagTable(int32_t selector) { alternateTagTable = selector; }
    int32_t getAlternateTagTable() const { return alternateTagTable; }

    // ---- Categories ----
    bool isCategoryEnabled(int64_t id) const;
    bool enableCategory(int64_t id);
    bool disableCategory(int64_t id);
    void resetEnabledCategories();
    void markUsedIds();
    void setEnabledCategories(const IntStore &list);
    void getEnabledCategories(IntStore &out) const { out = enabled; }
    const IntStore &enabledCategories() const { return enabled; }
    int64_t getEnabledCategoryCount() const { return static_cast<int64_t>(enabled.size()); }
    bool isCategoryFlagSet(int64_t id) const;
    // A -1-terminated list whose ids count as enabled too; not owned.
    void setExtraEnabledCategories(const int32_t *list)
    {
        extraEnabled = list;
        categoryGeneration++;
    }
    const int32_t *extraEnabledCategories() const { return extraEnabled; }
    // Changes whenever the set of enabled categories may have changed, so that answers derived
    // from it can be cached.
    uint64_t getCategoryGeneration() const { return categoryGeneration; }
    void findCategoryIds();
    const int32_t *getHtmlCategoryIds() const { return htmlCategoryIds; }
    IntStore &getExcludedCategories() { return excludedCategories; }

    // ---- String lists, flag descriptions and other values ----
    void setStringValue(int n, const wchar_t *text);
    const wchar_t *getModeName(int64_t index) const;
    const StringArrayStore &getModeNames() const { return modeNames; }
    const StringArrayStore &getStringList(int number) const;
    const StrStore *getFlagDescription(int64_t flag) const;
    void setFlagDescription(int64_t flag, const wchar_t *text);
    int32_t getConfigFlags() const { return configFlags; }
    void setConfigFlags(int32_t flags) { configFlags = flags; }
    void setUserText(const wchar_t *text);
    void appendUserText(const wchar_t *text);
    const StrStore &getUserText() const { return userText; }
    int showError(int result, const wchar_t *functionName, const wchar_t *text);

    // ---- Global programs, program slots and event functions ----
    const wchar_t *getGlobalProgram(int n) const;
    const StrStore &globalProgramString(int n) const;
    void setGlobalProgram(int n, const wchar_t *text);
    ZrProgramStore *getProgram(int slot);
    ZrProgramStore *tokenizePrograms(int slot);
    void dropProgram(int slot);
    void setProgramSource(int source, const wchar_t *text, int slot);
    const StrStore &getSlotSource(int source) const { return slotSources[source]; }
    InterpreterW *getInterpreter();
    InterpreterW *interpreter() const { return interpreterPtr.get(); }
    const StrStore *findTagEventFunction(int kind, const wchar_t *elementName) const;
    // The same for a tag matched to the element definition of that id (-1: none), without a
    // look-up by name while the tag is spelt as the definition was when its events were first
    // asked for. Entry (when given) is the function's index in the user-functions program.
    const StrStore *findTagEventFunction(int kind, const StrStoreBase &elementName, int32_t definitionId,
                                         int64_t *entry) const;
    const EventFunctionId *findAttributeEventFunction(int64_t id) const;
    const EventFunctionId *findAttributeValueEventFunction(int64_t id) const;
    const EventFunctionId *findMessageEventFunction(int64_t id) const;
    bool hasOnStartTagFunctions() const;
    bool hasOnEndTagFunctions() const;
    bool hasOnStartTagPreFunctions() const;
    bool hasOnEndTagPreFunctions() const;
    bool hasOnAttributeIDFunctions() const;
    bool hasOnAttributeValueIDFunctions() const;
    const FileStore &getUserFunctions() const { return userFunctions; }

    // ---- Built-in entries, data types and cleaning ----
    static const DataTypeInfo *findDataType(int32_t code);
    static const DataTypeInfo *dataTypes(size_t &count);
    // The codes a version-8 file lacks, in the order loading adds them.
    static const int32_t *upgradeDataTypeCodes(size_t &count);
    int createDefaultConfiguration();
    StrStore &getDataTypeDescription(StrStore &out, int64_t valueId, int32_t *flags);
    static void addDataTypeFlags(int32_t code, int32_t *flags);
    void describeIds(Table t, const IntStore &ids, StringArrayStore &out, int mode, int32_t *flags);
    void describeIdList(Table t, const IntStore &ids, StrStore &out, int mode, bool joinWithAnd, int32_t *flags,
                        const IntStore *extraIds);
    int64_t deleteUndefinedCats(Table t);
    void findUnreferencedAttributes(IntStore &out);
    void findUnreferencedAttributeValues(IntStore &out);
    bool cleanConfiguration(void *owner);

    // ---- Rule-program export and import (XML) ----
    // The file both use is always the process-wide export path; nothing but these sets it.
    static void getDefaultExportFileName();
    static const StrStore &getExportFileName();
    void exportPrograms(void *owner);
    // 0 (also when the import stops at an element it cannot use), -1 the XML cannot be parsed,
    // -2 no root element, -3 the file cannot be loaded.
    int importPrograms(ErrorStore *errors, int flags);
    // ---- End of rule-program export and import ----

    // ---- The configuration file ----
    int load(const wchar_t *path, const StrStore &userFunctionsPath1, const StrStore &userFunctionsPath2,
             int64_t configHandle, int32_t *outFlags);
    // fileBytes, when known, bounds what is left to read of the file.
    bool loadFromFile(FILE *file, const wchar_t *path, const StrStore &userFunctionsPath1,
                      const StrStore &userFunctionsPath2, int64_t configHandle, int32_t *outFlags,
                      int64_t fileBytes = -1);
    // A user-functions file of the last load could not be read (it was reported).
    bool userFunctionsFailed() const { return userFunctionsProblem; }

    // The configuration's own CSS property database, which the words of value messages read.
    StylePropertyStore &getStyleProperties() { return styleProperties; }

private:
    int32_t alternateTagTable = 0;
    TagStore *entryAt(Table t, int64_t position) const { return tables[t].getAt(static_cast<uint64_t>(position)); }
    bool validList(int list) const { return list >= 0 && list < TagStore::listCount; }
    void refreshListIfStale(Table t, int64_t position, int list);
    void dropAttributeCache(int64_t tagId);
    std::shared_ptr<const SharedAttributeNames> sharedAttributeNamesOf(const std::vector<int32_t> &groups);
    std::vector<int32_t> expandGroups(std::vector<int32_t> work, bool keepUnknownIds) const;
    void dropAllAttributeCaches();
    void markAllAttributeListsStale();
    int64_t nextFreeId(Table t);
    int64_t insertPosition(Table t, const TagStore &entry) const;
    void removeIdFromReferences(Table t, int32_t id);
    void fillDelimiterTables();
    void addUpgradeDataTypes(int32_t version);
    bool readGlobalPrograms(FILE *file);
    bool failLoad();
    bool readEntries(FILE *file, const int32_t *counts, int64_t fileBytes);
    void loadUserFunctions(const StrStore &path1, const StrStore &path2, int32_t *outFlags);
    void runLoadEvents(int64_t configHandle);
    void buildSlotSource(int slot, StrStoreEx &out) const;
    void indexEventFunctions(const ZrProgramStore &program);
    void clearEventFunctions();
    static int messageBox(const StrStore &text, const wchar_t *title, int flags, const wchar_t *label);

    int32_t hasFileWord = 0;
    int32_t unmodified = 1;
    void *ownerData = nullptr;
    ErrorStore status;
    // The entries live in the pool; the tables order them and own nothing.
    TagStorePool entryPool;
    PointerArrayManagerT<TagStore> tables[tableCount] = {
        PointerArrayManagerT<TagStore>(false), PointerArrayManagerT<TagStore>(false),
        PointerArrayManagerT<TagStore>(false), PointerArrayManagerT<TagStore>(false),
        PointerArrayManagerT<TagStore>(false), PointerArrayManagerT<TagStore>(false)};
    IntStore idIndex[tableCount];
    StrStore fileName;
    StrStore globalPrograms[globalProgramCount];
    StrStore spareProgram;
    StrStoreInline nameFallback;
    int32_t formatVersion = formatVersion10;
    StringArrayStore modeNames;
    int32_t configFlags = 0;
    StringArrayStore list3;
    StringArrayStore list22;
    StringArrayStore fontNames;
    StringArrayStore fontNames2;
    IntStore excludedCategories;
    StringArrayStore list13;
    StringArrayStore list14;
    StringArrayStore list15;
    std::unique_ptr<StringArrayStore> list17;
    std::unique_ptr<StringArrayStore> list18;
    PointerArrayManagerT<StrStore> flagDescriptions;
    StylePropertyStore styleProperties;
    int32_t htmlCategoryIds[20];
    std::unique_ptr<InterpreterW> interpreterPtr;
    std::unique_ptr<ZrProgramStore> programSlots[programSlotCount];
    StrStore slotSources[slotSourceCount];
    uint8_t categoryFlags[categoryLimit + 1] = {};
    IntStore enabled;
    const int32_t *extraEnabled = nullptr;
    uint64_t categoryGeneration = 0;
    uint64_t changeStamp = 0;
    void noteChange();
    StrStore userFunctionsPath1;
    StrStore userFunctionsPath2;
    FileStore userFunctions;
    bool userFunctionsProblem = false;
    std::unique_ptr<PointerArrayManagerT<StrStoreEx>> tagEventFunctions[4];
    // Tag events are looked up for every tag: by the element name with its ASCII letters folded.
    FlatNameIndex tagEventIndex[4];
    std::vector<const StrStore *> tagEventNames[4];
    std::vector<int64_t> tagEventEntries[4];
    // By element definition id: its name as spelt when the table was filled and the place of
    // each kind's event in tagEventNames (-1: none). Filled once, at the first tag that asks
    // after the functions were indexed (a style sheet never asks), however many jobs ask.
    // The spellings lie back to back in definitionSpellings, which the fill sizes first.
    struct DefinitionEvents {
        const wchar_t *spelling = nullptr;
        size_t spellingLength = 0;
        int32_t place[4] = {-1, -1, -1, -1};
    };
    void fillDefinitionEvents() const;
    mutable std::unique_ptr<std::once_flag> definitionEventsOnce;
    mutable std::atomic<bool> definitionEventsFilled{false};
    mutable std::vector<DefinitionEvents> tagEventsByDefinition;
    mutable std::wstring definitionSpellings;
    std::deque<std::wstring> tagEventFolded;
    std::unique_ptr<PointerArrayManagerT<EventFunctionId>> messageIdFunctions;
    std::unique_ptr<PointerArrayManagerT<EventFunctionId>> attributeIdFunctions;
    std::unique_ptr<PointerArrayManagerT<EventFunctionId>> attributeValueIdFunctions;
    StrStore userText;
    bool delimiters[256] = {};
    bool delimitersOrSpace[256] = {};
    PointerArrayManagerT<TagAttributeCache> attributeCaches{true, 700};
    TagAttributeCache emptyAttributeCache;
    // By the sorted ids of the groups an element's list names.
    std::vector<std::pair<std::vector<int32_t>, std::shared_ptr<const SharedAttributeNames>>> sharedAttributeNames;
    std::unordered_map<std::wstring, TagStore *> nameCache;
    std::unordered_map<std::wstring, std::vector<TagStore *>> foldedTagEntries;
    uint64_t foldedTagEntriesStamp = 0;
};
