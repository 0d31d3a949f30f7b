// The suggested values and the unit-without-number hint of the invalid-value sentence.
#include "css/values/StyleValueHints.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "core/StrStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleTokenizer.h"
#include "css/values/StyleNumbers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueWords.h"

namespace {

// data/css/property-ids.cssids
namespace Id = CssPropertyId;

// A wrong value of a property and the value meant.
struct IdSuggestion {
    uint32_t id;
    const wchar_t *value;
    const wchar_t *suggestion;
};
// The search stops at the first row whose id and value both fit, so a second row with the same
// pair would never be used. Values are compared whole, after trimming and ignoring ASCII case:
// "no-wrap" for white-space gives "nowrap".
const IdSuggestion kIdSuggestions[] = {
    {Id::alignItems, L"auto", L"normal"},
    {Id::display, L"-moz-flex", L"-moz-box"},
    {Id::display, L"-ms-flex", L"-ms-flexbox"},
    {Id::flexWrap, L"no-wrap", L"nowrap"},
    {Id::whiteSpace, L"no-wrap", L"nowrap"},
    {Id::fontWeight, L"light", L"lighter"},
    {Id::marginTop, L"none", L"0"},
    {Id::marginRight, L"none", L"0"},
    {Id::marginBottom, L"none", L"0"},
    {Id::marginLeft, L"none", L"0"},
    {Id::paddingTop, L"none", L"0"},
    {Id::paddingRight, L"none", L"0"},
    {Id::paddingBottom, L"none", L"0"},
    {Id::paddingLeft, L"none", L"0"},
    {Id::maxHeight, L"auto", L"none"},
    {Id::maxWidth, L"auto", L"none"},
    {Id::minHeight, L"none", L"auto"},
    {Id::minWidth, L"none", L"auto"},
};

// Length units, longest first, so that the first one a value ends with is the longest.
using namespace std::literals;
constexpr std::wstring_view kUnits[] = {
    L"lvmax"sv, L"lvmin"sv, L"svmax"sv, L"svmin"sv, L"dvmax"sv, L"dvmin"sv, L"cqmax"sv, L"cqmin"sv, L"rcap"sv,
    L"vmin"sv,  L"vmax"sv,  L"rem"sv,   L"rlh"sv,   L"lvh"sv,   L"lvw"sv,   L"svh"sv,   L"svw"sv,   L"dvh"sv,
    L"dvw"sv,   L"lvb"sv,   L"lvi"sv,   L"svb"sv,   L"svi"sv,   L"dvb"sv,   L"dvi"sv,   L"cqw"sv,   L"cqh"sv,
    L"cqi"sv,   L"cqb"sv,   L"cap"sv,   L"rch"sv,   L"rex"sv,   L"ric"sv,   L"px"sv,    L"ch"sv,    L"em"sv,
    L"ex"sv,    L"ic"sv,    L"lh"sv,    L"cm"sv,    L"in"sv,    L"mm"sv,    L"pc"sv,    L"pt"sv,    L"vh"sv,
    L"vw"sv,    L"vi"sv,    L"vb"sv,    L"q"sv,
};

// Must be the length of the longest entry of kUnits, such as "lvmax". A longer unit added without
// raising it would never be found, because addInvalidValueHint tries no suffix beyond this length.
constexpr size_t kLongestUnit = 5;

bool isUnit(std::wstring_view word)
{
    // Whole words are compared, so the order of the table does not decide the match;
    // addInvalidValueHint gets the longest unit by trying the longest suffix first.
    for (const std::wstring_view unit : kUnits)
        if (unit.size() == word.size() && equalsNoCase(word, unit))
            return true;
    return false;
}

// The result is a view into the text passed in, valid as long as that text is. A text of white
// space alone comes back empty.
std::wstring_view trimmed(std::wstring_view text)
{
    while (!text.empty() && isStyleSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isStyleSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// ASCII case only: hint values and units are ASCII words.
bool same(std::wstring_view a, std::wstring_view b)
{
    return equalsNoCase(a, b);
}

bool beginsWith(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && same(text.substr(0, prefix.size()), prefix);
}

bool endsWith(std::wstring_view text, std::wstring_view suffix)
{
    // The size test must come first: with a suffix longer than the text the subtraction would wrap
    // around.
    return text.size() >= suffix.size() && same(text.substr(text.size() - suffix.size()), suffix);
}

// The whole text is one number without a unit.
bool isPlainNumber(std::wstring_view text)
{
    const StyleNumberRead read = readStyleNumber({text.data(), text.size()}, 0);
    // The number has to span the text from its first character to its last, so anything before or
    // after it makes the answer false.
    return (read.flags & StyleNumberFlag::noNumber) == 0 && read.begin == 0 && read.end == text.size();
}

// The rules by name, in their order; null when none applies.
const wchar_t *suggestionByName(StyleObject &declaration, std::wstring_view name, std::wstring_view owner,
                                std::wstring_view value)
{
    // The first rule whose property fits ends the search, even with null: "auto" for
    // border-top-color gets nothing from the rules below. Some rules test the declaration's own
    // name, others that of the outermost declaration (owner), so the latter also hold while a part
    // of a larger value is being checked.
    if (endsWith(name, L"-color"))
        return same(value, L"none") ? L"transparent" : nullptr;
    if (same(owner, L"animation-timing-function"))
        return beginsWith(value, L"step(") ? L"steps(...)" : nullptr;
    if (same(owner, L"box-shadow"))
        return isPlainNumber(value) ? L"none" : nullptr;
    if (same(name, L"margin") || same(name, L"padding"))
        return same(value, L"none") ? L"0" : nullptr;
    if (same(name, L"-moz-background-clip")) {
        if (same(value, L"border-box"))
            return L"border";
        return same(value, L"padding-box") ? L"padding" : nullptr;
    }
    if (same(name, L"-webkit-background-clip")) {
        if (same(value, L"border-box"))
            return L"border";
        if (same(value, L"content-box"))
            return L"content";
        return same(value, L"padding-box") ? L"padding" : nullptr;
    }
    if (same(owner, L"background-repeat")) {
        if (!same(value, L"none"))
            return nullptr;
        // Asking for a suggestion changes the declaration here: the flag records that this keyword
        // was suggested. The "norepeat" answer of suggestStyleValue gives the same text without
        // setting it.
        setFlagsA(declaration, StyleFlagA::keywordSuggested);
        return L"no-repeat";
    }
    if (same(owner, L"transition-timing-function"))
        return beginsWith(value, L"step(") ? L"steps(...)" : nullptr;
    if (same(owner, L"word-break"))
        return same(value, L"break-word") ? L"break-all" : nullptr;
    return nullptr;
}

}  // namespace

// Tries the table by property id, then the rules by name, then one misspelling that is answered
// for every property. An empty string means that there is nothing to suggest.
std::wstring suggestStyleValue(StyleObject &declaration)
{
    // A quoted value is never "none" or "auto": its text keeps the quotes.
    const std::wstring_view value = trimmed(declaration.getValueText());
    const uint32_t id = declaration.getPropertyId();
    for (const IdSuggestion &rule : kIdSuggestions)
        if (rule.id == id && same(value, rule.value))
            return rule.suggestion;
    const std::wstring name(declaration.getPropertyNameText());
    StyleObject *outermost = getOutermost(declaration);
    // Without an outermost declaration the property's own name stands in, so the owner rules still
    // work.
    const std::wstring owner(outermost != nullptr ? outermost->getPropertyNameText() : std::wstring_view(name));
    if (const wchar_t *byName = suggestionByName(declaration, name, owner, value); byName != nullptr)
        return byName;
    if (same(value, L"norepeat"))
        return L"no-repeat";
    return {};
}

// Appends at most one hint and answers whether it did. A suggested value comes first; the unit
// hint is tried only when there is none.
bool addInvalidValueHint(StrStore &text, StyleObject &declaration)
{
    if (const std::wstring suggestion = suggestStyleValue(declaration); !suggestion.empty()) {
        text.appendWord(wording(declaration, CheckMessage::cssHintSuggestedValue, {.text1 = suggestion.c_str()}));
        return true;
    }
    const std::wstring_view value = trimmed(declaration.getValueText());
    // Every unit is ASCII letters: only the value's last run of letters can end with one, so the
    // table is searched only when that run is short enough, from its longest suffix down.
    size_t letters = 0;
    // The count stops at 6, one more than the longest unit, which is enough to know that the run
    // is longer than any unit.
    while (letters < value.size() && letters <= kLongestUnit && isAsciiLetter(value[value.size() - letters - 1]))
        ++letters;
    if (letters == 0)
        return false;
    const size_t longest = std::min(letters, kLongestUnit);
    // Going from long to short matters: "vmin" is found whole and gets the hint, whereas a search
    // from the short end would meet "in" first, see the "m" before it and give up.
    for (size_t length = longest; length > 0; --length) {
        const std::wstring_view suffix = value.substr(value.size() - length);
        if (!isUnit(suffix))
            continue;
        // The unit must stand alone, at the start of the value or after white space. "10 px" and
        // "px" get the hint; "10px" has its number, and in "blockem" the "em" only ends a word.
        // The first unit found decides, and shorter suffixes are not tried.
        if (value.size() > length && !isStyleSpace(value[value.size() - length - 1]))
            return false;
        // A copy, because the wording takes a null-terminated string and the view may be followed
        // by trimmed white space or other text.
        const std::wstring written(suffix);
        text.appendWord(wording(declaration, CheckMessage::cssHintUnitWithoutNumber, {.text1 = written.c_str()}));
        return true;
    }
    return false;
}

// The same hint with the arguments in the other order; the answer is again whether text was added.
bool appendValueHint(StyleObject &object, StrStore &text)
{
    return addInvalidValueHint(text, object);
}
