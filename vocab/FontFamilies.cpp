#include "vocab/FontFamilies.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "vocab/VocabularySets.h"

namespace {

const wchar_t *const kMonospaceFamilies[] = {
    L"monospace", L"andale mono", L"andale mono ipa", L"bitstream vera sans mono", L"bitstream vera sans mono bold",
    L"bitstream vera sans mono bold oblique", L"bitstream vera sans mono oblique", L"consolas", L"courier",
    L"courier new", L"dejavu sans mono", L"fixed", L"freemono", L"liberation mono", L"lucida console",
    L"lucida typewriter", L"luxi mono", L"menlo", L"monaco", L"monotype.com", L"nimbus mono l", L"noto mono",
    L"ocr a extended", L"oxygenmono-regular", L"terminal", L"ubuntu monospace", L"vera sans mono",
    L"anonymous pro", L"cousine", L"cutive mono", L"fira mono", L"ibm plex mono", L"inconsolata",
    L"nanum gothic coding", L"nova mono", L"overpass mono", L"oxygen mono", L"pt mono", L"roboto mono",
    L"share tech mono", L"source code pro", L"space mono", L"ubuntu mono", L"vt323", nullptr};

const wchar_t *const kSymbolFamilies[] = {
    L"dashicons", L"etmodules", L"fantasy", L"itc zapf dingbats", L"klingon", L"monotype sorts",
    L"standard symbols l", L"symbol", L"ventilate", L"webdings", L"wingdings", L"zapf dingbats", nullptr};

struct FontNote {
    const wchar_t *name;
    const wchar_t *note;
};
const FontNote kFontNotes[] = {
    {L"consolas",
     L"Consolas is a monospace (non-proportional) typeface that has been included with Windows since Windows Vista, "
     L"Microsoft Office 2007, and Microsoft Visual Studio 2010. It may not be available on older or non-Microsoft "
     L"systems."},
    {L"gabriola",
     L"Gabriola is a Windows 7 and above typeface that also comes with Microsoft Office 2010 and above. It may not be "
     L"available on older or non-Microsoft systems."},
    {L"tahoma",
     L"Tahoma was shipped with Windows 2000, XP and above, as well as Mac OS X v10.5 (Leopard) and is considered "
     L"web-safe."},
};

bool isInList(const wchar_t *name, const wchar_t *const *list)
{
    for (; *list != nullptr; list++)
        if (equalsAsciiNoCase(name, *list))
            return true;
    return false;
}

// Removes the suffix (ignoring case) when the name ends with it.
bool removeSuffix(std::wstring &name, const wchar_t *suffix)
{
    const std::wstring tail(suffix);
    if (name.size() < tail.size() || !equalsAsciiNoCase(name.c_str() + (name.size() - tail.size()), suffix))
        return false;
    name.resize(name.size() - tail.size());
    return true;
}

}  // namespace

bool isKnownFontName(const wchar_t *name, uint32_t flags)
{
    if (name == nullptr || *name == 0)
        return false;
    if (serifFontSet.containsLowerCased(name) || sansSerifFontSet.containsLowerCased(name) ||
        isInList(name, kMonospaceFamilies) || cursiveFontSet.containsLowerCased(name) ||
        isInList(name, kSymbolFamilies) || fontNameSet.containsLowerCased(name) ||
        beginsWithAsciiNoCase(name, L"-apple-system") || equalsAsciiNoCase(name, L"BlinkMacSystemFont"))
        return true;
    if ((flags & 1) != 0)
        return false;
    std::wstring stripped(name);
    if (!removeSuffix(stripped, L" regular"))
        removeSuffix(stripped, L" italic");
    for (const wchar_t *weight : {L" thin", L" light", L" medium", L" semibold", L" bold", L" extrabold", L" black"})
        if (removeSuffix(stripped, weight))
            break;
    if (!removeSuffix(stripped, L" condensed"))
        removeSuffix(stripped, L" extra condensed");
    return isKnownFontName(stripped.c_str(), flags | 1);
}

bool isSpecialFontFamily(const wchar_t *name, uint32_t flags)
{
    if (name == nullptr)
        return false;
    if (isInList(name, kMonospaceFamilies) || isInList(name, kSymbolFamilies))
        return true;
    if ((flags & 1) != 0)
        return false;
    StrStore normal(name);
    normal.trimHtmlWhitespace();
    if (normal.length() >= 2 && (normal.getString()[0] == L'"' || normal.getString()[0] == L'\'') &&
        normal.getString()[normal.length() - 1] == normal.getString()[0]) {
        normal.chopLeft(1);
        normal.chopRight(1);
    }
    normal.collapseHtmlWhitespace();
    return isSpecialFontFamily(normal.getString(), 1);
}

void getFontNotes(StrStore &out, const StringArrayStore &names)
{
    out.clear();
    for (uint64_t i = 0; i < names.getCount(); i++) {
        const StrStore *name = names.get(i);
        if (name == nullptr)
            continue;
        for (const FontNote &entry : kFontNotes)
            if (equalsAsciiNoCase(name->getString(), entry.name))
                out.appendWord(entry.note);
    }
}
