// Small services of the engine for the code that runs inside a validation: the style
// attribute checked on demand, the tag table for HTML inside MathML text, the outline's nodes,
// nested-document records and one-line members of the engine's state words.
#include "api/FlagValues.h"
#include "api/NestedDocument.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/WideText.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"

namespace {

constexpr uint32_t kStyleChecked = 0x200;     // TagDis flags
constexpr uint32_t kForeignTextPoint = 0x10;  // run().modeFlags: inside a MathML text integration point
constexpr int32_t kSecondTagTable = 1;

}  // namespace

int ValEngine::setTagDisStyleSsg(uint32_t flags)
{
    try {
        TagDis &dis = tagCursor().tag->tagDis;
        if ((dis.flags & kStyleChecked) != 0)
            return 1;
        dis.flags |= kStyleChecked;
        if ((flags & 0x4) != 0 && !isOptionSet(StyleCheckerFlag::styleAttributeForm))
            return 1;
        const int64_t at = dis.findAttNoCase(L"style");
        if (at <= 0)
            return 0;
        if (!isCssChecking())
            return 1;
        const StyleCheckerCalls *css = styleCheckerCalls();
        if (css == nullptr || css->parseStyleAttribute == nullptr || run().styleChecker == nullptr)
            return 1;
        TagDisAtt *style = dis.getEntry(static_cast<uint64_t>(at));
        const uint32_t mode = (flags & 0x4) != 0 ? 0xC0000 : 0x40000;
        return css->parseStyleAttribute(run().styleChecker, dis.getAtt(0)->name(), style->valueText(), mode);
    } catch (const Exception &e) {
        StrStore text(L"2011041106 in setTagDisStyleSsg(): ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}

bool ValEngine::styleAttributeHasProperty(const wchar_t *name)
{
    if (tagCursor().tag == nullptr || name == nullptr || tagCursor().tag->tagDis.findAttNoCase(L"style") <= 0)
        return false;
    setTagDisStyleSsg(0);
    const StyleCheckerCalls *css = styleCheckerCalls();
    if (css == nullptr || css->hasStyleAttributeProperty == nullptr || run().styleChecker == nullptr ||
        !isCssChecking())
        return false;
    return css->hasStyleAttributeProperty(run().styleChecker, name);
}

LocStore ValEngine::cssEndLocation() const
{
    const StyleCheckerCalls *css = styleCheckerCalls();
    if (css == nullptr || css->currentEndLocation == nullptr || run().styleChecker == nullptr)
        return LocStore();
    return css->currentEndLocation(run().styleChecker);
}

void ValEngine::updateForeignTagTable()
{
    if (!isHtml5OrNoDocType() || run().cfg == nullptr)
        return;
    run().cfg->setAlternateTagTable((run().modeFlags & kForeignTextPoint) != 0 ? kSecondTagTable : 0);
}

void ValEngine::setModeFlag0x10To(bool on)
{
    const bool was = (run().modeFlags & kForeignTextPoint) != 0;
    if (on == was)
        return;
    if (on)
        run().modeFlags |= kForeignTextPoint;
    else
        run().modeFlags &= ~kForeignTextPoint;
    updateForeignTagTable();
}

ZrNodeClass *ValEngine::getStructureNode(uint32_t flags) const
{
    ZrNodeClass *node = currentNode();
    if ((flags & 0x10) != 0)
        return node != nullptr ? node->lastChild() : nullptr;
    return node;
}

void ValEngine::addNestedDocument(NestedDocument *record)
{
    if (record == nullptr)
        return;
    if (!nestedDocuments)
        nestedDocuments = std::make_unique<PointerArrayManagerT<NestedDocument>>(true);
    nestedDocuments->push(record);
}

bool ValEngine::isInMath() const
{
    const StructureStore *outline = structure();
    return outline != nullptr && outline->isInMath();
}

int32_t ValEngine::unquotedValueError(const TagDisAtt &attribute) const
{
    if (attribute.isValueQuoted())
        return -1;
    const StrStore &value = attribute.value();
    bool valid = value.isNotEmpty();
    for (const wchar_t *p = value.getString(); valid && *p != 0; p++)
        if (isHtmlWhitespace(*p) || *p == L'"' || *p == L'\'' || *p == L'=' || *p == L'<' || *p == L'>' || *p == L'`')
            valid = false;
    return valid || isOptionSet(ValidatorFlag::unquotedValuesAccepted) ? -1 : 302;
}
