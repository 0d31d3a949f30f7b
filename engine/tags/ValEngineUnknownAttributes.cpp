// Unknown and inactive attributes. Before an unknown attribute is called bad it is offered to
// the rule events of the frameworks the engine knows (custom data, bracket syntax, htmx and its
// server-sent-event and web-socket extensions), and vendor-specific names get a warning of
// their own. The message names the attributes that would be valid on the element, with the
// long families summed up, and passes through its message event before it is issued.
#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "api/CssLookups.h"
#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "engine/tags/CheckRowParts.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/ObsoleteAttributes.h"
#include "vocab/VendorPrefixes.h"

static bool raiseBracketAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
static bool raiseHtmxAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
static bool raiseSseAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
static bool raiseWsAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index);
static bool reportVendorAttribute(ValEngine &engine, TagDisAtt &entry);
static void pruneHiddenCategoryAttributes(CfgStore &cfg, int table, IntStore &ids);
// Flags name the families (0x1 "on", 0x8 "aria-" ... 0x200 global names); the number removed.
static int64_t removeAttributeFamilies(const ValEngine &engine, CfgStore &cfg, int table, IntStore &ids,
                                       uint32_t flags);
static bool isHtml5OrNoDoctypeOrQuiet(const ValEngine &engine)
{
    return isHtml5DocTypeDecl(engine) || hasNoDocType(engine) || !isRunFlag1(engine);
}

namespace {

constexpr int64_t kVendorLimit = 3;
constexpr size_t kSuggestionLimit = 5;

bool isAsciiPunctuation(wchar_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}

// Whether a category is one of current HTML's: by the configuration's convention their names
// begin with "HTML".
bool isCurrentHtmlCategory(CfgStore &cfg, int32_t category)
{
    const wchar_t *name = cfg.name(CfgStore::categories, CfgStore::byId, category).getString();
    return name != nullptr && std::wcsncmp(name, L"HTML", 4) == 0;
}

// S, then E with one blank between them where neither brings one.
StrStore joinStatement(const StrStore &prepend, const StrStore &statement, const StrStore &explanation)
{
    StrStore text(prepend);
    text.append(statement);
    if (explanation.isNotEmpty() && statement.isNotEmpty() && !statement.endsWithChar(L' ') &&
        explanation.getString()[0] != L' ')
        text.appendChar(L' ');
    text.append(explanation);
    return text;
}

// Lets the rules' event function, if any, see the message on the attribute at the index; false
// when the message is withdrawn, else its text.
bool runAttributeEvent(ValEngine &engine, ValEngine::MessageEvent &event, uint64_t index, StrStore &text)
{
    if (findUserFunction(engine, event.event) >= 0) {
        engine.tagCursor().entryIndex = static_cast<int64_t>(index);
        runMessageEvent(engine, event);
    }
    if ((event.flags & 1) == 0)
        return false;
    text = joinStatement(event.prepend, event.text, event.append);
    return true;
}

// The name families of attributes, by prefix: an unknown attribute's message leaves out the
// attributes of every family its own name does not begin with, and names some of them as a group.
struct Family {
    const wchar_t *prefix;
    uint32_t flag;
    bool group;  // named as a group when it lost attributes
};
const Family kFamilies[] = {
    {L"on", 0x1, false},   {L"aria-", 0x8, true},  {L"item", 0x10, false},  {L"stroke-", 0x20, true},
    {L"ng-", 0x40, false}, {L"font-", 0x80, true}, {L"color", 0x100, true},
};

// The elements that may have neither a role nor an aria-* attribute (ARIA in HTML): the list of
// what such an element takes offers neither.
bool takesNoAriaAttributes(std::wstring_view element)
{
    static constexpr std::wstring_view kNames[] = {
        L"base",  L"col",     L"colgroup", L"head", L"html",   L"link",  L"map",      L"meta",  L"noscript",
        L"param", L"picture", L"script",   L"slot", L"source", L"style", L"template", L"title", L"track",
    };
    for (const std::wstring_view name : kNames)
        if (equalsAsciiNoCase(element, name))
            return true;
    return false;
}

// The lists kept for a configuration; past that they are made anew.
constexpr size_t kSuggestionListsKept = 1024;

// The lists of the last configuration asked about, for every run of it: a site's pages and a
// fuzz target's inputs meet the same elements run after run. A changed store (its stamp) drops
// them; everything else a list is made from is in its key.
struct SuggestionLists {
    const CfgStore *store = nullptr;
    uint64_t stamp = 0;
    std::unordered_multimap<uint64_t, AttributeRuleState::Suggestions> byKey;
    // The key of the next look-up, its lists kept between look-ups: most look-ups find their
    // answer, and a fresh key made six lists on the heap for each.
    AttributeRuleState::Suggestions key;
};

void appendIds(std::vector<int32_t> &out, const IntStore &ids)
{
    out.clear();
    for (uint64_t k = 0; k < ids.size(); k++)
        out.push_back(ids.get(k));
}

bool sameKey(const AttributeRuleState::Suggestions &a, const AttributeRuleState::Suggestions &b)
{
    return a.definitions == b.definitions && a.element == b.element && a.html5 == b.html5 && a.enabled == b.enabled &&
           a.hidden == b.hidden && a.lists[0] == b.lists[0] && a.lists[1] == b.lists[1];
}

uint64_t hashOfKey(const AttributeRuleState::Suggestions &key)
{
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    for (int32_t id : key.definitions)
        mix(static_cast<uint32_t>(id));
    for (wchar_t c : key.element)
        mix(static_cast<uint32_t>(c));
    mix(key.html5 ? 1 : 2);
    for (int32_t id : key.enabled)
        mix(static_cast<uint32_t>(id));
    mix(key.hidden.size() << 32 | key.lists[0].size() << 16 | key.lists[1].size());
    return hash;
}

// The attributes an unknown attribute on the tag's element may be offered, before the families
// of its name are left out: made once for each element name, definitions and category state
// (each unknown attribute walked hundreds of definitions for the same answer).
const AttributeRuleState::Suggestions &attributeSuggestions(ValEngine &engine, CfgStore &cfg, TagClass &tag)
{
    static SuggestionLists cache;
    if (cache.store != &cfg || cache.stamp != cfg.getChangeStamp()) {
        cache.byKey.clear();
        cache.store = &cfg;
        cache.stamp = cfg.getChangeStamp();
    }
    AttributeRuleState::Suggestions &key = cache.key;
    key.definitions.clear();
    for (uint64_t d = 0; d < tag.candidates.getCount(); d++)
        key.definitions.push_back(tag.candidates.get(d)->getId());
    const StrStoreEx &element = tag.tagDis.getAtt(0)->name();
    key.element.assign(element.getString(), element.length());
    key.html5 = isHtml5OrNoDocType(engine);
    appendIds(key.enabled, cfg.enabledCategories());
    key.enabled.push_back(-1);
    for (const int32_t *extra = cfg.extraEnabledCategories(); extra != nullptr && *extra != -1; extra++)
        key.enabled.push_back(*extra);
    appendIds(key.hidden, cfg.getExcludedCategories());
    appendIds(key.lists[0], engine.rules().numberLists[0]);
    appendIds(key.lists[1], engine.rules().numberLists[1]);
    const uint64_t hash = hashOfKey(key);
    for (auto [at, end] = cache.byKey.equal_range(hash); at != end; ++at)
        if (sameKey(at->second, key))
            return at->second;
    // Repeats are dropped by the sort below: an id has one category, so each copy passes or fails
    // the category test alike.
    std::vector<int32_t> sorted;
    const bool olderPage = !key.html5;
    for (uint64_t d = 0; d < tag.candidates.getCount(); d++) {
        const int32_t elementCategory = tag.candidates.get(d)->getCategory();
        // Attributes of some categories are not offered for elements of some others.
        const bool limited = engine.rules().numberLists[0].contains(elementCategory);
        // An element of an older version lists current HTML's attributes only to ask the page
        // whether it should be HTML5: they are no attributes of the page's version.
        const bool ownVersionOnly = olderPage && !isCurrentHtmlCategory(cfg, elementCategory);
        TagAttributeCache *cache = cfg.getAttributeCache(tag.candidates.get(d)->getId());
        for (uint64_t a = 0; cache != nullptr && a < cache->attributes.getCount(); a++) {
            const TagStore *definition = cache->attributes.get(a);
            const int32_t category = definition->getCategory();
            if (limited && category != elementCategory && engine.rules().numberLists[1].contains(category))
                continue;
            if (definition->getType() != 0)
                continue;
            if (ownVersionOnly && category != elementCategory && isCurrentHtmlCategory(cfg, category))
                continue;
            if (cfg.isCategoryEnabled(category) || cfg.getEntryKind(CfgStore::categories, category) == 1)
                sorted.push_back(definition->getId());
        }
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    IntStore ids;
    for (int32_t id : sorted)
        ids.add(id);
    removeDuplicateEntryNames(cfg, CfgStore::attributes, -1, ids);
    key.none = ids.isEmpty();
    key.ids.clear();
    key.family.clear();
    key.offered.clear();
    // Each test below looks at one attribute alone, so it is made once for each of them here.
    IntStore kept(ids);
    removeAttributeFamilies(engine, cfg, CfgStore::attributes, kept, 0x200 | 0x6);
    pruneHiddenCategoryAttributes(cfg, CfgStore::attributes, kept);
    uint64_t next = 0;
    const bool noAria = key.html5 && takesNoAriaAttributes(key.element);
    for (uint64_t k = 0; k < ids.size(); k++) {
        const int32_t id = ids.get(k);
        key.ids.push_back(id);
        const TagStore *definition = cfg.getEntry(CfgStore::attributes, CfgStore::byId, id);
        const wchar_t *name = definition != nullptr ? definition->getName().getString() : nullptr;
        if (noAria && name != nullptr && (equalsAsciiNoCase(name, L"role") || beginsWithAsciiNoCase(name, L"aria-"))) {
            if (next < kept.size() && kept.get(next) == id)
                next++;
            key.family.push_back(0);
            key.offered.push_back(false);
            continue;
        }
        uint16_t families = 0;
        for (const Family &family : kFamilies)
            if (name != nullptr && beginsWithAsciiNoCase(name, family.prefix))
                families |= static_cast<uint16_t>(family.flag);
        key.family.push_back(families);
        const bool offered = next < kept.size() && kept.get(next) == id;
        if (offered)
            next++;
        key.offered.push_back(offered);
    }
    if (cache.byKey.size() >= kSuggestionListsKept)
        cache.byKey.clear();
    return cache.byKey.emplace(hash, std::move(key))->second;
}

// The message's list of the attributes the element offers instead, for an attribute of that name.
void appendAttributeSuggestions(ValEngine &engine, CfgStore &cfg, const TagDisAtt &entry, StrStore &text,
                                const AttributeRuleState::Suggestions &suggestions)
{
    if (suggestions.none) {
        appendCheckPart(text, CheckMessage::unknownAttribute, L"no-attributes", {});
        return;
    }
    const StrStoreEx &name = entry.name();
    if (name.beginsWithNoCase(L"data-") && isHtml5OrNoDoctypeOrQuiet(engine)) {
        appendCheckPart(text, CheckMessage::unknownAttribute, L"custom-data", {});
        if (name.containsAsciiUpper())
            appendCheckPart(text, CheckMessage::unknownAttribute, L"custom-data-uppercase", {});
        return;
    }
    // The families the name does not belong to lose their attributes; each lost attribute
    // counts for the first such family its name begins with (the lowest flag).
    uint32_t offered = 0;
    for (const Family &family : kFamilies)
        if (!name.beginsWithNoCase(family.prefix))
            offered |= family.flag;
    uint32_t lost = 0;
    IntStore ids;
    for (size_t k = 0; k < suggestions.ids.size(); k++) {
        const uint32_t families = suggestions.family[k] & offered;
        if (families != 0)
            lost |= families & (~families + 1);
        else if (suggestions.offered[k])
            ids.add(suggestions.ids[k]);
    }
    size_t groups = 0;
    for (const Family &family : kFamilies)
        if (family.group && (lost & family.flag) != 0)
            groups++;
    const size_t count = ids.size() + groups;
    if (count == 0)
        return;
    const bool verbose = engine.isOptionSet(OutputFlag::moreInfo);
    if (count == 1)
        appendCheckPart(text, CheckMessage::unknownAttribute, L"one-possible", {});
    else if (count <= kSuggestionLimit || verbose)
        appendCheckPart(text, CheckMessage::unknownAttribute, L"some-possible", {});
    if (count > kSuggestionLimit && !verbose)
        return;
    // In the order the message names them: aria, color, font, stroke. A group's wording is
    // made first, as an empty one is left out of the count.
    static const uint32_t groupOrder[] = {0x8, 0x100, 0x80, 0x20};
    std::vector<StrStore> groupItems;
    for (uint32_t flag : groupOrder)
        for (const Family &family : kFamilies)
            if (family.flag == flag && (lost & flag) != 0) {
                MessageTable::Args group;
                group.text1 = family.prefix;
                StrStore item;
                appendCheckPart(item, CheckMessage::unknownAttribute, L"family-group", group);
                if (item.isNotEmpty())
                    groupItems.push_back(std::move(item));
            }
    // Written straight into the text as a list in prose ("a", "b", and "c"; two as "a" and "b"):
    // each of hundreds of such messages a page may give made a heap copy of every name twice.
    const size_t items = ids.size() + groupItems.size();
    size_t written = 0;
    auto beforeItem = [&]() {
        if (written > 0)
            text.append(items == 2 ? L" " : L", ");
        if (written + 1 == items && items > 1)
            text.append(L"and ");
        written++;
    };
    for (uint64_t k = 0; k < ids.size(); k++) {
        beforeItem();
        text.appendChar(L'"').append(cfg.name(CfgStore::attributes, CfgStore::byId, ids.get(k))).appendChar(L'"');
    }
    for (const StrStore &item : groupItems) {
        beforeItem();
        text.append(item);
    }
    text.appendChar(L'.');
}

}  // namespace

void raiseUnknownDataAttribute(ValEngine &engine, TagDisAtt &, uint64_t index)
{
    int64_t &cached = engine.tagRules().attributes.dataEvent;
    if (cached == -2)
        cached = findUserFunction(engine, L"onUnknownAttribute_data");
    if (cached < 0)
        return;
    engine.tagCursor().entryIndex = static_cast<int64_t>(index);
    raiseEvent(engine, L"onUnknownAttribute_data", cached, 5);
}

static bool raiseBracketAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    const StrStoreEx &name = entry.name();
    if (name.length() < 2 || !name.beginsWithChar(L'[') || !name.endsWithChar(L']'))
        return false;
    bool handled = isDocTypeFlag0x1000000(engine);
    if (findUserFunction(engine, L"onUnknownAttribute_SB") < 0)
        return handled;
    SymbolValueStore &variables = ruleVariables(engine);
    StrStore inner;
    name.getSubstring(inner, 1, static_cast<int64_t>(name.length()) - 2);
    variables.setStringValue(L"ouasb_attname2", inner);
    variables.setVariableInt(L"ouasb_handled", handled ? 1 : 0);
    engine.tagCursor().entryIndex = static_cast<int64_t>(index);
    raiseEvent(engine, L"onUnknownAttribute_SB", -1, 5);
    return variables.getVariableInt(L"ouasb_handled") != 0;
}

namespace {

struct FrameworkEvent {
    const wchar_t *prefix;      // "hx-"
    const wchar_t *dataPrefix;  // "data-hx-"
    const wchar_t *event;
    const wchar_t *nameVariable;
    const wchar_t *handledVariable;
};
const FrameworkEvent kHtmx{L"hx-", L"data-hx-", L"onUnknownAttribute_hx", L"ouahx_attname2", L"ouahx_handled"};
const FrameworkEvent kSse{L"sse-", L"data-sse-", L"onUnknownAttribute_sse", L"ouasse_attname2", L"ouasse_handled"};
const FrameworkEvent kWs{L"ws-", L"data-ws-", L"onUnknownAttribute_ws", L"ouaws_attname2", L"ouaws_handled"};

}  // namespace

// htmx support is always on; the three extensions share one counter.
static bool raiseFrameworkEvent(ValEngine &engine, const FrameworkEvent &kind, int64_t &cached, TagDisAtt &entry,
                                uint64_t index)
{
    const StrStoreEx &written = entry.writtenName();
    if (!written.beginsWithNoCase(kind.prefix) && !written.beginsWithNoCase(kind.dataPrefix))
        return false;
    StrStore name(written.getString());
    if (name.beginsWithNoCase(L"data-"))
        name.setString(written.getString() + 5);
    addInfoText(engine, L"htmx_num_atts_used");
    if (cached == -2)
        cached = findUserFunction(engine, kind.event);
    if (cached < 0)
        return false;
    SymbolValueStore &variables = ruleVariables(engine);
    variables.setStringValue(kind.nameVariable, name);
    variables.setVariableInt(kind.handledVariable, 0);
    engine.tagCursor().entryIndex = static_cast<int64_t>(index);
    raiseEvent(engine, kind.event, cached, 5);
    return variables.getVariableInt(kind.handledVariable) != 0;
}

static bool raiseHtmxAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    return raiseFrameworkEvent(engine, kHtmx, engine.tagRules().attributes.htmxEvent, entry, index);
}

static bool raiseSseAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    return raiseFrameworkEvent(engine, kSse, engine.tagRules().attributes.sseEvent, entry, index);
}

static bool raiseWsAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    return raiseFrameworkEvent(engine, kWs, engine.tagRules().attributes.wsEvent, entry, index);
}

static bool reportVendorAttribute(ValEngine &engine, TagDisAtt &entry)
{
    const StrStoreEx &name = entry.writtenName();
    if (!name.beginsWithNoCase(L"x-"))
        return false;
    const int32_t prefix = getVendorPrefixId(name.getString() + 2);
    if (prefix < 1 || prefix > 9 || engine.vendorNameTable().add(name.getString(), 0) != 1)
        return false;
    if (!isHtml5OrNoDocType(engine) && !isStrictHtml4(engine))
        return true;
    StrStore counter(L"vend_spec_att_used_");
    counter.append(name).append(L"_msgcount");
    if (addInfoStr(engine, counter) > kVendorLimit)
        return true;
    CheckMessage message = CheckMessage::vendorAttribute;
    if (name.beginsWithNoCase(L"x-moz-"))
        message = name.equalsNoCase(L"x-moz-errormessage") ? CheckMessage::vendorAttributeMozErrorMessage
                                                           : CheckMessage::vendorAttributeMoz;
    else if (name.beginsWithNoCase(L"x-ms-"))
        message = name.equalsNoCase(L"x-ms-acceleratorkey")     ? CheckMessage::vendorAttributeMsAcceleratorKey
                  : name.equalsNoCase(L"x-ms-format-detection") ? CheckMessage::vendorAttributeMsFormatDetection
                                                                : CheckMessage::vendorAttributeMs;
    const LocStore place = entry.getNameLocation();
    report(*engine.getInterpreter(), message, &place, {.text1 = name.getString()});
    return true;
}

void reportUnknownAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    const StrStoreEx &name = entry.name();
    if (name.isEmpty() || hasServerCodeMarker(engine, name, 1))
        return;
    if (name.beginsWithNoCase(L"data-") || entry.writtenName().beginsWithNoCase(L"data-"))
        raiseUnknownDataAttribute(engine, entry, index);
    else if (reportVendorAttribute(engine, entry) || raiseBracketAttribute(engine, entry, index))
        return;
    if (name.findChar(L'-') >= 0 && (raiseHtmxAttribute(engine, entry, index) ||
                                     raiseSseAttribute(engine, entry, index) || raiseWsAttribute(engine, entry, index)))
        return;
    TagClass &tag = *engine.tagCursor().tag;
    const bool last = index + 1 == tag.tagDis.entryCount;
    const bool slash = name.equals(L"/");
    if (last && slash)
        addInfoMessage(engine, 227);
    const StrStore written(entry.writtenName().getString());
    const StrStoreEx &tagName = tag.tagDis.getAtt(0)->name();
    ValEngine::MessageEvent event;
    event.prefix = L"ouam";
    event.event = L"onUnknownAttributeMessage";
    event.subjectKey = L"_attname";
    event.subject.assign(written);
    bool suggest = !tag.isMark0x40();
    StrStore &statement = event.text;
    MessageTable::Args args;
    args.text1 = written.getString();
    args.text1Length = written.length();
    args.text2 = tagName.getString();
    args.text2Length = tagName.length();
    if (slash) {
        appendCheckPart(statement, CheckMessage::unknownAttribute, L"slash", args);
        if (last) {
            if (isRunFlag1(engine) && isHtmlDocType(engine) && !isHtml5DocType(engine) && !isXmlMode(engine))
                appendCheckPart(statement, CheckMessage::unknownAttribute, L"slash-not-this-doctype", args);
            else  // the unknown element's hint, which names the same option
                appendCheckPart(statement, CheckMessage::unknownElement, L"hint-empty-element-tags", args, true);
        }
        suggest = false;
    } else if (isAsciiPunctuation(name.getString()[0])) {
        const wchar_t first[] = {name.getString()[0], 0};
        args.text1 = first;
        args.text1Length = MessageTable::Args::kToNul;
        appendCheckPart(statement, CheckMessage::unknownAttribute, L"punctuation", args);
        suggest = false;
    } else {
        appendCheckPart(statement, CheckMessage::unknownAttribute, L"bad-attribute", args);
    }
    if (suggest && engine.run().cfg != nullptr) {
        const CssLookups &css = cssLookups();
        if (css.isPropertyName != nullptr && css.isPropertyName(name.getString()) &&
            !engine.run().cfg->isAlwaysAllowedAttribute(name.getString())) {
            appendCheckPart(event.append, CheckMessage::unknownAttribute, L"css-property", args);
        } else {
            appendAttributeSuggestions(engine, *engine.run().cfg, entry, event.append,
                                       attributeSuggestions(engine, *engine.run().cfg, tag));
        }
    }
    event.flags = 1;
    if (isAngularJsChecking(engine) && (name.beginsWith(L"ng-reflect-") || name.beginsWith(L"_ngcontent-c")))
        event.flags &= ~int64_t{1};
    StrStore text;
    if (!runAttributeEvent(engine, event, index, text))
        return;
    const LocStore place = entry.getNameLocation();
    issueEventMessage(engine, event, text, &place);
}

static int64_t removeAttributeFamilies(const ValEngine &engine, CfgStore &cfg, int table, IntStore &ids, uint32_t flags)
{
    const CfgStore::Table t = static_cast<CfgStore::Table>(table);
    const wchar_t *element =
        engine.tagCursor().tag != nullptr ? engine.tagCursor().tag->tagDis.getAtt(0)->name().getString() : L"";
    // The element's row is found once, not once per attribute.
    const wchar_t *obsolete =
        (flags & 0x2) != 0 && isHtml5OrNoDocType(engine) ? obsoleteAttributesOf(element) : nullptr;
    static const struct {
        uint32_t flag;
        const wchar_t *prefix;
    } prefixes[] = {{0x1, L"on"},   {0x8, L"aria-"},  {0x10, L"item"},  {0x20, L"stroke-"},
                    {0x40, L"ng-"}, {0x80, L"font-"}, {0x100, L"color"}};
    auto matches = [&](const wchar_t *name) {
        for (const auto &family : prefixes)
            if ((flags & family.flag) != 0 && beginsWithAsciiNoCase(name, family.prefix))
                return true;
        if (obsolete != nullptr && isInWordList(obsolete, name))
            return true;
        if ((flags & 0x4) != 0 && (std::wcscmp(name, L"xmlns") == 0 || std::wcsncmp(name, L"xlink:", 6) == 0 ||
                                   std::wcscmp(name, L"xmlns:xlink") == 0 || std::wcsncmp(name, L"data-", 5) == 0))
            return true;
        return (flags & 0x200) != 0 && isGlobalAttributeName(name);
    };
    int64_t removed = 0;
    uint64_t out = 0;
    for (uint64_t k = 0; k < ids.size(); k++) {
        const int32_t id = ids.get(k);
        const TagStore *entry = cfg.getEntry(t, CfgStore::byId, id);
        if (entry != nullptr && matches(entry->getName().getString())) {
            removed++;
            continue;
        }
        ids.set(out++, id);
    }
    while (ids.size() > out)
        ids.pop();
    return removed;
}

static void pruneHiddenCategoryAttributes(CfgStore &cfg, int table, IntStore &ids)
{
    try {
        const IntStore &hidden = cfg.getExcludedCategories();
        if (hidden.isEmpty())
            return;
        const CfgStore::Table t = static_cast<CfgStore::Table>(table);
        uint64_t out = 0;
        for (uint64_t k = 0; k < ids.size(); k++) {
            const TagStore *entry = cfg.getEntry(t, CfgStore::byId, ids.get(k));
            if (entry != nullptr && hidden.contains(entry->getCategory()))
                continue;
            ids.set(out++, ids.get(k));
        }
        while (ids.size() > out)
            ids.pop();
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::pruneHiddenCategoryAttributesFault, e);
    }
}

void reportInactiveAttribute(ValEngine &engine, TagDisAtt &entry, uint64_t index)
{
    const StrStoreEx &name = entry.name();
    if (name.isEmpty() || hasServerCodeMarker(engine, name, 1))
        return;
    const StrStore written(entry.writtenName().getString());
    MessageTable::Args args;
    args.text1 = written.getString();
    args.text1Length = written.length();
    const auto part = [&](StrStore &out, const wchar_t *key) {
        appendCheckPart(out, CheckMessage::inactiveAttribute, key, args);
    };
    StrStore statement;
    part(statement, L"text");
    StrStore explanation;
    if (name.containsNoCase(L"ng-") && !isAngularJsChecking(engine)) {
        part(explanation, L"because-angularjs");
    } else if (showMoreInfoLinks(engine)) {
        if (!isRunFlag1(engine)) {
            if (!isHtml5DocType(engine))
                part(explanation, L"because-doctype");
            else if (!isInForeignContent(engine))
                part(explanation, L"because-html5");
        } else if (!isInForeignContent(engine)) {
            part(explanation, L"because-standards");
        }
    }
    ValEngine::MessageEvent event;
    event.prefix = L"oiam";
    event.event = L"onInactiveAttributeMessage";
    event.subjectKey = L"_attname";
    event.subject.assign(written);
    event.text.assign(statement);
    event.append.assign(explanation);
    StrStore text;
    if (!runAttributeEvent(engine, event, index, text))
        return;
    const LocStore place = entry.getNameLocation();
    addMessageCatVar(*engine.getInterpreter(), static_cast<uint32_t>(event.flags), static_cast<int32_t>(event.id),
                     static_cast<int32_t>(event.type), &event.category, text, &place);
}
