/*
 * Finds a word's number in a fixed list, ignoring ASCII case. Both constructors collect the words
 * and then call indexWords, which stores lower-case copies in one run of characters and fills a
 * hash table with 1-based numbers. find folds its text the same way and probes that table, and
 * word leads from a number back to the original spelling. The list's texts are kept as pointers,
 * so they must outlive the index.
 */
#include "vocab/FoldedWordIndex.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/Hash.h"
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
    // An empty entry ends the list even when the view goes on.
    for (size_t i = 0; i < list.size() && *list[i] != 0; ++i)
        words.push_back(list[i]);
    indexWords();
}

void FoldedWordIndex::indexWords()
{
    size_t chars = 0;
    for (const wchar_t *word : words)
        chars += std::wcslen(word);
    // The lists are the program's own tables, far below 32-bit counts.
    foldedChars.reserve(chars);
    starts.reserve(words.size() + 1);
    // One more offset than words, so a word's end is the next one's start: "Ab" and "c" give the
    // characters "abc" and the offsets 0, 2, 3.
    starts.push_back(0);
    for (const wchar_t *word : words) {
        const size_t n = std::wcslen(word);
        for (size_t i = 0; i < n; ++i)
            foldedChars.push_back(asciiToLower(word[i]));
        starts.push_back(static_cast<uint32_t>(foldedChars.size()));
        longest = std::max(longest, n);
    }
    // A power of two lets the mask replace a division, and at least half the slots stay free, so a
    // probe always meets an empty one. 20 words get 64 slots.
    size_t size = 16;
    while (size < 2 * words.size())
        size <<= 1;
    slots.assign(size, 0);
    const size_t mask = size - 1;
    for (size_t i = 0; i < words.size(); ++i) {
        // Numbers start at 1 because 0 marks a free slot.
        const auto number = static_cast<int32_t>(i + 1);
        const std::wstring_view key = foldedWord(number);
        size_t at = wideTextHash(key) & mask;
        // Of words that fold alike the first keeps its number.
        while (slots[at] != 0 && foldedWord(slots[at]) != key)
            at = (at + 1) & mask;
        if (slots[at] == 0)
            slots[at] = number;
    }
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
    // Words beyond 128 characters are not found, even if listed.
    if (length > sizeof buffer / sizeof buffer[0])
        return 0;
    for (size_t i = 0; i < length; ++i)
        buffer[i] = asciiToLower(text[i]);
    const std::wstring_view key(buffer, length);
    const size_t mask = slots.size() - 1;
    // Has to start and step exactly as indexWords does, or stored words are missed.
    for (size_t at = wideTextHash(key) & mask; slots[at] != 0; at = (at + 1) & mask)
        if (foldedWord(slots[at]) == key)
            return slots[at];
    return 0;
}

// Null for 0, so the result of a failed find can be passed straight in.
const wchar_t *FoldedWordIndex::word(int32_t number) const
{
    return number >= 1 && static_cast<size_t>(number) <= words.size() ? words[number - 1] : nullptr;
}
