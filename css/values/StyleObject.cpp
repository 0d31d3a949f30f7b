#include "css/values/StyleObject.h"

#include <string_view>

#include "css/db/StylePropertyNames.h"

uint32_t StyleObject::updatePropertyId()
{
    const CssString name = propertyName();
    const wchar_t *rest = name.getString();
    prefixkind = static_cast<uint8_t>(name.getVendorPrefixKind(&rest));
    if (rest != name.getString())
        unprefixedname = std::make_unique<StrStore>(rest);
    const wchar_t *lookedUp = rest != name.getString() ? unprefixedname->getString() : name.getString();
    propertyid = getStylePropertyId(lookedUp != nullptr ? std::wstring_view(lookedUp) : std::wstring_view(),
                                    prefixkind);
    return propertyid;
}

void StyleObject::setPropertyName(const StrStoreEx &text, size_t start, size_t end)
{
    auto copy = std::make_unique<StrStoreEx>();
    if (end > text.length())
        end = text.length();
    if (start < end) {
        if (text.hasLocData())
            copy->appendRange(text, static_cast<int64_t>(start), static_cast<int64_t>(end) - 1, 0);
        else
            copy->StrStore::appendRange(text.getString() + start, text.getString() + end - 1);
    }
    ownedname = std::move(copy);
    namesource = ownedname.get();
    name = StyleSpan{0, static_cast<uint32_t>(ownedname->length())};
    updatePropertyId();
}

void StyleObject::setPropertyNameText(const wchar_t *text)
{
    ownedname = std::make_unique<StrStoreEx>(StrStore(text != nullptr ? text : L""));
    namesource = ownedname.get();
    name = StyleSpan{0, static_cast<uint32_t>(ownedname->length())};
    updatePropertyId();
}

const wchar_t *StyleObject::getNodeKindText() const
{
    using Ctx = StyleDeclContext;
    switch (context) {
    case Ctx::fontFace:
    case Ctx::property:
    case Ctx::colorProfile:
    case Ctx::counterStyle:
    case Ctx::page:
    case Ctx::viewTransition:
        return L"descriptor";
    default:
        break;
    }
    if (effectiveContext() == Ctx::function)
        return L"descriptor";
    if (context >= Ctx::annotation && context <= Ctx::swash)
        return L"declaration";
    return L"property";
}

void StyleObject::addValueNote(int32_t number, const wchar_t *text)
{
    valuenotes.push_back(ValueNote{number, text != nullptr ? text : L""});
}
