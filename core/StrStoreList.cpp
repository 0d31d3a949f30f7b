/*
 * Turns plain texts into a list of owned strings and joins them into prose, choosing each
 * separator by position and count: with flag 2, two items give "a and b", three give "a, b, and
 * c".
 */
#include "core/StrStoreList.h"

#include <memory>

void addText(StrStoreList &list, const wchar_t *text, uint32_t flags)
{
    if (text == nullptr)
        return;
    auto item = std::make_unique<StrStore>(text);
    if (flags & 1)
        item->quote();
    // The list takes the pointer before item lets go of it, so an exception from push still frees
    // the string.
    list.push(item.get());
    item.release();
}

void addStrings(StrStoreList &list, const wchar_t *const *texts, uint32_t flags)
{
    if (texts == nullptr)
        return;
    for (; *texts != nullptr && **texts != 0; texts++)
        addText(list, *texts, flags);
}

uint64_t joinWithAndOr(const StrStoreList &list, StrStore &out, uint32_t flags)
{
    out.clear();
    uint64_t n = list.getCount();
    const wchar_t *last = (flags & 2) ? L" and " : L" or ";
    const wchar_t *lastOfMany = (flags & 2) ? L", and " : L", or ";
    for (uint64_t i = 0; i < n; i++) {
        if (i > 0)
            out.append(i + 1 < n ? L", " : (n == 2 ? last : lastOfMany));
        out.append(list.getAt(i));
    }
    return n;
}

uint64_t joinQuotedList(const wchar_t *const *texts, StrStore &out, uint32_t flags)
{
    StrStoreList list;
    addStrings(list, texts, 1);
    return joinWithAndOr(list, out, flags);
}
