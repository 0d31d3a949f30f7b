#pragma once
// One attribute of a markup element; entry 0 of an element holds the tag name. Values found in
// the source keep their places and have their character references decoded on first request.
//
// An outline's records live in its node pool, with the pool's shared name and the value they
// were made with (the pool's characters lent to the strings): such a record is never deleted,
// only destroyed in place, and a value set later is the heap's as usual. A pooled value on one
// line keeps only its characters and packed place, in the record; its located form is made
// when asked for.
#include <cstdint>
#include <new>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"

class ZrNodeArena;

class NodeAttributeClass {
public:
    // Kind bit 0: no value (the tag-name entry or a value-less attribute); other bits are the users'.
    static constexpr uint32_t kindNoValue = 1;

    NodeAttributeClass();
    explicit NodeAttributeClass(const wchar_t *attributeName);
    explicit NodeAttributeClass(const StrStore &attributeName);
    // A record of a pool named by the pool's shared name, which outlives it.
    explicit NodeAttributeClass(const StrStore *sharedName);
    NodeAttributeClass(const NodeAttributeClass &other);
    NodeAttributeClass &operator=(const NodeAttributeClass &) = delete;
    ~NodeAttributeClass();

    // The raw value when it needs no decoding, else the value (decoded once and kept); null
    // when no value is set.
    const StrStore *getValue();
    // Copies the value as getValue finds it; false (out emptied) without a value.
    bool copyValueTo(StrStore &out);
    bool hasValue() const { return (pooled & pooledCompact) || values.value || values.located; }
    // The value as found in the source, with its places; null when none was set.
    const StrStoreEx *rawValue();

    // Every setter drops both values first.
    void clearValues();
    void setPlainValue(const wchar_t *text);
    void setPlainValue(const StrStore &text);
    void setRawValue(const StrStore &text);    // no places
    void setRawValue(const StrStoreEx &text);  // with places
    void takeRawValue(StrStoreEx *text);       // ownership passes
    // A pooled record's plain value, the pool's string (ownership stays with the pool).
    void lendPlainValue(StrStore *text);

    void setNameLocation(const LocStore &location);
    // The name's source place when valid, else a reset location.
    void getNameLocation(LocStore &out) const;
    LocStore nameLocation() const;

    // Names equal (case-sensitive) and values both missing or equal.
    bool equals(NodeAttributeClass &other);
    void compact();

    // What of a record is the pool's (see above); pooledLocated: a short form's located form has
    // been made, and the pool's side table holds it; pooledDecoded: so has its decoded value (the
    // heap's).
    enum : uint8_t {
        pooledRecord = 1,
        pooledName = 2,
        pooledRaw = 4,
        pooledValue = 8,
        pooledCompact = 16,
        pooledLocated = 32,
        pooledDecoded = 64,
        pooledNarrow = 128
    };
    bool isPooled() const { return (pooled & pooledRecord) != 0; }
    // Something of the record is the heap's: destroying it in place frees that.
    bool holdsHeap() const;

    // Whether a raw value is nothing but characters and a place on the name's line (as every
    // value of a tag on one line is), which a pooled record keeps as a short form in itself:
    // column is then the place's column from the name's, plus one (0 none). Set the name's
    // place first.
    bool packsCompact(const StrStoreEx &source, uint16_t &column) const;
    // Gives the pooled record such a value (packsCompact): its n characters the pool's, wide, or
    // (lendNarrowRaw, n > 0) a byte each when all are below U+0100. Few values are read from an
    // outline, and the bytes are widened into the pool only when a reader first asks for one.
    void lendCompactRaw(const wchar_t *chars, size_t n, uint16_t column);
    // Inline: an outline makes one per attribute.
    void lendNarrowRaw(const unsigned char *bytes, size_t n, uint16_t column)
    {
        if (hasValue())
            clearValues();
        new (&narrowForm) NarrowRaw{bytes, n};
        valueColumn = column;
        pooled |= pooledCompact | pooledNarrow;
    }

    // A pooled record's name is the pool's shared one (names repeat); another record owns its
    // own. Read only: an outline has a record per attribute.
    const StrStore &name;

private:
    // The name's place packed, or (farName) on the heap when it does not pack.
    union {
        uint64_t namePlace = 0;
        LocStore *farNamePlace;
    };

public:
    uint16_t kind = 0;
    uint8_t rawIsValue = 0;
    uint8_t pooled = 0;  // the bits above; a copy is the heap's

private:
    // getValue of a short form.
    const StrStore *compactValue();
    // A narrow short form becomes a wide one, its characters widened into the pool.
    void widenNarrow();
    // The located form of a short form is keyed in the pool's side table by this, its decoded
    // value by the record.
    const void *locatedKey() const { return &compactForm; }
    // The place of a short form's value, derived from the name's; false when it has none.
    bool compactPlace(LocStore &out) const;

    uint8_t farName = 0;
    // A short form's place (see packsCompact): the record keeps no place of its own for it.
    uint16_t valueColumn = 0;

    // The plain or decoded value and the raw value as found in the source, owned (or the pool's
    // by the bits above).
    struct HeapValues {
        StrStore *value;
        StrStoreEx *located;
    };
    // The short form of a pooled raw value: its characters (the pool's); its place is
    // valueColumn's. Its located and decoded forms, which few values are asked for, are the
    // pool's side records.
    struct CompactRaw {
        StrStore chars;
    };
    // A short form a byte a character (pooledNarrow, with pooledCompact): the bytes are the pool's.
    struct NarrowRaw {
        const unsigned char *bytes;
        uint64_t length;
    };
    union {
        HeapValues values{nullptr, nullptr};
        CompactRaw compactForm;
        NarrowRaw narrowForm;
    };
};

static_assert(sizeof(NodeAttributeClass) <= 48, "an outline has a record per attribute");

// out = the record's name without places, based at the name's location when that is valid; a
// null record empties out.
void assignFromAttribute(StrStoreEx &out, const NodeAttributeClass *record);
