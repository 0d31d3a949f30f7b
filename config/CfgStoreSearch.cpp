// Name searches, entry collections and the attribute names every element accepts.
#include <cwchar>
#include <cwctype>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "vocab/StringCheckVocabularies.h"

// Folds only ASCII letters, so "DIV" and "div" compare as 0 while other characters must match
// exactly. The tables are searched in this order, so a change here has to go with a change of
// their sorting. A name that is the beginning of another sorts first: for "a" and "ab" the
// terminator 0 meets 'b' and the result is -1.
int CfgStore::compareNames(const wchar_t *a, const wchar_t *b)
{
    for (;; ++a, ++b) {
        const wchar_t x = asciiToLower(*a), y = asciiToLower(*b);
        // The cast makes the order unsigned, so it does not depend on whether wchar_t is signed on
        // the platform.
        if (x != y)
            return static_cast<uint32_t>(x) < static_cast<uint32_t>(y) ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

// Needs the table sorted by compareNames. With the names a, b, B, c and the key "b", the range
// goes from 0..4 to 0..2, 0..1 and 1..1, which gives index 1, the first of the two equal names.
// Callers walk forward from there to reach the others.
int64_t CfgStore::searchForNameFirst(Table t, const wchar_t *key) const
{
    if (key == nullptr || t < 0 || t >= tableCount)
        return -1;
    // The first entry whose name is not below the key; equal names stand together.
    int64_t lo = 0, hi = getCount(t);
    while (lo < hi) {
        int64_t mid = lo + (hi - lo) / 2;
        if (compareNames(nameTextAt(t, mid), key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // lo equals the count when the table is empty or every name is below the key, so the bound is
    // tested before the name is read.
    if (lo < getCount(t) && compareNames(nameTextAt(t, lo), key) == 0)
        return lo;
    return -1;
}

int64_t CfgStore::searchForNameFirst(Table t, const StrStoreBase &key) const
{
    return searchForNameFirst(t, key.getString());
}

// Misses are cached as null, so an unknown name is searched for once. The cache key is the
// spelling as given: "DIV" and "div" take two cache entries but lead to the same tag entry.
TagStore *CfgStore::findTagName(const wchar_t *key)
{
    if (key == nullptr)
        return nullptr;
    std::wstring cacheKey(key);
    auto hit = nameCache.find(cacheKey);
    if (hit != nameCache.end())
        return hit->second;
    int64_t position = searchForNameFirst(tagNames, key);
    TagStore *entry = position < 0 ? nullptr : entryAt(tagNames, position);
    nameCache.emplace(std::move(cacheKey), entry);
    return entry;
}

// The returned list belongs to the cache. A later call may clear it, after a change of the stamp
// or at the limit, so callers must not hold on to the pointer.
const std::vector<TagStore *> *CfgStore::tagEntriesFolded(const std::wstring &folded)
{
    // Documents of endless made-up names cost no more than the searches themselves: past the
    // bound the names start anew, so that the names of later runs are kept again.
    constexpr size_t kLimit = 4096;
    if (foldedTagEntriesStamp != changeStamp) {
        foldedTagEntries.clear();
        foldedTagEntriesStamp = changeStamp;
    }
    if (auto at = foldedTagEntries.find(folded); at != foldedTagEntries.end())
        return &at->second;
    // The search takes a C string and would stop at an embedded null character, finding the
    // entries of a shorter name. Null is returned instead of a list.
    if (folded.find(L'\0') != std::wstring::npos)
        return nullptr;
    // The clearing has to come before the reference below is taken, or the reference would dangle.
    if (foldedTagEntries.size() >= kLimit)
        foldedTagEntries.clear();
    // The list is inserted before the search, so a name without entries is remembered as an empty
    // list.
    std::vector<TagStore *> &entries = foldedTagEntries[folded];
    if (folded.empty())
        return &entries;
    const int64_t count = getCount(tagNames);
    for (int64_t at = searchForNameFirst(tagNames, folded.c_str());
         at >= 0 && at < count && compareNames(nameTextAt(tagNames, at), folded.c_str()) == 0; at++)
        if (TagStore *entry = entryAt(tagNames, at); entry != nullptr)
            entries.push_back(entry);
    return &entries;
}

// Gathers the run of entries whose names equal the key. On return, position is the index just past
// that run, even if entries in it were skipped, or -1 if the name was not found. For a run at 4 to
// 6 it becomes 7.
void CfgStore::collectTagEntries(int64_t &position, const wchar_t *key, PointerArrayManagerT<TagStore> &listA,
                                 PointerArrayManagerT<TagStore> *listB, bool clear)
{
    if (clear) {
        listA.clear();
        if (listB != nullptr)
            listB->clear();
    }
    position = -1;
    TagStore *first = findTagName(key);
    // This also covers a null key, which must not reach compareNames.
    if (first == nullptr)
        return;
    int64_t p = positionOfId(tagNames, first->getId());
    if (p < 0)
        return;
    int64_t n = getCount(tagNames);
    for (; p < n; p++) {
        TagStore *entry = entryAt(tagNames, p);
        if (compareNames(entry->getName().getString(), key) != 0)
            break;
        int32_t category = entry->getCategory();
        // An entry of a disabled category is left out unless that category's kind is 1.
        if (!isCategoryEnabled(category) && getEntryKind(categories, category) != 1)
            continue;
        listA.push(entry);
        if (listB != nullptr && entry->getName().equals(key))
            listB->push(entry);
    }
    position = p;
}

// A negative position means that the run is looked up by tagName. Otherwise the walk starts at the
// given position, and earlier entries of the same name are not seen. The text needs to be only a
// part of the category's name.
bool CfgStore::isTagInCategoryNamed(const wchar_t *tagName, int64_t position, const wchar_t *text)
{
    if (text == nullptr)
        return false;
    if (position < 0) {
        if (tagName == nullptr || *tagName == 0)
            return false;
        position = searchForNameFirst(tagNames, tagName);
        if (position < 0)
            return false;
    } else if (!isValidPosition(tagNames, position)) {
        return false;
    }
    // Without a tagName, the name at the position decides where the run ends. If both are given
    // and differ, the loop stops at once and the result is false.
    std::wstring key = tagName != nullptr ? tagName : nameTextAt(tagNames, position);
    for (int64_t p = position; p < getCount(tagNames); p++) {
        const TagStore *entry = entryAt(tagNames, p);
        if (compareNames(entry->getName().getString(), key.c_str()) != 0)
            break;
        if (name(categories, byId, entry->getCategory()).contains(text))
            return true;
    }
    return false;
}

bool CfgStore::listHasName(Table t, const IntStore &ids, const wchar_t *text, int64_t length) const
{
    try {
        for (uint64_t k = 0; k < ids.size(); k++)
            if (name(t, byId, ids.get(k)).equals(text, length))
                return true;
        return false;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::describeIdsFault, e);
    }
}

bool CfgStore::hasOrdinaryTagNames() const
{
    for (int64_t p = 0; p < getCount(tagNames); p++)
        if (entryAt(tagNames, p)->getType() == 0)
            return true;
    return false;
}

// Finds the first start or end tag in the text whose name is in the tag table; flag 2 accepts a
// name without the lookup. For "1 <2 <b>" without the flag, "2" is looked up first, and if it is
// unknown the scan goes on to "b". result is written only on success.
bool CfgStore::findTagNameInText(const wchar_t *text, StrStore *result, int flags) const
{
    if (text == nullptr)
        return false;
    for (const wchar_t *lt = std::wcschr(text, L'<'); lt != nullptr; lt = std::wcschr(lt + 1, L'<')) {
        const wchar_t *p = lt + 1;
        while (*p != 0 && isWhitespaceChar(*p))
            p++;
        if (*p == L'/')
            p++;
        const wchar_t *start = p;
        while (*p != 0 && !isWhitespaceChar(*p) && *p != L'>')
            p++;
        // A name that runs into the end of the text is not accepted, so "<div" alone gives
        // nothing. An empty name, as in "<>", is passed over too.
        if (p == start || *p == 0)
            continue;
        std::wstring found(start, p);
        if ((flags & 2) == 0 && searchForNameFirst(tagNames, found.c_str()) < 0)
            continue;
        if (result != nullptr)
            result->setString(found.c_str());
        return true;
    }
    return false;
}

// Null entries are skipped, so an index into the ids need not match the index into the entries.
IntStore CfgStore::collectIds(const PointerArrayManagerT<TagStore> &entries)
{
    IntStore ids;
    for (uint64_t k = 0; k < entries.getCount(); k++) {
        const TagStore *entry = entries.get(k);
        if (entry != nullptr)
            ids.add(entry->getId());
    }
    return ids;
}

bool CfgStore::isAlwaysAllowedAttribute(const wchar_t *attributeName) const
{
    if (attributeName == nullptr || *attributeName == 0)
        return false;
    size_t n = std::wcslen(attributeName);
    // At least one character must follow the prefix: "data-" has length 5 and fails here, "data-x"
    // has 6 and passes.
    if (n > 5 && beginsWithAsciiNoCase(attributeName, L"data-"))
        return true;
    if (searchForNameFirst(attributes, attributeName) >= 0)
        return true;
    if (equalsAsciiNoCase(attributeName, L"submit-error") || equalsAsciiNoCase(attributeName, L"submit-success"))
        return true;
    return beginsWithAsciiNoCase(attributeName, L"its-") && isItsAttributeName(attributeName);
}
