#pragma once
// Typeface names: the known-typeface test, the style words a face name may end with, the
// family a name belongs to and the availability notes of a few faces. Lookups are hashed and
// ignore ASCII case.
#include <cstdint>
#include <string>

#include "vocab/FontFamilies.h"

class StrStore;
class StringArrayStore;

enum class TypefaceFamily { serif, sansSerif, monospace, cursive, fantasy, other };

// Flag 1: no second try with the style words removed.
bool isKnownTypeface(const wchar_t *name, uint32_t flags);
// Removes at most one of " regular"/" italic", then one weight, then " condensed" or
// " extra condensed" from the end (ignoring case).
void stripTypefaceStyleWords(std::wstring &name);
bool isTypefaceInFamily(const wchar_t *name, TypefaceFamily family);
// "-apple-system..." or "BlinkMacSystemFont".
bool isSystemTypefaceName(const wchar_t *name);
// Clears out, then appends the note of every name of the list that has one, separated by a
// space.
void getTypefaceNotes(StrStore &out, const StringArrayStore &names);
