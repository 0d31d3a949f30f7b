/*
 * Keeps an attribute's name, place and value in a small record whose union holds one of three
 * forms: heap pointers, lent wide characters or lent narrow bytes. The pooled bits tell which form
 * is live and who owns each part, so they are tested before the union is read. Reading can change
 * the form: narrow bytes are widened, and a located or decoded form is made on request and filed
 * in the pool's side table. The value setters go through clearValues, which frees by ownership and
 * returns the union to two null pointers.
 */
#include "config/NodeAttributeClass.h"

#include <memory>
#include <new>

#include "config/ZrNodeArena.h"
#include "config/ZrNodePayload.h"
#include "core/NarrowChars.h"
#include "text/CharacterReferences.h"

namespace {

// The located form of a short raw value: its characters lent, its place the base.
void fillLocated(StrStoreEx &out, const LocStore *place)
{
    if (place)
        out.setBaseLoc(*place);
}

// The bytes as wide characters, NUL-ended, into room of n + 1.
void widenInto(wchar_t *to, const unsigned char *bytes, size_t n)
{
    widenChars(bytes, n, to);
    to[n] = 0;
}

}  // namespace

// The name is a reference to a string allocated here, and the destructor deletes it unless
// pooledName is set.
NodeAttributeClass::NodeAttributeClass() : name(*new StrStore()) {}

NodeAttributeClass::NodeAttributeClass(const wchar_t *attributeName)
    : name(*new StrStore(attributeName ? attributeName : L""))
{}

NodeAttributeClass::NodeAttributeClass(const StrStore &attributeName) : name(*new StrStore(attributeName)) {}

NodeAttributeClass::NodeAttributeClass(const StrStore *sharedName)
    : name(*sharedName), pooled(pooledRecord | pooledName)
{}

NodeAttributeClass::NodeAttributeClass(const NodeAttributeClass &other)
    : name(*new StrStore(other.name)), kind(other.kind), rawIsValue(other.rawIsValue)
{
    // A constructor that throws gets no destructor call, so the catch block must free the values,
    // the far place and the name itself.
    try {
        setNameLocation(other.nameLocation());
        // Tested before pooledCompact because a narrow record carries both bits, and reading
        // compactForm would then take the wrong union member.
        if (other.pooled & pooledNarrow) {
            StrStore chars(0, static_cast<size_t>(other.narrowForm.length + 1));
            widenInto(chars.data(), other.narrowForm.bytes, other.narrowForm.length);
            chars.setWrittenLength(other.narrowForm.length);
            values.located = new StrStoreEx(chars);
            LocStore place;
            // The copy has no valueColumn, so the place is worked out from the source's name and
            // stored in the located value.
            fillLocated(*values.located, other.compactPlace(place) ? &place : nullptr);
            return;
        }
        if (other.pooled & pooledCompact) {
            // A decoded value is made again when asked for.
            values.located = new StrStoreEx(other.compactForm.chars);
            LocStore place;
            fillLocated(*values.located, other.compactPlace(place) ? &place : nullptr);
            return;
        }
        if (other.values.value)
            values.value = new StrStore(*other.values.value);
        if (other.values.located)
            values.located = new StrStoreEx(*other.values.located);
    } catch (...) {
        clearValues();
        if (farName)
            delete farNamePlace;
        delete &name;
        throw;
    }
}

NodeAttributeClass::~NodeAttributeClass()
{
    clearValues();
    if (farName)
        delete farNamePlace;
    if (!(pooled & pooledName))
        delete &name;
}

bool NodeAttributeClass::holdsHeap() const
{
    if (farName)
        return true;
    // This covers narrow forms too, since they also carry pooledCompact.
    if (pooled & pooledCompact)
        return (pooled & pooledDecoded) != 0;  // its located form has only a base place
    if (values.value && !(pooled & pooledValue))
        return true;
    if (!values.located)
        return false;
    return !(pooled & pooledRaw) || values.located->hasCharLocTable() || values.located->hasPieces();
}

bool NodeAttributeClass::packsCompact(const StrStoreEx &source, uint16_t &column) const
{
    // The short form has no room for these, so packing such a value would lose them.
    if (source.hasCharLocTable() || source.hasPieces() || source.getPos() != 0 || source.getUserFlags() != 0)
        return false;
    column = 0;
    if (!source.hasBaseLoc())
        return true;
    // Without places beyond the first, the first is the base itself: a place without a length
    // on the name's line, at or after the name.
    const LocStore &base = *source.getCharLoc(0);
    const LocStore at = nameLocation();
    const int64_t from = base.getColumn() - at.getColumn();
    if (base.getLine() != at.getLine() || base.getLength() != -1 || from < 0 || from >= 0xFFFF)
        return false;
    // With the name at column 5 and the value at 11, from is 6 and 7 is stored. The limit above
    // keeps from at 65534 or less, so adding one still fits 16 bits and never gives the reserved
    // 0.
    column = static_cast<uint16_t>(from + 1);
    return true;
}

bool NodeAttributeClass::compactPlace(LocStore &out) const
{
    if (valueColumn == 0)
        return false;
    const LocStore at = nameLocation();
    // Reverses packsCompact: name column 5 and stored 7 give 5 + 7 - 1 = 11.
    out = LocStore(at.getLine(), at.getColumn() + valueColumn - 1);
    return true;
}

void NodeAttributeClass::lendCompactRaw(const wchar_t *chars, size_t n, uint16_t column)
{
    if (hasValue())
        clearValues();
    // The union holds two null pointers here, so it can be built over without destroying anything.
    // Null characters still make a value that is set but empty, because pooledCompact alone
    // satisfies hasValue.
    new (&compactForm) CompactRaw{StrStore(0, 0, 0)};
    if (chars)
        compactForm.chars.useLentChars(chars, n);
    valueColumn = column;
    pooled |= pooledCompact;
}

void NodeAttributeClass::widenNarrow()
{
    // Copied out first, since compactForm is built over the same storage. The allocation also
    // comes before any change, so a throw leaves the narrow form intact.
    const NarrowRaw narrow = narrowForm;
    auto *chars = ZrNodeArena::ownerOf(this)->allocateArray<wchar_t>(narrow.length + 1);
    widenInto(chars, narrow.bytes, narrow.length);
    new (&compactForm) CompactRaw{StrStore(0, 0, 0)};
    compactForm.chars.useLentChars(chars, narrow.length);
    pooled &= static_cast<uint8_t>(~pooledNarrow);
}

const StrStoreEx *NodeAttributeClass::rawValue()
{
    if (!(pooled & pooledCompact))
        return values.located;
    if (pooled & pooledNarrow)
        widenNarrow();
    // The record and its located form live in one pool: the side table joins them.
    ZrNodeArena &pool = *ZrNodeArena::ownerOf(this);
    // The bit promises an entry in the side table; it is set only after setSideRecord succeeds, so
    // the lookup needs no null test.
    if (pooled & pooledLocated)
        return static_cast<StrStoreEx *>(pool.findSideRecord(locatedKey()));
    auto *made = pool.create<StrStoreEx>(0, 0, 0);
    // Both forms share the same pool characters; nothing is copied.
    if (compactForm.chars.getString())
        made->useLentChars(compactForm.chars.getString(), compactForm.chars.length());
    LocStore place;
    fillLocated(*made, compactPlace(place) ? &place : nullptr);
    try {
        pool.setSideRecord(locatedKey(), made);
    } catch (...) {
        // The object sits in pool memory, so it is destroyed in place rather than deleted, after
        // letting go of the characters it borrowed.
        made->giveBackLentChars();
        made->~StrStoreEx();
        throw;
    }
    pooled |= pooledLocated;
    return made;
}

const StrStore *NodeAttributeClass::getValue()
{
    if (pooled & pooledCompact)
        return compactValue();
    const StrStore *raw = values.located;
    // Set once a search found no ampersand, so later calls skip it.
    if (rawIsValue)
        return raw;
    // Either a plain value or the result of an earlier decoding; it takes precedence over the raw
    // text.
    if (values.value)
        return values.value;
    if (!raw)
        return nullptr;
    // Text such as "left" has nothing to decode, so the raw string serves as the value without a
    // second copy.
    if (!raw->hasChar(L'&')) {
        rawIsValue = 1;
        return raw;
    }
    values.value = new StrStore(raw->getString());
    decodeCharacterReferences(*values.value, 0);
    return values.value;
}

const StrStore *NodeAttributeClass::compactValue()
{
    if (pooled & pooledNarrow)
        widenNarrow();
    const StrStore *raw = &compactForm.chars;
    if (rawIsValue)
        return raw;
    ZrNodeArena &pool = *ZrNodeArena::ownerOf(this);
    if (pooled & pooledDecoded)
        return static_cast<const StrStore *>(pool.findSideRecord(this));
    if (!raw->hasChar(L'&')) {
        rawIsValue = 1;
        return raw;
    }
    // The unique_ptr frees the string if decoding or filing it throws; ownership is released only
    // once the side table holds it.
    auto decoded = std::make_unique<StrStore>(raw->getString());
    decodeCharacterReferences(*decoded, 0);
    // Keyed by the record's address, while the located form uses the address of compactForm, so
    // one record can have both entries.
    pool.setSideRecord(this, decoded.get());
    pooled |= pooledDecoded;
    return decoded.release();
}

bool NodeAttributeClass::copyValueTo(StrStore &out)
{
    const StrStore *v = getValue();
    // A value that is set but empty still returns true.
    if (!v) {
        out.clear();
        return false;
    }
    out.setStringAndStringLength(v->getString(), static_cast<int64_t>(v->length()));
    return true;
}

void NodeAttributeClass::clearValues()
{
    // Narrow is tested first because its records also have the compact bit.
    if (pooled & pooledNarrow) {
        // The bytes are the pool's, and a narrow form has no other.
        narrowForm.~NarrowRaw();
        new (&values) HeapValues{nullptr, nullptr};
    } else if (pooled & pooledCompact) {
        // The decoded string is the heap's and is deleted, while the located form is only
        // destroyed in place. Both are taken out of the table, so the record's next value cannot
        // meet an old entry.
        ZrNodeArena &pool = *ZrNodeArena::ownerOf(this);
        if (pooled & pooledDecoded)
            delete static_cast<StrStore *>(pool.takeSideRecord(this));
        if (pooled & pooledLocated) {
            auto *made = static_cast<StrStoreEx *>(pool.takeSideRecord(locatedKey()));
            made->giveBackLentChars();
            made->~StrStoreEx();
        }
        compactForm.chars.giveBackLentChars();
        compactForm.~CompactRaw();
        new (&values) HeapValues{nullptr, nullptr};
    } else {
        // The pool's strings only give back their characters; a pooled located value may
        // still hold its place table on the heap.
        if (pooled & pooledValue)
            values.value->giveBackLentChars();
        else
            delete values.value;
        values.value = nullptr;
        if (pooled & pooledRaw) {
            values.located->giveBackLentChars();
            values.located->~StrStoreEx();
        } else {
            delete values.located;
        }
        values.located = nullptr;
    }
    rawIsValue = 0;
    valueColumn = 0;
    // pooledRecord and pooledName stay, as the record and its name still belong to the pool.
    pooled &=
        static_cast<uint8_t>(~(pooledValue | pooledRaw | pooledCompact | pooledLocated | pooledDecoded | pooledNarrow));
}

void NodeAttributeClass::setPlainValue(const wchar_t *text)
{
    clearValues();
    // Null text gives an empty value, not a missing one.
    values.value = new StrStore(text ? text : L"");
}

void NodeAttributeClass::setPlainValue(const StrStore &text)
{
    // The old values go before text is copied, so text must not refer to this record's own value.
    clearValues();
    values.value = new StrStore(text);
}

void NodeAttributeClass::lendPlainValue(StrStore *text)
{
    clearValues();
    values.value = text;
    // The bit makes clearValues give the characters back instead of deleting the string.
    pooled |= pooledValue;
}

void NodeAttributeClass::setRawValue(const StrStore &text)
{
    clearValues();
    values.located = new StrStoreEx(text);
}

void NodeAttributeClass::setRawValue(const StrStoreEx &text)
{
    clearValues();
    values.located = new StrStoreEx(text);
}

void NodeAttributeClass::takeRawValue(StrStoreEx *text)
{
    clearValues();
    // The object must come from new, because clearValues later deletes it. Null leaves the record
    // without a value.
    values.located = text;
}

void NodeAttributeClass::setNameLocation(const LocStore &location)
{
    // With the name at column 5 and 7 stored, the value is at 11; moving the name to 20 would drag
    // it to 26. The copy is made before clearValues destroys its source.
    if ((pooled & pooledCompact) && valueColumn != 0) {
        // A short form's place follows the name's: the value keeps its own from here on.
        auto *kept = new StrStoreEx(*rawValue());
        clearValues();
        values.located = kept;
    }
    if (ZrNodePackedPlace::fits(location)) {
        // The pointer shares storage with namePlace, so it must be deleted before the packed place
        // overwrites it.
        if (farName)
            delete farNamePlace;
        farName = 0;
        namePlace = ZrNodePackedPlace::pack(location);
    } else if (farName) {
        *farNamePlace = location;
    } else {
        farNamePlace = new LocStore(location);
        // Set after the allocation, so a throw leaves the packed place in force.
        farName = 1;
    }
}

LocStore NodeAttributeClass::nameLocation() const
{
    return farName ? *farNamePlace : ZrNodePackedPlace::unpack(namePlace);
}

void NodeAttributeClass::getNameLocation(LocStore &out) const
{
    const LocStore place = nameLocation();
    if (place.isValid())
        out = place;
    else
        out.reset();
}

bool NodeAttributeClass::equals(NodeAttributeClass &other)
{
    if (!name.equals(&other.name))
        return false;
    const StrStore *a = getValue();
    const StrStore *b = other.getValue();
    // A missing value equals only another missing one, not an empty one.
    if (!a || !b)
        return !a && !b;
    return a->equals(b);
}

void NodeAttributeClass::compact()
{
    // Lent characters are read only.
    if (!(pooled & pooledName))
        const_cast<StrStore &>(name).shrinkToFit();
    // A short form's characters are the pool's, so there is nothing to shrink.
    if (pooled & pooledCompact)
        return;
    if (values.value && !(pooled & pooledValue))
        values.value->shrinkToFit();
    if (values.located && !(pooled & pooledRaw))
        values.located->shrinkToFit();
}

void assignFromAttribute(StrStoreEx &out, const NodeAttributeClass *record)
{
    if (!record) {
        out.clear(true);
        return;
    }
    out.clear(true);
    out.setString(record->name);
    out.clearLocData();
    const LocStore place = record->nameLocation();
    if (place.isValid())
        out.setBaseLoc(place);
}
