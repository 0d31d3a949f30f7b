#pragma once
// CSS font family names: whether a name is a known font, whether it is a monospace or symbol
// family, and availability notes for a few fonts that are not everywhere. Letter case is
// ignored (ASCII rules). The known-font test reads the vocabulary's word sets, which must be
// built (buildVocabularySets) first.
#include <cstdint>

class StrStore;
class StringArrayStore;

// Flag 1: no second try with the style words (" bold", " italic", " condensed" ...) removed.
bool isKnownFontName(const wchar_t *name, uint32_t flags);
// A monospace or symbol family; without flag 1 the name is also tried trimmed, unquoted and
// with its white space collapsed.
bool isSpecialFontFamily(const wchar_t *name, uint32_t flags);
// Empties out, then appends (one space apart) the note of each listed name that has one.
void getFontNotes(StrStore &out, const StringArrayStore &names);

// The same operations under the names the numbered string checks and the interface use.
inline bool isKnownTypeface(const wchar_t *name, uint32_t flags) { return isKnownFontName(name, flags); }
inline void getTypefaceNotes(StrStore &out, const StringArrayStore &names) { getFontNotes(out, names); }
