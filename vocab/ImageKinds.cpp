/*
 * Maps image kind ids to display names, and file extensions and media types to kind ids, by
 * scanning small constant tables. findKind does both look-ups by text, while getImageFormatName
 * searches its own table by id. Several names may share one kind, so the tables do not reverse
 * each other.
 */
#include "vocab/ImageKinds.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"

namespace {

struct NamedKind {
    const wchar_t *name;
    int32_t kind;
};

// SVG, TIFF, APNG and JPEG XL have no entry here, so their format name is empty.
const NamedKind formatNames[] = {
    {L"GIF", IMAGE_KIND_GIF},   {L"PNG", IMAGE_KIND_PNG},   {L"BMP", IMAGE_KIND_BMP},
    {L"JPG", IMAGE_KIND_JPEG},  {L"WebP", IMAGE_KIND_WEBP}, {L"ICO", IMAGE_KIND_ICO},
    {L"AVIF", IMAGE_KIND_AVIF}, {L"CUR", IMAGE_KIND_CUR},   {L"WAV", IMAGE_KIND_WAV},
};

const NamedKind extensions[] = {
    {L"jpg", IMAGE_KIND_JPEG},  {L"jpeg", IMAGE_KIND_JPEG}, {L"jpe", IMAGE_KIND_JPEG},   {L"jfif", IMAGE_KIND_JPEG},
    {L"jfi", IMAGE_KIND_JPEG},  {L"jif", IMAGE_KIND_JPEG},  {L"pjpeg", IMAGE_KIND_JPEG}, {L"pjp", IMAGE_KIND_JPEG},
    {L"png", IMAGE_KIND_PNG},   {L"gif", IMAGE_KIND_GIF},   {L"svg", IMAGE_KIND_SVG},    {L"apng", IMAGE_KIND_APNG},
    {L"avif", IMAGE_KIND_AVIF}, {L"bmp", IMAGE_KIND_BMP},   {L"ico", IMAGE_KIND_ICO},    {L"webp", IMAGE_KIND_WEBP},
};

// In the order they are tested.
// clang-format off
const NamedKind mediaTypes[] = {
    {L"image/jpeg", IMAGE_KIND_JPEG},
    {L"image/png", IMAGE_KIND_PNG},
    {L"image/svg+xml", IMAGE_KIND_SVG},
    {L"image/gif", IMAGE_KIND_GIF},
    {L"image/webp", IMAGE_KIND_WEBP},
    {L"image/jxl", IMAGE_KIND_JPEGXL},
    {L"image/apng", IMAGE_KIND_APNG},
    {L"image/avif", IMAGE_KIND_AVIF},
    {L"image/x-icon", IMAGE_KIND_ICO},
    {L"image/vnd.microsoft.icon", IMAGE_KIND_ICO},
    {L"image/tiff", IMAGE_KIND_TIFF},
    {L"image/tiff-fx", IMAGE_KIND_TIFF},
    {L"image/bmp", IMAGE_KIND_BMP},
};
// clang-format on

template <size_t N>
int32_t findKind(const NamedKind (&table)[N], const wchar_t *name)
{
    // The first match wins. The comparison takes the whole name, so "image/png;q=1" is unknown
    // although "image/png" is listed.
    for (const NamedKind &entry : table) {
        if (equalsAsciiNoCase(name, entry.name))
            return entry.kind;
    }
    return IMAGE_KIND_UNKNOWN;
}

}  // namespace

const wchar_t *getImageFormatName(int32_t kind)
{
    for (const NamedKind &entry : formatNames) {
        if (entry.kind == kind)
            return entry.name;
    }
    // An empty string rather than null, so callers can use the result directly.
    return L"";
}

// "JPG" and "jfif" both give IMAGE_KIND_JPEG (4), while ".jpg" with its dot gives -1.
int32_t getImageKindByExtension(const StrStore &extension)
{
    return findKind(extensions, extension.getString());
}

int32_t getImageKindByMimeType(const wchar_t *mediaType)
{
    // Null has to be caught before the comparison.
    if (mediaType == nullptr || *mediaType == 0)
        return IMAGE_KIND_UNKNOWN;
    return findKind(mediaTypes, mediaType);
}
