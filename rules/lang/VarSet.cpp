/*
 * Holds a set's strings, which the set owns, in one list that additions append to and getMembers
 * sorts when it is read. An addition asks find first and on a miss hands the answered slot to
 * addNew, so nothing may change the set between the two. Small sets are searched member by member;
 * from the eighth member on a hash index answers. Order, hash and equality must fold case alike,
 * or a case-blind set would hold duplicates.
 */
#include "rules/lang/VarSet.h"

#include <algorithm>
#include <cwctype>
#include <memory>

#include "core/Exception.h"
#include "core/Hash.h"

namespace {

// The locale's lower case of a character. Only A to Z and characters past ASCII can change (the
// locale may map them beyond ASCII, as a Turkish one maps I), so the rest skip the library.
wint_t lowered(wchar_t c)
{
    const auto unit = static_cast<uint32_t>(c);
    if (unit >= 0x80 || (unit >= L'A' && unit <= L'Z'))
        return std::towlower(static_cast<wint_t>(c));
    return static_cast<wint_t>(unit);
}

}  // namespace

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

size_t VarSet::hashOf(std::wstring_view text) const
{
    if (!noCase)
        return wideTextHash(text);
    return wideTextHash(text, lowered);
}

bool VarSet::same(std::wstring_view a, std::wstring_view b) const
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
    // The index and the recent views point to the strings, so they go before the strings do. An
    // empty index also puts the set back to searching member by member.
    index.clear();
    index.shrink_to_fit();
    recent.reset();
    for (StrStore *text : members)
        delete text;
    members.clear();
    sortedCount = 0;
}

const VarSet::Members &VarSet::getMembers() const
{
    // Only the tail added since the last read is sorted, then merged in: with 100 sorted members
    // and 3 new ones, 3 are sorted. The index holds pointers, not positions, so reordering leaves
    // it right.
    if (sortedCount < members.size()) {
        const Less less{noCase};
        const auto middle = members.begin() + static_cast<std::ptrdiff_t>(sortedCount);
        std::sort(middle, members.end(), less);
        std::inplace_merge(members.begin(), middle, members.end(), less);
        sortedCount = members.size();
    }
    return members;
}

// The text must not be empty, since recentSlot reads its first character; the callers check this.
// They use the position only on a miss.
VarSet::Found VarSet::find(std::wstring_view text) const
{
    if (index.empty()) {
        for (size_t i = 0; i < members.size(); i++)
            if (members[i]->size() == text.size() && same(view(members[i]), text))
                return {true, i};
        return {false, members.size()};
    }
    // A member given again as it was stored is in the set, also in a case-blind one.
    std::wstring_view &lately = (*recent)[recentSlot(text)];
    if (lately == text)
        return {true, 0};
    // The size is a power of two, so the mask does the work of a modulo. Half the slots stay
    // empty, so the probe below comes to an end.
    const size_t mask = index.size() - 1;
    size_t at = hashOf(text) & mask;
    for (; index[at] != nullptr; at = (at + 1) & mask)
        if (index[at]->size() == text.size() && same(view(index[at]), text)) {
            lately = view(index[at]);
            return {true, at};
        }
    return {false, at};
}

bool VarSet::contains(std::wstring_view text) const
{
    return !text.empty() && find(text).present;
}

// The new table is filled apart and swapped in last, so a failed allocation leaves the old index
// in use.
void VarSet::rebuildIndex(size_t slots)
{
    if (!recent) {
        recent = std::make_unique<std::array<std::wstring_view, recentSlots>>();
    }
    std::vector<StrStore *> made(slots, nullptr);
    const size_t mask = slots - 1;
    for (StrStore *member : members) {
        size_t at = hashOf(view(member)) & mask;
        while (made[at] != nullptr)
            at = (at + 1) & mask;
        made[at] = member;
    }
    index.swap(made);
}

void VarSet::addNew(StrStore *text, size_t at)
{
    if (members.size() >= UINT32_MAX)
        throw EOutOfMemoryError(L"VarSet::addNew()");
    members.push_back(text);
    try {
        if (!index.empty() && members.size() * 2 <= index.size()) {
            index[at] = text;
        } else if (members.size() >= indexFrom) {
            // The eighth member makes 16 slots, exactly half full; the ninth would need 18, so the
            // table doubles to 32.
            size_t slots = index.empty() ? 16 : index.size() * 2;
            while (slots < members.size() * 2)
                slots *= 2;
            rebuildIndex(slots);
        }
    } catch (...) {
        members.pop_back();
        throw;
    }
}

bool VarSet::addCopy(const StrStoreBase &text)
{
    if (text.isEmpty())
        return false;
    const Found found = find(view(&text));
    if (found.present)
        return false;
    auto copy = std::make_unique<StrStore>(text);
    addNew(copy.get(), found.at);
    copy.release();
    return true;
}

// A repeat, which most additions are, is answered without making a string.
bool VarSet::addCopy(std::wstring_view text)
{
    if (text.empty())
        return false;
    const Found found = find(text);
    if (found.present)
        return false;
    auto copy = std::make_unique<StrStore>();
    copy->setStringN(text.data(), text.size());
    addNew(copy.get(), found.at);
    copy.release();
    return true;
}

// clear frees the members with delete, so the string must be one that delete can free.
bool VarSet::take(StrStore *text)
{
    if (text == nullptr || text->isEmpty())
        return false;
    const Found found = find(view(text));
    if (found.present)
        return false;
    addNew(text, found.at);
    return true;
}

// Both sets must treat case alike, since sortedCount is taken over without sorting again. The room
// reserved first means push_back cannot throw while the copy has two owners.
void VarSet::copyFrom(const VarSet &other)
{
    if (&other == this)
        return;
    clear();
    members.reserve(other.members.size());
    for (const StrStore *text : other.members) {
        auto copy = std::make_unique<StrStore>(*text);
        members.push_back(copy.get());
        copy.release();
    }
    sortedCount = other.sortedCount;
    if (!other.index.empty())
        rebuildIndex(other.index.size());
}
