// Program 20: one walk of the finished outline for form controls that no label names, with the
// advice on title attributes. Runs once at the end of the document.
#include <cwchar>
#include <unordered_map>
#include <vector>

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

// The nearest element above a node that the test picks, each node's answer kept: a walk up from
// every control would cost the depth of the outline per control, and controls nest in each other.
template <typename Test>
class NearestAbove {
public:
    explicit NearestAbove(Test test) : test(test) {}

    const ZrNodeClass *of(const ZrNodeClass &node)
    {
        path.clear();
        const ZrNodeClass *found = nullptr;
        for (const ZrNodeClass *at = node.getParent(); at != nullptr; at = at->getParent()) {
            if (const auto known = nearest.find(at); known != nearest.end()) {
                found = known->second;
                break;
            }
            if (at->isElement() && test(*at)) {
                found = at;
                nearest.emplace(at, at);
                break;
            }
            path.push_back(at);
        }
        for (const ZrNodeClass *at : path)
            nearest.emplace(at, found);
        return found;
    }

private:
    Test test;
    // A node's answer counts the node itself.
    std::unordered_map<const ZrNodeClass *, const ZrNodeClass *> nearest;
    std::vector<const ZrNodeClass *> path;
};

bool isLabel(const ZrNodeClass &node)
{
    return equalsNoCase(nameOf(node), L"label");
}

bool hasAriaLabel(const ZrNodeClass &node)
{
    return attributeOf(node, L"aria-label") != nullptr;
}

// Which controls the labels without a for attribute are the own labels of.
class ImplicitLabels {
public:
    // Inside a <label> without a for attribute, as the first labelable element in it: that
    // label is the control's own.
    bool has(const ZrNodeClass &node)
    {
        const ZrNodeClass *label = labels.of(node);
        if (label == nullptr || attributeOf(*label, L"for") != nullptr)
            return false;
        auto known = firstLabelable.find(label);
        if (known == firstLabelable.end()) {
            const ZrNodeClass *first = nullptr;
            checks::forEachElementBelow(*label, [&first](ZrNodeClass &element) {
                if (!isLabelableElement(&element, 0))
                    return true;
                first = &element;
                return false;
            });
            known = firstLabelable.emplace(label, first).first;
        }
        return known->second == &node;
    }

private:
    NearestAbove<bool (*)(const ZrNodeClass &)> labels{isLabel};
    std::unordered_map<const ZrNodeClass *, const ZrNodeClass *> firstLabelable;
};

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
        const bool implicitLabel = implicitLabels.has(node);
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
        if ((getDocTypeFlags(engine) & kDocTypeWaiAria) != 0 && ariaLabelled.of(node) != nullptr)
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
    ImplicitLabels implicitLabels;
    // The parent or one of its ancestors carries aria-label.
    NearestAbove<bool (*)(const ZrNodeClass &)> ariaLabelled{hasAriaLabel};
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
