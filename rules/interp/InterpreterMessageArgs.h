#pragma once
// The request of one message to the interpreter's funnel (InterpreterW::addMessageRecord).
#include <cstdint>

#include "core/StrStore.h"

class LocStore;
class VarStore;

// One message on its way to the store (built on the caller's stack). The category is a
// number (0 none) or, when categoryIsText, the text itself (empty: none; read up to a NUL):
// categoryText, or the rule value's own text in categoryHeld, which the funnel reads before
// anything else can run. flags is a word of MessageFlag bits.
struct InterpreterMessageArgs {
    uint32_t flags = 0;
    int32_t messageId = -1;
    int32_t kind = 0;
    int32_t categoryNumber = 0;
    bool categoryIsText = false;
    StrStore categoryText;
    const StrStoreBase *categoryHeld = nullptr;
    const LocStore *location = nullptr;
    const StrStoreBase *text = nullptr;

    void setCategory(int32_t number) { categoryIsText = false, categoryNumber = number, categoryHeld = nullptr; }
    void setCategory(const wchar_t *name);
    // A string is the category text, an integer its number; anything else clears it.
    void setCategory(const VarStore *value);
    const StrStoreBase &givenCategoryText() const { return categoryHeld != nullptr ? *categoryHeld : categoryText; }
};
