/*
 * Looks up attribute names in two sources: a table of elements with their obsolete attributes, and
 * the global attribute list. The table is searched afresh on every call by comparing whole words,
 * while the global list is folded into a hash set on first use and read from then on.
 * obsoleteAttributesOf returns a list in the same blank-separated form that isInWordList takes, so
 * a caller can chain the two.
 */
#include "vocab/ObsoleteAttributes.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/AsciiCase.h"
#include "vocab/VocabularyLists.h"

namespace {

struct ObsoleteRow {
    const wchar_t *elements;  // blank-separated
    const wchar_t *attributes;
};
// Rows are tried from the top and the first one naming the element wins, so an element's
// attributes have to stand together in one row. The row with empty strings ends the walk and must
// stay last.
const ObsoleteRow kObsoleteAttributes[] = {
    {L"a", L"charset coords datafld datasrc methods rev shape urn"},
    {L"area", L"hreflang nohref type"},
    {L"body", L"alink background bgcolor bottommargin leftmargin link marginbottom marginheight marginleft "
              L"marginright margintop marginwidth rightmargin text topmargin vlink"},
    {L"br", L"clear"},
    {L"button label marquee select span", L"datafld dataformatas datasrc"},
    {L"div", L"align datafld dataformatas datasrc"},
    {L"caption h1 h2 h3 h4 h5 h6 p", L"align"},
    {L"col colgroup", L"align char charoff valign width"},
    {L"dl ol", L"compact"},
    {L"embed", L"align hspace name vspace"},
    {L"fieldset", L"datafld"},
    {L"form", L"accept"},
    {L"frame textarea", L"datafld datasrc"},
    {L"head", L"profile"},
    {L"hr", L"align color noshade size width"},
    {L"html", L"version"},
    {L"iframe", L"align allowtransparency allowusermedia bordercolor datafld datasrc frameborder framespacing hspace "
                L"longdesc marginheight marginwidth scrolling vspace"},
    {L"img", L"align datafld datasrc hspace longdesc lowsrc name vspace"},
    {L"input", L"align border datafld dataformatas datasrc hspace ismap usemap vspace"},
    {L"legend", L"align datafld dataformatas datasrc"},
    {L"li", L"type"},
    {L"link", L"charset methods rev target urn"},
    {L"menu", L"compact label type"},
    {L"meta", L"scheme"},
    {L"object", L"align archive border classid code codebase codetype datafld dataformatas datasrc declare hspace "
                L"standby typemustmatch usemap vspace"},
    {L"option", L"dataformatas datasrc name"},
    {L"param", L"datafld type valuetype"},
    {L"pre", L"width"},
    {L"script", L"event for"},
    {L"table", L"align background bgcolor border bordercolor cellpadding cellspacing dataformatas datapagesize datasrc "
               L"frame height rules summary width"},
    {L"tbody tfoot thead", L"align background char charoff height valign"},
    {L"td", L"abbr align axis background bgcolor char charoff height nowrap scope valign width"},
    {L"th", L"align axis background bgcolor char charoff height nowrap valign width"},
    {L"time", L"pubdate"},
    {L"tr", L"align background bgcolor char charoff height valign"},
    {L"ul", L"compact type"},
    {L"", L""},
};

}  // namespace

bool isInWordList(const wchar_t *list, const wchar_t *word)
{
    if (list == nullptr || word == nullptr)
        return false;
    const size_t n = std::wcslen(word);
    for (const wchar_t *p = list; *p != 0;) {
        const wchar_t *end = p;
        while (*end != 0 && *end != L' ')
            end++;
        // Equal length is required first so that a prefix does not match: "col" is not found in
        // "colgroup".
        if (static_cast<size_t>(end - p) == n) {
            size_t i = 0;
            while (i < n && asciiToLower(p[i]) == asciiToLower(word[i]))
                i++;
            if (i == n)
                return true;
        }
        // One blank is stepped over; at the end of the list p lands on the terminator, which ends
        // the loop.
        p = *end == L' ' ? end + 1 : end;
    }
    return false;
}

const wchar_t *obsoleteAttributesOf(const wchar_t *element)
{
    if (element == nullptr)
        return nullptr;
    for (const ObsoleteRow *row = kObsoleteAttributes; row->elements[0] != 0; row++)
        if (isInWordList(row->elements, element))
            return row->attributes;
    return nullptr;
}

bool isGlobalAttributeName(const wchar_t *name)
{
    if (name == nullptr)
        return false;
    // The names folded once into a set: the suggestions for an unknown attribute ask this of
    // every attribute of the element, and a walk of the list compared each with every name.
    struct Names {
        std::vector<std::wstring> folded;
        // The views point into the strings of folded, so the two belong together: copying Names
        // would leave the new set looking at the old strings.
        std::unordered_set<std::wstring_view> set;
        size_t longest = 0;
    };
    static const Names names = [] {
        Names made;
        for (const wchar_t *const *p = globalAttributeList; **p != 0; p++) {
            std::wstring text(*p);
            for (wchar_t &c : text)
                c = asciiToLower(c);
            made.longest = std::max(made.longest, text.size());
            made.folded.push_back(std::move(text));
        }
        // The set is filled in a second pass because a growing vector moves its strings, and views
        // of short ones could then dangle.
        for (const std::wstring &text : made.folded)
            made.set.insert(text);
        return made;
    }();
    wchar_t key[64];
    size_t length = 0;
    for (; name[length] != 0; length++) {
        // Both limits are tested before the write. A name as long as the longest listed one still
        // gets through, one character more ends the call without hashing, and key needs no
        // terminator since the view carries the length.
        if (length >= names.longest || length >= std::size(key))
            return false;
        key[length] = asciiToLower(name[length]);
    }
    return names.set.count(std::wstring_view(key, length)) != 0;
}
