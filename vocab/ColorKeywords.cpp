/*
 * Finds colour keywords in text, either the longest one the text begins with or one that is the
 * whole text, ignoring ASCII case. The system and vendor lists and the named-colour table feed the
 * KeywordTable members of a single Tables object, built on the first look-up and only read
 * afterwards. The match functions pick a table and call longest(), the find functions call
 * whole(), and both hand back the table's own spelling. Apart from matchNamedColorKeyword, a match
 * takes no account of what follows the keyword.
 */
#include "vocab/ColorKeywords.h"

#include <vector>

#include "vocab/FoldedWordIndex.h"
#include "vocab/NamedColors.h"

// Not one of the indexed tables: no look-up below consults it, so a change here affects only code
// that reads the list itself.
const wchar_t *const htmlBasicColors[] = {L"aqua",   L"black",  L"blue",  L"fuchsia", L"gray",   L"green",
                                          L"lime",   L"maroon", L"navy",  L"olive",   L"purple", L"red",
                                          L"silver", L"teal",   L"white", L"yellow",  nullptr};

// The null entry ends the list for the index, which is given no count. ButtonFace, ButtonText,
// GrayText, Highlight and HighlightText also stand in cssSystemColors4, which keeps
// findDeprecatedSystemColor from reporting them.
const wchar_t *const cssSystemColors2[] = {L"ActiveBorder",
                                           L"ActiveCaption",
                                           L"AppWorkspace",
                                           L"Background",
                                           L"ButtonFace",
                                           L"ButtonHighlight",
                                           L"ButtonShadow",
                                           L"ButtonText",
                                           L"CaptionText",
                                           L"GrayText",
                                           L"Highlight",
                                           L"HighlightText",
                                           L"InactiveBorder",
                                           L"InactiveCaption",
                                           L"InactiveCaptionText",
                                           L"InfoBackground",
                                           L"InfoText",
                                           L"Menu",
                                           L"MenuText",
                                           L"Scrollbar",
                                           L"ThreeDDarkShadow",
                                           L"ThreeDFace",
                                           L"ThreeDHighlight",
                                           L"ThreeDLightShadow",
                                           L"ThreeDShadow",
                                           L"Window",
                                           L"WindowFrame",
                                           L"WindowText",
                                           nullptr};

const wchar_t *const cssSystemColors4[] = {L"AccentColor",   L"AccentColorText", L"ActiveText",       L"ButtonBorder",
                                           L"ButtonFace",    L"ButtonText",      L"Canvas",           L"CanvasText",
                                           L"Field",         L"FieldText",       L"GrayText",         L"Highlight",
                                           L"HighlightText", L"SelectedItem",    L"SelectedItemText", L"LinkText",
                                           L"Mark",          L"MarkText",        L"VisitedText",      nullptr};

// Order is free even where one keyword begins another, as "-moz-field" does "-moz-fieldtext",
// because longest() tries long lengths first.
const wchar_t *const mozVendorColors[] = {L"-moz-activehyperlinktext",
                                          L"-moz-buttondefault",
                                          L"-moz-buttonhoverface",
                                          L"-moz-buttonhovertext",
                                          L"-moz-cellhighlight",
                                          L"-moz-cellhighlighttext",
                                          L"-moz-combobox",
                                          L"-moz-comboboxtext",
                                          L"-moz-default-background-color",
                                          L"-moz-default-color",
                                          L"-moz-dialog",
                                          L"-moz-dialogtext",
                                          L"-moz-dragtargetzone",
                                          L"-moz-eventreerow",
                                          L"-moz-field",
                                          L"-moz-fieldtext",
                                          L"-moz-html-cellhighlight",
                                          L"-moz-html-cellhighlighttext",
                                          L"-moz-hyperlinktext",
                                          L"-moz-mac-accentdarkestshadow",
                                          L"-moz-mac-accentdarkshadow",
                                          L"-moz-mac-accentface",
                                          L"-moz-mac-accentlightesthighlight",
                                          L"-moz-mac-accentlightshadow",
                                          L"-moz-mac-accentregularhighlight",
                                          L"-moz-mac-accentregularshadow",
                                          L"-moz-mac-chrome-active",
                                          L"-moz-mac-chrome-inactive",
                                          L"-moz-mac-focusring",
                                          L"-moz-mac-menuselect",
                                          L"-moz-mac-menushadow",
                                          L"-moz-mac-menutextselect",
                                          L"-moz-menubarhovertext",
                                          L"-moz-menubartext",
                                          L"-moz-menuhover",
                                          L"-moz-menuhovertext",
                                          L"-moz-nativehyperlinktext",
                                          L"-moz-oddtreerow",
                                          L"-moz-use-text-color",
                                          L"-moz-visitedhyperlinktext",
                                          L"-moz-win-communicationstext",
                                          L"-moz-win-mediatext",
                                          nullptr};

const wchar_t *const msVendorColors[] = {L"-ms-hotlight", nullptr};

const wchar_t *const webkitVendorColors[] = {L"-webkit-activelink", L"-webkit-focus-ring-color", L"-webkit-link",
                                             L"-webkit-text",       L"-webkit-text-fill-color",  nullptr};

namespace {

bool isKeywordChar(wchar_t c)
{
    // Every character used in the indexed keywords must pass here: a keyword with a digit or
    // underscore would be cut off by longest() and never found.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'-';
}
bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// A table with the set of its keyword lengths, so that a look-up probes only lengths some
// keyword has, longest first: a few hash probes per token, whatever the table's size.
class KeywordTable {
public:
    // Bit n of lengths is set when some keyword has n characters. Word numbers of the index start
    // at 1, which leaves 0 to mean no match.
    explicit KeywordTable(const wchar_t *const *list) : index(list)
    {
        for (size_t i = 1; i <= index.size(); ++i) {
            size_t length = 0;
            for (const wchar_t *word = index.word(static_cast<int32_t>(i)); word[length] != 0; ++length) {
            }
            // Shifting a 64-bit value by 64 or more is undefined, so a longer keyword sets no bit;
            // longest() never tries such a length either.
            if (length < 64)
                lengths |= uint64_t{1} << length;
        }
    }

    // Takes the run of keyword characters at the start and shortens it until a length is both in
    // use and found. "reddish" gives a run of 7 and ends as "red" with length 3, since no boundary
    // is asked for after the keyword.
    ColorKeywordMatch longest(const wchar_t *text, size_t length) const
    {
        ColorKeywordMatch match;
        if (text == nullptr)
            return match;
        size_t run = 0;
        // The count stops at 63, the highest bit of lengths, and length is tested before each
        // read, as the text may have no end mark.
        while (run < 63 && run < length && isKeywordChar(text[run]))
            ++run;
        // This length hides the parameter of the same name; inside the loop it is the candidate
        // length.
        for (size_t length = run; length > 0; --length) {
            if ((lengths >> length & 1) == 0)
                continue;
            if (int32_t number = index.find(text, length)) {
                match.length = length;
                match.keyword = index.word(number);
                return match;
            }
        }
        return match;
    }

    const wchar_t *whole(const wchar_t *name) const { return index.word(index.find(name)); }

private:
    FoldedWordIndex index;
    uint64_t lengths = 0;
};

// Splits the named colours in two: true gives "rebeccapurple" alone, false all the others. The
// pointers lead to the strings of namedColorHexTable; only the array belongs to the vector.
std::vector<const wchar_t *> namedList(bool rebecca)
{
    std::vector<const wchar_t *> list;
    for (const NamedColorHex *row = namedColorHexTable; row->name[0] != 0; ++row)
        if ((std::wstring_view(row->name) == L"rebeccapurple") == rebecca)
            list.push_back(row->name);
    list.push_back(nullptr);
    return list;
}

struct Tables {
    // Each temporary vector from namedList is gone once its member is built, so the index must
    // take what it needs from the array in its constructor and keep no pointer to it.
    Tables()
        : named(namedList(false).data()), rebecca(namedList(true).data()), system2(cssSystemColors2),
          system4(cssSystemColors4), moz(mozVendorColors), ms(msVendorColors), webkit(webkitVendorColors)
    {}
    KeywordTable named, rebecca, system2, system4, moz, ms, webkit;

    const KeywordTable &of(ColorKeywordTable table) const
    {
        switch (table) {
        case ColorKeywordTable::named: return named;
        case ColorKeywordTable::rebeccaPurple: return rebecca;
        case ColorKeywordTable::system2: return system2;
        case ColorKeywordTable::system4: return system4;
        case ColorKeywordTable::vendorMoz: return moz;
        case ColorKeywordTable::vendorMs: return ms;
        // The last case shares the return below, which gives every path a result; a new enumerator
        // without a case would also get the webkit table.
        case ColorKeywordTable::vendorWebkit: break;
        }
        return webkit;
    }
};

const Tables &tables()
{
    // Built on first use, which the language guarantees to happen once even with several threads,
    // and constant from then on.
    static const Tables instance;
    return instance;
}

}  // namespace

namespace {

// Null counts as length 0. The limit of 64 is one more than the longest possible match, so
// matchNamedColorKeyword can still see the character after it.
size_t lengthOf(const wchar_t *text)
{
    size_t n = 0;
    // Keywords are shorter than 64 characters: no need to look further.
    while (text != nullptr && n < 64 && text[n] != 0)
        ++n;
    return n;
}

}  // namespace

ColorKeywordMatch matchColorKeyword(ColorKeywordTable table, const wchar_t *text, size_t length)
{
    return tables().of(table).longest(text, length);
}

ColorKeywordMatch matchColorKeyword(ColorKeywordTable table, const wchar_t *text)
{
    return matchColorKeyword(table, text, lengthOf(text));
}

// "GrayText" first matches "gray" with 4 letters; T follows, and the system table matches 8, so
// the answer is empty. "redText" keeps "red", as no CSS 2 system colour starts there.
ColorKeywordMatch matchNamedColorKeyword(const wchar_t *text, size_t length)
{
    ColorKeywordMatch match = tables().named.longest(text, length);
    // The length test must come before the read of the next character, which may lie outside the
    // text.
    if (match.length != 0 && match.length < length && isAsciiLetter(text[match.length])) {
        if (tables().system2.longest(text, length).length > match.length)
            return {};
    }
    return match;
}

ColorKeywordMatch matchNamedColorKeyword(const wchar_t *text)
{
    return matchNamedColorKeyword(text, lengthOf(text));
}

const wchar_t *findSystemColor2(const wchar_t *name)
{
    return name == nullptr ? nullptr : tables().system2.whole(name);
}
const wchar_t *findSystemColor4(const wchar_t *name)
{
    return name == nullptr ? nullptr : tables().system4.whole(name);
}

const wchar_t *findSystemColor(const wchar_t *name)
{
    const wchar_t *spelling = findSystemColor2(name);
    return spelling != nullptr ? spelling : findSystemColor4(name);
}

const wchar_t *findDeprecatedSystemColor(const wchar_t *name)
{
    const wchar_t *spelling = findSystemColor2(name);
    return spelling != nullptr && findSystemColor4(name) == nullptr ? spelling : nullptr;
}
