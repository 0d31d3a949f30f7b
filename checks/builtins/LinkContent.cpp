#include "checks/builtins/LinkContent.h"

namespace linkcontent {

namespace {

bool isForeignRoot(const ZrNodeClass &node)
{
    return node.isNamed(L"svg") || node.isNamed(L"math");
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
    thread_local std::vector<Frame> stack;
    stack.clear();
    stack.push_back({&element, 0});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next >= frame.node->getChildCount()) {
            stack.pop_back();
            continue;
        }
        const ZrNodeClass *child = frame.node->childAt(static_cast<int64_t>(frame.next++));
        if (child == nullptr || !child->isElement())
            continue;
        if (child->isNamed(L"a"))
            return child;
        if (child->hasChildren() && !isForeignRoot(*child))
            stack.push_back({child, 0});
    }
    return nullptr;
}

const ZrNodeClass *contentEnd(const ZrNodeClass &element)
{
    return element.isElement() && element.isNamed(L"a") ? firstNestedLink(element) : nullptr;
}

}  // namespace linkcontent
