// Programs 23, 32, 33, 37, 43 and 52: links and elements without text, the fragments links
// point to, links placed next to each other, the URLs of refresh <meta> elements and option
// values, and links that open new windows.
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string_view>
#include <vector>

#include "api/StructureStore.h"
#include "checks/builtins/ElementTextEdges.h"
#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/AdvicePrograms.h"
#include "checks/programs/CheckKit.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/LinkPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "engine/tags/TagRules.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"
#include "text/UrlCharacters.h"

namespace {

using checks::forEachElementBelow;
using checks::isForeignRoot;
using checks::nameOf;

const StrStore *attributeValue(const ZrNodeClass &node, const wchar_t *name)
{
    NodeAttributeClass *attribute = node.findAttributeNoCaseWcs(name, 0);
    if (attribute == nullptr)
        return nullptr;
    static const StrStore empty;
    const StrStore *value = attribute->getValue();
    return value != nullptr ? value : &empty;
}

bool hasAttribute(const ZrNodeClass &node, const wchar_t *name)
{
    return node.findAttributeNoCaseWcs(name, 0) != nullptr;
}

bool isBlank(const StrStore &text)
{
    const wchar_t *chars = text.getString();
    for (size_t i = 0; i < text.length(); i++)
        if (!std::iswspace(static_cast<wint_t>(chars[i])))
            return false;
    return true;
}

// Whether the text the end tag closes (getValueString(33)) is blank, leaving the same place in
// the engine. Most texts show at an edge that they are not, which the outline answers without
// building the text; the whole text answers the rest.
bool closedTextIsBlank(InterpreterW &interpreter, ValEngine &engine)
{
    if (!isCurrentTagSelfClosed(engine)) {
        ElementTextEdges edges;
        if (closedElementTextEdges(interpreter, edges)) {
            if (edges.empty || (edges.spaceKnown && edges.onlyHtmlSpace))
                return true;
            // The first character stands as written; the last only where no reference could
            // end in a NUL that cuts the text.
            if (!std::iswspace(static_cast<wint_t>(edges.first)) ||
                (edges.spaceKnown && !std::iswspace(static_cast<wint_t>(edges.last))))
                return false;
        }
    }
    StrStore text;
    interpreter.getValueString(text, 33);
    return isBlank(text);
}

bool hasNonBlankAttribute(const ZrNodeClass &node, const wchar_t *name)
{
    const StrStore *value = attributeValue(node, name);
    return value != nullptr && !isBlank(*value);
}

// Whether an inline <svg> gives its container a name, as a named image does: by an ARIA label
// or a <title> child with text, unless it is hidden from assistive technology.
bool isNamedGraphic(const ZrNodeClass &node)
{
    if (!equalsAsciiNoCase(nameOf(node), L"svg"))
        return false;
    if (const StrStore *hidden = attributeValue(node, L"aria-hidden");
        hidden != nullptr && hidden->equalsNoCase(L"true"))
        return false;
    if (hasNonBlankAttribute(node, L"aria-label") || hasNonBlankAttribute(node, L"aria-labelledby"))
        return true;
    for (uint64_t i = 0; i < node.getChildCount(); i++) {
        const ZrNodeClass *title = node.getChild(static_cast<int64_t>(i));
        if (title == nullptr || !title->isElement() || !equalsAsciiNoCase(nameOf(*title), L"title"))
            continue;
        for (uint64_t j = 0; j < title->getChildCount(); j++) {
            const ZrNodeClass *text = title->getChild(static_cast<int64_t>(j));
            if (text == nullptr || !text->isText())
                continue;
            StrStore chars;
            text->getText(chars);
            if (!isBlank(chars))
                return true;
        }
    }
    return false;
}

// Whether an element without text still has a name to show or speak: an ARIA label, a title,
// an image with alt text or a named <svg> inside, or a <selectedcontent>, which shows the chosen option of the
// select whose button holds it.
// An image with alternative text or the select's chosen content: what labels the element around it.
bool labelsItsContainer(const ZrNodeClass &node)
{
    return (equalsAsciiNoCase(nameOf(node), L"img") && hasNonBlankAttribute(node, L"alt")) ||
           equalsAsciiNoCase(nameOf(node), L"selectedcontent");
}

// unlabelled: the last element whose content was found to give it no label. Elements close
// from the inside out, so a nest of empty elements would walk each one's content again at every
// level: that element is passed over when met, as it adds nothing itself.
bool hasLabel(const ZrNodeClass &element, VarStore &unlabelled)
{
    if (!element.isElement())
        return false;
    if (hasNonBlankAttribute(element, L"aria-label") || hasNonBlankAttribute(element, L"aria-labelledby") ||
        hasNonBlankAttribute(element, L"title"))
        return true;
    const ZrNodeClass *known = unlabelled.getNodePtr();
    bool labelled = false;
    const auto skip = [&](const ZrNodeClass &node) {
        if (&node == known)
            return true;
        if (isNamedGraphic(node))
            labelled = true;
        return isForeignRoot(node);
    };
    forEachElementBelow(element, skip, [&](const ZrNodeClass &node) {
        if (labelsItsContainer(node))
            labelled = true;
        return !labelled;
    });
    if (!labelled && !labelsItsContainer(element) && !isNamedGraphic(element) && !isForeignRoot(element))
        unlabelled.setNodePtr(const_cast<ZrNodeClass *>(&element));
    return labelled;
}

// Whether the element or an element around it has "hidden": such a link is neither shown nor
// focusable, so no one meets its missing text (a microformat's hidden "u-url" link). Find in page
// and fragment links reveal hidden="until-found", so a link there is met.
bool isHiddenByAttribute(InterpreterW &interpreter, const ZrNodeClass &element)
{
    // Past a few levels the answer of each ancestor passed is kept, so that a page of empty links
    // at every level of a deep nest does not climb its whole depth again at each link.
    constexpr int kClimbedFreely = 64;
    std::vector<VarStore *> passed;
    bool hidden = false;
    int level = 0;
    for (const ZrNodeClass *node = &element; node != nullptr && node->isElement(); node = node->getParent(), level++) {
        if (level >= kClimbedFreely) {
            wchar_t name[40];
            std::swprintf(name, std::size(name), L" hidden:%p", static_cast<const void *>(node));
            VarStore &known = interpreter.getVariables().findOrAdd(name)->value;
            if (known.isInt()) {
                hidden = known.getInt() != 0;
                break;
            }
            passed.push_back(&known);
        }
        if (const StrStore *value = attributeValue(*node, L"hidden");
            value != nullptr && !equalsAsciiNoCase(value->getString(), L"until-found")) {
            hidden = true;
            break;
        }
    }
    // A node passed is not hidden itself: its answer is that of the first node that answered.
    for (VarStore *known : passed)
        known->setInt(hidden ? 1 : 0);
    return hidden;
}

// Whether the link is hidden from assistive technology and out of the Tab order, as the line
// anchors of code listings are (aria-hidden="true" tabindex="-1"): no one who needs its name
// reaches it. A focusable one is still met by keyboard users.
bool isHiddenAndUnfocusable(const ZrNodeClass &link)
{
    const StrStore *hidden = attributeValue(link, L"aria-hidden");
    const StrStore *tabindex = attributeValue(link, L"tabindex");
    int64_t order = 0;
    return hidden != nullptr && hidden->equalsNoCase(L"true") && tabindex != nullptr &&
           checks::readLeadingInteger(tabindex->getString(), order) && order < 0;
}

TagDisAtt *tagAttribute(ValEngine &engine, const wchar_t *name)
{
    return checks::CurrentTag(&engine).attribute(name);
}

void setTextVariable(InterpreterW &interpreter, const wchar_t *name, const StrStore &text)
{
    interpreter.getVariables().setStringValue(name, text);
}

// The place of the character at offset in an attribute's value as written.
LocStore valuePlaceAt(const TagDisAtt &attribute, int64_t offset)
{
    LocStore place;
    attribute.fillValueLocationEx(place, offset, 1);
    return place;
}

// A letter or digit of a word; any non-ASCII letter counts, so "Tab" in "Tabellen" is no word.
bool isWordCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c >= 0xC0;
}

// The phrase as whole words, a plural "s" allowed: "new tab" is not in "new table".
bool containsWordsNoCase(const StrStore &text, const wchar_t *phrase)
{
    const std::wstring_view haystack(text.getString() != nullptr ? text.getString() : L"", text.length());
    const std::wstring_view needle(phrase);
    for (size_t at = 0; at + needle.size() <= haystack.size(); at++) {
        if (at > 0 && isWordCharacter(haystack[at - 1]))
            continue;
        if (!equalsAsciiNoCase(haystack.substr(at, needle.size()), needle))
            continue;
        size_t end = at + needle.size();
        if (end < haystack.size() && asciiToLower(haystack[end]) == L's')
            end++;
        if (end == haystack.size() || !isWordCharacter(haystack[end]))
            return true;
    }
    return false;
}

}  // namespace

namespace checks {

int64_t runProgram23(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programEndTag, L"runProgram(23)"))
        return 0;
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    if (!closedTextIsBlank(interpreter, *engine))
        return 0;
    const TagDisAtt *nameEntry = checks::CurrentTag(engine).nameEntry();
    if (nameEntry == nullptr)
        return 0;
    const StrStore tagName = checks::withoutEndTagSlash(nameEntry->name());
    if (!tagName.equalsNoCase(L"a")) {
        const ZrNodeClass *element = currentNodeLastChild(*engine);
        VarStore &unlabelled = interpreter.getVariables().findOrAdd(L" emptytext:unlabelled")->value;
        if (element != nullptr && hasLabel(*element, unlabelled))
            return 0;
        // An implied end stands at the tag that caused it, another element: the button's own
        // start is its place then.
        LocStore place = tagNameLocation(*engine);
        if (const TagClass *tag = checks::CurrentTag(engine).tag;
            tag != nullptr && tag->isImplied() && element != nullptr && element->isElement() &&
            equalsAsciiNoCase(nameOf(*element), tagName.getString()))
            element->getTagNameLocation(place);
        report(interpreter, CheckMessage::elementWithoutText, &place, {.text1 = tagName.getString()});
        return 0;
    }
    const ZrNodeClass *link = currentNodeLastChild(*engine);
    if (link == nullptr || !link->isElement())
        return 0;
    if (hasAttribute(*link, L"aria-label") || hasAttribute(*link, L"aria-labelledby") ||
        !hasAttribute(*link, L"href") || isHiddenByAttribute(interpreter, *link) || isHiddenAndUnfocusable(*link))
        return 0;
    bool image = false, content = false;
    const auto skip = [&](const ZrNodeClass &node) {
        if (isNamedGraphic(node))
            content = true;
        return isForeignRoot(node);
    };
    forEachElementBelow(*link, skip, [&](const ZrNodeClass &node) {
        const wchar_t *name = nameOf(node);
        if (equalsAsciiNoCase(name, L"object")) {
            content = true;
        } else if (equalsAsciiNoCase(name, L"img")) {
            image = true;
            const StrStore *alt = attributeValue(node, L"alt");
            if (alt != nullptr && !isBlank(*alt))
                content = true;
        }
        return !content;
    });
    if (content)
        return 0;
    // The counter's name keeps the message id it was first named by.
    const int32_t id = image ? MessageId::linkImageWithoutAlt : MessageId::linkWithoutText;
    StrStore counter(nameOf(*link));
    counter.appendLongLong(id).append(L"elementnolinktext_msgcount");
    LocStore place;
    link->getTagNameLocation(place);
    if (incrementMsgCountByStr(interpreter, counter) <= 5) {
        StrStore identification;
        describeElementAttributes(*engine, identification, link, 0x1);
        report(interpreter, image ? CheckMessage::linkImageWithoutAlt : CheckMessage::linkWithoutText, &place,
               {.text1 = nameOf(*link), .text2 = identification.getString()});
    }
    // A title is the name assistive technology gives a link without text or label, so the
    // link has a name; the note that it has no text stands.
    if (!image && isWcag2AccessibilityChecking(*engine) && !hasNonBlankAttribute(*link, L"title")) {
        report(interpreter, CheckMessage::linkWithoutTextWcag2, &place, {.text1 = nameOf(*link)});
    }
    return 0;
}

int64_t runProgram32(InterpreterW &interpreter)
{
    SymbolValueStore &variables = interpreter.getVariables();
    const SymbolValueEntry *entry = variables.find(L"value");
    if (entry == nullptr || entry->value.isUndefined())
        return 0;
    // The value is read as a C string, up to its first NUL, where it stands when it is text.
    VarStore copy;
    const wchar_t *chars = nullptr;
    if (const StrStore *text = entry->value.getStringIfString()) {
        chars = text->getString();
    } else {
        copy = entry->value;
        copy.convertToString();
        chars = copy.getText();
    }
    const wchar_t *hash = std::wcschr(chars, L'#');
    if (hash == nullptr)
        return 0;
    const wchar_t *fragment = hash + 1;
    const size_t length = std::wcslen(fragment);
    // The array only grows, so its index answers repeated lookups without a scan.
    if (ruleArrayHolds(interpreter, L"internallinksarray", fragment, length))
        return 0;
    // A page's every distinct fragment is kept to its end: packed, a byte a character.
    VarStore &fragments = variables.findOrAdd(SymbolName(L"internallinksarray"))->value;
    VarArray *kept = fragments.getArray();
    if (kept == nullptr || !kept->storePackedText(kept->getCount(), fragment, length))
        interpreter.addArrayValueWcs(L"internallinksarray", fragment, 0);
    addToIntVariable(interpreter, SymbolName(L"numinternallinks"), 1);
    return 0;
}

int64_t runProgram33(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const ZrNodeClass *link = currentNode(*engine);
    if (link == nullptr || !link->isElement())
        return 0;
    const ZrNodeClass *previous = link->previousSibling(1);
    if (previous == nullptr || !equalsAsciiNoCase(nameOf(*previous), L"a"))
        return 0;
    if (link->hasContentBetween(previous, link))
        return 0;
    // An <a> without href (or an SVG one's xlink:href) is a destination or a placeholder
    // (<a id=x></a>), not a link, whatever names it. The link being started is read from its tag:
    // its node may not carry attributes yet.
    const bool linkHasTarget =
        tagAttribute(*engine, L"href") != nullptr || tagAttribute(*engine, L"xlink:href") != nullptr;
    const bool previousHasTarget = hasAttribute(*previous, L"href") || hasAttribute(*previous, L"xlink:href");
    if (!linkHasTarget || !previousHasTarget)
        return 0;
    if (previous->findChildElement(L"img", true) != nullptr)
        return 0;
    const wchar_t *counter = L"adjlinkshavenoprintablecharsbetween_msgcount";
    if (incrementMsgCount(interpreter, counter) > 10)
        return 0;
    const bool wcag1 = isValidatorFlags2Bit21(*engine);
    const LocStore place = tagNameLocation(*engine);
    const int32_t stored =
        report(interpreter, wcag1 ? CheckMessage::adjacentLinksWcag1 : CheckMessage::adjacentLinks, &place);
    if ((stored & 0x1) != 0) {
        InterpreterW *own = engine->getInterpreter();
        addToIntVariable(*(own != nullptr ? own : &interpreter), counter, -1);
    }
    return 0;
}

int64_t runProgram37(InterpreterW &interpreter)
{
    setTextVariable(interpreter, L"runprogram37url", StrStore());
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    TagDisAtt *kind = tagAttribute(*engine, L"http-equiv");
    if (kind == nullptr)
        kind = tagAttribute(*engine, L"name");
    if (kind == nullptr || !kind->resolvedValue().equalsNoCase(L"refresh"))
        return 0;
    TagDisAtt *content = tagAttribute(*engine, L"content");
    if (content == nullptr)
        return 0;
    const StrStore &resolved = content->resolvedValue();
    const int64_t at = resolved.findNoCase(L"url=");
    if (at < 0)
        return 0;
    const StrStore url(resolved.getString() + at + 4);
    AddLinkArgsClass args(&url, 0);
    args.typeText.assign(StrStore(textRow(TextRow::linkKindMetaRefresh)));
    // The place in the value as written (references there shift it; then its start).
    const int64_t written = content->value().findNoCase(L"url=");
    args.getLocation() = valuePlaceAt(*content, written >= 0 ? written + 4 : 0);
    addLink(*engine, args);
    setTextVariable(interpreter, L"runprogram37url", url);
    return 0;
}

int64_t runProgram43(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    TagDisAtt *value = tagAttribute(*engine, L"value");
    if (value == nullptr)
        return 0;
    StrStore url(value->resolvedValue());
    if (checkStringExRP(interpreter, 0, 23, &url) == 0)
        return 0;
    const int64_t marker = url.findNoCase(L"~window:");
    if (marker > 0)
        url.truncateTo(static_cast<size_t>(marker));
    stripUrlEdges(url);
    AddLinkArgsClass args(&url, 0);
    args.typeText.assign(StrStore(textRow(TextRow::linkKindOptionValue)));
    args.getLocation() = valuePlaceAt(*value, 0);
    addLink(*engine, args);
    return 0;
}

int64_t runProgram52(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !canContinue(*engine))
        return 0;
    StructureStore *outline = structureStore(*engine);
    if (outline == nullptr)
        return 0;
    const bool wcag1 = isValidatorFlags2Bit21(*engine);
    const bool aaa = isWcag2Checking(*engine) && isWcag2LevelAAA(*engine);
    if (!isAccessibilityChecking(*engine) || !(wcag1 || interpreter.getValueInt(73) != 0))
        return 0;
    static const wchar_t *const kNewWindowTexts[] = {L"new window",      L"new tab",       L"new browser window",
                                                     L"new browser tab", L"neuem Fenster", L"neues Fenster",
                                                     L"neuem Tab",       L"neuen Tab"};
    auto tells = [](const StrStore &text) {
        for (const wchar_t *phrase : kNewWindowTexts)
            if (containsWordsNoCase(text, phrase))
                return true;
        return false;
    };
    forEachElementBelow(*outline->getRoot(), [&](const ZrNodeClass &node) {
        if (!equalsAsciiNoCase(nameOf(node), L"a"))
            return true;
        NodeAttributeClass *target = node.findAttributeNoCaseWcs(L"target", 0);
        if (target == nullptr)
            return true;
        const StrStore targetValue(target->getValue() != nullptr ? target->getValue()->getString() : L"");
        // These name the link's own browsing context or one above it: no window opens.
        static const wchar_t *const kSameContext[] = {L"_self", L"_parent", L"_top"};
        for (const wchar_t *same : kSameContext)
            if (equalsAsciiNoCase(targetValue.getString(), same))
                return true;
        LocStore place;
        if (target->rawValue() != nullptr && target->rawValue()->hasLocData() && target->rawValue()->isNotEmpty())
            target->rawValue()->getStringLocation(place);
        else
            target->getNameLocation(place);
        if (!place.isValid())
            node.getTagNameLocation(place);
        const StrStore *title = attributeValue(node, L"title");
        const StrStore *label = attributeValue(node, L"aria-label");
        bool told = (title != nullptr && tells(*title)) || (label != nullptr && tells(*label));
        if (!told) {
            StrStoreEx text;
            node.getTextContent(&text, 1 | 4, nullptr);
            told = tells(text);
        }
        const CheckArgs args{.text1 = targetValue.getString()};
        if (told) {
            if (wcag1 && incrementMsgCount(interpreter, L"targetattspawnaccessibilitynowarn_msgcount") == 1)
                report(interpreter, CheckMessage::newWindowTold, &place, args);
            return true;
        }
        if (incrementMsgCount(interpreter, L"targetattspawnaccessibilitywarn_msgcount") > 3)
            return true;
        if (wcag1)
            report(interpreter, CheckMessage::newWindowNotTold, &place, args);
        if (aaa)
            report(interpreter, CheckMessage::newWindowNotToldWcag2, &place);
        return true;
    });
    return 0;
}

}  // namespace checks
