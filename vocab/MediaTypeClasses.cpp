/*
 * Sorts media-type texts into kinds by comparing them with fixed lists that end in a null entry.
 * Tests built on isOneOf compare the whole text, so "text/html; charset=utf-8" is not an HTML type
 * here, while the prefix and "contains" tests still match when parameters follow. The JavaScript
 * test is the shared base of the text-like, script and binary tests. The image, audio and video
 * tests add a syntax check to a prefix. Nothing is stored between calls.
 */
#include "vocab/MediaTypeClasses.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "vocab/NumberLists.h"

namespace {

// Prefixes that rule a type out as text unless a later test in isTextLikeMediaType lets it back
// in; "text/vbscript" is the one text type among them.
const wchar_t *const kNonTextPrefixes[] = {L"application/",  L"audio/", L"image/", L"multipart/",
                                           L"text/vbscript", L"video/", nullptr};
const wchar_t *const kXmlAndJsonTypes[] = {L"text/xml", L"application/xml", L"application/json", nullptr};
// Compared whole, parameter included: "text/javascript;e4x=1" matches, but the same text with a
// space after the semicolon does not.
const wchar_t *const kOtherScriptTypes[] = {L"text/javascript;e4x=1", L"text/vbscript", nullptr};
const wchar_t *const kBinaryPrefixes[] = {
    L"audio/",          L"image/",          L"video/",          L"binary/",          L"application/octet-stream",
    L"application/ogg", L"application/pdf", L"application/zip", L"application/gzip", nullptr};
const wchar_t *const kTextLikeApplicationX[] = {L"application/x-sql", nullptr};
const wchar_t *const kJsonTypes[] = {L"application/json", L"text/json", L"text/x-json", nullptr};
const wchar_t *const kXmlTypes[] = {L"application/xml", L"text/xml", nullptr};
const wchar_t *const kWoff2Types[] = {L"font/woff2", L"application/font-woff2", nullptr};
const wchar_t *const kOtherFontTypes[] = {L"application/vnd.ms-fontobject", L"image/svg+xml",
                                          L"application/font-sfnt",         L"application/font-woff",
                                          L"application/x-font-ttf",        L"application/x-font-truetype",
                                          L"application/x-font-opentype",   nullptr};
const wchar_t *const kHtmlTypes[] = {L"text/html", L"application/xhtml+xml", nullptr};
const wchar_t *const kJsonLinesTypes[] = {L"application/jsonl",          L"application/jsonlines",
                                          L"application/json-lines",     L"application/x-jsonlines",
                                          L"application/jsonlines+json", nullptr};
const wchar_t *const kNdjsonTypes[] = {L"application/x-ndjson", nullptr};

bool isEmpty(const wchar_t *text)
{
    return text == nullptr || *text == 0;
}

// The null entry is the only end mark, so a list without one would be read past its end.
bool isOneOf(const wchar_t *text, const wchar_t *const *list)
{
    if (isEmpty(text))
        return false;
    for (; *list != nullptr; ++list)
        if (equalsAsciiNoCase(text, *list))
            return true;
    return false;
}

bool beginsWithOneOf(const wchar_t *text, const wchar_t *const *list)
{
    if (isEmpty(text))
        return false;
    for (; *list != nullptr; ++list)
        if (beginsWithAsciiNoCase(text, *list))
            return true;
    return false;
}

// Tries the part at each position, so "+xml" is also found in front of parameters, as in
// "image/svg+xml;a=b".
bool containsNoCase(const wchar_t *text, const wchar_t *part)
{
    if (isEmpty(text))
        return false;
    for (const wchar_t *p = text; *p != 0; ++p)
        if (beginsWithAsciiNoCase(p, part))
            return true;
    return false;
}

bool endsWithNoCase(const wchar_t *text, const wchar_t *suffix)
{
    if (isEmpty(text))
        return false;
    size_t n = std::wcslen(text), m = std::wcslen(suffix);
    // The length test comes first because n - m is unsigned and would wrap for a short text. For
    // "image/svg+xml" and "+xml" it compares from index 13 - 4 = 9.
    return n >= m && equalsAsciiNoCase(text + (n - m), suffix);
}

}  // namespace

// The bound comes from the header, so a new type needs javaScriptMediaTypeCount raised with it, or
// the array no longer compiles. The header's extern declaration also gives this const array
// external linkage. MediaTypeClass::classify relies on the list too: most types added here would
// be reported there as obsolete.
const wchar_t *const javaScriptMediaTypes[javaScriptMediaTypeCount + 1] = {L"application/ecmascript",
                                                                           L"application/javascript",
                                                                           L"application/x-ecmascript",
                                                                           L"application/x-javascript",
                                                                           L"text/ecmascript",
                                                                           L"text/javascript",
                                                                           L"text/javascript1.0",
                                                                           L"text/javascript1.1",
                                                                           L"text/javascript1.2",
                                                                           L"text/javascript1.3",
                                                                           L"text/javascript1.4",
                                                                           L"text/javascript1.5",
                                                                           L"text/jscript",
                                                                           L"text/livescript",
                                                                           L"text/x-ecmascript",
                                                                           L"text/x-javascript",
                                                                           nullptr};

bool isTextLikeMediaType(const wchar_t *type)
{
    if (isEmpty(type))
        return false;
    // Text is the default: a type outside the listed prefixes, such as "text/csv", passes without
    // further tests.
    if (!beginsWithOneOf(type, kNonTextPrefixes))
        return true;
    // Lets back in the readable types under a non-text prefix: "application/json" by the list,
    // "image/svg+xml" by its "+xml". "image/png" matches none of the three and stays out.
    return isJavaScriptMediaType(type) || containsNoCase(type, L"+xml") || isOneOf(type, kXmlAndJsonTypes);
}

bool isJavaScriptMediaType(const wchar_t *type)
{
    return isOneOf(type, javaScriptMediaTypes);
}

bool isCssMediaType(const wchar_t *type)
{
    return !isEmpty(type) && equalsAsciiNoCase(type, L"text/css");
}

bool isScriptMediaType(const wchar_t *type)
{
    return isJavaScriptMediaType(type) || isOneOf(type, kOtherScriptTypes);
}

bool isBinaryMediaType(const wchar_t *type)
{
    // These exclusions must come before the rules below: "application/x-javascript" would
    // otherwise be caught by the "application/x-" rule, and "image/svg+xml" by the "image/"
    // prefix.
    if (isEmpty(type) || beginsWithAsciiNoCase(type, L"text/") || isJavaScriptMediaType(type) ||
        containsNoCase(type, L"+xml"))
        return false;
    if (containsNoCase(type, L"+binary"))
        return true;
    // Types under "application/x-" are binary unless listed as text-like, so "application/x-tar"
    // is binary without an entry in kBinaryPrefixes.
    if (beginsWithAsciiNoCase(type, L"application/x-"))
        return !beginsWithOneOf(type, kTextLikeApplicationX);
    return beginsWithOneOf(type, kBinaryPrefixes);
}

bool isJsonMediaType(const wchar_t *type)
{
    return isOneOf(type, kJsonTypes);
}

bool isXmlMediaType(const wchar_t *type)
{
    // The suffix must end the text, unlike the "+xml" search in isTextLikeMediaType:
    // "application/atom+xml" matches, the same type with parameters does not.
    return isOneOf(type, kXmlTypes) || endsWithNoCase(type, L"+xml");
}

bool isPngMediaType(const wchar_t *type)
{
    return !isEmpty(type) && equalsAsciiNoCase(type, L"image/png");
}

bool isWoff2MediaType(const wchar_t *type)
{
    return isOneOf(type, kWoff2Types);
}

bool isFontMediaType(const wchar_t *type)
{
    // The prefix already covers "font/woff2"; the two lists add the font types registered under
    // other names, and "image/svg+xml" counts as a font type as well.
    return beginsWithAsciiNoCase(type, L"font/") || isWoff2MediaType(type) || isOneOf(type, kOtherFontTypes);
}

bool isHtmlMediaType(const wchar_t *type)
{
    return isOneOf(type, kHtmlTypes);
}

bool isJsonLinesMediaType(const wchar_t *type)
{
    return isOneOf(type, kJsonLinesTypes);
}

bool isNdjsonMediaType(const wchar_t *type)
{
    return isOneOf(type, kNdjsonTypes);
}

namespace {

const wchar_t *const kFlashMediaType = L"application/x-shockwave-flash";

}  // namespace

bool isImageMediaType(const wchar_t *type)
{
    // The prefix is tested on the raw text, so leading white space makes the answer false before
    // the syntax is looked at.
    return beginsWithAsciiNoCase(type, L"image/") && isValidMimeTypeQuiet(type);
}

bool isAudioMediaType(const wchar_t *type)
{
    // The Flash type is compared whole, so it counts only without parameters, whereas "audio/"
    // types may carry them.
    return (beginsWithAsciiNoCase(type, L"audio/") || equalsAsciiNoCase(type, kFlashMediaType)) &&
           isValidMimeTypeQuiet(type);
}

bool isVideoMediaType(const wchar_t *type)
{
    return (beginsWithAsciiNoCase(type, L"video/") || equalsAsciiNoCase(type, kFlashMediaType)) &&
           isValidMimeTypeQuiet(type);
}
