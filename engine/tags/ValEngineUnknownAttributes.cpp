// Unknown and inactive attributes. Before an unknown attribute is called bad it is offered to
// the rule events of the frameworks the engine knows (custom data, bracket syntax, htmx and its
// server-sent-event and web-socket extensions), and vendor-specific names get a warning of
// their own. The message names the attributes that would be valid on the element, with the
// long families summed up, and passes through its message event before it is issued.
#include <algorithm>
#include <string>
#include <vector>

#include "api/CssLookups.h"
#include "api/FlagValues.h"
#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/VendorPrefixes.h"

namespace {

constexpr int32_t kVendorCategory = 50;
constexpr int64_t kVendorLimit = 3;
constexpr size_t kSuggestionLimit = 5;

const wchar_t *const kGlobalAttributes[] = {
    L"accesskey", L"autocapitalize", L"autocorrect", L"autofocus", L"class", L"contenteditable", L"contextmenu",
    L"dir", L"draggable", L"dropzone", L"enterkeyhint", L"headingoffset", L"headingreset", L"hidden", L"id", L"inert",
    L"inputmode", L"is", L"itemid", L"itemprop", L"itemref", L"itemscope", L"itemtype", L"lang", L"nonce", L"part",
    L"popover", L"slot", L"spellcheck", L"style", L"tabindex", L"title", L"translate", L"writingsuggestions", nullptr};

struct ObsoleteRow {
    const wchar_t *elements;  // blank-separated
    const wchar_t *attributes;
};
const ObsoleteRow kObsoleteAttributes[] = {
    {L"a", L"charset coords datafld datasrc methods rev shape urn"},
    {L"area", L"hreflang nohref type"},
    {L"body", L"alink background bgcolor bottommargin leftmargin link marginbottom marginheight marginleft "
              L"marginright margintop marginwidth rightmargin text topmargin vlink"},
    {L"br", L"clear"},
    {L"button label marquee select span", L"datafld dataformatas datasrc"},
    {L"div", L"align datafld dataformatas datasrc"},
    {L"caption h1 h2 h3 h4 h5 h6 p", L"align"},
    {L"col colgroup", L"align char charoff valign width"},
    {L"dl ol", L"compact"},
    {L"embed", L"align hspace name vspace"},
    {L"fieldset", L"datafld"},
    {L"form", L"accept"},
    {L"frame textarea", L"datafld datasrc"},
    {L"head", L"profile"},
    {L"hr", L"align color noshade size width"},
    {L"html", L"version"},
    {L"iframe", L"align allowtransparency allowusermedia bordercolor datafld datasrc frameborder framespacing hspace "
                L"longdesc marginheight marginwidth scrolling vspace"},
    {L"img", L"align datafld datasrc hspace longdesc lowsrc name vspace"},
    {L"input", L"align border datafld dataformatas datasrc hspace ismap usemap vspace"},
    {L"legend", L"align datafld dataformatas datasrc"},
    {L"li", L"type"},
    {L"link", L"charset methods rev target urn"},
    {L"menu", L"compact label type"},
    {L"meta", L"scheme"},
    {L"object", L"align archive border classid code codebase codetype datafld dataformatas datasrc declare hspace "
                L"standby typemustmatch usemap vspace"},
    {L"option", L"dataformatas datasrc name"},
    {L"param", L"datafld type valuetype"},
    {L"pre", L"width"},
    {L"script", L"event for"},
    {L"table", L"align background bgcolor border bordercolor cellpadding cellspacing dataformatas datapagesize datasrc "
               L"frame height rules summary width"},
    {L"tbody tfoot thead", L"align background char charoff height valign"},
    {L"td", L"abbr align axis background bgcolor char charoff height nowrap scope valign width"},
    {L"th", L"align axis background bgcolor char charoff height nowrap valign width"},
    {L"time", L"pubdate"},
    {L"tr", L"align background bgcolor char charoff height valign"},
    {L"ul", L"compact type"},
    {L"", L""},
};

// The word is one of the blank-separated words of the list, ignoring ASCII case.
bool inWordList(const wchar_t *list, const wchar_t *word)
{
    const size_t n = std::wcslen(word);
    for (const wchar_t *p = list; *p != 0;) {
        const wchar_t *end = p;
        while (*end != 0 && *end != L' ')
            end++;
        if (static_cast<size_t>(end - p) == n) {
            size_t i = 0;
            while (i < n && asciiToLower(p[i]) == asciiToLower(word[i]))
                i++;
            if (i == n)
                return true;
        }
        p = *end == L' ' ? end + 1 : end;
    }
    return false;
}

// The obsolete attributes of the element (its first row), or null.
const wchar_t *obsoleteAttributesOf(const wchar_t *element)
{
    for (const ObsoleteRow *row = kObsoleteAttributes; row->elements[0] != 0; row++)
        if (inWordList(row->elements, element))
            return row->attributes;
    return nullptr;
}

bool isGlobalAttribute(const wchar_t *name)
{
    for (const wchar_t *const *p = kGlobalAttributes; *p != nullptr; p++)
        if (equalsAsciiNoCase(name, *p))
            return true;
    return false;
}

bool isAsciiPunctuation(wchar_t c)
{
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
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

}  // namespace

void ValEngine::raiseUnknownDataAttribute(TagDisAtt &, uint64_t index)
{
    int64_t &cached = tags.attributes.dataEvent;
    if (cached == -2)
        cached = findUserFunction(L"onUnknownAttribute_data");
    if (cached < 0)
        return;
    currentEntryIndex = static_cast<int64_t>(index);
    raiseEvent(L"onUnknownAttribute_data", cached, 5);
}

bool ValEngine::raiseBracketAttribute(TagDisAtt &entry, uint64_t index)
{
    const StrStoreEx &name = entry.name();
    if (name.length() < 2 || !name.beginsWithChar(L'[') || !name.endsWithChar(L']'))
        return false;
    bool handled = isDocTypeFlag0x1000000();
    if (findUserFunction(L"onUnknownAttribute_SB") < 0)
        return handled;
    SymbolValueStore &variables = ruleVariables();
    StrStore inner;
    name.getSubstring(inner, 1, static_cast<int64_t>(name.length()) - 2);
    variables.setStringValue(L"ouasb_attname2", inner);
    variables.setVariableInt(L"ouasb_handled", handled ? 1 : 0);
    currentEntryIndex = static_cast<int64_t>(index);
    raiseEvent(L"onUnknownAttribute_SB", -1, 5);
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
    engine.addInfoText(L"htmx_num_atts_used");
    if (cached == -2)
        cached = engine.findUserFunction(kind.event);
    if (cached < 0)
        return false;
    SymbolValueStore &variables = engine.ruleVariables();
    variables.setStringValue(kind.nameVariable, name);
    variables.setVariableInt(kind.handledVariable, 0);
    engine.currentEntryIndex = static_cast<int64_t>(index);
    engine.raiseEvent(kind.event, cached, 5);
    return variables.getVariableInt(kind.handledVariable) != 0;
}

bool ValEngine::raiseHtmxAttribute(TagDisAtt &entry, uint64_t index)
{
    return raiseFrameworkEvent(*this, kHtmx, tags.attributes.htmxEvent, entry, index);
}

bool ValEngine::raiseSseAttribute(TagDisAtt &entry, uint64_t index)
{
    return raiseFrameworkEvent(*this, kSse, tags.attributes.sseEvent, entry, index);
}

bool ValEngine::raiseWsAttribute(TagDisAtt &entry, uint64_t index)
{
    return raiseFrameworkEvent(*this, kWs, tags.attributes.wsEvent, entry, index);
}

bool ValEngine::reportVendorAttribute(TagDisAtt &entry)
{
    const StrStoreEx &name = entry.writtenName();
    if (!name.beginsWithNoCase(L"x-"))
        return false;
    const int32_t prefix = getVendorPrefixId(name.getString() + 2);
    if (prefix < 1 || prefix > 9 || vendorNames.add(name.getString(), 0) != 1)
        return false;
    if (!isHtml5OrNoDocType() && !isStrictHtml4())
        return true;
    StrStore counter(L"vend_spec_att_used_");
    counter.append(name).append(L"_msgcount");
    if (addInfoStr(counter) > kVendorLimit)
        return true;
    int32_t id = -1;
    if (name.beginsWithNoCase(L"x-moz-"))
        id = name.equalsNoCase(L"x-moz-errormessage") ? 2020081800 : 2020081801;
    else if (name.beginsWithNoCase(L"x-ms-"))
        id = name.equalsNoCase(L"x-ms-acceleratorkey")     ? 2020081802
             : name.equalsNoCase(L"x-ms-format-detection") ? 2020081804
                                                             : 2020081803;
    StrStore text(L"Found the vendor specific attribute \"");
    text.append(name).append(L"\". Avoid using vendor specific attributes if possible.");
    text.appendShownTimesNote(kVendorLimit);
    const LocStore place = entry.getNameLocation();
    interpreter->addWarningEx(1, id, kVendorCategory, text, &place);
    return true;
}

void ValEngine::reportUnknownAttribute(TagDisAtt &entry, uint64_t index)
{
    const StrStoreEx &name = entry.name();
    if (name.isEmpty() || hasServerCodeMarker(name, 1))
        return;
    if (name.beginsWithNoCase(L"data-") || entry.writtenName().beginsWithNoCase(L"data-"))
        raiseUnknownDataAttribute(entry, index);
    else if (reportVendorAttribute(entry) || raiseBracketAttribute(entry, index))
        return;
    if (name.findChar(L'-') >= 0 &&
        (raiseHtmxAttribute(entry, index) || raiseSseAttribute(entry, index) || raiseWsAttribute(entry, index)))
        return;
    TagClass &tag = *currentTag;
    const bool last = index + 1 == tag.tagDis.entryCount;
    const bool slash = name.equals(L"/");
    if (last && slash)
        addInfoMessage(227);
    const StrStore written(entry.writtenName().getString());
    const StrStoreEx &tagName = tag.tagDis.getAtt(0)->name();
    MessageEvent event;
    event.prefix = L"ouam";
    event.event = L"onUnknownAttributeMessage";
    event.subjectKey = L"_attname";
    event.subject.assign(written);
    bool suggest = !tag.isMark0x40();
    StrStore &statement = event.text;
    if (slash) {
        statement.append(L"The \"/\" character is not valid here in the <").append(tagName).append(L"> element.");
        if (last) {
            if (isRunFlag1() && isHtmlDocType() && !isHtml5DocType() && !isXmlMode())
                statement.append(L" Note: Empty element shorthand cannot be used in this document type (but HTML5 "
                                 L"allows empty element shorthand).");
            else
                statement.append(L" If using empty-element tags (ending with \"/>\" as in <img src=\"picture.gif\" />), "
                                 L"then enable the option to allow empty-element tags.");
        }
        suggest = false;
    } else if (isAsciiPunctuation(name.getString()[0])) {
        statement.append(L"The '").appendChar(name.getString()[0]).append(L"' character is not valid here.");
        suggest = false;
    } else {
        statement.append(L"Bad attribute \"").append(written).append(L"\" on element <").append(tagName).append(L">.");
    }
    if (suggest && cfgStore != nullptr) {
        const CssLookups &css = cssLookups();
        if (css.isPropertyName != nullptr && css.isPropertyName(name.getString()) &&
            !cfgStore->isAlwaysAllowedAttribute(name.getString())) {
            event.append.setString(L" Is this a CSS property being incorrectly used as a tag attribute?");
        } else {
            // Repeats are dropped by the sort below: an id has one category, so each copy
            // passes or fails the category test alike.
            std::vector<int32_t> sorted;
            for (uint64_t d = 0; d < tag.candidates.getCount(); d++) {
                const int32_t elementCategory = tag.candidates.get(d)->getCategory();
                // Attributes of some categories are not offered for elements of some others.
                const bool limited = numberLists[0].contains(elementCategory);
                TagAttributeCache *list = cfgStore->getAttributeCache(tag.candidates.get(d)->getId());
                for (uint64_t a = 0; list != nullptr && a < list->attributes.getCount(); a++) {
                    const TagStore *definition = list->attributes.get(a);
                    const int32_t category = definition->getCategory();
                    if (limited && category != elementCategory && numberLists[1].contains(category))
                        continue;
                    if (definition->getType() != 0)
                        continue;
                    if (cfgStore->isCategoryEnabled(category) ||
                        cfgStore->getEntryKind(CfgStore::categories, category) == 1)
                        sorted.push_back(definition->getId());
                }
            }
            std::sort(sorted.begin(), sorted.end());
            sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
            IntStore ids;
            for (int32_t id : sorted)
                ids.add(id);
            appendAttributeSuggestions(*cfgStore, entry, event.append, ids);
        }
    }
    event.flags = 1;
    if (isAngularJsChecking() && (name.beginsWith(L"ng-reflect-") || name.beginsWith(L"_ngcontent-c")))
        event.flags &= ~int64_t{1};
    if (findUserFunction(event.event) >= 0) {
        currentEntryIndex = static_cast<int64_t>(index);
        runMessageEvent(event);
    }
    if ((event.flags & 1) == 0)
        return;
    const StrStore text = joinStatement(event.prepend, event.text, event.append);
    const LocStore place = entry.getNameLocation();
    issueEventMessage(event, text, &place);
}

void ValEngine::appendAttributeSuggestions(CfgStore &cfg, const TagDisAtt &entry, StrStore &text, IntStore &ids)
{
    removeDuplicateEntryNames(cfg, CfgStore::attributes, -1, ids);
    if (ids.isEmpty()) {
        text.append(L" This element cannot have any attributes.");
        return;
    }
    const StrStoreEx &name = entry.name();
    if (name.beginsWithNoCase(L"data-") && isHtml5OrNoDoctypeOrQuiet()) {
        text.append(L" If this is an HTML5 custom data attribute, then its name should start with \"data-\", have at "
                    L"least one character after the hyphen, be XML compatible, and contain no colon (:) and no "
                    L"uppercase ASCII letters (A-Z).");
        if (name.containsAsciiUpper())
            text.append(L" This attribute name contains uppercase ASCII letters; use lowercase instead.");
        return;
    }
    struct Family {
        const wchar_t *prefix;
        uint32_t flag;
        const wchar_t *group;  // named as a group when it lost attributes
    };
    static const Family families[] = {
        {L"on", 0x1, nullptr},          {L"aria-", 0x8, L"\"aria-*\" attributes"},
        {L"item", 0x10, nullptr},       {L"stroke-", 0x20, L"\"stroke-*\" attributes"},
        {L"ng-", 0x40, nullptr},        {L"font-", 0x80, L"\"font-*\" attributes"},
        {L"color", 0x100, L"\"color*\" attributes"},
    };
    uint32_t lost = 0;
    for (const Family &family : families)
        if (!name.beginsWithNoCase(family.prefix) && removeAttributeFamilies(cfg, CfgStore::attributes, ids, family.flag) > 0)
            lost |= family.flag;
    removeAttributeFamilies(cfg, CfgStore::attributes, ids, 0x200 | 0x6);
    pruneHiddenCategoryAttributes(cfg, CfgStore::attributes, ids);
    size_t groups = 0;
    for (const Family &family : families)
        if (family.group != nullptr && (lost & family.flag) != 0)
            groups++;
    const size_t count = ids.size() + groups;
    if (count == 0)
        return;
    const bool verbose = isOptionSet(OutputFlag::moreInfo);
    if (count == 1)
        text.append(L" One possible attribute for this element is ");
    else if (count <= kSuggestionLimit || verbose)
        text.append(L" Some possible attributes for this element are: ");
    if (count > kSuggestionLimit && !verbose)
        return;
    StringArrayStore items;
    for (uint64_t k = 0; k < ids.size(); k++) {
        StrStore item(L"\"");
        item.append(cfg.name(CfgStore::attributes, CfgStore::byId, ids.get(k))).appendChar(L'"');
        items.addString(&item, StringArrayStore::addAtEnd);
    }
    // In the order the message names them: aria, color, font, stroke.
    static const uint32_t groupOrder[] = {0x8, 0x100, 0x80, 0x20};
    for (uint32_t flag : groupOrder)
        for (const Family &family : families)
            if (family.flag == flag && (lost & flag) != 0) {
                StrStore item(family.group);
                items.addString(&item, StringArrayStore::addAtEnd);
            }
    StrStore list;
    items.join(list, 13);
    text.append(list).appendChar(L'.');
}

int64_t ValEngine::removeAttributeFamilies(CfgStore &cfg, int table, IntStore &ids, uint32_t flags) const
{
    const CfgStore::Table t = static_cast<CfgStore::Table>(table);
    const wchar_t *element = currentTag != nullptr ? currentTag->tagDis.getAtt(0)->name().getString() : L"";
    // The element's row is found once, not once per attribute.
    const wchar_t *obsolete = (flags & 0x2) != 0 && isHtml5OrNoDocType() ? obsoleteAttributesOf(element) : nullptr;
    static const struct {
        uint32_t flag;
        const wchar_t *prefix;
    } prefixes[] = {{0x1, L"on"},      {0x8, L"aria-"}, {0x10, L"item"},  {0x20, L"stroke-"},
                    {0x40, L"ng-"},    {0x80, L"font-"}, {0x100, L"color"}};
    auto matches = [&](const wchar_t *name) {
        for (const auto &family : prefixes)
            if ((flags & family.flag) != 0 && beginsWithAsciiNoCase(name, family.prefix))
                return true;
        if (obsolete != nullptr && inWordList(obsolete, name))
            return true;
        if ((flags & 0x4) != 0 && (std::wcscmp(name, L"xmlns") == 0 || std::wcsncmp(name, L"xlink:", 6) == 0 ||
                                   std::wcscmp(name, L"xmlns:xlink") == 0 || std::wcsncmp(name, L"data-", 5) == 0))
            return true;
        return (flags & 0x200) != 0 && isGlobalAttribute(name);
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

void ValEngine::pruneHiddenCategoryAttributes(CfgStore &cfg, int table, IntStore &ids)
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
        rethrowWithCode(2025122200, e);
    }
}

void ValEngine::reportInactiveAttribute(TagDisAtt &entry, uint64_t index)
{
    const StrStoreEx &name = entry.name();
    if (name.isEmpty() || hasServerCodeMarker(name, 1))
        return;
    const StrStore written(entry.writtenName().getString());
    StrStore statement(L"The \"");
    statement.append(written).append(L"\" attribute is not valid here.");
    StrStore explanation;
    if (name.containsNoCase(L"ng-") && !isAngularJsChecking()) {
        explanation.setString(L"This could be because AngularJS support is not enabled.");
    } else if (showMoreInfoLinks()) {
        if (!isRunFlag1()) {
            if (!isHtml5DocType())
                explanation.append(L"This could be because \"").append(written).append(
                    L"\" is not valid for this document type.");
            else if (!isInForeignContent())
                explanation.append(L"This could be because \"").append(written).append(
                    L"\" is not valid for this element or is a proprietary (non-HTML5) attribute.");
        } else if (!isInForeignContent()) {
            explanation.append(L"This could be because \"").append(written).append(
                L"\" is not standards compliant for this document type (standards compliant mode is on).");
        }
    }
    MessageEvent event;
    event.prefix = L"oiam";
    event.event = L"onInactiveAttributeMessage";
    event.subjectKey = L"_attname";
    event.subject.assign(written);
    event.text.assign(statement);
    event.append.assign(explanation);
    if (findUserFunction(event.event) >= 0) {
        currentEntryIndex = static_cast<int64_t>(index);
        runMessageEvent(event);
    }
    if ((event.flags & 1) == 0)
        return;
    const StrStore text = joinStatement(event.prepend, event.text, event.append);
    const LocStore place = entry.getNameLocation();
    interpreter->addMessageCatVar(static_cast<uint32_t>(event.flags), static_cast<int32_t>(event.id),
                                  static_cast<int32_t>(event.type), &event.category, text, &place);
}
