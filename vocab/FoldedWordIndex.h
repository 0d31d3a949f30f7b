#pragma once
// A constant word list indexed by its words with ASCII letters folded to lower case, so that a
// look-up ignoring case is one hash probe and never allocates.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class WordListView;

class FoldedWordIndex {
public:
    // The list ends with an empty entry (or null); each word's number is its 1-based place. Of
    // words that fold alike the first keeps its number.
    explicit FoldedWordIndex(const wchar_t *const *list);
    explicit FoldedWordIndex(const WordListView &list);
    FoldedWordIndex(const FoldedWordIndex &) = delete;
    FoldedWordIndex &operator=(const FoldedWordIndex &) = delete;

    // The 1-based place of the text ignoring ASCII case, 0 when not listed or null.
    int32_t find(const wchar_t *text) const;
    int32_t find(const wchar_t *text, size_t length) const;
    // The word as the list spells it (number 1-based); null outside the list.
    const wchar_t *word(int32_t number) const;
    size_t size() const { return words.size(); }

private:
    void indexWords();
    std::wstring_view foldedWord(int32_t number) const
    {
        return std::wstring_view(foldedChars.data() + starts[number - 1], starts[number] - starts[number - 1]);
    }

    std::vector<const wchar_t *> words;
    // The words folded, one after another, and where each starts (and, last, where they end): a
    // language list has thousands of words, and a string and a map node each cost more than
    // their characters.
    std::vector<wchar_t> foldedChars;
    std::vector<uint32_t> starts;
    // Open addressing over word numbers (0 an empty slot), at most half full.
    std::vector<int32_t> slots;
    size_t longest = 0;
};
