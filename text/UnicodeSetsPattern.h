#pragma once
// The syntax of a regular expression as a browser compiles an input's pattern: ECMAScript with
// the v flag (set operations, nested classes, \q{...}, properties of strings) and named groups.
#include <cstddef>

// True when the whole pattern is one valid expression of that grammar. Nesting deeper than
// kUnicodeSetsMaxDepth groups and classes, and patterns longer than maxLength, are refused.
inline constexpr int kUnicodeSetsMaxDepth = 200;
bool isUnicodeSetsPattern(const wchar_t *pattern, size_t maxLength);
