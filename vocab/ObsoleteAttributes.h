#pragma once
// Attribute names the suggestions for an unknown attribute leave out: the global attributes every
// element has, and the attributes HTML5 made obsolete on some elements. Case is ignored (ASCII
// letters); null gives false.

// An attribute every HTML element may carry.
bool isGlobalAttributeName(const wchar_t *name);
// The blank-separated obsolete attributes of the element (its first row), or null.
const wchar_t *obsoleteAttributesOf(const wchar_t *element);
// The word is one of the blank-separated words of the list.
bool isInWordList(const wchar_t *list, const wchar_t *word);
