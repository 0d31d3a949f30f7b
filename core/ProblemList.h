#pragma once
// The faults of one value in one message: a hostile value may hold one per character, so a
// list names the first few and counts the rest.
#include <cstddef>
#include <cstdint>

#include "core/StrStore.h"

inline constexpr size_t kMaxListedProblems = 10;

// Counts the problems of one list; admit() is true for those that are listed.
class ProblemCounter {
public:
    bool admit() { return ++seen <= kMaxListedProblems; }
    uint64_t unlisted() const { return seen > kMaxListedProblems ? seen - kMaxListedProblems : 0; }
    void reset() { seen = 0; }

private:
    uint64_t seen = 0;
};

// Appends the separator and "and N more problems" to the list when problems were left out.
void appendUnlistedProblems(StrStore &list, uint64_t unlisted, const wchar_t *separator);
