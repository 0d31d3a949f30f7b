// Stand-ins for the end-tag, implied-tag and attribute rules, which the HTML run calls for every
// tag. Until those rules exist these only keep the document outline: end tags close the
// elements they name and the implied "html", "body" and end tags of the run are added. The
// attribute matching, the attribute report and the name-case check do nothing yet.
#include <cwchar>

#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/html/TokenText.h"
#include "engine/ValEngine.h"
#include "core/AsciiCase.h"
#include "engine/MessageNumbers.h"

namespace {

// End-tag requirements: required, optional, none (closed at once).
constexpr int32_t kEndTagRequired = 0;
constexpr int32_t kEndTagOptional = 1;
constexpr int32_t kEndTagNone = 2;

// A node without a parent, such as the outline's root, matches no name, and neither does a null
// node. Case is ignored.
bool isNamed(const ZrNodeClass *node, const wchar_t *name)
{
    const StrStore *tagName = node != nullptr && node->getParent() != nullptr ? node->getTagName() : nullptr;
    return tagName != nullptr && tagName->equalsNoCase(name);
}

}  // namespace

// Cuts the name out of the tag's text into html.scratchName and hands it to the outline as an
// end-tag item. The node the outline closed ends up in tag.matchingNode; mode 1 marks the item as
// implied instead of written in the source.
void ValEngine::validateEndTag(int mode)
{
    eventPhase = 3;
    TagClass &tag = *currentTag;
    TagDis *dis = parseTag(1, 0x1);
    if (dis == nullptr || dis->count == 0)
        return;
    // The name after '/' and any white space.
    const StrStoreEx &text = tag.text;
    const wchar_t *s = text.getString();
    const int64_t n = static_cast<int64_t>(text.length());
    int64_t i = tag.textPos != nullptr ? tag.textPos - s : 0;
    if (i < n && s[i] == L'/')
        i++;
    while (i < n && isHtmlWhitespace(s[i]))
        i++;
    // For "/div >" read from its start, i stops at 1 and j at 4, so the inclusive range 1 to 3
    // gives "div". A lone "/" leaves i equal to j and the name empty.
    int64_t j = i;
    while (j < n && !isHtmlWhitespace(s[j]))
        j++;
    html.scratchName.clear(true);
    if (j > i)
        appendLocatedRange(html.scratchName, text, i, j - 1);
    StructureStore *outline = structure();
    // Cleared ahead of the two returns below, so an end tag that closes nothing doesn't keep an
    // earlier match.
    tag.matchingNode = nullptr;
    if (outline == nullptr || html.scratchName.isEmpty())
        return;
    if (!html.openElements.mayBeOpen(html.scratchName.getString(), html.scratchName.length())) {
        dis->flags |= TagDis::flagUnmatchedEndTag;
        return;
    }
    // Read before addItem, which can move the current node: closedUpTo needs the node where
    // closing began. If </p> closes a p in a div while a b inside it is current, it gets the b and
    // the div.
    ZrNodeClass *before = outline->getCurrentNode();
    StructureItem item;
    item.kind = StructureItem::kindEndTag;
    item.text = &html.scratchName;
    if (mode == 1)
        item.setImplied();
    else
        item.setEndTagInSource();
    ZrNodeClass *closed = outline->addItem(&item);
    if (closed != nullptr)
        html.openElements.closedUpTo(before, closed->getParent());
    tag.matchingNode = closed;
}

void ValEngine::impliedStartTag(const wchar_t *name, const StrStoreEx *cause, int reason)
{
    if ((runFlags & runHtmlEndTagSeen) != 0 || name == nullptr)
        return;
    StructureStore *outline = structure();
    if (outline == nullptr)
        return;
    // A "body" needs its surroundings first: an open head is closed, then the current node is read
    // again, and at the root "html" is added. The recursion is one level deep, as "html" skips
    // this block.
    if (equalsAsciiNoCase(name, L"body")) {
        if (isNamed(outline->getCurrentNode(), L"head"))
            impliedEndTag(L"head", reason);
        if (outline->getCurrentNode() == outline->getRoot())
            impliedStartTag(L"html", cause, reason);
    }
    // A non-empty cause gives the place; without one, reason 8 uses the document's end, and other
    // reasons keep the current location.
    LocStore place = currentLoc;
    if (cause != nullptr && cause->isNotEmpty())
        cause->getLocation(place, static_cast<int64_t>(0), 4);
    else if (reason == 8)
        jobContext.job->document.getEndLocation(place);
    TagClass &tag = *currentTag;
    const ElementDefinitionCache::Definitions &definitions = tags.elementDefinitions.lookup(cfgStore, name, std::wcslen(name));
    // A name with no active definition counts as optional, but a value outside 0 to 2 becomes 0,
    // required: 3 or -1 gives 0.
    const int32_t requirement = definitions.active.empty() ? kEndTagOptional : definitions.active.front()->peekValue(0);
    tag.endTagRequirement = static_cast<uint8_t>(requirement >= 0 && requirement <= kEndTagNone ? requirement : 0);
    // Filled only now because the nested calls above overwrite the same scratchName.
    setLocatedText(html.scratchName, name, place);
    addElementToOutline(true);
}

// A null name closes the current node; otherwise the innermost open element of that name is
// closed.
void ValEngine::impliedEndTag(const wchar_t *name, int)
{
    StructureStore *outline = structure();
    if (outline == nullptr)
        return;
    ZrNodeClass *node = outline->getCurrentNode();
    if (name != nullptr) {
        if (!html.openElements.mayBeOpen(name))
            return;
        node = html.openElements.innermost(name).node;
    }
    // The root has no parent, so it is never closed here.
    if (node == nullptr || node->getParent() == nullptr || node->getTagName() == nullptr)
        return;
    html.scratchName.clear(true);
    // Taken from the node, not the argument, which may be null.
    html.scratchName.StrStore::setString(node->getTagName()->getString());
    ZrNodeClass *before = outline->getCurrentNode();
    StructureItem item;
    item.kind = StructureItem::kindEndTag;
    item.text = &html.scratchName;
    item.setImplied();
    ZrNodeClass *closed = outline->addItem(&item);
    if (closed != nullptr)
        html.openElements.closedUpTo(before, closed->getParent());
}

void ValEngine::impliedTagsForStartTag() {}

void ValEngine::matchAttributes() {}

void ValEngine::reportAttributeProblems() {}

void ValEngine::checkNameCase() {}

int32_t ValEngine::printWarning(uint32_t options, int32_t number, const LocStore *location, const wchar_t *text1,
                                const wchar_t *text2, int32_t int1, int32_t int2)
{
    return printNote(options, number, location, text1, text2, int1, int2);
}
