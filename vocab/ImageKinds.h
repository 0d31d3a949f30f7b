#pragma once
// Image formats by kind id, file extension and media type.
#include <cstdint>

class StrStore;

enum ImageKind : int32_t {
    IMAGE_KIND_UNKNOWN = -1,
    IMAGE_KIND_GIF = 1,
    IMAGE_KIND_PNG = 2,
    IMAGE_KIND_BMP = 3,
    IMAGE_KIND_JPEG = 4,
    IMAGE_KIND_WEBP = 5,
    IMAGE_KIND_SVG = 6,
    IMAGE_KIND_TIFF = 7,
    IMAGE_KIND_APNG = 8,
    IMAGE_KIND_ICO = 9,
    IMAGE_KIND_AVIF = 10,
    IMAGE_KIND_CUR = 11,
    IMAGE_KIND_JPEGXL = 12,
    IMAGE_KIND_WAV = 51,
};

// "GIF", "PNG", "BMP", "JPG", "WebP", "ICO", "AVIF", "CUR" or "WAV"; empty for other ids.
const wchar_t *getImageFormatName(int32_t kind);
// The kind of a file extension without '.', case ignored; -1 when not an image extension.
int32_t getImageKindByExtension(const StrStore &extension);
// The kind of a whole media type, case ignored; -1 for null, empty or unknown.
int32_t getImageKindByMimeType(const wchar_t *mediaType);
