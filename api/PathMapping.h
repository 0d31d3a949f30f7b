#pragma once
// Path mapping: a Windows-style file path is rewritten by the configuration's path-mapping
// entries, so that a local document can be checked as if it were served from its site.
#include <cstdint>

class StrStore;

// The lookup of the path-mapping entries: for a text, the target ("mapto") of the first entry
// whose prefix ("basebeginswith") the text begins with, preferring an entry whose target is a
// web address when asked. The engine installs it; without one nothing is mapped. Answers
// whether an entry was found and gives its target and prefix.
using PathMappingLookup = bool (*)(const wchar_t *text, bool preferWebTarget, StrStore &target, StrStore &prefix);
PathMappingLookup setPathMappingLookup(PathMappingLookup lookup);

// Result flags of mapPath.
enum : int { pathMapWindowsPath = 0x1, pathMapToWeb = 0x2 };

// out = input, mapped when an entry applies; target gets the entry's target. Mode bit 0 prefers
// an entry whose target is a web address. Answers whether the path was mapped.
bool mapPath(StrStore &out, const wchar_t *input, StrStore &target, int *resultFlags, int mode);

// The host window for operations that need an owner; there is none on the console.
void *getMainWindow();
