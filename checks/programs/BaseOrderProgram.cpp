// Program 127: a base with href resolves the URLs of what follows it, so it must come before
// every element with a URL attribute. Asked at the document's first such base, it looks through
// what the tree holds so far: at most one walk a document.
#include "api/StructureStore.h"
#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "checks/programs/ElementWalk.h"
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
// attribute.
bool urlAttributeInTree(const ZrNodeClass &root)
{
    bool found = false;
    checks::forEachElementBelow(
        root,
        [](const ZrNodeClass &element) {
            const StrStore *name = element.getTagName();
            return name == nullptr || name->equalsNoCase(L"template");
        },
        [&found](const ZrNodeClass &element) {
            const StrStore &name = *element.getTagName();
            found = !name.equalsNoCase(L"base") && hasUrlAttribute(element, name);
            return !found;
        });
    return found;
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
