/*
 * Tests language codes against constant bit sets; the two-letter test measures its text first.
 */
#include "vocab/LanguageCodes.h"

#include <cwchar>

bool isLanguageCode(const wchar_t *text, size_t length)
{
    return languageCodeBits.contains(text, length);
}

bool isTwoLetterLanguageCode(const wchar_t *text)
{
    return text != nullptr && twoLetterLanguageCodeBits.contains(text, std::wcslen(text));
}
