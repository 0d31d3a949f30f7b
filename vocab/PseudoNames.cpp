/*
 * Looks a name up in a set of word lists, either as given or after cutting it out of selector
 * text. Both public tests share isKnownName and differ only in the lists they hand it.
 */
#include "vocab/PseudoNames.h"

#include <cstddef>

#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "vocab/VocabularyLists.h"

namespace {

bool isInLists(const wchar_t *name, const wchar_t *const *const *lists, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        for (const wchar_t *const *entry = lists[i]; **entry; ++entry) {
            if (equalsAsciiNoCase(name, *entry))
                return true;
        }
    }
    return false;
}

bool isKnownName(const wchar_t *text, unsigned options, const wchar_t *const *const *lists, size_t count)
{
    if (text == nullptr)
        return false;
    if ((options & PSEUDO_NAME_FROM_SELECTOR) == 0)
        return isInLists(text, lists, count);
    while (isHtmlWhitespace(*text))
        ++text;
    // No listed name is this long, so a longer run cannot match.
    constexpr size_t maxName = 64;
    // Room for 64 letters, the two parentheses and the terminator.
    wchar_t name[maxName + 3];
    size_t length = 0;
    for (; isAsciiLetter(text[length]) || text[length] == L'-'; ++length) {
        if (length == maxName)
            return false;
        name[length] = text[length];
    }
    // The argument is dropped and the parentheses closed: "nth-child(2n)" is looked up as
    // "nth-child()", while "hover:focus" is cut to "hover".
    if (text[length] == L'(') {
        name[length++] = L'(';
        name[length++] = L')';
    }
    name[length] = 0;
    return isInLists(name, lists, count);
}

}  // namespace

bool isKnownPseudoClassName(const wchar_t *text, unsigned options)
{
    return isKnownName(text, options, pseudoClassLists, pseudoClassListCount);
}

bool isKnownPseudoElementName(const wchar_t *text, unsigned options)
{
    return isKnownName(text, options, pseudoElementLists, pseudoElementListCount);
}
