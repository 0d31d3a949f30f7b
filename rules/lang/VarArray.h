#pragma once
// The payload of an array value: elements by position (slots may be empty), string keys that
// each name one element, remembered in the order they were first used, and the count, the
// index at which the next element is appended.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"

class VarStore;

// Writes the n characters a byte each into to; false when one is past U+00FF (to then holds
// nothing of use).
bool packLatin1(const wchar_t *text, size_t n, char *to);

// An element's characters as they are kept: wide, or a byte each when a packed element's are
// all below U+0100.
struct ElementChars {
    const wchar_t *wide = nullptr;
    const unsigned char *narrow = nullptr;
    size_t length = 0;
    wchar_t operator[](size_t i) const { return wide != nullptr ? wide[i] : static_cast<wchar_t>(narrow[i]); }
    // The characters before the first NUL.
    size_t lengthToNul() const;
    void copyTo(StrStore &out) const;
};

class VarArrayKey {
public:
    VarArrayKey(const wchar_t *key, uint64_t length, int64_t index);
    VarArrayKey(const VarArrayKey &other) : text(static_cast<const StrStoreBase &>(other.text)), index(other.index) {}
    // A keyed array has a key per entry: each takes a fixed slot (rules/lang/ValueSlots.h).
    static void *operator new(std::size_t size);
    static void operator delete(void *memory, std::size_t size) noexcept;

    StrStore text;
    int64_t index;
};

class VarArray {
public:
    VarArray() : stamp(newIdentity()) {}
    VarArray(const VarArray &) = delete;
    VarArray &operator=(const VarArray &) = delete;
    ~VarArray();

    // A deep copy whose elements are of the kind json says; nesting beyond
    // VarStore::maxNesting throws.
    static VarArray *copyOf(const VarArray &source, int depth, bool json);

    // The arrays of located JSON values hold located values.
    void setJsonElements(bool json) { jsonElements = json; }
    VarStore *newElement() const;

    // Tells one array from another, never shared nor reused, even by an array made where a
    // freed one stood. It changes too when an element is taken out or a slot before the end is
    // stored into, so that what is known of an array that only grew (an index of its elements)
    // holds while it stays. An element written in place keeps it: the interpreter hands out
    // elements for reading and writing alike.
    uint64_t identity() const { return stamp; }

    uint64_t getCount() const { return count; }
    // A packed element is made here, on its first use.
    VarStore *get(uint64_t index) const
    {
        VarStore *element = elements.get(index);
        if (element == nullptr && packed != nullptr) [[unlikely]]
            return unpack(index);
        return element;
    }
    // Elements are stored densely, so an index names memory: past this one a store is refused
    // instead of asking for slots no machine has.
    static constexpr uint64_t maxIndex = (uint64_t{1} << 24) - 1;

    // Stores a new element at the index (the array takes it); false, with the element deleted,
    // when it cannot be stored (an index past maxIndex among them).
    bool storeElement(VarStore *element, uint64_t index);
    // Takes the last element out: null when the last slot is empty or the array is.
    VarStore *popLast();

    // A table of many rows keeps a column's elements packed: an integer of 32 bits in 4 bytes,
    // a text of characters below U+0100 at a byte each, and no value until get() asks for one.
    // An array packs one kind. These store at an index at or past the end, as storeElement
    // would; false, with nothing stored, for a value without that form or another index.
    bool storePackedInt(uint64_t index, int64_t number);
    bool storePackedText(uint64_t index, const wchar_t *text, size_t length);
    // What an element holds, read without making it: a string element's or packed text's
    // characters, an integer element's or packed integer's number. False for anything else.
    bool peekText(uint64_t index, ElementChars &out) const;
    bool peekInt(uint64_t index, int64_t &out) const;

    // Key records. findKey answers the element index or -1.
    int64_t findKey(std::wstring_view key) const;
    // Adds a key naming a new undefined element at the end; returns its index, or -1.
    int64_t addKey(std::wstring_view key);
    const VarArrayKey *getKeyOfIndex(int64_t index) const;
    uint64_t keyCount() const { return keys ? keys->getCount() : 0; }
    const VarArrayKey *getKeyAt(uint64_t position) const { return keys ? keys->get(position) : nullptr; }

    // Whether an element's text (a number's as it prints, up to its first NUL) is text, with
    // case or folded as the case-blind comparisons fold it. The elements are indexed once, by
    // position: an array that only grows takes in only its new elements on the next question,
    // and one whose identity changed is indexed again (an element written in place keeps it,
    // so the checks' arrays are only appended to). taken counts the elements looked at.
    bool holdsText(std::wstring_view text, bool caseSensitive, uint64_t &taken);

private:
    static uint64_t newIdentity();
    struct Packed;
    VarStore *unpack(uint64_t index) const;
    void copyPackedFrom(const VarArray &source);
    // An element stored over a packed one takes its place.
    void dropPacked(uint64_t index);
    void freePacked();
    void detachNested(std::vector<VarArray *> &pending);
    // The key index: open addressing over positions in keys (plus one; 0 is an empty slot), at
    // most half full. A key record per entry and nothing beside it: a hash map's node per key
    // cost as much as the key.
    void indexKey(uint64_t position);
    void unindexKey(uint64_t position);
    void rebuildKeyIndex();
    int64_t findIndexedKey(std::wstring_view key) const;
    void dropKeysOf(int64_t index);

    PointerArrayManagerT<VarStore> elements;
    PointerArrayManagerT<VarArrayKey> *keys = nullptr;
    uint64_t count = 0;
    bool jsonElements = false;
    uint64_t stamp;
    // Built once an array has many keys, so maps decoded from large objects stay linear.
    std::vector<uint32_t> keyIndex;
    // holdsText's indexes, with and without case; made on the first question, owned.
    struct TextIndex;
    TextIndex *textIndexes = nullptr;
    // The packed elements (VarArrayPacked.cpp); owned.
    Packed *packed = nullptr;
};
