#pragma once
// Wide regular expressions with the ECMAScript grammar; short patterns are kept compiled for the
// process. Matching is bounded: patterns and subjects above the limits, and matches that exceed
// the engine's complexity or memory bounds, give the failure result instead of running away.
#include <cstddef>
#include <cstdint>
#include <memory>

class StrStore;

inline constexpr uint32_t kRegexIgnoreCase = 0x1;
// Longest subject searched, in characters (4 MB of wide text).
inline constexpr size_t kRegexMaxSubjectLength = size_t(1) << 20;
inline constexpr size_t kRegexMaxPatternLength = size_t(1) << 14;

// True when the pattern matches anywhere in the text; false for no match and for any failure
// (invalid pattern, a bound exceeded).
bool regexSearch(const wchar_t *text, const wchar_t *pattern, uint32_t options);

// Compiles the pattern only, to test it; on failure the description says why (too long, or the
// compiler's own description of the error).
bool regexCompiles(const wchar_t *pattern, uint32_t options, StrStore &description);

// Replaces every match by format ("$&", "$1", ...). On any failure the text stays unchanged
// and the result is false.
bool regexReplace(StrStore &text, const wchar_t *pattern, const wchar_t *format, uint32_t options);

// A pattern compiled once and searched or replaced with many times, under the same bounds. The
// rule interpreter keeps the last one it compiled; the process keeps the last few compiled.
class RegexPattern {
public:
    RegexPattern();
    ~RegexPattern();
    RegexPattern(const RegexPattern &) = delete;
    RegexPattern &operator=(const RegexPattern &) = delete;

    // Compiles unless this pattern with these options is the one compiled already; false when
    // the pattern is too long or does not compile (nothing is compiled then).
    bool compile(const wchar_t *pattern, uint32_t options);
    bool isCompiled() const;
    bool search(const wchar_t *text, size_t length) const;
    bool replace(StrStore &text, const wchar_t *format) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled;
};
