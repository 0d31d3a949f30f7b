#pragma once
// File extensions, path segments and the targets of script links.
#include <cstdint>

class StrStore;

// out = the extension of the path (the text after the last '.'). Options: 0x1 a backslash
// ends the search, 0x2 a backslash or '/' ends it, 0x4 the path is a URL (query and fragment
// are cut; "data:" URLs have none), 0x8 a language suffix ("index.html.en") is looked through.
StrStore &getFileExtension(StrStore &out, const wchar_t *path, uint32_t options);
// Replaces the text by its file extension (getFileExtension with those options).
StrStore &toFileExtension(StrStore &text, uint32_t options);

// Begins with the structured-data vocabulary's base URL (http or https form).
bool isStructuredDataVocabularyUrl(const wchar_t *text);

// Cuts the last segment of a path (option 0x1 backslash, 0x2 '/' separators; 0x2 wins): 1 when
// cut, 0 when there was nothing to cut, -1 without a separator option. The "//" after a URL
// scheme is never cut.
int32_t removeLastPathSegment(StrStore &path, uint32_t options);

// The page a script link opens: option 0x1 "javascript:...openWindow('page')", 0x2
// "linkPage('page')". Returns &out with the quoted target, or null.
StrStore *extractScriptLinkTarget(const wchar_t *text, StrStore &out, uint32_t options);

// out = the last path segment of a URL text (flag 2 also drops a fragment); a trailing '/'
// belongs to the segment before it ("http://a/b/" gives "b/").
StrStore &getUrlFileName(StrStore &out, const wchar_t *url, uint32_t flags);
