#include "rules/lang/VarSet.h"

#include <cwctype>
#include <memory>

bool VarSet::Less::operator()(std::wstring_view a, std::wstring_view b) const
{
    if (!noCase) return a < b;
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; i++) {
        // Equal code units fold alike: the locale's mapping is asked only where they differ.
        if (a[i] == b[i]) continue;
        wint_t x = std::towlower(static_cast<wint_t>(a[i]));
        wint_t y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

VarSet::~VarSet()
{
    clear();
}

void VarSet::clear()
{
    for (StrStore *text : members) delete text;
    members.clear();
}

// One search finds both whether the text is there and where it goes.
bool VarSet::addCopy(const StrStoreBase &text)
{
    if (text.isEmpty()) return false;
    const std::wstring_view key = view(&text);
    const auto at = members.lower_bound(key);
    if (at != members.end() && !members.key_comp()(key, *at)) return false;
    auto copy = std::make_unique<StrStore>(text);
    members.insert(at, copy.get());
    copy.release();
    return true;
}

bool VarSet::take(StrStore *text)
{
    if (text == nullptr || text->isEmpty()) return false;
    const std::wstring_view key = view(text);
    const auto at = members.lower_bound(key);
    if (at != members.end() && !members.key_comp()(key, *at)) return false;
    members.insert(at, text);
    return true;
}

void VarSet::copyFrom(const VarSet &other)
{
    if (&other == this) return;
    clear();
    for (const StrStore *text : other.members) addCopy(*text);
}
