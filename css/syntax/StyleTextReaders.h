#pragma once
// The comment and quoted-string readers of the CSS side, on [0, limit) of a wide text with a
// read position. Comments honour the ignore markers: everything between "/*zeqignore*/" (or
// "/*qorignore*/") and "/*/zeqignore*/" (or "/*/qorignore*/") is never seen by any reader.
#include <cstddef>
#include <cstdint>

#include "css/syntax/ParsedStyleSheet.h"
#include "css/syntax/StyleReporter.h"

// Information bits of the readers.
enum : uint32_t {
    styleReadUnterminated = 0x1,
    styleReadSingleChar = 0x2,  // a quoted string of exactly one character
    styleReadAtEnd = 0x4,       // the string ended the text
};

// Flags of the comment readers.
enum : uint32_t {
    commentSkipSpaceAfter = 0x2,
    commentQuiet = 0x4,
    commentForceSlashes = 0x8,  // report "//" even when quiet
    commentMoveOnSpace = 0x10,  // move over skipped white space even when no comment was read
};

struct StyleText {
    const wchar_t *text;
    size_t limit;
};

// One comment after white space; true when one was read (the read position moves after it).
bool readStyleComment(StyleText t, size_t &pos, StyleSpan *comment, uint32_t *info, uint32_t flags,
                      StyleReporter &reporter);
// readStyleComment, and an ignore marker skips to behind its end marker.
bool skipStyleComment(StyleText t, size_t &pos, StyleSpan *comment, uint32_t *info, uint32_t flags,
                      StyleReporter &reporter);
// Mode bits of readStyleQuoted.
enum : uint32_t { quotedMayBeAbsent = 0x1, quotedQuiet = 0x4 };
// A quoted string at the read position after white space: the contents go to contents and the
// read position moves after the closing quote. Unterminated: false, the position stays and (not
// quiet) the error is reported. Without quotedMayBeAbsent a non-quote there throws.
bool readStyleQuoted(StyleText t, size_t &pos, StyleSpan *contents, uint32_t *info, uint32_t mode,
                     StyleReporter &reporter);
