// StrStoreBase::isHttpDate: the preferred HTTP date form, checked by position and
// case-sensitively; the obsolete forms are not accepted, and the weekday is not checked against
// the date.
#include <cstddef>
#include <cwchar>

#include "core/StrStore.h"
#include "core/WideText.h"

namespace {

// Compares exactly three characters, so p may point into the middle of a longer text. The names
// must be three letters long.
template <size_t N>
bool isOneOf(const wchar_t *p, const wchar_t *const (&names)[N])
{
    for (const wchar_t *name : names)
        if (std::wcsncmp(p, name, 3) == 0)
            return true;
    return false;
}

bool inRange(wchar_t c, wchar_t low, wchar_t high)
{
    return c >= low && c <= high;
}

}  // namespace

bool StrStoreBase::isHttpDate() const
{
    static const wchar_t *const kDays[7] = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun"};
    static const wchar_t *const kMonths[12] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                               L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    // The length is settled first, which keeps the fixed positions below within the text. "Tue, 03
    // Feb 2015 10:20:30 GMT" has 29 characters: the day at 5, the month at 8, the year at 12, the
    // time at 17 and the zone at 26.
    if (string == nullptr || stringLength != 29)
        return false;
    const wchar_t *s = string;
    if (!isOneOf(s, kDays) || s[3] != L',' || s[4] != L' ')
        return false;
    // The second digit's limit depends on the first: 31 passes, 32 does not.
    if (!inRange(s[5], L'0', L'3') || !isDigitChar(s[6]) || (s[5] == L'3' && s[6] > L'1'))
        return false;
    if (s[7] != L' ' || !isOneOf(s + 8, kMonths) || s[11] != L' ')
        return false;
    for (int i = 12; i < 16; ++i)
        if (!isDigitChar(s[i]))
            return false;
    if (s[16] != L' ')
        return false;
    // The same for hours, where 23 passes and 24 does not.
    if (!inRange(s[17], L'0', L'2') || !isDigitChar(s[18]) || (s[17] == L'2' && s[18] > L'3') || s[19] != L':')
        return false;
    if (!inRange(s[20], L'0', L'5') || !isDigitChar(s[21]) || s[22] != L':')
        return false;
    if (!inRange(s[23], L'0', L'5') || !isDigitChar(s[24]) || s[25] != L' ')
        return false;
    return std::wcscmp(s + 26, L"GMT") == 0;
}
