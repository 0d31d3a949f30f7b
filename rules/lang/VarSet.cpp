#include "rules/lang/VarSet.h"

#include <cwctype>
#include <memory>

bool VarSet::Less::operator()(std::wstring_view a, std::wstring_view b) const
{
    if (!noCase)
        return a < b;
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; i++) {
        // Equal code units fold alike: the locale's mapping is asked only where they differ.
        if (a[i] == b[i])
            continue;
        wint_t x = std::towlower(static_cast<wint_t>(a[i]));
        wint_t y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

size_t VarSet::FoldHash::operator()(std::wstring_view text) const
{
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : text) {
        const uint64_t unit =
            noCase ? static_cast<uint64_t>(std::towlower(static_cast<wint_t>(c))) : static_cast<uint64_t>(c);
        hash = (hash ^ unit) * 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

bool VarSet::FoldEqual::operator()(std::wstring_view a, std::wstring_view b) const
{
    if (a.size() != b.size())
        return false;
    if (!noCase)
        return a == b;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i] && std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    return true;
}

VarSet::~VarSet()
{
    clear();
}

void VarSet::clear()
{
    index.reset();
    for (StrStore *text : members)
        delete text;
    members.clear();
}

bool VarSet::contains(std::wstring_view text) const
{
    if (!index)
        return members.find(text) != members.end();
    if (text.empty())
        return false;
    // A member given again as it was stored is in the set, also in a case-blind one.
    std::wstring_view &recent = index->recent[recentSlot(text)];
    if (recent == text)
        return true;
    const auto found = index->members.find(text);
    if (found == index->members.end())
        return false;
    recent = *found;
    return true;
}

// A text known to be new goes into the tree and the index; the index is made when the set
// reaches its size. On a failure the set is as it was and the caller still owns the text.
void VarSet::addNew(StrStore *text)
{
    if (index) {
        const auto added = index->members.insert(view(text)).first;
        try {
            members.insert(text);
        } catch (...) {
            index->members.erase(added);
            throw;
        }
        return;
    }
    const auto added = members.insert(text).first;
    if (members.size() < indexFrom)
        return;
    try {
        const bool noCase = members.key_comp().noCase;
        auto made = std::make_unique<Lookup>(members.size() * 2, noCase);
        for (const StrStore *member : members)
            made->members.insert(view(member));
        index = std::move(made);
    } catch (...) {
        members.erase(added);
        throw;
    }
}

bool VarSet::addCopy(const StrStoreBase &text)
{
    if (text.isEmpty() || contains(view(&text)))
        return false;
    auto copy = std::make_unique<StrStore>(text);
    addNew(copy.get());
    copy.release();
    return true;
}

// A repeat, which most additions are, is answered without making a string.
bool VarSet::addCopy(std::wstring_view text)
{
    if (text.empty() || contains(text))
        return false;
    auto copy = std::make_unique<StrStore>();
    copy->setStringN(text.data(), text.size());
    addNew(copy.get());
    copy.release();
    return true;
}

bool VarSet::take(StrStore *text)
{
    if (text == nullptr || text->isEmpty() || contains(view(text)))
        return false;
    addNew(text);
    return true;
}

void VarSet::copyFrom(const VarSet &other)
{
    if (&other == this)
        return;
    clear();
    for (const StrStore *text : other.members)
        addCopy(*text);
}
