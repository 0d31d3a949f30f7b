#include "engine/html/OpenElementIndex.h"

#include <cwchar>

#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"

uint64_t OpenElementIndex::key(const wchar_t *name, size_t length)
{
    // FNV-1a over the ASCII-folded name: element names match without case.
    uint64_t hash = 14695981039346656037ull;
    for (size_t i = 0; i < length; i++) {
        hash ^= static_cast<uint64_t>(static_cast<uint32_t>(asciiToLower(name[i])));
        hash *= 1099511628211ull;
    }
    return hash;
}

void OpenElementIndex::opened(const wchar_t *name, size_t length)
{
    counts[key(name, length)] += 1;
}

void OpenElementIndex::closedUpTo(const ZrNodeClass *from, const ZrNodeClass *stop)
{
    for (const ZrNodeClass *node = from; node != nullptr && node != stop; node = node->getParent()) {
        const StrStore *name = node->isElement() ? node->getTagName() : nullptr;
        if (name == nullptr)
            continue;
        auto at = counts.find(key(name->getString(), name->length()));
        if (at != counts.end() && --at->second <= 0)
            counts.erase(at);
    }
}

bool OpenElementIndex::mayBeOpen(const wchar_t *name, size_t length) const
{
    return counts.find(key(name, length)) != counts.end();
}

bool OpenElementIndex::mayBeOpen(const wchar_t *name) const
{
    return name != nullptr && mayBeOpen(name, std::wcslen(name));
}
