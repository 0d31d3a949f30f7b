#include "vocab/LanguageCodes.h"

#include "vocab/FoldedWordIndex.h"

namespace {

const FoldedWordIndex &languageCodeIndex()
{
    static const FoldedWordIndex index(languageCodes);
    return index;
}

const FoldedWordIndex &twoLetterIndex()
{
    static const FoldedWordIndex index(twoLetterLanguageCodes);
    return index;
}

}  // namespace

bool isLanguageCode(const wchar_t *text, size_t length)
{
    return languageCodeIndex().find(text, length) != 0;
}

bool isTwoLetterLanguageCode(const wchar_t *text)
{
    return twoLetterIndex().find(text) != 0;
}
