#pragma once
// A check message is named by CheckMessage (generated from the checks table of data/messages)
// and raised with the arguments its row's texts quote and the optional parts of the row it
// chooses; the engine composes the text from the row (engine/CheckReport.h).
#include <cstdint>
#include <initializer_list>

#include "core/CheckMessageNames.h"

struct CheckArgs {
    const wchar_t *text1 = nullptr;
    const wchar_t *text2 = nullptr;
    const wchar_t *text3 = nullptr;
    int64_t int1 = 0;
};

// The keys of the optional texts of a row that a message includes.
using CheckParts = std::initializer_list<const wchar_t *>;
