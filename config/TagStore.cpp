/*
 * Loads, edits and hands out configuration entries, and manages the memory they share.
 * TagStorePool::make takes a slot and constructs an entry in it; load reads the record through the
 * buffers of a TagRecordScratch, puts the lists into a TagListRoom when one is given, and can
 * append UTF-16 program sources undecoded to a KeptProgramUnits. A source is decoded when first
 * asked for and tokenised when getProgram first needs it. Entries keep pointers into these shared
 * stores, so the pool destroys its entries before clearing the stores. Edits of the id, name or
 * lists go through noteEdit to the owning store.
 */
#include "config/TagStore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/SanitizerBuild.h"

#if QM_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
// With AddressSanitizer, slots without an entry are poisoned, so touching a released entry is
// reported although its block is still allocated.
#define QM_POISON_SLOT(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QM_UNPOISON_SLOT(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QM_POISON_SLOT(p, n) ((void)(p), (void)(n))
#define QM_UNPOISON_SLOT(p, n) ((void)(p), (void)(n))
#endif

#include "config/CfgStore.h"
#include "core/BinaryRecord.h"
#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "core/Utf16.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Reads count UTF-16LE units and decodes them into scratch.text, terminated; the number of
// characters, or -1 when the file ends first.
int64_t readUnits(FILE *file, uint32_t count, TagRecordScratch &scratch)
{
    // The buffer only grows, so one scratch serves many records; the extra character is for the
    // terminator.
    if (scratch.text.size() < size_t{count} + 1)
        scratch.text.resize(size_t{count} + 1);
    return readRecordUtf16(file, count, scratch.text.data(), scratch.units);
}

// A name record, the UTF-16 form only, as StrStoreInline::load reads it.
bool readName(FILE *file, StrStoreInline &name, TagRecordScratch &scratch)
{
    uint32_t kindWord = 2, count = 0;
    // Kind 2 is the UTF-16 form; a name in any other form fails the load, whereas readProgramBody
    // also accepts bytes.
    if (!readTextRecordHead(file, true, true, kindWord, count) || kindWord != 2)
        return false;
    if (count == 0) {
        name.clear();
        return true;
    }
    const int64_t read = readUnits(file, count, scratch);
    if (read < 0) {
        name.clear();
        return false;
    }
    name.setString(scratch.text.data(), read);
    return true;
}

// The rest of a program record in either form after its head, as StrStore::load reads it.
bool readProgramBody(FILE *file, uint32_t kindWord, uint32_t count, StrStore &source, TagRecordScratch &scratch)
{
    if (kindWord == 2) {
        if (count == 0) {
            source.freeBuffer();
            return true;
        }
        const int64_t read = readUnits(file, count, scratch);
        if (read < 0) {
            source.clear();
            return false;
        }
        source.setStringN(scratch.text.data(), static_cast<size_t>(read));
        return true;
    }
    // Cleared before the read, so a record that ends early leaves an empty source rather than the
    // previous text.
    source.clear();
    if (count == 0) {
        source.ensureBuffer();
        return true;
    }
    // The raw unit buffer doubles as the byte buffer here, with one byte more for the terminator.
    if (scratch.units.size() < size_t{count} + 1)
        scratch.units.resize(size_t{count} + 1);
    char *utf8 = reinterpret_cast<char *>(scratch.units.data());
    if (!readRecordBytes(file, utf8, count))
        return false;
    utf8[count] = 0;
    source.setStringA(utf8, count);
    return true;
}

// A program record in either form, as StrStore::load reads it.
bool readProgram(FILE *file, StrStore &source, TagRecordScratch &scratch)
{
    uint32_t kindWord = 2, count = 0;
    if (!readTextRecordHead(file, true, true, kindWord, count))
        return false;
    return readProgramBody(file, kindWord, count, source, scratch);
}

// The source every entry without a program block reads.
const StrStore &emptySource()
{
    // Shared by all entries without a block, hence const. A pointer to it does not follow the
    // entry once a block is made.
    static const StrStore empty;
    return empty;
}

// Kept units are reached through 32-bit offsets; past them a source is decoded as it is read.
constexpr size_t keptUnitsLimit = UINT32_MAX;

}  // namespace

// A tokenised program reads its source where it is here (ZrProgramStore::tokenizeKept), so the
// sources come first and go last, and a source changes only after its program is gone.
struct TagStore::ProgramBlock {
    StrStore sources[programCount];
    std::unique_ptr<ZrProgramStore> tokenised[programCount];
};

TagStore::TagStore(const TagDefinition &definition) : type(definition.type), category(definition.category)
{
    // At most 81 characters are taken, so a name that fills the array without a terminator is
    // still read within bounds.
    size_t n = wcsnlen(definition.name, TagDefinition::nameCapacity - 1);
    name.setString(definition.name, static_cast<int64_t>(n));
    for (int i = 0; i < valueCount; i++)
        setValue(i, definition.values[i]);
    // Values left unset by negative definitions still occupy their slots.
    if (values.size() < valueCount)
        values.resize(valueCount, -1);
}

TagStore::TagStore(FILE *file)
{
    TagRecordScratch scratch;
    loadOrThrow(file, scratch, nullptr);
}

TagStore::TagStore(FILE *file, TagRecordScratch &scratch, KeptProgramUnits *lazyText)
{
    loadOrThrow(file, scratch, lazyText);
}

// A constructor that throws runs no destructor: the lists go first.
void TagStore::loadOrThrow(FILE *file, TagRecordScratch &scratch, KeptProgramUnits *lazyText)
{
    try {
        if (!load(file, scratch, lazyText))
            throw Exception(L"2022082100");
    } catch (...) {
        releaseLists();
        throw;
    }
}

TagStore::~TagStore()
{
    releaseLists();
}

const IntStore &TagStore::noList()
{
    static const IntStore empty;
    return empty;
}

void TagStore::releaseLists()
{
    // Only a block of the entry's own may be deleted; a pointer from the room lies inside a larger
    // array that the room frees itself.
    if (listsOwned)
        delete[] lists;
    else
        // The room keeps the lists; what they hold goes now.
        for (uint8_t i = 0; i < listSlots; i++)
            lists[i] = IntStore();
    lists = nullptr;
    listSlots = 0;
    listsOwned = false;
}

IntStore *TagStore::allLists()
{
    // Once the entry owns all five lists the block is not replaced here, which keeps references
    // from getList valid.
    if (listsOwned && listSlots == listCount)
        return lists;
    auto block = std::make_unique<IntStore[]>(listCount);
    // The contents move out before releaseLists, which would destroy or empty them. The new block
    // is allocated first, so a failed allocation leaves the old lists in place.
    for (uint8_t i = 0; i < listSlots; i++)
        block[i] = std::move(lists[i]);
    releaseLists();
    lists = block.release();
    listSlots = listCount;
    listsOwned = true;
    return lists;
}

void TagStore::keepLists(IntStore (&read)[listCount], TagListRoom *room)
{
    // Trailing empty lists are not stored: with values in lists 0 and 2 only, n is 3, and lists 3
    // and 4 read as empty through the listSlots checks.
    int n = listCount;
    while (n > 0 && read[n - 1].isEmpty())
        n--;
    if (n > listSlots) {
        releaseLists();
        lists = room != nullptr ? room->take(static_cast<size_t>(n)) : new IntStore[static_cast<size_t>(n)];
        listsOwned = room == nullptr;
        listSlots = static_cast<uint8_t>(n);
    }
    // A block large enough is kept where it is, as the lists handed out from it are.
    for (int i = 0; i < listSlots; i++)
        lists[i] = i < n ? std::move(read[i]) : IntStore();
}

// The name and the program sources are checked too: a short or damaged record must not leave
// the file position inside it.
void TagStore::noteEdit()
{
    // There is no owner until setOwner is called, so loading inside a constructor notifies nobody.
    if (owner != nullptr)
        owner->noteEntryEdit();
}

TagStore::ProgramBlock &TagStore::programs() const
{
    // Made on demand even from const readers, which is why programBlock is mutable. An entry whose
    // sources are all empty can go without one.
    if (programBlock == nullptr)
        programBlock = std::make_unique<ProgramBlock>();
    return *programBlock;
}

void TagStore::decodePending(int index) const
{
    const uint8_t bit = static_cast<uint8_t>(1u << index);
    if ((pendingPrograms & bit) == 0)
        return;
    auto countAt = [this](size_t at) {
        uint32_t count;
        // Copied out bytewise because a count can lie at an unaligned offset: a record of 3 units
        // takes 4 + 6 = 10 bytes.
        std::memcpy(&count, lazyUnits->data() + at, sizeof count);
        return count;
    };
    // Only the start of the entry's first kept record is stored, so the earlier kept ones are
    // stepped over by their counts. If programs 0 and 2 are kept and program 0 has 3 units,
    // program 2 starts at lazyStart + 10. Program 1 has no bit and takes no space.
    size_t at = lazyStart;
    for (int i = 0; i < index; i++)
        if ((keptPrograms & (1u << i)) != 0)
            at += sizeof(uint32_t) + countAt(at) * size_t{2};
    const uint32_t count = countAt(at);
    std::vector<wchar_t> text(size_t{count} + 1);
    const size_t written = decodeUtf16Le(lazyUnits->data() + at + sizeof(uint32_t), count, text.data());
    programs().sources[index].setStringN(text.data(), written);
    // Only the pending bit goes. The keptPrograms bit must stay, since the record still takes up
    // space that the walk to later programs has to step over.
    pendingPrograms = static_cast<uint8_t>(pendingPrograms & ~bit);
}

void TagStore::setId(int32_t newId)
{
    noteEdit();
    id = newId;
}

bool TagStore::load(FILE *file)
{
    TagRecordScratch scratch;
    return load(file, scratch);
}

bool TagStore::load(FILE *file, TagRecordScratch &scratch, KeptProgramUnits *lazyText)
{
    noteEdit();
    // Cleared before anything can fail, so that no bit left from an earlier load is applied to the
    // new lazyUnits and lazyStart.
    pendingPrograms = 0;
    keptPrograms = 0;
    lazyUnits = lazyText;
    lazyStart = 0;
    int32_t version = 0;
    if (file == nullptr || !readRecordWord(file, version) || version != recordVersion)
        return false;
    if (!readRecordWord(file, id) || !readRecordWord(file, type) || !readRecordWord(file, category))
        return false;
    displayName.reset();
    if (!readName(file, name, scratch))
        return false;
    // Only an entry without lists reads straight into the room. One that has lists goes through
    // keepLists, which reuses its block where it can.
    if (listSlots == 0 && scratch.listRoom != nullptr) {
        // Read in place in the room; the empty lists after the last that holds values go back.
        IntStore *room = scratch.listRoom->take(listCount);
        int n = 0;
        bool read = true;
        for (int i = 0; i < listCount && read; i++) {
            read = room[i].load(file, scratch.lists);
            if (room[i].isNotEmpty())
                n = i + 1;
        }
        // This returns the tail of the latest take, so no other take from the room may come
        // between the two calls. If only list 0 holds values, four of the five go back.
        scratch.listRoom->giveBackLast(static_cast<size_t>(listCount - n));
        // Recorded before the failure return below, so releaseLists can still empty the lists that
        // were read.
        lists = n != 0 ? room : nullptr;
        listSlots = static_cast<uint8_t>(n);
        if (!read)
            return false;
    } else {
        // Read into temporaries first, so a failure in any of the five leaves the entry's present
        // lists untouched.
        IntStore read[listCount];
        for (IntStore &list : read)
            if (!list.load(file, scratch.lists))
                return false;
        keepLists(read, scratch.listRoom);
    }
    if (!values.load(file, scratch.lists))
        return false;
    // Values missing from a short record become 0 here, while an entry built from a definition
    // gets -1 for those it leaves unset.
    if (values.size() < valueCount)
        values.resize(valueCount, 0);
    int32_t count = 0;
    if (!readRecordWord(file, count))
        return false;
    uint32_t n = static_cast<uint32_t>(count);
    for (uint32_t i = 0; i < n; i++) {
        if (i < programCount) {
            if (programBlock != nullptr)
                programBlock->tokenised[i].reset();
            uint32_t kindWord = 2, units = 0;
            if (!readTextRecordHead(file, true, true, kindWord, units))
                return false;
            // An empty UTF-16 record leaves no buffer, which an entry without a block reads as.
            if (kindWord == 2 && units == 0) {
                if (programBlock != nullptr)
                    programBlock->sources[i].freeBuffer();
                continue;
            }
            const size_t at = lazyText != nullptr ? lazyText->size() : 0;
            // The first kept program fixes the entry's start, and later ones reuse it. Their
            // records must follow one another in lazyText, so no other entry may append to it
            // during this load.
            const size_t start = keptPrograms != 0 ? lazyStart : at;
            // The limit applies to the start alone, as that is the only offset held in 32 bits;
            // the walk in decodePending uses size_t.
            if (lazyText == nullptr || kindWord != 2 || start > keptUnitsLimit) {
                if (!readProgramBody(file, kindWord, units, programs().sources[i], scratch))
                    return false;
                continue;
            }
            // Kept as read: the count and the units go to lazyText, after this entry's others.
            const size_t bytes = units * size_t{2};
            lazyText->resize(at + sizeof units);
            std::memcpy(lazyText->data() + at, &units, sizeof units);
            // Bytes already in the read buffer are appended directly; otherwise the room is made
            // first and the file is read into it.
            if (const unsigned char *buffered = takeBufferedRecordBytes(file, bytes)) {
                lazyText->append(buffered, bytes);
            } else {
                lazyText->resize(at + sizeof units + bytes);
                if (!readRecordBytes(file, lazyText->data() + at + sizeof units, bytes)) {
                    // Drops the partial record, count included, so lazyText again ends after the
                    // last complete one.
                    lazyText->resize(at);
                    if (programBlock != nullptr)
                        programBlock->sources[i].clear();
                    return false;
                }
            }
            // An older text must not linger beside the kept units; decodePending fills the source
            // again on first read.
            if (programBlock != nullptr)
                programBlock->sources[i].freeBuffer();
            lazyStart = static_cast<uint32_t>(start);
            // The kept bit says the record takes space in lazyText, the pending bit that it still
            // has to be decoded.
            keptPrograms |= static_cast<uint8_t>(1u << i);
            pendingPrograms |= static_cast<uint8_t>(1u << i);
        } else {
            // Programs past the fourth are read and dropped, which leaves the file position after
            // the whole entry.
            StrStore skipped;
            if (!readProgram(file, skipped, scratch))
                return false;
        }
    }
    return true;
}

bool TagStore::loadName(FILE *file)
{
    noteEdit();
    displayName.reset();
    return name.load(file, true, true);
}

void TagStore::setName(const wchar_t *text)
{
    noteEdit();
    displayName.reset();
    name.setString(text != nullptr ? text : L"");
}

bool TagStore::setValue(int index, int32_t value)
{
    if (value < 0 || index < 0 || index >= valueCount)
        return false;
    values.setAt(static_cast<uint64_t>(index), value, -1);
    return true;
}

// Indexes beyond the seven values read as unset; the list is not grown past them.
int32_t TagStore::getValue(int index)
{
    if (index < 0 || index >= valueCount)
        return -1;
    if (values.size() < static_cast<uint64_t>(index) + 1) {
        values.resize(static_cast<uint64_t>(index) + 1, -1);
        return -1;
    }
    return values.get(static_cast<uint64_t>(index));
}

bool TagStore::removeFromList(int list, int32_t value, IntComparator compare)
{
    noteEdit();
    if (list >= listSlots)
        return false;
    // With a comparator the list must already be in that comparator's order, or the binary search
    // can miss the value.
    if (compare != nullptr)
        return lists[list].removeSortedValue(value, compare);
    return lists[list].removeSortedValue(value);
}

void TagStore::setList(int list, IntStore &&items)
{
    if (list < 0 || list >= listCount)
        return;
    noteEdit();
    allLists()[list] = std::move(items);
}

const wchar_t *TagStore::getStringStore(int index) const
{
    const StrStore *source = getProgramSource(index);
    return source != nullptr ? source->getString() : nullptr;
}

const StrStore *TagStore::getProgramSource(int index) const
{
    if (index < 0 || index >= programCount)
        return nullptr;
    // Decoding may create the block, so it has to come before the test of programBlock.
    decodePending(index);
    return programBlock != nullptr ? &programBlock->sources[index] : &emptySource();
}

bool TagStore::setStringStore(const wchar_t *text, int index)
{
    if (index < 0 || index >= programCount)
        throw Exception(L"TagStore::setStringStore(): index too big");
    if (text == nullptr)
        text = L"";
    // Equal text keeps the tokenised program. The call also decodes a kept source and clears its
    // pending bit, so a later read cannot put the old text over the new one.
    if (getProgramSource(index)->equals(text))
        return true;
    ProgramBlock &block = programs();
    block.tokenised[index].reset();
    block.sources[index].setString(text);
    return true;
}

ZrProgramStore *TagStore::getProgram(int index)
{
    if (index < 0 || index >= programCount)
        return nullptr;
    // The entry owns the program. The pointer returned stays good until the source is set to
    // different text, the entry is loaded again or it is destroyed.
    if (programBlock != nullptr && programBlock->tokenised[index] != nullptr)
        return programBlock->tokenised[index].get();
    decodePending(index);
    ProgramBlock &block = programs();
    auto program = std::make_unique<ZrProgramStore>(nullptr, 1);
    program->tokenizeKept(block.sources[index], 0);
    // An error is printed but the program is kept all the same, so later calls return it without
    // tokenising or reporting again.
    if (program->getStatus()->isSet())
        program->getStatus()->print(textRow(TextRow::tagStoreErrorTokenizingTagNameProgram));
    block.tokenised[index] = std::move(program);
    return block.tokenised[index].get();
}

void TagStore::ensureProgramBuffers()
{
    for (int i = 0; i < programCount; i++) {
        // Decoded first, so the buffer belongs to the real source and no later decode replaces its
        // contents.
        decodePending(i);
        programs().sources[i].ensureBuffer();
    }
}

void TagStore::buildDisplayName(bool markGroups)
{
    // The id is shown unsigned and padded to four digits: 12 gives "0012", 12345 stays as it is,
    // and -1 gives "4294967295".
    std::wstring number = std::to_wstring(static_cast<uint32_t>(id));
    if (number.size() < 4)
        number.insert(0, 4 - number.size(), L'0');
    std::wstring text(name.getString(), name.length());
    text += L" (" + number + L")";
    if (markGroups && type == 100)
        text += L" GROUP";
    // The cut is made on the finished text, so a long name costs the suffix: 105 characters plus "
    // (0012)" make 112, and the closing parenthesis is lost.
    if (text.size() > displayNameLimit)
        text.resize(displayNameLimit);
    displayName = std::make_unique<StrStoreInline>(text.c_str());
}

void KeptProgramUnits::reallocate(size_t n)
{
    for (;;) {
        // A failed realloc leaves the old block valid, so bytes and room change only on success. n
        // must not be 0, for which realloc may free the block and return null.
        if (void *block = std::realloc(bytes, n)) {
            bytes = static_cast<unsigned char *>(block);
            room = n;
            return;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        // The handler may free memory, after which the loop tries again, or leave by throwing.
        handler();
    }
}

void KeptProgramUnits::reserve(size_t n)
{
    if (n > room)
        reallocate(n);
}

void KeptProgramUnits::resize(size_t n)
{
    // Doubling keeps repeated appends cheap: with room for 100 bytes, a request for 120 gives 200
    // and one for 300 gives 300. A smaller n lowers only the used size.
    if (n > room)
        reallocate(std::max(n, room * 2));
    used = n;
}

void KeptProgramUnits::append(const unsigned char *from, size_t n)
{
    // The source must not lie in this same block, because resize may move it before the copy.
    const size_t at = used;
    resize(at + n);
    if (n != 0)
        std::memcpy(bytes + at, from, n);
}

void KeptProgramUnits::shrinkToFit()
{
    // An empty block is freed outright, so that reallocate is never asked for 0 bytes.
    if (used == 0)
        clear();
    else if (used < room)
        reallocate(used);
}

void KeptProgramUnits::clear()
{
    std::free(bytes);
    bytes = nullptr;
    used = room = 0;
}

void TagListRoom::addBlock()
{
    // What was left of the previous block stays unused, since lists taken together must be
    // adjacent. Earlier blocks do not move, so pointers into them stay valid.
    blocks.push_back(std::make_unique<IntStore[]>(blockLists));
    used = 0;
}

void TagListRoom::clear()
{
    blocks.clear();
    // Marks the room as full, so the next take adds a block before it looks at blocks.back().
    used = blockLists;
}

size_t TagStorePool::takeSlot()
{
    size_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // live has one element for each slot ever handed out, so the blocks are full when it
        // reaches 256 times their number. Released slots are used up before this point.
        if (live.size() == blocks.size() * blockSlots) {
            blocks.push_back(std::unique_ptr<Slot[]>(new Slot[blockSlots]));
            QM_POISON_SLOT(blocks.back().get(), sizeof(Slot) * blockSlots);
        }
        slot = live.size();
        // The slot stays marked as not live until make has finished the constructor, so clear
        // never destroys a half-built entry.
        live.push_back(false);
    }
    QM_UNPOISON_SLOT(slotAddress(slot), sizeof(Slot));
    return slot;
}

void TagStorePool::giveBack(size_t slot)
{
    live[slot] = false;
    QM_POISON_SLOT(slotAddress(slot), sizeof(Slot));
    freeSlots.push_back(slot);
}

int64_t TagStorePool::slotOf(const TagStore *entry) const
{
    const auto *at = reinterpret_cast<const Slot *>(entry);
    for (size_t b = 0; b < blocks.size(); b++) {
        const Slot *first = blocks[b].get();
        // The position gives the slot number back: element 44 of the second block is 1 * 256 + 44
        // = 300, the reverse of slotAddress.
        if (at >= first && at < first + blockSlots)
            return static_cast<int64_t>(b * blockSlots + (at - first));
    }
    return -1;
}

void TagStorePool::release(TagStore *entry)
{
    const int64_t slot = entry != nullptr ? slotOf(entry) : -1;
    // Null, an entry from elsewhere and a slot already released all stop here, before the
    // destructor could run on them.
    if (slot < 0 || static_cast<size_t>(slot) >= live.size() || !live[static_cast<size_t>(slot)])
        return;
    entry->~TagStore();
    giveBack(static_cast<size_t>(slot));
}

void TagStorePool::clear()
{
    // Entries go before the stores cleared below, because their destructors still empty lists that
    // lie in the room.
    for (size_t slot = live.size(); slot-- > 0;) {
        if (!live[slot])
            continue;
        std::launder(static_cast<TagStore *>(slotAddress(slot)))->~TagStore();
    }
    // Free slots are still poisoned, so whole blocks are unpoisoned before their memory goes back
    // to the heap.
    for (auto &block : blocks)
        QM_UNPOISON_SLOT(block.get(), sizeof(Slot) * blockSlots);
    blocks.clear();
    live.clear();
    freeSlots.clear();
    // No entry is left to read them.
    lazyUnits.clear();
    listValues.clear();
    lists.clear();
}

size_t TagStorePool::liveCount() const
{
    size_t n = 0;
    // live.size() also counts released slots, so the set bits are counted instead.
    for (bool on : live)
        n += on ? 1 : 0;
    return n;
}
