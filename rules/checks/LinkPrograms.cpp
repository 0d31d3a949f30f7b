// Programs 23, 32, 33, 37, 43 and 52: links and elements without text, the fragments links
// point to, links placed next to each other, the URLs of refresh <meta> elements and option
// values, and links that open new windows.
#include <cwctype>
#include <utility>
#include <vector>

#include "api/StructureStore.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "rules/checks/AccessibilityPrograms.h"
#include "rules/checks/CurrentTag.h"
#include "rules/checks/LinkPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

const wchar_t *const kLinkH30 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H30";
const wchar_t *const kLinkH83 = L"https://www.w3.org/WAI/WCAG21/Techniques/html/H83";
const wchar_t *const kLinkNewWindows = L"https://www.w3.org/TR/WCAG10-HTML-TECHS/#link-target";

// Gives empty text for a node without a tag name, so the comparisons below simply fail to match
// and need no null test of their own.
const wchar_t *nameOf(const ZrNodeClass &node)
{
    const StrStore *name = node.getTagName();
    return name != nullptr ? name->getString() : L"";
}

bool isForeignRoot(const ZrNodeClass &node)
{
    const wchar_t *name = nameOf(node);
    return equalsAsciiNoCase(name, L"math") || equalsAsciiNoCase(name, L"svg");
}

// Every element below the node in document order, never entering math or svg; a loop, not
// recursion. The visitor answers false to stop.
template <typename Visit>
void forEachElementBelow(const ZrNodeClass &top, Visit visit)
{
    // Each entry holds a node and the index of its next child. For a <p> holding <a> and <b>,
    // (p,0) visits a and pushes it; a has no children and is popped; (p,1) then visits b. Deep
    // nesting makes this vector longer instead of using up the call stack.
    std::vector<std::pair<const ZrNodeClass *, uint64_t>> stack;
    stack.emplace_back(&top, 0);
    while (!stack.empty()) {
        // Both names refer into the vector, and emplace_back may move its storage. The index is
        // therefore raised in place before the child is pushed, and neither name is used after the
        // push.
        auto &[node, next] = stack.back();
        if (next >= node->getChildCount()) {
            stack.pop_back();
            continue;
        }
        const ZrNodeClass *child = node->getChild(static_cast<int64_t>(next++));
        // A skipped child is not pushed, so everything below it is skipped as well. The test is
        // made on children; the top node itself is neither tested nor visited.
        if (child == nullptr || !child->isElement() || isForeignRoot(*child)) continue;
        // False ends the whole walk, not just the part below this child.
        if (!visit(*child)) return;
        stack.emplace_back(child, 0);
    }
}

// There are three results: null when the attribute is missing, empty text when it has no value,
// and otherwise its value. Callers can so tell a missing alt from an empty one. The pointer is not
// the caller's to free.
const StrStore *attributeValue(const ZrNodeClass &node, const wchar_t *name)
{
    NodeAttributeClass *attribute = node.findAttributeNoCaseWcs(name, 0);
    if (attribute == nullptr) return nullptr;
    static const StrStore empty;
    const StrStore *value = attribute->getValue();
    return value != nullptr ? value : &empty;
}

bool hasAttribute(const ZrNodeClass &node, const wchar_t *name)
{
    return node.findAttributeNoCaseWcs(name, 0) != nullptr;
}

// Empty text counts as blank because the loop finds nothing against it.
bool isBlank(const StrStore &text)
{
    const wchar_t *chars = text.getString();
    for (size_t i = 0; i < text.length(); i++)
        if (!std::iswspace(static_cast<wint_t>(chars[i]))) return false;
    return true;
}

// The CurrentTag is a temporary that is gone when this returns, so the attribute it hands out has
// to belong to something that lives longer.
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

}  // namespace

namespace checks {

// Works at an end tag. An element with text leaves at once; an empty one other than <a> gets a
// general warning; an empty <a> is looked at more closely, since an image or object inside can
// stand in for text.
int64_t runProgram23(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programEndTag, L"runProgram(23)")) return 0;
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    StrStore text;
    interpreter.getValueString(text, 33);
    if (!isBlank(text)) return 0;
    const TagDisAtt *nameEntry = checks::CurrentTag(engine).nameEntry();
    if (nameEntry == nullptr) return 0;
    // The entry's name is freed of the slash of the end tag first, as otherwise the comparison
    // with "a" could not match.
    const StrStore tagName = checks::withoutEndTagSlash(nameEntry->name());
    if (!tagName.equalsNoCase(L"a")) {
        StrStore message(L"The <");
        message.append(tagName).append(L"> tag should probably contain text even though it may not be technically "
                                       L"required.");
        const LocStore place = engine->tagNameLocation();
        interpreter.addWarningEx(0x1, 2003111300, 0, message, &place);
        return 0;
    }
    // The link has just ended, so it is looked up as the last child of the current node.
    const ZrNodeClass *link = engine->currentNodeLastChild();
    if (link == nullptr || !link->isElement()) return 0;
    // An ARIA label gives the link a name without text, and an <a> without href is not a link;
    // neither is reported.
    if (hasAttribute(*link, L"aria-label") || hasAttribute(*link, L"aria-labelledby") || !hasAttribute(*link, L"href"))
        return 0;
    // content means that something can serve as link text, and image records that an <img> was
    // met. For a link holding an <img> without alt, image is true and content false, so the
    // message about missing alt text is chosen. With alt="Home" content becomes true and nothing
    // is reported.
    bool image = false, content = false;
    forEachElementBelow(*link, [&](const ZrNodeClass &node) {
        const wchar_t *name = nameOf(node);
        if (equalsAsciiNoCase(name, L"object")) {
            // An <object> counts as content by its mere presence.
            content = true;
        } else if (equalsAsciiNoCase(name, L"img")) {
            image = true;
            const StrStore *alt = attributeValue(node, L"alt");
            if (alt != nullptr && !isBlank(*alt)) content = true;
        }
        // Stops at the first content found, since nothing later could change the outcome.
        return !content;
    });
    if (content) return 0;
    const int32_t id = image ? 2017102700 : 2003111301;
    StrStore counter(nameOf(*link));
    // The counter's name is made from the tag name and the message number, such as
    // a2003111301elementnolinktext_msgcount. Links with an image and links without one therefore
    // each have their own limit of five.
    counter.appendLongLong(id).append(L"elementnolinktext_msgcount");
    LocStore place;
    link->getTagNameLocation(place);
    if (interpreter.incrementMsgCountByStr(counter) <= 5) {
        StrStore message(L"The <");
        message.append(nameOf(*link)).append(L"> element ");
        StrStore identification;
        message.append(engine->describeElementAttributes(identification, link, 0x1));
        message.append(image ? L"contains an image but the image has no alt text to use as anchor (link) text."
                             : L"contains no link text.");
        message.appendWord(L"Although link text is not technically required, it is unusual not to have any. ");
        if (engine->showMoreInfoLinks())
            message.append(image ? L"Should this element contain link text or should the contained <img> element "
                                   L"have alt text?"
                                 : L"Should this element contain link text or another element like <img> with alt "
                                   L"text?");
        message.appendShownTimesNote(5);
        interpreter.addWarningEx(0x1, id, 0, message, &place);
    }
    // Stands outside the counted block, so this error is reported for each such link even after
    // the warning has reached its limit. Links with an image are left out because this text speaks
    // of missing link text only.
    if (!image && engine->isWcag2AccessibilityChecking()) {
        StrStore message(L"No link text was found for this link. Describe the purpose of a link by providing "
                         L"descriptive link text as the content of the <");
        message.append(nameOf(*link)).append(L"> element. Visit ").append(kLinkH30);
        message.append(L" for more information. [A, 1.1.1; H30] [A, 2.4.4; H30] [AAA, 2.4.9; H30].");
        interpreter.addErrorEx(0x8011, 2012031500, 23, message, &place);
    }
    return 0;
}

// Collects the fragments that links point to. It reads the rule variable named value and adds the
// part after the # to internallinksarray, one entry for each different fragment.
int64_t runProgram32(InterpreterW &interpreter)
{
    SymbolValueStore &variables = interpreter.getVariables();
    const SymbolValueEntry *entry = variables.find(L"value");
    if (entry == nullptr || entry->value.isUndefined()) return 0;
    // The conversion to text changes the object it is called on, so it is done on a copy and the
    // rule program's own variable keeps its type.
    VarStore copy(entry->value);
    copy.convertToString();
    const StrStore value(copy.getText());
    const int64_t hash = value.findChar(L'#');
    if (hash < 0) return 0;
    // For "page.htm#top" the # is at index 8, so the fragment starts at 9 and is "top". The part
    // before the # is not looked at. A value that ends in # gives an empty fragment, which is
    // recorded like the others.
    const StrStore fragment(value.getString() + hash + 1);
    // The array only grows, so its index answers repeated lookups without a scan.
    if (ruleArrayHolds(interpreter, L"internallinksarray", fragment.getString(), fragment.length())) return 0;
    interpreter.addArrayValueWcs(L"internallinksarray", fragment.getString(), 0);
    // Raised together with the array, after the test for repeats, so a fragment linked ten times
    // adds 1.
    interpreter.addToIntVariable(L"numinternallinks", 1);
    return 0;
}

// Runs when a link starts and compares it with the sibling just before it. A message needs two
// neighbouring <a> elements with no content between them, both being links and the earlier one
// holding no image.
int64_t runProgram33(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    const ZrNodeClass *link = engine->currentNode();
    if (link == nullptr || !link->isElement()) return 0;
    const ZrNodeClass *previous = link->previousSibling(1);
    if (previous == nullptr || !equalsAsciiNoCase(nameOf(*previous), L"a")) return 0;
    if (link->hasContentBetween(previous, link)) return 0;
    // The link being started is read from its tag: its node may not carry attributes yet.
    const bool linkIsAnchor = tagAttribute(*engine, L"name") != nullptr && tagAttribute(*engine, L"href") == nullptr;
    // An <a> with a name and no href is a target, not a link, so it cannot run together with its
    // neighbour. The earlier element is complete and can be read from its node.
    const bool previousIsAnchor = hasAttribute(*previous, L"name") && !hasAttribute(*previous, L"href");
    if (linkIsAnchor || previousIsAnchor) return 0;
    if (previous->findChildElement(L"img", true) != nullptr) return 0;
    const wchar_t *counter = L"adjlinkshavenoprintablecharsbetween_msgcount";
    // Counted after the other tests, so pairs that are no problem do not use up the limit of ten.
    if (interpreter.incrementMsgCount(counter) > 10) return 0;
    const bool wcag1 = engine->isValidatorFlags2Bit21();
    StrStore message(L"Adjacent links should include non-link, printable characters (surrounded by spaces) between "
                     L"them");
    if (wcag1) message.append(L" [P3, 10.5]");
    message.append(L".");
    if (engine->showMoreInfoLinks())
        message.appendWord(L"Do not place two links next to each other without non-linked, printable characters "
                           L"between them because the two links may be rendered as a single link in some user "
                           L"agents.");
    message.appendShownTimesNote(10);
    const LocStore place = engine->tagNameLocation();
    const int32_t stored = wcag1 ? interpreter.addWarningEx(0x91, 2004101900, 2, message, &place)
                                 : interpreter.addWarningEx(0x11, 2004101901, 4, message, &place);
    // When the result has bit 0x1 set, the counter is lowered by one again. This is done in the
    // engine's own interpreter if there is one, and in the running one if not.
    if ((stored & 0x1) != 0) {
        InterpreterW *own = engine->getInterpreter();
        (own != nullptr ? own : &interpreter)->addToIntVariable(counter, -1);
    }
    return 0;
}

// Finds the address in a refresh <meta>, adds it to the engine's links and leaves it in
// runprogram37url for the rule program.
int64_t runProgram37(InterpreterW &interpreter)
{
    // Cleared before any test, so that each early return leaves empty text and not the URL of an
    // earlier <meta>.
    setTextVariable(interpreter, L"runprogram37url", StrStore());
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    TagDisAtt *kind = tagAttribute(*engine, L"http-equiv");
    // The name attribute is tried only when http-equiv is missing. An http-equiv with another
    // value ends the program two lines further on.
    if (kind == nullptr) kind = tagAttribute(*engine, L"name");
    if (kind == nullptr || !kind->resolvedValue().equalsNoCase(L"refresh")) return 0;
    TagDisAtt *content = tagAttribute(*engine, L"content");
    if (content == nullptr) return 0;
    const StrStore &resolved = content->resolvedValue();
    const int64_t at = resolved.findNoCase(L"url=");
    if (at < 0) return 0;
    // In "5; url=next.htm" the search gives 3, and adding the 4 characters of "url=" gives 7,
    // where "next.htm" begins. Everything up to the end of the value is taken.
    const StrStore url(resolved.getString() + at + 4);
    // The arguments are given the address of the local url, so it has to stay alive and unchanged
    // until addLink is done.
    AddLinkArgsClass args(&url, 0);
    args.typeText.assign(StrStore(L"meta refresh"));
    // The place in the value as written (references there shift it; then its start).
    const int64_t written = content->value().findNoCase(L"url=");
    // The resolved index cannot be used for the place. With "5;&#32;url=x" the address starts at 7
    // in the resolved text but at 11 in the text as written.
    args.getLocation() = valuePlaceAt(*content, written >= 0 ? written + 4 : 0);
    engine->addLink(args);
    setTextVariable(interpreter, L"runprogram37url", url);
    return 0;
}

// Treats the value of an option as a link when it passes the string check, then cuts off a window
// suffix before adding it.
int64_t runProgram43(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    TagDisAtt *value = tagAttribute(*engine, L"value");
    if (value == nullptr) return 0;
    StrStore url(value->resolvedValue());
    // Most option values are plain data; a result of 0 drops the value here, before it can be
    // added as a link.
    if (interpreter.checkStringExRP(0, 23, &url) == 0) return 0;
    const int64_t marker = url.findNoCase(L"~window:");
    // "page.htm~window:x" has the marker at 8 and becomes "page.htm". A marker at 0 is left alone,
    // since cutting there would leave no text.
    if (marker > 0) url.truncateTo(static_cast<size_t>(marker));
    // Trimming follows the cut because the cut can expose a space, as in "page.htm ~window:x".
    url.trim();
    AddLinkArgsClass args(&url, 0);
    args.typeText.assign(StrStore(L"option value"));
    args.getLocation() = valuePlaceAt(*value, 0);
    engine->addLink(args);
    return 0;
}

// Walks the whole outline for <a> elements with a target and sorts them into those whose title or
// text mentions a new window and those that do not. The first kind may get a note, the second a
// warning.
int64_t runProgram52(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !engine->canContinue()) return 0;
    StructureStore *outline = engine->structureStore();
    if (outline == nullptr) return 0;
    const bool wcag1 = engine->isValidatorFlags2Bit21();
    const bool aaa = engine->isWcag2Checking() && engine->isWcag2LevelAAA();
    // Value 73 lets the walk run without WCAG 1 checking. In that case the AAA message is the only
    // one that can be sent, and only when aaa is true.
    if (!engine->isAccessibilityChecking() || !(wcag1 || interpreter.getValueInt(73) != 0)) return 0;
    static const wchar_t *const kNewWindowTexts[] = {L"new window", L"neuem Fenster", L"neues Fenster"};
    // The phrase may stand anywhere in the text and in any case, so "(Opens New Window)" is
    // recognized.
    auto tells = [](const StrStore &text) {
        for (const wchar_t *phrase : kNewWindowTexts)
            if (text.containsNoCase(phrase)) return true;
        return false;
    };
    forEachElementBelow(*outline->getRoot(), [&](const ZrNodeClass &node) {
        if (!equalsAsciiNoCase(nameOf(node), L"a")) return true;
        NodeAttributeClass *target = node.findAttributeNoCaseWcs(L"target", 0);
        if (target == nullptr) return true;
        const StrStore targetValue(target->getValue() != nullptr ? target->getValue()->getString() : L"");
        LocStore place;
        // The place is chosen from the most exact to the least: the value as written, then the
        // attribute's name, and the tag name if neither gives a valid place.
        if (target->rawValue != nullptr && target->rawValue->hasLocData() && target->rawValue->isNotEmpty())
            target->rawValue->getStringLocation(place);
        else
            target->getNameLocation(place);
        if (!place.isValid()) node.getTagNameLocation(place);
        const StrStore *title = attributeValue(node, L"title");
        bool told = title != nullptr && tells(*title);
        // The link's text is gathered only when the title does not already settle the matter.
        if (!told) {
            StrStoreEx text;
            node.getTextContent(&text, 1 | 4, nullptr);
            told = tells(text);
        }
        const wchar_t *opening = L"Until user agents allow users to turn off spawned windows, do not cause pop-ups or "
                                 L"other windows to appear and do not change the current window without informing "
                                 L"the user [P2, 10.1]. Avoid using target=\"";
        if (told) {
            // The counter stands after wcag1 in the condition, so it rises only when the note
            // could be shown. The note appears for the first such link.
            if (wcag1 && interpreter.incrementMsgCount(L"targetattspawnaccessibilitynowarn_msgcount") == 1) {
                StrStore message(opening);
                message.append(targetValue).append(L"\" because opening a new window can be confusing and "
                                                   L"disorienting to the user. The text \"new window\" was found to "
                                                   L"inform the user about the new window (good).");
                message.appendShownTimesNote(1);
                interpreter.addInfoEx(0x55, 2006082500, 2, message, &place);
            }
            return true;
        }
        // One count covers both messages below, so with both modes on each is shown for the first
        // three links. Later links return true and the walk goes on, since a link that does tell
        // may still follow.
        if (interpreter.incrementMsgCount(L"targetattspawnaccessibilitywarn_msgcount") > 3) return true;
        if (wcag1) {
            StrStore message(opening);
            message.append(targetValue).append(L"\" because opening a new window can be confusing and disorienting "
                                               L"to the user. If a new window must be opened, then this should be "
                                               L"indicated by using something like \"(opens new window)\" in the link "
                                               L"text. Visit ");
            message.append(kLinkNewWindows).append(L" for more information.");
            message.appendShownTimesNote(3);
            interpreter.addWarningEx(0x55, 2006082501, 2, message, &place);
        }
        if (aaa) {
            StrStore message(L"Changes of context should be initiated only by user request and should be expected by "
                             L"the user in order to avoid confusion [AAA, 3.2.5; H83]. The link text should indicate "
                             L"when a new window will be opened (such as when using the \"target\" attribute). For "
                             L"example, use something like \"(opens new window)\" in the link text to avoid confusing "
                             L"and disorienting the user when a new window suddenly appears. Visit ");
            message.append(kLinkH83).append(L" for more information.");
            message.appendShownTimesNote(3);
            interpreter.addWarningEx(0x20015, 2009090103, 23, message, &place);
        }
        return true;
    });
    return 0;
}

}  // namespace checks
