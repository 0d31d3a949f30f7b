#pragma once
// Wide regular expressions with the ECMAScript grammar, compiled anew on each call. Matching is
// bounded: patterns and subjects above the limits, and matches that exceed the engine's
// complexity or memory bounds, give the failure result instead of running away.
#include <cstddef>
#include <cstdint>

class StrStore;

inline constexpr uint32_t kRegexIgnoreCase = 0x1;
// Longest subject searched, in characters (4 MB of wide text).
inline constexpr size_t kRegexMaxSubjectLength = size_t(1) << 20;
inline constexpr size_t kRegexMaxPatternLength = size_t(1) << 14;

// True when the pattern matches anywhere in the text; false for no match and for any failure
// (invalid pattern, a bound exceeded).
bool regexSearch(const wchar_t *text, const wchar_t *pattern, uint32_t options);

// Replaces every match by format ("$&", "$1", ...). On any failure the text stays unchanged
// and the result is false.
bool regexReplace(StrStore &text, const wchar_t *pattern, const wchar_t *format, uint32_t options);
