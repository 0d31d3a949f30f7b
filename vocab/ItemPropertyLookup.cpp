#include "vocab/ItemPropInfoClass.h"

#include <cwchar>

#include "core/StrStore.h"
#include "core/AsciiCase.h"
#include "vocab/ItemPropertyTable.h"

namespace {

const wchar_t *nameText(const StrStore *name)
{
    return name != nullptr ? name->getString() : L"";
}

// The group of entries for a key character, or null.
const ItemPropGroup *groupFor(wchar_t key)
{
    if (key == L'@')
        return &itemPropGroups[0];
    if (key >= L'a' && key <= L'z')
        return &itemPropGroups[1 + (key - L'a')];
    return nullptr;
}

}  // namespace

void ItemPropInfoClass::reset()
{
    canonicalName = nullptr;
    noteText = nullptr;
    types = 0;
    linkKind = defaultLinkKind;
    noteMessageId = noMessageId;
    expectsEmail = false;
    prose = false;
    urlAllowed = false;
    textAllowed = false;
}

bool ItemPropInfoClass::matchName(const wchar_t *entry)
{
    if (entry == nullptr)
        return false;
    const wchar_t *text = nameText(name);
    bool equal = caseSensitive ? std::wcscmp(text, entry) == 0 : equalsAsciiNoCase(text, entry);
    if (equal)
        canonicalName = entry;
    return equal;
}

void lookupItemPropType(ItemPropInfoClass &info, unsigned flags)
{
    info.reset();
    info.caseSensitive = (flags & ITEMPROP_LOOKUP_IGNORE_CASE) == 0;
    const wchar_t *text = nameText(info.name);
    wchar_t key = text[0];
    // The second character rules most entries of a group out without a full comparison.
    wchar_t second = text[0] != 0 ? text[1] : 0;
    if (!info.caseSensitive) {
        key = asciiToLower(key);
        second = asciiToLower(second);
    }
    if (const ItemPropGroup *group = groupFor(key)) {
        const ItemPropEntry *entry = itemPropTable + group->first;
        for (const ItemPropEntry *end = entry + group->count; entry != end; ++entry) {
            wchar_t entrySecond = entry->name[1];
            if (!info.caseSensitive)
                entrySecond = asciiToLower(entrySecond);
            if (entrySecond != second || !info.matchName(entry->name))
                continue;
            info.types = entry->types;
            info.urlAllowed = (entry->marks & markUrlAllowed) != 0;
            info.prose = (entry->marks & markProse) != 0;
            info.expectsEmail = (entry->marks & markEmail) != 0;
            if (entry->marks & markImageLink)
                info.linkKind |= ItemPropInfoClass::imageLinkKind;
            if (entry->note != 0) {
                const ItemPropNote &note = itemPropNotes[entry->note - 1];
                info.noteText = note.text;
                info.noteMessageId = note.messageId;
            }
            return;
        }
    }
    if (flags & ITEMPROP_LOOKUP_LINK_FALLBACK) {
        // Link-taking names outside the vocabulary; compared without case whatever the flags.
        for (const wchar_t *word : {L"homepage", L"item"}) {
            if (equalsAsciiNoCase(nameText(info.name), word)) {
                info.canonicalName = word;
                info.urlAllowed = true;
                return;
            }
        }
    }
}
