#pragma once
// A process-wide pool of interned wide strings with a mutex of its own. An entry stays valid
// until the pool is cleared; entries are never removed one by one.
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "core/StrStore.h"
#include "core/StringArrayStore.h"

class StringPoolStore {
public:
    StringPoolStore() : entries(-1) {}
    StringPoolStore(const StringPoolStore &) = delete;
    StringPoolStore &operator=(const StringPoolStore &) = delete;

    // The entry equal to the text (exact comparison), added when missing; null for a null
    // text or when adding fails.
    const StrStore *intern(const wchar_t *text);
    const StrStore *intern(const StrStoreBase &text);
    void clear();
    uint64_t getCount();

private:
    const StrStore *internLocked(std::wstring_view text);

    StringArrayStore entries;
    // Finds entries without scanning them all: documents bring their own media types.
    std::unordered_map<std::wstring_view, const StrStore *> index;
    std::mutex mutex;
};

// The process-wide pools.
StringPoolStore &getUrlSchemePool();
StringPoolStore &getLinkStatusPool();
StringPoolStore &getLinkMediaTypePool();
