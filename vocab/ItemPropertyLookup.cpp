/*
 * Looks up an item-property name in the vocabulary table and copies what the table says into the
 * caller's record. An index built on first use finds candidates by folded name, then matchName
 * decides with or without regard to case, as the flags ask. If no entry matches, a flag lets two
 * extra names count as taking URLs. A record for which nothing matches stays in its reset state,
 * with a null canonicalName.
 */
#include "vocab/ItemPropInfoClass.h"

#include <cwchar>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "vocab/ItemPropertyTable.h"

namespace {

const wchar_t *nameText(const StrStore *name)
{
    return name != nullptr ? name->getString() : L"";
}

// The entries by name folded to ASCII lower case, each list in table order: a lookup costs one
// hash of the name, not a scan of the entries.
class ItemPropIndex {
public:
    // Buffer size of find, so the longest name it can look up has 95 characters; the constructor
    // leaves out longer ones to match.
    static constexpr size_t maxName = 96;

    ItemPropIndex()
    {
        folded.reserve(itemPropCount);
        for (size_t i = 0; i < itemPropCount; i++) {
            std::wstring name(itemPropNames[i]);
            for (wchar_t &c : name)
                c = asciiToLower(c);
            folded.push_back(std::move(name));
        }
        // The keys are views into folded, so they are made only once that vector is complete;
        // moving a short string would leave its view dangling. The 1094 indexes fit in 16 bits.
        for (size_t i = 0; i < itemPropCount; i++)
            if (folded[i].size() < maxName)
                entries[folded[i]].push_back(static_cast<uint16_t>(i));
    }

    // The entries whose folded name is the folded text; null for none.
    const std::vector<uint16_t> *find(const wchar_t *text) const
    {
        wchar_t buffer[maxName];
        size_t n = 0;
        for (; text[n] != 0; n++) {
            // A character at index 95 means the text is too long for an indexed name, so the
            // answer is known without reading further.
            if (n + 1 >= maxName)
                return nullptr;
            buffer[n] = asciiToLower(text[n]);
        }
        auto found = entries.find(std::wstring_view(buffer, n));
        return found != entries.end() ? &found->second : nullptr;
    }

private:
    std::vector<std::wstring> folded;  // the keys point into these
    std::unordered_map<std::wstring_view, std::vector<uint16_t>> entries;
};

const ItemPropIndex &itemPropIndex()
{
    // Built once, at the first call. It is handed out by reference because a copy's keys would
    // still point into the original's strings.
    static const ItemPropIndex index;
    return index;
}

}  // namespace

// caseSensitive is left alone as well as the name; lookupItemPropType assigns it right afterwards.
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
    if (const std::vector<uint16_t> *candidates = itemPropIndex().find(text)) {
        for (uint16_t i : *candidates) {
            const ItemPropEntry *entry = itemPropTable + i;
            // The index ignores case, so in a case-sensitive lookup a candidate may still differ
            // from the name in its capitals.
            if (!info.matchName(itemPropNames[i]))
                continue;
            info.types = entry->types;
            info.urlAllowed = (entry->marks & markUrlAllowed) != 0;
            info.prose = (entry->marks & markProse) != 0;
            info.expectsEmail = (entry->marks & markEmail) != 0;
            // ORed onto the default: 32 | 0x200 gives 0x220.
            if (entry->marks & markImageLink)
                info.linkKind |= ItemPropInfoClass::imageLinkKind;
            if (entry->note != 0) {
                // Notes are numbered from 1, so note 3 is itemPropNotes[2].
                const ItemPropNote &note = itemPropNotes[entry->note - 1];
                info.noteText = textRow(note.text);
                info.noteMessageId = note.messageId;
            }
            return;
        }
    }
    // Reached only when no vocabulary entry matched. Types stay 0, and the URL is allowed through
    // the flag alone.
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
