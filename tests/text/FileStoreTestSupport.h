#pragma once
// Scratch files for FileStore tests.
#include <cstdio>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/StrStore.h"

// The process id keeps test runs of several checkouts at once off each other's files.
inline std::string scratchPath(const std::string &name)
{
    return testing::TempDir() + "qm_filestore_" + std::to_string(getpid()) + "_" + name;
}

inline std::wstring widen(const std::string &ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

inline void writeBytes(const std::string &path, const std::string &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

inline std::string readBytes(const std::string &path)
{
    std::string bytes;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return "(missing)";
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}
