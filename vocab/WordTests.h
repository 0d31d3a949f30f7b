#pragma once
// Word tests over the start-up word sets (VocabularySets.h) and a few constant lists: colour
// keywords, generic and system font families, font names by class, PHP function names and a
// yes/no e-mail test. A null text gives false; case is ignored (ASCII letters) unless said.
class StrStore;

// In the colour set, which lacks "rebeccapurple".
bool isColorKeyword(const wchar_t *text);
// A name of the named-colour table, "rebeccapurple" included.
bool isNamedColor(const wchar_t *text);

// One of the 13 generic families ("serif", "sans-serif", ..., "ui-serif").
bool isGenericFontFamily(const wchar_t *text);
bool isAppleSystemFontName(const wchar_t *text);  // begins with "-apple-system"
bool isBlinkMacSystemFont(const wchar_t *text);   // "BlinkMacSystemFont"
bool isSystemFontAlias(const wchar_t *text);
// Not empty, and generic or a system alias.
bool isGenericOrSystemFontFamily(const StrStore &text);

bool isSerifFontName(const wchar_t *text);
bool isSansSerifFontName(const wchar_t *text);
bool isCursiveFontName(const wchar_t *text);
bool isOtherFontName(const wchar_t *text);
// The same for a name the caller has lower-cased already: exact lookups, no copy.
bool findSerifFontName(const wchar_t *lowerCased);
bool findSansSerifFontName(const wchar_t *lowerCased);
bool findCursiveFontName(const wchar_t *lowerCased);
bool findOtherFontName(const wchar_t *lowerCased);

bool isPhpFunctionName(const wchar_t *text);

// checkEmailAddress gives 0 or a positive code (a valid address, perhaps with a warning).
bool isValidEmailAddress(const wchar_t *text);
