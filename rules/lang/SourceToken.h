#pragma once
// The rule language's lexer: reads one token at the read position of a located string and
// leaves the position after the token and the white space behind it. It only cuts the text
// into words, numbers, string literals, operators and punctuation; giving tokens their kinds
// is the tokenizer's job (ZrProgramStore).
#include <cstdint>

#include "core/StrStoreEx.h"

class ErrorStore;
class StrStore;
class StrStoreBase;

// The lexical flags (sourceTokenString, sourceTokenLast, sourceTokenDoubleQuoted) are kept in
// the source's user flags too: core/StrStoreEx.h.

// Mode bits. In operator mode '+' and '-' are always operators; otherwise a sign that no '='
// follows begins a signed number.
enum : uint32_t { sourceOperatorMode = 0x1 };

// The error numbers the lexer sets.
enum : uint32_t {
    unendedCommentError = 98081601,
    unendedStringError = 98012904,
    unknownTokenError = 98012905,
};

// Reads the next token into token (the text of a string literal after its escapes). False
// when the status already holds an error or the lexer sets one; the empty token at the end of
// the text is a token. The flags go to lexFlags (when given) and into the source either way.
bool getSourceToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status, uint32_t mode);
// As above; start receives the index of the token's first character (after comments), or, on
// an error, of what is at fault: the opening of an unended comment or string literal, or the
// character that begins no token.
bool getSourceToken(StrStore &token, uint32_t *lexFlags, StrStoreEx &source, ErrorStore &status, uint32_t mode,
                    int64_t &start);

// Appends the excerpt of the source around the characters from offset on: up to 40 characters
// before, " [[[ ", the characters (cut to 200 with "..."), " ]]] " and up to 40 characters
// after; a line break shows as one space and other characters that do not print are dropped.
void appendSourceExcerpt(StrStore &out, const StrStoreBase &source, int64_t offset, int64_t length);

// Records a missing-token error with an excerpt around the source's read position (moved back
// one character and past white space); always false. Flags: 1 a sentence naming what is
// missing, 2 context is a format for what.
bool reportMissingToken(StrStoreEx &source, ErrorStore &error, const wchar_t *context, const wchar_t *what,
                        uint32_t code, uint32_t reportFlags);
