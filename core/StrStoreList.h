#pragma once
// Prose from plain lists of owned StrStore pointers: "a, b, and c" or "a or b".
#include <cstdint>

#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"

using StrStoreList = PointerArrayManagerT<StrStore>;

// Pushes a new string per entry of a list ended by a null pointer or an empty entry; flag 1
// wraps each in double quotation marks.
void addStrings(StrStoreList &list, const wchar_t *const *texts, uint32_t flags);
// The same for one text; null adds nothing.
void addText(StrStoreList &list, const wchar_t *text, uint32_t flags);

// Empties out and joins with ", "; before the last item " and " (flag 2) or " or " for two
// items, ", and " or ", or " for more. Returns the count.
uint64_t joinWithAndOr(const StrStoreList &list, StrStore &out, uint32_t flags);

// Each text in double quotation marks, joined by joinWithAndOr (flag 2: and, else or).
uint64_t joinQuotedList(const wchar_t *const *texts, StrStore &out, uint32_t flags);
