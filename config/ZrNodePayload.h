#pragma once
// Payload records of markup nodes; private to the node's own sources.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/StrStoreInline.h"

// What few texts need: their located-string forms once asked for, a place table, a cursor,
// user flags or a base place with a length. A large document has hundreds of thousands of
// texts and almost none of them need any of it.
struct ZrNodeClass::TextExtra {
    // A recorded place of a text held in its node.
    struct Place {
        uint64_t index;
        LocStore place;
    };

    StrStoreEx *raw = nullptr;      // owned; for a text held in its node built on the first request
    StrStore *decoded = nullptr;    // owned
    const Place *places = nullptr;  // pooled, ascending indexes
    uint32_t placeCount = 0;
    uint32_t pos = 0;  // the cursor and user flags the text came with
    uint32_t userFlags = 0;
    int32_t baseLength = -1;
};

// A text outside a pool, or one the pool could not keep in its node: its located string.
struct ZrNodeClass::TextRecord {
    static constexpr uint32_t stateFinal = 1;        // the raw text needs no decoding
    static constexpr uint32_t stateExtraPooled = 4;  // extra lives in the node's pool

    using Extra = TextExtra;
    using Place = TextExtra::Place;

    TextRecord() = default;
    TextRecord(const TextRecord &) = delete;
    TextRecord &operator=(const TextRecord &) = delete;
    ~TextRecord()
    {
        if (!extra)
            return;
        delete extra->raw;
        delete extra->decoded;
        if (!(state & stateExtraPooled))
            delete extra;
    }

    // The extra part, made on first use: in the pool when the node has one.
    Extra &more(ZrNodeArena *pool)
    {
        if (extra)
            return *extra;
        if (pool) {
            extra = pool->create<Extra>();
            state |= stateExtraPooled;
        } else {
            extra = new Extra();
        }
        return *extra;
    }

    Extra *extra = nullptr;
    uint32_t state = 0;
};

struct ZrNodeClass::NamespaceRecord {
    NodeAttributeClass *attribute = nullptr;  // not owned
    StrStoreInline prefix;
    StrStoreInline uri;
};

// A source place packed into a line and a column of kBits each and a length byte above them:
// names of up to 254 characters, lines and columns up to 2^kBits - 2. Each number is kept plus
// one, so that -1 (unknown) fits; 0 is no place.
template <int kBits>
struct ZrNodePlaceBits {
    static_assert(kBits > 0 && 2 * kBits + 8 <= 64);
    static constexpr int64_t kMaxLineOrColumn = (int64_t{1} << kBits) - 2;
    static constexpr int64_t kMaxLength = 254;
    static constexpr uint64_t kMask = (uint64_t{1} << kBits) - 1;

    static bool fits(const LocStore &place)
    {
        auto fitsBits = [](int64_t value) { return value >= -1 && value <= kMaxLineOrColumn; };
        // A length of 0 is never set by LocStore's own setters and could not be given back.
        return fitsBits(place.getLine()) && fitsBits(place.getColumn()) && place.getLength() >= -1 &&
               place.getLength() <= kMaxLength && place.getLength() != 0;
    }
    static uint64_t pack(const LocStore &place)
    {
        return static_cast<uint64_t>(place.getLine() + 1) | static_cast<uint64_t>(place.getColumn() + 1) << kBits |
               static_cast<uint64_t>(place.getLength() + 1) << (2 * kBits);
    }
    static int64_t line(uint64_t packed) { return static_cast<int64_t>(packed & kMask) - 1; }
    static LocStore unpack(uint64_t packed)
    {
        LocStore place(line(packed), static_cast<int64_t>((packed >> kBits) & kMask) - 1);
        place.setLength(static_cast<int64_t>((packed >> (2 * kBits)) & 0xFF) - 1);
        return place;
    }
};

// The places that fit 64 bits (a loaded document's, up to 2^28 - 2 lines and columns): an
// outline keeps two per element.
using ZrNodePackedPlace = ZrNodePlaceBits<28>;

// The place a node keeps in 56 bits (its eighth byte is another field's). Of an element's
// pooled name: lines and columns up to 2^24 - 2; a place past these takes a record. Of a text
// held in its node: the base line and column as 28 bits each (signed), so that the texts of a
// page of one long line keep their places in their nodes as far as those of a page of many
// lines do.
struct ZrNodeNamePlace : ZrNodePlaceBits<24> {
    static constexpr int64_t kMaxTextLineOrColumn = (int64_t{1} << 27) - 1;

    static bool textBaseFits(int64_t line, int64_t column)
    {
        return line >= -1 && line <= kMaxTextLineOrColumn && column >= -kMaxTextLineOrColumn - 1 &&
               column <= kMaxTextLineOrColumn;
    }
    static uint64_t packTextBase(const LocStore &base)
    {
        constexpr uint64_t kField = (uint64_t{1} << 28) - 1;
        const uint64_t line = static_cast<uint64_t>(base.getLine()) & kField;
        const uint64_t column = static_cast<uint64_t>(base.getColumn()) & kField;
        return line | column << 28;
    }
    static LocStore unpackTextBase(uint64_t packed)
    {
        // Each field's sign is its top bit: the shifts carry it up to the word's and back.
        const auto field = [packed](int at) { return static_cast<int64_t>(packed << (36 - at)) >> 36; };
        return LocStore(field(0), field(28));
    }
};

// An element's attribute list, kept in its record (an outline has one per element with
// attributes, and a head of its own cost a third of the record again): the slots, their count,
// and what only elements with a list need. The element owns the records and the slots: the
// pool's when the record is pooled (ElementRecord::pooled), else the heap's.
struct ZrNodeClass::AttributeList {
    AttributeList() = default;
    AttributeList(const AttributeList &) = delete;
    AttributeList &operator=(const AttributeList &) = delete;

    uint64_t getCount() const { return count; }
    NodeAttributeClass *get(uint64_t index) const { return index < count ? getAt(index) : nullptr; }
    // Entry 0 of a list that skips it has no slot and reads as null.
    NodeAttributeClass *getAt(uint64_t index) const
    {
        return index >= skipsName ? entries[index - skipsName] : nullptr;
    }
    // The slots of the entries, from the first that has one.
    NodeAttributeClass **slots() const { return entries; }
    uint32_t slotCount() const { return count - skipsName; }
    int64_t indexOf(const NodeAttributeClass *record) const
    {
        for (uint32_t i = 0; i < slotCount(); ++i)
            if (entries[i] == record)
                return int64_t{i} + skipsName;
        return -1;
    }
    // The list has room (see ZrNodeClass::ensureAttributeList); the entry's index.
    uint64_t push(NodeAttributeClass *record)
    {
        entries[slotCount()] = record;
        return count++;
    }

    // A list is refused rather than grown past this many slots: the room shares its word with
    // the element record's flags.
    static constexpr uint64_t kMaxCapacity = uint64_t{1} << 26;

    // Null until the list is made; a made list always has a slot.
    NodeAttributeClass **entries = nullptr;
    uint32_t count : 28 = 0;  // entries, also one without a slot (at most kMaxCapacity + 1)
    // The element record's rare part is made (see there), and the record is the heap's.
    uint32_t hasRare : 1 = 0;
    uint32_t recordOnHeap : 1 = 0;
    uint32_t capacity : 27 = 0;  // slots
    // The element record's flags, kept here: the outline has a record per element with an end
    // tag or attributes.
    uint32_t hasEndTag : 1 = 0;
    uint32_t endTagIsFar : 1 = 0;  // the end-tag place is the rare part's
    uint32_t pooled : 1 = 0;       // the attribute slots are the node's pool's
    // A bare-named pooled element has no attribute list: its name is shared and its place is
    // the node's. The list and entry 0 are made when first needed.
    uint32_t bareName : 1 = 0;
    // Entry 0 has no slot: a shared name's entry is made only when asked for, and most elements
    // with attributes are never asked, so its slot would be one more for every such element.
    uint32_t skipsName : 1 = 0;
};

// The head is the record's only base, at its start: getTagName reads it through the node.
struct ZrNodeClass::ElementRecord : ElementHead {
    struct OnHeap;
    ElementRecord() = default;
    ElementRecord(const ElementRecord &) = delete;
    ElementRecord &operator=(const ElementRecord &) = delete;
    ~ElementRecord()
    {
        // The pool's records are never deleted: they are destroyed in place, and only when they
        // hold something of the heap. The others are the heap's.
        for (uint32_t i = 0; i < attributes.slotCount(); ++i) {
            NodeAttributeClass *entry = attributes.entries[i];
            if (!entry)
                continue;
            if (!entry->isPooled())
                delete entry;
            else if (entry->holdsHeap())
                entry->~NodeAttributeClass();
        }
        if (!attributes.pooled)
            std::free(attributes.entries);
        if (attributes.hasRare && !attributes.recordOnHeap)
            delete static_cast<Rare *>(ZrNodeArena::ownerOf(this)->takeSideRecord(this));
    }
    bool hasAttributeList() const { return attributes.entries != nullptr; }

    // What few elements need: namespace declarations, an end-tag place that does not fit the
    // record, and the small integer options from the third on (the outline sets two).
    struct Rare {
        std::unique_ptr<PointerArrayManagerT<NamespaceRecord>> namespaces;
        std::unique_ptr<LocStore> farEndTag;
        int16_t moreOptions[ZrNodeClass::kMaxInt16Options - 2] = {};
    };
    // Apart from the record, which the outline has for most elements: in the pool's side
    // table for a pooled record, in the record's heap form for the others.
    Rare *rareOrNull() const;
    PointerArrayManagerT<NamespaceRecord> *namespaces() const
    {
        const Rare *rare = rareOrNull();
        return rare ? rare->namespaces.get() : nullptr;
    }
    const LocStore *farEndTag() const
    {
        const Rare *rare = rareOrNull();
        return rare ? rare->farEndTag.get() : nullptr;
    }
    Rare &rareParts();

    // Its flags too (see there).
    AttributeList attributes;
    // Kept in the record: the outline has one per element and a heap block each would cost
    // more than the values.
    uint64_t endTag = 0;  // packed
};

// A record of a tree outside a pool, which keeps its rare part itself.
struct ZrNodeClass::ElementRecord::OnHeap : ElementRecord {
    OnHeap() { attributes.recordOnHeap = true; }
    OnHeap(const OnHeap &) = delete;
    OnHeap &operator=(const OnHeap &) = delete;
    ~OnHeap() { delete rare; }
    Rare *rare = nullptr;
};

inline ZrNodeClass::ElementRecord::Rare *ZrNodeClass::ElementRecord::rareOrNull() const
{
    if (!attributes.hasRare)
        return nullptr;
    if (attributes.recordOnHeap)
        return static_cast<const OnHeap *>(this)->rare;
    return static_cast<Rare *>(ZrNodeArena::ownerOf(this)->findSideRecord(this));
}

inline ZrNodeClass::ElementRecord::Rare &ZrNodeClass::ElementRecord::rareParts()
{
    if (Rare *rare = rareOrNull())
        return *rare;
    auto made = std::make_unique<Rare>();
    if (attributes.recordOnHeap)
        static_cast<OnHeap *>(this)->rare = made.get();
    else
        ZrNodeArena::ownerOf(this)->setSideRecord(this, made.get());
    attributes.hasRare = true;
    return *made.release();
}

// Document-order steps inside a subtree, without recursion: the node after this one (entering
// its children when enter is set), never leaving root's subtree; null at the end.
ZrNodeClass *nextNodeInSubtree(const ZrNodeClass *node, const ZrNodeClass *root, bool enter);
