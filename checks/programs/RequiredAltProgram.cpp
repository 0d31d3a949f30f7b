// Program 57: the text alternatives current HTML requires (img, area with href, input of type
// image), judged once the document is complete, since an image's figure caption may follow it.
#include <cwchar>
#include <unordered_map>
#include <vector>

#include "api/StructureStore.h"
#include "checks/programs/CheckPrograms.h"
#include "checks/programs/ElementWalk.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace {

using checks::attributeNoCase;
using checks::isNamed;
using checks::nameOf;

const StrStore *valueOf(const ZrNodeClass &node, const wchar_t *name)
{
    NodeAttributeClass *attribute = attributeNoCase(node, name);
    if (attribute == nullptr)
        return nullptr;
    static const StrStore empty;
    const StrStore *value = attribute->getValue();
    return value != nullptr ? value : &empty;
}

// A figcaption child holding an element or text other than white space.
bool hasCaption(const ZrNodeClass &figure)
{
    for (uint64_t i = 0; i < figure.getChildCount(); i++) {
        const ZrNodeClass *child = figure.getChild(static_cast<int64_t>(i));
        if (!isNamed(child, L"figcaption"))
            continue;
        if (child->hasContent(0))
            return true;
        for (uint64_t j = 0; j < child->getChildCount(); j++)
            if (const ZrNodeClass *item = child->getChild(static_cast<int64_t>(j));
                item != nullptr && item->isElement())
                return true;
    }
    return false;
}

// Whether the nearest figure around a node has a caption (false without a figure), kept for
// every node a walk passed: images deep in a page of many climb each ancestor once.
using CaptionAbove = std::unordered_map<const ZrNodeClass *, bool>;

bool captionAbove(const ZrNodeClass *start, CaptionAbove &known)
{
    std::vector<const ZrNodeClass *> passed;
    bool answer = false;
    for (const ZrNodeClass *at = start; at != nullptr; at = at->getParent()) {
        if (const auto found = known.find(at); found != known.end()) {
            answer = found->second;
            break;
        }
        passed.push_back(at);
        if (isNamed(at, L"figure")) {
            answer = hasCaption(*at);
            break;
        }
    }
    for (const ZrNodeClass *node : passed)
        known.emplace(node, answer);
    return answer;
}

// HTML's cases where an image may go without alt: a non-empty title, a caption of its figure, or
// the generator's own marker.
bool imageMayLackAlt(const ZrNodeClass &image, CaptionAbove &known)
{
    const StrStore *title = valueOf(image, L"title");
    if (title != nullptr && title->isNotEmpty())
        return true;
    if (attributeNoCase(image, L"generator-unable-to-provide-required-alt") != nullptr)
        return true;
    return captionAbove(image.getParent(), known);
}

}  // namespace

namespace checks {

int64_t runProgram57(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isHtml5OrNoDocType(*engine))
        return 0;
    StructureStore *outline = structureStore(*engine);
    if (outline == nullptr || outline->getRoot() == nullptr)
        return 0;
    CaptionAbove known;
    forEachElementBelow(*outline->getRoot(), [&interpreter, &known](const ZrNodeClass &element) {
        const wchar_t *name = nameOf(element);
        // The alt attribute is looked for only on the three elements that need one; their first
        // letters answer for most elements of a page.
        const wchar_t first = static_cast<wchar_t>(name[0] | 0x20);
        if (first != L'i' && first != L'a')
            return true;
        const wchar_t *part = nullptr;
        if (equalsAsciiNoCase(name, L"img")) {
            if (valueOf(element, L"alt") == nullptr && !imageMayLackAlt(element, known))
                part = L"img";
        } else if (equalsAsciiNoCase(name, L"area")) {
            if (valueOf(element, L"alt") == nullptr && valueOf(element, L"href") != nullptr)
                part = L"area";
        } else if (equalsAsciiNoCase(name, L"input")) {
            const StrStore *type = valueOf(element, L"type");
            if (type != nullptr && type->equalsNoCase(L"image")) {
                const StrStore *alt = valueOf(element, L"alt");
                if (alt == nullptr || alt->isEmpty())
                    part = alt == nullptr ? L"input" : L"input-empty";
            }
        }
        if (part != nullptr) {
            LocStore place;
            element.getTagNameLocation(place);
            report(interpreter, CheckMessage::requiredAltMissing, &place, {.text1 = name}, {part});
        }
        return true;
    });
    return 0;
}

}  // namespace checks
