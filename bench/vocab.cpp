// Start-up cost of the word sets and the cost of the lookups that run per word of a document.
#include <benchmark/benchmark.h>

#include <cwctype>
#include <string>
#include <vector>

#include "core/StrStore.h"
#include "vocab/ItemPropInfoClass.h"
#include "vocab/KeywordSets.h"
#include "vocab/NamedColors.h"
#include "vocab/VocabularyLists.h"
#include "vocab/VocabularySets.h"

namespace {

void ensureSets()
{
    if (!areVocabularySetsBuilt())
        buildVocabularySets();
}

// The one real build of the process; it cannot run twice.
void BM_BuildVocabularySets(benchmark::State &state)
{
    for (auto _ : state) {
        if (areVocabularySetsBuilt()) {
            state.SkipWithError("the word sets were already built");
            break;
        }
        buildVocabularySets();
    }
}
BENCHMARK(BM_BuildVocabularySets)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same ten fillings into fresh sets, so that it can be repeated.
void BM_FillWordSetsFromTheLists(benchmark::State &state)
{
    const WordListView *lists[] = {&cursiveFontList,  &otherFontList,    &serifFontList, &sansSerifFontList,
                                   &scriptGlobalList, &linkRelationList, &phpNameList,   &topLevelDomainList};
    for (auto _ : state) {
        std::vector<WordSet> sets(10);
        for (const NamedColorHex *color = namedColorHexTable; *color->name; ++color)
            sets[0].insert(color->name);
        for (size_t i = 0; i < std::size(lists); ++i) {
            for (size_t w = 0; w < lists[i]->size(); ++w)
                sets[i + 1].insert((*lists[i])[w]);
        }
        for (size_t w = 0; w < metaNameList.size(); ++w)
            sets[9].insertLowerCased(metaNameList[w]);
        benchmark::DoNotOptimize(sets.data());
    }
}
BENCHMARK(BM_FillWordSetsFromTheLists)->Unit(benchmark::kMillisecond);

// Half known words in mixed case, half unknown ones.
std::vector<std::wstring> wordsFrom(const WordListView &list, size_t step)
{
    const size_t count = list.size();
    std::vector<std::wstring> words;
    for (size_t i = 0; i < count; i += step) {
        std::wstring known = list[i];
        known[0] = static_cast<wchar_t>(towupper(known[0]));
        words.push_back(known);
        words.push_back(std::wstring(list[i]) + L"-x");
    }
    return words;
}

void runLookups(benchmark::State &state, const std::vector<std::wstring> &words, bool (*test)(const wchar_t *))
{
    ensureSets();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += test(words[i].c_str());
        if (++i == words.size())
            i = 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_MetaNameLookup(benchmark::State &state)
{
    runLookups(state, wordsFrom(metaNameList, 3), isKnownMetaName);
}
BENCHMARK(BM_MetaNameLookup);

void BM_TopLevelDomainLookup(benchmark::State &state)
{
    runLookups(state, wordsFrom(topLevelDomainList, 7), isKnownTopLevelDomain);
}
BENCHMARK(BM_TopLevelDomainLookup);

void BM_ItemPropertyLookup(benchmark::State &state)
{
    // Common names, a late entry of the largest group, a case mismatch and an unknown name.
    std::vector<StrStore> names;
    for (const wchar_t *name : {L"name", L"url", L"image", L"datePublished", L"author", L"cvdNumC19OverflowPats",
                                L"Name", L"unknownProperty"})
        names.emplace_back(name);
    ItemPropInfoClass info;
    size_t i = 0, found = 0;
    for (auto _ : state) {
        info.setName(&names[i]);
        lookupItemPropType(info, ITEMPROP_LOOKUP_LINK_FALLBACK);
        found += info.isFound();
        if (++i == names.size())
            i = 0;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ItemPropertyLookup);

}  // namespace
