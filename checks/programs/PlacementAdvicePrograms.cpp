// Programs 29, 30, 35, 36 and 38: what an element may contain. Phrasing-only elements holding
// other elements (29), block-only elements of strict DOCTYPEs (30), block elements inside
// inline elements over the whole document (35), end tags of void elements (36) and elements
// that normally hold text but hold none (38).
//
// Documents nest without limit: the whole-document walks are loops over heap stacks, and each
// visits every node a bounded number of times.
#include <algorithm>
#include <cwchar>
#include <string>
#include <unordered_set>
#include <vector>

#include "api/MessageClass.h"
#include "api/StructureStore.h"
#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/AdvicePrograms.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/NameSet.h"
#include "config/CfgStore.h"
#include "config/ElementPredicates.h"
#include "config/NodeAttributeClass.h"
#include "config/TagStore.h"
#include "config/ZrNodeClass.h"
#include "config/ZrNodeWalk.h"
#include "core/IntStore.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/ContentModels.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/ElementNames.h"

namespace {

// The ARIA-named controls may sit inside svg or math too: the walks enter them.
bool entersAll(const ZrNodeClass &)
{
    return false;
}

// The labelable element names as a set, asked of every element of the walks below: the names
// isLabelableElement compares against, up to the list's empty end, with the same case folding,
// so that an element the set holds is asked only whether it is a hidden input.
const std::vector<const wchar_t *> kLabelableList = [] {
    std::vector<const wchar_t *> list;
    for (const wchar_t *const *name = labelableElementList; *name != nullptr && (*name)[0] != 0; name++)
        list.push_back(*name);
    list.push_back(nullptr);
    return list;
}();
const checks::NameSet kLabelableNames{kLabelableList.data()};

// The ids of the labelable elements the document names by ARIA, gathered at the first empty
// label that asks, in one walk.
class AriaNamedControls {
public:
    explicit AriaNamedControls(const ZrNodeClass &root) : root(root) {}

    bool holds(const StrStore &id)
    {
        if (!gathered) {
            gathered = true;
            checks::forEachElementBelow(root, entersAll, [this](const ZrNodeClass &element) {
                if (!kLabelableNames.contains(checks::nameOf(element)))
                    return true;
                NodeAttributeClass *attribute = element.findAttributeNoCaseWcs(L"id", 0);
                const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
                if (value != nullptr && isLabelableElement(&element, labelableNameChecked) &&
                    checks::hasOwnAriaName(element))
                    ids.emplace(value->getString(), value->length());
                return true;
            });
        }
        return ids.count(std::wstring(id.getString(), id.length())) != 0;
    }

private:
    const ZrNodeClass &root;
    bool gathered = false;
    std::unordered_set<std::wstring> ids;
};

// The control an empty label is for already has an ARIA name, so the label's missing text
// costs it nothing.
bool labelsAnAriaNamedControl(const ZrNodeClass &label, AriaNamedControls &named)
{
    NodeAttributeClass *forAttribute = label.findAttributeNoCaseWcs(L"for", 0);
    if (forAttribute != nullptr) {
        const StrStore *value = forAttribute->getValue();
        return value != nullptr && named.holds(*value);
    }
    const ZrNodeClass *first = nullptr;
    checks::forEachElementBelow(label, entersAll, [&first](const ZrNodeClass &element) {
        if (!kLabelableNames.contains(checks::nameOf(element)) || !isLabelableElement(&element, labelableNameChecked))
            return true;
        first = &element;
        return false;
    });
    return first != nullptr && checks::hasOwnAriaName(*first);
}

const wchar_t *const kStrictPhrasing[] = {L"ins", L"del",    L"a",     L"span",   L"bdo",    L"tt",       L"i",
                                          L"b",   L"big",    L"small", L"em",     L"strong", L"dfn",      L"code",
                                          L"q",   L"samp",   L"kbd",   L"var",    L"cite",   L"abbr",     L"acronym",
                                          L"sub", L"sup",    L"label", L"map",    L"button", L"select",   L"textarea",
                                          L"br",  L"img",    L"input", L"object", L"script", L"basefont", L"font",
                                          L"s",   L"strike", L"u",     L"applet", L"iframe", nullptr};

const wchar_t *const kBlockList[] = {
    L"p",       L"dl",     L"div", L"noscript", L"blockquote", L"form",     L"hr",  L"table", L"fieldset",
    L"address", L"h1",     L"h2",  L"h3",       L"h4",         L"h5",       L"h6",  L"ul",    L"ol",
    L"pre",     L"center", L"dir", L"isindex",  L"menu",       L"noframes", nullptr};

const wchar_t *const kInlineContainers[] = {
    L"b",   L"strong", L"i",      L"span",     L"a",        L"font", L"tt",     L"big",     L"small", L"em",
    L"dfn", L"code",   L"samp",   L"kbd",      L"var",      L"cite", L"abbr",   L"acronym", L"q",     L"sub",
    L"sup", L"bdo",    L"select", L"textarea", L"label",    L"s",    L"strike", L"u",       L"ruby",  L"rt",
    L"rp",  L"mark",   L"meter",  L"output",   L"progress", L"time", L"legend", nullptr};

const wchar_t *const kBlockLevel[] = {
    L"p",      L"ul",     L"ol",     L"table",    L"address", L"blockquote", L"center", L"dd",       L"dir",
    L"div",    L"dl",     L"dt",     L"fieldset", L"form",    L"frameset",   L"h1",     L"h2",       L"h3",
    L"h4",     L"h5",     L"h6",     L"hr",       L"isindex", L"li",         L"menu",   L"noframes", L"noscript",
    L"pre",    L"tbody",  L"td",     L"tfoot",    L"th",      L"thead",      L"tr",     L"article",  L"aside",
    L"footer", L"header", L"hgroup", L"nav",      L"section", nullptr};

const wchar_t *const kVoidElements[] = {L"area",    L"base",   L"basefont", L"br",      L"col",  L"embed", L"frame",
                                        L"hr",      L"img",    L"input",    L"isindex", L"link", L"meta",  L"param",
                                        L"command", L"keygen", L"source",   L"track",   L"wbr",  nullptr};

const wchar_t *const kTextHolders[] = {
    L"p",      L"span",     L"h1",   L"h2",     L"h3",   L"h4",      L"h5",      L"h6",     L"tt",   L"i",
    L"b",      L"u",        L"s",    L"strike", L"big",  L"small",   L"em",      L"strong", L"dfn",  L"code",
    L"samp",   L"kbd",      L"var",  L"cite",   L"abbr", L"acronym", L"sub",     L"sup",    L"font", L"q",
    L"label",  L"legend",   L"ins",  L"del",    L"pre",  L"ruby",    L"rt",      L"rp",     L"mark", L"meter",
    L"output", L"progress", L"time", L"bdi",    L"bdo",  L"blink",   L"marquee", nullptr};

const wchar_t *const kForeignRoots[] = {L"math", L"svg", nullptr};

const wchar_t *nameOf(const ZrNodeClass *node)
{
    const StrStore *name = node != nullptr ? node->getTagName() : nullptr;
    return name != nullptr ? name->getString() : L"";
}

// The element lists of vocab end at an empty entry, a name set's list at a null pointer.
std::vector<const wchar_t *> nullEnded(const wchar_t *const *list)
{
    std::vector<const wchar_t *> ended;
    for (; **list != L'\0'; ++list)
        ended.push_back(*list);
    ended.push_back(nullptr);
    return ended;
}

const std::vector<const wchar_t *> kHtml5Phrasing = nullEnded(phrasingContentList);
const std::vector<const wchar_t *> kHtml5AddressContent = nullEnded(flowContentList);
const std::vector<const wchar_t *> kXhtml11Elements = nullEnded(xhtml11ElementList);

// The lists as sets: the whole-document walks ask about every element.
const checks::NameSet kStrictPhrasingSet{kStrictPhrasing};
const checks::NameSet kHtml5PhrasingSet{kHtml5Phrasing.data()};
const checks::NameSet kHtml5AddressContentSet{kHtml5AddressContent.data()};
const checks::NameSet kBlockListSet{kBlockList};
const checks::NameSet kXhtml11ElementsSet{kXhtml11Elements.data()};
const checks::NameSet kInlineContainersSet{kInlineContainers};
const checks::NameSet kBlockLevelSet{kBlockLevel};
const checks::NameSet kVoidElementsSet{kVoidElements};
const checks::NameSet kTextHoldersSet{kTextHolders};
const checks::NameSet kForeignRootsSet{kForeignRoots};
// What the walks of programs 35 and 38 ask of every element, by one probe.
enum : uint32_t { kForeignRootClass = 1, kBlockLevelClass = 2, kInlineContainerClass = 4, kTextHolderClass = 8 };
const checks::NameClasses kWalkClasses{&kForeignRootsSet, &kBlockLevelSet, &kInlineContainersSet, &kTextHoldersSet};

// Whether the name is in the list, with or without regard to case.
bool inList(const wchar_t *name, const checks::NameSet &list, bool withCase)
{
    return withCase ? list.containsExact(name) : list.contains(name);
}

LocStore tagPlace(const ZrNodeClass *node)
{
    LocStore place;
    node->getTagNameLocation(place);
    return place;
}

// The element the end-tag program closes, or null.
const ZrNodeClass *closedElement(ValEngine &engine)
{
    const ZrNodeClass *closed = currentNodeLastChild(engine);
    return closed != nullptr && closed->isElement() && closed->getTagName() != nullptr ? closed : nullptr;
}

StrStore documentTypePhrase(InterpreterW &interpreter)
{
    StrStore phrase;
    interpreter.getValueString(phrase, 15);
    return phrase;
}

// Whether the configuration's placement lists already refuse the child directly inside the
// parent (the parent is among the child's excluded elements): the engine has then reported
// the child where its start tag stands, and the same fault gets no second message.
bool placementRefuses(ValEngine &engine, const ZrNodeClass *child, const wchar_t *parentName)
{
    CfgStore *cfg = engine.getCfgStore();
    if (cfg == nullptr)
        return false;
    PointerArrayManagerT<TagStore> definitions{false, 4};
    const StrStoreEx name{StrStore(nameOf(child))};
    findElementDefinitions(engine, definitions, nullptr, name, 0x2);
    if (definitions.getCount() == 0)
        return false;
    IntStore allowed, excluded;
    collectPlacementLists(engine, definitions, allowed, excluded, true);
    for (uint64_t k = 0; k < excluded.size(); k++) {
        const TagStore *entry = cfg->getEntry(CfgStore::tagNames, CfgStore::byId, excluded.get(k));
        if (entry != nullptr && equalsNoCase(entry->getName().getString(), parentName))
            return true;
    }
    return false;
}

// Autonomous custom elements (a hyphen in the name) are phrasing content in current HTML.
bool isHyphenatedName(const wchar_t *name)
{
    return std::wcschr(name, L'-') != nullptr;
}

enum class Mode { none, strict, html5, address, caption };

// The identification text of an element: "(with class=..., id=...) " or empty.
StrStore identification(ValEngine &engine, const ZrNodeClass *node, uint32_t selection)
{
    StrStore text;
    describeElementAttributes(engine, text, node, selection);
    return text;
}

}  // namespace

namespace checks {

// This file names elements by pointer; the walk header names them by reference.
using ::nameOf;

int64_t runProgram29(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const ZrNodeClass *parent = closedElement(*engine);
    if (parent == nullptr)
        return 0;
    const wchar_t *parentName = nameOf(parent);
    Mode mode = Mode::none;
    bool withCase = false;
    if (isXhtml11DocType(*engine)) {
        mode = Mode::strict, withCase = true;
    } else if (isStrictHtml4(*engine)) {
        mode = Mode::strict;
    } else if (isStrictXhtml10(*engine)) {
        mode = Mode::strict, withCase = true;
    } else if (isHtml5OrNoDocType(*engine)) {
        mode = Mode::html5;
    } else if (isHtml40DoctypeVariant(*engine)) {
        if (equalsNoCase(parentName, L"address"))
            mode = Mode::address;
        else if (equalsNoCase(parentName, L"caption"))
            mode = Mode::caption;
    }
    if (mode == Mode::none)
        return 0;
    const bool addressParent = equalsNoCase(parentName, L"address");
    const checks::NameSet &allowed =
        mode == Mode::html5 ? (addressParent ? kHtml5AddressContentSet : kHtml5PhrasingSet) : kStrictPhrasingSet;
    const wchar_t *article = nullptr;  // made at the first message: most parents get none
    for (uint64_t i = 0; i < parent->getChildCount(); i++) {
        const ZrNodeClass *child = parent->childAt(static_cast<int64_t>(i));
        if (!child->isElement() || child->getTagName() == nullptr)
            continue;
        const wchar_t *childName = nameOf(child);
        if (inList(childName, allowed, withCase))
            continue;
        if (mode == Mode::html5 && isHyphenatedName(childName))
            continue;
        // The transitional and frameset types let an address hold paragraphs beside inline content.
        if (mode == Mode::address && equalsNoCase(childName, L"p") && isLooseDocType(*engine))
            continue;
        // An obsolete text-level element (tt, big, font ...) is told as obsolete: where it
        // stands is no fault of its own.
        if (mode == Mode::html5 && inList(childName, kStrictPhrasingSet, false))
            continue;
        if (placementRefuses(*engine, child, parentName))
            continue;
        if (!canContinue(*engine))
            break;
        const LocStore place = tagPlace(child);
        if (article == nullptr)
            article = content::articleFor(StrStore(parentName));
        if (mode == Mode::html5) {
            const CheckArgs args{.text1 = childName, .text3 = parentName};
            if (addressParent)
                report(interpreter, CheckMessage::phrasingOnlyHtml5, &place, args, {article, L"address"});
            else
                report(interpreter, CheckMessage::phrasingOnlyHtml5, &place, args,
                       {article, L"phrasing", L"links-phrasing"});
            continue;
        }
        CheckMessage message = CheckMessage::inlineOnlyStrict;
        if (addressParent)
            message = CheckMessage::inlineOnlyAddress;
        else if (mode == Mode::caption)
            message = CheckMessage::inlineOnlyCaption;
        const StrStore phrase = documentTypePhrase(interpreter);
        report(interpreter, message, &place, {.text1 = phrase.getString(), .text2 = childName, .text3 = parentName},
               {article});
    }
    return 0;
}

int64_t runProgram30(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const ZrNodeClass *parent = closedElement(*engine);
    if (parent == nullptr)
        return 0;
    bool withCase = false;
    bool xhtml11 = false;
    if (isXhtml11DocType(*engine))
        withCase = xhtml11 = true;
    else if (isStrictXhtml10(*engine))
        withCase = true;
    else if (!isStrictHtml4(*engine))
        return 0;
    const wchar_t *parentName = nameOf(parent);
    auto same = [&](const wchar_t *a, const wchar_t *b) {
        return withCase ? std::wcscmp(a, b) == 0 : equalsNoCase(a, b);
    };
    const bool isMap = same(parentName, L"map");
    const bool isNoscript = same(parentName, L"noscript");
    const StrStore parentText(parentName);
    const wchar_t *article = content::articleFor(parentText);
    int64_t allowedCount = 0;
    for (uint64_t i = 0; i < parent->getChildCount(); i++) {
        const ZrNodeClass *child = parent->childAt(static_cast<int64_t>(i));
        if (!child->isElement() || child->getTagName() == nullptr)
            continue;
        const wchar_t *c = nameOf(child);
        const bool allowed =
            inList(c, kBlockListSet, withCase) || (isMap && same(c, L"area")) ||
            (same(parentName, L"body") && (same(c, L"script") || same(c, L"ins") || same(c, L"del"))) ||
            (same(parentName, L"form") && same(c, L"script")) ||
            (isNoscript && (same(c, L"del") || same(c, L"ins") || same(c, L"script")));
        if (allowed) {
            allowedCount++;
            continue;
        }
        if (xhtml11 && !inList(c, kXhtml11ElementsSet, true))
            continue;
        if (placementRefuses(*engine, child, parentName))
            continue;
        if (!canContinue(*engine))
            break;
        const CheckMessage message = isMap        ? CheckMessage::blockOnlyMap
                                     : isNoscript ? CheckMessage::blockOnlyNoscript
                                                  : CheckMessage::blockOnly;
        const StrStore phrase = documentTypePhrase(interpreter);
        const LocStore place = tagPlace(child);
        report(interpreter, message, &place, {.text1 = phrase.getString(), .text2 = c, .text3 = parentName}, {article});
    }
    if (allowedCount == 0) {
        const CheckMessage message = isMap        ? CheckMessage::blockMissingMap
                                     : isNoscript ? CheckMessage::blockMissingNoscript
                                                  : CheckMessage::blockMissing;
        const StrStore phrase = documentTypePhrase(interpreter);
        const LocStore place = tagPlace(parent);
        report(interpreter, message, &place, {.text1 = phrase.getString(), .text2 = parentName});
    }
    return 0;
}

int64_t runProgram35(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !canContinue(*engine))
        return 0;
    const bool flag28 = isProgramFlag(interpreter, 28);
    const bool flag30 = isProgramFlag(interpreter, 30);
    if (!flag28 && !flag30)
        return 0;
    StructureStore *outline = structureStore(*engine);
    if (outline == nullptr || outline->getRoot() == nullptr)
        return 0;
    const bool html5 = isHtml5OrNoDocType(*engine);
    const bool linksAreContainers = !html5 && isRunFlag1(*engine);
    const bool strict = (getDocTypeFlags(*engine) & 0x2) != 0;
    const ZrNodeClass *const root = outline->getRoot();
    const ZrNodeClass *node = root;
    uint64_t next = 0;
    // The walk classes and the names the walk compares, once per distinct name.
    constexpr uint32_t kNamedA = 1u << 16, kNamedHr = 1u << 17, kNamedSelect = 1u << 18, kNamedTemplate = 1u << 19,
                       kNamedDiv = 1u << 20;
    checks::NameAnswerCache answers([](const wchar_t *name) {
        return kWalkClasses.of(name) | (equalsNoCase(name, L"a") ? kNamedA : 0) |
               (equalsNoCase(name, L"hr") ? kNamedHr : 0) | (equalsNoCase(name, L"select") ? kNamedSelect : 0) |
               (equalsNoCase(name, L"template") ? kNamedTemplate : 0) | (equalsNoCase(name, L"div") ? kNamedDiv : 0);
    });
    const auto isContainer = [&](uint32_t classes) {
        return (classes & kInlineContainerClass) != 0 && (linksAreContainers || (classes & kNamedA) == 0);
    };
    // The open inline containers around the current node, outermost first. The walk goes back
    // up by the nodes' parents rather than a stack of its own, which a deeply nested page would
    // make as long as its depth: a node opened a container when it is the innermost one.
    std::vector<const ZrNodeClass *> containers;
    size_t containersFrom = 0;      // the first container of the innermost template's contents
    std::vector<size_t> fragments;  // the outer templates' firsts
    // Until a block inside a container or a template needs the list, only the number of open
    // containers is kept, with a bit per open level inside the outermost: a page of unclosed
    // inline elements would hold a pointer per level for nothing. Then the list is read off the
    // parents once (no template is open before it) and kept from there on.
    bool listed = false;
    uint64_t openContainers = 0;
    std::vector<bool> levels;
    const auto listContainers = [&] {
        for (const ZrNodeClass *up = node; up != nullptr && up != root; up = up->getParent())
            if (isContainer(answers(nameOf(up))))
                containers.push_back(up);
        std::reverse(containers.begin(), containers.end());
        listed = true;
    };
    for (;;) {
        if (next >= node->getChildCount()) {
            if (!listed) {
                if (openContainers != 0) {
                    openContainers -= levels.back() ? 1 : 0;
                    levels.pop_back();
                }
            } else if (!containers.empty() && containers.back() == node) {
                containers.pop_back();
                if (html5 && (answers(nameOf(node)) & kNamedTemplate) != 0 && !fragments.empty()) {
                    containersFrom = fragments.back();
                    fragments.pop_back();
                }
            }
            if (!stepUpToNextSibling(node, next, root))
                break;
            continue;
        }
        const ZrNodeClass *child = node->childAt(static_cast<int64_t>(next++));
        if (!child->isElement() || child->getTagName() == nullptr)
            continue;
        const wchar_t *name = nameOf(child);
        const uint32_t classes = answers(name);
        if ((classes & kForeignRootClass) != 0)
            continue;
        // A block element the placement lists refuse where it stands was reported at its start
        // tag already.
        // Current HTML lets a select hold separators between its options, wherever it stands.
        const bool separator = html5 && (classes & kNamedHr) != 0 && (answers(nameOf(node)) & kNamedSelect) != 0;
        if ((listed ? containersFrom < containers.size() : openContainers != 0) && !separator &&
            (classes & kBlockLevelClass) != 0 && !placementRefuses(*engine, child, nameOf(node))) {
            if (!listed)
                listContainers();
            const LocStore place = tagPlace(child);
            // Current HTML lets a select group its options in divs, with separators among them:
            // a div or an hr whose innermost container is a select is its content.
            const bool selectContent = html5 && (classes & (kNamedDiv | kNamedHr)) != 0 && !containers.empty() &&
                                       (answers(nameOf(containers.back())) & kNamedSelect) != 0;
            for (size_t c = selectContent ? containers.size() : containersFrom; c < containers.size(); c++) {
                const ZrNodeClass *outer = containers[c];
                const bool font = equalsNoCase(nameOf(outer), L"font");
                if (!(font ? flag30 : flag28))
                    continue;
                if (!canContinue(*engine))
                    return 0;
                const wchar_t *outerName = nameOf(outer);
                CheckMessage message = font ? CheckMessage::blockInFont : CheckMessage::blockInInline;
                if (!strict)
                    message = font ? CheckMessage::blockInFontWarning : CheckMessage::blockInInlineWarning;
                report(interpreter, message, &place,
                       {.text1 = name, .text2 = outerName, .int1 = static_cast<int64_t>(tagPlace(outer).getLine())});
            }
        }
        const bool container = isContainer(classes);
        // A template's contents are a fragment of their own: the containers around it hold none of it.
        const bool fragment = html5 && (classes & kNamedTemplate) != 0;
        if (!listed && fragment)
            listContainers();
        if (!listed) {
            if (container || openContainers != 0) {
                levels.push_back(container);
                openContainers += container ? 1 : 0;
            }
        } else if (container || fragment)
            containers.push_back(child);
        if (fragment)
            fragments.push_back(containersFrom);
        containersFrom = fragment ? containers.size() : containersFrom;
        node = child;
        next = 0;
    }
    return 0;
}

int64_t runProgram36(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const ZrNodeClass *closed = closedElement(*engine);
    if (closed == nullptr)
        return 0;
    // Only an end tag that was written: a void element is also closed at its start tag.
    if (!closed->isFlag200())
        return 0;
    if (isXmlMode(*engine)) {
        content::TagContentsArgs args;
        args.mode = 4;
        args.flags = 0x1;
        content::checkTagContents(interpreter, args);
    }
    if ((getDocTypeFlags(*engine) & (0x20 | 0x100 | 0x400)) == 0)
        return 0;
    const wchar_t *name = nameOf(closed);
    if (!inList(name, kVoidElementsSet, true))
        return 0;
    LocStore place = closed->getEndTagLocation();
    if (!place.isValid())
        place = tagPlace(closed);
    report(interpreter, isXmlMode(*engine) ? CheckMessage::voidEndTagXml : CheckMessage::voidEndTagHtml, &place,
           {.text1 = name});
    return 0;
}

int64_t runProgram38(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !canContinue(*engine))
        return 0;
    StructureStore *outline = structureStore(*engine);
    if (outline == nullptr || outline->getRoot() == nullptr)
        return 0;
    // Elements to judge in document order, and whether text lies below each. A document may
    // nest a million deep, so the walk keeps nothing per open level: it goes back up by the
    // nodes' parents, and the levels known to hold text are always the outermost ones, 0 to
    // textDepth. Text found raises textDepth to the level where it stands, so every open element
    // then holds text: the open judged ones are settled at once and leave the list when nothing
    // is kept after them. The open ones not yet settled are linked through outer, innermost at
    // open, so the list holds little more than the elements reported.
    struct Candidate {
        const ZrNodeClass *node;
        size_t outer : 63;  // the next open unsettled candidate's index plus one; 0 for none
        size_t hasText : 1;
    };
    std::vector<Candidate> candidates;
    size_t open = 0;  // the innermost open unsettled candidate's index plus one
    const auto settleOpen = [&] {
        for (; open != 0; open = candidates[open - 1].outer)
            candidates[open - 1].hasText = 1;
        while (!candidates.empty() && candidates.back().hasText)
            candidates.pop_back();
    };
    checks::NameAnswerCache classesOf([](const wchar_t *name) { return kWalkClasses.of(name); });
    const ZrNodeClass *const root = outline->getRoot();
    const ZrNodeClass *node = root;
    uint64_t next = 0;
    int64_t depth = 0;
    int64_t textDepth = -1;
    for (;;) {
        if (next >= node->getChildCount()) {
            // Closed without text below it, or it would have been settled.
            if (open != 0 && candidates[open - 1].node == node)
                open = candidates[open - 1].outer;
            if (!stepUpToNextSibling(node, next, root))
                break;
            textDepth = std::min(textDepth, depth - 1);
            --depth;
            continue;
        }
        const ZrNodeClass *child = node->childAt(static_cast<int64_t>(next++));
        if (!child->isElement()) {
            if (textDepth < depth && child->isText() && child->hasContent(3)) {
                textDepth = depth;
                settleOpen();
            }
            continue;
        }
        if (child->getTagName() == nullptr)
            continue;
        const uint32_t classes = classesOf(nameOf(child));
        if ((classes & kForeignRootClass) != 0) {
            // Not entered, but its text is text of the elements around it.
            if (textDepth < depth && child->hasContent(3)) {
                textDepth = depth;
                settleOpen();
            }
            continue;
        }
        if ((classes & kTextHolderClass) != 0) {
            candidates.push_back({child, open, 0});
            open = candidates.size();
        }
        node = child;
        next = 0;
        ++depth;
        if (child->isPlaceholder()) {
            textDepth = depth;
            settleOpen();
        }
    }

    const bool moreInfo = showMoreInfoLinks(*engine);
    AriaNamedControls ariaNamed(*outline->getRoot());
    for (const Candidate &candidate : candidates) {
        if (candidate.hasText)
            continue;
        if (!canContinue(*engine))
            break;
        const ZrNodeClass *e = candidate.node;
        const wchar_t *name = nameOf(e);
        const LocStore place = tagPlace(e);
        if (equalsNoCase(name, L"p")) {
            if (e->hasChildren() || incrementMsgCount(interpreter, L"empty_p_elementremove_msgcount") > 10)
                continue;
            if (moreInfo)
                report(interpreter, CheckMessage::emptyParagraph, &place, {.text1 = name});
            else
                report(interpreter, CheckMessage::emptyParagraph, &place, {.text1 = name}, {L"plain"});
        } else if (name[0] != 0 && (name[0] == L'h' || name[0] == L'H') && name[1] >= L'1' && name[1] <= L'6' &&
                   name[2] == 0) {
            if (isWcag2AccessibilityChecking(*engine) && isWcag2LevelA(*engine))
                report(interpreter, CheckMessage::emptyHeadingWcag2, &place, {.text1 = name});
            const StrStore described = identification(*engine, e, 0x1 | 0x2);
            report(interpreter, CheckMessage::emptyHeading, &place, {.text1 = name, .text2 = described.getString()});
        } else if (equalsNoCase(name, L"span")) {
            if (e->hasChildren())
                continue;
            const StrStore described = identification(*engine, e, 0x1 | 0x2);
            StrStore counter(L"possuseless_span_element_");
            counter.append(described).append(L"_msgcount");
            if (incrementMsgCountByStr(interpreter, counter) > 3)
                continue;
            report(interpreter, described.isEmpty() ? CheckMessage::emptySpanPlain : CheckMessage::emptySpan, &place,
                   {.text1 = name, .text2 = described.getString()});
        } else if (equalsNoCase(name, L"meter")) {
            if (incrementMsgCount(interpreter, L"meter_encouragelegacy_msgcount") > 1)
                continue;
            report(interpreter, CheckMessage::emptyMeter, &place, {.text1 = name});
        } else if (equalsNoCase(name, L"output")) {
            continue;
        } else if (equalsNoCase(name, L"progress")) {
            if (incrementMsgCount(interpreter, L"progress_encouragelegacy_msgcount") > 1)
                continue;
            report(interpreter, CheckMessage::emptyProgress, &place, {.text1 = name});
        } else {
            if (equalsNoCase(name, L"label") && isAccessibilityChecking(*engine) &&
                !labelsAnAriaNamedControl(*e, ariaNamed)) {
                const StrStore described = identification(*engine, e, 0x2 | 0x10);
                const CheckMessage message =
                    isWcag2Checking(*engine) ? CheckMessage::emptyLabelWcag2 : CheckMessage::emptyLabel;
                report(interpreter, message, &place, {.text1 = name, .text2 = described.getString()});
            }
            StrStore counter(name);
            counter.append(L"_elem_containsnotext_msgcount");
            if (incrementMsgCountByStr(interpreter, counter) > 5)
                continue;
            const StrStore described = identification(*engine, e, 0x1 | 0x2);
            const int32_t stored = report(interpreter, CheckMessage::emptyTextHolder, &place,
                                          {.text1 = name, .text2 = described.getString()});
            if ((stored & 0x1) != 0)
                addToIntVariableByStr(interpreter, counter, -1);
        }
    }
    return 0;
}

}  // namespace checks
