/*
 * Interns strings so that equal texts share one stored entry. Lookups go through a hash index, and
 * a miss copies the text into the entry array and then indexes that copy. The public methods take
 * the mutex, while internLocked relies on its caller holding it.
 */
#include "text/StringPoolStore.h"

#include <cwchar>

const StrStore *StringPoolStore::intern(const wchar_t *text)
{
    if (text == nullptr)
        return nullptr;
    std::lock_guard<std::mutex> lock(mutex);
    return internLocked(std::wstring_view(text, std::wcslen(text)));
}

const StrStore *StringPoolStore::intern(const StrStoreBase &text)
{
    std::lock_guard<std::mutex> lock(mutex);
    return internLocked(std::wstring_view(text.getString(), text.length()));
}

const StrStore *StringPoolStore::internLocked(std::wstring_view text)
{
    auto found = index.find(text);
    if (found != index.end())
        return found->second;
    StrStore copy;
    copy.setStringAndStringLength(text.data(), static_cast<int64_t>(text.size()));
    const StrStore *entry = entries.appendAndGet(&copy);
    if (entry == nullptr)
        return nullptr;
    // The key views the stored entry's characters, not the caller's, which may be gone after the
    // call. An entry's text must therefore not change while it is indexed.
    index.emplace(std::wstring_view(entry->getString(), entry->length()), entry);
    return entry;
}

void StringPoolStore::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    index.clear();
    entries.clear();
}

uint64_t StringPoolStore::getCount()
{
    std::lock_guard<std::mutex> lock(mutex);
    return entries.getCount();
}

StringPoolStore &getUrlSchemePool()
{
    static StringPoolStore pool;
    return pool;
}

StringPoolStore &getLinkStatusPool()
{
    static StringPoolStore pool;
    return pool;
}

StringPoolStore &getLinkMediaTypePool()
{
    static StringPoolStore pool;
    return pool;
}
