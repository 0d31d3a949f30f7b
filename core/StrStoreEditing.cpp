/*
 * Edits a wide string in place: case, trimming, cutting, quoting, joining and replacing. The text
 * is a counted buffer whose character at stringLength is 0, and edits here keep the count and that
 * terminator in step. Cuts at the end go through truncateTo, which only lowers the count, while
 * several other edits build a second string and take it over with move. Most setters and joiners
 * return the string itself so that calls can be chained, whereas the chop and replace methods
 * return how many characters or matches they handled.
 */
#include "core/StrStore.h"

#include <cwchar>
#include <cwctype>

// ---- case --------------------------------------------------------------------------------

StrStore &StrStore::toLowerCase()
{
    for (uint64_t i = 0; i < stringLength; ++i)
        string[i] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(string[i])));
    return *this;
}

StrStore &StrStore::toUpperCase()
{
    for (uint64_t i = 0; i < stringLength; ++i)
        string[i] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(string[i])));
    return *this;
}

// Flag bit 0 limits the change to the very first character; without it the first letter found
// anywhere is raised. L"1ab" therefore stays as it is with flag 1 and becomes L"1Ab" with flag 0.
StrStore &StrStore::upperCaseFirstLetter(int flags)
{
    if (stringLength == 0)
        return *this;
    if (flags & 1) {
        if (isAlphaChar(string[0]))
            string[0] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(string[0])));
        return *this;
    }
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (isAlphaChar(string[i])) {
            string[i] = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(string[i])));
            break;
        }
    }
    return *this;
}

// ---- trimming and white space ------------------------------------------------------------

void StrStore::trim()
{
    // An empty text must leave here, because stringLength - 1 below is unsigned and would wrap
    // round.
    if (stringLength == 0)
        return;
    uint64_t first = 0;
    while (first < stringLength && isWhitespaceChar(string[first]))
        ++first;
    if (first == stringLength) {
        clear();
        return;
    }
    uint64_t last = stringLength - 1;
    // Needs no lower bound: string[first] is known not to be white space, so the loop stops there
    // at the latest.
    while (isWhitespaceChar(string[last]))
        --last;
    if (first == 0 && last == stringLength - 1)
        return;
    if (first == 0) {
        truncateTo(last + 1);
        return;
    }
    StrStore kept(0, static_cast<size_t>(allocated));
    // Both ends are inclusive. For L"  ab " first is 2 and last is 3, which keeps L"ab".
    kept.setStringFromRange(string + first, string + last);
    move(kept);
}

StrStore &StrStore::trimRight()
{
    uint64_t n = stringLength;
    while (n > 0 && isWhitespaceChar(string[n - 1]))
        --n;
    return truncateTo(n);
}

// Flag bit 0 copies quoted runs unchanged, and bit 1 drops white space instead of leaving one
// space per run. L"a  b" gives L"a b" with flags 0 and L"ab" with flags 2.
StrStore &StrStore::collapseWhitespace(int flags)
{
    if (stringLength == 0)
        return *this;
    // The output never outgrows the input, since each step writes at most as many characters as it
    // reads, so the length plus a terminator is enough room for the unchecked writes below.
    StrStore result(0, static_cast<size_t>(stringLength + 1));
    wchar_t *out = result.string;
    size_t n = 0;
    uint64_t i = 0;
    while (i < stringLength) {
        wchar_t c = string[i];
        if ((flags & 1) && isQuoteChar(c)) {
            out[n++] = string[i++];
            // Only the same quote character that opened the run closes it; an unclosed quote takes
            // the rest of the text with it.
            while (i < stringLength && string[i] != c)
                out[n++] = string[i++];
            if (i < stringLength)
                out[n++] = string[i++];
        } else if (isWhitespaceChar(c)) {
            while (i < stringLength && isWhitespaceChar(string[i]))
                ++i;
            if (!(flags & 2))
                out[n++] = L' ';
        } else {
            out[n++] = string[i++];
        }
    }
    // The characters were written straight into the buffer, so the terminator and the count have
    // to be set by hand before the result is taken over.
    out[n] = 0;
    result.stringLength = n;
    return move(result);
}

StrStore &StrStore::normalizeWhitespace()
{
    // Collapsing first leaves at most one space at either end for trim to take off.
    collapseWhitespace(0);
    trim();
    return *this;
}

StrStore &StrStore::removeWhitespace()
{
    return collapseWhitespace(2);
}

StrStore &StrStore::normalizeAndTruncate(int64_t limit)
{
    // The limit applies to the text after its white space has been collapsed, so the order of the
    // two calls matters.
    normalizeWhitespace();
    return truncateWithEllipsis(limit);
}

// ---- cutting -----------------------------------------------------------------------------

int64_t StrStore::chopCharacters(int64_t count, int flags)
{
    if (stringLength == 0)
        return 0;
    uint64_t skip;
    // The flags are tested in the order 2, 4, 1 and the first match wins. Flag 2 ignores count and
    // drops leading spaces and bars, 4 cuts count characters from the front, and 1 cuts them from
    // the end.
    if (flags & 2) {
        skip = 0;
        while (skip < stringLength && (string[skip] == 32 || string[skip] == L'|'))
            ++skip;
        if (skip == stringLength)
            return 0;
    } else if (flags & 4) {
        if (count < 1)
            return 0;
        if (static_cast<uint64_t>(count) >= stringLength) {
            int64_t removed = static_cast<int64_t>(stringLength);
            clear();
            return removed;
        }
        skip = static_cast<uint64_t>(count);
    } else if (flags & 1) {
        return chopRight(count);
    } else {
        return 0;
    }
    if (skip == 0)
        return 0;
    // At least one character remains here, as the branches above have dealt with a skip that
    // reaches the end. Chopping 2 from L"abcde" leaves rest = 3, the text L"cde" and a return
    // value of 2.
    uint64_t rest = stringLength - skip;
    StrStore result(0, static_cast<size_t>(rest + 1 < defaultCapacity ? defaultCapacity : rest + 1));
    result.appendInPlace(string + skip, static_cast<size_t>(rest));
    move(result);
    return static_cast<int64_t>(skip);
}

int64_t StrStore::chopLeft(int64_t count)
{
    return chopCharacters(count, 4);
}

// Returns the number really removed, which may be less than asked: 5 from a text of 3 characters
// clears it and returns 3.
int64_t StrStore::chopRight(int64_t count)
{
    if (count < 1 || stringLength == 0)
        return 0;
    if (static_cast<uint64_t>(count) >= stringLength) {
        int64_t removed = static_cast<int64_t>(stringLength);
        clear();
        return removed;
    }
    truncateTo(stringLength - static_cast<uint64_t>(count));
    return count;
}

void StrStore::removeLast(int64_t count)
{
    chopRight(count);
}

// Can only shorten; an n at or beyond the length changes nothing.
StrStore &StrStore::truncateTo(size_t n)
{
    if (n < stringLength) {
        stringLength = n;
        string[n] = 0;
    }
    return *this;
}

int StrStore::removeTrailingChar(wchar_t c)
{
    if (stringLength == 0 || string[stringLength - 1] != c)
        return 0;
    truncateTo(stringLength - 1);
    return 1;
}

StrStore &StrStore::setStringFromRange(const wchar_t *start, const wchar_t *end)
{
    // The source lies in this string's own buffer, which clear would overwrite, so the range is
    // first built in a separate string. The nested call sees a foreign pointer and does not
    // recurse again.
    if (ownsPointer(start)) {
        StrStore copy(0, 0, 0);
        copy.setStringFromRange(start, end);
        return move(copy);
    }
    clear();
    // A reversed range, including a null end with a real start, gives an empty text.
    if (start != nullptr && end < start) {
        unAllocate(1);
        return *this;
    }
    if (start == nullptr || start[0] == 0)
        return *this;
    // The end is inclusive, so start == end means one character.
    size_t n = static_cast<size_t>(end - start) + 1;
    unAllocate(n + 1);
    return append(start, static_cast<int64_t>(n), true);
}

StrStore &StrStore::setStringFromCount(const wchar_t *text, int64_t count)
{
    // Turns the count into an inclusive end: 3 characters end at text + 2. A zero or negative
    // count, or a null text, empties the string.
    if (count > 0 && text != nullptr)
        return setStringFromRange(text, text + count - 1);
    clear();
    return *this;
}

// ---- joining -----------------------------------------------------------------------------

StrStore &StrStore::appendSpaceIfNeeded()
{
    // Only a plain space counts as a separator, so one is still added after a tab.
    if (stringLength > 0 && string[stringLength - 1] != L' ')
        appendChar(L' ');
    return *this;
}

StrStore &StrStore::appendWord(const wchar_t *word)
{
    if (word == nullptr || word[0] == 0)
        return *this;
    // A word that begins with a space brings its own separator.
    if (word[0] != L' ')
        appendSpaceIfNeeded();
    return append(word);
}

StrStore &StrStore::appendWord(const StrStoreBase &word)
{
    if (word.isEmpty())
        return *this;
    if (word.firstChar() != L' ')
        appendSpaceIfNeeded();
    return append(word);
}

StrStore &StrStore::appendWithComma(const StrStoreBase &other)
{
    // Empty items are skipped, so they never leave a stray comma in the list.
    if (other.isEmpty())
        return *this;
    if (stringLength > 0 && !endsWith(L", ", 2))
        append(L", ");
    return append(other);
}

StrStore &StrStore::appendUnquoted(const StrStoreBase &other)
{
    if (!other.startsWithChar(L'"'))
        return append(other);
    // n is the index of the last character to keep. For L"\"ab\"" it starts at 3 and drops to 2,
    // giving the inclusive range 1 to 2. The n > 0 test keeps a lone quote from being counted as
    // both opening and closing.
    size_t n = other.length() - 1;
    if (n > 0 && other.endsWithChar(L'"'))
        --n;
    if (n == 0)
        return *this;
    // The source may be this very string.
    StrStore inner(other.getString() + 1, other.getString() + n, allocExact);
    return append(inner);
}

StrStore &StrStore::quote()
{
    prependText(L"\"", 1);
    return appendChar(L'"');
}

void StrStore::trimLeft()
{
    trimLeftEx();
}

bool StrStore::trimLeftEx()
{
    // Reports whether anything was removed, and shifts the text within its buffer rather than
    // building a new one.
    uint64_t first = 0;
    while (first < stringLength && isWhitespaceChar(string[first]))
        ++first;
    if (first == 0)
        return false;
    eraseRange(0, static_cast<int64_t>(first));
    return true;
}

int64_t StrStore::replaceAll(const wchar_t *find, const wchar_t *replacement)
{
    return replaceAllEx(find, replacement, true, 0);
}

int64_t StrStore::replaceAllEx(const wchar_t *find, const wchar_t *replacement, bool caseSensitive, uint32_t flags)
{
    if (stringLength == 0 || find == nullptr || find[0] == 0 || replacement == nullptr)
        return 0;
    size_t findLength = std::wcslen(find);
    size_t replacementLength = std::wcslen(replacement);
    // Flag 1 stops after the first match and flag 2 after the second, with 1 taking precedence.
    // The limit -1 never equals count, which only grows from 0.
    int64_t limit = (flags & 1) ? 1 : (flags & 2) ? 2 : -1;
    auto matchesAt = [&](uint64_t i) {
        return caseSensitive ? std::wcsncmp(string + i, find, findLength) == 0
                             : compareNNoCase(string + i, find, findLength) == 0;
    };
    // Stays without a buffer until the first match, so a search that finds nothing leaves this
    // string untouched.
    StrStore result(0, 0, 0);
    int64_t count = 0;
    uint64_t pending = 0;  // start of the text not yet copied
    uint64_t i = 0;
    while (i + findLength <= stringLength && count != limit) {
        if (!matchesAt(i)) {
            ++i;
            continue;
        }
        if (count == 0) {
            // Exact room for one replacement and the terminator. The subtraction cannot wrap,
            // because a match proves that the find text fits. Flag 4 asks for no less than the
            // present allocation.
            size_t capacity = stringLength - findLength + replacementLength + 1;
            if ((flags & 4) && capacity < allocated)
                capacity = static_cast<size_t>(allocated);
            result.reserve(capacity);
        }
        result.append(string + pending, static_cast<int64_t>(i - pending));
        result.append(replacement, static_cast<int64_t>(replacementLength));
        ++count;
        // The search resumes behind the match, so matches do not overlap and inserted text is not
        // searched again: replacing L"aa" by L"b" in L"aaa" gives L"ba" and returns 1.
        i += findLength;
        pending = i;
    }
    if (count == 0)
        return 0;
    result.append(string + pending, static_cast<int64_t>(stringLength - pending));
    move(result);
    return count;
}

int64_t StrStore::replaceAllEx(const StrStoreBase &find, const StrStoreBase &replacement, bool caseSensitive,
                               uint32_t flags)
{
    // Copies: either text may be this string.
    StrStore findCopy(find);
    StrStore replacementCopy(replacement);
    return replaceAllEx(findCopy.getString(), replacementCopy.getString(), caseSensitive, flags);
}

int64_t StrStore::replaceAllNoCase(const wchar_t *find, const wchar_t *replacement, uint32_t flags)
{
    return replaceAllEx(find, replacement, false, flags);
}

bool StrStore::eraseRange(int64_t start, int64_t end)
{
    int64_t length = static_cast<int64_t>(stringLength);
    // The end is exclusive here, unlike in setStringFromRange, and a negative or too large one
    // means the end of the text.
    if (end < 0 || end > length)
        end = length;
    if (start < 0 || start > length || end < start)
        return false;
    if (start == length || end == start)
        return true;
    wchar_t *p = string;
    // Source and target may overlap, hence the move. The extra character is the terminator:
    // erasing 1 to 3 from L"abcdef" moves 4 characters and leaves L"adef".
    std::wmemmove(p + start, p + end, static_cast<size_t>(length - end) + 1);
    stringLength -= static_cast<uint64_t>(end - start);
    return true;
}

StrStore &StrStore::appendListItem(const StrStoreBase *item)
{
    return item == nullptr ? *this : appendWithComma(*item);
}

StrStore &StrStore::appendLongLong(int64_t value)
{
    // A 64-bit value needs at most 20 characters with its sign, plus the terminator.
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%lld", static_cast<long long>(value));
    return append(buffer);
}
