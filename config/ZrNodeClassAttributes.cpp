/*
 * Stores and looks up an element's name, attributes, namespace declarations and end tag place.
 * Entries are numbered with the element's own name at 0 and its attributes from 1, even while a
 * shared name has no record and takes no slot. The adding methods make the node an element, secure
 * a free slot, then append a record that already has its value. The exact and case-ignoring name
 * searches end in findAttributeAt, which creates the name's record only when that name is asked
 * for. Records and slots come from the node's pool or the heap, and growth and removal must follow
 * that origin.
 */
#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/Exception.h"
#include "core/NarrowChars.h"

namespace {

// A missing value counts as blank too, so findNoCase can pass getValue() on without a check of its
// own.
bool isBlank(const StrStore *value)
{
    return !value || value->isAllHtmlWhitespace();
}

// Values up to this length repeat (classes, types, small numbers): they share their copy.
constexpr size_t kSharedValueLength = 32;

// narrowChars of a short value (n <= kSharedValueLength): from eight characters on the last
// step of eight overlaps the one before instead of a loop over the rest.
uint32_t narrowShort(const wchar_t *text, size_t n, unsigned char *to)
{
    // Below eight characters the overlapping step would start before the text, so narrowChars does
    // the whole length.
    if (n < 8)
        return narrowChars(text, n, to);
    // With n = 13, whole is 8: the first call covers characters 0 to 7 and the last one 5 to 12.
    // Characters 5 to 7 are written twice with the same bytes.
    const size_t whole = n & ~size_t{7};
    uint32_t seen = narrowChars(text, whole, to);
    if (whole != n)
        seen |= narrowChars(text + n - 8, 8, to + n - 8);
    // The bits of both steps are joined because the caller accepts the bytes only if this result
    // is below 0x100. Dropping either part would let a wide character through.
    return seen;
}

// An empty value passes, since no character fails the test. A sign, a blank or a unit does not:
// "-5" and "12px" are both refused.
bool isDigitsOnly(const StrStore &value)
{
    for (size_t i = 0; i < value.length(); ++i) {
        wchar_t c = value.getString()[i];
        if (c < L'0' || c > L'9')
            return false;
    }
    return true;
}

}  // namespace

// Takes ownership of a heap record: it ends up in the list, or is deleted here if it has no name.
// Callers must not use the pointer afterwards unless they know the name is not empty.
void ZrNodeClass::addAttribute(NodeAttributeClass *record)
{
    if (!record)
        return;
    if (record->name.isEmpty()) {
        delete record;
        return;
    }
    // The order matters: the node must be an element before its list is touched, and the list
    // needs a free slot before appendAttribute pushes.
    ensureType(kindElement);
    ensureAttributeList();
    appendAttribute(record);
}

// The list has room: ensureAttributeList ran.
void ZrNodeClass::appendAttribute(NodeAttributeClass *record)
{
    // A record that lands in entry 0 is the element's name, so tagName points at the string inside
    // it. With a shared name the count already starts at 1, and a first attribute is not mistaken
    // for the name.
    if (element->attributes.push(record) == 0)
        element->tagName = &record->name;
    // Only xmlns and xmlns:prefix declare one.
    if (record->name.getString()[0] == L'x')
        recordNamespace(record);
}

// The record's memory belongs to the pool. Whoever discards it runs the destructor and must not
// delete it.
NodeAttributeClass *ZrNodeClass::newPooledAttribute(ZrNodeArena &pool, const wchar_t *name, size_t length)
{
    // Attribute names repeat: they share one string.
    return pool.create<NodeAttributeClass>(pool.sharedName(name, length));
}

// Many elements (all of the outline's) have only their name: the list starts with one slot
// and doubles. A pooled element's list and first slot come from the pool. A shared name gets
// its entry 0 only when something asks for that record: most elements with attributes are
// only asked for their attributes, and the record would cost as much as one of them.
void ZrNodeClass::unshareName() const
{
    // hasNoRecord() is asked first because element may be read only once the node has a full
    // record. A name that already has its entry leaves nothing to do, so repeated calls are
    // harmless.
    if (kind != kindElement || (!hasNoRecord() && !element->attributes.bareName))
        return;
    ensureRecord();
    auto *record = arena()->create<NodeAttributeClass>(element->tagName);
    record->kind = NodeAttributeClass::kindNoValue;
    // The place is copied while the name still counts as shared. Once bareName is cleared, the
    // location getters read it from this record instead.
    record->setNameLocation(ZrNodeNamePlace::unpack(namePlace()));
    AttributeList &list = element->attributes;
    if (list.skipsName) {
        // The attributes came first: the name's entry goes before their slots.
        if (list.slotCount() == list.capacity)
            const_cast<ZrNodeClass *>(this)->reserveAttributeSlots(list, uint64_t{list.capacity} + 1);
        // Source and target overlap by all but one slot, so copying must run from the end. A
        // forward copy would overwrite entries before they were moved.
        std::copy_backward(list.entries, list.entries + list.slotCount(), list.entries + list.slotCount() + 1);
        list.entries[0] = record;
        list.skipsName = false;
    } else if (element->hasAttributeList()) {
        list.slots()[0] = record;
    } else {
        list.entries = arena()->takeSlots<NodeAttributeClass>(1);
        list.capacity = 1;
        list.push(record);
        // Marks the slots as the pool's, so that later growth takes the pool's path and never
        // passes them to realloc.
        element->attributes.pooled = true;
    }
    element->attributes.bareName = false;
}

// Returns the element's list, creating it with at least the given room. An existing list comes
// back at whatever size it has, so callers that need space must still compare slots with capacity.
ZrNodeClass::AttributeList &ZrNodeClass::attributeList(uint64_t room)
{
    // An outline keeps one per element with attributes or an end tag, and a node beside it.
    static_assert(sizeof(ElementRecord) <= 40);
    if (hasNoRecord())
        ensureRecord();
    AttributeList &list = element->attributes;
    if (!element->hasAttributeList()) {
        // A shared name's entry takes no slot (see unshareName).
        const uint64_t wanted = std::max<uint64_t>(room, 1);
        if (wanted > AttributeList::kMaxCapacity)
            throw EOutOfMemoryError(L"ZrNodeClass::attributeList()");
        if (ZrNodeArena *pool = arena()) {
            uint64_t size = 1;
            // Pool slots are handed out in powers of two: a wish for 5 takes 8. The heap branch
            // below allocates exactly 5.
            while (size < wanted)
                size <<= 1;
            list.entries = pool->takeSlots<NodeAttributeClass>(size);
            list.capacity = static_cast<uint32_t>(size);
            element->attributes.pooled = true;
        } else {
            list.entries = static_cast<NodeAttributeClass **>(std::malloc(wanted * sizeof(NodeAttributeClass *)));
            if (!list.entries)
                throw EOutOfMemoryError(L"ZrNodeClass::attributeList()");
            list.capacity = static_cast<uint32_t>(wanted);
        }
        // The shared name is counted but has no slot, so the first attribute becomes entry 1 while
        // lying in slot 0. Code that turns an entry number into a slot has to subtract skipsName.
        if (element->attributes.bareName) {
            list.skipsName = true;
            list.count = 1;
        }
    }
    return list;
}

// Guarantees one free slot for the next push. Starting from one slot, the capacity goes 1, 2, 4,
// 8, which keeps the copying low when many attributes are added one by one.
void ZrNodeClass::ensureAttributeList()
{
    AttributeList &list = attributeList(1);
    if (list.slotCount() == list.capacity)
        reserveAttributeSlots(list, uint64_t{list.capacity} * 2);
}

// A list in the pool's slots grows into larger ones of the pool (a power of two) and gives the
// old ones back for other lists; other lists grow on the heap.
void ZrNodeClass::reserveAttributeSlots(AttributeList &list, uint64_t wanted)
{
    // A list is never made smaller here, and a wish that already fits leaves the slots where they
    // are.
    if (list.capacity >= wanted)
        return;
    if (wanted > AttributeList::kMaxCapacity)
        throw EOutOfMemoryError(L"ZrNodeClass::reserveAttributeSlots()");
    NodeAttributeClass **old = list.entries;
    if (!element->attributes.pooled) {
        // The result goes into a separate pointer because a failed realloc leaves the old block
        // valid. The list is then still intact when the exception is thrown.
        auto *grown = static_cast<NodeAttributeClass **>(std::realloc(old, wanted * sizeof(NodeAttributeClass *)));
        if (!grown)
            throw EOutOfMemoryError(L"ZrNodeClass::reserveAttributeSlots()");
        list.entries = grown;
        list.capacity = static_cast<uint32_t>(wanted);
        return;
    }
    ZrNodeArena *pool = arena();
    uint64_t size = 1;
    while (size < wanted)
        size <<= 1;
    // The new slots are taken and filled before the old ones are returned, and the old ones go
    // back with their old capacity. That is why list.capacity changes last. Going from 4 slots to
    // a wish for 5 takes 8 and returns 4.
    NodeAttributeClass **slots = pool->takeSlots<NodeAttributeClass>(size);
    std::copy(old, old + list.slotCount(), slots);
    pool->giveBackSlots(old, list.capacity);
    list.entries = slots;
    list.capacity = static_cast<uint32_t>(size);
}

// Only a hint to save regrowth: it does nothing for nodes without a pool, and addAttribute works
// the same without it.
void ZrNodeClass::reserveAttributes(uint64_t count)
{
    if (kind != kindElement || count == 0 || !arena())
        return;
    // A new list is made with the room at once: growing it would leave its first slots unused.
    AttributeList &list = attributeList(count);
    // The room is for further attributes, on top of the used slots. With 3 used, capacity 4 and
    // count 4, 7 are wanted and the pool gives 8. A list just made has room already and passes
    // through unchanged.
    reserveAttributeSlots(list, list.slotCount() + count);
}

void ZrNodeClass::recordNamespace(NodeAttributeClass *record)
{
    const wchar_t *name = record->name.getString();
    // The length test comes before the comparison and also makes reading name[5] valid: for a
    // five-character name that is the terminator.
    if (name[0] != L'x' || record->name.length() < 5 || !record->name.equalsNNoCase(L"xmlns", 5))
        return;
    const wchar_t *prefix = nullptr;
    if (name[5] == 0)
        prefix = L"";
    else if (name[5] == L':' && name[6] != 0)
        prefix = name + 6;
    if (!prefix)
        return;
    auto &namespaces = element->rareParts().namespaces;
    if (!namespaces)
        namespaces = std::make_unique<PointerArrayManagerT<NamespaceRecord>>();
    auto *ns = new NamespaceRecord();
    // The pointer back to the attribute is how removeAttribute finds the declarations it has to
    // drop along with it.
    ns->attribute = record;
    ns->prefix = prefix;
    // The value is read at the moment the record is appended, so each adding method has to set the
    // value before it appends.
    const StrStore *uri = record->getValue();
    ns->uri = uri ? uri->getString() : L"";
    namespaces->push(ns);
}

void ZrNodeClass::addAttribute(const wchar_t *name, int64_t value)
{
    // The record comes from the heap even when the element is pooled. One list can therefore hold
    // both kinds, and removal has to ask each record how it was made.
    auto *record = new NodeAttributeClass(name);
    record->setRawValue(StrStore(value));
    addAttribute(record);
}

void ZrNodeClass::addAttribute(const wchar_t *name, const wchar_t *value)
{
    if (ZrNodeArena *pool = arena()) {
        const size_t length = name ? std::wcslen(name) : 0;
        // An attribute without a name is dropped before the node is changed, just as the heap path
        // deletes such a record before ensureType.
        if (length == 0)
            return;
        ensureType(kindElement);
        ensureAttributeList();
        NodeAttributeClass *record = newPooledAttribute(*pool, name, length);
        const size_t valueLength = value ? std::wcslen(value) : 0;
        auto *plain = pool->create<StrStore>(0, 0, 0);
        // Even an empty value has its characters, as a heap copy of it has a buffer.
        plain->useLentChars(pool->copyChars(value ? value : L"", valueLength, valueLength <= kSharedValueLength),
                            valueLength);
        record->lendPlainValue(plain);
        appendAttribute(record);
        return;
    }
    auto *record = new NodeAttributeClass(name);
    record->setPlainValue(value);
    addAttribute(record);
}

void ZrNodeClass::addAttribute(const wchar_t *name, const StrStore &value)
{
    auto *record = new NodeAttributeClass(name);
    record->setPlainValue(value);
    addAttribute(record);
}

void ZrNodeClass::addAttribute(const StrStore &name, const StrStore &value)
{
    auto *record = new NodeAttributeClass(name);
    record->setRawValue(value);
    addAttribute(record);
}

// On a pooled element the value is stored in the smallest form that fits: bytes with a column,
// wide characters with a column, or a full StrStoreEx when packsCompact refuses. Without a pool, a
// heap record takes the whole value.
void ZrNodeClass::addAttribute(const StrStoreEx &name, const StrStoreEx &value)
{
    if (ZrNodeArena *pool = arena()) {
        if (name.isEmpty())
            return;
        ensureType(kindElement);
        ensureAttributeList();
        // A name placed by its first character alone (nearly all) gives that place as it is.
        LocStore location;
        // The pointer avoids copying a location that the name already holds. If the name has
        // neither a table nor a first location, it stays on the default one.
        const LocStore *place = &location;
        if (name.hasCharLocTable())
            name.getLocation(location, int64_t{0}, 0);
        else if (const LocStore *base = name.getCharLoc(0))
            place = base;
        NodeAttributeClass *record = newPooledAttribute(*pool, name.getString(), name.length());
        record->setNameLocation(*place);
        const size_t valueLength = value.length();
        uint16_t valueColumn = 0;
        if (record->packsCompact(value, valueColumn)) {
            const wchar_t *text = value.getString();
            unsigned char shortBytes[kSharedValueLength];
            // A short value is narrowed on the stack first, because only the result tells whether
            // it fits. "auto" becomes four shared bytes; a value containing U+20AC gives at least
            // 0x100 and is stored wide below.
            if (valueLength != 0 && valueLength <= kSharedValueLength &&
                narrowShort(text, valueLength, shortBytes) < 0x100) {
                record->lendNarrowRaw(pool->copySharedBytes(shortBytes, valueLength), valueLength, valueColumn);
            } else if (valueLength > kSharedValueLength && fitsBytes(text, valueLength)) {
                auto *bytes = pool->allocateArray<unsigned char>(valueLength);
                narrowChars(text, valueLength, bytes);
                record->lendNarrowRaw(bytes, valueLength, valueColumn);
            } else {
                // Reached by empty values, which are lent as null with length 0, and by values
                // with a character that does not fit a byte.
                record->lendCompactRaw(
                    valueLength ? pool->copyChars(value.getString(), valueLength, valueLength <= kSharedValueLength)
                                : nullptr,
                    valueLength, valueColumn);
            }
            appendAttribute(record);
            return;
        }
        const wchar_t *chars =
            valueLength ? pool->copyChars(value.getString(), valueLength, valueLength <= kSharedValueLength) : nullptr;
        auto *raw = pool->create<StrStoreEx>(0, 0, 0);
        if (valueLength)
            raw->useLentChars(chars, valueLength);
        record->takeRawValue(raw);
        // Records that the raw value came from the pool as well, not just the record that holds
        // it.
        record->pooled |= NodeAttributeClass::pooledRaw;
        // The record is not in the list yet, so nobody else would destroy it if this copy throws.
        // Only the destructor runs, because the memory stays with the pool.
        try {
            raw->copyAllButText(value);
        } catch (...) {
            record->~NodeAttributeClass();
            throw;
        }
        appendAttribute(record);
        return;
    }
    // The cast builds the record from the name's text alone, which is why its location is fetched
    // and set separately.
    auto *record = new NodeAttributeClass(static_cast<const StrStore &>(name));
    LocStore location;
    name.getLocation(location, int64_t{0}, 0);
    record->setNameLocation(location);
    record->setRawValue(value);
    addAttribute(record);
}

// Returns the first entry whose name matches. Flag 1 leaves out entry 0, so the element's own name
// cannot answer, and a negative length means the name is measured up to its terminator.
NodeAttributeClass *ZrNodeClass::findAttributeAt(const wchar_t *name, int64_t length, uint32_t findFlags,
                                                 bool ignoreCase) const
{
    if (kind != kindElement || !name)
        return nullptr;
    if (length < 0)
        length = static_cast<int64_t>(std::wcslen(name));
    uint64_t from = (findFlags & 1) ? 1 : 0;
    if (!(findFlags & 1)) {
        // A shared name's entry is made only when that is the one asked for (checks ask every
        // outline element for attributes it lacks); otherwise only an attribute can answer.
        const StrStore *shared = hasNoRecord()                             ? getTagName()
                                 : element && element->attributes.bareName ? element->tagName
                                                                           : nullptr;
        // Asking a shared "div" for "id" starts at entry 1 and creates nothing. Asking it for
        // "div" creates entry 0, which the loop then returns.
        if (shared && !(ignoreCase ? shared->equalsNoCase(name, length) : shared->equals(name, length)))
            from = 1;
        else
            unshareName();
    }
    // Fetched only after unshareName, which may have just created the list.
    const AttributeList *attributes = attributesOrNull();
    if (!attributes)
        return nullptr;
    const auto &list = *attributes;
    for (uint64_t i = from; i < list.getCount(); ++i) {
        NodeAttributeClass *record = list.get(i);
        if (!record)
            continue;
        bool same = ignoreCase ? record->name.equalsNoCase(name, length) : record->name.equals(name, length);
        if (same)
            return record;
    }
    return nullptr;
}

// Takes an entry number, so 0 is the element's name and the first attribute is 1. Asking for 0 can
// create the name's record, even though the method is const.
NodeAttributeClass *ZrNodeClass::getAttributeRecord(int64_t entryIndex) const
{
    if (kind != kindElement || entryIndex < 0)
        return nullptr;
    if (entryIndex == 0)
        unshareName();
    const AttributeList *attributes = attributesOrNull();
    return attributes ? attributes->get(static_cast<uint64_t>(entryIndex)) : nullptr;
}

// Changes the first attribute with exactly this name. If there is none, it is added only with
// setFlags 1; otherwise the call has no effect.
void ZrNodeClass::setAttribute(const wchar_t *name, const wchar_t *value, uint32_t setFlags)
{
    if (NodeAttributeClass *record = findAttributeAt(name, -1, 1, false))
        record->setPlainValue(value);
    else if (setFlags & 1)
        addAttribute(name, value);
}

void ZrNodeClass::setAttribute(const wchar_t *name, const StrStore &value, uint32_t setFlags)
{
    if (NodeAttributeClass *record = findAttributeAt(name, -1, 1, false))
        record->setPlainValue(value);
    else if (setFlags & 1)
        addAttribute(name, value);
}

void ZrNodeClass::removeAttribute(const wchar_t *name)
{
    NodeAttributeClass *record = findAttributeAt(name, -1, 1, false);
    if (!record)
        return;
    // A namespace record must not outlive the attribute it points to.
    AttributeList &list = element->attributes;
    if (auto *namespaces = element->namespaces()) {
        auto &spaces = *namespaces;
        // Runs backwards so that removing an item does not shift those still to be checked.
        for (uint64_t i = spaces.getCount(); i-- > 0;)
            if (spaces.get(i) && spaces.get(i)->attribute == record)
                spaces.removeAt(i);
    }
    // The slot is worked out while the record still exists. With a skipped name and three
    // attributes, entry 2 lies in slot 1: slot 2 moves down, count drops from 4 to 3, and the
    // freed slot 2 is cleared.
    const auto at = static_cast<uint32_t>(list.indexOf(record) - list.skipsName);  // its slot
    // A pooled record only has its destructor run; deleting it would hand the pool's memory to the
    // heap.
    if (record->isPooled())
        record->~NodeAttributeClass();
    else
        delete record;
    std::copy(list.entries + at + 1, list.entries + list.slotCount(), list.entries + at);
    list.count -= 1;
    list.entries[list.slotCount()] = nullptr;
}

bool ZrNodeClass::hasAttribute(const wchar_t *name) const
{
    return findAttributeAt(name, -1, 1, false) != nullptr;
}

NodeAttributeClass *ZrNodeClass::findAttribute(const StrStore &name, uint32_t findFlags) const
{
    return findAttributeAt(name.getString(), static_cast<int64_t>(name.length()), findFlags, false);
}

NodeAttributeClass *ZrNodeClass::findAttribute(const wchar_t *name, int64_t length, uint32_t findFlags) const
{
    // Rejecting lengths below 1 here keeps a negative one from reaching findAttributeAt, where it
    // would mean "measure the name".
    if (!name || length <= 0 || !*name)
        return nullptr;
    return findAttributeAt(name, length, findFlags, false);
}

NodeAttributeClass *ZrNodeClass::findAttribute(const wchar_t *name, uint32_t findFlags) const
{
    if (!name || !*name)
        return nullptr;
    return findAttributeAt(name, -1, findFlags, false);
}

NodeAttributeClass *ZrNodeClass::findNoCase(const wchar_t *name, int64_t length, uint32_t findFlags) const
{
    NodeAttributeClass *record = findAttributeAt(name, length, findFlags, true);
    // With flag 8 an attribute whose value is missing or blank is treated as absent. Only the
    // first match is judged; a later one of the same name is not tried.
    if (record && (findFlags & 8) && isBlank(record->getValue()))
        return nullptr;
    return record;
}

NodeAttributeClass *ZrNodeClass::findAttributeNoCase(const StrStore &name, uint32_t findFlags) const
{
    return findNoCase(name.getString(), static_cast<int64_t>(name.length()), findFlags);
}

NodeAttributeClass *ZrNodeClass::findAttributeFrom(const wchar_t *name, int64_t length, uint32_t findFlags) const
{
    if (!name || length <= 0)
        return nullptr;
    return findNoCase(name, length, findFlags);
}

NodeAttributeClass *ZrNodeClass::findAttributeNoCaseWcs(const wchar_t *name, uint32_t findFlags) const
{
    if (!name)
        return nullptr;
    return findNoCase(name, static_cast<int64_t>(std::wcslen(name)), findFlags);
}

// Looks for an attribute equal to the given record as a whole, not just by name. The element's
// name in entry 0 is left out.
NodeAttributeClass *ZrNodeClass::findEqualAttribute(NodeAttributeClass *record) const
{
    const AttributeList *attributes = attributesOrNull();
    if (!record || !attributes)
        return nullptr;
    const auto &list = *attributes;
    for (uint64_t i = 1; i < list.getCount(); ++i)
        if (NodeAttributeClass *candidate = list.get(i); candidate && candidate->equals(*record))
            return candidate;
    return nullptr;
}

bool ZrNodeClass::getAttributeIndexNoCase(const StrStore &name, int64_t *index) const
{
    return getAttributeIndexNoCase(name.getString(), static_cast<int64_t>(name.length()), index);
}

// Here a length of 0 asks for measuring, where findAttributeAt uses a negative one. The index is
// an entry number that fits getAttributeRecord: the first attribute gives 1. Without a match it is
// left untouched.
bool ZrNodeClass::getAttributeIndexNoCase(const wchar_t *name, int64_t length, int64_t *index) const
{
    const AttributeList *attributes = attributesOrNull();
    if (!attributes || !name)
        return false;
    if (length == 0)
        length = static_cast<int64_t>(std::wcslen(name));
    const auto &list = *attributes;
    for (uint64_t i = 1; i < list.getCount(); ++i) {
        NodeAttributeClass *record = list.get(i);
        if (record && record->name.equalsNoCase(name, length)) {
            if (index)
                *index = static_cast<int64_t>(i);
            return true;
        }
    }
    return false;
}

bool ZrNodeClass::findAttributeWithValue(const StrStore &needle, int64_t *index) const
{
    const AttributeList *attributes = attributesOrNull();
    if (!attributes)
        return false;
    const auto &list = *attributes;
    for (uint64_t i = 1; i < list.getCount(); ++i) {
        NodeAttributeClass *record = list.get(i);
        const StrStore *value = record ? record->getValue() : nullptr;
        if (value && value->containsNoCase(needle)) {
            // This index counts attributes alone, so the first one gives 0. It fits
            // getAttributeValueAt, which adds the 1 back, and not getAttributeRecord.
            if (index)
                *index = static_cast<int64_t>(i - 1);
            return true;
        }
    }
    return false;
}

uint64_t ZrNodeClass::getAttributeCount() const
{
    const AttributeList *attributes = attributesOrNull();
    // The count includes the name, so 3 entries mean 2 attributes. The test for 0 keeps the
    // unsigned subtraction from wrapping around.
    if (!attributes || attributes->getCount() == 0)
        return 0;
    return attributes->getCount() - 1;
}

// Unlike getAttributeValueAt, this takes an entry number, so index 0 asks about the element's
// name.
uint32_t ZrNodeClass::getAttributeKind(int64_t index) const
{
    NodeAttributeClass *record = getAttributeRecord(index);
    return record ? record->kind : 0;
}

const StrStore *ZrNodeClass::getAttributeValueAt(int64_t index) const
{
    NodeAttributeClass *record = index >= 0 ? getAttributeRecord(index + 1) : nullptr;
    return record ? record->getValue() : nullptr;
}

// In getFlags, 1 leaves out the element's name, 2 ignores case and 4 accepts digits only. 8 treats
// blank values as missing, but works only together with 2, since the exact search passes on
// nothing but flag 1.
const StrStore *ZrNodeClass::getAttributeValue(const wchar_t *name, int getFlags) const
{
    NodeAttributeClass *record =
        (getFlags & 2) ? findAttributeNoCase(StrStore(name ? name : L""), static_cast<uint32_t>(getFlags) & 9)
                       : findAttributeAt(name, -1, static_cast<uint32_t>(getFlags) & 1, false);
    const StrStore *value = record ? record->getValue() : nullptr;
    if (value && (getFlags & 4) && !isDigitsOnly(*value))
        return nullptr;
    return value;
}

const StrStore *ZrNodeClass::getAttributeValue(const wchar_t *name, int64_t length) const
{
    NodeAttributeClass *record = findAttributeAt(name, length, 1, false);
    return record ? record->getValue() : nullptr;
}

const StrStore *ZrNodeClass::getAttributeValueNoCase(const wchar_t *name, int64_t length) const
{
    NodeAttributeClass *record = findAttributeAt(name, length, 1, true);
    return record ? record->getValue() : nullptr;
}

const wchar_t *ZrNodeClass::getAttributeValueText(const wchar_t *name, int getFlags) const
{
    const StrStore *value = getAttributeValue(name, getFlags);
    return value ? value->getString() : nullptr;
}

int64_t ZrNodeClass::getAttributeInteger(const wchar_t *name, int getFlags) const
{
    const StrStore *value = getAttributeValue(name, getFlags);
    // -1 also stands for a missing or refused value, so the caller cannot tell that from a value
    // that converts to -1.
    if (!value)
        return -1;
    return value->toLong();
}

// A what of 1 gives the element's name and ignores entryIndex, 3 gives the entry's escaped value,
// and others give the entry's name. Without a record the result is -2 and out keeps its content.
int ZrNodeClass::getNameValueText(StrStore &out, uint32_t what, int64_t entryIndex, uint32_t textFlags) const
{
    NodeAttributeClass *record = getAttributeRecord(what == 1 ? 0 : entryIndex);
    if (!record)
        return -2;
    if (what == 3) {
        const StrStore *value = record->getValue();
        // '&', '<' and '"' escaped; '>' and the apostrophe kept.
        out.setHtmlEscaped(value ? *value : StrStore(), nullptr, 0x02 | 0x08);
    } else {
        out.assign(record->name);
    }
    // The quotes are added after the escaping, so they stay plain while those inside a value are
    // escaped.
    if (textFlags & 1) {
        out.prependText(L"\"");
        out.appendChar(L'"');
    }
    return 0;
}

void ZrNodeClass::getTagNameLocation(LocStore &out) const
{
    // A shared name is answered from its packed place. Going through getAttributeRecord(0) would
    // create the very record that sharing saves.
    if (kind == kindElement && (hasNoRecord() || element->attributes.bareName)) {
        const LocStore place = ZrNodeNamePlace::unpack(namePlace());
        if (place.isValid())
            out = place;
        else
            out.reset();
        return;
    }
    NodeAttributeClass *record = getAttributeRecord(0);
    if (record)
        record->getNameLocation(out);
    else
        out.reset();
}

// Gives the line of the element's name, or 0 if its place is not known.
int64_t ZrNodeClass::getElementSourceFlags() const
{
    if (kind == kindElement && (hasNoRecord() || element->attributes.bareName)) {
        const int64_t line = ZrNodeNamePlace::line(namePlace());
        return line >= 0 ? line : 0;
    }
    NodeAttributeClass *record = getAttributeRecord(0);
    const LocStore place = record ? record->nameLocation() : LocStore();
    if (!place.isValid())
        return 0;
    return place.getLine();
}

int64_t ZrNodeClass::getEndTagLine() const
{
    // The state is checked first because it tells whether bareEnd is the pointer in use. Otherwise
    // the place is in the full record, packed or, if it did not fit, as a separate LocStore.
    if (kind == kindElement && (state & stateBareEndTag))
        return ZrNodePackedPlace::line(bareEnd->endTag);
    const ElementRecord *own = record();
    if (!own || !own->attributes.hasEndTag)
        return 0;
    return own->attributes.endTagIsFar ? own->farEndTag()->getLine() : ZrNodePackedPlace::line(own->endTag);
}

LocStore ZrNodeClass::getEndTagLocation() const
{
    if (kind == kindElement && (state & stateBareEndTag))
        return ZrNodePackedPlace::unpack(bareEnd->endTag);
    const ElementRecord *own = record();
    if (own && own->attributes.hasEndTag)
        return own->attributes.endTagIsFar ? *own->farEndTag() : ZrNodePackedPlace::unpack(own->endTag);
    return LocStore();
}

// Takes ownership of the location: its content is copied by the other overload before it is
// deleted. Null clears the place.
void ZrNodeClass::setEndTagLocation(LocStore *location)
{
    if (location)
        setEndTagLocation(*location);
    else
        clearEndTagLocation();
    delete location;
}

void ZrNodeClass::setEndTagLocation(const LocStore &location)
{
    if (kind != kindElement)
        return;
    if ((state & stateBareEndTag) && ZrNodePackedPlace::fits(location)) {
        bareEnd->endTag = ZrNodePackedPlace::pack(location);
        return;
    }
    // A node with only a shared name gets a small record instead of a full one. The name is moved
    // into it before bareEnd is set, and the state bits switch along with it so that readers pick
    // the right pointer.
    if (kind == kindElement && isBare() && ZrNodePackedPlace::fits(location)) {
        auto *made = arena()->create<BareEndTag>();
        made->tagName = sharedName;
        bareEnd = made;
        state = static_cast<uint8_t>((state & ~stateBare) | stateBareEndTag);
        bareEnd->endTag = ZrNodePackedPlace::pack(location);
        return;
    }
    if (ZrNodePackedPlace::fits(location)) {
        ensureRecord().endTag = ZrNodePackedPlace::pack(location);
        // Without this reset, a place set earlier as far would still be returned instead of the
        // new packed one.
        element->attributes.endTagIsFar = false;
    } else {
        // Makes sure of the full record, which rareParts is reached through on the next line.
        attributeList(1);
        element->rareParts().farEndTag = std::make_unique<LocStore>(location);
        element->attributes.endTagIsFar = true;
    }
    element->attributes.hasEndTag = true;
}

void ZrNodeClass::clearEndTagLocation()
{
    // Undoes the small record: the name is taken back out of it before the state says the node is
    // bare again.
    if (kind == kindElement && (state & stateBareEndTag)) {
        // The pool keeps the small record until it is released.
        sharedName = bareEnd->tagName;
        state = static_cast<uint8_t>((state & ~stateBareEndTag) | stateBare);
        return;
    }
    ElementRecord *own = record();
    if (!own)
        return;
    own->endTag = 0;
    own->attributes.hasEndTag = false;
    own->attributes.endTagIsFar = false;
}

bool ZrNodeClass::hasName(const StrStore &name) const
{
    const StrStore *tag = getTagName();
    return tag && tag->equals(&name);
}

bool ZrNodeClass::hasName(const StrStore *name) const
{
    return name && hasName(*name);
}

bool ZrNodeClass::hasNameNoCase(const StrStore &name) const
{
    const StrStore *tag = getTagName();
    return tag && tag->equalsNoCase(&name);
}

// Ignores case, unlike hasName, and a null or empty name never matches.
bool ZrNodeClass::isNamed(const wchar_t *name) const
{
    const StrStore *tag = getTagName();
    return tag && name && *name && tag->equalsNoCase(name);
}

bool ZrNodeClass::isNamedInList(const wchar_t *const *list) const
{
    const StrStore *tag = getTagName();
    return tag && list && tag->isInListNoCase(list);
}

bool ZrNodeClass::declaresNamespacePrefix(const StrStore &prefix) const
{
    const ElementRecord *own = attributesOrNull() ? record() : nullptr;
    if (!own || !own->namespaces())
        return false;
    const auto &spaces = *own->namespaces();
    for (uint64_t i = 0; i < spaces.getCount(); ++i)
        if (const NamespaceRecord *ns = spaces.get(i); ns && ns->prefix.equals(&prefix))
            return true;
    return false;
}

// The search begins at this node itself and climbs through the parents, so a declaration on the
// element counts for the element too.
bool ZrNodeClass::isNamespacePrefixInScope(const StrStore &prefix) const
{
    for (const ZrNodeClass *node = this; node; node = node->getParent())
        if (node->declaresNamespacePrefix(prefix))
            return true;
    return false;
}
