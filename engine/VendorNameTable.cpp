#include "engine/VendorNameTable.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "engine/ValEngine.h"
#include "vocab/VendorPrefixes.h"

int VendorNameTable::add(const wchar_t *name, int kind)
{
    if (name == nullptr)
        return 0;
    int32_t prefix;
    if (kind == 0) {
        if (!beginsWithAsciiNoCase(name, L"x-"))
            return 0;
        prefix = getVendorPrefixId(name + 2);
    } else if (kind >= 2 && kind <= 4) {
        if (name[0] != L'-')
            return 0;
        prefix = getVendorPrefixId(name + 1);
    } else {
        return 0;
    }
    if (prefix < 0 || prefix >= prefixCount - 1)
        return 0;
    std::unique_ptr<StringArrayStore> &slot = slots[prefix * kindCount + kind];
    if (!slot)
        slot = std::make_unique<StringArrayStore>();
    slot->addString(name, StringArrayStore::addUnique | StringArrayStore::addAtEnd);
    return engine != nullptr && engine->isRunFlag1() ? 0 : 1;
}

int64_t VendorNameTable::count(int kind) const
{
    if (kind < 0 || kind >= kindCount)
        return 0;
    int64_t total = 0;
    for (int prefix = 0; prefix < prefixCount; prefix++)
        if (const auto &slot = slots[prefix * kindCount + kind])
            total += static_cast<int64_t>(slot->getCount());
    return total;
}

void VendorNameTable::collect(int kind, StringArrayStore &target) const
{
    if (kind < 0 || kind >= kindCount)
        return;
    for (int prefix = 0; prefix < prefixCount; prefix++) {
        const auto &slot = slots[prefix * kindCount + kind];
        if (!slot)
            continue;
        for (uint64_t i = 0; i < slot->getCount(); i++) {
            StrStore name(kind == 2 ? L"::" : L"");
            name.append(slot->getString(i));
            target.appendString(&name);
        }
    }
}

void VendorNameTable::clear()
{
    for (auto &slot : slots)
        slot.reset();
}
