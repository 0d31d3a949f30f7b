#pragma once
// Yes-or-no tests of media-type (MIME type) texts, as the engine interface answers them by
// value identifier and as the engine uses them to decide a document's kind. Letter case is
// ignored (ASCII rules); a null or empty text matches nothing.
class CfgStore;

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
bool isJsonMediaType(const wchar_t *type);       // 25018
bool isXmlMediaType(const wchar_t *type);        // 25019: an XML type or "+xml" at the end
bool isPngMediaType(const wchar_t *type);        // 25020
bool isWoff2MediaType(const wchar_t *type);      // 25021
bool isFontMediaType(const wchar_t *type);       // 25022
bool isHtmlMediaType(const wchar_t *type);       // 25023
bool isJsonLinesMediaType(const wchar_t *type);  // 25024
bool isNdjsonMediaType(const wchar_t *type);     // 25025

// With the configuration database's own additions (none without a database).
// A JavaScript type or one of the database's extra script types (21001).
bool isConfiguredScriptMediaType(const CfgStore *store, const wchar_t *type);
// "text/css" or one of the database's extra style-sheet types (21002).
bool isConfiguredStyleSheetMediaType(const CfgStore *store, const wchar_t *type);
// A type the engine accepts for checking: text-like, a script type by 21001, or "+xml"
// anywhere (21000).
bool isAcceptedMediaType(const CfgStore *store, const wchar_t *type);
