// Typeface names (see Typefaces.h).
#include "rules/general/Typefaces.h"

#include <cwchar>
#include <string_view>
#include <unordered_set>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "vocab/WordTests.h"

namespace {

using NameSet = std::unordered_set<std::wstring_view>;

// Reads up to the null pointer that ends the array, so a table without that terminator would be
// overrun. The set holds views, not copies, so the strings have to outlive it.
NameSet makeSet(const wchar_t *const *names)
{
    NameSet set;
    for (const wchar_t *const *p = names; *p != nullptr; ++p)
        set.insert(*p);
    return set;
}

const NameSet &monospaceSet()
{
    // Built on the first call and then kept. Lookup compares exact characters, so a table entry is
    // found only if it is spelled the way lowerCased leaves a name.
    static const NameSet set = makeSet(monospaceTypefaceNames);
    return set;
}

const NameSet &fantasySet()
{
    static const NameSet set = makeSet(fantasyTypefaceNames);
    return set;
}

std::wstring lowerCased(const wchar_t *name)
{
    std::wstring out(name);
    for (wchar_t &c : out)
        c = asciiToLower(c);
    return out;
}

bool endsWithNoCase(const std::wstring &name, const wchar_t *suffix)
{
    // The size test has to come first, since the subtraction would wrap for a shorter name: "bold"
    // (4) against " bold" (5) is refused before any pointer is formed.
    size_t n = std::wcslen(suffix);
    return name.size() >= n && equalsAsciiNoCase(name.c_str() + (name.size() - n), suffix);
}

bool removeFirstSuffix(std::wstring &name, std::initializer_list<const wchar_t *> suffixes)
{
    for (const wchar_t *suffix : suffixes) {
        if (endsWithNoCase(name, suffix)) {
            name.resize(name.size() - std::wcslen(suffix));
            return true;
        }
    }
    return false;
}

// Expects a name that has already been through lowerCased; the two hashed sets do no case folding
// of their own.
bool inFamily(const std::wstring &lower, TypefaceFamily family)
{
    switch (family) {
    case TypefaceFamily::serif: return findSerifFontName(lower.c_str());
    case TypefaceFamily::sansSerif: return findSansSerifFontName(lower.c_str());
    case TypefaceFamily::cursive: return findCursiveFontName(lower.c_str());
    case TypefaceFamily::other: return findOtherFontName(lower.c_str());
    case TypefaceFamily::monospace: return monospaceSet().count(lower) != 0;
    case TypefaceFamily::fantasy: return fantasySet().count(lower) != 0;
    }
    return false;
}

}  // namespace

bool isSystemTypefaceName(const wchar_t *name)
{
    return isAppleSystemFontName(name) || isBlinkMacSystemFont(name);
}

bool isTypefaceInFamily(const wchar_t *name, TypefaceFamily family)
{
    return name != nullptr && inFamily(lowerCased(name), family);
}

void stripTypefaceStyleWords(std::wstring &name)
{
    // The order of the passes matters, as each looks only at the current end. "arial bold italic"
    // loses " italic", then " bold", and becomes "arial"; "arial italic bold" loses only " bold"
    // and stays "arial italic".
    removeFirstSuffix(name, {L" regular", L" italic"});
    removeFirstSuffix(name, {L" thin", L" light", L" medium", L" semibold", L" bold", L" extrabold", L" black"});
    removeFirstSuffix(name, {L" condensed", L" extra condensed"});
}

bool isKnownTypeface(const wchar_t *name, uint32_t flags)
{
    if (name == nullptr)
        return false;
    const std::wstring lower = lowerCased(name);
    static const TypefaceFamily order[] = {TypefaceFamily::serif,     TypefaceFamily::sansSerif,
                                           TypefaceFamily::monospace, TypefaceFamily::cursive,
                                           TypefaceFamily::fantasy,   TypefaceFamily::other};
    for (TypefaceFamily family : order)
        if (inFamily(lower, family))
            return true;
    if (isSystemTypefaceName(name))
        return true;
    if (flags & 1)
        return false;
    std::wstring stripped(name);
    stripTypefaceStyleWords(stripped);
    // Tries again only if a style word was really removed. Passing 1 makes the second call stop
    // before this step, so the recursion is one level deep.
    return stripped.size() != lower.size() && isKnownTypeface(stripped.c_str(), 1);
}

void getTypefaceNotes(StrStore &out, const StringArrayStore &names)
{
    static const struct {
        const wchar_t *name;
        const wchar_t *note;
    } notes[] = {
        {L"consolas", textRow(TextRow::typefaceConsolasMonospaceNonProportionalTypeface)},
        {L"gabriola", textRow(TextRow::typefaceGabriolaWindows7AboveTypeface)},
        {L"tahoma", textRow(TextRow::typefaceTahomaWasShippedWindows2000)},
    };
    out.clear();
    // Notes follow the order of the list, not of the table, and a face listed twice gets its note
    // twice. Null entries are skipped.
    for (uint64_t i = 0; i < names.getCount(); ++i) {
        const wchar_t *name = names.getString(i);
        for (const auto &entry : notes) {
            if (name == nullptr || !equalsAsciiNoCase(name, entry.name))
                continue;
            if (out.isNotEmpty())
                out.appendChar(L' ');
            out.append(entry.note);
        }
    }
}
