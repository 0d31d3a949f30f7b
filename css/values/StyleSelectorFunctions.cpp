// The argument grammars of the functional pseudo-classes and pseudo-elements: An+B with its "of"
// list, and the keyword and name arguments of the pseudo-elements. A selector argument is made a
// rule of its own by the selector checks, which hold its source.
#include "css/values/StyleSelectorFunctions.h"

#include <string_view>

#include "core/AsciiCase.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"

using namespace std::string_view_literals;

namespace {

bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

std::wstring_view trimSpace(std::wstring_view text)
{
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Past white space and comments from p; an unclosed comment runs to the end.
size_t skipSpaceAndComments(std::wstring_view text, size_t p)
{
    for (;;) {
        while (p < text.size() && isSpace(text[p]))
            ++p;
        if (p + 1 < text.size() && text[p] == L'/' && text[p + 1] == L'*') {
            const size_t close = text.find(L"*/", p + 2);
            p = close == std::wstring_view::npos ? text.size() : close + 2;
            continue;
        }
        return p;
    }
}

}  // namespace

bool checkAnPlusB(std::wstring_view text, uint32_t options)
{
    text = trimSpace(text);
    if ((options & anPlusBNoEvenOdd) == 0 &&
        (equalsAsciiNoCase(text, std::wstring_view(L"even")) || equalsAsciiNoCase(text, std::wstring_view(L"odd"))))
        return true;
    size_t p = 0;
    if (p < text.size() && (text[p] == L'+' || text[p] == L'-'))
        ++p;
    const size_t digits = p;
    while (p < text.size() && isDigit(text[p]))
        ++p;
    if (p == text.size())
        return p > digits;
    if (text[p] != L'n' && text[p] != L'N')
        return false;
    ++p;
    if (p == text.size())
        return true;
    p = skipSpaceAndComments(text, p);
    if (p >= text.size() || (text[p] != L'+' && text[p] != L'-'))
        return false;
    p = skipSpaceAndComments(text, p + 1);
    const size_t bDigits = p;
    while (p < text.size() && isDigit(text[p]))
        ++p;
    if (p == bDigits)
        return false;
    return skipSpaceAndComments(text, p) == text.size();
}

namespace {

// The whole argument as An+B; all tokens are consumed.
bool matchAnPlusBArgument(StyleObject &arguments, uint32_t options)
{
    if (arguments.tokenCount() == 0)
        return false;
    const bool valid = checkAnPlusB(arguments.getValueText(), options);
    arguments.moveToEnd();
    return valid && arguments.accept();
}

// An+B, optionally followed by "of" and a selector list, which the selector checks make a rule
// of its own.
bool matchNthChildArgument(StyleObject &arguments)
{
    if (arguments.tokenCount() == 0)
        return false;
    uint64_t index = 0;
    const StyleValueToken *of = arguments.findKeywordToken(L"of", 1, 0, &index);
    if (of == nullptr)
        return matchAnPlusBArgument(arguments, 0);
    const uint64_t saved = arguments.getPos();
    if (!checkAnPlusB(arguments.getValueText().substr(0, of->offset), 0))
        return arguments.restorePos(saved);
    // Every engine has shipped the "of" list since 2023: no support note.
    if (index + 1 >= arguments.tokenCount())
        arguments.report(CheckMessage::cssNthOfWithoutList, of);
    arguments.moveToEnd();
    return arguments.accept();
}

bool matchStarOrCustomIdent(StyleObject &arguments)
{
    const StyleValueToken *token = arguments.peekToken();
    if (token != nullptr && arguments.isDelimiter(*token, L'*')) {
        arguments.skipToken();
        return arguments.accept();
    }
    return matchCustomIdent(arguments);
}

// A name part of a transition pseudo-element's argument: an identifier other than the CSS-wide
// keywords and "default".
bool isPseudoNamePart(std::wstring_view text)
{
    static const wchar_t *const excluded[] = {L"default",      L"inherit", L"initial", L"revert",
                                              L"revert-layer", L"unset",   L""};
    for (const wchar_t *const *word = excluded; **word != 0; ++word)
        if (equalsAsciiNoCase(text, std::wstring_view(*word)))
            return false;
    return isCssIdentifierText(text, 0);
}

// '*' or a name, then classes (".name"), or classes alone, with no white space anywhere: the
// argument of the view-transition pseudo-elements.
bool matchNameAndClassSelector(StyleObject &arguments)
{
    std::wstring_view text = arguments.getValueText();
    text = trimSpace(text);
    const size_t dot = text.find(L'.');
    if (dot == std::wstring_view::npos || text.find(L'\\') != std::wstring_view::npos)
        return matchStarOrCustomIdent(arguments);
    const std::wstring_view name = text.substr(0, dot);
    bool valid = name.empty() || name == L"*" || isPseudoNamePart(name);
    for (size_t p = dot; valid && p < text.size();) {
        const size_t next = text.find(L'.', p + 1);
        const size_t end = next == std::wstring_view::npos ? text.size() : next;
        valid = isPseudoNamePart(text.substr(p + 1, end - p - 1));
        p = end;
    }
    arguments.moveToEnd();
    return valid && arguments.accept();
}

// One or more space-separated items, each matched by the matcher, to the end of the arguments.
template <class Matcher>
bool matchSpaceSeparated(StyleObject &arguments, Matcher matcher)
{
    bool any = false;
    while (!arguments.atEnd()) {
        if (!matcher(arguments))
            return false;
        any = true;
    }
    return any;
}

}  // namespace

bool isViewTransitionTypeList(std::wstring_view text)
{
    for (;;) {
        const size_t comma = text.find(L',');
        const std::wstring_view item = trimSpace(text.substr(0, comma));
        if (!isPseudoNamePart(item))
            return false;
        if (comma == std::wstring_view::npos)
            return true;
        text.remove_prefix(comma + 1);
    }
}

bool checkNthChildArguments(StyleObject &arguments)
{
    return matchNthChildArgument(arguments);
}
bool checkNthLastChildArguments(StyleObject &arguments)
{
    return matchNthChildArgument(arguments);
}
bool checkNthOfTypeArguments(StyleObject &arguments)
{
    return matchAnPlusBArgument(arguments, 0);
}
bool checkNthLastOfTypeArguments(StyleObject &arguments)
{
    return matchAnPlusBArgument(arguments, 0);
}
bool checkNthColArguments(StyleObject &arguments)
{
    return matchAnPlusBArgument(arguments, anPlusBNoEvenOdd);
}
bool checkNthLastColArguments(StyleObject &arguments)
{
    return matchAnPlusBArgument(arguments, anPlusBNoEvenOdd);
}

bool checkPartArguments(StyleObject &arguments)
{
    return matchSpaceSeparated(arguments, [](StyleObject &a) { return matchCustomIdent(a); });
}

bool checkPickerArguments(StyleObject &arguments)
{
    return matchSpaceSeparated(arguments, [](StyleObject &a) { return matchKeywordText(a, L"select"sv); });
}

bool checkScrollButtonArguments(StyleObject &arguments)
{
    static const wchar_t *const directions[] = {L"up",        L"down",         L"left",       L"right", L"block-start",
                                                L"block-end", L"inline-start", L"inline-end", L"prev",  L"next",
                                                L""};
    const StyleValueToken *token = arguments.peekToken();
    if (token != nullptr && arguments.isDelimiter(*token, L'*')) {
        arguments.skipToken();
        return arguments.accept();
    }
    return matchKeywordTable(arguments, directions);
}

bool checkViewTransitionArguments(StyleObject &arguments)
{
    return matchNameAndClassSelector(arguments);
}
