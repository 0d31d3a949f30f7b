// Suggestions for unknown property and media feature names: known misspellings, a font-weight
// value under a wrong name, a vendor prefix written without its dashes, and else the closest
// known name by shared words and shared characters.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cwchar>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyStore.h"
#include "css/syntax/QueryGrammar.h"
#include "css/values/StyleObject.h"
#include "csscheck/StyleChecker.h"
#include "engine/ValEngine.h"
#include "text/TextUtils.h"

namespace {

// One known name: the whole name, then its words between hyphens, with the counts of its
// characters below 256 (those the similarity counts), kept so each search only adds them up.
struct NameWords {
    std::wstring name;
    std::wstring lowerName;           // the name in ASCII lower case
    std::vector<std::wstring> words;  // in ASCII lower case
    std::vector<std::pair<wchar_t, int>> counts;
};

// The known names of one kind in their order, with the answers given so far by unknown name.
struct WordListTable {
    std::vector<NameWords> entries;
    std::unordered_map<std::wstring, std::wstring> answers;
    size_t longest = 0;  // the length of the longest name
    bool built = false;
};

void addNameWords(WordListTable &table, std::wstring_view name)
{
    NameWords entry;
    entry.name = name;
    entry.lowerName = name;
    for (wchar_t &c : entry.lowerName)
        c = asciiToLower(c);
    table.longest = std::max(table.longest, name.size());
    const std::wstring_view lower(entry.lowerName);
    for (size_t begin = 0; begin <= lower.size();) {
        size_t dash = lower.find(L'-', begin);
        if (dash == std::wstring_view::npos)
            dash = lower.size();
        if (dash > begin)
            entry.words.emplace_back(lower.substr(begin, dash - begin));
        begin = dash + 1;
    }
    std::array<int, 256> counts{};
    for (const wchar_t c : name)
        if (static_cast<uint32_t>(c) < 256)
            ++counts[static_cast<size_t>(c)];
    for (size_t c = 0; c < counts.size(); ++c)
        if (counts[c] > 0)
            entry.counts.emplace_back(static_cast<wchar_t>(c), counts[c]);
    table.entries.push_back(std::move(entry));
}

// Adds one entry per name of a table ended by an empty entry, but none of those that begin with
// "-" (the placeholders and the vendor-prefixed names).
void addNameWordLists(WordListTable &table, const wchar_t *const *names)
{
    for (; **names != L'\0'; ++names)
        if (**names != L'-')
            addNameWords(table, *names);
}

bool isMediaFeatureName(std::wstring_view name)
{
    for (const wchar_t *const *table : mediaFeatureNameTables)
        for (const wchar_t *const *entry = table; **entry != L'\0'; ++entry)
            if (equalsAsciiNoCase(name, *entry))
                return true;
    return false;
}

// Sum over the character codes below 256 of (smaller count - difference of the counts). Codes
// in neither name add nothing, so only those of the candidate are visited; a code only in the
// name takes away its count.
int similarity(const NameWords &candidate, const std::array<int, 256> &counts, int total)
{
    int sum = 0;
    int shared = 0;
    for (const auto &[code, count] : candidate.counts) {
        const int mine = counts[static_cast<size_t>(code)];
        sum += std::min(mine, count) - std::abs(mine - count);
        shared += mine;
    }
    return sum - (total - shared);
}

std::wstring findClosestName(const WordListTable &table, std::wstring_view name)
{
    if (equalsAsciiNoCase(name, L"transform-3d"))
        return L"-webkit-transform-3d";
    int best = std::max<int>(1, static_cast<int>(name.size() / 2));
    size_t bestWords = 0;
    const NameWords *found = nullptr;
    std::array<int, 256> counts{};
    int total = 0;
    for (const wchar_t c : name)
        if (static_cast<uint32_t>(c) < 256) {
            ++counts[static_cast<size_t>(c)];
            ++total;
        }
    const wchar_t first = name.empty() ? L'\0' : asciiToLower(name[0]);
    // Both sides in ASCII lower case: a plain search then finds what an ASCII-caseless one does.
    std::wstring lower(name);
    for (wchar_t &c : lower)
        c = asciiToLower(c);
    auto holds = [&lower](const std::wstring &part) {
        return part.size() >= 3 && lower.find(part) != std::wstring::npos;
    };
    // A score is at most a candidate's length plus one: a name twice as long as the longest
    // candidate has no closest name, and its search would cost a pass over it per word.
    const bool scored = static_cast<size_t>(best) <= table.longest;
    for (const NameWords &entry : table.entries) {
        if (!scored)
            break;
        size_t words = holds(entry.lowerName) ? 1 : 0;
        for (const std::wstring &word : entry.words)
            if (holds(word))
                ++words;
        if (words < bestWords)
            continue;
        int score = similarity(entry, counts, total);
        if (!entry.words.empty() && !entry.words[0].empty() && entry.words[0][0] == first)
            score += 2;
        --score;
        if (score > best) {
            found = &entry;
            best = score;
            bestWords = words;
        }
    }
    std::wstring suggestion;
    if (found != nullptr)
        suggestion = found->name;
    else if ((beginsWithAsciiNoCase(name, L"min-") || beginsWithAsciiNoCase(name, L"max-")) &&
             isMediaFeatureName(name.substr(4)))
        suggestion = name.substr(4);
    if (suggestion == L"-")
        suggestion.clear();
    return suggestion;
}

// The table's answer for the name, sought once per distinct name (a few thousand are kept).
void closestNameOnce(StrStore &suggestion, WordListTable &table, const std::wstring &name)
{
    if (table.answers.size() >= 4096)
        table.answers.clear();
    auto [at, added] = table.answers.try_emplace(name);
    if (added)
        at->second = findClosestName(table, name);
    suggestion.setStringN(at->second.data(), at->second.size());
}

// Names that are misspellings or other products' words for a property, by their key (the name
// without hyphens, lower-cased); a suggestion that begins with a quote is a description.
struct KeyRow {
    const wchar_t *key;
    const wchar_t *suggestion;
};
const KeyRow kKeyTable[] = {
    {L"align", L"\"float\" or \"text-align\""},
    {L"backgroundpositionx", L"background-position-x"},
    {L"backgroundpositiony", L"background-position-y"},
    {L"backgroundrepeatx", L"background-repeat"},
    {L"backgroundrepeaty", L"background-repeat"},
    {L"bordersize", L"border-width"},
    {L"boxbreak", L"box-decoration-break"},
    {L"cellpadding", L"padding"},
    {L"cellspacing", L"border-spacing"},
    {L"coloradjust", L"print-color-adjust"},
    {L"dir", L"direction"},
    {L"fontcolor", L"color"},
    {L"fontdecoration", L"text-decoration"},
    {L"fontface", L"font-family"},
    {L"fontwidth", L"font-stretch"},
    {L"linespacing", L"line-height"},
    {L"pointer", L"cursor"},
    {L"textcolor", L"color"},
    {L"textkashida", L"text-kashida-space"},
    {L"textsize", L"font-size"},
    {L"textweight", L"font-weight"},
};

const wchar_t *const kFontWeightValues[] = {L"bold", L"bolder", L"lighter", L"100", L"200", L"300",
                                            L"400",  L"500",    L"600",     L"700", L"800", L"900"};

const wchar_t *const kVendorPrefixWords[] = {L"khtml", L"moz", L"ms", L"o", L"webkit"};

// "webkittransform" or "webkit-transform" for "-webkit-transform": the rest after the prefix
// word (and one hyphen) must be a known property name exactly as written.
bool matchPrefixWithoutDashes(const wchar_t *prefix, StrStore &suggestion, std::wstring_view name)
{
    if (!beginsWithAsciiNoCase(name, prefix))
        return false;
    std::wstring_view rest = name.substr(std::wcslen(prefix));
    if (!rest.empty() && rest[0] == L'-')
        rest.remove_prefix(1);
    const std::wstring restText(rest);
    if (restText.empty() || !isStylePropertyNameExact(restText.c_str()))
        return false;
    suggestion.setString(L"-").append(prefix).append(L"-").append(restText.c_str());
    return true;
}

bool suggestPrefixedName(StrStore &suggestion, std::wstring_view name)
{
    for (const wchar_t *prefix : kVendorPrefixWords)
        if (matchPrefixWithoutDashes(prefix, suggestion, name))
            return true;
    return false;
}

}  // namespace

// The tables are the same for every run (the database's names), and making one costs more than
// a small sheet's check: one pair serves the process, its users one at a time.
struct StyleChecker::NameSuggestionState {
    std::mutex lock;
    WordListTable properties;
    WordListTable mediaFeatures;
};

StyleChecker::NameSuggestionState &StyleChecker::suggestionState()
{
    static const std::shared_ptr<NameSuggestionState> shared = std::make_shared<NameSuggestionState>();
    if (!namesuggestions)
        namesuggestions = shared;
    return *namesuggestions;
}

std::wstring StyleChecker::suggestMediaFeature(std::wstring_view name)
{
    StrStore suggestion;
    suggestMediaFeature(suggestion, name);
    return std::wstring(suggestion.getString() != nullptr ? suggestion.getString() : L"", suggestion.length());
}

void StyleChecker::suggestPropertyName(StrStore &suggestion, StrStore name, const StyleObject *declaration)
{
    suggestion.clear();
    name.replaceAllNoCase(L"radious", L"radius");
    name.replaceAllNoCase(L"colour", L"color");
    name.replaceAllNoCase(L"bgcolor", L"background-color");
    const std::wstring_view written(name.getString() != nullptr ? name.getString() : L"", name.length());
    std::wstring key;
    for (const wchar_t c : written)
        if (c != L'-')
            key.push_back(asciiToLower(c));
    for (const KeyRow &row : kKeyTable)
        if (key == row.key) {
            suggestion.setString(row.suggestion);
            return;
        }
    if (declaration != nullptr) {
        const std::wstring_view value = declaration->getValueText();
        for (const wchar_t *weight : kFontWeightValues)
            if (equalsAsciiNoCase(value, weight)) {
                suggestion.setString(L"font-weight");
                return;
            }
    }
    if (suggestPrefixedName(suggestion, written))
        return;
    NameSuggestionState &state = suggestionState();
    const std::lock_guard<std::mutex> held(state.lock);
    WordListTable &table = state.properties;
    if (!table.built) {
        table.built = true;
        CfgStore *cfg = valargs != nullptr ? valargs->getCfgStore() : nullptr;
        std::unique_ptr<StylePropertyStore> own;
        if (cfg == nullptr)
            own = std::make_unique<StylePropertyStore>();
        const StylePropertyStore &database = cfg != nullptr ? cfg->getStyleProperties() : *own;
        for (size_t i = 0; i < database.getCount(); ++i) {
            const StylePropertyClass *record = database.getAt(i);
            if (record != nullptr && record->isPlainProperty() && !record->isProprietary() &&
                record->getName() != nullptr)
                addNameWords(table, record->getName());
        }
    }
    closestNameOnce(suggestion, table, std::wstring(written));
}

void StyleChecker::suggestMediaFeature(StrStore &suggestion, std::wstring_view name)
{
    suggestion.clear();
    if (name.empty() || name[0] == L'-')
        return;
    NameSuggestionState &state = suggestionState();
    const std::lock_guard<std::mutex> held(state.lock);
    WordListTable &table = state.mediaFeatures;
    if (!table.built) {
        table.built = true;
        for (const wchar_t *const *names : mediaFeatureNameTables)
            addNameWordLists(table, names);
    }
    closestNameOnce(suggestion, table, std::wstring(name));
}
