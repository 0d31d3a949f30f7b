// Program 20: one walk of the finished outline for form controls that no label names, with the
// advice on title attributes. Runs once at the end of the document.
#include <cwchar>

#include "api/StructureStore.h"
#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/ElementWalk.h"
#include "checks/programs/NameSet.h"
#include "config/ElementPredicates.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/IntHelpers.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

// The controls the walk looks at, asked of every element.
const wchar_t *const kControlNames[] = {L"input", L"select", L"textarea", nullptr};
const checks::NameSet kControls{kControlNames};

constexpr uint32_t kDocTypeWaiAria = 0x2000000;

using checks::nameOf;

NodeAttributeClass *attributeOf(const ZrNodeClass &node, const wchar_t *name)
{
    return node.findAttributeNoCaseWcs(name, 0);
}

StrStore valueOf(NodeAttributeClass &attribute)
{
    const StrStore *value = attribute.getValue();
    return value != nullptr ? StrStore(*value) : StrStore();
}

// The parent or one of its ancestors carries aria-label.
bool hasAriaLabelInContext(const ZrNodeClass &node)
{
    for (const ZrNodeClass *at = node.getParent(); at != nullptr; at = at->getParent())
        if (at->isElement() && attributeOf(*at, L"aria-label") != nullptr)
            return true;
    return false;
}

// A value with more than white space in it (an empty aria-label names nothing).
bool hasWords(const ZrNodeClass &node, const wchar_t *name)
{
    NodeAttributeClass *attribute = attributeOf(node, name);
    return attribute != nullptr && valueOf(*attribute).hasNonHtmlWhitespace();
}

}  // namespace

namespace checks {

bool hasOwnAriaName(const ZrNodeClass &node)
{
    return hasWords(node, L"aria-label") || hasWords(node, L"aria-labelledby");
}

}  // namespace checks

namespace {

using checks::hasOwnAriaName;

// Inside a <label> without a for attribute, as the first labelable element in it: that label
// is the control's own.
bool hasImplicitLabel(const ZrNodeClass &node)
{
    for (const ZrNodeClass *at = node.getParent(); at != nullptr; at = at->getParent()) {
        if (!at->isElement() || !equalsNoCase(nameOf(*at), L"label"))
            continue;
        if (attributeOf(*at, L"for") != nullptr)
            return false;
        const ZrNodeClass *first = nullptr;
        checks::forEachElementBelow(*at, [&first](ZrNodeClass &element) {
            if (!isLabelableElement(&element, 0))
                return true;
            first = &element;
            return false;
        });
        return first == &node;
    }
    return false;
}

class LabelCheck {
public:
    LabelCheck(InterpreterW &interpreter, ValEngine &engine)
        : in(interpreter), engine(engine), wcag1(isValidatorFlags2Bit21(engine)), s508(isValidatorFlags2Bit22(engine)),
          wcag2(isWcag2Checking(engine)), general(!wcag1 && !s508 && !wcag2)
    {}

    void control(ZrNodeClass &node)
    {
        const wchar_t *e = nameOf(node);
        if (NodeAttributeClass *title = attributeOf(node, L"title")) {
            titleSubstitute(*title);
            return;
        }
        if (equalsNoCase(e, L"input")) {
            if (NodeAttributeClass *type = attributeOf(node, L"type")) {
                const StrStore value = valueOf(*type);
                static const wchar_t *const exempt[] = {L"hidden", L"submit", L"reset", L"image", L"button"};
                for (const wchar_t *word : exempt)
                    if (equalsNoCase(value.getString(), word))
                        return;
            }
        }
        if ((getDocTypeFlags(engine) & kDocTypeWaiAria) != 0 && hasOwnAriaName(node))
            return;
        // WCAG 1.0 and Section 508 ask for a label associated by id; the others take the label
        // the control sits in.
        const bool implicitLabel = hasImplicitLabel(node);
        if (implicitLabel && !wcag1 && !s508)
            return;
        LocStore place;
        node.getTagNameLocation(place);
        if (NodeAttributeClass *idAttribute = attributeOf(node, L"id")) {
            const StrStore id = valueOf(*idAttribute);
            if (!checks::ruleArrayHolds(in, L"labelforarray", id.getString(), id.length()))
                idMessages(e, id, place, implicitLabel);
            else
                titleHelp(id, place);
            return;
        }
        if ((getDocTypeFlags(engine) & kDocTypeWaiAria) != 0 && hasAriaLabelInContext(node))
            return;
        noIdMessages(e, place, implicitLabel);
    }

private:
    void titleSubstitute(NodeAttributeClass &title)
    {
        if (incrementMsgCount(in, L"titlesubforlabelaccessibility_msgcount") != 1)
            return;
        LocStore place;
        title.getNameLocation(place);
        report(in, wcag2 ? CheckMessage::titleAsLabelWcag2 : CheckMessage::titleAsLabel, &place,
               {.text1 = title.name.getString()});
    }

    void titleHelp(const StrStore &id, const LocStore &place)
    {
        if (!wcag2 || !isWcag2LevelAAA(engine))
            return;
        if (incrementMsgCount(in, L"titleattforcshelpaccessibility_msgcount") > 5)
            return;
        report(in, CheckMessage::titleForHelp, &place, {.text1 = id.getString()});
    }

    void idMessages(const wchar_t *e, const StrStore &id, const LocStore &place, bool implicitLabel)
    {
        const CheckArgs args{.text1 = e, .text2 = id.getString()};
        if (wcag1)
            report(in, CheckMessage::labelForIdWcag1, &place, args);
        if (wcag2 && !implicitLabel)
            report(in, CheckMessage::labelForIdWcag2, &place, args);
        if (s508)
            report(in, CheckMessage::labelForIdSection508, &place, args);
        if (general && !implicitLabel)
            report(in, CheckMessage::labelForId, &place, args);
    }

    void noIdMessages(const wchar_t *e, const LocStore &place, bool implicitLabel)
    {
        const CheckArgs args{.text1 = e};
        if (wcag1)
            report(in, CheckMessage::labelNoIdWcag1, &place, args);
        if (wcag2 && !implicitLabel)
            report(in, CheckMessage::labelNoIdWcag2, &place, args);
        if (s508)
            report(in, CheckMessage::labelNoIdSection508, &place, args);
        if (general && !implicitLabel)
            report(in, CheckMessage::labelNoId, &place, args);
    }

    InterpreterW &in;
    ValEngine &engine;
    const bool wcag1, s508, wcag2, general;
};

}  // namespace

namespace checks {

int64_t runProgram20(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isAccessibilityChecking(*engine))
        return 0;
    StructureStore *outline = structureStore(*engine);
    if (outline == nullptr || outline->getRoot() == nullptr)
        return 0;
    LabelCheck check(interpreter, *engine);
    forEachElementBelow(*outline->getRoot(), [&check](ZrNodeClass &element) {
        if (kControls.contains(nameOf(element)))
            check.control(element);
        return true;
    });
    return 0;
}

}  // namespace checks
