#pragma once
// The word sets built once per process at start-up, so that the keyword, colour, font and
// PHP-name tests are hash lookups. Read without locks once built.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

// A set of words with exact, case-sensitive membership. Words taken from constant tables are
// not copied.
class WordSet {
public:
    bool contains(std::wstring_view word) const { return words.find(word) != words.end(); }
    // The text with its ASCII letters lower-cased is in the set; false for null. Allocates at
    // most one copy, and none for words of ordinary length.
    bool containsLowerCased(const wchar_t *text) const;
    size_t size() const { return words.size(); }
    bool empty() const { return words.empty(); }

    void reserve(size_t count) { words.reserve(count); }
    void insert(const wchar_t *constantWord);
    void insertLowerCased(const wchar_t *word);
    void clear();

private:
    std::unordered_set<std::wstring_view> words;
    std::deque<std::wstring> copies;  // a deque never moves its strings
    size_t longest = 0;
};

extern const WordSet &namedColorSet;     // without "rebeccapurple"
extern const WordSet &cursiveFontSet;
extern const WordSet &fontNameSet;       // the font names of no class
extern const WordSet &serifFontSet;
extern const WordSet &sansSerifFontSet;
extern const WordSet &metaNameSet;       // lower-cased
extern const WordSet &scriptGlobalSet;   // in their own case
extern const WordSet &linkRelationSet;
extern const WordSet &phpNameSet;
extern const WordSet &topLevelDomainSet;

// Fills the ten sets; throws Exception "2018081400" when they are already built, and
// EOutOfMemoryError when memory runs out.
void buildVocabularySets();
bool areVocabularySetsBuilt();
