/*
 * Answers whether a word is a known keyword by asking prebuilt sets, or for robots extensions by
 * scanning a short list.
 */
#include "vocab/KeywordSets.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "vocab/VocabularyLists.h"
#include "vocab/VocabularySets.h"

bool isKnownMetaName(const wchar_t *text)
{
    return metaNameSet.containsLowerCased(text);
}

bool isRobotsMetaExtension(const StrStore *token)
{
    if (token == nullptr)
        return false;
    const wchar_t *text = token->getString();
    // The list ends with an empty string, not a null pointer.
    for (const wchar_t *const *entry = robotsExtensionList; **entry; ++entry) {
        if (equalsAsciiNoCase(text, *entry))
            return true;
    }
    // The prefix alone is enough: "bot-" with nothing after it passes too.
    return beginsWithAsciiNoCase(text, L"bot-");
}

bool isScriptGlobalName(const wchar_t *text)
{
    // Matched exactly as written, since script names are case-sensitive.
    return text != nullptr && scriptGlobalSet.contains(text);
}

bool isKnownLinkRelation(const wchar_t *text)
{
    return linkRelationSet.containsLowerCased(text);
}

bool isKnownTopLevelDomain(const wchar_t *text)
{
    return topLevelDomainSet.containsLowerCased(text);
}
