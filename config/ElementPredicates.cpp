/*
 * Answers content-model questions about a single node from its name, its attributes and, for some
 * elements, its ancestors. Name lists make the first selection, and elements whose class depends
 * on an attribute or ancestor are then tested one by one. Interactivity is decided in two steps,
 * first by name and then by tabindex, and the exception test relies on the flag that tells the two
 * apart. Several predicates catch an Exception and rethrow it with a message code of their own.
 */
#include "config/ElementPredicates.h"

#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/MessageIds.h"
#include "vocab/ElementNames.h"

namespace {

bool hasAttributeNoCase(const ZrNodeClass *node, const wchar_t *name)
{
    return node->findAttributeNoCaseWcs(name, 1) != nullptr;
}

// The attribute's value contains the word, ignoring case; false without the attribute.
bool attributeContains(const ZrNodeClass *node, const wchar_t *name, const wchar_t *word)
{
    // The attribute may be absent, and its record may have no value; both count as not containing
    // the word.
    NodeAttributeClass *record = node->findAttributeNoCaseWcs(name, 1);
    const StrStore *value = record != nullptr ? record->getValue() : nullptr;
    return value != nullptr && value->containsNoCase(word);
}

bool isHiddenInput(const ZrNodeClass *node)
{
    return node->isNamed(L"input") && attributeContains(node, L"type", L"hidden");
}

void setAttributeOut(const wchar_t **attribute, const wchar_t *name)
{
    if (attribute != nullptr)
        *attribute = name;
}

// true when the element is there; attribute is set when it is.
bool requireAttribute(const ZrNodeClass *node, const wchar_t *name, const wchar_t **attribute)
{
    if (!hasAttributeNoCase(node, name))
        return false;
    setAttributeOut(attribute, name);
    return true;
}

}  // namespace

bool ZrNodeClass::isNonBlankText() const
{
    return isText() && hasContent(1);
}

// Blank text is not flow content here, as it fails both the text test and the element test.
bool isFlowContent(const ZrNodeClass *node)
{
    try {
        if (node == nullptr)
            return false;
        if (node->isNonBlankText())
            return true;
        if (!node->isElement() || !node->isNamedInList(flowContentList))
            return false;
        // Being in the list is not enough for these two names, so they must be tested before the
        // general true below.
        if (node->isNamed(L"area"))
            return node->hasAncestorNamed(L"map");
        if (node->isNamed(L"style"))
            return hasAttributeNoCase(node, L"scoped");
        return true;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isFlowContentFault, e);
    }
}

// attribute is written only when a required attribute is found. For an input, or an element that
// needs no condition, it keeps its old value, so a caller that reads it has to set it to null
// first, as isInteractiveContent does.
bool isInteractiveContentByName(const ZrNodeClass *node, uint32_t, int32_t *, const wchar_t **attribute)
{
    try {
        if (node == nullptr || !node->isNamedInList(interactiveContentList))
            return false;
        if (node->isNamed(L"a"))
            return requireAttribute(node, L"href", attribute);
        if (node->isNamed(L"audio") || node->isNamed(L"video"))
            return requireAttribute(node, L"controls", attribute);
        if (node->isNamed(L"img") || node->isNamed(L"object"))
            return requireAttribute(node, L"usemap", attribute);
        if (node->isNamed(L"input"))
            return !isHiddenInput(node);
        return true;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isInteractiveContentByNameFault, e);
    }
}

// Both outputs are reset before any test, so they are defined on a false result too. The name test
// comes first: interactiveByTabindex is therefore set only for a node that is not interactive by
// name, even if an interactive one also has a tabindex.
bool ZrNodeClass::isInteractiveContent(uint32_t options, int32_t *flags, const wchar_t **attribute) const
{
    if (flags != nullptr)
        *flags = 0;
    setAttributeOut(attribute, nullptr);
    if (isInteractiveContentByName(this, options, flags, attribute))
        return true;
    if (!(options & interactiveIgnoreTabindex) && isElement() && hasAttributeNoCase(this, L"tabindex")) {
        if (flags != nullptr)
            *flags |= interactiveByTabindex;
        setAttributeOut(attribute, L"tabindex");
        return true;
    }
    return false;
}

bool isInteractiveContentException(const ZrNodeClass *node)
{
    if (node == nullptr || !node->isElement())
        return false;
    if (node->isNamed(L"a") || node->isNamed(L"button") || node->isNamed(L"th"))
        return true;
    if (node->isNamed(L"input")) {
        // The type value only has to contain one of these words, in any case. An input without a
        // type attribute is no exception, and neither is one with another type, even if it has a
        // tabindex.
        for (const wchar_t *type : {L"radio", L"checkbox", L"submit", L"image", L"reset", L"button"}) {
            if (attributeContains(node, L"type", type))
                return true;
        }
        return false;
    }
    if (node->isNamed(L"select")) {
        if (hasAttributeNoCase(node, L"multiple"))
            return true;
        NodeAttributeClass *size = node->findAttributeNoCaseWcs(L"size", 1);
        const StrStore *value = size != nullptr ? size->getValue() : nullptr;
        // A size of "4" makes the select an exception, a size of "1" or a missing size does not.
        return value != nullptr && value->toLong() > 1;
    }
    // The flag must be tested as well as the result, because an element interactive by its name
    // also returns true but leaves the flag at 0.
    int32_t flags = 0;
    return node->isInteractiveContent(0, &flags, nullptr) && (flags & interactiveByTabindex) != 0;
}

// The option skips only the list of names; a hidden input is refused either way.
bool isLabelableElement(const ZrNodeClass *node, uint32_t options)
{
    try {
        if (node == nullptr || !node->isElement())
            return false;
        if (!(options & labelableNameChecked) && !node->isNamedInList(labelableElementList))
            return false;
        return !isHiddenInput(node);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isLabelableElementFault, e);
    }
}

// The walk starts at the node itself, not at its parent. Take a transparent element inside one
// from phrasingParentList: without the flag the result is phrasingParentTransparent and parent is
// the inner element; with the flag it is phrasingParentPhrasing and parent is the outer one.
int32_t getPhrasingParentKind(const ZrNodeClass *node, const ZrNodeClass **parent, uint32_t flags)
{
    if (parent != nullptr)
        *parent = nullptr;
    // A loop, not a call per level: transparent ancestors may nest arbitrarily deep.
    for (; node != nullptr && node->isElement(); node = node->getParent()) {
        const StrStore *name = node->getTagName();
        const bool transparent =
            node->isNamedInList(transparentElementList) || (name != nullptr && isCustomElementName(name->getString()));
        if (transparent && (flags & phrasingParentLookThrough))
            continue;
        if (parent != nullptr)
            *parent = node;
        if (transparent)
            return phrasingParentTransparent;
        // Tested before the phrasing list, so these two names get their own kind whether or not
        // the list has them.
        if (node->isNamed(L"legend") || node->isNamed(L"summary"))
            return phrasingParentLegendOrSummary;
        return node->isNamedInList(phrasingParentList) ? phrasingParentPhrasing : phrasingParentNone;
    }
    // Reached when the walk runs out of elements; parent is then null. phrasingParentNone from
    // inside the loop differs in that parent names the element that decided it.
    return phrasingParentNone;
}
