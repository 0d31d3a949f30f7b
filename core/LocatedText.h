#pragma once
// A text together with the place where it was found, for lists of collected texts.
#include <memory>

#include "core/LocStore.h"
#include "core/StrStore.h"

class LocatedText {
public:
    LocatedText() = default;
    LocatedText(const LocatedText &other);
    LocatedText &operator=(const LocatedText &other);

    // Assigns the text, creating it on first use.
    void setText(const wchar_t *value);

    LocStore location;
    std::unique_ptr<StrStore> text;
};
