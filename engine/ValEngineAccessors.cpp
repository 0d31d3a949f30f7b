// What the rules, the rule built-ins, the check programs and the CSS checker read of the tag
// being validated and of the document outline. Nothing here changes state or reports.
#include "api/StructureStore.h"
#include "config/ZrNodeClass.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"

ZrNodeClass *currentNode(const ValEngine &engine)
{
    const StructureStore *outline = structure(engine);
    return outline != nullptr ? outline->getCurrentNode() : nullptr;
}

ZrNodeClass *currentTagNode(const ValEngine &engine)
{
    const StructureStore *outline = structure(engine);
    return outline != nullptr ? outline->getLastNode() : nullptr;
}

ZrNodeClass *currentNodeLastChild(const ValEngine &engine)
{
    const ZrNodeClass *node = currentNode(engine);
    return node != nullptr ? node->lastChild() : nullptr;
}

const StrStore *currentNodeName(const ValEngine &engine)
{
    // The outline's root is no element and has no name.
    const ZrNodeClass *node = currentNode(engine);
    return node != nullptr && node->getParent() != nullptr ? node->getTagName() : nullptr;
}

ZrNodeClass *reportNodeOrCurrent(const ValEngine &engine)
{
    return engine.htmlRun().problemNode != nullptr ? engine.htmlRun().problemNode : currentNode(engine);
}

TagDisAtt *currentAttribute(const ValEngine &engine)
{
    if (engine.tagCursor().tag == nullptr || engine.tagCursor().entryIndex < 1)
        return nullptr;
    const TagDis &dis = engine.tagCursor().tag->tagDis;
    const uint64_t at = static_cast<uint64_t>(engine.tagCursor().entryIndex);
    return dis.isValidIndex(at) ? dis.getEntry(at) : nullptr;
}
