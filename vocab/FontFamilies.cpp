/*
 * Tells whether a font family name is one of a fixed set of monospace or symbol typefaces.
 * isSpecialFontFamily first compares the name as given with both lists through isInList. If
 * neither has it and flag 1 is clear, it cleans up a copy and calls itself on that copy with flag
 * 1 set, so a name gets two passes at most. The lists are constant and no state is kept between
 * calls.
 */
#include "vocab/FontFamilies.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"

// The bound is the count plus one for the null that ends the walk in isInList. A surplus name does
// not compile, but a count set too high does: the slots left over are null and the walk ends at
// the first of them.
const wchar_t *const monospaceTypefaceNames[monospaceTypefaceCount + 1] = {L"monospace",
                                                                           L"andale mono",
                                                                           L"andale mono ipa",
                                                                           L"bitstream vera sans mono",
                                                                           L"bitstream vera sans mono bold",
                                                                           L"bitstream vera sans mono bold oblique",
                                                                           L"bitstream vera sans mono oblique",
                                                                           L"consolas",
                                                                           L"courier",
                                                                           L"courier new",
                                                                           L"dejavu sans mono",
                                                                           L"fixed",
                                                                           L"freemono",
                                                                           L"liberation mono",
                                                                           L"lucida console",
                                                                           L"lucida typewriter",
                                                                           L"luxi mono",
                                                                           L"menlo",
                                                                           L"monaco",
                                                                           L"monotype.com",
                                                                           L"nimbus mono l",
                                                                           L"noto mono",
                                                                           L"ocr a extended",
                                                                           L"oxygenmono-regular",
                                                                           L"terminal",
                                                                           L"ubuntu monospace",
                                                                           L"vera sans mono",
                                                                           L"anonymous pro",
                                                                           L"cousine",
                                                                           L"cutive mono",
                                                                           L"fira mono",
                                                                           L"ibm plex mono",
                                                                           L"inconsolata",
                                                                           L"nanum gothic coding",
                                                                           L"nova mono",
                                                                           L"overpass mono",
                                                                           L"oxygen mono",
                                                                           L"pt mono",
                                                                           L"roboto mono",
                                                                           L"share tech mono",
                                                                           L"source code pro",
                                                                           L"space mono",
                                                                           L"ubuntu mono",
                                                                           L"vt323",
                                                                           nullptr};

// Symbol fonts along with the generic name fantasy. The bound follows the same rule, the count
// plus a final null.
const wchar_t *const fantasyTypefaceNames[fantasyTypefaceCount + 1] = {
    L"dashicons",      L"etmodules",          L"fantasy", L"itc zapf dingbats", L"klingon",
    L"monotype sorts", L"standard symbols l", L"symbol",  L"ventilate",         L"webdings",
    L"wingdings",      L"zapf dingbats",      nullptr};

namespace {

// Scans the list in order; the whole name has to match an entry, so quotes or doubled spaces make
// it miss. The caller has already ruled out a null name.
bool isInList(const wchar_t *name, const wchar_t *const *list)
{
    // The end is a null pointer, not an empty string, so the pointer itself is tested.
    for (; *list != nullptr; list++)
        if (equalsAsciiNoCase(name, *list))
            return true;
    return false;
}

}  // namespace

// For 'Courier  New', with the single quotes and two spaces, the first pass misses; the copy loses
// its quotes and one space, and the second pass finds "courier new".
bool isSpecialFontFamily(const wchar_t *name, uint32_t flags)
{
    if (name == nullptr)
        return false;
    // The name is tried as it stands first, so one already in plain form is answered without
    // making a copy.
    if (isInList(name, monospaceTypefaceNames) || isInList(name, fantasyTypefaceNames))
        return true;
    // The recursive call sets this flag, so this return ends the recursion for a name in neither
    // list.
    if ((flags & 1) != 0)
        return false;
    StrStore normal(name);
    normal.trimHtmlWhitespace();
    // The length test keeps a lone quote from counting as both opening and closing mark. Both ends
    // must be the same character, and the trimming comes first so that outer spaces do not hide
    // the quotes.
    if (normal.length() >= 2 && (normal.getString()[0] == L'"' || normal.getString()[0] == L'\'') &&
        normal.getString()[normal.length() - 1] == normal.getString()[0]) {
        // Takes off one pair only; a name quoted twice still misses.
        normal.chopLeft(1);
        normal.chopRight(1);
    }
    // Done after the unquoting, so it works on the bare name.
    normal.collapseHtmlWhitespace();
    // Only flag 1 is passed on. The copy lives until the call returns, so its text stays valid
    // throughout.
    return isSpecialFontFamily(normal.getString(), 1);
}
