/*
 * Answers yes/no questions about single words, mostly by passing them to a word set or a text
 * comparison. The is... font tests lower-case the text before the lookup, while their find...
 * counterparts look it up as it stands. Because the sets compare exactly, a list entry containing
 * a capital letter would not be found by the is... tests.
 */
#include "vocab/WordTests.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "vocab/ColorClass.h"
#include "vocab/EmailAddress.h"
#include "vocab/VocabularySets.h"

namespace {

const wchar_t *const kGenericFamilies[] = {
    L"serif", L"sans-serif", L"cursive",      L"fantasy",    L"monospace",     L"emoji",    L"fangsong",
    L"math",  L"system-ui",  L"ui-monospace", L"ui-rounded", L"ui-sans-serif", L"ui-serif",
};

// The null test must come first, as contains() takes a string view, which cannot be made from a
// null pointer.
bool findExact(const WordSet &set, const wchar_t *word)
{
    return word != nullptr && set.contains(word);
}

}  // namespace

bool isColorKeyword(const wchar_t *text)
{
    return namedColorSet.containsLowerCased(text);
}

bool isNamedColor(const wchar_t *text)
{
    return getNamedColorHex(text) != nullptr;
}

bool isGenericFontFamily(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    for (const wchar_t *family : kGenericFamilies) {
        if (equalsAsciiNoCase(text, family))
            return true;
    }
    return false;
}

// Only the beginning counts, so "-apple-system-body" passes as well.
bool isAppleSystemFontName(const wchar_t *text)
{
    return beginsWithAsciiNoCase(text, L"-apple-system");
}

bool isBlinkMacSystemFont(const wchar_t *text)
{
    return equalsAsciiNoCase(text, L"BlinkMacSystemFont");
}

bool isSystemFontAlias(const wchar_t *text)
{
    return isAppleSystemFontName(text) || isBlinkMacSystemFont(text);
}

bool isGenericOrSystemFontFamily(const StrStore &text)
{
    return text.isNotEmpty() && (isGenericFontFamily(text.getString()) || isSystemFontAlias(text.getString()));
}

bool isSerifFontName(const wchar_t *text)
{
    return serifFontSet.containsLowerCased(text);
}
bool isSansSerifFontName(const wchar_t *text)
{
    return sansSerifFontSet.containsLowerCased(text);
}
bool isCursiveFontName(const wchar_t *text)
{
    return cursiveFontSet.containsLowerCased(text);
}
bool isOtherFontName(const wchar_t *text)
{
    return fontNameSet.containsLowerCased(text);
}

// Capitals are not folded here: a caller that passes mixed case gets the answer for exactly that
// spelling.
bool findSerifFontName(const wchar_t *lowerCased)
{
    return findExact(serifFontSet, lowerCased);
}
bool findSansSerifFontName(const wchar_t *lowerCased)
{
    return findExact(sansSerifFontSet, lowerCased);
}
bool findCursiveFontName(const wchar_t *lowerCased)
{
    return findExact(cursiveFontSet, lowerCased);
}
bool findOtherFontName(const wchar_t *lowerCased)
{
    return findExact(fontNameSet, lowerCased);
}

bool isPhpFunctionName(const wchar_t *text)
{
    return phpNameSet.containsLowerCased(text);
}

// A negative result means an invalid address. Warnings are positive and still count as valid,
// hence >= 0 rather than == 0.
bool isValidEmailAddress(const wchar_t *text)
{
    return text != nullptr && checkEmailAddress(text, 1) >= 0;
}
