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
