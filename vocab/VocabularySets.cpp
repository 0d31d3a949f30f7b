/*
 * Holds the vocabulary word sets and the hash table behind them. A set is constructed with just a
 * filler function; its first lookup or size query runs that filler through filled(), which then
 * inserts the words of a constant list. Lookups hash the word and probe the slots from there.
 * Fillers may call only the inserting methods and reserve: contains, size or empty would enter
 * call_once again on the same flag.
 */
#include "vocab/VocabularySets.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <new>
#include <string>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/Hash.h"
#include "vocab/NamedColors.h"
#include "vocab/VocabularyLists.h"

namespace {

void insertList(WordSet &set, const WordListView &list)
{
    set.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        set.insert(list[i]);
}

// The list is a template argument because a Filler receives nothing but the set. It is read at the
// first use, so the sets do not depend on the lists being initialised before them.
template <const WordListView &list>
void fillFromList(WordSet &set)
{
    insertList(set, list);
}

void fillNamedColors(WordSet &set)
{
    set.reserve(namedColorCount);
    for (const NamedColorHex *color = namedColorHexTable; *color->name; ++color) {
        if (std::wcscmp(color->name, L"rebeccapurple") != 0)
            set.insert(color->name);
    }
}

void fillMetaNames(WordSet &set)
{
    set.reserve(metaNameCount);
    for (size_t i = 0; i < metaNameList.size(); ++i)
        set.insertLowerCased(metaNameList[i]);
}

WordSet namedColors(fillNamedColors);
WordSet cursiveFonts(fillFromList<cursiveFontList>);
WordSet otherFonts(fillFromList<otherFontList>);
WordSet serifFonts(fillFromList<serifFontList>);
WordSet sansSerifFonts(fillFromList<sansSerifFontList>);
WordSet metaNames(fillMetaNames);
WordSet scriptGlobals(fillFromList<scriptGlobalList>);
WordSet linkRelations(fillFromList<linkRelationList>);
WordSet phpNames(fillFromList<phpNameList>);
WordSet topLevelDomains(fillFromList<topLevelDomainList>);

std::atomic<bool> setsReadied{false};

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

// An exception leaves fillOnce unset, so the next query runs the filler again; add() skips the
// words that are already in.
void WordSet::fillNow(WordSet &set)
{
    try {
        set.filler(set);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemoryError(L"buildVocabularySets()");
    }
}

uint32_t WordSet::hashOf(std::wstring_view word)
{
    return hashlittle(word.data(), word.size() * sizeof(wchar_t), 0);
}

// Gives the slot of the word or the free slot where it belongs, null only for a table without
// slots. The mask needs a power of two as slot count, and the loop ends because at least half the
// slots are free.
const WordSet::Slot *WordSet::find(std::wstring_view word, uint32_t hash) const
{
    if (slots.empty())
        return nullptr;
    const size_t mask = slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot &slot = slots[at];
        if (slot.text == nullptr)
            return &slot;
        if (slot.hash == hash && slot.length == word.size() && std::wmemcmp(slot.text, word.data(), word.size()) == 0)
            return &slot;
    }
}

bool WordSet::contains(std::wstring_view word) const
{
    const Slot *slot = filled().find(word, hashOf(word));
    return slot != nullptr && slot->text != nullptr;
}

bool WordSet::containsLowerCased(const wchar_t *text) const
{
    if (text == nullptr)
        return false;
    // Must come before longest is read, which is 0 until the set is filled.
    filled();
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

// slotCount must be a power of two above count. The words are distinct and keep their hashes, so
// they are placed without being compared or hashed again.
void WordSet::rehash(size_t slotCount)
{
    std::vector<Slot> old(slotCount);
    old.swap(slots);
    const size_t mask = slotCount - 1;
    for (const Slot &slot : old) {
        if (slot.text == nullptr)
            continue;
        size_t at = slot.hash & mask;
        while (slots[at].text != nullptr)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

// Takes the total number of words, not the extra ones, and never shrinks: 387 words need 774
// slots, which gives 1024.
void WordSet::reserve(size_t words)
{
    size_t slotCount = 16;
    while (slotCount < 2 * words)
        slotCount *= 2;
    if (slotCount > slots.size())
        rehash(slotCount);
}

void WordSet::add(std::wstring_view word)
{
    // Growing first means that find() has a free slot to return. With 16 slots the ninth word (18
    // > 16) doubles them.
    if (2 * (count + 1) > slots.size())
        reserve(count + 1);
    const uint32_t hash = hashOf(word);
    Slot *slot = const_cast<Slot *>(find(word, hash));
    if (slot->text != nullptr)
        return;
    // Only the pointer is kept, so the characters must outlive the set or its next clear().
    slot->text = word.data();
    slot->length = static_cast<uint32_t>(word.size());
    slot->hash = hash;
    ++count;
    if (word.size() > longest)
        longest = word.size();
}

void WordSet::insert(const wchar_t *constantWord)
{
    add(std::wstring_view(constantWord));
}

wchar_t *WordSet::copyRoom(size_t length)
{
    // What is left of the current block is given up when the word does not fit.
    if (copyNext == nullptr || length > copyBlockLeft) {
        const size_t size = std::max<size_t>(4096, length);
        copyBlocks.emplace_back(new wchar_t[size]);
        copyNext = copyBlocks.back().get();
        copyBlockLeft = size;
    }
    wchar_t *room = copyNext;
    copyNext += length;
    copyBlockLeft -= length;
    return room;
}

// The copy has no closing null; the slot's length bounds it.
void WordSet::insertLowerCased(const wchar_t *word)
{
    const size_t length = std::wcslen(word);
    wchar_t *copy = copyRoom(length);
    for (size_t i = 0; i < length; ++i)
        copy[i] = asciiToLower(word[i]);
    add(std::wstring_view(copy, length));
}

// Slots may point into copyBlocks, so both go together. fillOnce stays set: a set that was filled
// is not filled again.
void WordSet::clear()
{
    slots.clear();
    count = 0;
    copyBlocks.clear();
    copyNext = nullptr;
    copyBlockLeft = 0;
    longest = 0;
}

void buildVocabularySets()
{
    // The exchange tests and sets in one step, so of two simultaneous calls one throws.
    if (setsReadied.exchange(true))
        throw Exception(L"2018081400");
}

bool areVocabularySetsBuilt()
{
    return setsReadied.load();
}
