/*
 * Searches constant word lists for whole words, prefixes, suffixes and substrings. Most public
 * functions are thin wrappers that choose the case rule for findEntry or findPrefix, which scan
 * from the top and return at the first hit. The last functions compare with a single candidate or
 * with a comma-separated string instead of an array. Nothing is kept between calls.
 */
#include "text/WordLists.h"

#include <cwchar>

#include "core/StrStore.h"
#include "core/WideText.h"

namespace {

// A null pointer ends a list just as an empty string does. An empty entry therefore can't be
// matched, and any entries after it are out of reach.
bool isEnd(const wchar_t *entry)
{
    return entry == nullptr || entry[0] == 0;
}

int64_t findEntry(const wchar_t *text, const wchar_t *const *list, bool ignoreCase)
{
    if (text == nullptr || list == nullptr)
        return -1;
    for (int64_t i = 0; !isEnd(list[i]); ++i) {
        if (ignoreCase ? equalsNoCase(text, list[i]) : std::wcscmp(text, list[i]) == 0)
            return i;
    }
    return -1;
}

// index is set to -1 before the null checks, so it is defined on each path that returns false.
bool findPrefix(const wchar_t *text, const wchar_t *const *list, int64_t *index, bool ignoreCase)
{
    if (index)
        *index = -1;
    if (text == nullptr || list == nullptr)
        return false;
    // List order decides, not length: with "ab" ahead of "abc", the text "abcd" gives the index of
    // "ab". Longer words must stand first if they are to be found.
    for (int64_t i = 0; !isEnd(list[i]); ++i) {
        if (ignoreCase ? beginsWithNoCase(text, list[i]) : beginsWith(text, list[i])) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

}  // namespace

bool isStringInList(const wchar_t *text, const wchar_t *const *list)
{
    return findEntry(text, list, false) >= 0;
}

bool isStringInListNoCase(const wchar_t *text, const wchar_t *const *list)
{
    return findEntry(text, list, true) >= 0;
}

int64_t findInList(const wchar_t *text, const wchar_t *const *list)
{
    return findEntry(text, list, false);
}

int64_t findInListNoCase(const wchar_t *text, const wchar_t *const *list)
{
    return findEntry(text, list, true);
}

// The result points to the list's own entry, so it shows the list's spelling and lives as long as
// the list does.
const wchar_t *findInListNoCaseEntry(const wchar_t *text, const wchar_t *const *list)
{
    int64_t i = findEntry(text, list, true);
    return i >= 0 ? list[i] : nullptr;
}

bool findInListNoCaseOut(const wchar_t *text, const wchar_t *const *list, const wchar_t **out)
{
    const wchar_t *entry = findInListNoCaseEntry(text, list);
    if (out)
        *out = entry;
    return entry != nullptr;
}

// n stops at the match and so equals its index. A null text runs to the end and counts the whole
// list; a null list counts 0.
bool countUntilInListNoCase(int64_t *count, const wchar_t *text, const wchar_t *const *list)
{
    int64_t n = 0;
    bool found = false;
    if (list != nullptr) {
        for (; !isEnd(list[n]); ++n) {
            if (text != nullptr && equalsNoCase(text, list[n])) {
                found = true;
                break;
            }
        }
    }
    if (count)
        *count = n;
    return found;
}

bool isInNullTerminatedListNoCase(const wchar_t *text, const wchar_t *const *list)
{
    if (text == nullptr || list == nullptr)
        return false;
    // Only a null pointer ends this list. An empty entry is compared like the others, so a list
    // ended by an empty string must not be passed here.
    for (; *list != nullptr; ++list) {
        if (equalsNoCase(text, *list))
            return true;
    }
    return false;
}

bool findPrefixInList(const wchar_t *text, const wchar_t *const *list, int64_t *index)
{
    return findPrefix(text, list, index, false);
}

bool findPrefixInListNoCase(const wchar_t *text, const wchar_t *const *list, int64_t *index)
{
    return findPrefix(text, list, index, true);
}

bool beginsWithOneOfNoCase(const wchar_t *text, const wchar_t *const *list)
{
    return findPrefix(text, list, nullptr, true);
}

bool endsWithOneOfNoCase(const wchar_t *text, const wchar_t *const *list, int64_t *index)
{
    if (index)
        *index = -1;
    if (text == nullptr || list == nullptr)
        return false;
    size_t n = std::wcslen(text);
    for (int64_t i = 0; !isEnd(list[i]); ++i) {
        size_t m = std::wcslen(list[i]);
        // The length test keeps text + n - m inside the text. For "photo.JPG" and ".jpg", n is 9
        // and m is 4, so the comparison starts at index 5.
        if (m <= n && equalsNoCase(text + n - m, list[i])) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

bool containsOneOfNoCase(const wchar_t *text, const wchar_t *const *list)
{
    if (text == nullptr || list == nullptr)
        return false;
    for (; !isEnd(*list); ++list) {
        if (findStringNoCase(text, *list) >= 0)
            return true;
    }
    return false;
}

// The order of the list decides, not where a word stands in the text. With option 0x2 the result 0
// is a hit on the first entry, which is why misses are negative there; without it 0 means no hit.
int64_t findAnyFromEnd(const wchar_t *text, const wchar_t *const *list, uint32_t options)
{
    bool giveIndex = (options & 0x2) != 0;
    if (list == nullptr)
        return giveIndex ? -2 : 0;
    if (text != nullptr) {
        for (int64_t i = 0; !isEnd(list[i]); ++i) {
            bool occurs = (options & 0x1) ? findString(text, list[i]) >= 0 : findStringNoCase(text, list[i]) >= 0;
            if (occurs)
                return giveIndex ? i : 1;
        }
    }
    return giveIndex ? -1 : 0;
}

int64_t isInCommaListNoCase(const wchar_t *item, const wchar_t *list, uint32_t options)
{
    if ((options & 0x1) == 0 || item == nullptr || item[0] == 0 || list == nullptr)
        return -1;
    // The added commas make the match cover a whole item: "b" in "a,b,c" looks for ",b," in
    // ",a,b,c," and gives 2, which is also where the item starts in the list itself. Blanks count,
    // so "b" isn't found in "a, b".
    StrStore haystack(L",");
    haystack.append(list);
    haystack.appendChar(L',');
    StrStore needle(L",");
    needle.append(item);
    needle.appendChar(L',');
    return findStringNoCase(haystack.getString(), needle.getString());
}

bool matchString(const wchar_t *text, const wchar_t *candidate, bool caseSensitive, const wchar_t **out)
{
    if (text == nullptr || candidate == nullptr)
        return false;
    bool equal = caseSensitive ? std::wcscmp(text, candidate) == 0 : equalsNoCase(text, candidate);
    // On a mismatch out keeps its earlier value, unlike in findInListNoCaseOut, which then writes
    // null.
    if (equal && out)
        *out = candidate;
    return equal;
}

bool equalsNoCaseTrimmed(const wchar_t *text, const wchar_t *candidate)
{
    if (text == nullptr || candidate == nullptr)
        return false;
    // Only a copy of the text is trimmed; blanks around the candidate still count in the
    // comparison.
    StrStore trimmed(text);
    trimmed.trim();
    return equalsNoCase(trimmed.getString(), candidate);
}
