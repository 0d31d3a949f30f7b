#pragma once
// One user-function definition of a tokenised program: its name and the index of the token
// after the name (normally the '(' of its parameter list). Several may share a name.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/StrStore.h"
#include "rules/lang/FlatNameIndex.h"

struct UserFunctionEntry {
    StrStore name;
    int64_t start = 0;
};

// A program's definitions in program order. Every event call looks its function up by name,
// so each name keeps the positions of its definitions.
class UserFunctionTable {
public:
    UserFunctionTable() = default;
    UserFunctionTable(const UserFunctionTable &other);
    UserFunctionTable &operator=(const UserFunctionTable &) = delete;

    void add(const StrStoreBase &name, int64_t start);
    uint64_t getCount() const { return entries.size(); }
    const UserFunctionEntry *get(uint64_t index) const
    {
        return index < entries.size() ? entries[index].get() : nullptr;
    }
    // The first definition at or after start with exactly that name, or -1.
    int64_t find(std::wstring_view name, uint64_t start) const;
    // The next definition with the name of the entry, or -1.
    int64_t nextOfSameName(uint64_t index) const
    {
        return index < nextSame.size() && nextSame[index] != noNext ? static_cast<int64_t>(nextSame[index]) : -1;
    }

private:
    static constexpr uint32_t noNext = UINT32_MAX;
    std::vector<std::unique_ptr<UserFunctionEntry>> entries;
    // The first definition of each name; the index views the entries' own names, which never
    // change. The later ones follow as a chain.
    FlatNameIndex firstByName;
    std::vector<uint32_t> nextSame;
    std::vector<uint32_t> lastSame;
};
