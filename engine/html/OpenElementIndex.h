#pragma once
// How many elements of each name are open in the document outline, so that an end tag whose
// element is not open, or a test for an open "svg", costs no walk up an outline that may be
// 100,000 levels deep. Names are kept as hashes: a collision can only make a name look open,
// and the caller then walks the outline as it would without the index.
#include <cstdint>
#include <unordered_map>

#include "core/StrStore.h"

class ZrNodeClass;

class OpenElementIndex {
public:
    void clear() { counts.clear(); }
    void opened(const wchar_t *name, size_t length);
    // The elements from 'from' up to, but not including, 'stop' were closed.
    void closedUpTo(const ZrNodeClass *from, const ZrNodeClass *stop);
    bool mayBeOpen(const wchar_t *name, size_t length) const;
    bool mayBeOpen(const wchar_t *name) const;

private:
    static uint64_t key(const wchar_t *name, size_t length);

    std::unordered_map<uint64_t, int64_t> counts;
};
