#include "engine/html/TokenText.h"

#include <cstring>
#include <cwchar>

#include "core/StrStoreExPlaces.h"

namespace {

void appendRun(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &place)
{
    out.appendRangeWithLoc(from, to, place);
}

// appendRun for the runs of a located copy, which are mostly a short name or value: a run
// without a NUL at either end is appended whole, so the general append's NUL handling is skipped.
void appendCopiedRun(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &place)
{
    if (from > to || *from == 0 || *to == 0) {
        appendRun(out, from, to, place);
        return;
    }
    out.setLocation(place, static_cast<int64_t>(out.length()));
    out.StrStore::append(from, static_cast<int64_t>(to - from) + 1);
}

// The characters alone, into the room the text has when they fit: the general append would
// look for NULs and for a run inside the text itself, which a document line never is.
void appendChars(StrStoreEx &out, const wchar_t *from, size_t n)
{
    const size_t length = out.length();
    if (length + n < out.capacity()) {
        // memcpy itself: the C library's wmemcpy is a call more on the way to it.
        std::memcpy(out.data() + length, from, n * sizeof(wchar_t));
        out.setWrittenLength(length + n);
        return;
    }
    out.StrStore::append(from, static_cast<int64_t>(n));
}

}  // namespace

void appendCleanRun(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &place)
{
    if (out.isEmpty())
        out.setBaseLoc(place);
    else
        out.setLocation(place, static_cast<int64_t>(out.length()));
    appendChars(out, from, static_cast<size_t>(to - from) + 1);
}

void placeAt(StrStoreEx &out, const LocStore &place, int64_t index)
{
    out.setLocation(place, index);
}

void copyLocated(StrStoreEx &out, const StrStoreEx &src)
{
    out.clear(true);
    if (src.isEmpty()) {
        if (src.hasBaseLoc())
            out.setBaseLoc(src.locationAt(0, 0));
        return;
    }
    appendLocatedRange(out, src, 0, static_cast<int64_t>(src.length()) - 1);
}

LocStore placeOnLine(int64_t line, const wchar_t *lineStart, const wchar_t *p, int64_t length)
{
    LocStore place(line, static_cast<int64_t>(p - lineStart) + 1);
    place.setLength(length);
    return place;
}

void appendSourceRange(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &firstPlace)
{
    if (from == nullptr || to < from)
        return;
    const size_t n = static_cast<size_t>(to - from) + 1;
    if (std::wmemchr(from, 0, n) == nullptr) {
        appendRun(out, from, to, firstPlace);
        return;
    }
    placeAt(out, firstPlace, static_cast<int64_t>(out.length()));
    for (const wchar_t *p = from; p <= to; ++p)
        out.StrStore::appendChar(*p != 0 ? *p : L'\xFFFD');
}

void appendLocatedRange(StrStoreEx &out, const StrStoreEx &src, int64_t first, int64_t last)
{
    if (first < 0 || last < first || static_cast<size_t>(last) >= src.length())
        return;
    const wchar_t *text = src.getString();
    if (!src.hasCharLocTable()) {
        // Most tags lie on one line and are placed by their first character alone.
        LocStore place;
        placeFromNearest(place, first, nullptr, 0, src.getCharLoc(0));
        appendCopiedRun(out, text + first, text + last, place);
        return;
    }
    // One search of the places serves the first character's place and the runs after it.
    const CharPlaces &recorded = src.charLocEntries();
    const uint64_t after = recorded.lowerBound(static_cast<uint64_t>(first) + 1);
    LocStore place;
    placeFromNearest(place, first, &recorded, first >= 1 ? after : 0, src.getCharLoc(0));
    int64_t runStart = first;
    for (uint64_t e = after; e < recorded.size() && static_cast<int64_t>(recorded[e].index) <= last; ++e) {
        const int64_t k = static_cast<int64_t>(recorded[e].index);
        appendCopiedRun(out, text + runStart, text + k - 1, place);
        place = recorded[e].place;
        runStart = k;
    }
    appendCopiedRun(out, text + runStart, text + last, place);
}

void setLocatedRange(StrStoreEx &out, const StrStoreEx &src, int64_t first, int64_t last)
{
    // The usual item: one line's run into a cleared text, placed by its first character alone.
    if (out.isNotEmpty() || out.hasCharLocTable() || src.hasCharLocTable() || first < 0 || last < first ||
        static_cast<size_t>(last) >= src.length()) {
        appendLocatedRange(out, src, first, last);
        return;
    }
    const wchar_t *text = src.getString();
    if (text[first] == 0 || text[last] == 0) {
        appendLocatedRange(out, src, first, last);
        return;
    }
    LocStore place;
    if (src.hasBaseLoc()) {
        place = *src.getCharLoc(0);
        if (place.getColumn() >= 1)
            place.setColumn(place.getColumn() + first);
    }
    out.setBaseLoc(place);
    appendChars(out, text + first, static_cast<size_t>(last - first) + 1);
}

void setLocatedText(StrStoreEx &out, const wchar_t *text, const LocStore &place)
{
    out.clear(true);
    if (text != nullptr && text[0] != 0)
        out.appendRangeWithLoc(text, text + std::wcslen(text) - 1, place);
    else
        out.setBaseLoc(place);
}

StrStoreEx &LocatedCopies::take(const StrStoreEx &src)
{
    if (inUse == copies.size())
        copies.push_back(std::make_unique<StrStoreEx>());
    StrStoreEx &copy = *copies[inUse];
    copyLocated(copy, src);
    inUse++;  // only once the copy is made: a lease that throws is never released
    return copy;
}

LocatedCopies::Lease::Lease(LocatedCopies &copies, const StrStoreEx &src) : copies(copies), held(copies.take(src)) {}
