/*
 * Builds texts that remember where in the source their characters stood. Ranges are inclusive at
 * both ends, so a single character has equal ends and a last position before the first adds
 * nothing.
 */
#include "engine/TokenText.h"

#include <cwchar>

LocStore placeOnLine(int64_t line, const wchar_t *lineStart, const wchar_t *p, int64_t length)
{
    // Columns count from 1: a pointer four characters past lineStart gives column 5.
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
        out.appendRangeWithLoc(from, to, firstPlace);
        return;
    }
    // Recorded before the loop, while the length is still the index of the first character added.
    // Each NUL becomes one U+FFFD, so the length matches the source.
    out.setLocation(firstPlace, static_cast<int64_t>(out.length()));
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
        // With first 2, last 9 and a place recorded at 5, this adds 2 to 4, and the call after the
        // loop adds 5 to 9.
        out.appendRangeWithLoc(text + runStart, text + k - 1, place);
        place = *recorded;
        runStart = k;
    }
    out.appendRangeWithLoc(text + runStart, text + last, place);
}

void setLocatedText(StrStoreEx &out, const wchar_t *text, const LocStore &place)
{
    out.clear(true);
    if (text != nullptr && text[0] != 0)
        out.appendRangeWithLoc(text, text + std::wcslen(text) - 1, place);
    else
        out.setBaseLoc(place);
}
