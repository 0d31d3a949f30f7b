#pragma once
// The word sets of the keyword, colour, font and PHP-name tests, so that the tests are hash
// lookups. Each set fills itself on its first use, once per process: most runs ask only a few
// of them, and building all costs every start. Read without locks once filled.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

// A set of words with exact, case-sensitive membership. Words taken from constant tables are
// not copied. A set made with a filler runs it before its first answer.
class WordSet {
public:
    using Filler = void (*)(WordSet &);
    WordSet() = default;
    explicit WordSet(Filler fillerArg) : filler(fillerArg) {}
    WordSet(const WordSet &) = delete;
    WordSet &operator=(const WordSet &) = delete;

    bool contains(std::wstring_view word) const;
    // The text with its ASCII letters lower-cased is in the set; false for null. Allocates at
    // most one copy, and none for words of ordinary length.
    bool containsLowerCased(const wchar_t *text) const;
    size_t size() const { return filled().count; }
    bool empty() const { return size() == 0; }

    void reserve(size_t words);
    void insert(const wchar_t *constantWord);
    void insertLowerCased(const wchar_t *word);
    void clear();

private:
    // Open addressing in one block at most half full: the sets hold some 8,000 words, which as
    // a node each cost a heap block to make at every start and to free at every end.
    struct Slot {
        const wchar_t *text = nullptr;  // null: free
        uint32_t length = 0;
        uint32_t hash = 0;
    };
    const WordSet &filled() const
    {
        if (filler != nullptr)
            std::call_once(fillOnce, fillNow, const_cast<WordSet &>(*this));
        return *this;
    }
    static void fillNow(WordSet &set);
    static uint32_t hashOf(std::wstring_view word);
    const Slot *find(std::wstring_view word, uint32_t hash) const;
    void add(std::wstring_view word);
    void rehash(size_t slotCount);
    wchar_t *copyRoom(size_t length);

    std::vector<Slot> slots;
    size_t count = 0;
    // The lower-cased copies, in blocks that never move.
    std::vector<std::unique_ptr<wchar_t[]>> copyBlocks;
    wchar_t *copyNext = nullptr;
    size_t copyBlockLeft = 0;
    size_t longest = 0;
    Filler filler = nullptr;
    mutable std::once_flag fillOnce;
};

extern const WordSet &namedColorSet;  // without "rebeccapurple"
extern const WordSet &cursiveFontSet;
extern const WordSet &fontNameSet;  // the font names of no class
extern const WordSet &serifFontSet;
extern const WordSet &sansSerifFontSet;
extern const WordSet &metaNameSet;      // lower-cased
extern const WordSet &scriptGlobalSet;  // in their own case
extern const WordSet &linkRelationSet;
extern const WordSet &phpNameSet;
extern const WordSet &topLevelDomainSet;

// Readies the ten sets, each to fill on its first use; throws Exception "2018081400" when they
// are already readied. A set that cannot be filled throws EOutOfMemoryError where it is asked.
void buildVocabularySets();
bool areVocabularySetsBuilt();
