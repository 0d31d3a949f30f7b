/*
 * Looks up ARIA role names, words the attribute part of messages and tests the shape of strings.
 * The functions keep no state between calls and can be called in any order. The string tests make
 * one forward pass and answer false for null.
 */
#include "vocab/NamePredicates.h"

#include <cwchar>
#include <cwctype>

#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "vocab/VocabularyLists.h"

namespace {

bool isGlobalAttribute(const wchar_t *name)
{
    // The list ends with an empty entry, so an empty name matches nothing.
    for (const wchar_t *const *entry = globalAttributeList; **entry; ++entry) {
        if (equalsAsciiNoCase(name, *entry))
            return true;
    }
    return false;
}

// iswalnum follows the current C locale, so which non-ASCII letters count in a placeholder name
// depends on it.
bool isPlaceholderNameChar(wchar_t c)
{
    return std::iswalnum(static_cast<wint_t>(c)) || c == L'_';
}

}  // namespace

const wchar_t *getAriaRoleName(int32_t role)
{
    // Each range is numbered from its own base: role 1, 201 and 301 each give entry 0 of their
    // list.
    if (role >= 1 && role <= static_cast<int32_t>(ariaRoleCount))
        return ariaRoleList[role - 1];
    if (role >= 201 && role < 201 + static_cast<int32_t>(ariaDocRoleCount))
        return ariaDocRoleList[role - 201];
    if (role >= 301 && role < 301 + static_cast<int32_t>(ariaGraphicsRoleCount))
        return ariaGraphicsRoleList[role - 301];
    return nullptr;
}

StrStore describeAttribute(const wchar_t *attribute, const wchar_t *element)
{
    StrStore text;
    bool global = attribute != nullptr && isGlobalAttribute(attribute);
    if (global)
        text.append(textRow(TextRow::attributeDescriptionGlobal));
    // Only the opening quotation mark is added here; the text row must begin with the closing one.
    // For the element below, the row must end with the opening one.
    if (attribute != nullptr)
        text.appendChar(L'"').append(attribute).append(textRow(TextRow::attributeDescriptionAttribute));
    if (element != nullptr && !global) {
        if (text.length() != 0)
            text.appendChar(L' ');
        text.append(textRow(TextRow::attributeDescriptionForElement)).append(element).appendChar(L'"');
    }
    // The trailing space lets a caller append the rest of the sentence directly; an empty result
    // stays empty.
    if (text.length() != 0)
        text.appendChar(L' ');
    return text;
}

bool hasTemplatePlaceholder(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    const wchar_t *p = text;
    for (;;) {
        while (*p != 0 && *p != L'{' && *p != L'\u00AB')
            ++p;
        if (*p == 0)
            return false;
        wchar_t closing = *p == L'{' ? L'}' : L'\u00BB';
        ++p;
        if (*p == L'#')
            ++p;
        const wchar_t *name = p;
        while (isPlaceholderNameChar(*p))
            ++p;
        // An empty name passes, so "{}" counts; "{a b}" stops at the space and ends the whole
        // search with false.
        if (*p != closing)
            return false;
        if (!beginsWithAsciiNoCase(name, L"ImageRoot"))
            return true;
        // "{ImageRoot}" stands for the site's image folder; look on just past it.
        p = name + 10;
    }
}

bool isUriSchemePrefix(const wchar_t *text)
{
    if (text == nullptr || !isAsciiLetter(*text))
        return false;
    ++text;
    // One letter is enough before the colon, so "C:\dir" passes as well as "http:".
    while (isAsciiLetter(*text) || isDigitChar(*text) || *text == L'+' || *text == L'-' || *text == L'.')
        ++text;
    return *text == L':';
}

bool isDigitString(const wchar_t *text, int32_t minimumCount, uint32_t flags)
{
    if (text == nullptr || *text == 0)
        return false;
    int64_t count = 0;
    bool allZero = true;
    for (; *text; ++text, ++count) {
        if (!isDigitChar(*text))
            return false;
        if (*text != L'0')
            allZero = false;
    }
    if (count < minimumCount)
        return false;
    // With the flag set, "000" fails and "007" passes.
    return !((flags & DIGITS_NOT_ALL_ZERO) && allZero);
}
