#pragma once
// The last element of each name met in a run, by the name as written or by the name in lower
// case. The keys' texts go into blocks that never move, so a run makes a few blocks instead of
// a map node and a key text for every name.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/AsciiCase.h"
#include "rules/lang/FlatNameIndex.h"

class ZrNodeClass;

class LastElementNames {
public:
    explicit LastElementNames(bool foldCase) : fold(foldCase) {}

    // The entry of the name, made (without an element) when there is none.
    uint32_t entryOf(std::wstring_view name)
    {
        const std::wstring_view key = lookupKey(name);
        if (const int64_t at = index.find(key); at >= 0)
            return static_cast<uint32_t>(at);
        const std::wstring_view kept = keep(key);
        if (entries.empty())
            entries.reserve(kFirstEntries);
        const auto entry = static_cast<uint32_t>(entries.size());
        entries.push_back(Entry{kept, nullptr});
        index.add(kept, entry);
        return entry;
    }
    std::wstring_view key(uint32_t entry) const { return entries[entry].key; }
    ZrNodeClass *&node(uint32_t entry) { return entries[entry].node; }

    // The last element of the name, or null.
    ZrNodeClass *find(std::wstring_view name) const
    {
        const int64_t at = index.find(lookupKey(name));
        return at >= 0 ? entries[static_cast<size_t>(at)].node : nullptr;
    }

    void clear()
    {
        index.clear();
        entries.clear();
        blocks.clear();
        blockFree = 0;
    }

private:
    struct Entry {
        std::wstring_view key;
        ZrNodeClass *node;
    };
    static constexpr size_t kBlockChars = 256;
    static constexpr size_t kFirstEntries = 16;  // room for the names of most pages at once

    // The name as the index knows it: lowered into a kept buffer when folding.
    std::wstring_view lookupKey(std::wstring_view name) const
    {
        if (!fold)
            return name;
        asciiLowerInto(folded, name);
        return folded;
    }

    std::wstring_view keep(std::wstring_view text)
    {
        if (text.size() > blockFree) {
            const size_t size = text.size() > kBlockChars ? text.size() : kBlockChars;
            blocks.push_back(std::make_unique<wchar_t[]>(size));
            blockNext = blocks.back().get();
            blockFree = size;
        }
        wchar_t *at = blockNext;
        text.copy(at, text.size());
        blockNext += text.size();
        blockFree -= text.size();
        return std::wstring_view(at, text.size());
    }

    bool fold;
    FlatNameIndex index;
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<wchar_t[]>> blocks;
    wchar_t *blockNext = nullptr;
    size_t blockFree = 0;
    mutable std::wstring folded;
};
