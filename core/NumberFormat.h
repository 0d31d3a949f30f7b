#pragma once
// Wide number formatting and parsing in the "C" numeric locale, whatever the process locale.
#include <cstdarg>
#include <cstddef>

// Formats into buf (room for n units, terminator included); returns the length, or -1 when
// the text does not fit (buf then holds the empty text).
int formatWideC(wchar_t *buf, size_t n, const wchar_t *format, ...);
int vformatWideC(wchar_t *buf, size_t n, const wchar_t *format, va_list args);

// wcstod with a point as the decimal separator.
double wcstodC(const wchar_t *text, wchar_t **end);
