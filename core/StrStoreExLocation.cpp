// StrStoreEx: deriving the source location of a character from the nearest recorded entry.
#include <string>

#include "core/StrStoreEx.h"
#include "core/StrStoreExPlaces.h"
#include "core/WideText.h"

// Finds the source place of a character from sparse records: baseLoc for the first character and
// charLocs for later ones. getLocation checks the index and hands over to deriveLocation, which
// works from the nearest entry at or before it. Mode 0 asks for the place alone; modes 1 and 2 add
// the length of the run on the same line, without and with trailing whitespace. Mode 3 measures to
// the end of the text, and mode 4 skips whitespace first and then acts as mode 2. The remaining
// methods choose an index and a mode.
void StrStoreEx::getLocation(LocStore &out, int64_t index, int mode) const
{
    // A text placed by its first character alone (a tag name or value): the place and run
    // length deriveLocation gives, without its search of the places.
    if (!charLocs && mode >= 0 && mode <= 2 && index >= 0 && static_cast<uint64_t>(index) <= stringLength) {
        if (!hasBaseLoc()) {
            out.reset();
            return;
        }
        out = baseLoc;
        // All characters share the base line here, so only the column moves: base column 7 and
        // index 3 give column 10.
        out.advanceColumn(index);
        if (mode == 0 || stringLength == 0)
            return;
        if (stringLength < 2) {
            out.setLength(1);
            return;
        }
        int64_t last = static_cast<int64_t>(stringLength) - 1;
        // For "name  " at index 0, mode 1 moves last from 5 back to 3 and gives length 4, where
        // mode 2 gives 6. Stopping at index keeps at least one character in the run.
        if (mode == 1)
            while (last > index && isWhitespaceChar(string[last]))
                --last;
        out.setLength(last - index + 1);
        return;
    }
    out.reset();
    if (!hasLocData())
        return;
    try {
        // An index equal to stringLength is accepted and stands for the position just past the
        // last character.
        if (index < 0 || static_cast<uint64_t>(index) > stringLength) {
            std::wstring text = L"9806043: StrStoreEx::getLocation(): (index<0) || (index>=size()), string is ";
            text += getString();
            text += L", index is ";
            text += std::to_wstring(static_cast<uint64_t>(index));
            throw Exception(text.c_str());
        }
        deriveLocation(out, index, mode);
    } catch (const Exception &e) {
        rethrowWithCode(20110411116, e);
    }
}

// Does not check the index itself, so callers pass one that is within the text or at its end.
void StrStoreEx::deriveLocation(LocStore &out, int64_t index, int mode) const
{
    if (mode == 3) {
        deriveMode3(out, index);
        return;
    }
    if (mode == 4) {
        int64_t at = index;
        const int64_t length = static_cast<int64_t>(stringLength);
        while (at < length && isWhitespaceChar(string[at]))
            ++at;
        // If only whitespace follows, the original index is used.
        deriveLocation(out, at < length ? at : index, 2);
        return;
    }
    // Searching for index + 1 gives the first entry behind the character, so the entry before that
    // is the nearest one at or before it. With entries at 4 and 9, index 6 gives position 1, and
    // the entry at 4 applies.
    const uint64_t after = charLocs && index >= 1 ? charLocs->lowerBound(static_cast<uint64_t>(index) + 1) : 0;
    if (!placeFromNearest(out, index, charLocs.get(), after, entryAt(0)) || mode == 0 || stringLength == 0)
        return;
    addRunLength(out, index, out.getLine(), mode == 1);
}

// The length becomes the extent of the characters from index on that share its line.
void StrStoreEx::addRunLength(LocStore &out, int64_t index, int64_t line0, bool dropTrailingSpace) const
{
    const int64_t length = static_cast<int64_t>(stringLength);
    if (length < 2) {
        out.setLength(1);
        return;
    }
    int64_t p = index + 1;
    int64_t upper = static_cast<int64_t>(usedEnd());
    if (upper > length) {
        // The last entry at or before the end.
        upper = 0;
        if (charLocs) {
            const uint64_t after = charLocs->lowerBound(static_cast<uint64_t>(length) + 1);
            if (after > 0)
                upper = static_cast<int64_t>((*charLocs)[after - 1].index);
        }
    }
    // No entry lies far enough ahead to end the run, so it reaches the last character.
    if (upper <= p) {
        p = length - 1;
    } else {
        // The run ends before the first entry on another line, else at upper.
        const int64_t from = p;
        p = upper;
        const uint64_t n = charLocs ? charLocs->size() : 0;
        for (uint64_t k = charLocs ? charLocs->lowerBound(static_cast<uint64_t>(from)) : 0; k < n; ++k) {
            const CharPlaces::Entry &entry = (*charLocs)[k];
            if (static_cast<int64_t>(entry.index) >= upper)
                break;
            // The run stops just before the line changes. From index 5, with upper at 20 and an
            // entry on another line at 12, p becomes 11 and the length 7.
            if (entry.place.getLine() != line0) {
                p = static_cast<int64_t>(entry.index) - 1;
                break;
            }
        }
    }
    if (dropTrailingSpace) {
        // Never goes below index, so a run of whitespace alone keeps length 1.
        while (p > index && isWhitespaceChar(string[p]))
            --p;
    }
    out.setLength(p - index + 1);
}

// Measures by source columns instead of counting characters, provided the start and the last
// character share a line. Columns 5 and 14 give length 10, even if the text between them holds
// fewer characters. On different lines it falls back to the run of mode 2.
void StrStoreEx::deriveMode3(LocStore &out, int64_t index) const
{
    const int64_t length = static_cast<int64_t>(stringLength);
    if (length == 0) {
        deriveLocation(out, index, 2);
        return;
    }
    int64_t i = index;
    for (;;) {
        LocStore here;
        deriveLocation(here, i, 0);
        if (here.getLine() >= 1) {
            LocStore last;
            deriveLocation(last, length - 1, 0);
            if (last.getLine() == here.getLine()) {
                here.setLength(last.getColumn() - here.getColumn() + 1);
                out = here;
            } else {
                deriveLocation(out, i, 2);
            }
            return;
        }
        // Looks ahead only if this character has no entry of its own. The search starts at i + 1,
        // so i grows with each round and the loop ends.
        if (entryAt(static_cast<uint64_t>(i)) == nullptr && charLocs) {
            // The next entry within the text.
            const uint64_t k = charLocs->lowerBound(static_cast<uint64_t>(i) + 1);
            if (k < charLocs->size()) {
                const CharPlaces::Entry &next = (*charLocs)[k];
                if (static_cast<int64_t>(next.index) < length && next.place.getLine() >= 1) {
                    i = static_cast<int64_t>(next.index);
                    continue;
                }
            }
        }
        // No usable place was found ahead, so the answer is derived from the index first asked
        // for.
        deriveLocation(out, index, 2);
        return;
    }
}

// The forgiving form: a null pointer, one outside the text or an Exception raised on the way
// leaves an empty place instead of reaching the caller.
void StrStoreEx::getLocation(LocStore &out, const wchar_t *ptr, int mode) const
{
    out.reset();
    if (ptr == nullptr || string == nullptr)
        return;
    int64_t index = offsetOf(ptr);
    if (index < 0 || static_cast<uint64_t>(index) > stringLength)
        return;
    try {
        getLocation(out, index, mode);
    } catch (const Exception &) {
        out.reset();
    }
}

// A negative index leaves out exactly as the caller passed it; it is not reset.
void StrStoreEx::getLocationChecked(LocStore &out, int64_t index, int mode) const
{
    if (index >= 0)
        getLocation(out, index, mode);
}

LocStore StrStoreEx::locationAt(int64_t index, int mode) const
{
    LocStore out;
    getLocation(out, index, mode);
    return out;
}

LocStore StrStoreEx::locationAtPtr(const wchar_t *ptr, int mode) const
{
    LocStore out;
    getLocation(out, ptr, mode);
    return out;
}

LocStore StrStoreEx::runLocationAtPtr(const wchar_t *ptr) const
{
    return locationAtPtr(ptr, 1);
}

// Uses mode 2 from the first character, so trailing whitespace counts towards the length.
void StrStoreEx::getRunLocation(LocStore &out) const
{
    getLocation(out, int64_t{0}, 2);
}

void StrStoreEx::getStringLocation(LocStore &out) const
{
    if (hasBaseLoc() && !charLocs) {
        // A positive length already recorded with the base place wins over the text's own length,
        // which need not match it. The fallback counts the whole text, including trailing
        // whitespace.
        out = baseLoc;
        if (out.getLength() <= 0)
            out.setLength(static_cast<int64_t>(stringLength));
        return;
    }
    getLocation(out, int64_t{0}, 1);
}

LocStore StrStoreEx::stringLocation() const
{
    LocStore out;
    getStringLocation(out);
    return out;
}

// Gives the place of the text without whitespace at either end. For "  ab " with only a base place
// at column 10, first is 2 and last is 3, which gives column 12 and length 2.
void StrStoreEx::getTrimmedLocation(LocStore &out) const
{
    out.reset();
    if (stringLength == 0 || !hasLocData())
        return;
    try {
        const int64_t length = static_cast<int64_t>(stringLength);
        int64_t first = 0;
        while (first < length && isWhitespaceChar(string[first]))
            ++first;
        int64_t last = length - 1;
        while (last > 0 && isWhitespaceChar(string[last]))
            --last;
        // The text is all whitespace: first ran to the length while last stopped at 0.
        if (last < first) {
            getLocation(out, int64_t{0}, 3);
            return;
        }
        StrStoreEx part(*this);
        part.pos = first;
        // The copy is cut down in place, so this object stays unchanged and the run measured next
        // cannot reach into the trimmed ends.
        part.getStringWithLoc(part, part.getString() + first, part.getString() + last, 0);
        if (part.isNotEmpty())
            part.getLocation(out, int64_t{0}, 1);
        else
            getLocation(out, int64_t{0}, 3);
    } catch (const Exception &e) {
        rethrowWithCode(20110411117, e);
    }
}

LocStore StrStoreEx::trimmedLocation() const
{
    LocStore out;
    getTrimmedLocation(out);
    return out;
}
