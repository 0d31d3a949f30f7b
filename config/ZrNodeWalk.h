#pragma once
// The shared step of the walks that keep no stack of their own and go back up by the nodes'
// parents, so that nesting depth costs neither stack nor memory.
#include <cstdint>

#include "config/ZrNodeClass.h"

// The walk is done with node's children: it moves on to the parent's next child, node becoming
// the parent and next that child's index. False when node is top, or has come loose from the
// tree, and the walk is over.
inline bool stepUpToNextSibling(const ZrNodeClass *&node, uint64_t &next, const ZrNodeClass *top)
{
    if (node == top)
        return false;
    const ZrNodeClass *up = node->getParent();
    const int64_t at = up != nullptr ? up->getIndexInParent(node) : -1;
    if (at < 0)
        return false;
    node = up;
    next = static_cast<uint64_t>(at) + 1;
    return true;
}
