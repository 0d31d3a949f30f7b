#pragma once
// Yes-or-no tests of media-type (MIME type) texts, as the engine interface answers them by
// value identifier and as the engine uses them to decide a document's kind. Letter case is
// ignored (ASCII rules); a null or empty text matches nothing.
#include <cstddef>

// The JavaScript media types, ended by a null entry.
inline constexpr size_t javaScriptMediaTypeCount = 16;
extern const wchar_t *const javaScriptMediaTypes[javaScriptMediaTypeCount + 1];

// Can be shown as text (25008).
bool isTextLikeMediaType(const wchar_t *type);
// One of the JavaScript types (25009).
bool isJavaScriptMediaType(const wchar_t *type);
// "text/css" (25010).
bool isCssMediaType(const wchar_t *type);
// A JavaScript type or another script type (25012).
bool isScriptMediaType(const wchar_t *type);
// A binary type (25013).
bool isBinaryMediaType(const wchar_t *type);
// A syntactically valid media type (parameters allowed) that begins with "image/" (25014),
// with "audio/" (25015) or with "video/" (25016); the Flash type counts as audio and video.
bool isImageMediaType(const wchar_t *type);
bool isAudioMediaType(const wchar_t *type);
bool isVideoMediaType(const wchar_t *type);
bool isJsonMediaType(const wchar_t *type);       // 25018
bool isXmlMediaType(const wchar_t *type);        // 25019: an XML type or "+xml" at the end
bool isPngMediaType(const wchar_t *type);        // 25020
bool isWoff2MediaType(const wchar_t *type);      // 25021
bool isFontMediaType(const wchar_t *type);       // 25022
bool isHtmlMediaType(const wchar_t *type);       // 25023
bool isJsonLinesMediaType(const wchar_t *type);  // 25024
bool isNdjsonMediaType(const wchar_t *type);     // 25025
