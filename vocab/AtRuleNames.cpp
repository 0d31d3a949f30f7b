/*
 * Converts between at-rule names and context ids by scanning two tables that end with an empty
 * name, and builds prefixed names from the ids. The setters clear the caller's string and append
 * to it; the makers fill a new one through the setters.
 */
#include "vocab/AtRuleNames.h"

#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "vocab/VendorPrefixes.h"
#include "vocab/VocabularyLists.h"

int32_t getAtRuleIdByName(const wchar_t *text)
{
    if (text == nullptr || *text == 0)
        return 0;
    for (const AtRuleName *entry = atRuleNamesByName; *entry->name; ++entry) {
        const wchar_t *name = entry->name;
        const wchar_t *p = text;
        // Only the text is folded, so a table name with a capital would never match. A text that
        // ends early stops here because its 0 differs from the name's letter.
        while (*name != 0 && asciiToLower(*p) == *name) {
            ++name;
            ++p;
        }
        // For "charset", the text "charset x" matches, while "charsets" goes on to the next entry.
        if (*name == 0 && (*p == 0 || isHtmlWhitespace(*p)))
            return entry->id;
    }
    return 0;
}

const wchar_t *getAtRuleNameById(int32_t contextId)
{
    for (const AtRuleName *entry = atRuleNamesById; *entry->name; ++entry) {
        if (entry->id == contextId)
            return entry->name;
    }
    return nullptr;
}

bool isAtRuleKeyword(const StrStore &text)
{
    return text.length() > 4 && text.getString()[0] == L'@' && getAtRuleIdByName(text.getString() + 1) != 0;
}

StrStore &setAtRuleName(StrStore &text, int32_t vendorPrefixId, int32_t contextId)
{
    text.clear();
    if (const wchar_t *prefix = getVendorPrefixName(vendorPrefixId))
        text.append(prefix);
    if (const wchar_t *name = getAtRuleNameById(contextId))
        text.append(name);
    return text;
}

StrStore &setAtRuleName(StrStore &text, int32_t contextId)
{
    return setAtRuleName(text, VENDOR_PREFIX_NONE, contextId);
}

StrStore makeAtRuleName(int32_t vendorPrefixId, int32_t contextId)
{
    StrStore text(0, StrStore::defaultCapacity);
    setAtRuleName(text, vendorPrefixId, contextId);
    return text;
}

StrStore makeAtRuleName(int32_t contextId)
{
    return makeAtRuleName(VENDOR_PREFIX_NONE, contextId);
}
