/*
 * Reads and edits the entries of a configuration's message-id set, found by message id or by match
 * text. A read treats a missing entry as default type and enabled. An edit finds or adds the
 * entry, sets the attribute, lets ConfigClass::getMsgIdCfg strip what carries no override, clears
 * the saved mark and asks ZEQHTMLConfiguration to save. The set must have been loaded beforehand,
 * since without one the edits do nothing.
 */
#include "api/ConfigurationEntryValues.h"

#include <string>
#include <unordered_map>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/ExampleMessage.h"
#include "api/IntegerValues.h"
#include "api/NameAndMediaTypeValues.h"
#include "config/CfgStore.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeClass.h"
#include "core/TextRows.h"

namespace {

constexpr const wchar_t *kEntryName = L"msgidcfg";
// Message types are numbered from 1 in this order, so type 2 is "warning" at index 1, and
// kTypeDefault must stay the number of the last name.
constexpr const wchar_t *const kTypeNames[] = {L"error", L"warning", L"comment", L"message", L"default"};
constexpr int32_t kTypeDefault = 5;

// The first entry whose attribute (id or textmatch) equals the text, case ignored.
ZrNodeClass *findEntryBy(const ZrNodeClass &set, const wchar_t *attribute, const StrStore &key)
{
    for (uint64_t i = 0; i < set.getChildCount(); i++) {
        ZrNodeClass *entry = set.getChild(static_cast<int64_t>(i));
        if (entry == nullptr || !entry->isElement() || !entry->isNamed(kEntryName))
            continue;
        const StrStore *value = entry->getAttributeValue(attribute, 1);
        if (value != nullptr && value->isEqualNoCase(key.getString()))
            return entry;
    }
    return nullptr;
}

ZrNodeClass *findEntry(const ZrNodeClass &set, int64_t msgId)
{
    // Ids are compared as text, so message 12 matches an entry whose id is "12" but not "012".
    const StrStore id(msgId);
    for (uint64_t i = 0; i < set.getChildCount(); i++) {
        ZrNodeClass *entry = set.getChild(static_cast<int64_t>(i));
        if (entry == nullptr || !entry->isElement() || !entry->isNamed(kEntryName))
            continue;
        const StrStore *value = entry->getAttributeValue(L"id", 1);
        if (value != nullptr && value->isEqualNoCase(id.getString()))
            return entry;
    }
    return nullptr;
}

// The key isEqualNoCase compares by: ASCII letters folded.
std::wstring foldedKey(const StrStore &text)
{
    std::wstring key(text.getString(), text.length());
    for (wchar_t &c : key)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return key;
}

bool attributeIs(const ZrNodeClass *entry, const wchar_t *name, const wchar_t *text)
{
    // A null entry answers false, which lets the readers pass on a failed search without a test of
    // their own.
    const StrStore *value = entry != nullptr ? entry->getAttributeValue(name, 1) : nullptr;
    return value != nullptr && value->isEqualNoCase(text);
}

int32_t entryType(const ZrNodeClass *entry)
{
    // An absent or unrecognised msgtype matches none of the four names and ends as the default
    // type.
    for (int32_t type = 1; type < kTypeDefault; type++)
        if (attributeIs(entry, L"msgtype", kTypeNames[type - 1]))
            return type;
    return kTypeDefault;
}

}  // namespace

int32_t getMessageIdEntryValue(ConfigClass &config, int32_t id, int64_t msgId, int64_t &out)
{
    if (id != kIntMessageIdType && id != kIntMessageIdEnabled && id != kIntMessageIdFiltered)
        return -3;
    ZrNodeClass *set = config.getMsgIdCfgSet();
    // An id of 0 or below is not looked up and gets the answers of a missing entry: type 5,
    // enabled 1.
    const ZrNodeClass *entry = set != nullptr && msgId > 0 ? findEntry(*set, msgId) : nullptr;
    if (id == kIntMessageIdType) {
        out = entryType(entry);
        return 0;
    }
    // While the messageIdFilters option is off, a disabled entry filters nothing, so the answer is
    // 1 whatever the entry says. kIntMessageIdEnabled still reports the entry's own state.
    if (id == kIntMessageIdFiltered &&
        !hasOption(static_cast<uint32_t>(config.validator.outputFlags), OutputFlag::messageIdFilters)) {
        out = 1;
        return 0;
    }
    out = attributeIs(entry, L"disable", L"true") ? 0 : 1;
    return 0;
}

int32_t setMessageIdEntryValue(ConfigClass &config, int32_t id, int64_t msgId, int32_t value)
{
    if (id != kIntMessageIdType && id != kIntMessageIdEnabled)
        return -3;
    ZrNodeClass *set = config.getMsgIdCfgSet();
    if (set == nullptr || msgId <= 0)
        return 0;
    // The range is checked before the entry is looked up or made, so a bad type neither leaves an
    // empty entry behind nor indexes past kTypeNames.
    if (id == kIntMessageIdType && (value < 1 || value > kTypeDefault))
        return 0;
    ZrNodeClass *entry = findEntry(*set, msgId);
    if (entry == nullptr) {
        entry = set->addChildElement(kEntryName, 0);
        entry->setAttribute(L"id", StrStore(msgId), 1);
    }
    if (id == kIntMessageIdType)
        entry->setAttribute(L"msgtype", kTypeNames[value - 1], 1);
    else
        entry->setAttribute(L"disable", value == 0 ? L"true" : L"false", 1);
    copyExampleMessage(entry, static_cast<int32_t>(msgId));
    // Tidying follows the example copy because it also drops the example from an entry with no
    // override left. Setting type 5 on an otherwise plain entry thus reduces it to its id.
    config.getMsgIdCfg(entry);
    // The entry may leave the set here, so it is not used afterwards.
    entry->detach(1);
    // The mark is cleared before the save, which sets it again only after a successful write. A
    // failed or suppressed save therefore leaves the edit known as unsaved.
    config.setMsgIdCfgSaved(false);
    ZEQHTMLConfiguration(nullptr, config.getHandle(), kOpSaveMsgIdCfg);
    return 0;
}

void disableMessageIds(ConfigClass &config, const std::vector<int64_t> &msgIds)
{
    ZrNodeClass *set = config.getMsgIdCfgSet();
    if (set == nullptr || msgIds.empty())
        return;
    // The first entry of each id text, as findEntry finds it; a long list would otherwise scan
    // the set once per id.
    std::unordered_map<std::wstring, ZrNodeClass *> entries;
    for (uint64_t i = 0; i < set->getChildCount(); i++) {
        ZrNodeClass *entry = set->getChild(static_cast<int64_t>(i));
        if (entry == nullptr || !entry->isElement() || !entry->isNamed(kEntryName))
            continue;
        if (const StrStore *value = entry->getAttributeValue(L"id", 1))
            entries.emplace(foldedKey(*value), entry);
    }
    bool changed = false;
    for (int64_t msgId : msgIds) {
        if (msgId <= 0)
            continue;
        const StrStore id(msgId);
        // The reference goes into the map, so an entry made below is remembered at once: a list
        // holding 7 twice adds one entry, not two.
        ZrNodeClass *&entry = entries[foldedKey(id)];
        if (entry == nullptr) {
            entry = set->addChildElement(kEntryName, 0);
            entry->setAttribute(L"id", id, 1);
        }
        entry->setAttribute(L"disable", L"true", 1);
        copyExampleMessage(entry, static_cast<int32_t>(msgId));
        // No detach follows, since disable "true" is an override and the entry always has
        // something to say.
        config.getMsgIdCfg(entry);
        changed = true;
    }
    // A list made up only of skipped ids causes no save.
    if (!changed)
        return;
    config.setMsgIdCfgSaved(false);
    ZEQHTMLConfiguration(nullptr, config.getHandle(), kOpSaveMsgIdCfg);
}

int32_t getConfigurationNameValue(ConfigClass &config, int32_t id, const wchar_t *text, int64_t &out)
{
    if (id == kIntMessageTextEnabled) {
        ZrNodeClass *set = config.getMsgIdCfgSet();
        const ZrNodeClass *entry =
            set != nullptr && text != nullptr ? findEntryBy(*set, L"textmatch", StrStore(text)) : nullptr;
        out = attributeIs(entry, L"disable", L"true") ? 0 : 1;
        return 0;
    }
    if (id != kIntModeIndexByName)
        return getConfigurationTextValue(config, id, text, out);
    const CfgStore *store = config.getCfgStore();
    // Without a database out keeps the caller's value although the answer is 0.
    if (store == nullptr)
        return 0;
    out = text != nullptr ? store->getModeNames().findString(text, 1 | 4) : -1;
    // Only when the database has no such mode do these names for the full mode stand for index 0;
    // any other unknown name leaves -1.
    if (out < 0 && text != nullptr)
        for (const wchar_t *full : {textRow(TextRow::configurationEntryValuesFullAllMessageTypes), L"All", L"Full"})
            if (StrStore(text).equals(full))
                out = 0;
    return 0;
}

int32_t setMessageTextEntryValue(ConfigClass &config, int32_t id, const wchar_t *text, int32_t value)
{
    if (id != kIntMessageTextEnabled)
        return -3;
    ZrNodeClass *set = config.getMsgIdCfgSet();
    if (set == nullptr || text == nullptr)
        return 0;
    const StrStore key(text);
    ZrNodeClass *entry = findEntryBy(*set, L"textmatch", key);
    if (entry == nullptr) {
        entry = set->addChildElement(kEntryName, 0);
        entry->setAttribute(L"textmatch", key, 1);
    }
    // No example is copied here, since an entry keyed by text has no message id to take one from.
    entry->setAttribute(L"disable", value == 0 ? L"true" : L"false", 1);
    config.getMsgIdCfg(entry);
    entry->detach(1);
    config.setMsgIdCfgSaved(false);
    ZEQHTMLConfiguration(nullptr, config.getHandle(), kOpSaveMsgIdCfg);
    return 0;
}

const wchar_t *getExampleMessageText(ConfigClass &config, int64_t msgId)
{
    ZrNodeClass *set = config.getMsgIdCfgSet();
    const ZrNodeClass *entry = set != nullptr && msgId > 0 ? findEntry(*set, msgId) : nullptr;
    const StrStore *value = entry != nullptr ? entry->getAttributeValue(L"examplemsg", 1) : nullptr;
    // The text belongs to the entry's attribute, so the caller must copy it before the entry is
    // edited or the tree is replaced.
    return value != nullptr ? value->getString() : nullptr;
}

void setExampleMessageText(ConfigClass &config, int64_t msgId, const wchar_t *text)
{
    ZrNodeClass *set = config.getMsgIdCfgSet();
    ZrNodeClass *entry = set != nullptr && msgId > 0 ? findEntry(*set, msgId) : nullptr;
    // The saved mark and the file are left alone, so the text reaches the disk with whichever save
    // comes next. Null is stored as empty text.
    if (entry != nullptr)
        entry->setAttribute(L"examplemsg", text != nullptr ? text : L"", 1);
}
