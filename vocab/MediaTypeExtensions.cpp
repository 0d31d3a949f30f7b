// The media types that each file extension may be served with.
#include <cstddef>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "vocab/MediaTypes.h"

namespace {

// One rule of the extension check: findRow picks the row by its extensions, and checkExtension
// compares the media type with its types and reports expected on a mismatch. The texts are held as
// bare pointers and the row owns none of them.
struct ExtensionRow {
    // Written without the dot and compared whole, ignoring ASCII case.
    const wchar_t *extensions[2];  // a second spelling, or null
    // The first place must be filled, because checkExtension reports it when expected is null. The
    // bound of three has to grow before a row can accept a fourth type.
    const wchar_t *types[3];       // accepted types; unused places are null
    // Needed when a row accepts several types, or when the one to name is not the first: "js"
    // accepts "application/javascript" first but names "text/javascript".
    const wchar_t *expected;       // null: the single accepted type itself
    // Such a text carries its own quotation marks, as for "webm"; a single expected type, such as
    // "image/tiff", is stored without them.
    bool list;                     // expected names several quoted types
};

// Searched from top to bottom, and no extension stands in two rows, so the order of the rows has
// no effect; a repeated extension would be ignored in the later row. The accepted types hold no
// parameters. A row may accept more than it recommends: "ttf" also takes "application/x-font-ttf",
// which its expected text leaves out. Places not written in a row are filled with null by
// aggregate initialisation.
const ExtensionRow kRows[] = {
    {{L"3gp"}, {L"audio/3gpp", L"video/3gpp"}, textRow(TextRow::extensionAudio3gppIfNoVideo), true},
    {{L"3g2"}, {L"audio/3gpp2", L"video/3gpp2"}, textRow(TextRow::extensionAudio3gpp2IfNoVideo), true},
    {{L"7z"}, {L"application/x-7z-compressed"}, nullptr, false},
    {{L"aac"}, {L"audio/aac"}, nullptr, false},
    {{L"abw"}, {L"application/x-abiword"}, nullptr, false},
    {{L"apk"}, {L"application/vnd.android.package-archive"}, nullptr, false},
    {{L"arc"},
     {L"application/x-freearc", L"application/octet-stream"},
     L"\"application/x-freearc\" or \"application/octet-stream\"",
     true},
    {{L"avi"}, {L"video/x-msvideo"}, nullptr, false},
    {{L"avif"}, {L"image/avif"}, nullptr, false},
    {{L"avifs"}, {L"image/avif-sequence"}, nullptr, false},
    {{L"azw"}, {L"application/vnd.amazon.ebook"}, nullptr, false},
    {{L"bin"}, {L"application/octet-stream"}, nullptr, false},
    {{L"bz"}, {L"application/x-bzip"}, nullptr, false},
    {{L"bz2"}, {L"application/x-bzip2"}, nullptr, false},
    {{L"cda"}, {L"application/x-cdf"}, nullptr, false},
    {{L"csh"}, {L"application/x-csh"}, nullptr, false},
    {{L"css"}, {L"text/css"}, nullptr, false},
    {{L"csv"}, {L"text/csv"}, nullptr, false},
    {{L"doc"}, {L"application/msword"}, nullptr, false},
    {{L"docx"}, {L"application/vnd.openxmlformats-officedocument.wordprocessingml.document"}, nullptr, false},
    {{L"dmg"}, {L"application/x-apple-diskimage"}, nullptr, false},
    {{L"eot"},
     {L"font/eot", L"application/vnd.ms-fontobject"},
     L"\"font/eot\" or \"application/vnd.ms-fontobject\"",
     true},
    {{L"epub"}, {L"application/epub+zip"}, nullptr, false},
    {{L"gif"}, {L"image/gif"}, nullptr, false},
    {{L"gzip", L"gz"}, {L"application/gzip"}, nullptr, false},
    {{L"htm", L"html"}, {L"text/html"}, nullptr, false},
    {{L"ico"},
     {L"image/x-icon", L"image/vnd.microsoft.icon"},
     L"\"image/x-icon\" or \"image/vnd.microsoft.icon\"",
     true},
    {{L"ics"}, {L"text/calendar"}, nullptr, false},
    {{L"jar"}, {L"application/java-archive"}, nullptr, false},
    {{L"jpg", L"jpeg"}, {L"image/jpeg"}, nullptr, false},
    {{L"jxl"}, {L"image/jxl"}, nullptr, false},
    {{L"js"}, {L"application/javascript", L"application/x-javascript", L"text/javascript"}, L"text/javascript", false},
    {{L"json"}, {L"application/json"}, nullptr, false},
    {{L"jsonld"}, {L"application/ld+json"}, nullptr, false},
    {{L"lzma"}, {L"application/x-lzma"}, nullptr, false},
    {{L"mid", L"midi"}, {L"audio/midi", L"audio/x-midi"}, L"\"audio/midi\" or \"audio/x-midi\"", true},
    {{L"mjs"}, {L"text/javascript"}, nullptr, false},
    {{L"mp3"}, {L"audio/mpeg"}, nullptr, false},
    {{L"mp4"}, {L"video/mp4"}, nullptr, false},
    {{L"mpeg"}, {L"video/mpeg"}, nullptr, false},
    {{L"mpkg"}, {L"application/vnd.apple.installer+xml"}, nullptr, false},
    {{L"ndjson"}, {L"application/x-ndjson"}, nullptr, false},
    {{L"odp"}, {L"application/vnd.oasis.opendocument.presentation"}, nullptr, false},
    {{L"ods"}, {L"application/vnd.oasis.opendocument.spreadsheet"}, nullptr, false},
    {{L"odt"}, {L"application/vnd.oasis.opendocument.text"}, nullptr, false},
    {{L"oga", L"spx"}, {L"audio/ogg"}, nullptr, false},
    {{L"ogg"},
     {L"audio/ogg", L"video/ogg", L"application/ogg"},
     L"\"audio/ogg\", \"video/ogg\", or \"application/ogg\"",
     true},
    {{L"ogv"}, {L"video/ogg"}, nullptr, false},
    {{L"ogx"}, {L"application/ogg"}, nullptr, false},
    {{L"opus"}, {L"audio/opus"}, nullptr, false},
    {{L"otf"},
     {L"font/otf", L"application/font-sfnt"},
     L"\"font/otf\" (recommended) or \"application/font-sfnt\"",
     true},
    {{L"pdf"}, {L"application/pdf"}, nullptr, false},
    {{L"png"}, {L"image/png"}, nullptr, false},
    {{L"ppt"}, {L"application/vnd.ms-powerpoint"}, nullptr, false},
    {{L"pptx"}, {L"application/vnd.openxmlformats-officedocument.presentationml.presentation"}, nullptr, false},
    {{L"rar"},
     {L"application/vnd.rar", L"application/x-rar-compressed"},
     L"\"application/vnd.rar\" (recommended) or \"application/x-rar-compressed\"",
     true},
    {{L"rtf"}, {L"application/rtf"}, nullptr, false},
    {{L"sh"}, {L"application/x-sh"}, nullptr, false},
    {{L"svg", L"svgz"}, {L"image/svg+xml"}, nullptr, false},
    {{L"swf"}, {L"application/x-shockwave-flash"}, nullptr, false},
    {{L"tar"}, {L"application/x-tar"}, nullptr, false},
    {{L"tif", L"tiff"}, {L"image/tiff", L"image/tiff-fx"}, L"image/tiff", false},
    {{L"ts"}, {L"video/mp2t", L"application/typescript"}, L"video/mp2t", false},
    {{L"ttf"},
     {L"font/ttf", L"application/font-sfnt", L"application/x-font-ttf"},
     L"\"font/ttf\" (recommended) or \"application/font-sfnt\"",
     true},
    {{L"txt"}, {L"text/plain"}, nullptr, false},
    {{L"vsd"}, {L"application/vnd.visio"}, nullptr, false},
    {{L"vtt"}, {L"text/vtt"}, nullptr, false},
    {{L"wav", L"wave"},
     {L"audio/wav", L"audio/wave", L"audio/x-wav"},
     L"\"audio/wav\" (recommended), \"audio/wave\", or \"audio/x-wav\"",
     true},
    {{L"weba"}, {L"audio/webm"}, nullptr, false},
    {{L"webm"}, {L"audio/webm", L"video/webm"}, L"\"audio/webm\" or \"video/webm\"", true},
    {{L"webp"}, {L"image/webp"}, nullptr, false},
    {{L"woff"},
     {L"font/woff", L"application/font-woff"},
     L"\"font/woff\" (recommended) or \"application/font-woff\"",
     true},
    {{L"woff2"},
     {L"font/woff2", L"application/font-woff2"},
     L"\"font/woff2\" (recommended) or \"application/font-woff2\"",
     true},
    {{L"xhtml"}, {L"application/xhtml+xml"}, nullptr, false},
    {{L"xls"}, {L"application/vnd.ms-excel"}, nullptr, false},
    {{L"xlsx"}, {L"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"}, nullptr, false},
    {{L"xml"}, {L"application/xml", L"text/xml"}, L"application/xml", false},
    {{L"xul"}, {L"application/vnd.mozilla.xul+xml"}, nullptr, false},
    {{L"z"}, {L"application/x-compress"}, nullptr, false},
    {{L"zip", L"zipx"}, {L"application/zip"}, nullptr, false},
};

// Returns a pointer into kRows, valid for the whole run, or null for an unknown extension. "JPEG"
// finds the row of "jpg" through its second spelling.
const ExtensionRow *findRow(const wchar_t *extension)
{
    for (const ExtensionRow &row : kRows) {
        for (const wchar_t *name : row.extensions) {
            // Rows with one spelling have null in the second place, which must not reach the
            // comparison.
            if (name != nullptr && equalsAsciiNoCase(extension, name))
                return &row;
        }
    }
    return nullptr;
}

}  // namespace

// Answers false only when the extension is known and the media type is not among its accepted
// types. With true, neither expected nor the alternatives mark is touched, so the caller should
// read them only after false. For "gif" with "image/png" it writes "image/gif" and returns false.
bool MediaTypeExtensionCheck::checkExtension()
{
    // Without an extension there is nothing to compare with, so this is no finding.
    if (extension == nullptr || extension->isEmpty())
        return true;
    const ExtensionRow *row = findRow(extension->getString());
    // An extension outside the table is accepted with any media type, since nothing is known about
    // it.
    if (row == nullptr)
        return true;
    // A missing media type becomes an empty text, which equals no accepted type: a known extension
    // without a media type is a mismatch, not a pass.
    const wchar_t *type = mediaType != nullptr ? mediaType->getString() : L"";
    for (const wchar_t *accepted : row->types) {
        // Compared whole, so the media type has to come without parameters:
        // "text/html;charset=utf-8" would not match the "html" row.
        if (accepted != nullptr && equalsAsciiNoCase(type, accepted))
            return true;
    }
    // The caller may leave expected null when it wants only the answer. The fallback to the first
    // type serves rows that accept one type, such as "png".
    if (expected != nullptr)
        *expected = row->expected != nullptr ? row->expected : row->types[0];
    // Set whether or not expected was asked for, so the caller can tell a ready-quoted list of
    // types from a single bare type.
    if (row->list)
        markAlternatives();
    return false;
}
