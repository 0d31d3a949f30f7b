#pragma once
// One entry of the configuration database: an element name, attribute, attribute value or
// data type, category, entity or entry of the sixth table. Every table uses the same fields;
// the database and the engine give the values and lists their meanings.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/IntStore.h"
#include "core/SanitizerBuild.h"
#include "core/StrStore.h"
#include "core/StrStoreInline.h"

class CfgStore;
class ZrProgramStore;

// The plain record a new entry is built from.
struct TagDefinition {
    static constexpr size_t nameCapacity = 82;
    wchar_t name[nameCapacity] = {};
    int64_t id = -1;
    int32_t category = 0;
    int32_t values[7] = {};
    int32_t type = 0;
};

// Room for the lists of entries loaded together, in shared blocks: most entries hold one list
// or none, and five lists in place each were half of an entry's record. The room must outlive
// the entries; its lists are destroyed with it.
class TagListRoom {
public:
    // n lists, next to each other, to be loaded (n at most blockLists).
    IntStore *take(size_t n)
    {
        if (used + n > blockLists)
            addBlock();
        IntStore *room = blocks.back().get() + used;
        used += n;
        return room;
    }
    // The last n lists taken, unused; they are taken again as they are.
    void giveBackLast(size_t n) { used -= n; }
    void clear();

private:
    static constexpr size_t blockLists = 512;
    void addBlock();
    std::vector<std::unique_ptr<IntStore[]>> blocks;
    size_t used = blockLists;
};

// The entries' undecoded program sources, in one malloc block: a load reserves room for the whole
// file up front, so that nothing is copied as it fills, and then gives back the rest, which
// realloc does in place where a vector's shrink_to_fit copied what it held (275 KB every start).
class KeptProgramUnits {
public:
    KeptProgramUnits() = default;
    KeptProgramUnits(const KeptProgramUnits &) = delete;
    KeptProgramUnits &operator=(const KeptProgramUnits &) = delete;
    ~KeptProgramUnits() { clear(); }

    const unsigned char *data() const { return bytes; }
    unsigned char *data() { return bytes; }
    size_t size() const { return used; }
    size_t capacity() const { return room; }
    // Room for n bytes in all; never less than the block has.
    void reserve(size_t n);
    // n bytes; the bytes added are unset.
    void resize(size_t n);
    void append(const unsigned char *from, size_t n);
    // Gives back the room past the bytes held.
    void shrinkToFit();
    void clear();

private:
    // Out of memory, it asks the new-handler as operator new does, and throws std::bad_alloc
    // when there is none.
    void reallocate(size_t n);
    unsigned char *bytes = nullptr;
    size_t used = 0;
    size_t room = 0;
};

// Buffers an entry's text records are read through, kept across the records of one load so
// that a text costs no scratch block of its own.
struct TagRecordScratch {
    std::vector<unsigned char> units;
    std::vector<wchar_t> text;
    // Where the lists' values are kept, when set; it must outlive the entries.
    IntStoreArena *lists = nullptr;
    // Where the lists themselves are kept, when set; it must outlive the entries.
    TagListRoom *listRoom = nullptr;
};

class TagStore {
public:
    static constexpr int programCount = 4;
    static constexpr int listCount = 5;
    static constexpr int valueCount = 7;
    // The only record version of an entry in the configuration file.
    static constexpr int32_t recordVersion = 4;
    // Display names are cut to this many characters.
    static constexpr size_t displayNameLimit = 111;

    explicit TagStore(const TagDefinition &definition);
    // Reads one record; throws Exception "2022082100" when it cannot.
    explicit TagStore(FILE *file);
    TagStore(FILE *file, TagRecordScratch &scratch, KeptProgramUnits *lazyText = nullptr);
    TagStore(const TagStore &) = delete;
    TagStore &operator=(const TagStore &) = delete;
    ~TagStore();

    // The store whose tables hold the entry: a change of what a cache of its entries reads (the
    // id, the name, the type or the lists) changes the store's stamp (CfgStore::getChangeStamp).
    void setOwner(CfgStore *store) { owner = store; }

    bool load(FILE *file);
    // With lazyText, the UTF-16 program records are kept there undecoded until first read (most
    // entries' programs never are); lazyText must outlive the entry.
    bool load(FILE *file, TagRecordScratch &scratch, KeptProgramUnits *lazyText = nullptr);
    bool loadName(FILE *file);

    int32_t getId() const { return id; }
    void setId(int32_t newId);
    int32_t getType() const { return type; }
    int32_t getCategory() const { return category; }
    void setCategory(int32_t newCategory) { category = newCategory; }
    const StrStoreInline &getName() const { return name; }
    void setName(const wchar_t *text);

    // Values 0..6; -1 means not set. setValue refuses negative values and other indexes.
    bool setValue(int index, int32_t value);
    int32_t getValue(int index);
    int32_t peekValue(int index) const { return values.getAt(static_cast<uint64_t>(index)); }
    const IntStore &getValues() const { return values; }

    // Lists 0..4 of ids. A list handed out for change counts as changed; from then on the entry
    // keeps all five, so that a list handed out stays where it is.
    uint64_t getListCount(int list) const { return list < listSlots ? lists[list].size() : 0; }
    // One occurrence, found by binary search with the comparator or linearly without one.
    bool removeFromList(int list, int32_t value, IntComparator compare);
    int32_t getListItem(int list, int64_t index) const
    {
        return list < listSlots ? lists[list].getAt(static_cast<uint64_t>(index)) : -1;
    }
    int32_t peekListItem(int list, uint64_t index) const { return lists[list].get(index); }
    IntStore &getList(int list)
    {
        noteEdit();
        return allLists()[list];
    }
    const IntStore &getList(int list) const { return list < listSlots ? lists[list] : noList(); }
    void setList(int list, IntStore &&items);

    // Program sources 0..3 and their tokenised forms, built on first request.
    const wchar_t *getStringStore(int index) const;
    const StrStore *getProgramSource(int index) const;
    bool setStringStore(const wchar_t *text, int index);
    ZrProgramStore *getProgram(int index);
    void ensureProgramBuffers();
    // Whether the sources and programs have a block yet: most entries never need one.
    bool hasProgramBlock() const { return programBlock != nullptr; }

    // "name (0012)", with " GROUP" for a group when groups are marked.
    void buildDisplayName(bool markGroups);
    bool hasDisplayName() const { return displayName != nullptr; }
    const StrStoreInline *getDisplayName() const { return displayName.get(); }
    void dropDisplayName() { displayName.reset(); }

private:
    struct ProgramBlock;
    void noteEdit();
    static const IntStore &noList();
    // The five lists, moved into a block of the entry's own when it kept fewer.
    IntStore *allLists();
    // Takes the lists read, up to the last that holds values; room comes from the room given, or
    // a block of the entry's own.
    void keepLists(IntStore (&read)[listCount], TagListRoom *room);
    void releaseLists();
    void loadOrThrow(FILE *file, TagRecordScratch &scratch, KeptProgramUnits *lazyText);
    ProgramBlock &programs() const;
    // Decodes a program source still kept as its record's units.
    void decodePending(int index) const;

    CfgStore *owner = nullptr;
    mutable std::unique_ptr<ProgramBlock> programBlock;
    // The undecoded program sources: from lazyStart in lazyUnits, each kept one (a bit of
    // keptPrograms) as its count of units and the units; the bit per program not yet decoded.
    const KeptProgramUnits *lazyUnits = nullptr;
    // The first listSlots lists; the rest are empty. A block of a TagListRoom unless listsOwned.
    IntStore *lists = nullptr;
    std::unique_ptr<StrStoreInline> displayName;
    StrStoreInline name;
    IntStore values;
    int32_t id = 0;
    int32_t type = 0;
    int32_t category = 0;
    uint32_t lazyStart = 0;
    uint8_t keptPrograms = 0;
    mutable uint8_t pendingPrograms = 0;
    uint8_t listSlots = 0;
    bool listsOwned = false;
};

// Where a store's entries live: made in blocks of slots rather than a heap block each (a
// configuration holds thousands), destroyed when released or when the pool is cleared. A
// released slot is reused by the next entry made.
class TagStorePool {
public:
    TagStorePool() = default;
    TagStorePool(const TagStorePool &) = delete;
    TagStorePool &operator=(const TagStorePool &) = delete;
    ~TagStorePool() { clear(); }

    // A new entry built from the arguments; when the constructor throws, no slot is used.
    template <class... Args>
    TagStore *make(Args &&...args)
    {
        const size_t slot = takeSlot();
        TagStore *entry;
        try {
            entry = new (slotAddress(slot)) TagStore(std::forward<Args>(args)...);
        } catch (...) {
            giveBack(slot);
            throw;
        }
        live[slot] = true;
        return entry;
    }
    // Destroys an entry made here; anything else is left alone.
    void release(TagStore *entry);
    // Destroys every entry and frees the blocks.
    void clear();
    // Where the entries' undecoded program sources are kept.
    KeptProgramUnits *lazyText() { return &lazyUnits; }
    // Where the entries' lists keep the values they are loaded with; none in a sanitized build,
    // whose checks then see each list's block.
    IntStoreArena *listArena()
    {
#if QM_ADDRESS_SANITIZER
        return nullptr;
#else
        return &listValues;
#endif
    }
    // Where the entries' lists are kept; none in a sanitized build, whose checks then see each
    // entry's block.
    TagListRoom *listRoom()
    {
#if QM_ADDRESS_SANITIZER
        return nullptr;
#else
        return &lists;
#endif
    }
    size_t liveCount() const;

private:
    struct alignas(TagStore) Slot {
        unsigned char bytes[sizeof(TagStore)];
    };
    static constexpr size_t blockSlots = 256;
    size_t takeSlot();
    void giveBack(size_t slot);
    void *slotAddress(size_t slot) const
    {
        return &blocks[slot / blockSlots][slot % blockSlots];
    }
    // The slot of an entry made here, or -1.
    int64_t slotOf(const TagStore *entry) const;

    std::vector<std::unique_ptr<Slot[]>> blocks;
    std::vector<bool> live;
    std::vector<size_t> freeSlots;
    KeptProgramUnits lazyUnits;
    IntStoreArena listValues;
    TagListRoom lists;
};
