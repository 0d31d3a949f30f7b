// StrStoreEx: edits that keep, re-key or drop the recorded locations, and the extraction of
// a part of the string with its places.
#include <cstdint>
#include <cwchar>
#include <string>

#include "core/StrStoreEx.h"
#include "core/StrStoreExPlaces.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

std::wstring describePosition(int64_t index)
{
    return L"(position " + std::to_wstring(index) + L")";
}

// The text from index on, or a description of the index when it lies outside the text.
std::wstring textFrom(const StrStore &text, int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) > text.length())
        return describePosition(index);
    return std::wstring(text.getString() + index);
}

// CharPlaces::lowerBound for the located copies, which mostly come in the order of their
// indexes (a reader's tokens): the answer of the last copy and the one after it are tried before
// a search of the whole table. The answer is checked against the entries, so a remembered
// answer of another table or of an edited one costs only the search.
uint64_t lowerBoundNear(const CharPlaces &table, uint64_t index)
{
    thread_local uint64_t lastFound = 0;
    const uint64_t n = table.size();
    for (uint64_t k = lastFound; k <= n && k <= lastFound + 1; ++k) {
        if ((k == 0 || table[k - 1].index < index) && (k == n || table[k].index >= index)) {
            lastFound = k;
            return k;
        }
    }
    lastFound = table.lowerBound(index);
    return lastFound;
}

}  // namespace

// ---- edits that drop the locations -------------------------------------------------------

StrStoreEx &StrStoreEx::setString(const StrStore &text)
{
    clearLocData();
    StrStore::operator=(text);
    return *this;
}

StrStoreEx &StrStoreEx::setStringA(const char *utf8)
{
    clearLocData();
    StrStore::setStringA(utf8);
    return *this;
}

StrStoreEx &StrStoreEx::setText(const wchar_t *text, bool alsoPieces)
{
    clear(alsoPieces);
    StrStore::setString(text);
    return *this;
}

StrStoreEx &StrStoreEx::setRange(const wchar_t *start, const wchar_t *end, bool alsoPieces)
{
    clear(alsoPieces);
    if (start != nullptr && end >= start)
        StrStore::appendRange(start, end);
    return *this;
}

StrStoreEx &StrStoreEx::append(const wchar_t *text)
{
    clearLocData();
    StrStore::append(text);
    return *this;
}

StrStoreEx &StrStoreEx::appendPlain(const StrStore &text)
{
    clearLocData();
    StrStore::append(text);
    return *this;
}

StrStoreEx &StrStoreEx::appendChar(wchar_t c)
{
    if (c == 0)
        return *this;
    clearLocData();
    StrStore::appendChar(c);
    return *this;
}

void StrStoreEx::clearAndReserve(size_t capacity, bool alsoPieces)
{
    StrStore::clearAndReserve(capacity);
    clear(alsoPieces);
}

void StrStoreEx::shrinkToFit()
{
    StrStore::shrinkToFit();
    if (!pieces)
        return;
    if (pieces->texts)
        pieces->texts->shrinkToFit();
    if (pieces->located)
        pieces->located->shrinkToFit();
}

// ---- located appends ---------------------------------------------------------------------

StrStoreEx &StrStoreEx::append(const StrStoreEx &other)
{
    if (other.isEmpty())
        return *this;
    if (&other == this) {
        StrStoreEx copy(other);
        return append(copy);
    }
    const int64_t old = static_cast<int64_t>(stringLength);
    StrStore::append(static_cast<const StrStoreBase &>(other));
    if (!other.hasLocData()) {
        clearLocData();
        return *this;
    }
    LocStore first;
    other.deriveLocation(first, 0, 0);
    setLocation(first, old);
    if (!other.charLocs)
        return *this;
    const CharPlaces &entries = *other.charLocs;
    const uint64_t end = entries.lowerBound(other.length());
    for (uint64_t k = 0; k < end; ++k)
        setLocation(entries[k].place, old + static_cast<int64_t>(entries[k].index));
    return *this;
}

void StrStoreEx::appendRange(const StrStoreEx &src, int64_t start, int64_t end, uint32_t rangeFlags)
{
    if (rangeFlags & 1)
        end = static_cast<int64_t>(src.length()) - 1;
    if (src.isEmpty() || end < start)
        return;
    if (isEmpty() && !hasLocData() && !pieces && userFlags == 0 && pos == 0 && &src != this) {
        // Nothing here to keep: the range is taken in place, without a second string (tokens
        // are copied this way many times per rule).
        extract(src, *this, start, end);
        pos = 0;
        if (isEmpty())
            clearLocData();
        return;
    }
    StrStoreEx part;
    extract(src, part, start, end);
    append(part);
}

void StrStoreEx::appendRange(const StrStoreEx &src, const wchar_t *start, const wchar_t *end)
{
    if (start == nullptr || end == nullptr)
        return;
    const int64_t si = src.offsetOf(start);
    const int64_t ei = src.offsetOf(end);
    if (ei < si)
        return;
    appendRange(src, si, ei, 0);
}

void StrStoreEx::appendRangeChecked(const StrStoreEx &src, int64_t start, int64_t end, uint32_t rangeFlags)
{
    if (start >= 0)
        appendRange(src, start, end, rangeFlags);
}

void StrStoreEx::appendRangeWithLoc(const wchar_t *start, const wchar_t *end, const LocStore &loc)
{
    if (start == nullptr || end < start || start[0] == 0)
        return;
    setLocation(loc, static_cast<int64_t>(stringLength));
    StrStore::appendRange(start, end);
}

void StrStoreEx::appendRangeWithLoc(const wchar_t *text, const LocStore &loc)
{
    if (text == nullptr || text[0] == 0)
        return;
    appendRangeWithLoc(text, text + std::wcslen(text) - 1, loc);
}

void StrStoreEx::appendRangeWithEndLoc(const wchar_t *start, const wchar_t *end, const LocStore &loc)
{
    if (start == nullptr || end < start || start[0] == 0)
        return;
    LocStore first(loc);
    first.setColumn(loc.getColumn() - (end - start));
    setLocation(first, static_cast<int64_t>(stringLength));
    StrStore::appendRange(start, end);
}

StrStoreEx &StrStoreEx::prepend(const wchar_t *text, int64_t length)
{
    if (text == nullptr)
        return *this;
    const int64_t n = length < 0 ? static_cast<int64_t>(std::wcslen(text)) : length;
    StrStore::prependText(text, n);
    if (hasBaseLoc() && n > 0) {
        const int64_t column = baseLoc.getColumn();
        baseLoc.setColumn(n < column ? column - n : 1);
    }
    return *this;
}

// ---- extraction --------------------------------------------------------------------------

void StrStoreEx::extract(const StrStoreEx &src, StrStoreEx &out, int64_t si, int64_t ei)
{
    out.clear(true);
    try {
        const int64_t length = static_cast<int64_t>(src.length());
        // Formatted only for a failure's message: extraction runs at every tag.
        auto lengthText = [length] { return std::to_wstring(length); };
        auto text = [&src] { return std::wstring(src.getString(), src.length()); };
        if (ei < si - 1)
            throw Exception(L"9806047: StrStoreEx::getStringWithLoc(): end<(start-1)");
        if (!src.hasLocData()) {
            std::wstring message = textRow(TextRow::coreLocatedStringNoPlaces);
            message += textFrom(src, si) + L", string is " + text() + L", stringlength is " + lengthText();
            throw Exception(message.c_str());
        }
        if (si < 0) {
            std::wstring message = textRow(TextRow::coreLocatedStringStartOutside);
            message += describePosition(si) + L", string is " + text() + L", stringlength is " + lengthText();
            throw Exception(message.c_str());
        }
        if (ei > length - 1) {
            if (ei != length) {
                // The index, not the address: the text of an internal error is the same every run.
                std::wstring message = L"2006112701: StrStoreEx::getStringWithLoc(): end ";
                message += describePosition(ei) + textRow(TextRow::coreLocatedStringEndOutside) + textFrom(src, si);
                message += L", string is \"" + text() + L"\", stringlength is " + lengthText();
                throw Exception(message.c_str());
            }
            ei = length - 1;
        }
        LocStore location;
        if (si == ei + 1) {
            src.deriveLocation(location, ei >= 0 ? ei : si, 0);
            out.setBaseLoc(location);
            return;
        }
        // The whole span, NUL characters included: a copy shorter than the range measured over
        // the source would put its callers' offsets past its end.
        out.StrStore::setStringN(src.getString() + si, static_cast<size_t>(ei - si + 1));
        // One search of the table: the entry before the start places it, those after it up to
        // the end are copied.
        const uint64_t after = src.charLocs ? lowerBoundNear(*src.charLocs, static_cast<uint64_t>(si) + 1) : 0;
        placeFromNearest(location, si, src.charLocs.get(), after, src.entryAt(0));
        out.setBaseLoc(location);
        if (src.charLocs) {
            const CharPlaces &entries = *src.charLocs;
            for (uint64_t k = after; k < entries.size() && static_cast<int64_t>(entries[k].index) <= ei; ++k)
                out.setLocation(entries[k].place, static_cast<int64_t>(entries[k].index) - si);
        }
        if (si == 0 && src.pos <= static_cast<int64_t>(out.length()))
            out.pos = src.pos;
    } catch (const Exception &e) {
        rethrowWithCode(20110411119, e);
    }
}

void StrStoreEx::getStringWithLoc(StrStoreEx &out, const wchar_t *start, const wchar_t *end, int rangeFlags)
{
    if (stringLength == 0) {
        out.clear(true);
        return;
    }
    const int64_t last = static_cast<int64_t>(stringLength) - 1;
    int64_t si = start == nullptr ? 0 : offsetOf(start);
    int64_t ei = end == nullptr ? last : offsetOf(end);
    auto isSpace = (rangeFlags & 4) ? isHtmlWhitespace : isWhitespaceChar;
    auto inText = [last](int64_t i) { return i >= 0 && i <= last; };
    if (rangeFlags & 1) {
        while (si < ei && inText(ei) && isSpace(string[ei]))
            --ei;
    }
    if (rangeFlags & 2) {
        while (si <= ei && inText(si) && isSpace(string[si]))
            ++si;
    }
    if (&out == this) {
        if (si == 0) {
            removeLast(last - ei);
            return;
        }
        StrStoreEx part;
        extract(*this, part, si, ei);
        *this = std::move(part);
        return;
    }
    extract(*this, out, si, ei);
}

void StrStoreEx::getStringFrom(StrStoreEx &out, int64_t index)
{
    if (string == nullptr) {
        out.clear(true);
        return;
    }
    if (&out == this) {
        if (index == 0)
            return;
        StrStoreEx part;
        extract(*this, part, index, static_cast<int64_t>(stringLength) - 1);
        *this = std::move(part);
        return;
    }
    extract(*this, out, index, static_cast<int64_t>(stringLength) - 1);
}

void StrStoreEx::trim()
{
    if (hasLocData())
        getStringWithLoc(*this, nullptr, nullptr, 3);
    else
        StrStore::trim();
}

void StrStoreEx::trimLeft()
{
    if (hasLocData())
        getStringWithLoc(*this, nullptr, nullptr, 6);
    else
        StrStore::trimLeftEx();
}

void StrStoreEx::removeLast(int64_t n)
{
    if (n < 1)
        return;
    if (static_cast<uint64_t>(n) >= stringLength)
        StrStore::clear();
    else
        truncateTo(static_cast<size_t>(stringLength - static_cast<uint64_t>(n)));
    if (charLocs) {
        forgetSpareCandidate(charLocs.get());
        charLocs->truncateFrom(stringLength < 1 ? 1 : stringLength);
    }
}
