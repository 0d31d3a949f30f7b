#include "engine/html/TokenText.h"

#include <cwchar>

namespace {

// The place table of a located text is indexed by character; set one entry further each time
// it would be copied whole per entry, so it grows by doubling instead.
void reserveFor(StrStoreEx &out, int64_t index)
{
    if (index <= 0)
        return;
    uint64_t slots = 16;
    while (slots <= static_cast<uint64_t>(index))
        slots *= 2;
    out.reserveCharLocs(slots);
}

void appendRun(StrStoreEx &out, const wchar_t *from, const wchar_t *to, const LocStore &place)
{
    reserveFor(out, static_cast<int64_t>(out.length()));
    out.appendRangeWithLoc(from, to, place);
}

}  // namespace

void placeAt(StrStoreEx &out, const LocStore &place, int64_t index)
{
    reserveFor(out, index);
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
    LocStore place;
    src.getLocation(place, first, 0);
    int64_t runStart = first;
    for (int64_t k = first + 1; k <= last; ++k) {
        const LocStore *recorded = src.getCharLoc(k);
        if (recorded == nullptr)
            continue;
        appendRun(out, text + runStart, text + k - 1, place);
        place = *recorded;
        runStart = k;
    }
    appendRun(out, text + runStart, text + last, place);
}

void setLocatedText(StrStoreEx &out, const wchar_t *text, const LocStore &place)
{
    out.clear(true);
    if (text != nullptr && text[0] != 0)
        out.appendRangeWithLoc(text, text + std::wcslen(text) - 1, place);
    else
        out.setBaseLoc(place);
}
