/*
 * Finds where a link's content stops by searching the tree below it for the first nested link.
 * contentEnd lets only links through to firstNestedLink, which walks depth first with its own
 * stack, so deep nesting does not use up the call stack.
 */
#include "checks/builtins/LinkContent.h"

#include "core/StrStore.h"

namespace linkcontent {

namespace {

// The names are told apart by their lengths first: this runs at the end of every link.
bool isNamedOfLength(const ZrNodeClass &node, const wchar_t *name, size_t length)
{
    const StrStore *tag = node.getTagName();
    return tag != nullptr && tag->length() == length && tag->equalsNoCase(name);
}

bool isLink(const ZrNodeClass &node)
{
    return isNamedOfLength(node, L"a", 1);
}

bool isForeignRoot(const ZrNodeClass &node)
{
    return isNamedOfLength(node, L"svg", 3) || isNamedOfLength(node, L"math", 4);
}

}  // namespace

const ZrNodeClass *firstNestedLink(const ZrNodeClass &element)
{
    // Most links hold text alone.
    bool elementChild = false;
    for (uint64_t i = 0; i < element.getChildCount() && !elementChild; i++)
        elementChild = element.childAt(static_cast<int64_t>(i))->isElement();
    if (!elementChild)
        return nullptr;
    // Kept between calls to reuse its memory. It must be cleared first, since returning a found
    // link leaves frames behind.
    thread_local std::vector<ZrNodeClass::WalkFrame> stack;
    stack.clear();
    stack.push_back({&element, 0});
    while (!stack.empty()) {
        ZrNodeClass::WalkFrame &frame = stack.back();
        if (frame.next >= frame.node->getChildCount()) {
            stack.pop_back();
            continue;
        }
        // The position is advanced before the push below, which may move the frames and leave this
        // reference dangling.
        const ZrNodeClass *child = frame.node->childAt(static_cast<int64_t>(frame.next++));
        if (child == nullptr || !child->isElement())
            continue;
        if (isLink(*child))
            return child;
        // Children of svg and math are never visited.
        if (child->hasChildren() && !isForeignRoot(*child))
            stack.push_back({child, 0});
    }
    return nullptr;
}

const ZrNodeClass *contentEnd(const ZrNodeClass &element)
{
    return element.isElement() && isLink(element) ? firstNestedLink(element) : nullptr;
}

}  // namespace linkcontent
