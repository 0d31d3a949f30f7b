#pragma once
// Reads one token of rule-language source at the read position of a located string and
// leaves the position after the token and the white space behind it.
#include <cstdint>

class ErrorStore;
class StrStore;
class StrStoreEx;

// Lexical flags, also kept in the source's user flags.
enum : uint32_t {
    sourceTokenString = 0x1,
    sourceTokenLast = 0x2,
    sourceTokenDoubleQuoted = 0x4,
};

// False when the status already holds an error (the token is then empty).
bool getSourceToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status,
                    uint32_t mode);
