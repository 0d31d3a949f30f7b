#pragma once
// Reads one token of rule-language source at the read position of a located string and
// leaves the position after the token and the white space behind it.
#include <cstdint>

#include "core/StrStoreEx.h"

class ErrorStore;
class StrStore;

// The lexical flags (sourceTokenString, ...) are kept in the source's user flags: StrStoreEx.h.

// False when the status already holds an error (the token is then empty).
bool getSourceToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status,
                    uint32_t mode);
