/*
 * Tests a tag against one of two word lists, each ended by an empty string, and falls back on the
 * "cv" rule when no entry matches.
 */
#include "vocab/OpenTypeFeatureTags.h"

#include <cwchar>

#include "core/StrStore.h"
#include "core/WideText.h"
#include "vocab/VocabularyLists.h"

namespace {

// "cv" and two digits, not "cv00"; the tag is four characters long.
bool isCharacterVariantTag(const wchar_t *tag)
{
    return tag[0] == L'c' && tag[1] == L'v' && isDigitChar(tag[2]) && isDigitChar(tag[3]) &&
           !(tag[2] == L'0' && tag[3] == L'0');
}

bool isFourCharacterTagIn(const StrStore &tag, const wchar_t *const *list)
{
    // isCharacterVariantTag looks at four characters only, so without this test "cv01x" would pass
    // as "cv01".
    if (tag.length() != 4)
        return false;
    const wchar_t *text = tag.getString();
    for (; **list; ++list) {
        if (std::wcscmp(text, *list) == 0)
            return true;
    }
    return isCharacterVariantTag(text);
}

}  // namespace

bool isKnownOpenTypeFeatureTag(const StrStore &tag)
{
    return isFourCharacterTagIn(tag, openTypeFeatureTagList);
}

bool isFontVariantFeatureTag(const StrStore &tag)
{
    return isFourCharacterTagIn(tag, fontVariantFeatureTagList);
}
