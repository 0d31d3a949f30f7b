#pragma once
// One user-function definition of a tokenised program: its name and the index of the token
// after the name (normally the '(' of its parameter list). Several may share a name.
#include <cstdint>

#include "core/StrStore.h"

struct UserFunctionEntry {
    StrStore name;
    int64_t start = 0;
};
