#pragma once
// What several targets share: their bytes as a text, and how a broken invariant ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/StrStore.h"

// UTF-8 when the bytes are, else one character per byte.
inline void decodeFuzzText(const uint8_t *data, size_t size, StrStore &text)
{
    if (text.setStringA(reinterpret_cast<const char *>(data), static_cast<int64_t>(size)) >= 0)
        return;
    std::wstring wide;
    for (size_t i = 0; i < size; i++)
        wide.push_back(static_cast<wchar_t>(data[i]));
    text.setStringN(wide.data(), wide.size());
}

[[noreturn]] inline void brokenInvariant(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}
