#pragma once
// Element names and walks over the elements of an outline, as the check programs read them.
#include <cstdint>
#include <cwchar>
#include <utility>
#include <vector>

#include "config/ZrNodeClass.h"
#include "config/ZrNodeWalk.h"
#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/WideText.h"

namespace checks {

// The node's tag name as written, "" for none.
inline const wchar_t *nameOf(const ZrNodeClass &node)
{
    const StrStore *name = node.getTagName();
    return name != nullptr ? name->getString() : L"";
}

// An element of that name (letter case ignored).
inline bool isNamed(const ZrNodeClass *node, const wchar_t *name)
{
    if (node == nullptr || !node->isElement())
        return false;
    const wchar_t *own = nameOf(*node);
    // The comparison's own first step where both first letters are ASCII, without the call: the
    // walks ask this of every element, and most differ there.
    const auto ascii = [](wchar_t c) { return static_cast<uint32_t>(c) < 0x80; };
    if (ascii(own[0]) && ascii(name[0]) && asciiToLower(own[0]) != asciiToLower(name[0]))
        return false;
    return equalsNoCase(own, name);
}

// The attribute findAttributeNoCaseWcs(name, 0) finds (the name entry counts as well), without
// first giving a bare element a record of its own name: the whole-document walks ask this of
// every element, and most have no attributes.
inline NodeAttributeClass *attributeNoCase(const ZrNodeClass &node, const wchar_t *name)
{
    const StrStore *tag = node.getTagName();
    const int64_t length = static_cast<int64_t>(std::wcslen(name));
    if (tag != nullptr && tag->equalsNoCase(name, length))
        return node.findAttributeNoCaseWcs(name, 0);
    int64_t at = 0;
    return node.isElement() && node.getAttributeIndexNoCase(name, length, &at) ? node.getAttributeRecord(at) : nullptr;
}

// math and svg, whose content is not HTML.
inline bool isForeignRoot(const ZrNodeClass &node)
{
    const wchar_t *name = nameOf(node);
    // Asked of every element a walk meets: most are answered by their first letter.
    const wchar_t first = static_cast<wchar_t>(name[0] | 0x20);
    if (first != L'm' && first != L's')
        return false;
    return equalsAsciiNoCase(name, L"math") || equalsAsciiNoCase(name, L"svg");
}

// Every element below the top in document order, except those skip() answers true for, which
// are neither visited nor entered; a loop that goes back up by the nodes' parents, so nesting
// depth costs neither stack nor memory. The visitor answers false to stop.
template <typename Skip, typename Visit>
void forEachElementBelow(const ZrNodeClass &top, Skip skip, Visit visit)
{
    const ZrNodeClass *node = &top;
    uint64_t next = 0;
    for (;;) {
        if (next >= node->getChildCount()) {
            if (!stepUpToNextSibling(node, next, &top))
                return;
            continue;
        }
        // next is below the count just read: the slot is read without getChild's second test.
        ZrNodeClass *child = node->childAt(static_cast<int64_t>(next++));
        if (child == nullptr || !child->isElement() || skip(*child))
            continue;
        if (!visit(*child))
            return;
        node = child;
        next = 0;
    }
}

// The same, never entering math or svg.
template <typename Visit>
void forEachElementBelow(const ZrNodeClass &top, Visit visit)
{
    forEachElementBelow(top, isForeignRoot, visit);
}

}  // namespace checks
