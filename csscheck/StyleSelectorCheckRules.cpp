// The selector check rules that read only names and texts.
#include <algorithm>
#include <cwctype>

#include "core/AsciiCase.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleCharScan.h"
#include "csscheck/StyleSelectorChecks.h"
#include "engine/refs/ReferenceState.h"
#include "text/TextUtils.h"

using namespace std::string_view_literals;

namespace selectorchecks {

namespace {

bool isAsciiLetter(wchar_t c)
{
    // Plain range tests keep the answer independent of the locale, which iswalpha would not.
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The whitespace people paste from word processors, besides the common kind.
bool isAnyWhitespace(wchar_t c)
{
    // The listed characters are single code points; the default case adds the run 0x2000 to
    // 0x200B, whose last member is the zero-width space.
    switch (c) {
    case L' ':
    case L'\t':
    case L'\n':
    case L'\r':
    case L'\f':
    case 0x00A0:
    case 0x1680:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200B;
    }
}

// A name starts with a letter, '_', a character above 160, or '-' not followed by a digit.
bool canStartName(std::wstring_view rest)
{
    if (rest.empty())
        return false;
    const wchar_t c = rest[0];
    if (isAsciiLetter(c) || c == L'_' || c > 160)
        return true;
    // A lone "-" passes because there is no digit after it. "-a" passes too, while "-1" fails.
    return c == L'-' && (rest.size() < 2 || !isDigit(rest[1]));
}

// Runs a raw-text test over a NUL-ended copy of a view.
template <typename Test>
bool onText(std::wstring_view text, Test test)
{
    // The tests walk a pointer until a NUL, and a view into a longer text has none at its end. The
    // copy lives until the test returns, so a test must not keep the pointer.
    const std::wstring copy(text);
    return test(copy.c_str());
}

}  // namespace

bool isObsoleteElementName(std::wstring_view name)
{
    static constexpr std::wstring_view names[] = {
        L"acronym",  L"applet",   L"basefont", L"bgsound",  L"big",     L"blink",    L"center",    L"command",
        L"dir",      L"font",     L"frame",    L"frameset", L"isindex", L"keygen",   L"listing",   L"marquee",
        L"menuitem", L"multicol", L"nextid",   L"nobr",     L"noembed", L"noframes", L"plaintext", L"rb",
        L"rtc",      L"spacer",   L"strike",   L"tt",       L"xmp"};
    // Whole names are compared, ignoring ASCII case: "FONT" matches and "fonts" does not.
    return std::any_of(std::begin(names), std::end(names),
                       [&](std::wstring_view known) { return equalsAsciiNoCase(name, known); });
}

bool isTypeSelectorAcceptedAsWritten(std::wstring_view name)
{
    // A colon anywhere in the name is enough, so a prefixed name such as "o:p" is accepted without
    // a look-up.
    return name.empty() || name == L"*" || name == L"&" || name.find(L':') != std::wstring_view::npos;
}

bool isTypeSelectorIdentifier(std::wstring_view name)
{
    if (name.empty() || name[0] == L'"' || name[0] == L'\'')
        return false;
    if (isDigit(name[0]) || (name[0] == L'-' && name.size() > 1 && isDigit(name[1])))
        return false;
    // An embedded NUL would end the scan below early, and the characters after it would pass
    // unread.
    if (name.find(L'\0') != std::wstring_view::npos)
        return false;
    // The loop relies on skipCssNameChar moving p forward whenever it succeeds. A character it
    // refuses makes the whole name fail.
    return onText(name, [](const wchar_t *p) {
        while (*p != 0)
            if (!skipCssNameChar(p))
                return false;
        return true;
    });
}

// The first matching test wins, so the order matters. "(" must come before the test for a trailing
// parenthesis, or it would be called a function, and "." before the period search, or it would be
// called a missing class name. A name that no test explains gets the general message at the end.
InvalidTypeSelector classifyInvalidTypeSelector(std::wstring_view name, bool onFirstLine,
                                                const ElementNameTest &isKnownElement)
{
    if (!name.empty() && name[0] == L'&')
        return {CheckMessage::cssTypeSelectorNesting};
    if (onFirstLine && (equalsAsciiNoCase(name, L"<!DOCTYPE") || equalsAsciiNoCase(name, L"<html")))
        return {CheckMessage::cssTypeSelectorNotCss};
    if (name == L"(")
        return {CheckMessage::cssTypeSelectorParenthesis};
    if (name == L".")
        return {CheckMessage::cssTypeSelectorPeriod};
    if (!name.empty() && name.back() == L'(')
        return {CheckMessage::cssTypeSelectorFunction};
    if (name == L"<!--")
        return {CheckMessage::cssHtmlCommentInSelector};
    // isKnownElement may be an empty function, so it is tested before the call. "<div" is looked
    // up as "div".
    if (name.size() > 1 && name[0] == L'<' && isKnownElement && isKnownElement(name.substr(1)))
        return {CheckMessage::cssTagInSelector};
    // The first period decides. "div." has no class name, "a.5b" is reported with the "digit"
    // part, and "a.-5" gets the same message without a part. A valid start such as "a.b" falls
    // through to the tests below.
    if (const size_t period = name.find(L'.'); period != std::wstring_view::npos) {
        const std::wstring_view rest = name.substr(period + 1);
        if (rest.empty())
            return {CheckMessage::cssClassNameMissing};
        if (!canStartName(rest))
            return {CheckMessage::cssClassNameStart, isDigit(rest[0]) ? L"digit" : nullptr};
    }
    if (!name.empty() && std::all_of(name.begin(), name.end(), isAnyWhitespace))
        return {CheckMessage::cssTypeSelectorInvalid, L"whitespace"};
    return {CheckMessage::cssTypeSelectorInvalid};
}

bool beginsWithStyleTag(std::wstring_view name)
{
    // This is a prefix test, so "<style>" matches as well as "<style".
    return beginsWithAsciiNoCase(name, L"<style");
}

bool isAttributeSelectorOperator(std::wstring_view op)
{
    return op == L"=" || op == L"~=" || op == L"|=" || op == L"^=" || op == L"$=" || op == L"*=";
}

namespace {

// Past the parenthesised argument that starts at open, nested parentheses counted; npos when unclosed.
size_t pastArgument(std::wstring_view text, size_t open)
{
    // The character at open must be the opening parenthesis, which brings depth to 1. For
    // "part(a(b))" with open at 4 the depth runs 1, 2, 1, 0 and the result is 10. An open of npos
    // skips the loop and gives npos.
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == L'(')
            ++depth;
        else if (text[i] == L')' && --depth == 0)
            return i + 1;
    }
    return std::wstring_view::npos;
}

// ::part() may be followed by any pseudo-element but another ::part() or a ::slotted() (both would
// reach into another tree), and ::slotted() by a tree-abiding one; pseudo-classes may stand between.
bool followsPartOrSlotted(std::wstring_view text)
{
    // Traced for "::part(x):hover::before": the argument ends at 9, the loop passes ":hover" and
    // stops at 15, and the "::" there is followed by "before", so the answer is true.
    const size_t first = text.find(L"::");
    if (first == std::wstring_view::npos)
        return false;
    const std::wstring_view rest = text.substr(first + 2);
    const bool part = beginsWithAsciiNoCase(rest, L"part(");
    if (!part && !beginsWithAsciiNoCase(rest, L"slotted("))
        return false;
    size_t pos = pastArgument(text, text.find(L'(', first));
    // A single colon begins a pseudo-class and is passed, with its argument if it has one; a
    // double colon ends the loop. An unclosed argument sets pos to npos, which the loop condition
    // tests first.
    while (pos != std::wstring_view::npos && pos + 1 < text.size() && text[pos] == L':' && text[pos + 1] != L':') {
        size_t end = pos + 1;
        while (end < text.size() && (isAsciiLetter(text[end]) || text[end] == L'-'))
            ++end;
        pos = end < text.size() && text[end] == L'(' ? pastArgument(text, end) : end;
    }
    if (pos == std::wstring_view::npos || text.substr(pos, 2) != L"::")
        return false;
    const std::wstring_view second = text.substr(pos + 2);
    if (part)
        return !beginsWithAsciiNoCase(second, L"part(") && !beginsWithAsciiNoCase(second, L"slotted(");
    // The name must end the text or be followed by a colon, so "before-x" does not count as
    // "before". Indexing at name.size() stays in range, since a text that begins with the name
    // without equalling it is longer.
    for (const std::wstring_view name :
         {L"before"sv, L"after"sv, L"marker"sv, L"placeholder"sv, L"file-selector-button"sv})
        if (equalsAsciiNoCase(second, name) || (beginsWithAsciiNoCase(second, name) && second[name.size()] == L':'))
            return true;
    return false;
}

}  // namespace

bool allowsTwoPseudoElements(std::wstring_view compoundText)
{
    return followsPartOrSlotted(compoundText) || containsAsciiNoCase(compoundText, L"::after::marker") ||
           containsAsciiNoCase(compoundText, L"::before::marker") ||
           containsAsciiNoCase(compoundText, L"::column::scroll-marker");
}

bool hasRecommendedNameCharacters(std::wstring_view name)
{
    if (name.empty())
        return false;
    // Most names are a letter or '_' and name characters after it, passed sixteen at a time.
    const wchar_t *const end = name.data() + name.size();
    // The name is not empty here, so starting one character in cannot pass end.
    if ((isAsciiLetter(name[0]) || name[0] == L'_') && skipAsciiNameChars(name.data() + 1, end) == end)
        return true;
    // Most names hold no escape, and nothing then reads past a character: they are judged in
    // place, and only a name with a backslash (or a NUL) takes the NUL-ended copy below.
    bool plain = true;
    // Digits and '-' are allowed from the second character on: "a-1" passes, "1a" and "-a" do not.
    // The first backslash or NUL ends the loop, leaving the rest of the name to the scan below.
    for (size_t i = 0; i < name.size() && plain; ++i) {
        const wchar_t c = name[i];
        if (isAsciiLetter(c) || c == L'_' || (i > 0 && (isDigit(c) || c == L'-')))
            continue;
        if (c != L'\\' && c != 0)
            return false;
        plain = false;
    }
    if (plain)
        return true;
    // The pointer scan stops at a NUL and would accept a name on the strength of its first part.
    if (name.find(L'\0') != std::wstring_view::npos)
        return false;
    return onText(name, [](const wchar_t *p) {
        // The continue statements still run the loop's "first = false", so a digit or '-' may
        // follow an escape at the start of the name.
        for (bool first = true; *p != 0; first = false) {
            if (*p == L'\\') {
                if (!isValidCssEscape(p))
                    return false;
                skipCssEscape(p);
                continue;
            }
            const wchar_t c = *p++;
            if (isAsciiLetter(c) || c == L'_')
                continue;
            if (first || !(isDigit(c) || c == L'-'))
                return false;
        }
        return true;
    });
}

bool isFontFaceWithoutAt(std::wstring_view selectorText)
{
    return equalsAsciiNoCase(selectorText, L"font-face"sv);
}

int64_t NameCounts::add(std::wstring_view name)
{
    // The result includes this call, so a name's first add gives 1 and a "<= limit" test shows
    // exactly that many. Names differing in case are counted apart.
    return ++counts[std::wstring(name)];
}

void addDeclaredName(ReferenceState &references, DeclaredName kind, const StrStoreBase &text, const LocStore &where)
{
    VarStore *names = kind == DeclaredName::typeSelector ? &references.declaredTypeSelectors
                      : kind == DeclaredName::className  ? &references.declaredClasses
                                                         : &references.declaredIds;
    // Without this setting the store takes no names, and the decoding below is spared.
    if (!names->isSetCase())
        return;
    StrStore stored;
    if (kind == DeclaredName::typeSelector) {
        const wchar_t *s = text.getString();
        // The nesting sign is dropped, so "&div" is stored as "div".
        stored.setString(*s == L'&' ? s + 1 : s);
    } else {
        // Decoded as CSS reads it: ".\31 x" selects class="1x", which a plain removal of the
        // backslashes would miss.
        CssString decoded(text.getString());
        decoded.unescape();
        stored.setString(decoded.getString());
    }
    if (stored.isEmpty())
        return;
    names->addToSet(stored);
    // try_emplace leaves an existing entry alone, so the place of the first declaration is kept.
    // The one map serves type, class and ID names.
    references.selectorLocations.try_emplace(std::wstring(stored.getString()), where);
}

}  // namespace selectorchecks
