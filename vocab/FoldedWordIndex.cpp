#include "vocab/FoldedWordIndex.h"

#include <algorithm>
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/PackedTexts.h"

FoldedWordIndex::FoldedWordIndex(const wchar_t *const *list)
{
    for (const wchar_t *const *entry = list; *entry != nullptr && **entry != 0; ++entry)
        words.push_back(*entry);
    indexWords();
}

FoldedWordIndex::FoldedWordIndex(const WordListView &list)
{
    words.reserve(list.size());
    for (size_t i = 0; i < list.size() && *list[i] != 0; ++i)
        words.push_back(list[i]);
    indexWords();
}

void FoldedWordIndex::indexWords()
{
    folded.reserve(words.size());
    index.reserve(words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        std::wstring word(words[i]);
        for (wchar_t &c : word)
            c = asciiToLower(c);
        longest = std::max(longest, word.size());
        folded.push_back(std::move(word));
    }
    // The views point into strings that never move again.
    for (size_t i = 0; i < folded.size(); ++i)
        index.emplace(std::wstring_view(folded[i]), static_cast<int32_t>(i + 1));
}

int32_t FoldedWordIndex::find(const wchar_t *text) const
{
    return text == nullptr ? 0 : find(text, std::wcslen(text));
}

int32_t FoldedWordIndex::find(const wchar_t *text, size_t length) const
{
    if (text == nullptr || length == 0 || length > longest)
        return 0;
    wchar_t buffer[128];
    if (length > sizeof buffer / sizeof buffer[0])
        return 0;
    for (size_t i = 0; i < length; ++i)
        buffer[i] = asciiToLower(text[i]);
    auto found = index.find(std::wstring_view(buffer, length));
    return found == index.end() ? 0 : found->second;
}

const wchar_t *FoldedWordIndex::word(int32_t number) const
{
    return number >= 1 && static_cast<size_t>(number) <= words.size() ? words[number - 1] : nullptr;
}
