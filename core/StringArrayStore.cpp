/*
 * Keeps an ordered list of wide strings that owns its items, with nearly all logic for adding
 * gathered in addStringEx2, which the addString and append methods call with different flag bits.
 * An added text is tested, copied or moved into a new Item, inserted at the front or end, and only
 * then set against equal entries and the maximum. Searches walk the list from the front through
 * firstHit and answer either yes/no or an index, depending on flag 4. The get methods hand out
 * pointers to the stored texts themselves, so editing through them changes the list without the
 * checks made when adding.
 */
#include "core/StringArrayStore.h"

#include <memory>

#include "core/WideText.h"

// Makes a deep copy: each Item deletes its own values in the destructor, so two items sharing one
// IntStore would delete it twice.
StringArrayStore::Item::Item(const Item &other)
    : text(static_cast<const StrStoreBase &>(other.text)),
      values(other.values != nullptr ? new IntStore(*other.values) : nullptr)
{}

StringArrayStore::Item::~Item()
{
    delete values;
}

StringArrayStore::Item *StringArrayStore::cloneItem(const Item *item)
{
    return new Item(*item);
}

StringArrayStore::StringArrayStore(const StringArrayStore &other)
{
    copyFrom(other);
}

StringArrayStore &StringArrayStore::operator=(const StringArrayStore &other)
{
    copyFrom(other);
    return *this;
}

void StringArrayStore::copyFrom(const StringArrayStore &other)
{
    if (&other == this)
        return;
    maxCount = other.maxCount;
    // cloneItem gives this list its own Item for each one in the other list, so later edits to
    // either list don't show in the other.
    items.copyFrom(other.items, &cloneItem, 0);
}

StrStore *StringArrayStore::get(uint64_t index) const
{
    Item *item = items.get(index);
    return item != nullptr ? &item->text : nullptr;
}

const wchar_t *StringArrayStore::getString(uint64_t index) const
{
    const StrStore *text = get(index);
    return text != nullptr ? text->getString() : nullptr;
}

const StrStore &StringArrayStore::getStrStoreOrEmpty(uint64_t index) const
{
    // One shared object stands in for each missing entry, so a caller can't tell a missing index
    // from an entry whose text is empty.
    static const StrStore empty(0, 0, 0);
    const StrStore *text = get(index);
    return text != nullptr ? *text : empty;
}

const wchar_t *StringArrayStore::getStringChecked(int64_t index) const
{
    // The sign is tested before the cast, because -1 as uint64_t would become the largest possible
    // index.
    return index < 0 ? nullptr : getString(static_cast<uint64_t>(index));
}

StrStore *StringArrayStore::getStrStoreChecked(int64_t index) const
{
    return index < 0 ? nullptr : get(static_cast<uint64_t>(index));
}

bool StringArrayStore::textsEqual(const StrStoreBase &a, const StrStoreBase &b, bool exact) const
{
    return exact ? StrStoreBase::equals(a, b) : StrStoreBase::equalsNoCase(a, b);
}

bool StringArrayStore::addStringEx2(const void *item, int kind, int64_t *outIndex, uint32_t flags)
{
    // Set before any early return, so a text that is refused or skipped leaves -1 here.
    if (outIndex != nullptr)
        *outIndex = -1;
    if (item == nullptr)
        return false;
    if (kind != kindWcs && kind != kindStrStore)
        throw Exception(L"2015123100");

    const wchar_t *wcs = kind == kindWcs ? static_cast<const wchar_t *>(item) : nullptr;
    // The const is cast away because addTakeBuffer empties the caller's StrStore. As item is not
    // null and kind has been checked, exactly one of wcs and str is set, and the code below relies
    // on that when it tests only wcs.
    StrStore *str = kind == kindStrStore ? static_cast<StrStore *>(const_cast<void *>(item)) : nullptr;
    bool exact = (flags & addExact) != 0;

    bool empty = wcs != nullptr ? wcs[0] == 0 : str->isEmpty();
    // A skipped empty text can return true while the index stays -1, so a caller using
    // addSkippedIsSuccess must check the index before using it. This test and the unique test read
    // the text as passed in; trimming is done later, on the new item.
    if (empty && !(flags & addAllowEmpty))
        return (flags & addSkippedIsSuccess) != 0;

    if (flags & addUnique) {
        // Flag 4 is left out on purpose for this comparison: the answer is 1 or 0, whereas an
        // index of 0 would look like "not present".
        int64_t present = wcs != nullptr ? findString(wcs, exact ? 1 : 0) : find(*str, exact ? 1 : 0);
        if (present != 0)
            return false;
    }

    // The pointer owns the new item until the list has taken it, so each early exit below frees
    // it.
    std::unique_ptr<Item> added;
    if (wcs != nullptr)
        added = std::make_unique<Item>(StrStore(wcs, StrStore::allocExact));
    else if (flags & addTakeBuffer)
        added = std::make_unique<Item>(StrStore(std::move(*str)));
    else
        added = std::make_unique<Item>(StrStore(static_cast<const StrStoreBase &>(*str)));
    if (flags & addTrim)
        added->text.trim();
    if (flags & addCollapseWhitespace)
        added->text.collapseWhitespace(0);

    uint64_t position = (flags & addAtEnd) ? items.getCount() : 0;
    try {
        // A negative result and an Exception both end as false, with the item still owned here.
        // Ownership is released only after the insertion has succeeded.
        if (items.insertAt(added.get(), position) < 0)
            return false;
    } catch (const Exception &) {
        return false;
    }
    Item *stored = added.release();
    if (outIndex != nullptr)
        *outIndex = static_cast<int64_t>(position);

    // Equal entries go before the maximum is applied, so a replaced entry makes room for the new
    // one. With a maximum of 3, adding "b" at the front of a, b, c gives b, a, b, c, then b, a, c,
    // and nothing is cut. Truncating first would have lost "c".
    if (flags & addReplaceEqual)
        replaceEqualEntries(stored, flags);
    // A negative maxCount means no limit. Entries are cut from the end, so with insertion at the
    // front the oldest ones go first.
    if (maxCount >= 0 && !(flags & addIgnoreMax) && truncateTo(maxCount) < 0)
        return false;
    // Removals may have moved the new item, or dropped it from the end.
    if (outIndex != nullptr && (flags & (addReplaceEqual | addAtEnd)))
        *outIndex = items.indexOf(stored);
    return true;
}

void StringArrayStore::replaceEqualEntries(Item *added, uint32_t flags)
{
    bool exact = (flags & addExact) != 0;
    const StrStore &text = added->text;
    // With 0x8, a name followed by "(...)" replaces every entry that starts with that name.
    int64_t prefix = -1;
    // The prefix is all that stands before the parenthesis, including a space: "Size (2)" gives 5
    // characters, "Size ", which matches "Size (3)" but not "Size". A text starting with "(" has
    // no name, so whole texts are compared instead.
    if (flags & addCompareBeforeParen) {
        int64_t paren = text.findChar(L'(');
        if (paren >= 1)
            prefix = paren;
    }
    // The index advances only when an entry stays, since a removal shifts the next entry into
    // place i.
    for (uint64_t i = 0; i < items.getCount();) {
        Item *old = items.getAt(i);
        bool equal;
        // The new item is recognised by its address, not its text; otherwise it would match and
        // remove itself.
        if (old == added)
            equal = false;
        else if (prefix >= 0)
            equal = exact ? old->text.equalsN(text.getString(), static_cast<size_t>(prefix))
                          : old->text.equalsNNoCase(text.getString(), static_cast<size_t>(prefix));
        else
            equal = textsEqual(old->text, text, exact);
        if (!equal) {
            i++;
            continue;
        }
        // Must come before removeAt, which takes the old entry away. The new item keeps its
        // position but gets the older spelling, so adding "ABC" over "abc" while ignoring case
        // leaves "abc". As text refers to added->text, later entries are compared with the moved
        // text.
        if (flags & addKeepOlderText)
            added->text.move(old->text);
        items.removeAt(i);
    }
}

bool StringArrayStore::addString(const StrStore *text, uint32_t flags, int64_t *outIndex)
{
    return addStringEx2(text, kindStrStore, outIndex, flags);
}

bool StringArrayStore::addString(const wchar_t *text, uint32_t flags, int64_t *outIndex)
{
    return addStringEx2(text, kindWcs, outIndex, flags);
}

bool StringArrayStore::appendString(const StrStore *text, uint32_t flags)
{
    return addStringEx2(text, kindStrStore, nullptr, flags | addAtEnd);
}

bool StringArrayStore::appendString(const wchar_t *text, uint32_t flags)
{
    return addStringEx2(text, kindWcs, nullptr, flags | addAtEnd);
}

bool StringArrayStore::appendStringA(const char *utf8, uint32_t flags)
{
    if (utf8 == nullptr)
        return false;
    StrStore text(utf8);
    return appendString(&text, flags);
}

StrStore *StringArrayStore::appendAndGet(const StrStore *text)
{
    int64_t index = -1;
    // The index is tested as well as the result, because a list at its maximum drops the entry
    // just appended and reports -1.
    if (!addStringEx2(text, kindStrStore, &index, addAtEnd | addAllowEmpty) || index < 0)
        return nullptr;
    return get(static_cast<uint64_t>(index));
}

StrStore *StringArrayStore::appendAndGet(const wchar_t *text)
{
    int64_t index = -1;
    if (!addStringEx2(text, kindWcs, &index, addAtEnd | addAllowEmpty) || index < 0)
        return nullptr;
    return get(static_cast<uint64_t>(index));
}

void StringArrayStore::appendStrings(const wchar_t *const *list)
{
    if (list == nullptr)
        return;
    for (; *list != nullptr && **list != 0; list++)
        appendString(*list, 0);
}

void StringArrayStore::appendStringsByIndex(const wchar_t *const *strings, const int32_t *indexes, uint32_t flags)
{
    if (strings == nullptr || indexes == nullptr)
        return;
    for (; *indexes != -1; indexes++) {
        // With flag 1, index 3 picks strings[2], and 0 becomes -1 and is passed over. A raw -1
        // ends the list in both modes. Nothing checks the upper bound, so strings must reach every
        // index given.
        int64_t index = *indexes - ((flags & 1) ? 1 : 0);
        if (index >= 0)
            appendString(strings[index], 0);
    }
}

void StringArrayStore::appendStringsFrom(const wchar_t *const *strings, uint64_t start, uint32_t flags)
{
    if (strings == nullptr)
        return;
    for (uint64_t i = start; strings[i] != nullptr; i++) {
        const wchar_t *text = strings[i];
        if (text[0] == 0) {
            if (!(flags & 1))
                break;
            if (flags & 2)
                continue;
        }
        appendString(text, 0);
    }
}

void StringArrayStore::appendAll(const StringArrayStore &other)
{
    // The other list may be this one; its count is taken first.
    uint64_t n = other.getCount();
    for (uint64_t i = 0; i < n; i++)
        appendString(other.get(i), 0);
}

void StringArrayStore::addWithPrefix(const StringArrayStore &other, const StrStore &prefix)
{
    uint64_t n = other.getCount();
    for (uint64_t i = 0; i < n; i++) {
        StrStore text(static_cast<const StrStoreBase &>(prefix));
        text.append(*other.get(i));
        // The local text is rebuilt in each round, so its buffer can be moved into the list
        // instead of copied.
        appendString(&text, addTakeBuffer);
    }
}

namespace {

// The first item the test hits: its index (or -1) under flags bit 4, else 1 (or 0).
template <typename Items, typename Hit>
int64_t firstHit(const Items &items, uint32_t flags, Hit hit)
{
    const uint64_t n = items.getCount();
    for (uint64_t i = 0; i < n; i++)
        if (hit(items.getAt(i)->text))
            return (flags & 4) ? static_cast<int64_t>(i) : 1;
    return (flags & 4) ? -1 : 0;
}

}  // namespace

int64_t StringArrayStore::findString(const wchar_t *text, uint32_t flags) const
{
    if (text == nullptr)
        return (flags & 4) ? -1 : 0;
    const bool exact = (flags & 1) != 0;
    return firstHit(items, flags, [&](const StrStore &itemText) {
        // The entry is sought inside the given text, not the reverse: entry "cat" hits
        // "concatenate". Empty entries are excluded, as an empty string occurs in every text. The
        // :: is needed because the member findString hides the free function.
        if (flags & 2)
            return itemText.isNotEmpty() && (exact ? ::findString(text, itemText.getString()) >= 0
                                                   : findStringNoCase(text, itemText.getString()) >= 0);
        return exact ? itemText.equals(text) : itemText.equalsNoCase(text);
    });
}

int64_t StringArrayStore::find(const StrStoreBase *text, uint32_t flags) const
{
    if (text == nullptr)
        return (flags & 4) ? -1 : 0;
    return find(*text, flags);
}

int64_t StringArrayStore::find(const StrStoreBase &text, uint32_t flags) const
{
    const bool exact = (flags & 1) != 0;
    return firstHit(items, flags, [&](const StrStore &itemText) {
        if (flags & 2)
            return itemText.isNotEmpty() && (exact ? text.find(itemText) >= 0 : text.findNoCaseFrom(itemText, 0) >= 0);
        return textsEqual(itemText, text, exact);
    });
}

bool StringArrayStore::containsAnyNoCase(const wchar_t *const *texts) const
{
    if (texts == nullptr)
        return false;
    for (; *texts != nullptr; texts++)
        if (containsStringNoCase(*texts))
            return true;
    return false;
}

uint64_t StringArrayStore::countNoCase(const wchar_t *text) const
{
    if (text == nullptr)
        return 0;
    uint64_t found = 0;
    uint64_t n = items.getCount();
    for (uint64_t i = 0; i < n; i++)
        if (items.getAt(i)->text.equalsNoCase(text))
            found++;
    return found;
}

StrStore *StringArrayStore::findStrStore(const StrStoreBase &text) const
{
    // Exact match, answered as an index, so a hit at 0 is distinct from -1 for none.
    int64_t at = find(text, 1 | 4);
    return at < 0 ? nullptr : get(static_cast<uint64_t>(at));
}

StrStore *StringArrayStore::findText(const wchar_t *text) const
{
    int64_t at = findString(text, 1 | 4);
    return at < 0 ? nullptr : get(static_cast<uint64_t>(at));
}

void StringArrayStore::trimAll()
{
    uint64_t n = items.getCount();
    for (uint64_t i = 0; i < n; i++)
        items.getAt(i)->text.trim();
}

void StringArrayStore::quoteAll()
{
    uint64_t n = items.getCount();
    for (uint64_t i = 0; i < n; i++)
        items.getAt(i)->text.quote();
}

uint64_t StringArrayStore::removeDuplicates(bool caseSensitive)
{
    // From the end, so each removal shifts only what lies behind it; an item goes when any
    // earlier item equals it.
    uint64_t removed = 0;
    // The test reads j before lowering it, so j runs from count - 1 down to 1 and an empty list
    // never enters the loop. For a, b, a, a the items at 3 and 2 go, leaving a, b and a result of
    // 2.
    for (uint64_t j = items.getCount(); j-- > 1;) {
        const StrStore &text = items.getAt(j)->text;
        for (uint64_t i = 0; i < j; i++) {
            if (textsEqual(items.getAt(i)->text, text, caseSensitive)) {
                // This ends the life of the item text refers to, so the inner loop must stop right
                // after it.
                items.removeAt(j);
                removed++;
                break;
            }
        }
    }
    return removed;
}

void StringArrayStore::findDuplicates(StringArrayStore &out, bool caseSensitive) const
{
    // out must be a different list, or the entries to examine would be gone before the search.
    out.clear();
    uint64_t n = items.getCount();
    for (uint64_t i = 0; i < n; i++) {
        const StrStore &text = items.getAt(i)->text;
        for (uint64_t j = i + 1; j < n; j++) {
            if (textsEqual(items.getAt(j)->text, text, caseSensitive)) {
                // addUnique reports a text once however often it repeats. Without addAtEnd each
                // find goes to the front, so a, b, a, b yields b, a.
                out.addString(&text, addUnique | (caseSensitive ? uint32_t(addExact) : 0u));
                break;
            }
        }
    }
}

int64_t StringArrayStore::truncateTo(int64_t maximum)
{
    if (maximum < 0)
        return 0;
    int64_t removed = 0;
    // A maximum of 0 empties the list. If a removal fails the result is -1, even though earlier
    // ones have already taken effect.
    while (items.getCount() > static_cast<uint64_t>(maximum)) {
        if (!items.removeAt(items.getCount() - 1))
            return -1;
        removed++;
    }
    return removed;
}

bool StringArrayStore::removeItemChecked(int64_t index)
{
    return index >= 0 && items.removeAt(static_cast<uint64_t>(index));
}
