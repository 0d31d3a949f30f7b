// What the rules, the rule built-ins, the check programs and the CSS checker read of the tag
// being validated and of the document outline. Nothing here changes state or reports.
#include "api/StructureStore.h"
#include "config/ZrNodeClass.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"

ZrNodeClass *ValEngine::currentNode() const
{
    const StructureStore *outline = structure();
    return outline != nullptr ? outline->getCurrentNode() : nullptr;
}

ZrNodeClass *ValEngine::currentTagNode() const
{
    const StructureStore *outline = structure();
    return outline != nullptr ? outline->getLastNode() : nullptr;
}

ZrNodeClass *ValEngine::currentNodeLastChild() const
{
    const ZrNodeClass *node = currentNode();
    return node != nullptr ? node->lastChild() : nullptr;
}

const StrStore *ValEngine::currentNodeName() const
{
    // The outline's root is no element and has no name.
    const ZrNodeClass *node = currentNode();
    return node != nullptr && node->getParent() != nullptr ? node->getTagName() : nullptr;
}

ZrNodeClass *ValEngine::reportNodeOrCurrent() const
{
    return htmlRun().problemNode != nullptr ? htmlRun().problemNode : currentNode();
}

TagDisAtt *ValEngine::currentAttribute() const
{
    if (tagCursor().tag == nullptr || tagCursor().entryIndex < 1)
        return nullptr;
    const TagDis &dis = tagCursor().tag->tagDis;
    const uint64_t at = static_cast<uint64_t>(tagCursor().entryIndex);
    return dis.isValidIndex(at) ? dis.getEntry(at) : nullptr;
}
