#pragma once
// Putting a base and a reference together with text operations on paths, in either separator
// style, for links whose base is a URL or a local Windows or Unix path; dot segments, drive
// letters, and finding http(s) URLs in running text.
#include <cstdint>

class StrStore;

// Flags of resolveRelativeUrl.
enum : uint32_t {
    resolveBackslash = 0x1,                 // '\' separators
    resolveSlash = 0x2,                     // '/' separators
    resolveBaseIsDocument = 0x4,            // the base's last component is dropped first
    resolveWriteBackslash = 0x8,            // a relative reference's '/' become '\'
    resolveRelativeIsBase = 0x10,           // a reference without a scheme gives the base itself
    resolveKeepDocumentForFragment = 0x20,  // with 0x4: "#..." keeps the whole base
    resolveKindFromBase = 0x80,             // the first separator in the base chooses the style
};

// Result codes.
enum : int32_t {
    resolveOk = 0,
    resolveAboveRoot = -1,  // a leading "../" climbed above the base's root
    resolveDotSegmentsFailed = -3,
};

// out = the resolved text, empty on failure. Throws Exception "2012121100: flag 1 or 2 is
// required" when no separator style is given or chosen.
int32_t resolveRelativeUrl(StrStore &out, const wchar_t *base, const wchar_t *reference, uint32_t flags);
// For a reference beginning with "//": the base's scheme (or "file:" for a drive-letter base)
// and the reference; empty when the base gives no scheme. status: 0 or -2.
void resolveNetworkPathReference(StrStore &out, const StrStore &base, const StrStore &reference, int32_t *status);
// Collapses "/../" and "/./" (kind 2; kind 1 the same with '\'); status -2 (and out empty)
// when ".." climbs above the first component. Throws Exception "2012121102" for another kind.
void normalizeDotSegments(StrStore &out, const wchar_t *text, int32_t kind, int32_t *status);

// Past the C0 controls and spaces at its start, the text opens with a scheme (an ASCII letter,
// then letters, digits, '+', '-' or '.') and a ':'.
bool hasUrlScheme(const wchar_t *text);
// The index of the next "http://" or "https://" at or after from, or -1; last receives the
// URL's last character (one trailing ')', ',', '.', ':' or ';' is left out).
int64_t findUrlInText(const StrStore &text, int64_t from, const wchar_t **last);

// Flag 1: a letter, ':' and '\'; flag 2 (without 1): a letter and ':'.
bool startsWithDriveLetter(const wchar_t *text, uint32_t flags);
bool endsWithBackslash(const wchar_t *text);
// The part before the first '?' ends with '\'.
bool pathEndsWithBackslash(const wchar_t *text);
// A drive path ("C:\...") or a network path ("\\..."), not ending with '\'.
bool isWindowsFilePath(const wchar_t *text);
