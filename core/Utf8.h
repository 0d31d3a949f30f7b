#pragma once
// Strict UTF-8 decoding and a UTF-8 encoder that never refuses: surrogate pairs held as two
// wide units become one code point, anything else that has no UTF-8 form becomes U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>

// Number of code points in the bytes, or -1 when they are not strict UTF-8 (ill-formed,
// truncated, overlong, an encoded surrogate or a value above U+10FFFF). With out, the code
// points are also written there (room for count characters is enough).
int64_t decodeUtf8(const char *bytes, size_t count, wchar_t *out);

// The leading units of text that are ASCII from lowest up, written to out as their bytes; their
// count. Most report text is ASCII: this is the encoder's fast run.
size_t narrowAsciiRun(const wchar_t *text, size_t n, char *out, wchar_t lowest = 0);

// Appends the UTF-8 form of n wide units.
void appendUtf8(std::string &out, const wchar_t *text, size_t n);

// The UTF-8 form of a 0-terminated wide text; null gives an empty result.
std::string toUtf8StdString(const wchar_t *text);

// One line as UTF-8 on the standard output (no flush) or the standard error (flushed).
// Failures are swallowed.
void writeLineToStdout(const wchar_t *text);
void writeLineToStderr(const wchar_t *text);
