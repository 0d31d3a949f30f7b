#pragma once
// Where one resolved piece of an attribute value stands in the source, with the text the piece
// came from when the resolver kept one (a character reference, for example).
#include <memory>

#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"

class ValueLocation {
public:
    ValueLocation(const LocStore &where, const wchar_t *pieceText)
        : location(where), text(pieceText != nullptr ? std::make_unique<StrStore>(pieceText) : nullptr)
    {}

    const LocStore &getLocation() const { return location; }
    // Null when the entry has no text.
    const wchar_t *getText() const { return text ? text->getString() : nullptr; }

private:
    LocStore location;
    std::unique_ptr<StrStore> text;
};

// The value locations of one attribute; the list itself is made on the first add.
class ValueLocationList {
public:
    void add(const LocStore &where, const wchar_t *pieceText)
    {
        if (!entries)
            entries = std::make_unique<PointerArrayManagerT<ValueLocation>>(true);
        entries->push(new ValueLocation(where, pieceText));
    }
    uint64_t count() const { return entries ? entries->getCount() : 0; }
    // Null for an index outside the list or before the first add.
    const ValueLocation *at(uint64_t index) const { return entries ? entries->get(index) : nullptr; }
    void clear()
    {
        if (entries)
            entries->clear();
    }
    bool exists() const { return entries != nullptr; }

private:
    std::unique_ptr<PointerArrayManagerT<ValueLocation>> entries;
};
