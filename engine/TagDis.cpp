/*
 * Keeps the slots of one tag while it is parsed and finds its attributes by name. The look-ups
 * stop at count, so entries left from a longer earlier tag are not matched. Those that ignore
 * letter case end in findNoCase, whose -1 for no match becomes 0 where the search starts at 1,
 * since slot 0, the tag name, cannot be a result there. An entry copies the engine pointer when it
 * is made, so setEngine has to come before the attribute slots are created.
 */
#include "engine/TagDis.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/ValEngine.h"
#include "rules/lang/VarStore.h"

TagDis::TagDis()
{
    reset();
    nameEntry = getOrCreateAtt(0);
}

TagDis::~TagDis() = default;

void TagDis::reset()
{
    // The entries stay allocated; count at 0 is enough to hide them from the look-ups. The engine
    // and the source kind and marks also survive, until renew clears them.
    count = 0;
    entryCount = 0;
    flags = 0;
    item.clear(true);
    source = nullptr;
    sourceEnd = sourcePos = 0;
    namePlace.reset();
    style = nullptr;
    cachedRoleNumber = -1;
}

void TagDis::renew()
{
    reset();
    sourceKind = 0;
    sourceMarks = 0;
    // Dropped before the entries go, so that it does not point at a removed one. The engine is
    // null before slot 0 is made again, because the new entry copies it.
    nameEntry = nullptr;
    entries.clear();
    engine = nullptr;
    nameEntry = getOrCreateAtt(0);
}

TagDisAtt *TagDis::getOrCreateAtt(uint64_t index)
{
    // With maxEntries at 1001 the last slot accepted is 1000. Testing before the allocation leaves
    // the entries untouched when an index is refused.
    if (index >= maxEntries)
        throw ValEngine::TooManyTagDis_Exception(L"too many already");
    auto *entry = new TagDisAtt(engine, index);
    try {
        // Sparse by slot; a failed growth is reported with the array's own code.
        entries.setAt(entry, index, true, 0);
    } catch (...) {
        delete entry;
        throw;
    }
    if (index == 0)
        nameEntry = entry;
    return entry;
}

void TagDis::setEngine(ValEngine *owner)
{
    engine = owner;
    if (nameEntry != nullptr)
        nameEntry->engine = owner;
}

int64_t TagDis::findNoCase(const wchar_t *name, int64_t length, int64_t start) const
{
    if (name == nullptr || start < 0)
        return -1;
    // A negative length becomes a huge unsigned number in the comparison below and so fits no
    // name.
    for (uint64_t i = static_cast<uint64_t>(start); i < count; i++) {
        const TagDisAtt *entry = entries.get(i);
        // Names of another length are passed over without a call, and so are names whose first
        // characters are ASCII and differ after folding.
        if (entry == nullptr || entry->name().length() != static_cast<uint64_t>(length))
            continue;
        if (length == 0)
            return static_cast<int64_t>(i);
        const wchar_t *entryName = entry->name().data();
        const wchar_t a = entryName[0], b = name[0];
        // For 'H' against 'i' both are ASCII and fold to different letters, so the entry is
        // skipped; when either character is 0x80 or above, caseCompareN decides.
        if (a != b && (static_cast<uint32_t>(a) | static_cast<uint32_t>(b)) < 0x80 &&
            asciiToLower(a) != asciiToLower(b))
            continue;
        if (caseCompareN(entryName, name, static_cast<size_t>(length)) == 0)
            return static_cast<int64_t>(i);
    }
    return -1;
}

int64_t TagDis::findAtt(const StrStoreBase &name) const
{
    int64_t at = findNoCase(name.getString(), static_cast<int64_t>(name.size()), 1);
    return at < 0 ? 0 : at;
}

int64_t TagDis::findAttNoCase(const wchar_t *name) const
{
    if (name == nullptr)
        return 0;
    int64_t at = findNoCase(name, static_cast<int64_t>(std::wcslen(name)), 1);
    return at < 0 ? 0 : at;
}

int64_t TagDis::findAttNoCaseLen(const wchar_t *name, int64_t length) const
{
    int64_t at = findNoCase(name, length, 1);
    return at < 0 ? 0 : at;
}

int64_t TagDis::findAttExactLen(const wchar_t *name, int64_t length) const
{
    if (name == nullptr)
        return 0;
    for (uint64_t i = 1; i < count; i++) {
        const TagDisAtt *entry = entries.get(i);
        if (entry != nullptr && entry->name().equals(name, length))
            return static_cast<int64_t>(i);
    }
    return 0;
}

int64_t TagDis::findAttNoCaseFrom(const wchar_t *name, int64_t start) const
{
    if (name == nullptr)
        return -1;
    return findNoCase(name, static_cast<int64_t>(std::wcslen(name)), start);
}

int64_t TagDis::findAttFrom(const StrStoreBase &name, int64_t start) const
{
    return findNoCase(name.getString(), static_cast<int64_t>(name.size()), start);
}

int64_t TagDis::attIndexFromValue(const VarStore &value) const
{
    if (value.isInt()) {
        int64_t n = value.getInt();
        return n < 0 ? 0 : n;
    }
    const StrStore *text = value.getStringIfString();
    return text != nullptr ? findAtt(*text) : 0;
}

TagDisAtt *TagDis::getAttByName(const wchar_t *name, int64_t length) const
{
    int64_t at = findAttNoCaseLen(name, length);
    // Index 0 means no match here, so the tag name's entry is not handed out.
    return at > 0 ? entries.get(static_cast<uint64_t>(at)) : nullptr;
}
