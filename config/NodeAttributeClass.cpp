#include "config/NodeAttributeClass.h"

#include <memory>

#include "config/ZrNodeArena.h"
#include "config/ZrNodePayload.h"
#include "text/CharacterReferences.h"

namespace {

// The located form of a short raw value: its characters lent, its place the base.
void fillLocated(StrStoreEx &out, uint64_t place)
{
    if (place != 0)
        out.setBaseLoc(ZrNodePackedPlace::unpack(place));
}

}  // namespace

NodeAttributeClass::NodeAttributeClass(const wchar_t *attributeName) : name(attributeName ? attributeName : L"") {}

NodeAttributeClass::NodeAttributeClass(int) : name(0, 0, 0) {}

NodeAttributeClass::NodeAttributeClass(const StrStore &attributeName) : name(attributeName) {}

NodeAttributeClass::NodeAttributeClass(const NodeAttributeClass &other)
    : name(other.name), kind(other.kind), rawIsValue(other.rawIsValue)
{
    setNameLocation(other.nameLocation());
    if (other.pooled & pooledCompact) {
        // A decoded value is made again when asked for.
        located = new StrStoreEx(other.compactRaw->chars);
        fillLocated(*located, other.compactPlace);
        return;
    }
    if (other.value)
        value = new StrStore(*other.value);
    if (other.located) {
        located = new StrStoreEx(*other.located);
    }
}

NodeAttributeClass::~NodeAttributeClass()
{
    clearValues();
    if (farName)
        delete farNamePlace;
    if (pooled & pooledName)
        name.giveBackLentChars();
}

bool NodeAttributeClass::holdsHeap() const
{
    if (farName)
        return true;
    if (pooled & pooledCompact)
        return (pooled & pooledDecoded) != 0;  // its located form has only a base place
    if (value && !(pooled & pooledValue))
        return true;
    if (!located)
        return false;
    return !(pooled & pooledRaw) || located->hasCharLocTable() || located->hasPieces();
}

bool NodeAttributeClass::lendCompactRaw(ZrNodeArena &pool, const wchar_t *chars, const StrStoreEx &source)
{
    if (source.hasCharLocTable() || source.hasPieces() || source.getPos() != 0 || source.getUserFlags() != 0)
        return false;
    uint64_t place = 0;
    if (source.hasBaseLoc()) {
        LocStore base;
        source.getLocation(base, int64_t{0}, 0);
        if (!ZrNodePackedPlace::fits(base))
            return false;
        place = ZrNodePackedPlace::pack(base);
        if (place == 0)  // a place of only unknowns, which the packed form cannot tell from none
            return false;
    }
    clearValues();
    auto *compact = pool.create<CompactRaw>();
    if (chars)
        compact->chars.useLentChars(chars, source.length());
    compactPlace = place;
    compactRaw = compact;
    pooled |= pooledCompact;
    return true;
}

const StrStoreEx *NodeAttributeClass::rawValue()
{
    if (!(pooled & pooledCompact))
        return located;
    CompactRaw &compact = *compactRaw;
    // The record and its short form live in one pool: the located form joins them.
    ZrNodeArena &pool = *ZrNodeArena::ownerOf(this);
    if (pooled & pooledLocated)
        return static_cast<StrStoreEx *>(pool.findSideRecord(compactRaw));
    auto *made = pool.create<StrStoreEx>(0, 0, 0);
    if (compact.chars.getString())
        made->useLentChars(compact.chars.getString(), compact.chars.length());
    fillLocated(*made, compactPlace);
    try {
        pool.setSideRecord(compactRaw, made);
    } catch (...) {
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
    const StrStore *raw = located;
    if (rawIsValue)
        return raw;
    if (value)
        return value;
    if (!raw)
        return nullptr;
    if (!raw->hasChar(L'&')) {
        rawIsValue = 1;
        return raw;
    }
    value = new StrStore(raw->getString());
    decodeCharacterReferences(*value, 0);
    return value;
}

const StrStore *NodeAttributeClass::compactValue()
{
    const StrStore *raw = &compactRaw->chars;
    if (rawIsValue)
        return raw;
    ZrNodeArena &pool = *ZrNodeArena::ownerOf(this);
    if (pooled & pooledDecoded)
        return static_cast<const StrStore *>(pool.findSideRecord(this));
    if (!raw->hasChar(L'&')) {
        rawIsValue = 1;
        return raw;
    }
    auto decoded = std::make_unique<StrStore>(raw->getString());
    decodeCharacterReferences(*decoded, 0);
    pool.setSideRecord(this, decoded.get());
    pooled |= pooledDecoded;
    return decoded.release();
}

bool NodeAttributeClass::copyValueTo(StrStore &out)
{
    const StrStore *v = getValue();
    if (!v) {
        out.clear();
        return false;
    }
    out.setStringAndStringLength(v->getString(), static_cast<int64_t>(v->length()));
    return true;
}

void NodeAttributeClass::clearValues()
{
    // The pool's strings only give back their characters; a pooled located value may still
    // hold its place table on the heap.
    if (pooled & pooledCompact) {
        if (pooled & pooledDecoded)
            delete static_cast<StrStore *>(ZrNodeArena::ownerOf(this)->takeSideRecord(this));
    } else if (pooled & pooledValue) {
        value->giveBackLentChars();
    } else {
        delete value;
    }
    value = nullptr;
    if (pooled & pooledCompact) {
        if (pooled & pooledLocated) {
            auto *made = static_cast<StrStoreEx *>(ZrNodeArena::ownerOf(this)->takeSideRecord(compactRaw));
            made->giveBackLentChars();
            made->~StrStoreEx();
        }
        compactRaw->chars.giveBackLentChars();
        compactRaw->~CompactRaw();
    } else if (pooled & pooledRaw) {
        located->giveBackLentChars();
        located->~StrStoreEx();
    } else {
        delete located;
    }
    located = nullptr;
    rawIsValue = 0;
    pooled &= static_cast<uint8_t>(~(pooledValue | pooledRaw | pooledCompact | pooledLocated | pooledDecoded));
}

void NodeAttributeClass::setPlainValue(const wchar_t *text)
{
    clearValues();
    value = new StrStore(text ? text : L"");
}

void NodeAttributeClass::setPlainValue(const StrStore &text)
{
    clearValues();
    value = new StrStore(text);
}

void NodeAttributeClass::setRawValue(const StrStore &text)
{
    clearValues();
    located = new StrStoreEx(text);
}

void NodeAttributeClass::setRawValue(const StrStoreEx &text)
{
    clearValues();
    located = new StrStoreEx(text);
}

void NodeAttributeClass::takeRawValue(StrStoreEx *text)
{
    clearValues();
    located = text;
}

void NodeAttributeClass::setNameLocation(const LocStore &location)
{
    if (ZrNodePackedPlace::fits(location)) {
        if (farName)
            delete farNamePlace;
        farName = 0;
        namePlace = ZrNodePackedPlace::pack(location);
    } else if (farName) {
        *farNamePlace = location;
    } else {
        farNamePlace = new LocStore(location);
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
    if (!a || !b)
        return !a && !b;
    return a->equals(b);
}

void NodeAttributeClass::compact()
{
    // Lent characters are read only.
    if (!(pooled & pooledName))
        name.shrinkToFit();
    if (value && !(pooled & (pooledValue | pooledCompact)))
        value->shrinkToFit();
    if (located && !(pooled & (pooledRaw | pooledCompact)))
        located->shrinkToFit();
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
