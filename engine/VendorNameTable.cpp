/*
 * Files vendor-specific names by prefix and kind, and gives them back one kind at a time. Adding a
 * name picks a slot, and the set of folded names beside it decides whether the name is new;
 * counting and collecting walk the slots of a kind in prefix order. Lists and sets must be cleared
 * together, or names would be refused as known after their list is gone.
 */
#include "engine/VendorNameTable.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"
#include "vocab/VendorPrefixes.h"

namespace {

// The key under which names equal ignoring case meet: ASCII folded by ASCII rules, other
// characters as the library folds them.
std::wstring foldedKey(const wchar_t *name)
{
    std::wstring key(name);
    for (wchar_t &c : key)
        c = foldAsciiThenWide(c);
    return key;
}

}  // namespace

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
    // Negative IDs and 11 are refused, so IDs 0 to 10 are recorded.
    if (prefix < 0 || prefix >= prefixCount - 1)
        return 0;
    // Prefix 3 with kind 2 gives slot 3 * 5 + 2 = 17.
    const int at = prefix * kindCount + kind;
    std::unique_ptr<StringArrayStore> &slot = slots[at];
    if (!slot)
        slot = std::make_unique<StringArrayStore>();
    // The first spelling is kept; one differing only in case adds nothing, yet the answer below is
    // the same.
    if (seen[at].insert(foldedKey(name)).second)
        slot->addString(name, StringArrayStore::addAtEnd);
    return engine != nullptr && isRunFlag1(*engine) ? 0 : 1;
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
    for (auto &names : seen)
        names.clear();
}
