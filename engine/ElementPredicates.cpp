/*
 * Sorts a node into phrasing or heading content by testing its name against fixed lists first and
 * the custom-element rule afterwards, so the engine's options matter only for names the lists
 * leave undecided. An Exception on the way leaves through rethrowWithCode under the predicate's
 * own code.
 */
#include "engine/ElementPredicates.h"

#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "engine/EngineRun.h"
#include "engine/ValEngine.h"
#include "vocab/ElementNames.h"

namespace {

bool isCustomElement(const ZrNodeClass *node, const ValEngine *engine)
{
    const StrStore *name = node->getTagName();
    if (name == nullptr)
        return false;
    // With an engine the prefix rule below is never reached: while checking is off, even "amp-img"
    // gives false.
    if (engine != nullptr)
        return isCustomElementsChecking(*engine) && isCustomElementName(name->getString());
    return beginsWithAsciiNoCase(name->getString(), L"amp-");
}

bool hasAttributeNoCase(const ZrNodeClass *node, const wchar_t *name)
{
    return node->findAttributeNoCaseWcs(name, 1) != nullptr;
}

}  // namespace

bool isPhrasingContent(const ZrNodeClass *node, const ValEngine *engine)
{
    try {
        if (node == nullptr)
            return false;
        if (node->isText())
            return true;
        if (!node->isElement())
            return false;
        if (node->isNamedInList(phrasingContentList)) {
            // The answer is final: an "area" outside a "map" does not go on to the later tests.
            if (node->isNamed(L"area"))
                return node->hasAncestorNamed(L"map");
            // Either attribute is enough; with neither, the element is refused despite being
            // listed.
            if (node->isNamed(L"meta") || node->isNamed(L"link"))
                return hasAttributeNoCase(node, L"itemprop") || hasAttributeNoCase(node, L"property");
            return true;
        }
        if (isCustomElement(node, engine))
            return true;
        return node->isNamedInList(obsoletePhrasingList);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isPhrasingContentFault, e);
    }
}

bool isHeadingContent(const ZrNodeClass *node, const ValEngine *engine)
{
    try {
        if (node == nullptr || node->getTagName() == nullptr)
            return false;
        if (node->isNamedInList(headingList))
            return true;
        // An "hgroup" without a heading inside is false at once, whatever the engine says.
        if (node->isNamed(L"hgroup"))
            return node->hasDescendantNamedInList(headingList);
        return isCustomElement(node, engine);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isHeadingContentFault, e);
    }
}
