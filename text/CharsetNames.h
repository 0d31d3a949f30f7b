#pragma once
// The character-set names the checks know, compared ignoring case; ended by an empty entry.

extern const wchar_t *const charsetNames[];

// The name is one of charsetNames, ignoring ASCII case.
bool isKnownCharsetName(const wchar_t *name);
