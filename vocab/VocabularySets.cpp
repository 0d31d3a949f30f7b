#include "vocab/VocabularySets.h"

#include <cwchar>
#include <new>

#include "core/Exception.h"
#include "core/AsciiCase.h"
#include "vocab/NamedColors.h"
#include "vocab/VocabularyLists.h"

namespace {

WordSet namedColors;
WordSet cursiveFonts;
WordSet otherFonts;
WordSet serifFonts;
WordSet sansSerifFonts;
WordSet metaNames;
WordSet scriptGlobals;
WordSet linkRelations;
WordSet phpNames;
WordSet topLevelDomains;

// Lists end with an empty entry.
void insertList(WordSet &set, const wchar_t *const *list, size_t count)
{
    set.reserve(count);
    for (; **list; ++list)
        set.insert(*list);
}

}  // namespace

const WordSet &namedColorSet = namedColors;
const WordSet &cursiveFontSet = cursiveFonts;
const WordSet &fontNameSet = otherFonts;
const WordSet &serifFontSet = serifFonts;
const WordSet &sansSerifFontSet = sansSerifFonts;
const WordSet &metaNameSet = metaNames;
const WordSet &scriptGlobalSet = scriptGlobals;
const WordSet &linkRelationSet = linkRelations;
const WordSet &phpNameSet = phpNames;
const WordSet &topLevelDomainSet = topLevelDomains;

bool WordSet::containsLowerCased(const wchar_t *text) const
{
    if (text == nullptr)
        return false;
    size_t length = std::wcslen(text);
    // Longer than every word: no copy needed to know.
    if (length > longest)
        return false;
    constexpr size_t bufferSize = 128;
    wchar_t buffer[bufferSize];
    std::wstring heapCopy;
    wchar_t *lower = buffer;
    if (length >= bufferSize) {
        heapCopy.resize(length);
        lower = heapCopy.data();
    }
    for (size_t i = 0; i < length; ++i)
        lower[i] = asciiToLower(text[i]);
    return contains(std::wstring_view(lower, length));
}

void WordSet::insert(const wchar_t *constantWord)
{
    std::wstring_view word(constantWord);
    words.insert(word);
    if (word.size() > longest)
        longest = word.size();
}

void WordSet::insertLowerCased(const wchar_t *word)
{
    std::wstring &copy = copies.emplace_back(word);
    for (wchar_t &c : copy)
        c = asciiToLower(c);
    words.insert(copy);
    if (copy.size() > longest)
        longest = copy.size();
}

void WordSet::clear()
{
    words.clear();
    copies.clear();
    longest = 0;
}

void buildVocabularySets()
{
    // The domain set is filled last, so a non-empty one means a finished earlier call.
    if (!topLevelDomains.empty())
        throw Exception(L"2018081400");
    try {
        namedColors.reserve(namedColorCount);
        for (const NamedColorHex *color = namedColorHexTable; *color->name; ++color) {
            if (std::wcscmp(color->name, L"rebeccapurple") != 0)
                namedColors.insert(color->name);
        }
        insertList(cursiveFonts, cursiveFontList, cursiveFontCount);
        insertList(otherFonts, otherFontList, otherFontCount);
        insertList(serifFonts, serifFontList, serifFontCount);
        insertList(sansSerifFonts, sansSerifFontList, sansSerifFontCount);
        metaNames.reserve(metaNameCount);
        for (const wchar_t *const *name = metaNameList; **name; ++name)
            metaNames.insertLowerCased(*name);
        insertList(scriptGlobals, scriptGlobalList, scriptGlobalCount);
        insertList(linkRelations, linkRelationList, linkRelationCount);
        insertList(phpNames, phpNameList, phpNameCount);
        insertList(topLevelDomains, topLevelDomainList, topLevelDomainCount);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemoryError(L"buildVocabularySets()");
    }
}

bool areVocabularySetsBuilt()
{
    return !topLevelDomains.empty();
}
