// StrStoreEx: located edits that rebuild the string and keep every character's place.
#include <cwchar>
#include <utility>

#include "core/StrStoreEx.h"
#include "core/StrStoreExPlaces.h"
#include "core/WideText.h"

namespace {

// Shortens or rewrites the text while the characters that remain keep their source places.
// chopCharacters and removeQuotes have the remaining part extracted together with its places and
// then move it over this object, which also replaces the old cursor and flags. replaceDelimited
// builds a new string for each replacement and shifts the recorded entries itself. hasColumnJump
// changes nothing and only compares recorded columns.
bool isNameRunChar(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || c == L'_' || c == L'.' || c == L'[' || c == L']';
}

}  // namespace

// Removes the first n characters and returns how many went. Flag 4 is required, even when n is
// below 1. If n reaches the length, everything is cleared and the old length is returned.
int64_t StrStoreEx::chopCharacters(int64_t n, int chopFlags)
{
    if (!(chopFlags & 4))
        throw Exception(L"StrStoreEx::chopCharacters(): flags not supported");
    if (n < 1)
        return 0;
    if (static_cast<uint64_t>(n) < stringLength) {
        // A text placed by its first character alone (an end tag's name at every end tag) is
        // chopped where it stands; the rebuild below gives the same text, place and state.
        if (hasBaseLoc() && !charLocs && !pieces) {
            LocStore first;
            // The place of character n becomes the new base place: a base column of 10 and n of 2
            // give column 12.
            placeFromNearest(first, n, nullptr, 0, &baseLoc);
            const size_t kept = static_cast<size_t>(stringLength - static_cast<uint64_t>(n));
            // Source and target overlap, so this has to be a move and not a plain copy.
            std::wmemmove(string, string + n, kept);
            truncateTo(kept);
            baseLoc = first;
            flags = baseLocValid;
            userFlags = 0;
            pos = 0;
            return n;
        }
        StrStoreEx rest;
        // Extraction throws for a text without any recorded place, so a partial chop needs
        // location data.
        getStringFrom(rest, n);
        *this = std::move(rest);
        return n;
    }
    const int64_t removed = static_cast<int64_t>(stringLength);
    clear(true);
    return removed;
}

// Removes one pair, and only if the last character equals the opening quote. Like a partial chop
// it needs recorded places.
bool StrStoreEx::removeQuotes()
{
    if (stringLength < 2 || !isQuoteChar(string[0]) || string[stringLength - 1] != string[0])
        return false;
    StrStoreEx inner;
    // Both pointers are inclusive. For a text of just two quotes the end lies one before the
    // start, which extraction accepts as an empty text placed at the opening quote.
    getStringWithLoc(inner, string + 1, string + stringLength - 2, 0);
    *this = std::move(inner);
    return true;
}

// Replaces each region from an opening delimiter through the next closing one and returns the
// number replaced. A negative replacementLength means the replacement is measured up to its NUL.
int64_t StrStoreEx::replaceDelimited(const wchar_t *open, int64_t openLength, const wchar_t *close, int64_t closeLength,
                                     const wchar_t *replacement, int64_t replacementLength, uint32_t delimitedFlags)
{
    if (open == nullptr || close == nullptr || replacement == nullptr || openLength <= 0 || closeLength <= 0)
        return 0;
    if (replacementLength < 0)
        replacementLength = static_cast<int64_t>(std::wcslen(replacement));
    int64_t count = 0;
    try {
        int64_t at = 0;
        for (;;) {
            const int64_t length = static_cast<int64_t>(stringLength);
            int64_t found = -1;
            for (int64_t i = at; i + openLength <= length; ++i) {
                if (std::wcsncmp(string + i, open, static_cast<size_t>(openLength)) == 0) {
                    found = i;
                    break;
                }
            }
            if (found < 0)
                return count;
            const wchar_t *after = string + found + openLength;
            bool skip = false;
            // Flag 2 leaves an opening delimiter alone when the closing one follows directly, flag
            // 4 when "xml" follows.
            if ((delimitedFlags & 2) && std::wcsncmp(after, close, static_cast<size_t>(closeLength)) == 0)
                skip = true;
            if ((delimitedFlags & 4) && std::wcsncmp(after, L"xml", 3) == 0)
                skip = true;
            // Flag 8 accepts only a name that starts with a letter and runs up to '(' or '#'. With
            // "$" as the opening delimiter, "$a.b(" qualifies and "$a b" does not.
            if (delimitedFlags & 8) {
                const wchar_t *p = after;
                bool named = isAsciiLetter(*p);
                while (named && isNameRunChar(*p))
                    ++p;
                if (!named || (*p != L'(' && *p != L'#'))
                    skip = true;
            }
            if (skip) {
                // Going on by one character, not by the whole delimiter, still finds an
                // overlapping one: "{{" in "{{{" is tried at 0 and then at 1.
                at = found + 1;
                continue;
            }
            int64_t closeAt = -1;
            for (int64_t i = found + openLength; i + closeLength <= length; ++i) {
                if (std::wcsncmp(string + i, close, static_cast<size_t>(closeLength)) == 0) {
                    closeAt = i;
                    break;
                }
            }
            // An unclosed region stays as it is; replacements already made are kept.
            if (closeAt < 0)
                return count;
            const int64_t regionEnd = closeAt + closeLength;  // first character after the region
            // In "a<?x?>b" the region runs from 1 to 6. A replacement of 2 characters gives a
            // delta of -3, so 'b' moves from 6 to 3.
            const int64_t delta = replacementLength - (regionEnd - found);

            StrStoreEx result(0, static_cast<size_t>(length + delta + 1));
            result.StrStore::append(string, found);
            result.StrStore::append(replacement, replacementLength);
            result.StrStore::append(string + regionEnd, length - regionEnd);
            if (hasLocData()) {
                // Derived from the old text, since the entry that places this character may lie
                // inside the region and be dropped below.
                LocStore afterRegion;
                if (regionEnd < length)
                    deriveLocation(afterRegion, regionEnd, 0);
                // The opening delimiter's own entry stays: the replacement starts there.
                auto carry = [&](int64_t i, const LocStore &entry) {
                    if (i > found && i < regionEnd)
                        return;
                    result.setLocation(entry, i >= regionEnd ? i + delta : i);
                };
                if (hasBaseLoc())
                    carry(0, baseLoc);
                for (uint64_t k = 0; charLocs && k < charLocs->size(); ++k)
                    carry(static_cast<int64_t>((*charLocs)[k].index), (*charLocs)[k].place);
                // An empty place after the first character keeps the rest of the replacement from
                // taking on the opening delimiter's place.
                if (replacementLength > 0)
                    result.setLocation(LocStore(), found + 1);
                // Ends the effect of that empty place: the text after the region gets its own
                // place again.
                if (regionEnd < length)
                    result.setLocation(afterRegion, found + replacementLength);
                if (!result.charLocs && !result.hasBaseLoc())
                    result.createCharLocs();
            }
            *this = std::move(result);
            ++count;
            // Continues behind the replacement, so delimiters inside it are not matched again.
            at = found + replacementLength;
        }
    } catch (const Exception &e) {
        rethrowWithCode(20110411120, e);
    }
}

// Tells whether recorded columns between start and end, both inclusive, fail to rise by one per
// character. With column 5 recorded at index 0, an entry at index 4 must have column 9; column 12
// is a jump. Lines are not compared, and a null or outside range gives false.
bool StrStoreEx::hasColumnJump(const wchar_t *start, const wchar_t *end) const
{
    if (stringLength == 0 || start == nullptr || end == nullptr)
        return false;
    const int64_t first = offsetOf(start);
    const int64_t last = offsetOf(end);
    if (first < 0 || last >= static_cast<int64_t>(stringLength))
        return false;
    // The column each character should have after the first recorded one; a recorded place
    // with another column is a jump.
    int64_t expected = -1;
    int64_t expectedAt = first;
    auto check = [&](int64_t i, const LocStore &entry) {
        if (expected > 0)
            expected += i - expectedAt;
        expectedAt = i;
        // Until a positive column is known, an entry only sets the expectation.
        if (expected <= 0)
            expected = entry.getColumn();
        else if (entry.getColumn() != expected)
            return true;
        return false;
    };
    if (first == 0 && hasBaseLoc() && check(0, baseLoc))
        return true;
    if (!charLocs)
        return false;
    for (uint64_t k = charLocs->lowerBound(static_cast<uint64_t>(first));
         k < charLocs->size() && static_cast<int64_t>((*charLocs)[k].index) <= last; ++k) {
        if (check(static_cast<int64_t>((*charLocs)[k].index), (*charLocs)[k].place))
            return true;
    }
    return false;
}
