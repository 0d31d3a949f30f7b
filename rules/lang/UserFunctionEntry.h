#pragma once
// One user-function definition of a tokenised program: its name and the index of the token
// after the name (normally the '(' of its parameter list). Several may share a name.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/StrStore.h"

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

private:
    std::vector<std::unique_ptr<UserFunctionEntry>> entries;
    // Keys view the entries' own names, which never change.
    std::unordered_map<std::wstring_view, std::vector<uint32_t>> byName;
};
