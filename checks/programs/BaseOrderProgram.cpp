// Program 127: a base with href resolves the URLs of what follows it, so it must come before
// every element with a URL attribute. Asked at the document's first such base, it looks through
// what the tree holds so far: at most one walk a document.
#include <utility>
#include <vector>

#include "api/StructureStore.h"
#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "config/ZrNodeClass.h"
#include "engine/EngineServices.h"

namespace {

struct UrlAttribute {
    const wchar_t *element;  // null: any element
    const wchar_t *attribute;
};

// Current HTML's attributes whose values are URLs (itemtype's are absolute, which a base leaves
// alone; the html element's manifest is read without it).
constexpr UrlAttribute kUrlAttributes[] = {
    {L"a", L"href"},
    {L"a", L"ping"},
    {L"area", L"href"},
    {L"area", L"ping"},
    {L"link", L"href"},
    {L"img", L"src"},
    {L"iframe", L"src"},
    {L"embed", L"src"},
    {L"script", L"src"},
    {L"source", L"src"},
    {L"track", L"src"},
    {L"audio", L"src"},
    {L"video", L"src"},
    {L"video", L"poster"},
    {L"input", L"src"},
    {L"input", L"formaction"},
    {L"button", L"formaction"},
    {L"object", L"data"},
    {L"form", L"action"},
    {L"blockquote", L"cite"},
    {L"q", L"cite"},
    {L"del", L"cite"},
    {L"ins", L"cite"},
    {nullptr, L"itemid"},
};

bool hasUrlAttribute(const ZrNodeClass &element, const StrStore &name)
{
    for (const UrlAttribute &entry : kUrlAttributes) {
        if (entry.element != nullptr && !name.equalsNoCase(entry.element))
            continue;
        if (element.findAttributeNoCaseWcs(entry.attribute, 0) != nullptr)
            return true;
    }
    return false;
}

// Whether an element of the tree, outside template contents and other than a base, has a URL
// attribute. An explicit stack: the tree may be as deep as the document makes it.
bool urlAttributeInTree(const ZrNodeClass &root)
{
    std::vector<std::pair<const ZrNodeClass *, uint64_t>> stack;
    stack.emplace_back(&root, 0);
    while (!stack.empty()) {
        auto &[node, next] = stack.back();
        if (next >= node->getChildCount()) {
            stack.pop_back();
            continue;
        }
        const ZrNodeClass *child = node->childAt(static_cast<int64_t>(next++));
        if (child == nullptr || !child->isElement() || child->getTagName() == nullptr)
            continue;
        const StrStore &name = *child->getTagName();
        if (name.equalsNoCase(L"template"))
            continue;
        if (!name.equalsNoCase(L"base") && hasUrlAttribute(*child, name))
            return true;
        if (child->hasChildren())
            stack.emplace_back(child, 0);
    }
    return false;
}

}  // namespace

namespace checks {

int64_t runProgram127(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    StructureStore *tree = engine != nullptr ? structureStore(*engine) : nullptr;
    const CurrentTag tag(engine);
    if (tree == nullptr || !tag.ok() || !urlAttributeInTree(*tree->getRoot()))
        return 0;
    const LocStore place = tag.namePlace(0);
    report(interpreter, CheckMessage::baseAfterUrlAttribute, &place);
    return 0;
}

}  // namespace checks
