/*
 * Formats and parses wide numbers under one "C" locale object, made on first use and kept from
 * then on.
 */
#include "core/NumberFormat.h"

#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <locale.h>

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

}  // namespace

int vformatWideC(wchar_t *buf, size_t n, const wchar_t *format, va_list args)
{
    if (buf == nullptr || n == 0)
        return -1;
    buf[0] = 0;
    if (format == nullptr)
        return 0;
    // vswprintf takes no locale argument, so this thread alone is switched and must be switched
    // back before returning.
    locale_t previous = cLocale() ? uselocale(cLocale()) : static_cast<locale_t>(nullptr);
    int written = std::vswprintf(buf, n, format, args);
    if (previous)
        uselocale(previous);
    // A text that does not fit also gives a negative result, and part of it may already be in buf.
    if (written < 0) {
        buf[0] = 0;
        return -1;
    }
    return written;
}

int formatWideC(wchar_t *buf, size_t n, const wchar_t *format, ...)
{
    va_list args;
    va_start(args, format);
    int written = vformatWideC(buf, n, format, args);
    va_end(args);
    return written;
}

double wcstodC(const wchar_t *text, wchar_t **end)
{
    // When newlocale failed, the current locale decides the decimal separator.
    if (cLocale())
        return wcstod_l(text, end, cLocale());
    return std::wcstod(text, end);
}
