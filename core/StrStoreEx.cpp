// StrStoreEx: construction, copying, the location table and attached texts.
#include "core/StrStoreEx.h"

#include <cstdint>
#include <utility>

#include "core/StrStoreExPlaces.h"

StrStoreEx::StrStoreEx() = default;

StrStoreEx::StrStoreEx(int a, int b, int c) : StrStore(a, b, c) {}

StrStoreEx::StrStoreEx(int a, size_t capacity) : StrStore(a, capacity) {}

StrStoreEx::StrStoreEx(const StrStore &text) : StrStore(text) {}

StrStoreEx::StrStoreEx(const wchar_t *text) : StrStore(text) {}

StrStoreEx::StrStoreEx(const StrStoreEx &other)
    : StrStore(static_cast<const StrStore &>(other)), userFlags(other.userFlags), pos(other.pos)
{
    // Runs after the base has copied the text, because the table is cut to this string's length.
    // It also sets the base place flag, which the initializer list leaves out.
    copyLocationsFrom(other);
    copyPiecesFrom(other);
}

StrStoreEx::StrStoreEx(const StrStoreEx *source, unsigned copyFlags)
    : StrStore(static_cast<const StrStore *>(source), copyFlags)
{
    // A null source leaves the places, cursor, user flags and attached texts at their defaults.
    // The copy flags affect only the base text.
    if (source == nullptr)
        return;
    userFlags = source->userFlags;
    pos = source->pos;
    copyLocationsFrom(*source);
    copyPiecesFrom(*source);
}

// Moving the table's pointer keeps its address, so the spare table bookkeeping below still
// recognises it in its new owner.
StrStoreEx::StrStoreEx(StrStoreEx &&other) noexcept
    : StrStore(std::move(static_cast<StrStore &>(other))), pieces(std::move(other.pieces)),
      charLocs(std::move(other.charLocs)), userFlags(other.userFlags), pos(other.pos)
{
    if (other.hasBaseLoc()) {
        baseLoc = other.baseLoc;
        flags |= baseLocValid;
    }
}

StrStoreEx::~StrStoreEx() = default;

StrStoreEx &StrStoreEx::operator=(const StrStoreEx &other)
{
    // Without this test a self-assignment would lose its places, since copyLocationsFrom clears
    // the target before it reads the source.
    if (this == &other)
        return *this;
    StrStore::operator=(static_cast<const StrStore &>(other));
    userFlags = other.userFlags;
    pos = other.pos;
    copyLocationsFrom(other);
    copyPiecesFrom(other);
    return *this;
}

StrStoreEx &StrStoreEx::operator=(StrStoreEx &&other) noexcept
{
    if (this == &other)
        return *this;
    StrStore::move(other);
    pieces = std::move(other.pieces);
    charLocs = std::move(other.charLocs);
    // This string's own base place must not survive when the other has none.
    flags &= ~baseLocValid;
    if (other.hasBaseLoc()) {
        baseLoc = other.baseLoc;
        flags |= baseLocValid;
    }
    userFlags = other.userFlags;
    pos = other.pos;
    return *this;
}

// The characters must already be in place when this is called: entries are cut by this string's
// length, not by the other's.
void StrStoreEx::copyAllButText(const StrStoreEx &other)
{
    if (this == &other)
        return;
    userFlags = other.userFlags;
    pos = other.pos;
    copyLocationsFrom(other);
    copyPiecesFrom(other);
}

namespace spareCharPlaces {

// One small table dropped by clearLocData is kept for the next text that records places: the
// scanner's text tokens of a few blank lines each get one and drop it at once. Only the table
// made last by createCharLocs and grown by set alone goes back, so its room stays as small as
// its entries; a table reserved, cut or thinned never does.
constexpr uint64_t maxEntries = 64;
// Both variables are per thread, so tables are reused without locking.
thread_local std::unique_ptr<CharPlaces> spare;
// Serves only for comparing addresses and is not dereferenced here; the table it names may already
// be gone.
thread_local const CharPlaces *issued = nullptr;

}  // namespace spareCharPlaces

// Withdraws a table from reuse, so that clearLocData frees it instead of keeping it as the spare.
// Call it before a change that can leave the table with more room than its entries need.
void forgetSpareCandidate(const CharPlaces *table)
{
    if (table == spareCharPlaces::issued)
        spareCharPlaces::issued = nullptr;
}

void StrStoreEx::copyLocationsFrom(const StrStoreEx &other)
{
    clearLocData();
    if (other.hasBaseLoc()) {
        baseLoc = other.baseLoc;
        flags |= baseLocValid;
    }
    if (!other.charLocs)
        return;
    // Entries past the text's end are not carried over.
    charLocs = std::make_unique<CharPlaces>(*other.charLocs);
    if (charLocs.get() == spareCharPlaces::issued)  // the issued one's address, freed and reused
        spareCharPlaces::issued = nullptr;
    // The index equal to the length is kept, as it stands for the place just after the last
    // character. With 5 characters the cut starts at 6, so an entry at 5 stays.
    charLocs->truncateFrom(stringLength + 1);
}

void StrStoreEx::copyPiecesFrom(const StrStoreEx &other)
{
    // The old texts go first, so a source without any leaves this string without them too.
    pieces.reset();
    if (!other.pieces)
        return;
    pieces = std::make_unique<Pieces>();
    if (other.pieces->texts)
        pieces->texts = std::make_unique<PointerArrayManagerT<StrStore>>(*other.pieces->texts);
    if (other.pieces->located)
        pieces->located = std::make_unique<PointerArrayManagerT<StrStoreEx>>(*other.pieces->located);
}

// ---- the location table ------------------------------------------------------------------

void StrStoreEx::setLocation(const LocStore &location, int64_t index)
{
    // Negative indexes are ignored, and index 0 goes to the base place without creating a table.
    // There is no check against the text's length.
    if (index < 0)
        return;
    if (index == 0) {
        setBaseLoc(location);
        return;
    }
    createCharLocs();
    charLocs->set(static_cast<uint64_t>(index), location);
}

void StrStoreEx::setLocation(int64_t line, int64_t column, int64_t index)
{
    LocStore location;
    location.setLine(line);
    location.setColumn(column);
    setLocation(location, index);
}

void StrStoreEx::adoptLocation(LocStore *location, int64_t index)
{
    // Takes ownership before any test, so the object is freed on every path, including the one for
    // a negative index.
    std::unique_ptr<LocStore> owned(location);
    if (index < 0)
        return;
    if (index == 0) {
        baseLoc.assignOrReset(owned.get());
        flags |= baseLocValid;
        return;
    }
    // A null location removes the entry at that index, and no table is created just for that.
    if (!owned) {
        if (charLocs) {
            forgetSpareCandidate(charLocs.get());
            charLocs->erase(static_cast<uint64_t>(index));
        }
        return;
    }
    createCharLocs();
    charLocs->set(static_cast<uint64_t>(index), *owned);
}

// Does nothing when a table exists, so callers need not check first. Otherwise it takes the spare,
// which leaves the spare slot empty, or makes a new table.
void StrStoreEx::createCharLocs()
{
    if (charLocs)
        return;
    if (spareCharPlaces::spare)
        charLocs = std::move(spareCharPlaces::spare);
    else
        charLocs = std::make_unique<CharPlaces>();
    // Only the newest table is a candidate for reuse; issuing this one ends the candidacy of the
    // one before.
    spareCharPlaces::issued = charLocs.get();
}

void StrStoreEx::reserveCharLocs(uint64_t count)
{
    createCharLocs();
    // Reserved room can exceed the entries, which rules the table out as a spare.
    forgetSpareCandidate(charLocs.get());
    charLocs->reserve(count);
}

const CharPlaces &StrStoreEx::charLocEntries() const
{
    // One shared empty table lets callers loop over the entries without testing for a table.
    static const CharPlaces none;
    return charLocs ? *charLocs : none;
}

bool StrStoreEx::hasValidCharLoc(int64_t index) const
{
    const LocStore *entry = getCharLoc(index);
    return entry != nullptr && entry->isValid();
}

void StrStoreEx::clearLocData()
{
    flags &= ~baseLocValid;
    if (!charLocs)
        return;
    if (charLocs.get() == spareCharPlaces::issued) {
        spareCharPlaces::issued = nullptr;
        // There is room for one spare only. With the slot free, a table of 64 entries is kept and
        // one of 65 is freed.
        if (!spareCharPlaces::spare && charLocs->size() <= spareCharPlaces::maxEntries) {
            // Emptied before it is stored, so the next text does not inherit old places.
            charLocs->truncateFrom(0);
            spareCharPlaces::spare = std::move(charLocs);
            return;
        }
    }
    charLocs.reset();
}

uint64_t StrStoreEx::usedEnd() const
{
    // The table holds only indexes from 1 up, so an end of 0 or 1 means it adds nothing and the
    // base place alone decides between 1 and 0.
    const uint64_t n = charLocs ? charLocs->endIndex() : 0;
    if (n > 1)
        return n;
    return hasBaseLoc() ? 1 : 0;
}

int64_t StrStoreEx::offsetOf(const wchar_t *ptr) const
{
    // Works on integers because the pointer may lie outside the text, where subtracting pointers
    // is undefined. The result can be negative or beyond the length, so callers have to check its
    // range.
    auto at = reinterpret_cast<intptr_t>(ptr);
    auto base = reinterpret_cast<intptr_t>(getString());
    return static_cast<int64_t>((at - base) / static_cast<intptr_t>(sizeof(wchar_t)));
}

// ---- attached texts ----------------------------------------------------------------------

void StrStoreEx::setPiece(uint64_t index, const StrStore &text)
{
    if (!pieces)
        pieces = std::make_unique<Pieces>();
    if (!pieces->texts)
        pieces->texts = std::make_unique<PointerArrayManagerT<StrStore>>(true);
    // The array gets its own copy, so the caller's text may change or go away afterwards.
    auto copy = std::make_unique<StrStore>(&text, StrStore::allocExact);
    pieces->texts->setAt(copy.get(), index, true, 0);
    // Given up only after setAt has returned, so the copy is still freed if setAt throws.
    copy.release();
}

// The returned text still belongs to the array, so the caller must not delete it.
StrStore *StrStoreEx::getPiece(uint64_t index) const
{
    if (!pieces || !pieces->texts)
        return nullptr;
    return pieces->texts->get(index);
}
