#include "rules/lang/VarArray.h"

#include <atomic>
#include <cwchar>
#include <string>

#include "core/AsciiCase.h"
#include "core/Hash.h"
#include "core/TextRows.h"
#include "rules/lang/JsonVarStore.h"
#include "rules/lang/ValueSlots.h"
#include "rules/lang/VarStore.h"

namespace {

// Keys are searched in order; past this many a hash index answers the same questions.
constexpr uint64_t kKeyIndexThreshold = 16;

bool sameText(const ElementChars &a, const ElementChars &b, bool caseSensitive)
{
    if (a.length != b.length)
        return false;
    if (caseSensitive) {
        if (a.wide != nullptr && b.wide != nullptr)
            return std::wmemcmp(a.wide, b.wide, a.length) == 0;
        for (size_t i = 0; i < a.length; i++)
            if (a[i] != b[i])
                return false;
        return true;
    }
    for (size_t i = 0; i < a.length; i++)
        if (foldAsciiThenWide(a[i]) != foldAsciiThenWide(b[i]))
            return false;
    return true;
}

// The hash of wideTextHash (core/Hash.h), of wide and of packed characters alike.
template <class Char, class Map>
uint32_t charsHash(const Char *text, size_t size, Map map)
{
    constexpr size_t prime = 0x100000001b3ull;
    size_t hash = 0xcbf29ce484222325ull;
    auto code = [&map](Char c) { return static_cast<uint32_t>(map(static_cast<wchar_t>(c))); };
    size_t i = 0;
    for (; i + 2 <= size; i += 2)
        hash = (hash ^ (code(text[i]) | static_cast<uint64_t>(code(text[i + 1])) << 32)) * prime;
    if (i < size)
        hash = (hash ^ code(text[i])) * prime;
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

uint32_t textHash(const ElementChars &text, bool caseSensitive)
{
    auto same = [](wchar_t c) { return c; };
    if (text.wide != nullptr)
        return caseSensitive ? charsHash(text.wide, text.length, same)
                             : charsHash(text.wide, text.length, foldAsciiThenWide);
    return caseSensitive ? charsHash(text.narrow, text.length, same)
                         : charsHash(text.narrow, text.length, foldAsciiThenWide);
}

}  // namespace

// Open addressing over the distinct texts seen, each a slot of its hash (high half) and its
// element's position plus one (low half; 0 is an empty slot), at most half full. Nothing is
// copied: a question compares with the element itself, so the index costs a few bytes per
// element where a keyed copy of each cost more than the element.
struct VarArray::TextIndex {
    struct Table {
        std::vector<uint64_t> slots;
        uint64_t members = 0;
        uint64_t taken = 0;  // elements [0, taken) are in
    };
    uint64_t stamp = 0;  // the identity the tables were built for
    Table of[2];         // without case, with case
};

namespace {

// The text of element i for the index, or false when it has none. A text is read where it is
// kept, packed or not; a number is given its text.
bool elementText(const VarArray &array, uint64_t i, ElementChars &out)
{
    if (array.peekText(i, out)) {
        out.length = out.lengthToNul();
        return true;
    }
    VarStore *element = array.get(i);
    if (element == nullptr)
        return false;
    const StrStore *text = element->getStringOrNumberText();
    if (text == nullptr)
        return false;
    out = ElementChars{text->getString(), nullptr, std::wcslen(text->getString())};
    return true;
}

}  // namespace

bool VarArray::holdsText(std::wstring_view text, bool caseSensitive, uint64_t &taken)
{
    taken = 0;
    if (!textIndexes)
        textIndexes = new TextIndex();
    if (textIndexes->stamp != stamp) {
        *textIndexes = TextIndex();
        textIndexes->stamp = stamp;
    }
    TextIndex::Table &table = textIndexes->of[caseSensitive ? 1 : 0];
    // The position of an equal member in the table, or the empty slot where it would go.
    auto probe = [&](const ElementChars &wanted, uint32_t hash, bool &found) {
        const size_t mask = table.slots.size() - 1;
        size_t at = hash & mask;
        found = false;
        for (; table.slots[at] != 0; at = (at + 1) & mask) {
            const uint64_t slot = table.slots[at];
            ElementChars member;
            if (static_cast<uint32_t>(slot >> 32) == hash && elementText(*this, (slot & 0xFFFFFFFF) - 1, member) &&
                sameText(member, wanted, caseSensitive)) {
                found = true;
                break;
            }
        }
        return at;
    };
    auto grow = [&]() {
        std::vector<uint64_t> old;
        old.swap(table.slots);
        table.slots.assign(old.empty() ? 64 : old.size() * 2, 0);
        const size_t mask = table.slots.size() - 1;
        for (const uint64_t slot : old) {
            if (slot == 0)
                continue;
            size_t at = static_cast<uint32_t>(slot >> 32) & mask;
            while (table.slots[at] != 0)
                at = (at + 1) & mask;
            table.slots[at] = slot;
        }
    };
    if (table.taken > count)
        table = TextIndex::Table();
    for (; table.taken < count; table.taken++, taken++) {
        ElementChars member;
        if (!elementText(*this, table.taken, member))
            continue;
        if (2 * (table.members + 1) > table.slots.size())
            grow();
        const uint32_t hash = textHash(member, caseSensitive);
        bool found = false;
        const size_t at = probe(member, hash, found);
        if (found)
            continue;
        table.slots[at] = static_cast<uint64_t>(hash) << 32 | (table.taken + 1);
        table.members++;
    }
    if (table.members == 0)
        return false;
    bool found = false;
    const ElementChars wanted{text.data(), nullptr, text.size()};
    probe(wanted, textHash(wanted, caseSensitive), found);
    return found;
}

uint64_t VarArray::newIdentity()
{
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

VarArrayKey::VarArrayKey(const wchar_t *key, uint64_t length, int64_t index) : text(0, 0, 0), index(index)
{
    text.setStringN(key, static_cast<size_t>(length));
}

static_assert(sizeof(VarArrayKey) == kKeySlotBytes);

void *VarArrayKey::operator new(std::size_t size)
{
    return takeValueMemory(size);
}

void VarArrayKey::operator delete(void *memory, std::size_t size) noexcept
{
    giveValueMemory(memory, size);
}

// Nested arrays are taken apart with a work list, not by recursion, so a deep value cannot
// exhaust the stack when it goes.
VarArray::~VarArray()
{
    std::vector<VarArray *> pending;
    detachNested(pending);
    while (!pending.empty()) {
        VarArray *nested = pending.back();
        pending.pop_back();
        nested->detachNested(pending);
        delete nested;
    }
    delete keys;
    delete textIndexes;
    freePacked();
}

void VarArray::detachNested(std::vector<VarArray *> &pending)
{
    uint64_t n = elements.getCount();
    for (uint64_t i = 0; i < n; i++) {
        VarStore *element = elements.getAt(i);
        if (element != nullptr && element->type == VarStore::typeArray) {
            pending.push_back(element->value.array);
            element->type = VarStore::typeUndefined;
        }
    }
    elements.clearAndFree();
}

VarStore *VarArray::newElement() const
{
    return jsonElements ? new JsonVarStore() : new VarStore();
}

VarArray *VarArray::copyOf(const VarArray &source, int depth, bool json)
{
    if (depth > VarStore::maxNesting)
        throw Exception(textRow(TextRow::programCopyOfNestedTooDeeply));
    auto copy = std::make_unique<VarArray>();
    copy->jsonElements = json;
    uint64_t n = source.elements.getCount();
    if (n != 0)
        copy->elements.reserve(n);
    for (uint64_t i = 0; i < n; i++) {
        const VarStore *element = source.elements.getAt(i);
        if (element == nullptr)
            continue;
        std::unique_ptr<VarStore> clone(copy->newElement());
        clone->copyFrom(*element, depth + 1);
        copy->elements.setAt(clone.release(), i, true, 0);
    }
    copy->copyPackedFrom(source);
    copy->count = source.count;
    if (source.keys != nullptr) {
        copy->keys = new PointerArrayManagerT<VarArrayKey>(*source.keys);
        if (!source.keyIndex.empty())
            copy->rebuildKeyIndex();
    }
    return copy.release();
}

bool VarArray::storeElement(VarStore *element, uint64_t index)
{
    if (index > maxIndex) {
        delete element;
        return false;
    }
    try {
        // Appends grow by the list's growth rule, not one slot at a time.
        if (index >= elements.getAllocated())
            elements.grow(index + 1);
        if (index < count)
            stamp = newIdentity();  // over an element or into a hole behind the end
        elements.setAt(element, index, true, 0);
        dropPacked(index);
    } catch (const Exception &) {
        delete element;
        return false;
    }
    if (index >= count)
        count = index + 1;
    return true;
}

VarStore *VarArray::popLast()
{
    if (count == 0 || get(count - 1) == nullptr)
        return nullptr;
    VarStore *element = elements.takeAt(count - 1);
    count--;
    stamp = newIdentity();
    // The slot's key goes with it: a key added later must not name the same slot.
    dropKeysOf(static_cast<int64_t>(count));
    return element;
}

namespace {

size_t keyHash(std::wstring_view key)
{
    return wideTextHash(key);
}

}  // namespace

// Keys are distinct, so a new one goes to the first empty slot of its probe sequence; the table
// has room (rebuildKeyIndex sizes it, addKey grows it first).
void VarArray::indexKey(uint64_t position)
{
    const VarArrayKey *key = keys->getAt(position);
    const size_t mask = keyIndex.size() - 1;
    size_t at = keyHash(std::wstring_view(key->text.getString(), key->text.size())) & mask;
    while (keyIndex[at] != 0)
        at = (at + 1) & mask;
    keyIndex[at] = static_cast<uint32_t>(position + 1);
}

// Linear probing's deletion: the entries after the hole that may sit there move back into it.
void VarArray::unindexKey(uint64_t position)
{
    const VarArrayKey *key = keys->getAt(position);
    const size_t mask = keyIndex.size() - 1;
    size_t hole = keyHash(std::wstring_view(key->text.getString(), key->text.size())) & mask;
    while (keyIndex[hole] != position + 1) {
        if (keyIndex[hole] == 0)
            return;
        hole = (hole + 1) & mask;
    }
    for (size_t at = (hole + 1) & mask; keyIndex[at] != 0; at = (at + 1) & mask) {
        const VarArrayKey *moved = keys->getAt(keyIndex[at] - 1);
        const size_t home = keyHash(std::wstring_view(moved->text.getString(), moved->text.size())) & mask;
        if (((at - home) & mask) >= ((at - hole) & mask)) {
            keyIndex[hole] = keyIndex[at];
            hole = at;
        }
    }
    keyIndex[hole] = 0;
}

void VarArray::rebuildKeyIndex()
{
    const uint64_t n = keys != nullptr ? keys->getCount() : 0;
    size_t slots = 64;
    while (slots < 2 * n + 2)
        slots <<= 1;
    keyIndex.assign(slots, 0);
    for (uint64_t i = 0; i < n; i++)
        indexKey(i);
}

int64_t VarArray::findIndexedKey(std::wstring_view key) const
{
    const size_t mask = keyIndex.size() - 1;
    for (size_t at = keyHash(key) & mask; keyIndex[at] != 0; at = (at + 1) & mask) {
        const VarArrayKey *record = keys->getAt(keyIndex[at] - 1);
        if (std::wstring_view(record->text.getString(), record->text.size()) == key)
            return record->index;
    }
    return -1;
}

int64_t VarArray::findKey(std::wstring_view key) const
{
    if (keys == nullptr)
        return -1;
    if (!keyIndex.empty())
        return findIndexedKey(key);
    uint64_t n = keys->getCount();
    for (uint64_t i = 0; i < n; i++) {
        const VarArrayKey *record = keys->getAt(i);
        if (std::wstring_view(record->text.getString(), record->text.size()) == key)
            return record->index;
    }
    return -1;
}

int64_t VarArray::addKey(std::wstring_view key)
{
    if (keys == nullptr)
        keys = new PointerArrayManagerT<VarArrayKey>();
    int64_t index = static_cast<int64_t>(count);
    auto record = std::make_unique<VarArrayKey>(key.data(), key.size(), index);
    keys->push(record.get());
    record.release();
    if (!storeElement(newElement(), count)) {
        keys->removeLast();
        return -1;
    }
    const uint64_t n = keys->getCount();
    if (!keyIndex.empty() && 2 * n + 2 <= keyIndex.size())
        indexKey(n - 1);
    else if (!keyIndex.empty() || n > kKeyIndexThreshold)
        rebuildKeyIndex();
    return index;
}

const VarArrayKey *VarArray::getKeyOfIndex(int64_t index) const
{
    if (keys == nullptr)
        return nullptr;
    uint64_t n = keys->getCount();
    for (uint64_t i = 0; i < n; i++)
        if (keys->getAt(i)->index == index)
            return keys->getAt(i);
    return nullptr;
}

void VarArray::dropKeysOf(int64_t index)
{
    if (keys == nullptr)
        return;
    bool stale = false;
    for (uint64_t i = keys->getCount(); i-- > 0;) {
        const VarArrayKey *record = keys->getAt(i);
        if (record->index != index)
            continue;
        // The last key (a pop takes the last entry, which is mostly the last key) leaves the
        // index alone; any other moves the positions after it, and the index is made again.
        if (!keyIndex.empty() && i + 1 == keys->getCount())
            unindexKey(i);
        else
            stale = true;
        keys->removeAt(i);
    }
    if (stale && !keyIndex.empty())
        rebuildKeyIndex();
}
