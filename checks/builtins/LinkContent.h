#pragma once
// Where a link's content ends in the page a browser builds: an <a> start tag while a link is
// open closes that link, so its text ends where a link inside it begins (one inside svg or math
// is a foreign element and closes nothing). Reading a link only up to there keeps nested
// unclosed links linear: each node is read by the nearest link around it alone.
#include <cstdint>
#include <vector>

#include "config/ZrNodeClass.h"

namespace linkcontent {

// The first link below the element in document order, outside svg and math; null without one.
const ZrNodeClass *firstNestedLink(const ZrNodeClass &element);
// Whether the element is a link whose content ends at a nested one: null for anything else.
const ZrNodeClass *contentEnd(const ZrNodeClass &element);

struct Frame {
    const ZrNodeClass *node;
    uint64_t next;
};

// Calls leaf(node, top) for each node below top that is not an element, in document order, up
// to stop (null: to the end); as ZrNodeClass::walkLeavesBelow with elements entered.
template <class Leaf>
void walkLeavesBefore(const ZrNodeClass &top, const ZrNodeClass *stop, std::vector<Frame> &stack, Leaf &&leaf)
{
    stack.clear();
    stack.push_back({&top, 0});
    while (!stack.empty()) {
        Frame &frame = stack.back();
        if (frame.next >= frame.node->getChildCount()) {
            stack.pop_back();
            continue;
        }
        const bool atTop = stack.size() == 1;
        const ZrNodeClass *child = frame.node->childAt(static_cast<int64_t>(frame.next++));
        if (child == stop)
            return;
        if (child->isElement()) {
            if (child->hasChildren())
                stack.push_back({child, 0});
            continue;
        }
        if (!leaf(*child, atTop))
            return;
    }
}

}  // namespace linkcontent
