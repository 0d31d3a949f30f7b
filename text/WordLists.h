#pragma once
// Lookups in constant word lists: arrays of wide strings ended by an empty entry (one form
// takes lists ended by a null pointer). Lookups scan from the top and stop at the first hit;
// "NoCase" uses the C library's wide case-insensitive comparison of the process locale.
// Null texts or lists never match.
#include <cstdint>

bool isStringInList(const wchar_t *text, const wchar_t *const *list);
bool isStringInListNoCase(const wchar_t *text, const wchar_t *const *list);
// Index of the first equal entry, -1 when none.
int64_t findInList(const wchar_t *text, const wchar_t *const *list);
int64_t findInListNoCase(const wchar_t *text, const wchar_t *const *list);
// The first entry equal ignoring case, or null; the Out form also writes it to out.
const wchar_t *findInListNoCaseEntry(const wchar_t *text, const wchar_t *const *list);
bool findInListNoCaseOut(const wchar_t *text, const wchar_t *const *list, const wchar_t **out);
// count = entries before the first entry equal ignoring case; false (count = all) when none.
bool countUntilInListNoCase(int64_t *count, const wchar_t *text, const wchar_t *const *list);
bool isInNullTerminatedListNoCase(const wchar_t *text, const wchar_t *const *list);
// The text begins with an entry; index (when given) = that entry's index, -1 when none.
bool findPrefixInList(const wchar_t *text, const wchar_t *const *list, int64_t *index);
bool findPrefixInListNoCase(const wchar_t *text, const wchar_t *const *list, int64_t *index);
bool beginsWithOneOfNoCase(const wchar_t *text, const wchar_t *const *list);
bool endsWithOneOfNoCase(const wchar_t *text, const wchar_t *const *list, int64_t *index);
bool containsOneOfNoCase(const wchar_t *text, const wchar_t *const *list);
// The first entry (in list order) that occurs in the text: with option 0x2 its index, else 1;
// none: -1 with 0x2 (-2 for a null list), else 0. Option 0x1 compares case-sensitively.
int64_t findAnyFromEnd(const wchar_t *text, const wchar_t *const *list, uint32_t options);
// Only with option 0x1 (else -1): the position of "," item "," in "," list "," ignoring case.
int64_t isInCommaListNoCase(const wchar_t *item, const wchar_t *list, uint32_t options);
// The candidate equals the text; out (when given) receives the candidate on a match.
bool matchString(const wchar_t *text, const wchar_t *candidate, bool caseSensitive, const wchar_t **out);
// The text trimmed of C white space equals the candidate ignoring case.
bool equalsNoCaseTrimmed(const wchar_t *text, const wchar_t *candidate);
